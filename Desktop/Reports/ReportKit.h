#pragma once

#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Style/Color.h"
#include "Shared/IconDef.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class MSpinner;
class MSwitch;

// Small pieces shared by the report and bank sheets: a word that works as a link,
// the grey capsule button, the produce button, the tick and the tick row, and the
// segmented choice. (The boxes are in ReportBoxes.h, the fields in ReportFields.h.)

// A word drawn as a link: the translated title at 0.85 × size and the given
// weight and colour, hand pointer, no chrome; a click (or Space, once Tab has
// reached it) runs the action. A reader hears the title.
class ReportLinkWord : public QAbstractButton
{
    Q_OBJECT

public:
    ReportLinkWord(const QString &title, qreal size, qreal weight, const Color &color, std::function<void()> action,
               QWidget *parent = nullptr);
    QString title() const { return source; }
    void setTitle(const QString &title);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont face() const;
    QString source;
    qreal size;
    qreal weight;
    Color ink;
};

// The grey capsule button of the report and bank sheets: an optional spinner and
// icon beside the translated title, on a raised white (dark: #2F3032) capsule.
// Tab reaches it (Space clicks it) and a reader hears its title. Disabled: drawn
// at 45 %, deaf and passed over by Tab; busy: deaf with a spinner.
class ReportGreyBtn : public QAbstractButton
{
    Q_OBJECT

public:
    ReportGreyBtn(const QString &title, std::function<void()> action, QWidget *parent = nullptr);
    void setIcon(std::optional<IconDef> icon);
    void setBusy(bool busy);
    bool busy() const { return isBusy; }
    void setDisabled(bool disabled);
    bool disabled() const { return isDisabled; }
    void setWide(bool wide);
    void setSmall(bool small);
    QString title() const { return source; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();
    QFont face() const;
    qreal lead() const;
    QString source;
    std::optional<IconDef> glyph;
    bool isBusy = false;
    bool isDisabled = false;
    bool isWide = false;
    bool isSmall = false;
    bool hover = false;
    MSpinner *spin;
};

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

private:
    qreal contentWidth() const;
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
