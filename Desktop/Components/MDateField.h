#pragma once

#include "Core/LocalDate.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QCalendarWidget;
class QFrame;
QT_END_NAMESPACE

// The date input of the forms: a button in the floating-label frame (FloatFrame,
// no focus outline) showing the caller's date as "dd/mm/yyyy" with digits of equal
// width (the hint "dd/mm/yyyy" in the faint colour without one), whatever the
// interface language. A click opens a month calendar under it, in the interface
// language (I18n::locale) and direction, showing the date (today in Israel without one); days before
// `min` cannot be picked. Picking a day calls set with it and closes the calendar;
// closing it otherwise calls nothing. The field keeps no date of its own.
//
// A date can be typed too, day first, with or without separators (readTypedDate):
// digits shown on the face as typed; a whole date (its year in four digits, not
// before `min`) is handed to set as soon as it is typed; Return or leaving the
// field reads what is typed (a short year too), and
// a text that is no date, or a day before `min`, is said in the error line under
// the box (the field grows by it) with the outline in the error colour, the date
// left as it was. Escape drops the typing; Return without typing opens the
// calendar, as a click does. Digits typed while the calendar is open close it and
// go on in the field, as if typed there. A caller that must count a date while it
// is still being typed (a button that takes no focus reads the form at once) gives
// setTyping: it hears the typed text at each keystroke (set then waits for the end
// of the typing), and nothing (nullopt) when the typing ends, before set for a date
// that was read.
//
//     auto *issued = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, card);
//     issued->setDate(model.issueDate());
//     issued->setMin(model.pickMin());
//     issued->setSet([=](LocalDate d) { model.setIssueDate(d); });
class MDateField : public MHandButton
{
    Q_OBJECT

public:
    MDateField(QString label, Color bg, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    const std::optional<LocalDate> &date() const { return value; }
    void setDate(std::optional<LocalDate> date);
    const std::optional<LocalDate> &min() const { return lowest; }
    void setMin(std::optional<LocalDate> min);
    void setBg(const Color &bg);
    void setSet(std::function<void(LocalDate)> set);
    void setTyping(std::function<void(const std::optional<QString> &)> typing);
    // Marked in the error colour until a day is picked (or it is cleared).
    bool bad() const { return badLook; }
    void setBad(bool bad);

    // What the error line says now (translated), empty without one.
    const QString &error() const { return errorText; }
    // The digits typed and not yet read; empty while not typing.
    const QString &typedText() const { return typed; }

    // The face's text: "dd/mm/yyyy" as a hint, the typing, or the date.
    QString faceText() const;
    // A reader hears a pop-up choice named by the label, the face as its value,
    // expanded while the calendar is open.
    Speaks speaks() const override { return Speaks::comboBox; }
    QString spokenName() const override;
    QString spokenValue() const override { return faceText(); }
    std::optional<bool> spokenExpanded() const override { return isOpen(); }
    // Opens the calendar (what a click does); it lives while it is open.
    QCalendarWidget *openCalendar();
    QCalendarWidget *calendar() const;
    bool isOpen() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The name a reader hears: the caption and the date shown, in the language in force.
    void spokenFace();
    void picked(const QDate &day);
    void readTyped();
    bool takeKey(const QKeyEvent *event);
    void typedChanged();
    void endTyping();
    void setError(const QString &text);

    QString caption;
    std::optional<LocalDate> value;
    std::optional<LocalDate> lowest;
    Color surface;
    std::function<void(LocalDate)> onSet;
    std::function<void(const std::optional<QString> &)> onTyping;
    QPointer<QFrame> popover;
    QPointer<QCalendarWidget> cal;
    bool badLook = false;
    bool typing = false;
    QString typed;
    std::optional<LocalDate> given; // the typed date handed to set while typing
    QString errorText;
};
