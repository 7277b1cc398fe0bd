/*
 * Measures, lays out and paints a one-line button from a few flags. Setters that alter its size or
 * look store the new value and call restyle, which refreshes the shadow, size policy, geometry and
 * spinner. The size hints, row and paintEvent all build on metrics, so what is measured matches
 * what is drawn. The spinner is a child widget placed by hand; the rest is painted.
 */
#include "Desktop/Components/MBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/ShadowEffect.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct BtnStyle
{
    qreal gap = 6;
    qreal smallPad = 13, smallHeight = 30, smallTitle = Type::compact.px, smallIcon = 15;
    qreal tallPad = 24, tallHeight = 42, tallTitle = Type::control.px;
    qreal pad = 16, height = 36, title = Type::small.px, icon = 17;
    qreal tallMinWidth = 140;
    qreal titleWeight = 600;
    qreal arrow = 0.9; // the back arrow's size, of the title's
    qreal pillRadius = Kit::CAPSULE;
    qreal dangerRadius = 7;
    qreal outline = 1;
    qreal disabledOpacity = 0.45;
    qreal brightenBlue = 0.03;
    qreal brightenGrey = 0.05;
    Kit::Shadow raisedNear{W::c().shadowNear, 1, QPointF(0, 1)};
    Kit::Shadow raisedFar{W::c().shadowFar, 3, QPointF(0, 2)};
};
const BtnStyle BTN;
} // namespace

MBtn::MBtn(const QString &title, MBtnKind kind, QWidget *parent)
    : MHandButton(parent), source(title), look(kind), spinner(new MSpinner(MSpinner::Size::Small, this))
{
    spinner->hide();
    Kit::speak(this, title);
    // The raised look depends on the theme being light, so a theme change needs a full restyle,
    // not just a repaint.
    connect(&Theme::shared(), &Theme::changed, this, [this] { restyle(); });
    restyle();
}

MBtn::MBtn(const QString &title, MBtnKind kind, std::function<void()> action, QWidget *parent)
    : MBtn(title, kind, parent)
{
    setAction(std::move(action));
}

void MBtn::setTitle(const QString &title)
{
    if (title == source)
        return;
    source = title;
    Kit::speak(this, title);
    restyle();
}

void MBtn::setKind(MBtnKind kind)
{
    if (kind == look)
        return;
    look = kind;
    restyle();
}

void MBtn::setSmall(bool v)
{
    if (v == isSmall)
        return;
    isSmall = v;
    restyle();
}

void MBtn::setIcon(std::optional<IconDef> icon)
{
    glyph = std::move(icon);
    restyle();
}

void MBtn::setBackArrow(bool on)
{
    if (on == arrowBack)
        return;
    arrowBack = on;
    restyle();
}

void MBtn::setBusy(bool v)
{
    if (v == isBusy)
        return;
    isBusy = v;
    applyEnabled();
    restyle();
}

void MBtn::setDisabled(bool v)
{
    if (v == isDisabled)
        return;
    isDisabled = v;
    // Dimming changes no measure, so a repaint is enough here, while busy makes room for the
    // spinner and needs restyle.
    applyEnabled();
    update();
}

void MBtn::setWide(bool v)
{
    if (v == isWide)
        return;
    isWide = v;
    restyle();
}

void MBtn::setTall(bool v)
{
    if (v == isTall)
        return;
    isTall = v;
    restyle();
}

// Both flags feed one enabled state, so clearing one cannot undo the other: a button that stops
// being busy while disabled stays blocked.
void MBtn::applyEnabled()
{
    setEnabled(!(isBusy || isDisabled));
}

MBtn::Metrics MBtn::metrics() const
{
    // link: no padding and no fixed height; then small, then tall, then the usual.
    Metrics m{BTN.pad, BTN.height, BTN.title, BTN.icon};
    // Small wins when both flags are set.
    if (isSmall)
        m = {BTN.smallPad, BTN.smallHeight, BTN.smallTitle, BTN.smallIcon};
    else if (isTall)
        m = {BTN.tallPad, BTN.tallHeight, BTN.tallTitle, BTN.icon};
    if (look == MBtnKind::link) {
        m.pad = 0;
        m.height = 0;
    }
    return m;
}

