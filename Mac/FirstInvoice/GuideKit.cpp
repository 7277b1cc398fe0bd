/*
 * Draws the guide's small controls by hand and measures them to match. The text buttons work out
 * their size from the same font and translated text that they later paint with, so a change to one
 * side needs the same change on the other. Colours are asked for with now() at paint time rather
 * than kept. A button hands its click to the callback given at construction, while the field
 * passes on its line edit's signals and paints the box behind it through an event filter.
 */
#include "Mac/FirstInvoice/GuideKit.h"

#include "Core/data/I18n.h"
#include "Mac/ClientExtras/MChipsFlow.h"
#include "Mac/Components/FieldAlign.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/KitIcon.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

// Built on the first call and shared by reference from then on, so callers may keep the reference
// for the life of the program.
const GuideColors &MGD()
{
    static const GuideColors colors;
    return colors;
}

// ---- GdChip ----

GdChip::GdChip(const QString &text, bool on, bool verbatim, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), label(text), on(on), verbatim(verbatim)
{
    setAction(std::move(action));
    setAccessibleName(verbatim ? text : I18n::t(text));
    setCheckable(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GdChip::sizeHint() const
{
    // The weight has to follow the same on/off rule as paintEvent: the 500 face of a chip that is
    // on sets wider than the 400 one, and measuring with the wrong one would cut the label.
    const QFont f = Kit::font(12.325, on ? 500 : 400);
    // The 26 leaves 13 on either side of the label. A label 40.2 wide makes 66.2, rounded up to a
    // chip 67 wide; the height never drops below 36.
    const qreal w = Kit::textWidth(verbatim ? label : I18n::t(label), f) + 26;
    return QSize(qCeil(w), std::max(36, qCeil(QFontMetricsF(f).height() + 12)));
}

void GdChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Half a pixel in from the edge, so that a line one pixel wide fills whole pixels instead of
    // straddling two rows.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!on)
        Kit::strokeRounded(p, box, 10, 1, W::c().stroke.now(), true);
    // Painted between the two strokes: the fill covers the inner part of the first one, and the
    // hairline then lies on top of the fill.
    p.fillPath(Kit::rounded(box, 10), on ? W::c().accent.now() : MGD().btn.now());
    if (!on)
        Kit::strokeRounded(p, box, 10, 1, W::c().hairline.now(), true);
    p.setFont(Kit::font(12.325, on ? 500 : 400));
    p.setPen(on ? QColor(Qt::white) : W::c().ink.now());
    p.drawText(QRectF(rect()), Qt::AlignCenter, verbatim ? label : I18n::t(label));
}

// ---- GdBtn ----

GdBtn::GdBtn(const QString &title, bool green, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), title(title), green(green)
{
    setAction(std::move(action));
    setAccessibleName(I18n::t(title));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Disables the button for real, not only in its look: paintEvent reads isEnabled() for the dimming
// and for leaving out the hover tint.
void GdBtn::setDisabledLook(bool disabled)
{
    setEnabled(!disabled);
    update();
}

QSize GdBtn::sizeHint() const
{
    const QFont f = Kit::pageFont(15, 600);
    return QSize(qCeil(Kit::textWidth(I18n::t(title), f) + 56), 46);
}

void GdBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (!isEnabled())
        p.setOpacity(0.45);
    QColor face = green ? MGD().go.now() : W::c().blue.now();
    if (hovered() && isEnabled())
        face = Kit::brighten(face, 0.03);
    p.fillPath(Kit::rounded(QRectF(rect()), 13), face);
    p.setPen(Qt::white);
    p.setFont(Kit::pageFont(15, 600));
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(title));
}

// ---- GdLink ----

GdLink::GdLink(const QString &text, const Color &color, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), label(text), color(color)
{
    setAction(std::move(action));
    setAccessibleName(I18n::t(text));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GdLink::sizeHint() const
{
    const QFont f = Kit::pageFont(14.5, 400);
    return QSize(qCeil(Kit::textWidth(I18n::t(label), f) + 8), qCeil(QFontMetricsF(f).height() + 12));
}

void GdLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(Kit::pageFont(14.5, 400));
    p.setPen(color.now());
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(label));
}

// ---- GdSwitch ----

GdSwitch::GdSwitch(bool on, std::function<void()> toggle, QWidget *parent)
    : MHandButton(parent), onNow(on), position(on ? 1 : 0), slide(new QPropertyAnimation(this, "knob", this))
{
    slide->setDuration(180);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    setAction(std::move(toggle));
    setFixedSize(sizeHint());
    setAccessibleName(I18n::t(QStringLiteral("כולל מע״מ")));
}

GdSwitch::~GdSwitch() = default;

QSize GdSwitch::sizeHint() const
{
    return QSize(52, 30);
}

// The colour and the tick change at once, only the knob slides. It starts from where it is now, so
// a change in mid-slide does not jump: turned off at 0.6, it runs from 0.6 to 0 over the full
// duration. The toggle callback is not called from here.
void GdSwitch::setOn(bool on)
{
    if (onNow == on)
        return;
    onNow = on;
    slide->stop();
    slide->setStartValue(position);
    slide->setEndValue(on ? 1.0 : 0.0);
    slide->start();
}

