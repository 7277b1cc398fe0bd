#include "Core/ui/bank/BankDocModel.h"

#include "Core/data/ApiException.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/BankTxDraft.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"

#include <algorithm>

BankDocModel::BankDocModel(AppModel &app) : app(app)
{
    // The clients and the documents the recent answers already hold: small
    // lists before this returns, large ones once parsed and decoded in the pool
    // (clientsChanged, docsChanged), unless load() has read them first.
    tasks.start([this]() -> Task<void> {
        auto recalling = apiOf<ClientsApi>(this->app).recall([](ClientsApi &a) { return a.clients(); });
        std::optional<QList<Client>> first = co_await std::move(recalling);
        if (!first || clientsRead || Async::isCancelled())
            co_return;
        clients_ = std::move(*first);
        Q_EMIT clientsChanged();
    });
    tasks.start([this]() -> Task<void> {
        auto recalling = apiOf<DocsApi>(this->app).recall([](DocsApi &a) { return a.documents(); });
        std::optional<DocPage> first = co_await std::move(recalling);
        if (!first || docsRead || Async::isCancelled())
            co_return;
        docs_ = std::move(first->items);
        Q_EMIT docsChanged();
    });
}

BankDocModel::~BankDocModel() = default;

void BankDocModel::load(QString txId, bool ask)
{
    tasks.start("load", [this, txId, ask]() { return loadTask(txId, ask); });
}

Task<void> BankDocModel::loadTask(QString txId, bool ask)
{
    try {
        auto loading = apiOf<ClientsApi>(app).clients();
        clients_ = co_await std::move(loading);
        clientsRead = true;
        Q_EMIT clientsChanged();
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // the list keeps what the recent answers gave; nothing to tell
    }
    if (ask) {
        try {
            auto asking = apiOf<BankApi>(app).bankTxSuggest(txId, QString(), QString(), QString());
            const BankSuggest answer = co_await std::move(asking);
            if (answer.client) {
                const QString id = answer.client->id;
                const bool known = std::any_of(clients_.cbegin(), clients_.cend(),
                                               [&id](const Client &c) { return c.id == id; });
                if (known)
                    Q_EMIT suggested(*answer.client);
            }
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // no suggestion: the user picks
        }
    }
    try {
        auto loading = apiOf<DocsApi>(app).documents();
        DocPage page = co_await std::move(loading);
        docs_ = std::move(page.items);
        docsRead = true;
        Q_EMIT docsChanged();
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // the hint goes without open invoices
    }
}

void BankDocModel::make(const BankTx &tx, const QString &type, const QString &clientId, bool remember,
                        std::function<void(std::optional<QString>)> done)
{
    AppModel *a = &app;
    const QString business = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    // The draft is made whatever becomes of the window, so the work is the
    // application's, not this model's; but never in another business than the
    // one the transaction is of.
    app.detached([a, business, tx, type, clientId, remember, done, lost = made]() -> Task<void> {
        if (remember) {
            try {
                auto remembering = apiOf<BankApi>(*a).rememberPayer(tx.name, clientId);
                co_await std::move(remembering);
            } catch (const CancelledError &) {
                throw;
            } catch (...) {
                // the draft is made all the same
            }
        }
        std::optional<QString> draft;
        if (!BusinessStore::of(*a).business() || BusinessStore::of(*a).business()->id != business) {
            if (done)
                done(draft);
            co_return;
        }
        const JObj body = BankTxDraft::body(tx, type, clientId);
        try {
            DocsApi &api = apiOf<DocsApi>(*a);
            std::optional<QString> onto = lost->made();
            if (const std::optional<JObj> owed = lost->owedBefore(body)) {
                auto again = api.createDocument(*owed);
                const QString first = co_await std::move(again);
                lost->madeAs(first);
                onto = first;
            }
            if (onto) {
                auto replacing = api.replaceDocument(*onto, body);
                co_await std::move(replacing);
                draft = onto;
            } else {
                auto creating = api.createDocument(body);
                draft = co_await std::move(creating);
            }
        } catch (const ApiException &e) {
            lost->failed(body, e.code == ErrorCode::OUTCOME_UNKNOWN);
            a->toast(userMessage(e));
        } catch (...) {
            // Cancelled or failed below the server: nothing to say.
        }
        if (done)
            done(draft);
    });
}
