#pragma once

#include "Core/ui/reports/ReportsLogic.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

class MSpinner;
class MSwitch;

// Small pieces of the report sheets: the produce button, the tick and the tick
// row, and the segmented choice. (The boxes are in ReportBoxes.h, the fields in
// ReportFields.h; the link word and the grey capsule button are the kit's,
// MLinkWord.h and MGreyButton.h.)

// The produce button of a report sheet: "הפקת הדוח" (600) · the range (400) in
// white on a blue capsule 36 high, as wide as the bar; a white spinner before the
// text while busy, when it takes no clicks.
class ReportGoBtn : public QAbstractButton
{
    Q_OBJECT

public:
    ReportGoBtn(QString range, std::function<void()> action, QWidget *parent = nullptr);
    void setRange(const QString &range);
    QString range() const { return rangeText; }
    void setBusy(bool busy);
    bool busy() const { return isBusy; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal contentWidth() const;
    void spokenRange();
    QString rangeText;
    bool isBusy = false;
    bool hover = false;
    MSpinner *spin;
};

// The 17-point check square: brand green with a white check when on, an outline
// in the tertiary ink when off.
class ReportTick : public QWidget
{
    Q_OBJECT

public:
    explicit ReportTick(bool on, QWidget *parent = nullptr);
    void setOn(bool on);
    bool on() const { return isOn; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isOn;
};

// A tick with its translated title: the whole row, gap included, is one button
// that calls toggle; selected to assistive technology when on.
class ReportCheck : public QAbstractButton
{
    Q_OBJECT

public:
    ReportCheck(const QString &title, bool on, std::function<void()> toggle, QWidget *parent = nullptr);
    void setOn(bool on);
    bool on() const { return tick->on(); }
    QString title() const { return source; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    ReportTick *tick;
};

// A labelled segmented choice: the translated label over a raised track of one
// option per key, the chosen one blue with white text. A click on another option
// calls pick with its key; a click on the chosen one does nothing.
class ReportSeg : public QWidget
{
    Q_OBJECT

public:
    ReportSeg(const QString &label, QList<ReportOption> options, QString selected, std::function<void(QString)> pick,
          QWidget *parent = nullptr);
    void setSelected(const QString &key);
    QString selected() const { return chosen; }
    // The option buttons, in order (for tests and keyboard users).
    QList<QAbstractButton *> optionButtons() const { return buttons; }

private:
    QList<ReportOption> list;
    QString chosen;
    std::function<void(QString)> onPick;
    QList<QAbstractButton *> buttons;
};
