/*
 * Draws the square with its dash or tick for an MPickState and reports that state to
 * accessibility. The state comes in from outside: setState refreshes both the description and the
 * painting, while setAbout changes the description alone. The disabled flag affects clicks and
 * opacity but not the described state.
 */
#include "Desktop/ClientPick/MPickBox.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

namespace {
struct PickBoxStyle
{
    int frameW = 44, frameH = 40;
    qreal square = 17;
    qreal radius = 3.5;
    qreal border = 1.5;
    Color offFill = W::c().pickOff;
    Color offBorder = W::c().pickOffBorder;
    Color onFill = W::c().blue;
    Color mark = W::c().white; // the dash and the tick
    qreal dashW = 8, dashH = 2;
    qreal tick = 2;
    // The tick's three points from the square's top left corner.
    QPointF tickStart{4, 8.8}, tickKnee{7.2, 12}, tickEnd{13, 5.2};
    qreal disabledOpacity = 0.45;
};
const PickBoxStyle &PICKBOX()
{
    static const PickBoxStyle style;
    return style;
}
} // namespace

MPickBox::MPickBox(MPickState state, QWidget *parent) : MHandButton(parent), pick(state)
{
    setFixedSize(PICKBOX().frameW, PICKBOX().frameH);
    describe();
}

void MPickBox::setState(MPickState state)
{
    // Setting the same state again costs neither a new description nor a repaint.
    if (state == pick)
        return;
    pick = state;
    describe();
    update();
}

void MPickBox::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    isDisabled = disabled;
    setEnabled(!disabled);
    update();
}

QString MPickBox::stateText() const
{
    switch (pick) {
    case MPickState::on:
        return I18n::t(QStringLiteral("נבחר"));
    case MPickState::some:
        return I18n::t(QStringLiteral("חלק נבחרו"));
    case MPickState::off:
        break;
    }
    return I18n::t(QStringLiteral("לא נבחר"));
}

void MPickBox::describe()
{
    // A disabled box still tells its state.
    Kit::speak(this, QStringLiteral("בחירה"));
    setAccessibleDescription(about.isEmpty() ? stateText() : about + QStringLiteral(" · ") + stateText());
}

void MPickBox::setAbout(const QString &words)
{
    about = words;
    // The accessible description is a stored string, so it has to be rebuilt whenever the words or
    // the state change.
    describe();
}

QSize MPickBox::sizeHint() const
{
    return QSize(PICKBOX().frameW, PICKBOX().frameH);
}

QRectF MPickBox::squareRect() const
{
    const qreal s = PICKBOX().square;
    // Centred in the widget's current size: at 44 × 40 the 17-wide square starts at (13.5, 11.5).
    return QRectF((width() - s) / 2, (height() - s) / 2, s, s);
}

void MPickBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(isDisabled ? PICKBOX().disabledOpacity : 1.0);
    const QRectF sq = squareRect();
    if (pick == MPickState::off) {
        p.fillPath(Kit::rounded(sq, PICKBOX().radius), QColor(PICKBOX().offFill));
        Kit::strokeRounded(p, sq, PICKBOX().radius, PICKBOX().border, PICKBOX().offBorder, true);
        return;
    }
    p.fillPath(Kit::rounded(sq, PICKBOX().radius), QColor(PICKBOX().onFill));
    if (pick == MPickState::some) {
        // With the square centred on (22, 20), the dash runs from (18, 19) to (26, 21).
        const QRectF dash(sq.center().x() - PICKBOX().dashW / 2, sq.center().y() - PICKBOX().dashH / 2,
                          PICKBOX().dashW, PICKBOX().dashH);
        p.fillPath(Kit::rounded(dash, Kit::CAPSULE), PICKBOX().mark.now());
        return;
    }
    // The tick in the square's own coordinates, never mirrored.
    QPainterPath tick;
    // The three offsets are absolute and fit a side of 17, so they don't scale if the square's
    // size changes. From (13.5, 11.5) the tick goes through (17.5, 20.3), (20.7, 23.5) and (26.5,
    // 16.7).
    tick.moveTo(sq.topLeft() + PICKBOX().tickStart);
    tick.lineTo(sq.topLeft() + PICKBOX().tickKnee);
    tick.lineTo(sq.topLeft() + PICKBOX().tickEnd);
    p.setPen(QPen(PICKBOX().mark.now(), PICKBOX().tick, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path is open; a brush would also fill the triangle between its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}
