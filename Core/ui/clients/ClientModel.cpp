#include "Core/ui/clients/ClientModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/ApiCore.h"
#include "Core/data/I18n.h"
#include "Core/LocalDate.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocsListActions.h"

#include <QPointer>
#include <QSet>

#include <chrono>

struct ClientModel::NotesLine
{
    bool sending = false;
    std::optional<QString> waiting; // the newest text sent while a save was in flight
};

namespace {

// The client's documents, or the failure to show (none for a cancellation or
// another non-server failure).
struct ClientDocsResult
{
    std::optional<QList<Doc>> docs;
    std::optional<QString> error;
};

Task<ClientDocsResult> clientDocsResult(ApiCore &api, QString id)
{
    ClientDocsResult result;
    try {
        auto reading = api.client<DocsApi>().documents(id);
        DocPage page = co_await std::move(reading);
        result.docs = std::move(page.items);
    } catch (const ApiException &e) {
        result.error = userMessage(e);
    } catch (...) {
        // Cancellation and other failures show nothing; the list on screen stays.
    }
    co_return result;
}

} // namespace

ClientModel::ClientModel(AppModel &app, QString id, QObject *parent)
    : QObject(parent), app(app), id_(std::move(id)), notes(std::make_shared<NotesLine>())
{
    // From the recent answers, without a request: the client from the client
    // list, and the client's documents. A small answer is in place before this
    // returns; a large one (a list of thousands) is parsed and decoded in the
    // pool and shown when it comes, unless load() has set it first.
    tasks.start([this]() -> Task<void> {
        auto recalling = apiOf<ClientsApi>(this->app).recall([](ClientsApi &a) { return a.clients(); });
        const std::optional<QList<Client>> clients = co_await std::move(recalling);
        if (!clients || client_ || Async::isCancelled())
            co_return;
        for (const Client &c : *clients) {
            if (c.id == id_) {
                setClient(c);
                break;
            }
        }
    });
    tasks.start([this]() -> Task<void> {
        const QString docsOf = id_;
        auto recalling = apiOf<DocsApi>(this->app).recall([docsOf](DocsApi &a) { return a.documents(docsOf); });
        std::optional<DocPage> page = co_await std::move(recalling);
        if (page && !docs_ && !Async::isCancelled())
            setDocs(std::move(page->items));
    });
}

ClientModel::~ClientModel() = default;

void ClientModel::load()
{
    tasks.start([this]() { return refresh(); });
}

Task<void> ClientModel::refresh()
{
    setError(std::nullopt);
    ApiCore &api = apiCoreOf(app);
    // The documents are read while the client is looked up, and applied after it.
    Task<ClientDocsResult> docsRead = clientDocsResult(api, id_);
    try {
        auto listing = api.client<ClientsApi>().clients();
        const QList<Client> clients = co_await std::move(listing);
        std::optional<Client> found;
        for (const Client &c : clients) {
            if (c.id == id_) {
                found = c;
                break;
            }
        }
        if (!found) {
            auto single = api.client<ClientsApi>().clientOrNull(id_);
            found = co_await std::move(single);
        }
        if (found)
            setClient(std::move(found));
        else
            setError(QStringLiteral("הלקוח לא נמצא"));
    } catch (const ApiException &e) {
        setError(userMessage(e));
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // Not a server failure: the cached client stays, nothing to say.
    }
    ClientDocsResult docs = co_await std::move(docsRead);
    if (docs.docs)
        setDocs(std::move(docs.docs));
    else if (docs.error && !error_)
        setError(docs.error);
}

void ClientModel::editNotes(const QString &typed)
{
    const QString text = notesCut(typed);
    if (client_) {
        Client edited = *client_;
        edited.notes = text;
        setClient(std::move(edited));
    }
    setNotesPending(text);
    setNotesNote(QStringLiteral("שומר…"));
    tasks.start("notes", [this]() -> Task<void> {
        co_await Async::sleep(std::chrono::milliseconds(NOTES_WAIT_MS));
        flushNotes();
    });
}

void ClientModel::flushNotes()
{
    if (!notesPending_)
        return;
    const QString text = *notesPending_;
    setNotesPending(std::nullopt);
    tasks.cancel("notes");
    std::shared_ptr<NotesLine> line = notes;
    if (line->sending) {
        line->waiting = text; // sent when the save in flight ends
        return;
    }
    line->sending = true;
    QPointer<ClientModel> self(this);
    AppModel *appModel = &app;
    const QString id = id_;
    // The client is the business open now's: once another has opened, a refusal is not
    // told over it, and a text typed meanwhile is not sent to it.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    app.detached([appModel, self, line, id, text, business]() -> Task<void> {
        std::optional<QString> next = text;
        while (next) {
            if (BusinessStore::of(*appModel).openBusinessId() != business)
                break;
            const QString trimmed = next->trimmed();
            next.reset();
            try {
                auto saving = apiOf<ClientsApi>(*appModel).saveClientNotes(id, trimmed);
                co_await std::move(saving);
                if (self && !self->notesPending_ && !line->waiting)
                    self->setNotesNote(QStringLiteral("נשמר"));
            } catch (const ApiException &e) {
                if (self)
                    self->setNotesNote(std::nullopt);
                if (BusinessStore::of(*appModel).openBusinessId() == business)
                    appModel->toast(I18n::t(QStringLiteral("ההערות לא נשמרו:")) + u' ' + I18n::t(userMessage(e)));
            } catch (...) {
                // Cancelled with the program: the text is typed again next time.
            }
            next = std::exchange(line->waiting, std::nullopt);
        }
        line->sending = false;
    });
}

