#pragma once

#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

class MDateField;
class MFloatMenu;
class ReportSelect;

// The form fields of the report sheets. Each shows the owner's value and hands
// the user's choice back through its action; none keeps a value of its own.

// A text field with a floating label: the label raised onto the outline (over bg)
// while the field has focus or holds text, lowered inside it otherwise; the hint
// shows inside while focused and empty; the outline is 2 wide and blue while
// focused. Every edit calls onEdit with the new text.
class ReportFloatText : public QWidget
{
    Q_OBJECT

public:
    ReportFloatText(QString label, QString hint, bool ltr, Color bg, std::function<void(QString)> onEdit,
                QWidget *parent = nullptr);
    // The owner's value (no call back).
    void setText(const QString &text);
    QString text() const;
    bool raised() const;
    QLineEdit *edit() const { return line; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString caption;
    QString hint;
    Color bg;
    QLineEdit *line;
};

// A labelled menu: the title of the first option whose key is `value` (empty when
// none is), the options translated; picking one calls pick with its key.
class ReportSelect : public QWidget
{
    Q_OBJECT

public:
    ReportSelect(QString label, QList<ReportOption> options, QString value, Color bg, std::function<void(QString)> pick,
             QWidget *parent = nullptr);
    void setValue(const QString &value);
    void setOptions(QList<ReportOption> options);
    // Dimmed to half and deaf (the expenses' file type while a package is chosen).
    void setDimmed(bool dimmed);
    MFloatMenu *menu() const { return box; }
    QString value() const { return current; }

private:
    void refreshTitle();
    QList<ReportOption> list;
    QString current;
    MFloatMenu *box;
};

// A month field: "MonthName Year" (or "----" for a value that is no month) with a
// chevron, the label always on the outline; a click opens a grid of the twelve
// months of the value's year (today's without one), stepped a year at a time.
// Picking a month calls set with "yyyy-MM" and closes the grid. A reader hears a
// pop-up choice named by the label, the month shown as its value.
class ReportMonthField : public MHandButton
{
    Q_OBJECT

public:
    ReportMonthField(QString label, QString value, Color bg, std::function<void(QString)> set, QWidget *parent = nullptr);
    void setValue(const QString &value);
    QString value() const { return current; }
    // The text shown in the field.
    QString faceText() const;
    // Opens the grid (what a click does); it lives while it is open.
    QFrame *openGrid();
    QFrame *grid() const { return popover; }
    qint64 gridYear() const { return year; }
    void stepYear(int by);
    void pickMonth(int month);
    QSize sizeHint() const override;

    Speaks speaks() const override { return Speaks::comboBox; }
    QString spokenName() const override;
    QString spokenValue() const override { return faceText(); }
    std::optional<bool> spokenExpanded() const override { return !popover.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fillGrid();
    QString caption;
    QString current;
    Color bg;
    std::function<void(QString)> onSet;
    QPointer<QFrame> popover;
    qint64 year = 0;
};

// A date field: the shared date field with the value read as a date ("yyyy-MM-dd";
// the empty field when it does not read); a day picked calls set with its text.
class ReportDateField : public QWidget
{
    Q_OBJECT

public:
    ReportDateField(QString label, QString value, Color bg, std::function<void(QString)> set, QWidget *parent = nullptr);
    void setValue(const QString &value);
    MDateField *field() const { return box; }

private:
    MDateField *box;
};

// The period picker: the menu of named periods (its key worked out from the range
// on every showing) over the two fields, months or days. A named period sets both
// ends; "תקופה אחרת" changes nothing; a field sets its own end.
class ReportPeriod : public QWidget
{
    Q_OBJECT

public:
    ReportPeriod(QString from, QString to, bool month, Color bg, std::function<void(QString, QString)> set,
             QWidget *parent = nullptr);
    // The owner's range.
    void setRange(const QString &from, const QString &to);
    ReportSelect *periodMenu() const { return menu; }
    QWidget *fromField() const { return fromBox; }
    QWidget *toField() const { return toBox; }
    // The menu's key now.
    QString periodKey() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString from;
    QString to;
    bool month;
    std::function<void(QString, QString)> onSet;
    ReportSelect *menu;
    QWidget *fromBox;
    QWidget *toBox;
};
