/*
 * Paints the tiles of the type step and arranges them in a grid that can fan new tiles out of one
 * cell. setTiles matches the given list against the tiles already shown, by key, and has to run
 * before spreadOut, which addresses tiles by their index in that list. A spread keeps one flight
 * per moving tile; its animations write the progress there, and relayout combines cell and flight
 * into a geometry. Scale and opacity travel separately, through setLook, and exist only in
 * painting. finish drops all spread state and puts every tile back to its plain look.
 */
#include "Desktop/Editor/Wizard/WizTile.h"

#include "Core/data/I18n.h"
#include "Core/ui/editor/WizardSteps.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Measures and colours shared by tiles and grid. The colours stay Color values here and become
// QColor only while painting.
struct TileStyle
{
    qreal pad = 16;
    qreal gap = 14;
    qreal lines = 4;
    qreal radius = 12;
    qreal badge = 36;
    qreal badgeRadius = 8;
    qreal icon = 22;
    Type::Face title = Type::headline.at(Type::HEAVY);
    qreal titleMinScale = 0.75;
    Type::Face sub = Type::footnote;
    Color fill = W::c().card;
    Color ink = W::c().ink;
    Color subInk = W::c().sub;
    qreal disabledOpacity = 0.45;
    // The spread: new tiles grow from 55 % over 0.44 s along a soft curve, 40 ms
    // apart; reduced, they fade in over 0.15 s; the ghost shrinks by 12 % in 0.2 s.
    qreal spreadFrom = 0.55;
    int spreadMs = 440;
    int reduceMs = 150;
    int ghostMs = 200;
    qreal ghostShrink = 0.12;
    int gridWidth = 400; // the grid before its page gives it its width, and at its narrowest for its height
};
const TileStyle TILE;

// The icon is held as a function and called only when a tile is painted.
struct TypeLook
{
    const IconDef &(*icon)();
    Color tint;
};

// The table is built once, on the first call. A key it doesn't list gets the plain document icon
// and the unknown tint, so a new type still draws.
TypeLook lookOf(const QString &key)
{
    static const QHash<QString, TypeLook> looks = {
        {QStringLiteral("tax_receipt"), {&Icons::TypeTaxReceipt, W::c().docTaxReceipt}},
        {QStringLiteral("tax_invoice"), {&Icons::TypeTaxInvoice, W::c().docTaxInvoice}},
        {QStringLiteral("receipt"), {&Icons::TypeReceipt, W::c().docReceipt}},
        {QStringLiteral("quote"), {&Icons::TypeQuote, W::c().docQuote}},
        {QStringLiteral("order"), {&Icons::TypeOrder, W::c().docOrder}},
        {QStringLiteral("delivery_note"), {&Icons::TypeDelivery, W::c().docDelivery}},
        {QStringLiteral("other"), {&Icons::TypeOther, W::c().docOther}},
    };
    return looks.value(key, TypeLook{&Icons::DocFile, W::c().docUnknown});
}

} // namespace

WizTile::WizTile(QString key, QString title, QString subtitle, QWidget *parent)
    : MHandButton(parent), typeKey(std::move(key)), heading(std::move(title)), sub(std::move(subtitle))
{
    // The parameters have been moved from by now, so the body reads the members. A tile with key
    // quote is named tile-quote.
    setObjectName(QStringLiteral("tile-") + typeKey);
    if (!sub.isEmpty())
        Kit::describe(this, sub);
}

QString WizTile::spokenName() const
{
    // An accessible name set on the tile wins over its translated heading.
    return accessibleName().isEmpty() ? I18n::t(heading) : accessibleName();
}

// Stores the values and asks for a repaint. The widget's geometry stays as relayout set it, so a
// scaled tile still takes clicks over its full cell.
void WizTile::setLook(qreal scale, qreal opacity)
{
    scaleNow = scale;
    opacityNow = opacity;
    update();
}

QSize WizTile::sizeHint() const
{
    return QSize(int(WizardSteps::TILE_STEP - WizardSteps::TILE_GAP), int(WizardSteps::TILE_MIN_H));
}

void WizTile::changeEvent(QEvent *event)
{
    // paintEvent dims a disabled tile, so a change of the enabled state has to repaint it.
    if (event->type() == QEvent::EnabledChange)
        update();
    MHandButton::changeEvent(event);
}

void WizTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The two factors multiply: a disabled tile halfway through its fade is drawn at 0.5 × 0.45 =
    // 0.225.
    p.setOpacity(opacityNow * (isEnabled() ? 1.0 : TILE.disabledOpacity));
    const QRectF box(rect());
    // Moving the centre to the origin and back makes the tile grow and shrink around its middle
    // instead of its top left corner.
    if (scaleNow != 1) {
        p.translate(box.center());
        p.scale(scaleNow, scaleNow);
        p.translate(-box.center());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(TILE.fill));
    p.drawPath(Kit::rounded(box, TILE.radius));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Positions are worked out as if reading left to right, then mirrored within the tile's width
    // for right-to-left layouts.
    const QRectF badgeLogical(TILE.pad, (box.height() - TILE.badge) / 2, TILE.badge, TILE.badge);
    const QRectF badge = Kit::mirrored(badgeLogical, box.width(), rtl);
    const TypeLook look = lookOf(typeKey);
    p.setBrush(look.tint.now());
    p.drawPath(Kit::rounded(badge, TILE.badgeRadius));
    const QRectF iconBox(badge.center() - QPointF(TILE.icon / 2, TILE.icon / 2), QSizeF(TILE.icon, TILE.icon));
    Icon{look.icon(), TILE.icon, W::c().white.now()}.paint(p, iconBox.topLeft());

    // Text starts at 16 + 36 + 14 = 66 and ends 16 before the edge, so a tile 200 wide leaves 118
    // for it. The clamp keeps a very narrow tile from giving a negative width.
    const qreal textX = TILE.pad + TILE.badge + TILE.gap;
    const qreal textW = std::max<qreal>(0, box.width() - textX - TILE.pad);
    const QString title = I18n::t(heading);
    QFont titleFont = Kit::font(TILE.title);
    const qreal full = Kit::textWidth(title, titleFont);
    // A long title first shrinks, then is cut. At 200 wide in a space of 160 it is drawn at 0.8 of
    // its size; at 240 the ratio would be 0.67, so it stops at 0.75 and elide shortens the rest.
    // The check on textW leaves the font alone when there is no room.
    if (full > textW && textW > 0) {
        const qreal shrink = std::max(TILE.titleMinScale, textW / full);
        titleFont = Kit::font(TILE.title.px * shrink, TILE.title.weight);
    }
    const QFont subFont = Kit::font(TILE.sub);
    const qreal titleH = QFontMetricsF(titleFont).height();
    // Includes the gap above the subtitle, so that title and subtitle are centred as one block;
    // the gap is taken off again when the subtitle's own box is drawn.
    const qreal subH = sub.isEmpty() ? 0 : QFontMetricsF(subFont).height() + TILE.lines;
    qreal y = (box.height() - titleH - subH) / 2;
    // AlignAbsolute stops Qt from swapping left and right itself in a right-to-left layout, which
    // would undo the side chosen here.
    const int align = int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    p.setFont(titleFont);
    p.setPen(QColor(TILE.ink));
    p.drawText(Kit::mirrored(QRectF(textX, y, textW, titleH), box.width(), rtl), align,
               Kit::elide(title, titleFont, textW));
    if (!sub.isEmpty()) {
        y += titleH + TILE.lines;
        p.setFont(subFont);
        p.setPen(QColor(TILE.subInk));
        p.drawText(Kit::mirrored(QRectF(textX, y, textW, subH - TILE.lines), box.width(), rtl), align,
                   Kit::elide(I18n::t(sub), subFont, textW));
    }
}

// ---- WizTileGrid ----