qreal MBtn::titleSize() const
{
    return metrics().title;
}

// Adds up the row without padding: a title 50 wide with a 17 icon and its 6 gap gives 73. The
// translated title is measured, since that is what row draws.
qreal MBtn::contentWidth() const
{
    const Metrics m = metrics();
    qreal w = Kit::textWidth(I18n::t(source), Kit::font(m.title, BTN.titleWeight));
    if (leads())
        w += m.icon + BTN.gap;
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Small) + BTN.gap;
    return w;
}

qreal MBtn::rowHeight() const
{
    const Metrics m = metrics();
    qreal h = QFontMetricsF(Kit::font(m.title, BTN.titleWeight)).height();
    if (leads())
        h = qMax(h, m.icon);
    if (isBusy)
        h = qMax<qreal>(h, MSpinner::diameter(MSpinner::Size::Small));
    return h;
}

// In the usual size a content of 73 becomes 73 + 2 * 16 = 105; in the tall size 73 + 2 * 24 = 121
// is raised to 140. A link has height 0 in its metrics and takes rowHeight instead.
QSize MBtn::sizeHint() const
{
    const Metrics m = metrics();
    qreal w = contentWidth() + 2 * m.pad;
    if (isTall)
        w = qMax(w, BTN.tallMinWidth);
    const qreal h = m.height > 0 ? m.height : rowHeight();
    return QSize(qCeil(w), qCeil(h));
}

// Leaves the title out, so a layout may squeeze the button down to its spinner, icon and padding;
// row then elides the title.
QSize MBtn::minimumSizeHint() const
{
    const Metrics m = metrics();
    qreal w = 2 * m.pad;
    if (leads())
        w += m.icon + BTN.gap;
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Small) + BTN.gap;
    if (isTall)
        w = qMax(w, BTN.tallMinWidth);
    return QSize(qCeil(w), sizeHint().height());
}

// Places the items for the current width. At 200 wide with padding 16 the room is 168; a 17 icon
// with its gap fixes 23 and a title 50 wide makes 73 in total, so x starts at 16 + 47.5 = 63.5 and
// the title at 86.5. When the room is too small, the title gives way first.
MBtn::Row MBtn::row() const
{
    const Metrics m = metrics();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal room = qMax<qreal>(0, width() - 2 * m.pad);
    const QFont f = Kit::font(m.title, BTN.titleWeight);
    const QString full = I18n::t(source);
    qreal fixed = 0;
    if (isBusy)
        fixed += MSpinner::diameter(MSpinner::Size::Small) + BTN.gap;
    if (leads())
        fixed += m.icon + BTN.gap;
    const qreal titleRoom = qMax<qreal>(0, room - fixed);
    Row r;
    // Half a pixel of slack keeps a rounding difference from eliding a title that just fits.
    r.text = Kit::elide(full, f, titleRoom + 0.5);
    const qreal tw = qMin(Kit::textWidth(full, f), titleRoom);
    const qreal total = fixed + tw;
    // The row is centred in the button, items from the leading edge.
    qreal x = m.pad + qMax<qreal>(0, (room - total) / 2);
    const qreal cy = height() / 2.0;
    // Each call moves x past the item it places, so the calls must run in reading order: spinner,
    // icon, title. x stays in left-to-right terms and only the returned rectangle is mirrored.
    const auto place = [&](qreal w, qreal h) {
        QRectF logical(x, cy - h / 2, w, h);
        x += w + BTN.gap;
        return Kit::mirrored(logical, width(), rtl);
    };
    if (isBusy) {
        const qreal d = MSpinner::diameter(MSpinner::Size::Small);
        r.spinner = place(d, d);
    }
    if (leads())
        r.icon = place(m.icon, m.icon);
    r.title = place(tw, QFontMetricsF(f).height());
    return r;
}

QRectF MBtn::spinnerRect() const
{
    return row().spinner;
}

QRectF MBtn::iconRect() const
{
    return row().icon;
}

QRectF MBtn::titleRect() const
{
    return row().title;
}

