#pragma once

#include "Mac/Color.h"
#include "Mac/Components/MHandButton.h"
#include "Shared/Icon.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MChipsFlow;
class MText;

QT_BEGIN_NAMESPACE
class QPropertyAnimation;
QT_END_NAMESPACE

// The guide's own small kit: its colours, chips, fields, buttons, switch and
// labels. Private to the guide; sizes and colours live in MGD().
struct GuideColors
{
    Color green = Color::dyn(0xFF12A37F, 0xFF12A37F);
    Color greenSoft = Color::dyn(0xFFE3F5EE, 0xFF1F3A31);
    Color greenInk = Color::dyn(0xFF0B775C, 0xFF4FD8AE);
    Color blueSoft = Color::dyn(0xFFE8F0FE, 0xFF1E2A3A);
    Color blueInk = Color::dyn(0xFF1A56B0, 0xFF8AB4F8);
    Color chip = Color::dyn(0xFFEDEFF2, 0xFF353535);
    Color btn = Color::dyn(0xFFFFFFFF, 0xFF353535);
    Color wash = Color::dyn(0xFFF0F0F0, 0xFF0A0A0A);
    Color switchOff = Color::dyn(0xFFB0B0B0, 0xFF6F6F6F);
    Color go = Color::fixed(0xFF12A37F);
    Color backdrop = Color::dyn(0x52000000, 0x8C000000);
    Color paperInk = Color::fixed(0xFF1D1D1F);
    Color paperInk2 = Color::fixed(0xFF6B6F76);
    Color paperRule = Color::fixed(0xFFE3E5E8);
    Color paperGl = Color::fixed(0xFFEEF0F3);
    Color paper = Color::fixed(0xFFFFFFFF);
};
const GuideColors &MGD();

// A chip of a choice: blue when on, the button face when off.
class GdChip : public MHandButton
{
    Q_OBJECT

public:
    GdChip(const QString &text, bool on, bool verbatim, std::function<void()> action, QWidget *parent = nullptr);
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
class GdBtn : public MHandButton
{
    Q_OBJECT

public:
    GdBtn(const QString &title, bool green, std::function<void()> action, QWidget *parent = nullptr);
    void setDisabledLook(bool disabled);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString title;
    bool green;
};

// A text button in one colour.
class GdLink : public MHandButton
{
    Q_OBJECT

public:
    GdLink(const QString &text, const Color &color, std::function<void()> action, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString label;
    Color color;
};

// The on/off switch: the knob slides (0.18 s) and carries a tick when on; it reads
// right to left in Hebrew and Arabic whatever the layout around it.
class GdSwitch : public MHandButton
{
    Q_OBJECT
    Q_PROPERTY(qreal knob READ knob WRITE setKnob)

public:
    GdSwitch(bool on, std::function<void()> toggle, QWidget *parent = nullptr);
    ~GdSwitch() override;
    void setOn(bool on);
    bool isOn() const { return onNow; }
    qreal knob() const { return position; }
    void setKnob(qreal value);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool onNow;
    qreal position;
    QPropertyAnimation *slide;
};

// A labelled one-line field of the guide's forms. The field is drawn bad while
// its error shows; a focus id names it for the guide's focus requests.
class GdField : public QWidget
{
    Q_OBJECT

public:
    GdField(const QString &label, const QString &text, bool ltr, QWidget *parent = nullptr);
    QLineEdit *edit() const { return line; }
    void setBad(bool bad);
    void setPlaceholder(const QString &text);

Q_SIGNALS:
    void textEdited(const QString &text);
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *line;
    bool badLook = false;
};

// A chip row that wraps, lines centred (8 apart both ways).
MChipsFlow *gdFlow(QWidget *host);
// The error and hint lines under a field.
MText *gdErr(const QString &text);
MText *gdHint(const QString &text);
// A caption, a heading, a sub-heading.
MText *gdText(const QString &text, qreal px, qreal weight, const Color &color);
// A small green label ("צעד ראשון").
QWidget *gdEyebrow(const QString &text);