WizTileGrid::WizTileGrid(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Reconciles by key: a known tile survives with its focus and any running flight, and takes over
// only the enabled state of the tile given for it. Its heading and subtitle stay as they were.
void WizTileGrid::setTiles(QList<WizTile *> list)
{
    QList<WizTile *> next;
    QHash<QString, WizTile *> keep;
    for (WizTile *t : list) {
        if (WizTile *old = byKey.value(t->key())) {
            if (!t->isEnabled() && old->hasFocus()) {
                // A tile disabled with the focus would send it on to the window's next
                // control, at its other end (the business switcher): the grid holds it
                // while the tile works, and gives it back if the tile is offered again.
                setFocus(Qt::OtherFocusReason);
                heldFor = old;
            }
            old->setEnabled(t->isEnabled());
            delete t;
            t = old;
        } else {
            // Changing the parent hides a widget, so the new tile must be shown explicitly.
            t->setParent(this);
            t->show();
        }
        next.append(t);
        keep.insert(t->key(), t);
    }
    // order still holds the previous list here. Tiles that dropped out lose their flight, and
    // deleteLater lets one that is still handling the click that changed the list return first.
    for (WizTile *old : std::as_const(order))
        if (!keep.contains(old->key()) || keep.value(old->key()) != old) {
            flights.remove(old->key());
            old->deleteLater();
        }
    order = next;
    byKey = keep;
    // The focus goes back only while the grid still has it; if the user has moved on meanwhile, it
    // isn't pulled back.
    if (heldFor && heldFor->isEnabled() && hasFocus())
        heldFor->setFocus(Qt::TabFocusReason);
    if (!heldFor || heldFor->isEnabled())
        heldFor = nullptr;
    // Newly parented tiles are stacked on top, so the ghost has to be lifted above them again.
    if (ghostTile)
        ghostTile->raise();
    updateGeometry();
    relayout();
}

// Each tile gets its flight and starting look at once, while its animation waits for its own
// delay; until then it stays invisible at its start position.
void WizTileGrid::spreadOut(const WizardSteps::TypeSpread &spread, WizTile *ghost)
{
    // Clears a spread that is still running, so that its flights and ghost don't mix with the new
    // ones.
    finish();
    const WizardSteps::Grid g = WizardSteps::gridFor(measured);
    // The second bound cuts off a spread that reaches past the listed tiles.
    for (int k = spread.from; k < spread.from + spread.count && k < order.size(); ++k) {
        WizTile *t = order[k];
        const int i = k - spread.from;
        Flight f;
        f.start = WizardSteps::spreadStart(spread.from, k, g.columns, g.tileWidth);
        f.reduce = spread.reduce;
        flights.insert(t->key(), f);
        t->setLook(spread.reduce ? 1 : TILE.spreadFrom, 0);
        auto *anim = new QVariantAnimation(this);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        if (spread.reduce) {
            anim->setDuration(TILE.reduceMs);
            anim->setEasingCurve(QEasingCurve::OutQuad);
        } else {
            QEasingCurve curve(QEasingCurve::BezierSpline);
            curve.addCubicBezierSegment(QPointF(0.2, 0.85), QPointF(0.25, 1.0), QPointF(1, 1));
            anim->setEasingCurve(curve);
            anim->setDuration(TILE.spreadMs);
        }
        // The callback holds the key and not the tile, because setTiles may remove the tile during
        // the flight. The lookups then fail and the step is skipped.
        const QString key = t->key();
        connect(anim, &QVariantAnimation::valueChanged, this, [this, key](const QVariant &v) {
            auto found = flights.find(key);
            WizTile *tile = byKey.value(key);
            if (found == flights.end() || !tile)
                return;
            found->progress = v.toReal();
            const qreal p = found->progress;
            // Halfway along the curve the scale is 0.55 + 0.45 × 0.5 = 0.775 and the opacity 0.5.
            tile->setLook(found->reduce ? 1 : TILE.spreadFrom + (1 - TILE.spreadFrom) * p, p);
            relayout();
        });
        anims.append(anim);
        // With the animation as context, the delayed start is dropped if finish has deleted the
        // animation in the meantime.
        QTimer::singleShot(WizardSteps::spreadDelayMs(i, spread.reduce), anim, [anim] { anim->start(); });
    }
    if (ghost) {
        // Without motion, or before the grid has a width, no ghost is shown; it is deleted here
        // because the grid owns it from the call on.
        if (spread.reduce || measured <= 0) {
            delete ghost;
        } else {
            ghost->setParent(this);
            // The ghost lies over real tiles, so clicks must pass through it and the keyboard must
            // not reach it.
            ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
            ghost->setAccessibleName(QString());
            ghost->setFocusPolicy(Qt::NoFocus);
            ghostTile = ghost;
            ghostFrom = spread.from;
            ghost->show();
            ghost->raise();
            auto *anim = new QVariantAnimation(this);
            anim->setStartValue(0.0);
            anim->setEndValue(1.0);
            anim->setDuration(TILE.ghostMs);
            anim->setEasingCurve(QEasingCurve::OutQuad);
            connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                if (ghostTile)
                    ghostTile->setLook(1 - TILE.ghostShrink * v.toReal(), 1 - v.toReal());
            });
            anims.append(anim);
            anim->start();
        }
    }
    // Once the spread is over every tile stands plain in its place.
    QTimer::singleShot(int(WizardSteps::SPREAD_MS), this, [this] { finish(); });
    // Moves the tiles to their start offsets now, before the first animation step.
    relayout();
}

