/*
 * Draws a tick box by hand beside a title and description that are ordinary laid out texts. The
 * constructor keeps a strip free at the leading edge and paintEvent fills it according to the
 * ticked state, so the two must agree on the box's size and side.
 */
#include "Desktop/Integrations/MScopeRow.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ScopeStyle
{
    qreal box = 18;
    qreal radius = 4;
    qreal check = 13;
    qreal border = 1.5;
    int gap = 10;
    Type::Face title = Type::body.at(Type::SEMIBOLD);
    Type::Face desc = Type::caption;
    int lines = 2; // between a scope's title and its description
};

const ScopeStyle SCOPE;

} // namespace

MScopeRow::MScopeRow(const QString &title, const QString &desc, bool ticked, std::function<void()> action,
                     QWidget *parent)
    : MHandButton(parent), on(ticked)
{
    setAction(std::move(action));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The painted tick box and the gap after it: a layout puts no spacing beside
    // a spacer, so the gap is part of it.
    row->setSpacing(0);
    // Keeps 18 + 10 = 28 free before the texts.
    row->addSpacing(int(SCOPE.box) + SCOPE.gap);
    auto *col = new QVBoxLayout;
    col->setSpacing(SCOPE.lines);
    col->addWidget(Kit::text(title, SCOPE.title, W::c().ink));
    col->addWidget(Kit::text(desc, SCOPE.desc, W::c().muted, {.lines = 0}));
    row->addLayout(col, 1);
}

// An unchanged value returns early, without a repaint or an announcement. The new value is stored
// first because spokenOn answers from it.
void MScopeRow::setTicked(bool ticked)
{
    if (on == ticked)
        return;
    on = ticked;
    update();
    KitAccess::announceState(this, true);
}

void MScopeRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, the box moves to the far edge: at width 300 it starts at 282.
    const QRectF box(rtl ? width() - SCOPE.box : 0, 1, SCOPE.box, SCOPE.box);
    if (on) {
        p.fillPath(Kit::rounded(box, SCOPE.radius), W::c().accent.now());
        // Centres the check: (18 - 13) / 2 leaves 2.5 on each side.
        const qreal inset = (SCOPE.box - SCOPE.check) / 2;
        Kit::paintIcon(p, Icons::Check(), box.adjusted(inset, inset, -inset, -inset), W::c().white.now(), false);
    } else {
        Kit::strokeRounded(p, box, SCOPE.radius, SCOPE.border, W::c().hairline.now(), true);
    }
}
