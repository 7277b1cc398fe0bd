/*
 * Supplies the guide's hand-painted controls and its text lines, all drawn from one table of sizes
 * and one set of colours. Each control measures its translated text in the same face it paints
 * with, so a change of face or padding has to reach both its size and its painting. A click runs
 * the action given at construction; what is shown changes through the setters, or is fixed when
 * the control is built. The switch adds timed animation, and the field paints its box from an
 * event filter on its line edit.
 */
#include "Desktop/Home/Guide/GuideKit.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideSizes.h"
#include "Shared/IconDef.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for every painter that asks.
const GuideColors &MGD()
{
    static const GuideColors colors;
    return colors;
}

namespace {

// These sizes are read by the measuring code and the painting code alike: changing one here moves
// both together, while a number written into a single method would let them drift apart.
struct GuideKitStyle
{
    int captionGap = 6;     // between a field's caption line and its box
    int captionLineGap = 4; // between the caption and its marks on the same line
    int errAbove = 4;       // above an error line, under its field
    int hintAbove = 2;      // above a hint line
    int chipGap = 8;        // between the chips of a choice, across and down
    int chipSide = 26;      // a chip's width beyond its text
    int chipHeight = 36;    // a chip's least height
    int chipRoom = 12;      // a chip's height beyond its text's line
    int btnSide = 56;       // a button's width beyond its title
    int btnHeight = 46;
    int linkSide = 8;       // a link's width beyond its text
    int linkRoom = 12;      // a link's height beyond its text's line
    QSize switchSize{58, 36};
    int fieldHeight = 44;   // a field's line, and a tall one's
    int fieldTallHeight = 52;
    int fieldSide = 12;     // a field's text in from its box's sides
    int eyebrowSide = 18;   // an eyebrow tag's width beyond its text
    int eyebrowHeight = 22;
    int optWidth = 360;     // an option's width before its row gives it one
    qreal chipRadius = 10;
    qreal btnRadius = 13;
    qreal eyebrowRadius = 7;
    qreal fieldRadius = 12;
    qreal fieldLoudLine = 1.5; // a field's outline while focused or wrong (a hairline otherwise)
    // The switch: its track inside its box, leaving room for the warning glow's line,
    // and the knob inside the track.
    qreal switchInset = 3;
    qreal switchGlowLine = 2.5;
    qreal knob = 24;
    qreal knobInset = 3;
    // The knob's tick, drawn in a box of tickBox units and shown tickShown across.
    qreal tickBox = 24;
    qreal tickShown = 14;
    QPointF tickStart{5, 12.5};
    QPointF tickCorner{9.5, 17};
    QPointF tickEnd{19, 7.5};
    qreal tickLine = 3.2;
    // An option: its corners and shadow, the ring at its leading side, its texts.
    qreal optRadius = 14;
    qreal optShadowBlur = 3;
    qreal optSide = 14;       // the ring and the texts in from the sides
    qreal optRing = 20;       // the ring's box, a square
    qreal optRingOn = 6;      // the ring's line, chosen
    qreal optRingOff = 2;     // and not
    qreal optRingGap = 12;    // between the ring and the texts
    qreal optPadV = 12;       // the texts under the top and over the foot
    qreal optTextLeast = 40;  // the texts' least width
    qreal optMeasure = 1000;  // a box taller than any option's words, to measure them in
};
const GuideKitStyle GUIDE_KIT;

} // namespace

// ---- GuideChip ----

