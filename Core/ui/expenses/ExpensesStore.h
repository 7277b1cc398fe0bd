#pragma once

#include "Core/Json.h"
#include "Core/data/models/Expense.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

// The writes of the expenses feature that must end whoever waits for them: an
// expense saved, deleted, or its received item removed from the intake list, and
// invoice items put into the catalog. A sheet starts them and may close before
// they end; each runs to its end here, in the store's scope, with what it causes
// (the upload's remaining pages read on, the toast, the catalog read again), and
// its outcome goes to `done` when the sheet is still there to hear it (the
// caller guards its own life). A write announces itself (AppModel::onChange), so
// the lists that show expenses read once; a saved or deleted expense is also told
// through saved() and deleted(), for the lists that put it in place at once.
//
//   store.save(id, body, [self](std::exception_ptr failure) { if (self) self->saveEnded(failure); });
//
// `done` gets nothing on success, else the failure (ApiException, StepDeclined
// from a declined step-up prompt, CancelledError when the model closed, or
// another). Main thread only.
class ExpensesStore : public FeatureStore
{
    Q_OBJECT

public:
    using Done = std::function<void(std::exception_ptr failure)>;

    explicit ExpensesStore(AppModel &app);

    // Creates (no id) or updates the expense through the guarded retry; on
    // success, when the upload's pages are still being read, asks the server to
    // read on (expFinishRead), then shows the saved toast and tells saved().
    void save(std::optional<QString> id, ExpenseInput body, Done done);
    // Deletes the expense through the guarded retry; toast "ההוצאה נמחקה".
    void remove(QString id, Done done);
    // Removes a received item from the intake list; toast "הוסרה מהרשימה".
    void removeMailItem(QString id, Done done);
    // Puts invoice items into the catalog (the body of expCatalogBody), then
    // reads the catalog again; `added` gets the counts, or nothing on a failure,
    // which the toast tells.
    void toCatalog(JObj body, std::function<void(std::optional<CatalogResult> added)> added);

    // Holds nothing of a business: the writes under way end as they are.
    void forget() override {}

Q_SIGNALS:
    void saved(const Expense &expense);
    void deleted(const QString &id);
};
