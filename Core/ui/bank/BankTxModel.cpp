/*
 * Runs each server call as a coroutine in the model's task scope and reports through a callback.
 * The two calls differ on cancellation: suggest() then stays silent, while receiptFor() still
 * calls back with nothing.
 */
#include "Core/ui/bank/BankTxModel.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/BankTxDraft.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

BankTxModel::BankTxModel(AppModel &app) : app(app) {}

BankTxModel::~BankTxModel() = default;

void BankTxModel::suggest(QString txId, std::function<void(const std::optional<BankSuggest> &)> done)
{
    tasks.start("suggest", [this, txId, done]() -> Task<void> {
        std::optional<BankSuggest> answer;
        try {
            auto reading = apiOf<BankApi>(app).bankTxSuggest(txId, QString(), QString(), QString());
            answer = co_await std::move(reading);
        } catch (const CancelledError &) {
            // Returning here skips done, so a read replaced by a newer one cannot overwrite its
            // answer.
            co_return;
        } catch (...) {
            answer.reset(); // shown as no suggestions
        }
        if (done)
            done(answer);
    });
}

void BankTxModel::receiptFor(const BankTx &tx, const SuggestDoc &invoice, std::function<void(std::optional<QString>)> done)
{
    // Built before the task starts: tx and invoice are references that may be gone once the
    // coroutine resumes, so the lambda captures only the finished body.
    const JObj body = BankTxDraft::body(tx, QStringLiteral("receipt"), invoice.clientId.value_or(QString()), invoice.id);
    tasks.start([this, body, done]() -> Task<void> {
        std::optional<QString> id;
        try {
            auto creating = apiOf<DocsApi>(app).createDocument(body);
            id = co_await std::move(creating);
        } catch (const ApiException &e) {
            app.toast(userMessage(e));
        } catch (...) {
            // Cancelled or failed below the server: nothing to say.
        }
        if (done)
            done(id);
    });
}
