#pragma once

#include "Core/ui/expenses/ExpensesLogic.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Expenses/ExpControls.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class MField;
class MHandButton;
class MText;

// The expense sheet's form as the sections see it: one whole-form read, and one
// whole-form write per change.
struct ExpFormBinding
{
    std::function<ExpenseFormState()> get;
    std::function<void(const ExpenseFormState &)> set;
};

// One item row in editing: description, quantity, purchase price, total and code,
// with "done" and "delete". Every keystroke is one write through the binding
// (expItemWrite); the first one into a new row appends it.
class ExpItemEditor : public QWidget
{
    Q_OBJECT

public:
    ExpItemEditor(ExpFormBinding f, qint64 i, QWidget *parent = nullptr);

    MField *field(int which) const { return fields[which]; } // ExpItemField order
    ExpButton *doneButton() const { return done; }
    QWidget *deleteButton() const { return remove; }

    // Shows the row's current texts in the fields the user is not typing in.
    void sync();
    qint64 index() const { return i; }

Q_SIGNALS:
    void wrote(); // the form changed

private:
    ExpFormBinding f;
    qint64 i;
    MField *fields[5] = {};
    ExpButton *done = nullptr;
    QWidget *remove = nullptr;
    bool syncing = false;
};

// The read items of an expense: a header that opens and closes the section with a
// summary and the missing-amount chip, a progress bar while pages are read, the
// rows (five until "show all"), the editor in the edited row's place, the add-item
// button, the totals block, the save-items switch and the catalog button.
//
//   auto *items = new ExpItemsSection(app, {get, set}, this);
//   items->setEditable(true);
//   items->onCatalog = [this] { … open the catalog sheet … };
//   …                         // after the owner changed the form:
//   items->refresh();
//
// The section keeps no state of its own: it redraws from the form; its own writes
// go through the binding and redraw at once. The rows are rebuilt only when what
// they show changes, so the editor keeps the focus while the user types.
class ExpItemsSection : public QWidget
{
    Q_OBJECT

public:
    ExpItemsSection(AppModel &app, ExpFormBinding f, QWidget *parent = nullptr);

    void setEditable(bool editable);
    std::function<void()> onCatalog;

    void refresh();

    // For tests and pictures.
    MHandButton *header() const { return head; }
    MText *summaryText() const { return summary; }
    MText *missText() const { return miss; }
    ExpItemEditor *editor() const { return edit; }
    MSwitch *saveSwitch() const { return saveItems; }
    ExpButton *catalogButton() const { return catalog; }
    QList<MHandButton *> rowButtons() const { return rows; }
    MHandButton *addButton() const { return add; }
    MHandButton *showAllButton() const { return showAll; }
    QWidget *waitLine() const { return wait; }
    QWidget *totalsBlock() const { return totals; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void write(const std::function<void(ExpenseFormState &)> &change);
    void later();
    void rebuild(const ExpenseFormState &form);
    QWidget *makeRow(const ExpenseItem &item, qint64 index);
    QWidget *makeTotals(const ExpenseFormState &form);
    QWidget *makeCatalog(const ExpenseFormState &form);
    QString signature(const ExpenseFormState &form) const;

    AppModel &app;
    ExpFormBinding f;
    bool editable = true;
    bool pending = false;
    QString built;

    MHandButton *head;
    MText *summary;
    QWidget *missRow;
    MText *miss;
    QWidget *chevron;
    QWidget *bar;
    QWidget *content;
    QVBoxLayout *contentBox;
    QWidget *bodyBox;

    QPointer<ExpItemEditor> edit;
    QPointer<MSwitch> saveItems;
    QPointer<ExpButton> catalog;
    QPointer<MHandButton> add;
    QPointer<MHandButton> showAll;
    QPointer<QWidget> wait;
    QPointer<QWidget> totals;
    QList<MHandButton *> rows;
};