void ClientModel::setClient(std::optional<Client> value)
{
    assignChanged(*this, client_, std::move(value), &ClientModel::clientChanged);
}

void ClientModel::setDocs(std::optional<QList<Doc>> value)
{
    assignChanged(*this, docs_, std::move(value), &ClientModel::docsChanged);
}

void ClientModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &ClientModel::errorChanged);
}

void ClientModel::setNotesNote(std::optional<QString> value)
{
    assignChanged(*this, notesNote_, std::move(value), &ClientModel::notesNoteChanged);
}

void ClientModel::setNotesPending(std::optional<QString> value)
{
    assignChanged(*this, notesPending_, std::move(value), &ClientModel::notesPendingChanged);
}

void ClientModel::setReceipting(bool value)
{
    assignChanged(*this, receipting_, value, &ClientModel::receiptingChanged);
}

void ClientModel::setCrediting(bool value)
{
    assignChanged(*this, crediting_, value, &ClientModel::creditingChanged);
}

void ClientModel::setSaving(std::optional<std::pair<int, int>> value)
{
    assignChanged(*this, saving_, value, &ClientModel::savingChanged);
}

// ---- Bulk actions ----

void ClientModel::receiptFor(QList<Doc> docs)
{
    // One receipt draft at a time: a second press while it is made does nothing.
    if (receipting_ || docs.isEmpty())
        return;
    setReceipting(true);
    tasks.start([this, docs] { return receiptTask(docs); });
}

Task<void> ClientModel::receiptTask(QList<Doc> docs)
{
    DocsApi &api = apiOf<DocsApi>(app);
    const Doc first = docs.first();
    std::optional<QString> last;
    if (first.clientId && !first.clientId->isEmpty()) {
        try {
            auto asking = api.clientLastPayment(*first.clientId);
            last = co_await std::move(asking);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // Not shown: the receipt is made by transfer.
        }
    }
    const QString method = DocsListActions::receiptMethod(last, BusinessStore::of(app).catalog());
    QList<std::pair<QString, Json>> fields = DocsListActions::receiptBody(docs, method, israelToday()).entries();
    if (!first.clientId || first.clientId->isEmpty()) {
        // No client on the first invoice: the server is told so, not given "".
        for (auto &field : fields)
            if (field.first == u"clientId")
                field.second = Json::null();
    }
    auto creating = api.createDocument(JObj(fields));
    auto made = madeDraft(std::move(creating));
    co_await std::move(made);
    setReceipting(false);
}

Task<void> ClientModel::madeDraft(Task<QString> making)
{
    try {
        const QString draft = co_await std::move(making);
        if (!Async::isCancelled()) // the write ends even so; the page went
            Q_EMIT draftMade(draft);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // The picks stay.
        if (const auto text = userMessage(std::current_exception()))
            app.toast(*text);
    }
}

void ClientModel::creditFor(QList<Doc> docs)
{
    if (crediting_ || docs.isEmpty())
        return;
    setCrediting(true);
    tasks.start([this, docs] { return creditTask(docs); });
}

Task<void> ClientModel::creditTask(QList<Doc> docs)
{
    QStringList ids;
    for (const Doc &d : docs)
        ids.append(d.id);
    auto asking = apiOf<DocsApi>(app).creditDraft(ids);
    auto made = madeDraft(std::move(asking));
    co_await std::move(made);
    setCrediting(false);
}

void ClientModel::download(QList<Doc> docs, SaveFile save)
{
    docs = DocsListActions::savable(docs);
    if (docs.isEmpty())
        return;
    tasks.start([this, docs, save] { return downloadTask(docs, save); });
}

Task<void> ClientModel::downloadTask(QList<Doc> docs, SaveFile save)
{
    int saved = 0;
    QSet<QString> used;
    for (int i = 0; i < docs.size(); ++i) {
        setSaving(std::pair<int, int>(i, int(docs.size())));
        DocPdf pdf;
        try {
            auto fetching = apiOf<DocsApi>(app).documentPdf(docs[i], false);
            pdf = co_await std::move(fetching);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            continue; // counted as not saved in the closing toast
        }
        // Two documents of one name in a run get two files: "name (2).pdf".
        if (save && save(pdf.bytes, DocsListActions::uniqueName(pdf.name, used)))
            ++saved;
    }
    app.toast(DocsListActions::savedToast(saved, int(docs.size())));
    setSaving(std::nullopt);
}
