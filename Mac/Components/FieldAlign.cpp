/*
 * Holds a line edit's text to one visual side, or to the centre, through an event filter that is
 * also the field's child. A second fieldAlign call updates the existing filter.
 */
#include "Mac/Components/FieldAlign.h"

#include "Mac/Components/Kit.h"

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
    if (centred) {
        if (field->alignment() != (Qt::AlignHCenter | Qt::AlignVCenter))
            field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    // Qt mirrors trailing alignment in a right-to-left field, so the direction picks the side:
    // left to right puts the text on the right, right to left puts it on the left.
    const Qt::LayoutDirection dir = (Kit::rtlLang() && !leftToRight) ? Qt::LeftToRight : Qt::RightToLeft;
    // This runs on every paint. Setting only what differs keeps a repaint from causing the next
    // one.
    if (field->layoutDirection() != dir || !field->testAttribute(Qt::WA_SetLayoutDirection))
        field->setLayoutDirection(dir);
    if (field->alignment() != (Qt::AlignTrailing | Qt::AlignVCenter))
        field->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
}

bool FieldAlign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::LanguageChange:
            apply();
            break;
        default:
            break;
        }
    }
    return false;
}