GuideChip::GuideChip(const QString &text, bool on, bool verbatim, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), label(text), on(on), verbatim(verbatim)
{
    setAction(std::move(action));
    setAccessibleName(verbatim ? text : I18n::t(text));
    // The chosen state is `on`, painted by hand, so the button's own checked state stays out of
    // use.
    setCheckable(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GuideChip::sizeHint() const
{
    // A chosen chip is measured in the medium face it is painted with, so it may be wider than the
    // same chip not chosen. For the height, a text line of 20 gives 20 + 12 = 32 and is raised to
    // 36, while a line of 30 gives 42.
    const QFont f = Kit::font(Type::choice.at(on ? Type::MEDIUM : Type::REGULAR));
    const qreal w = Kit::textWidth(verbatim ? label : I18n::t(label), f) + GUIDE_KIT.chipSide;
    return QSize(qCeil(w), std::max(GUIDE_KIT.chipHeight, qCeil(QFontMetricsF(f).height() + GUIDE_KIT.chipRoom)));
}

void GuideChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The order matters for a chip not chosen: the stroke is laid first, the fill covers what lies
    // inside the edge, and the hairline goes on top. A chosen chip has the fill alone.
    if (!on)
        Kit::strokeRounded(p, box, GUIDE_KIT.chipRadius, 1, W::c().stroke.now(), true);
    p.fillPath(Kit::rounded(box, GUIDE_KIT.chipRadius), on ? W::c().accent.now() : MGD().btn.now());
    if (!on)
        Kit::strokeRounded(p, box, GUIDE_KIT.chipRadius, 1, W::c().hairline.now(), true);
    p.setFont(Kit::font(Type::choice.at(on ? Type::MEDIUM : Type::REGULAR)));
    p.setPen(on ? W::c().white.now() : W::c().ink.now());
    p.drawText(QRectF(rect()), Qt::AlignCenter, verbatim ? label : I18n::t(label));
}

// ---- GuideBtn ----

GuideBtn::GuideBtn(const QString &title, bool green, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), title(title), green(green)
{
    setAction(std::move(action));
    Kit::speak(this, title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GuideBtn::setDisabledLook(bool disabled)
{
    // This is more than a look: the button is really disabled and takes no clicks, and
    // paintEvent() reads the same state to fade it.
    setEnabled(!disabled);
    update();
}

QSize GuideBtn::sizeHint() const
{
    const QFont f = Kit::font(Type::label.at(Type::SEMIBOLD));
    return QSize(qCeil(Kit::textWidth(I18n::t(title), f) + GUIDE_KIT.btnSide), GUIDE_KIT.btnHeight);
}

void GuideBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Set before anything is drawn, so the face and the title fade together.
    if (!isEnabled())
        p.setOpacity(0.45);
    QColor face = green ? MGD().go.now() : W::c().blue.now();
    if (hovered() && isEnabled())
        face = Kit::brighten(face, 0.03);
    p.fillPath(Kit::rounded(QRectF(rect()), GUIDE_KIT.btnRadius), face);
    p.setPen(W::c().white);
    p.setFont(Kit::font(Type::label.at(Type::SEMIBOLD)));
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(title));
}

// ---- GuideLink ----

GuideLink::GuideLink(const QString &text, const Color &color, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), label(text), color(color)
{
    setAction(std::move(action));
    Kit::speak(this, text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The link has no plane of its own; the extra 8 across and 12 down are empty room around the
// centred text, half on each side.
QSize GuideLink::sizeHint() const
{
    const QFont f = Kit::font(Type::choice.at(Type::REGULAR));
    return QSize(qCeil(Kit::textWidth(I18n::t(label), f) + GUIDE_KIT.linkSide),
                 qCeil(QFontMetricsF(f).height() + GUIDE_KIT.linkRoom));
}

void GuideLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(Kit::font(Type::choice.at(Type::REGULAR)));
    p.setPen(color.now());
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(label));
}

// ---- GuideSwitch ----

GuideSwitch::GuideSwitch(bool on, std::function<void()> toggle, QWidget *parent)
    : MHandButton(parent), onNow(on), position(on ? 1 : 0), slide(new QPropertyAnimation(this, "knob", this)),
      fade(new QPropertyAnimation(this, "glow", this))
{
    // The two animations write the properties "knob" and "glow", found by name at run time: a
    // renamed property would still compile but no longer move. The fade's 250 ms equals the wait
    // between pulse steps, so one fade is over when the next step begins.
    fade->setDuration(250);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    slide->setDuration(180);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    // A click only runs `toggle`. Nothing here flips the switch by itself; the knob moves once
    // setOn() is called with the new state.
    setAction(std::move(toggle));
    setFixedSize(sizeHint());
    Kit::speak(this, QStringLiteral("כולל מע״מ"));
}

GuideSwitch::~GuideSwitch() = default;

QSize GuideSwitch::sizeHint() const
{
    return GUIDE_KIT.switchSize;
}

// The new state counts at once, so the track's colour and the tick change before the knob arrives.
// The slide starts from the knob's present place: turned off at 0.4 on its way up, it runs from
// 0.4 to 0 without a jump. Repeating the current state leaves a running slide alone.
void GuideSwitch::setOn(bool on)
{
    if (onNow == on)
        return;
    onNow = on;
    slide->stop();
    slide->setStartValue(position);
    slide->setEndValue(on ? 1.0 : 0.0);
    slide->start();
}

void GuideSwitch::setKnob(qreal value)
{
    position = value;
    update();
}

void GuideSwitch::setGlow(qreal value)
{
    glowNow = value;
    update();
}

// The number is a token for one request, so passing the same one again on a refresh does not flash
// twice. A value below 1 is remembered but starts nothing and lets a running sequence finish;
// after 3 and then 0, another 3 flashes again.
void GuideSwitch::setPing(qint64 ping)
{
    if (lastPing == ping)
        return;
    lastPing = ping;
    if (ping < 1)
        return;
    // A new ping starts the sequence again; the one running stops where it is.
    ++pulseRun;
    pulseStep(0);
}

// Steps 0..7: glow on, pause, glow off, pause, twice. Each step waits 250 ms (the
// fade's own length included), so a cut-short pause just goes on with the next.
void GuideSwitch::pulseStep(int step)
{
    // Counts sequences that ran to their end; one overtaken by a newer ping never gets here.
    if (step >= 8) {
        ++pulseCount;
        return;
    }
    // Steps 0 and 4 light the glow, 2 and 6 put it out, and the odd steps only wait. The whole
    // sequence is 8 waits of 250 ms, about 2 seconds.
    if (step % 4 == 0 || step % 4 == 2) {
        flashOn = step % 4 == 0;
        fade->stop();
        // Starting from the present glow keeps a restarted sequence from jumping when the previous
        // one was stopped halfway.
        fade->setStartValue(glowNow);
        fade->setEndValue(flashOn ? 1.0 : 0.0);
        fade->start();
    }
    // A pending single shot is not cancelled when a new ping arrives. It compares the run it was
    // started for with the current one and drops out if they differ; otherwise two chains would
    // drive the same glow. With `this` as its context, it is also dropped when the switch is
    // destroyed.
    const int run = pulseRun;
    QTimer::singleShot(250, this, [this, step, run] {
        if (run == pulseRun)
            pulseStep(step + 1);
    });
}

void GuideSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const GuideKitStyle &st = GUIDE_KIT;
    const qreal in = st.switchInset;
    const QRectF box = QRectF(rect()).adjusted(in, in, -in, -in);
    // The glow's outline lies in the 3-wide margin left around the track, so it is drawn only
    // while visible and the opacity is put back before the track is painted.
    if (glowNow > 0) {
        p.setOpacity(glowNow);
        Kit::strokeRounded(p, QRectF(rect()).adjusted(1, 1, -1, -1), Kit::CAPSULE, st.switchGlowLine,
                           W::c().danger.now(), true);
        p.setOpacity(1);
    }
    p.fillPath(Kit::rounded(box, Kit::CAPSULE), onNow ? W::c().check.now() : MGD().switchOff.now());
    const QString lang = I18n::lang();
    const bool rtl = lang == u"he" || lang == u"ar";
    // With the sizes above, the track is 58 - 6 = 52 wide and the travel is 52 - 6 - 24 = 22. Left
    // to right the knob goes from x = 3 to 25; in Hebrew and Arabic it starts at 25 and ends at 3.
    const qreal travel = box.width() - 2 * st.knobInset - st.knob;
    const qreal x = rtl ? box.width() - st.knobInset - st.knob - travel * position : st.knobInset + travel * position;
    const QRectF knobBox(box.left() + x, box.top() + st.knobInset, st.knob, st.knob);
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().shadowKnob.now());
    p.drawEllipse(knobBox.translated(0, 1));
    p.setBrush(W::c().white.now());
    p.drawEllipse(knobBox);
    if (onNow) {
        QPainterPath tick;
        // Points and line width are scaled alike, by 14 / 24, about 0.58: the corner (9.5, 17)
        // lands near (5.5, 9.9) in the tick's box, and the line becomes about 1.9 wide.
        const qreal s = st.tickShown / st.tickBox;
        const QPointF o = knobBox.center() - QPointF(st.tickShown / 2, st.tickShown / 2);
        tick.moveTo(o + st.tickStart * s);
        tick.lineTo(o + st.tickCorner * s);
        tick.lineTo(o + st.tickEnd * s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(W::c().check.now(), st.tickLine * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
}

// ---- GuideField ----

GuideField::GuideField(const QString &label, const QString &text, bool ltr, QWidget *parent) : QWidget(parent), label(label)
{
    // The column holds the caption row, then the line edit, then, once it is first needed, the
    // line for a wrong number. Two separate flags can mark the field as wrong, `badLook` and
    // `idBadLook`, and clearing one leaves the other in force.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(GUIDE_KIT.captionGap);
    head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(GUIDE_KIT.captionLineGap);
    caption = new MText(label);
    caption->setFont(Type::compact);
    caption->setColor(W::c().sub);
    // The caption takes no more than its text's width, so a widget added by setExtra() sits right
    // beside it and the stretch takes the rest of the row.
    caption->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    head->addWidget(caption);
    head->addStretch(1);
    v->addLayout(head);
    line = new QLineEdit(text);
    line->setFont(Kit::font(Type::body));
    line->setMinimumHeight(GUIDE_KIT.fieldHeight);
    line->setFrame(false);
    line->setTextMargins(GUIDE_KIT.fieldSide, 0, GUIDE_KIT.fieldSide, 0);
    // The field's plane and edge are painted beneath the text (the event filter); the
    // line's own panel would cover them with the base colour.
    QPalette pal = line->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    line->setPalette(pal);
    line->installEventFilter(this);
    Kit::speak(line, label);
    fieldAlign(line, ltr, false);
    v->addWidget(line);
    // QLineEdit sends textEdited for the user's typing only, not for setText(), so filling the
    // field from code does not come back as an edit.
    connect(line, &QLineEdit::textEdited, this, &GuideField::textEdited);
    connect(line, &QLineEdit::returnPressed, this, &GuideField::submitted);
}

void GuideField::setRequired(bool required)
{
    // The caption is translated here before the star is added, since the text with its star is not
    // the key that is looked up.
    caption->setVerbatim(true);
    caption->setText(required ? I18n::t(label) + QStringLiteral(" *") : I18n::t(label));
}

void GuideField::setExtra(QWidget *extra)
{
    // Position 1 is between the caption and the stretch; a second widget would go in before the
    // first.
    head->insertWidget(1, extra, 0, Qt::AlignVCenter);
}

void GuideField::setTall(bool tall)
{
    line->setMinimumHeight(tall ? GUIDE_KIT.fieldTallHeight : GUIDE_KIT.fieldHeight);
    line->setFont(Kit::font(tall ? GUIDE_FACES.tallLine : Type::body));
}

void GuideField::setIdBad(bool bad)
{
    idBadLook = bad;
    // The message is built the first time it is needed and afterwards only shown or hidden, so
    // clearing a field that was never wrong creates nothing. The cast holds because the
    // constructor installs a QVBoxLayout.
    if (bad && !idLine) {
        idLine = guideErr(QStringLiteral("מספר לא תקין"));
        idLine->setObjectName(QStringLiteral("idBad"));
        static_cast<QVBoxLayout *>(layout())->addWidget(idLine);
    }
    if (idLine)
        idLine->setVisible(bad);
    line->update();
}

void GuideField::setPlaceholder(const QString &text)
{
    Kit::placeholder(line, text);
}

void GuideField::setBad(bool bad)
{
    badLook = bad;
    // The edge is painted on the line edit, so that is the widget to repaint.
    line->update();
}

bool GuideField::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the paint event before the line edit does. It draws the box and lets the
    // event go on, so the text and cursor land on top; swallowing the event would leave an empty
    // box. The painter ends with this block, before the line edit opens its own on the same
    // widget.
    if (watched == line && event->type() == QEvent::Paint) {
        QPainter p(line);
        Kit::HighQuality hq(p);
        const QRectF box = QRectF(line->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(Kit::rounded(box, GUIDE_KIT.fieldRadius), MGD().plane.now());
        // A wrong field keeps the danger colour even while focused; either state alone gives the
        // thicker line.
        const Color edge = badLook || idBadLook ? W::c().danger : line->hasFocus() ? W::c().blue : MGD().fieldEdge;
        const bool loud = line->hasFocus() || badLook || idBadLook;
        Kit::strokeRounded(p, box, GUIDE_KIT.fieldRadius, loud ? GUIDE_KIT.fieldLoudLine : 1, edge.now(), true);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Lines ----

MChipsFlow *guideFlow(QWidget *host)
{
    auto *flow = new MChipsFlow(GUIDE_KIT.chipGap, host);
    flow->setCentredRuns(true);
    return flow;
}

MText *guideText(const QString &text, const Type::Face &face, const Color &color)
{
    return Kit::text(text, face, color, {.lines = 0});
}

MText *guideErr(const QString &text)
{
    auto *t = guideText(text, GUIDE_FACES.note, W::c().danger);
    // The gap is the line's own margin rather than a spacer in the layout, so it disappears with
    // the line when that is hidden.
    t->setContentsMargins(0, GUIDE_KIT.errAbove, 0, 0);
    return t;
}

MText *guideHint(const QString &text)
{
    auto *t = guideText(text, GUIDE_FACES.hint, W::c().muted);
    t->setContentsMargins(0, GUIDE_KIT.hintAbove, 0, 0);
    return t;
}

QWidget *guideEyebrow(const QString &text)
{
    class Eyebrow : public QWidget
    {
    public:
        explicit Eyebrow(QString text) : label(std::move(text))
        {
            // The tag is measured once, here, in the face it is painted with, and its size is then
            // fixed.
            setFixedSize(qCeil(Kit::textWidth(I18n::t(label), Kit::font(GUIDE_FACES.tag)) + GUIDE_KIT.eyebrowSide),
                         GUIDE_KIT.eyebrowHeight);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            p.fillPath(Kit::rounded(QRectF(rect()), GUIDE_KIT.eyebrowRadius), MGD().greenSoft.now());
            p.setFont(Kit::font(GUIDE_FACES.tag));
            p.setPen(MGD().greenInk.now());
            p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(label));
        }

    private:
        QString label;
    };
    // It has no parent yet; the layout or widget it is placed in becomes its owner.
    return new Eyebrow(text);
}

// ---- GuideOpt ----

GuideOpt::GuideOpt(const QString &title, const QString &sub, bool on, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), heading(title), sub(sub), on(on)
{
    setAction(std::move(action));
    Kit::speak(this, title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int GuideOpt::heightForWidth(int width) const
{
    const GuideKitStyle &st = GUIDE_KIT;
    // The same sum as the text box in paintEvent(), and the two must stay in step or the words no
    // longer fit. A width of 360 leaves 360 - 28 - 20 - 12 = 300 for the texts; a width of 90
    // would leave 30 and is raised to 40.
    const qreal text = std::max(st.optTextLeast, width - 2 * st.optSide - st.optRing - st.optRingGap);
    const QFontMetricsF top(Kit::font(GUIDE_FACES.option));
    const QFontMetricsF low(Kit::font(GUIDE_FACES.optionNote));
    const QRectF room(0, 0, text, st.optMeasure);
    const qreal h = top.boundingRect(room, Qt::TextWordWrap, I18n::t(heading)).height() + 1
                    + low.boundingRect(room, Qt::TextWordWrap, I18n::t(sub)).height();
    // The ring sets the least height: very short texts still give 20 + 24 = 44, while a heading of
    // 20 and a note of 16 give 20 + 1 + 16 + 24 = 61.
    return qCeil(std::max(st.optRing, h) + 2 * st.optPadV);
}

QSize GuideOpt::sizeHint() const
{
    return QSize(GUIDE_KIT.optWidth, heightForWidth(GUIDE_KIT.optWidth));
}

void GuideOpt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const GuideKitStyle &st = GUIDE_KIT;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!on)
        Kit::paintShadow(p, box, st.optRadius, Kit::Shadow{W::c().shadowLift, st.optShadowBlur, QPointF(0, 1)});
    p.fillPath(Kit::rounded(box, st.optRadius), on ? MGD().blueSoft.now() : MGD().btn.now());
    if (!on)
        Kit::strokeRounded(p, box, st.optRadius, 1, W::c().hairline.now(), true);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal w = width();
    const QRectF ringBox = Kit::mirrored(QRectF(st.optSide, (height() - st.optRing) / 2.0, st.optRing, st.optRing), w, rtl);
    const qreal ring = on ? st.optRingOn : st.optRingOff;
    p.setPen(QPen(on ? W::c().blue.now() : W::c().muted.now(), ring));
    p.setBrush(Qt::NoBrush);
    // The line is centred on the ellipse, so pulling it in by half its width keeps the outside at
    // 20 in both states: chosen, a hole of 20 - 12 = 8 remains; not chosen, 20 - 4 = 16.
    p.drawEllipse(ringBox.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    const qreal lead = st.optSide + st.optRing + st.optRingGap;
    const QRectF textBox = Kit::mirrored(QRectF(lead, st.optPadV, w - lead - st.optSide, height() - 2 * st.optPadV), w, rtl);
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    const QFont top = Kit::font(GUIDE_FACES.option);
    // The heading may wrap to several lines, so its real height at this width decides where the
    // note begins, 1 below it.
    const qreal topH = QFontMetricsF(top)
                           .boundingRect(QRectF(0, 0, textBox.width(), st.optMeasure), Qt::TextWordWrap, I18n::t(heading))
                           .height();
    p.setFont(top);
    p.setPen(W::c().ink.now());
    p.drawText(textBox, align | Qt::TextWordWrap, I18n::t(heading));
    p.setFont(Kit::font(GUIDE_FACES.optionNote));
    p.setPen(W::c().sub.now());
    p.drawText(textBox.adjusted(0, topH + 1, 0, 0), align | Qt::TextWordWrap, I18n::t(sub));
}

// ---- GuideNumEdit ----

GuideNumEdit::GuideNumEdit(const QString &start, const std::optional<QString> &err,
                     std::function<void(const QString &)> typed, QWidget *parent)
    : QWidget(parent), input(new GuideField(QStringLiteral("המספר הבא בתוכנה הקודמת"), start, true))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Nine characters at most, both in the field and in what `typed` receives: "1234567890" ends
    // as "123456789".
    input->edit()->setMaxLength(9);
    // The wrong look and the message both come from `err` at construction, and nothing here clears
    // them as the user types.
    input->setBad(err.has_value());
    connect(input, &GuideField::textEdited, this, [typed = std::move(typed)](const QString &text) {
        if (typed)
            typed(text.left(9));
    });
    v->addWidget(input);
    if (err) {
        MText *line = guideErr(*err);
        // Replaces the top margin set by guideErr(). This column has no spacing, so the margin is
        // the whole gap made here under the field.
        line->setContentsMargins(0, GuideSizes::blockErrAbove, 0, 0);
        v->addWidget(line);
    }
}

// ---- Icons ----

const IconDef &GUIDE_SHIELD()
{
    // Two strokes make one icon, the outline and the tick inside it; the object is built on first
    // use and shared by all callers.
    static const IconDef icon(1.8,
                              {QStringLiteral("M12 3l7 3v5.5c0 4.2 -2.9 7.9 -7 9.5c-4.1 -1.6 -7 -5.3 -7 -9.5V6z"),
                               QStringLiteral("M9 12l2.2 2.2L15.5 10")},
                              {}, false, false);
    return icon;
}

const IconDef &GUIDE_CHECK()
{
    // The path passes through (5, 12.5), (9.5, 17) and (19, 7.5), the same points as the switch's
    // tick, but they are held separately: reshaping one does not change the other.
    static const IconDef icon(2.4, {QStringLiteral("M5 12.5l4.5 4.5L19 7.5")}, {}, false, false);
    return icon;
}