bool MBtn::raised() const
{
    return isTall && look == MBtnKind::grey && !Theme::shared().dark();
}

qreal MBtn::opacity() const
{
    return isDisabled ? BTN.disabledOpacity : 1.0;
}

// Hover brightens blue and grey only. The disabled flag cancels it; busy is not consulted.
static qreal brightening(MBtnKind kind, bool hovered, bool disabled)
{
    if (!hovered || disabled)
        return 0;
    if (kind == MBtnKind::blue)
        return BTN.brightenBlue;
    if (kind == MBtnKind::grey)
        return BTN.brightenGrey;
    return 0;
}

// The switch has no default: a kind added to the enum without a case here would leave c an invalid
// colour.
QColor MBtn::captionColor() const
{
    QColor c;
    switch (look) {
    case MBtnKind::blue:
        c = W::c().white;
        break;
    case MBtnKind::grey:
    case MBtnKind::plain:
        c = W::c().ink;
        break;
    case MBtnKind::link:
        c = W::c().accent;
        break;
    case MBtnKind::danger:
        c = W::c().danger;
        break;
    case MBtnKind::ghost:
        c = W::c().sub;
        break;
    }
    return Kit::brighten(c, brightening(look, hovered(), isDisabled));
}

QColor MBtn::fillColor() const
{
    QColor c = Qt::transparent;
    // Checked before the kinds, because a raised button is also grey and would otherwise get the
    // soft fill.
    if (raised())
        c = W::c().raised;
    else if (look == MBtnKind::blue)
        c = W::c().blue;
    else if (look == MBtnKind::grey)
        c = W::c().soft;
    if (c.alpha() == 0)
        return c;
    return Kit::brighten(c, brightening(look, hovered(), isDisabled));
}

void MBtn::restyle()
{
    spinner->setVisible(isBusy);
    // The raised look casts two soft shadows outside the button.
    if (raised()) {
        // setGraphicsEffect deletes the effect it replaces, so the shadow is made only when it is
        // not there yet, not on each restyle.
        if (!dynamic_cast<Kit::ShadowEffect *>(graphicsEffect()))
            setGraphicsEffect(new Kit::ShadowEffect({BTN.raisedNear, BTN.raisedFar}));
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    QSizePolicy sp(isWide ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    setSizePolicy(sp);
    updateGeometry();
    // updateGeometry only asks for a new layout, so this places the spinner by the present width;
    // if the size then changes, resizeEvent places it again.
    const Row r = row();
    if (isBusy)
        spinner->setGeometry(r.spinner.toAlignedRect());
    update();
}

void MBtn::resizeEvent(QResizeEvent *e)
{
    MHandButton::resizeEvent(e);
    if (isBusy)
        spinner->setGeometry(row().spinner.toAlignedRect());
}

void MBtn::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LayoutDirectionChange)
        restyle();
    MHandButton::changeEvent(e);
}

void MBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(opacity());
    const QRectF box(rect());
    const qreal radius = look == MBtnKind::danger ? BTN.dangerRadius : BTN.pillRadius;
    const QColor fill = fillColor();
    if (fill.alpha() > 0)
        p.fillPath(Kit::rounded(box, radius), fill);
    if (look == MBtnKind::danger)
        Kit::strokeRounded(p, box, radius, BTN.outline, W::c().stroke, true);

    const QColor ink = captionColor();
    QColor spin = ink; // the spinner is a child: it dims with the button by its colour
    spin.setAlphaF(float(spin.alphaF() * opacity()));
    if (QColor(spinner->color()) != spin)
        spinner->setColor(Color(spin));
    const Row r = row();
    // Icon and back arrow share one slot, and the icon wins when both are set.
    if (glyph)
        Kit::paintIcon(p, *glyph, r.icon, ink, false);
    else if (arrowBack)
        Kit::paintSymbol(p, Kit::Symbol::ArrowBack, r.icon, metrics().title * BTN.arrow, ink, false,
                         layoutDirection() == Qt::RightToLeft);
    p.setPen(ink);
    p.setFont(Kit::font(metrics().title, BTN.titleWeight));
    Kit::drawLine(p, r.title, Qt::AlignCenter, r.text);
}
