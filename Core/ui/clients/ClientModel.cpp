#include "Core/ui/clients/ClientModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/data/api/DocRecords.h"
#include "Core/ui/AppModel.h"

#include <QPointer>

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

Task<ClientDocsResult> clientDocsResult(BixolApi &api, QString id)
{
    ClientDocsResult result;
    try {
        auto reading = api.documents(id);
        DocPage page = co_await std::move(reading);
        result.docs = std::move(page.items);
    } catch (const ApiException &e) {
        result.error = e.message;
    } catch (...) {
        // Cancellation and other failures show nothing; the list on screen stays.
    }
    co_return result;
}

} // namespace

ClientModel::ClientModel(AppModel &app, QString id, QObject *parent)
    : QObject(parent), app(app), id_(std::move(id)), notes(std::make_shared<NotesLine>())
{
    BixolApi &api = app.apiClient();
    client_ = api.cachedClient(id_);
    const QString docsOf = id_;
    if (auto page = api.peek([docsOf](BixolApi &a) { return a.documents(docsOf); }))
        docs_ = std::move(page->items);
}

ClientModel::~ClientModel() = default;

void ClientModel::load()
{
    tasks.start([this]() { return refresh(); });
}

Task<void> ClientModel::refresh()
{
    setError(std::nullopt);
    BixolApi &api = app.apiClient();
    // The documents are read while the client is looked up, and applied after it.
    Task<ClientDocsResult> docsRead = clientDocsResult(api, id_);
    try {
        auto listing = api.clients();
        const QList<Client> clients = co_await std::move(listing);
        std::optional<Client> found;
        for (const Client &c : clients) {
            if (c.id == id_) {
                found = c;
                break;
            }
        }
        if (!found) {
            auto single = api.clientOrNull(id_);
            found = co_await std::move(single);
        }
        if (found)
            setClient(std::move(found));
        else
            setError(QStringLiteral("הלקוח לא נמצא"));
    } catch (const ApiException &e) {
        setError(e.message);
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
    app.detached([appModel, self, line, id, text]() -> Task<void> {
        std::optional<QString> next = text;
        while (next) {
            const QString trimmed = next->trimmed();
            next.reset();
            try {
                auto saving = appModel->apiClient().saveClientNotes(id, trimmed);
                co_await std::move(saving);
                if (self && !self->notesPending_ && !line->waiting)
                    self->setNotesNote(QStringLiteral("נשמר"));
            } catch (const ApiException &e) {
                if (self)
                    self->setNotesNote(std::nullopt);
                appModel->toast(I18n::t(QStringLiteral("ההערות לא נשמרו:")) + u' ' + I18n::t(e.message));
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
