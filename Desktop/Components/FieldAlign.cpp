#include "Desktop/Components/FieldAlign.h"

#include "Desktop/Components/Kit.h"

#include <QEvent>
#include <QLineEdit>

FieldAlign *fieldAlign(QLineEdit *field, bool ltr, bool center)
{
    FieldAlign *align = field->findChild<FieldAlign *>(QString(), Qt::FindDirectChildrenOnly);
    if (!align) {
        align = new FieldAlign(field, ltr, center);
        field->installEventFilter(align);
    }
    align->leftToRight = ltr;
    align->centred = center;
    align->apply();
    return align;
}

FieldAlign::FieldAlign(QLineEdit *f, bool ltr, bool center)
    : QObject(f), field(f), leftToRight(ltr), centred(center)
{
}

void FieldAlign::apply()
{
    // A line edit places its text (and its placeholder) by the direction of what it
    // holds, so the side is given absolutely; the direction is set as well, for
    // the caret and the keys.
    if (centred) {
        if (field->alignment() != (Qt::AlignHCenter | Qt::AlignVCenter))
            field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    // An empty left-to-right field shows its placeholder, a text of the interface,
    // on the reading side with the caret beside it; typed text goes to the left.
    const bool rightSide = Kit::rtlLang() && (!leftToRight || field->text().isEmpty());
    const Qt::LayoutDirection dir = rightSide ? Qt::LeftToRight : Qt::RightToLeft;
    if (field->layoutDirection() != dir || !field->testAttribute(Qt::WA_SetLayoutDirection))
        field->setLayoutDirection(dir);
    const Qt::Alignment side = (rightSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    if (field->alignment() != side)
        field->setAlignment(side);
}

bool FieldAlign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::LanguageChange:
        case QEvent::ApplicationLayoutDirectionChange:
            apply();
            break;
        default:
            break;
        }
    }
    return false;
}
