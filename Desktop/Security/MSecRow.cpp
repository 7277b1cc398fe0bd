/*
 * Assembles a settings row from a tile, a title with an optional chip, and a sub-line, and makes
 * it clickable only when it is given an action. The constructor builds the nested layouts first
 * and then calls follow, which sets the side or direction of the sub-line; changeEvent calls it
 * again when the layout direction or the language changes. The chip, arrow and wash pointers stay
 * null when their part is not built, so callers must check them.
 */
#include "Desktop/Security/MSecRow.h"

#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MSecTile.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
struct RowStyle
{
    int padX = 16;
    int padY = 13;
    int gap = 12;
    int titleGap = 8;
    int lineGap = 2;
    Type::Face title = Type::headline.at(Type::SEMIBOLD);
    qreal sub = 11.475;
    qreal chevron = 18;
};
const RowStyle ROW;
} // namespace

MSecRow::MSecRow(const IconDef &icon, const QString &title, std::optional<Chip> chip, const QString &sub,
                 bool subLtr, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), hasAction(bool(action)), subLtr(subLtr)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ROW.padX, ROW.padY, ROW.padX, ROW.padY);
    row->setSpacing(ROW.gap);
    tile = new MSecTile(icon, SecKit::TINT_GREY(), this);
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto *col = new QVBoxLayout;
    col->setSpacing(ROW.lineGap);
    auto *top = new QHBoxLayout;
    top->setSpacing(ROW.titleGap);
    head = SecKit::text(title, ROW.title, W::c().ink, this);
    head->setVerbatim(true);
    // Maximum lets the title shrink but not grow past its size hint, so the chip stays right
    // beside it and the stretch takes the rest.
    head->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    top->addWidget(head);
    if (chip) {
        badge = new MChip(chip->first, chip->second, this);
        top->addWidget(badge, 0, Qt::AlignVCenter);
    }
    top->addStretch(1);
    col->addLayout(top);
    line = subLtr ? SecKit::ltrText(sub, ROW.sub, 400, W::c().sub, this)
                  : SecKit::text(sub, ROW.sub, 400, W::c().sub, this);
    col->addWidget(line);
    row->addLayout(col, 1);

    // Tests the flag taken in the initialiser list, before the action is moved away below.
    if (hasAction) {
        arrow = new MIcon(Icons::ChevronForward(), ROW.chevron, W::c().muted, false, this);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        wash = hoverRow(this, 0, W::c().wash);
        setAction(std::move(action));
    } else {
        PointingHand::apply(this, false);
    }
    // Must come last: it looks for the sub-line inside the finished layouts.
    follow();
}

void MSecRow::follow()
{
    // A translated sub-line reads in the language's direction, whatever the row.
    if (!subLtr) {
        // subLtr is fixed at construction, so this branch never has an alignment from the other
        // one to undo.
        line->setLayoutDirection(SecKit::langDirection());
        return;
    }
    // A left-to-right sub-line (a date, an address), as wide as its text, starts
    // under the title at the row's leading edge. A layout places an item by the
    // item's own direction, so the side is told in absolute terms.
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    QLayout *row = layout();
    // setAlignment finds only a layout's direct items, so it has to be called on the text column.
    // The tile and the arrow are widget items, whose layout() is null, which leaves that column as
    // the one match.
    for (int i = 0; i < row->count(); ++i)
        if (QLayout *col = row->itemAt(i)->layout())
            col->setAlignment(line, side | Qt::AlignAbsolute);
}

void MSecRow::changeEvent(QEvent *event)
{
    // A language change matters even if the row's direction stays the same, since a translated
    // sub-line takes its direction from the language.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange)
        follow();
    MHandButton::changeEvent(event);
}