void GdSwitch::setKnob(qreal value)
{
    position = value;
    update();
}

void GdSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    p.fillPath(Kit::rounded(box, Kit::CAPSULE), onNow ? W::c().check.now() : MGD().switchOff.now());
    const QString lang = I18n::lang();
    const bool rtl = lang == u"he" || lang == u"ar";
    // The room the knob has: 52 less a margin of 3 on both sides and the knob's 24 leaves 22. Left
    // to right, x runs from 3 to 25 as position goes from 0 to 1; right to left, from 25 to 3.
    const qreal travel = box.width() - 6 - 24;
    const qreal x = rtl ? box.width() - 3 - 24 - travel * position : 3 + travel * position;
    const QRectF knobBox(x, 3, 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 51));
    p.drawEllipse(knobBox.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knobBox);
    if (onNow) {
        QPainterPath tick;
        // The tick's points are given on a 24-unit grid and shrunk to a 14-pixel box centred on
        // the knob, so (5, 12.5) lands about 2.9 across and 7.3 down from that box's corner.
        const qreal s = 14.0 / 24.0;
        const QPointF o = knobBox.center() - QPointF(7, 7);
        tick.moveTo(o + QPointF(5, 12.5) * s);
        tick.lineTo(o + QPointF(9.5, 17) * s);
        tick.lineTo(o + QPointF(19, 7.5) * s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(W::c().check.now(), 3.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
}

// ---- GdField ----

GdField::GdField(const QString &label, const QString &text, bool ltr, QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto *caption = new MText(label);
    caption->setFont(11.05, 400);
    caption->setColor(W::c().sub);
    v->addWidget(caption);
    line = new QLineEdit(text);
    line->setFont(Kit::pageFont(15.4, 400));
    line->setMinimumHeight(44);
    line->setFrame(false);
    line->setTextMargins(12, 0, 12, 0);
    // The line's own frame is off because eventFilter draws the box; without this call the field
    // would have no border and no error look.
    line->installEventFilter(this);
    line->setAccessibleName(I18n::t(label));
    fieldAlign(line, ltr, false);
    v->addWidget(line);
    // QLineEdit emits textEdited for typing only, not for setText, so filling the field from code
    // does not come back as input.
    connect(line, &QLineEdit::textEdited, this, &GdField::textEdited);
    connect(line, &QLineEdit::returnPressed, this, &GdField::submitted);
}

void GdField::setPlaceholder(const QString &text)
{
    line->setPlaceholderText(I18n::t(text));
}

void GdField::setBad(bool bad)
{
    badLook = bad;
    // The line is repainted, not the whole field, since the box is drawn as part of the line's
    // paint event.
    line->update();
}

// Runs before the line edit paints itself. The box goes down first, and the base class returns
// false, so the line then draws its text and cursor on top. The painter must be gone by then,
// which its block sees to: a widget takes one active painter at a time.
bool GdField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == line && event->type() == QEvent::Paint) {
        QPainter p(line);
        Kit::HighQuality hq(p);
        const QRectF box = QRectF(line->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(Kit::rounded(box, 12), W::c().card.now());
        // The error colour wins over focus, so a bad field stays marked while it is being
        // corrected.
        const Color edge = badLook ? W::c().danger : line->hasFocus() ? W::c().blue : W::c().stroke;
        Kit::strokeRounded(p, box, 12, line->hasFocus() || badLook ? 1.5 : 1, edge.now(), true);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Lines ----

MChipsFlow *gdFlow(QWidget *host)
{
    auto *flow = new MChipsFlow(8, host);
    flow->setCentredRuns(true);
    return flow;
}

MText *gdText(const QString &text, qreal px, qreal weight, const Color &color)
{
    auto *t = new MText(text);
    t->setFont(px, weight);
    t->setColor(color);
    t->setMaxLines(0);
    return t;
}

MText *gdErr(const QString &text)
{
    auto *t = gdText(text, 11.475, 400, W::c().danger);
    t->setContentsMargins(0, 4, 0, 0);
    return t;
}

MText *gdHint(const QString &text)
{
    auto *t = gdText(text, 10.88, 400, W::c().muted);
    t->setContentsMargins(0, 2, 0, 0);
    return t;
}

// The class is local and has no signals of its own, so callers get a plain QWidget. Its size is
// fixed once, from the text as translated at construction.
QWidget *gdEyebrow(const QString &text)
{
    class Eyebrow : public QWidget
    {
    public:
        explicit Eyebrow(QString text) : label(std::move(text))
        {
            setFixedSize(qCeil(Kit::textWidth(I18n::t(label), Kit::font(10.625, 600)) + 18), 22);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            p.fillPath(Kit::rounded(QRectF(rect()), 7), MGD().greenSoft.now());
            p.setFont(Kit::font(10.625, 600));
            p.setPen(MGD().greenInk.now());
            p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(label));
        }

    private:
        QString label;
    };
    return new Eyebrow(text);
}