// Runs both at the end of a spread and before a new one, and does no harm when nothing is flying.
// With flights and ghostTile cleared, a late step of an animation awaiting deletion finds nothing
// to change.
void WizTileGrid::finish()
{
    for (QVariantAnimation *a : std::as_const(anims))
        a->deleteLater();
    anims.clear();
    flights.clear();
    for (WizTile *t : std::as_const(order))
        t->setLook(1, 1);
    if (ghostTile)
        ghostTile->deleteLater();
    ghostTile = nullptr;
    relayout();
}

std::optional<QPointF> WizTileGrid::startOffset(const QString &key) const
{
    // Gives the offset the flight began with, not the remaining one, for as long as the flight is
    // recorded.
    const auto found = flights.constFind(key);
    if (found == flights.cend())
        return std::nullopt;
    return found->start;
}

int WizTileGrid::heightForWidth(int width) const
{
    if (order.isEmpty())
        return 0;
    const int columns = WizardSteps::gridFor(width).columns;
    // Rounds up: 7 tiles in 3 columns take (7 + 2) / 3 = 3 rows. The gap below the last row is
    // then taken off.
    const int rows = int((order.size() + columns - 1) / columns);
    return int(rows * WizardSteps::ROW_PITCH - WizardSteps::TILE_GAP);
}

QSize WizTileGrid::sizeHint() const
{
    return QSize(TILE.gridWidth, heightForWidth(std::max(width(), TILE.gridWidth)));
}

QSize WizTileGrid::minimumSizeHint() const
{
    // No minimum width, so the page can narrow the grid freely; the height follows the current
    // width, taken as at least 1.
    return QSize(0, heightForWidth(std::max(width(), 1)));
}

void WizTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a new width changes the columns and so the height. measured is set before the signal,
    // so listeners already read the new value.
    if (measured != width()) {
        measured = width();
        updateGeometry();
        Q_EMIT widthChanged(measured);
    }
    relayout();
}

void WizTileGrid::relayout()
{
    const qreal w = width();
    const WizardSteps::Grid g = WizardSteps::gridFor(w);
    // When gridFor gives no tile width, the columns share what the gaps leave.
    const qreal tileW = g.tileWidth > 0 ? g.tileWidth : (w - WizardSteps::TILE_GAP * (g.columns - 1)) / g.columns;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Cells fill row by row. The shift is added before mirroring, so flights run the other way in
    // right-to-left layouts.
    const auto place = [&](QWidget *t, int k, QPointF shift) {
        const qreal lx = (tileW + WizardSteps::TILE_GAP) * (k % g.columns) + shift.x();
        const qreal y = WizardSteps::ROW_PITCH * (k / g.columns) + shift.y();
        const qreal x = Kit::mirroredX(lx, tileW, w, rtl);
        t->setGeometry(QRectF(x, y, tileW, WizardSteps::TILE_MIN_H).toRect());
    };
    for (int k = 0; k < order.size(); ++k) {
        QPointF shift;
        const auto found = flights.constFind(order[k]->key());
        // The offset shrinks to nothing as progress reaches 1: a start of (-200, 0) is (-150, 0)
        // at 0.25. Reduced flights stay in their cell and only fade.
        if (found != flights.cend() && !found->reduce)
            shift = found->start * (1 - found->progress);
        place(order[k], k, shift);
    }
    if (ghostTile)
        place(ghostTile, ghostFrom, QPointF());
}
