#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MChipsFlow;
class MText;
struct IconDef;

QT_BEGIN_NAMESPACE
class QPropertyAnimation;
QT_END_NAMESPACE

// The guide's own small kit: its colours, chips, fields, buttons, switch and
// labels. Private to the guide; sizes and colours live in MGD().
struct GuideColors
{
    Color green = W::c().check;
    Color greenSoft = W::c().guideGreenSoft;
    Color greenInk = W::c().guideGreenInk;
    Color blueSoft = W::c().guideBlueSoft;
    Color blueInk = W::c().guideBlueInk;
    Color chip = W::c().guideChip;
    Color btn = W::c().guideBtn;
    Color wash = W::c().guideWash;
    Color switchOff = W::c().guideSwitchOff;
    Color go = W::c().check;
    Color backdrop = W::c().scrim;
    Color paperInk = W::c().paperInk;
    Color paperInk2 = W::c().paperSub;
    Color paperRule = W::c().paperRule;
    Color paperGl = W::c().paperGrey;
    Color paper = W::c().white;
    Color plane = W::c().lift;
    // A field's edge: the kit's field stroke in the light look, one that stands out
    // from the card in the dark look (where the field is filled with plane).
    Color fieldEdge = W::c().guideFieldEdge;
    Color warnInk = W::c().guideWarnInk;
    Color warnSoft = W::c().guideWarnSoft;
};
const GuideColors &MGD();

// The guide's own text sizes (every other size is the type scale's).
struct GuideFaces
{
    Type::Face tag{10.625, Type::SEMIBOLD};       // the eyebrow over a step's title, the pills (nominal 12.5)
    Type::Face option{13.6, Type::MEDIUM};        // a choice box's title, a summary row's value (16)
    Type::Face optionNote{11.475, Type::REGULAR}; // its note (13.5)
    Type::Face note{11.475, Type::REGULAR};       // the step counter, an error, a line under a button (13.5)
    Type::Face hint{10.88, Type::REGULAR};        // a field's hint (12.8)
    Type::Face tallLine{14.45, Type::REGULAR};    // a tall paragraph's lines (17)
    Type::Face stepTitle{20.4, Type::BOLD};       // a step's title (24)
    Type::Face doneTitle{22.95, Type::BOLD};      // the done page's and the card's title (27)
    Type::Face rowTitle{13.175, Type::SEMIBOLD};  // a shortcut row's title on the card (15.5)
    Type::Face caption{10.2, Type::SEMIBOLD};     // the caption over the paper (12)
};
inline constexpr GuideFaces GUIDE_FACES{};

// A chip of a choice: blue when on, the button face when off.
class GuideChip : public MHandButton
{
    Q_OBJECT

public:
    GuideChip(const QString &text, bool on, bool verbatim, std::function<void()> action, QWidget *parent = nullptr);
    bool isOn() const { return on; }
    QString text() const { return label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString label;
    bool on;
    bool verbatim;
};

// The guide's button: white text on blue (or green), dimmed while disabled.
class GuideBtn : public MHandButton
{
    Q_OBJECT

public:
    GuideBtn(const QString &title, bool green, std::function<void()> action, QWidget *parent = nullptr);
    void setDisabledLook(bool disabled);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString title;
    bool green;
};

// A text button in one colour.
class GuideLink : public MHandButton
{
    Q_OBJECT

public:
    GuideLink(const QString &text, const Color &color, std::function<void()> action, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString label;
    Color color;
};

// The on/off switch: the knob slides (0.18 s) and carries a tick when on; it reads
// right to left in Hebrew and Arabic whatever the layout around it. A ping above
// 0 (shown, or raised later) pulses it twice to ask for attention: a glow fades in
// (0.25 s), stays 250 ms, fades out, rests 250 ms. `flash` is on while it glows.
class GuideSwitch : public MHandButton
{
    Q_OBJECT
    Q_PROPERTY(qreal knob READ knob WRITE setKnob)
    Q_PROPERTY(qreal glow READ glow WRITE setGlow)

public:
    GuideSwitch(bool on, std::function<void()> toggle, QWidget *parent = nullptr);
    ~GuideSwitch() override;
    void setOn(bool on);
    bool isOn() const { return onNow; }
    qreal knob() const { return position; }
    void setKnob(qreal value);
    qreal glow() const { return glowNow; }
    void setGlow(qreal value);
    // Starts the pulse when the value is above 0 and differs from the last one.
    void setPing(qint64 ping);
    bool flash() const { return flashOn; }
    // Pulses run so far (tests).
    int pulses() const { return pulseCount; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pulseStep(int step);

    bool onNow;
    qreal position;
    QPropertyAnimation *slide;
    QPropertyAnimation *fade;
    qreal glowNow = 0;
    bool flashOn = false;
    std::optional<qint64> lastPing;
    int pulseCount = 0;
    int pulseRun = 0;
};

// A labelled one-line field of the guide's forms. The field is drawn bad while
// its error shows; a focus id names it for the guide's focus requests.
class GuideField : public QWidget
{
    Q_OBJECT

public:
    GuideField(const QString &label, const QString &text, bool ltr, QWidget *parent = nullptr);
    QLineEdit *edit() const { return line; }
    void setBad(bool bad);
    void setPlaceholder(const QString &text);
    // The required mark after the label.
    void setRequired(bool required);
    // A small view beside the label (the why-the-number button).
    void setExtra(QWidget *extra);
    // Drawn as a faulty number, with the line "מספר לא תקין" under the field.
    void setIdBad(bool bad);
    bool idBad() const { return idBadLook; }
    // A taller field for numbers typed digit by digit.
    void setTall(bool tall);

Q_SIGNALS:
    void textEdited(const QString &text);
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *line;
    MText *caption;
    QHBoxLayout *head;
    MText *idLine = nullptr;
    QString label;
    bool badLook = false;
    bool idBadLook = false;
};

// One option of a single choice: a radio ring, a title and a subtitle on a
// rounded card, blue and flat when chosen, raised on the button face when not.
class GuideOpt : public MHandButton
{
    Q_OBJECT

public:
    GuideOpt(const QString &title, const QString &sub, bool on, std::function<void()> action, QWidget *parent = nullptr);
    bool isOn() const { return on; }
    QString title() const { return heading; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString heading;
    QString sub;
    bool on;
};

// The number to continue from (the next number in the previous software): shows
// start until edited, keeps the first 9 characters of what is typed and passes
// them on; an error shows under it.
class GuideNumEdit : public QWidget
{
    Q_OBJECT

public:
    GuideNumEdit(const QString &start, const std::optional<QString> &err, std::function<void(const QString &)> typed,
              QWidget *parent = nullptr);
    GuideField *field() const { return input; }

private:
    GuideField *input;
};

// The guide's icons: a shield (the tax authority), a check mark (done).
const IconDef &GUIDE_SHIELD();
const IconDef &GUIDE_CHECK();

// A chip row that wraps (8 apart both ways): runs start at the leading edge, the
// right in Hebrew, and chips of one run are centred on its middle.
MChipsFlow *guideFlow(QWidget *host);
// The error and hint lines under a field.
MText *guideErr(const QString &text);
MText *guideHint(const QString &text);
// A caption, a heading, a sub-heading.
MText *guideText(const QString &text, const Type::Face &face, const Color &color);
// A small green label ("צעד ראשון").
QWidget *guideEyebrow(const QString &text);
