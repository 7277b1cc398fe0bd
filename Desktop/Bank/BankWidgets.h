#pragma once

#include "Core/data/records/Bank.h"
#include "Shared/IconDef.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class MText;

// One choice of a bank dialog: an icon, a title, an optional second line and an
// optional chevron; the action runs on a click while it is enabled.
struct BankOpt
{
    IconDef icon;
    QString title; // Hebrew source text
    QString sub;   // Hebrew source text; blank: one line
    bool chevron = false;
    bool enabled = true;
    std::function<void()> action;
};

// A BankOpt as a full-width row: the icon at 18 in a raised 34-point tile, the
// translated title (and sub-line, read right to left), a chevron when asked. The
// whole row takes clicks and shows the hover tint, only while enabled.
class BankOptRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BankOptRow(BankOpt o, QWidget *parent = nullptr);
    const BankOpt &opt() const { return o; }
    bool hovered() const { return hover; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    BankOpt o;
    bool hover = false;
};

// A segmented choice: one equal segment per (value, label), the chosen one green
// with white text; a click on any segment (the chosen one too) calls pick.
class BankSeg : public QWidget
{
    Q_OBJECT

public:
    BankSeg(QList<std::pair<QString, QString>> options, QString selected, std::function<void(const QString &)> pick,
            QWidget *parent = nullptr);
    QString selected() const { return chosen; }
    // The segment button of a value, or null.
    QAbstractButton *segment(const QString &value) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<std::pair<QString, QString>> options;
    QString chosen;
    QList<QAbstractButton *> buttons;
};

// The bank page while the business has no bank account: an invitation to import
// a bank backup (its button only when editable) and what the page gives.
class BankEmptyBoxes : public QWidget
{
    Q_OBJECT

public:
    BankEmptyBoxes(bool editable, std::function<void()> onBackup, QWidget *parent = nullptr);
    QAbstractButton *importButton() const { return importBtn; } // null when not editable

private:
    QAbstractButton *importBtn = nullptr;
};

class QLineEdit;

// A region on a dark rounded fill (#2A2A2A) in the dark appearance, and under a
// hairline along its top edge in the light one; follows appearance changes.
class DarkWash : public QWidget
{
    Q_OBJECT

public:
    DarkWash(QWidget *content, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal radius;
    QWidget *line;
};

// A borderless one-line field with the translated hint over its leading edge while
// it is empty and a rounded ring: 2 wide and blue while focused, 1 and faint
// otherwise. A click anywhere in it (the padding too) puts the caret in the field.
class ReportSearchField : public QWidget
{
    Q_OBJECT

public:
    ReportSearchField(const QString &hint, std::function<void(const QString &)> changed, QWidget *parent = nullptr);
    QLineEdit *field() const { return edit; }
    QString text() const;
    void setText(const QString &text);
    bool focused() const;
    bool hintShown() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString hint;
    QLineEdit *edit;
};
