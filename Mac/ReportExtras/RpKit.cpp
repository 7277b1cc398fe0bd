/*
 * Draws two text controls, a link word and a grey capsule button, and marks text for right-to-left
 * display. Both controls keep their untranslated title and translate it whenever they measure or
 * paint. The grey button's setters change a flag and then call refresh(), which renews the size,
 * the spinner's place and the picture. Its sizeHint(), resizeEvent() and paintEvent() share one
 * horizontal arrangement and must change together.
 */
#include "Mac/ReportExtras/RpKit.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MSpinner.h"
#include "Mac/Components/PointingHand.h"
#include "Mac/Palette.h"
#include "Mac/Theme.h"
#include "Shared/Icon.h"

#include <QPainter>

namespace {

struct RpKitStyle
{
    qreal scale = 0.85;
    qreal greyHeight = 36;
    qreal greyHeightSmall = 30;
    qreal greyInset = 16;
    qreal greyInsetSmall = 13;
    qreal greyGap = 6;
    qreal iconSize = 17;
    qreal iconSizeSmall = 15;
    Type::Face title = Type::small;
    Type::Face titleSmall = Type::compact.at(Type::SEMIBOLD);
    Color fill = W::c().raised;
    Color danger = W::c().danger;
    qreal hoverLift = 0.04;
    qreal disabledOpacity = 0.45;
};

// Built on first use rather than at program start, because its defaults read the palette and the
// type faces.
const RpKitStyle &rpStyle()
{
    static const RpKitStyle s;
    return s;
}

} // namespace

// Puts a right-to-left mark before Hebrew and Arabic interface text, so a line that starts with a
// digit or Latin letter still runs from the right. Text that already has the mark is returned as
// is, so a second call adds nothing.
QString rpRtl(const QString &text)
{
    const QString lang = I18n::lang();
    if (lang != u"he" && lang != u"ar")
        return text;
    if (text.startsWith(QChar(0x200F)))
        return text;
    return QChar(0x200F) + text;
}

RpLinkWord::RpLinkWord(const QString &title, qreal size, qreal weight, const Color &color,
                       std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), source(title), size(size), weight(weight), ink(color)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointingHand::apply(this);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void RpLinkWord::setTitle(const QString &title)
{
    source = title;
    // The size policy is fixed, so the layout must ask for the new width or a longer title would
    // be cut off.
    updateGeometry();
    update();
}

QFont RpLinkWord::face() const
{
    // Callers give the unscaled size: 20 becomes 17 at the scale of 0.85.
    return Kit::font(size * rpStyle().scale, weight);
}

QSize RpLinkWord::sizeHint() const
{
    const QFontMetricsF fm(face());
    // Rounded up with 2 pixels to spare, so a text 40.3 wide asks for 43.
    return QSize(int(std::ceil(fm.horizontalAdvance(I18n::t(source)))) + 2, int(std::ceil(fm.height())) + 2);
}

QSize RpLinkWord::minimumSizeHint() const
{
    return sizeHint();
}

void RpLinkWord::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(face());
    p.setPen(isDown() ? Kit::brighten(ink.now(), -0.1) : ink.now());
    p.drawText(rect(), Qt::AlignVCenter | (Kit::rtlLang() ? Qt::AlignRight : Qt::AlignLeft), I18n::t(source));
}

RpGreyBtn::RpGreyBtn(const QString &title, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), source(title), spin(new MSpinner(MSpinner::Size::Mini, this))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointingHand::apply(this);
    spin->hide();
    if (action) {
        connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
            // Busy and disabled are the button's own flags, not Qt's enabled state, so clicked is
            // still emitted and the action has to be held back here.
            if (!isBusy && !isDisabled)
                action();
        });
    }
}

void RpGreyBtn::setIcon(std::optional<IconDef> icon)
{
    glyph = std::move(icon);
    refresh();
}

void RpGreyBtn::setBusy(bool busy)
{
    isBusy = busy;
    spin->setVisible(busy);
    refresh();
}

void RpGreyBtn::setDisabled(bool disabled)
{
    isDisabled = disabled;
    PointingHand::apply(this, !disabled);
    refresh();
}

