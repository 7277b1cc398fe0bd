#include "Core/ui/expenses/ExpensesStore.h"

#include "Core/data/BixolApi.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/expenses/ExpFinishRead.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"

#include <utility>

ExpensesStore::ExpensesStore(AppModel &app) : FeatureStore(app) {}

void ExpensesStore::save(std::optional<QString> id, ExpenseInput body, Done done)
{
    tasks.start([this, id = std::move(id), body = std::move(body), done = std::move(done)]() -> Task<void> {
        std::exception_ptr failure;
        Expense saved;
        try {
            BixolApi *api = &app.apiClient();
            if (id) {
                auto call = app.grave([api, id, body] { return api->updateExpense(*id, body); });
                saved = co_await std::move(call);
            } else {
                auto call = app.grave([api, body] { return api->createExpense(body); });
                saved = co_await std::move(call);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            if (body.original && body.original->pending)
                expFinishRead(app, body.original->upload);
            app.toast(expSavedToast(saved));
            Q_EMIT this->saved(saved);
        }
        if (done)
            done(failure);
    });
}

void ExpensesStore::remove(QString id, Done done)
{
    tasks.start([this, id = std::move(id), done = std::move(done)]() -> Task<void> {
        std::exception_ptr failure;
        try {
            BixolApi *api = &app.apiClient();
            auto call = app.grave([api, id] { return api->deleteExpense(id); });
            co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            app.toast(QStringLiteral("ההוצאה נמחקה"));
            Q_EMIT deleted(id);
        }
        if (done)
            done(failure);
    });
}

void ExpensesStore::removeMailItem(QString id, Done done)
{
    tasks.start([this, id = std::move(id), done = std::move(done)]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto call = app.apiClient().deleteMailItem(id);
            co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            app.toast(QStringLiteral("הוסרה מהרשימה"));
        if (done)
            done(failure);
    });
}

void ExpensesStore::toCatalog(JObj body, std::function<void(std::optional<CatalogResult>)> added)
{
    tasks.start([this, body = std::move(body), added = std::move(added)]() -> Task<void> {
        std::optional<CatalogResult> result;
        std::exception_ptr failure;
        try {
            auto call = app.apiClient().itemsFromInvoice(body);
            const JObj answer = co_await std::move(call);
            result = expCatalogResult(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        if (result) {
            try {
                auto refresh = app.refreshCatalog();
                co_await std::move(refresh);
            } catch (...) {
                failure = std::current_exception(); // told below, unless a cancellation
            }
        }
        if (const auto text = userMessage(failure))
            app.toast(*text);
        if (added)
            added(result);
    });
}
