#pragma once

#include "Core/data/records/Expense.h"
#include "Core/ui/expenses/ExpensesStore.h"

#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AppModel;
class ExpTaxPick;
class MBtn;
class MField;
class MSheet;
class MText;

// The sheet of one expense category: its name, form-6111 section, income-tax share
// and deductible VAT share, with delete; given no category it creates one. It loads
// the sections through the expenses store (the cached answer first, never
// blocking, then the fresh one), which also writes the category (the write
// announces itself); after a save or delete it shows a toast and calls onDone. One busy flag guards both writes,
// so a double click sends one request; a write under way outlives the sheet. After
// a create whose answer was lost, the values saved go onto the category it made.
//
//   auto *sheet = new ExpCategorySheet(app, category, onClose, onDone, layer);
//   … onClose / onDone: delete sheet;
class ExpCategorySheet : public QObject
{
    Q_OBJECT

public:
    ExpCategorySheet(AppModel &app, std::optional<ExpenseCategory> cat, std::function<void()> onClose,
                     std::function<void()> onDone, QWidget *layer);
    ~ExpCategorySheet() override;

    void save();
    void remove();

    // For tests and pictures.
    MSheet *sheet() const { return frame; }
    MField *nameField() const { return name; }
    MField *shareField() const { return share; }
    MField *vatField() const { return vatShare; }
    ExpTaxPick *picker() const { return pick; }
    MText *errorText() const { return error; }
    MBtn *saveButton() const { return saveBtn; }
    MBtn *deleteButton() const { return deleteBtn; }
    bool busy() const { return isBusy; }

private:
    void setError(const QString &text);
    void setBusy(bool busy);
    std::function<void(std::exception_ptr)> ended(QPointer<ExpCategorySheet> self);

    AppModel &app;
    std::optional<ExpenseCategory> cat;
    std::function<void()> onClose;
    std::function<void()> onDone;
    MSheet *frame;
    MField *name;
    ExpTaxPick *pick;
    MField *share;
    MField *vatShare;
    MText *error;
    MBtn *saveBtn;
    MBtn *deleteBtn = nullptr;
    bool isBusy = false;
    // A new category's creates, kept between its saves (after a lost answer).
    std::shared_ptr<ExpensesStore::CategoryOpening> opening = std::make_shared<ExpensesStore::CategoryOpening>();
};