void RpGreyBtn::setWide(bool wide)
{
    isWide = wide;
    setSizePolicy(wide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void RpGreyBtn::setSmall(bool small)
{
    isSmall = small;
    refresh();
}

void RpGreyBtn::setDanger(bool danger)
{
    isDanger = danger;
    refresh();
}

// Call it after the flags are set, since all three steps read them. The direct
// resizeEvent(nullptr) moves the spinner even when the button keeps its size, as a wide one may,
// and Qt sends no resize event.
void RpGreyBtn::refresh()
{
    updateGeometry();
    resizeEvent(nullptr);
    update();
}

QFont RpGreyBtn::face() const
{
    return Kit::font(isSmall ? rpStyle().titleSmall : rpStyle().title);
}

// The width taken before the text by the spinner and the icon, each with its gap. A normal button
// with an icon and no spinner gives 17 + 6 = 23.
qreal RpGreyBtn::lead() const
{
    const RpKitStyle &st = rpStyle();
    qreal w = 0;
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Mini) + st.greyGap;
    if (glyph)
        w += (isSmall ? st.iconSizeSmall : st.iconSize) + st.greyGap;
    return w;
}

QSize RpGreyBtn::sizeHint() const
{
    const RpKitStyle &st = rpStyle();
    const qreal inset = isSmall ? st.greyInsetSmall : st.greyInset;
    const qreal text = Kit::textWidth(I18n::t(source), face());
    // A normal button with an icon and a text 50 wide asks for 32 + 23 + 50 = 105 by 36.
    return QSize(int(std::ceil(inset * 2 + lead() + text)), int(isSmall ? st.greyHeightSmall : st.greyHeight));
}

QSize RpGreyBtn::minimumSizeHint() const
{
    return sizeHint();
}

void RpGreyBtn::resizeEvent(QResizeEvent *event)
{
    // Null when called from refresh(); the base class is told only of real resizes.
    if (event)
        QAbstractButton::resizeEvent(event);
    const QSize natural = sizeHint();
    const qreal inset = isSmall ? rpStyle().greyInsetSmall : rpStyle().greyInset;
    // Centres the content when the button is wider than it needs: at width 200 with a natural
    // width of 120, it starts at 40 + 16 = 56. paintEvent() computes the same start, so the
    // spinner lands in the gap left for it.
    const qreal start = (width() - natural.width()) / 2.0 + inset;
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    const QRectF logical(start, (height() - d) / 2.0, d, d);
    spin->setGeometry(Kit::mirrored(logical, width(), Kit::rtlLang()).toRect());
}

void RpGreyBtn::enterEvent(QEnterEvent *event)
{
    hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RpGreyBtn::leaveEvent(QEvent *event)
{
    hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RpGreyBtn::paintEvent(QPaintEvent *)
{
    const RpKitStyle &st = rpStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (isDisabled)
        p.setOpacity(st.disabledOpacity);
    // The outline stays inside the widget, with 1 pixel free at each side and 2 below, because
    // painting is clipped to the widget and the shadow needs room.
    const QRectF box = QRectF(rect()).adjusted(1, 0, -1, -2);
    if (!Theme::shared().dark()) {
        Kit::paintShadow(p, box, Kit::CAPSULE, Kit::Shadow{W::c().shadowNear, 1, QPointF(0, 1)});
        Kit::paintShadow(p, box, Kit::CAPSULE, Kit::Shadow{W::c().shadowFar, 3, QPointF(0, 2)});
    }
    QColor fill = st.fill.now();
    if (hover && !isDisabled)
        fill = Kit::brighten(fill, st.hoverLift);
    p.fillPath(Kit::rounded(box, Kit::CAPSULE), fill);

    const bool rtl = Kit::rtlLang();
    const QColor ink = isDanger ? st.danger.now() : W::c().ink.now();
    const qreal inset = isSmall ? st.greyInsetSmall : st.greyInset;
    // Positions are worked out from left to right in the order lead() adds them up, and each
    // rectangle is mirrored only when used.
    qreal x = (width() - sizeHint().width()) / 2.0 + inset;
    if (isBusy)
        x += MSpinner::diameter(MSpinner::Size::Mini) + st.greyGap;
    if (glyph) {
        const qreal s = isSmall ? st.iconSizeSmall : st.iconSize;
        const QRectF r = Kit::mirrored(QRectF(x, (box.height() - s) / 2.0, s, s), width(), rtl);
        Icon{*glyph, s, isDanger ? st.danger.now() : W::c().sub.now()}.paint(p, r.topLeft());
        x += s + st.greyGap;
    }
    const QString text = I18n::t(source);
    const qreal tw = Kit::textWidth(text, face());
    p.setFont(face());
    p.setPen(ink);
    // The extra pixel of width keeps a fractional text width from trimming the last letter.
    p.drawText(Kit::mirrored(QRectF(x, 0, tw + 1, box.height()), width(), rtl), Qt::AlignCenter, text);
}
