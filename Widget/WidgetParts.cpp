/*
 * Measures, paints and activates the widget's small parts, and describes them to screen readers.
 * Texts fit themselves to the width they are given at paint time, so a resize needs no stored
 * state. Mouse, keyboard and accessibility presses all end in Links::open() with the area's own
 * link. The texts and link areas install one shared accessibility factory when constructed, which
 * wraps them on request.
 */
#include "WidgetParts.h"

#include "WidgetLinks.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The shapes' measures, in pixels of the layout.
struct PartsStyle
{
    int tileIcon = 18;
    qreal tileRadius = 6;
    qreal tileGlyph = 9.5; // the box the tile's glyph is drawn in
    int camera = 26;
    qreal cameraGlyph = 13;
    qreal stroke = 1.6;
    qreal focusRing = 2;
    qreal focusRadius = 6;
    int line = 1; // a hairline's thickness
    int textSlack = 1; // a text's box beyond its measured advance
};
const PartsStyle ST;

// What a reader hears of a link area: a link, pressed as a click would.
class LinkAccess : public QAccessibleWidget
{
public:
    // The base class serves everything but the name and the press action. Its widget() is a
    // LinkArea by construction, which the static casts below rely on.
    explicit LinkAccess(LinkArea *area) : QAccessibleWidget(area, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const LinkArea *>(widget())->spokenName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            Links::open(static_cast<const LinkArea *>(widget())->link());
    }
};

// What a reader hears of a painted text: static text, its words whole (as the
// window shows them, even where the line is cut).
class TextAccess : public QAccessibleWidget
{
public:
    explicit TextAccess(WText *text) : QAccessibleWidget(text, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins, since the base class answers then; otherwise
        // the full text is read, not fittedText().
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const WText *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks with the object's own class name first, then with each base class's. A CameraButton
// therefore gets nullptr for its own name and a LinkAccess for "LinkArea". Returning nullptr
// leaves the object to other factories or the next base.
QAccessibleInterface *partsAccess(const QString &className, QObject *object)
{
    if (auto *area = qobject_cast<LinkArea *>(object); area && className == QLatin1String("LinkArea"))
        return new LinkAccess(area);
    if (auto *text = qobject_cast<WText *>(object); text && className == QLatin1String("WText"))
        return new TextAccess(text);
    // The widget's own window is a window to a reader (a frame named by its
    // title), where a plain top-level widget reads as a nameless panel's kind.
    if (className == QLatin1String("PelvoWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

void installPartsAccess()
{
    // A static's initializer runs once, so building many parts still registers the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&partsAccess);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

// The look keeps only a pointer to its colour, so that colour must be non-null and outlive the
// text. An uncut text gets a fixed width policy; a cut one may be squeezed by its layout.
WText::WText(const QString &text, const Look &look, QWidget *parent) : QWidget(parent), shown(text), look(look)
{
    installPartsAccess();
    setFont(rubik(look.size, look.weight));
    QSizePolicy policy(look.cut ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Layouts consult heightForWidth() through this policy flag, so a wrapping text needs it to be
    // given room for its further lines.
    policy.setHeightForWidth(look.wrap);
    setSizePolicy(policy);
}

QSize WText::sizeHint() const
{
    const QFontMetricsF m(font());
    // Rounding up keeps a fractional advance from being cut: 40.2 pixels become 41, and the slack
    // makes it 42.
    return QSize(int(std::ceil(m.horizontalAdvance(shown))) + ST.textSlack, int(std::ceil(m.height())));
}

QSize WText::minimumSizeHint() const
{
    // A text that neither cuts nor wraps refuses to go below its full width. The others may shrink
    // to nothing in width, but keep one line's height.
    if (!look.cut && !look.wrap)
        return sizeHint();
    return QSize(0, sizeHint().height());
}

int WText::heightForWidth(int width) const
{
    const QFontMetricsF m(font());
    // The huge box height leaves width as the only limit on wrapping. An empty text measures no
    // height, so the result is raised to at least one line.
    const QRectF box = m.boundingRect(QRectF(0, 0, qMax(1, width), 1e6), Qt::TextWordWrap, shown);
    return int(std::ceil(qMax(box.height(), m.height())));
}

QFont WText::fittedFont() const
{
    QFont f = font();
    if (look.wrap || look.minScale >= 1)
        return f;
    const int full = f.pixelSize();
    // The smallest size is rounded up: 12 pixels at a minScale of 0.8 give 9.6, so 12, 11 and 10
    // are tried. If even 10 is too wide it is returned anyway, and fittedText() cuts the line.
    const int least = qMax(1, int(std::ceil(full * look.minScale)));
    for (int px = full; px >= least; --px) {
        f.setPixelSize(px);
        if (QFontMetricsF(f).horizontalAdvance(shown) <= width())
            return f;
    }
    f.setPixelSize(least);
    return f;
}

QString WText::fittedText() const
{
    if (look.wrap || !look.cut)
        return shown;
    // Measured in the fitted font, the one paintEvent() draws with, so the cut matches what
    // appears.
    return QFontMetricsF(fittedFont()).elidedText(shown, Qt::ElideRight, width());
}

void WText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setLayoutDirection(layoutDirection());
    p.setPen(look.color->now());
    const QFont f = fittedFont();
    p.setFont(f);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (look.wrap) {
        // The side is already chosen from the direction; without AlignAbsolute Qt would mirror it
        // again in a right-to-left layout.
        p.drawText(rect(), int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap),
                   shown);
        return;
    }
    // A box just the text's width at the leading edge: a Hebrew name in an
    // English list starts where the English names do, and the other way round.
    const QString line = fittedText();
    // In a right-to-left widget 100 pixels wide, a 40-pixel line gets a box starting at 60. Since
    // the box fits the line, centring it gives the same place whatever the text's own direction.
    const qreal w = qMin<qreal>(QFontMetricsF(f).horizontalAdvance(line), width());
    const QRectF box(rtl ? width() - w : 0, 0, w, height());
    p.drawText(box, int(Qt::AlignHCenter | Qt::AlignVCenter), line);
}

LinkArea::LinkArea(const QUrl &link, QWidget *parent) : QWidget(parent), target(link)
{
    setCursor(Qt::PointingHandCursor);
    // Tab alone gives focus; a click opens the link without moving the focus here.
    setFocusPolicy(Qt::TabFocus);
    installPartsAccess();
}

QString LinkArea::spokenName() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    QStringList words;
    // The search covers nested children too. isHidden() is true for a text hidden explicitly, so
    // texts still count before the window is first shown.
    for (const WText *t : findChildren<WText *>())
        if (!t->isHidden() && !t->text().isEmpty())
            words.append(t->text());
    return words.join(QStringLiteral(", "));
}

void LinkArea::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keypad Enter carries KeypadModifier, which is masked out so that it counts as a plain key.
    // Other modifiers leave the key to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // A held key repeats; the repeats are consumed but open nothing, so one press opens one
        // link.
        if (!event->isAutoRepeat())
            Links::open(target);
        return;
    }
    QWidget::keyPressEvent(event);
}

void LinkArea::paintEvent(QPaintEvent *)
{
    if (!ringShown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(WColor::blue.now(), ST.focusRing));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so a 2-pixel ring is moved in by 1 to keep its outer half
    // inside the widget.
    const qreal in = ST.focusRing / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(in, in, -in, -in), ST.focusRadius, ST.focusRadius);
}

void LinkArea::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Only the keyboard's focus is marked: the window's first part takes the focus
    // when the window comes up, and a pointer user sees no ring on it.
    byKeys = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void LinkArea::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    byKeys = false;
    update();
}

void LinkArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt delivers the release to where the press began, even with the pointer elsewhere. Dragging
    // off the area before letting go therefore cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    Links::open(target);
}

// The two colours are held by reference, so they must outlive the icon.
TileIcon::TileIcon(Glyph glyph, const WidgetColor &top, const WidgetColor &bottom, QWidget *parent)
    : QWidget(parent), glyph(glyph), top(top), bottom(bottom)
{
    setFixedSize(ST.tileIcon, ST.tileIcon);
}

void TileIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, top.now());
    fill.setColorAt(1, bottom.now());
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), ST.tileRadius, ST.tileRadius);
    const qreal g = ST.tileGlyph;
    // Centres the glyph: 18 less 9.5 leaves 8.5, a margin of 4.25 on each side.
    const QRectF box((width() - g) / 2, (height() - g) / 2, g, g);
    QPen pen(WColor::glyph.now(), ST.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (glyph == Glyph::clock) {
        // A filled face with its hands cut out in the tile's colour.
        p.setBrush(WColor::glyph.now());
        p.drawEllipse(box);
        pen.setColor(bottom.now());
        p.setPen(pen);
        const QPointF c = box.center();
        p.drawLine(c, QPointF(c.x(), box.top() + g * 0.22));
        p.drawLine(c, QPointF(box.left() + g * 0.74, c.y()));
        return;
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(box.topRight(), box.bottomLeft());
    QPainterPath head;
    // y grows downwards, so the shaft ends at the lower left. The head is one path through that
    // corner, giving the joint a round join.
    head.moveTo(box.left(), box.top() + g * 0.45);
    head.lineTo(box.bottomLeft());
    head.lineTo(box.left() + g * 0.55, box.bottom());
    p.drawPath(head);
}

CameraButton::CameraButton(const QString &label, QWidget *parent) : LinkArea(Links::camera(), parent)
{
    setFixedSize(ST.camera, ST.camera);
    // The button holds no text parts, so this name is what spokenName() returns to a reader.
    setAccessibleName(label);
    setToolTip(label);
}

// Replaces LinkArea's painting entirely, so the focus ring has to be drawn here as well, last and
// round.
void CameraButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(WColor::blue.now());
    p.drawEllipse(QRectF(rect()));
    const qreal g = ST.cameraGlyph;
    // The extra 0.06 lowers the body to make room for the bump above it. With a 26-pixel button
    // the body spans about 8.7 to 18.1 and the bump reaches up to about 6.9.
    const QRectF box((width() - g) / 2, (height() - g * 0.78) / 2 + g * 0.06, g, g * 0.72);
    p.setPen(QPen(WColor::glyph.now(), ST.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.addRoundedRect(box, g * 0.14, g * 0.14);
    const qreal bump = g * 0.36;
    body.moveTo(box.center().x() - bump / 2, box.top());
    body.lineTo(box.center().x() - bump / 3, box.top() - g * 0.14);
    body.lineTo(box.center().x() + bump / 3, box.top() - g * 0.14);
    body.lineTo(box.center().x() + bump / 2, box.top());
    p.drawPath(body);
    const qreal lens = g * 0.2;
    p.drawEllipse(box.center(), lens, lens);
    if (ringShown()) {
        // The ring in the names' ink: the blue of the button would hide it.
        p.setPen(QPen(WColor::ink1.now(), ST.focusRing));
        const qreal in = ST.focusRing / 2;
        p.drawEllipse(QRectF(rect()).adjusted(in, in, -in, -in));
    }
}

// The strip is fixed across its thickness and expands along its length, so the layout decides how
// long it is.
WLine::WLine(Qt::Orientation orientation, QWidget *parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(ST.line);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(ST.line);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void WLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), WColor::line.now());
}
