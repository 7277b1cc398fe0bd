// One document read, and the document writes: drafts (create, replace, delete,
// the editor's draft state), credit notes, linking invoices and receipts, the
// tax authority's allocation number, cancelling by a credit note, share links
// and fill-in links. Every write under "/api/documents" forgets the remembered
// document and client answers.

#include "Core/data/api/DocsApi.h"

#include "Core/Deferred.h"
#include "Core/data/Http.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LinkPlan.h"

#include <exception>

namespace {

QString docPath(const QString &id)
{
    return u"/api/documents/" + ApiCore::enc(id);
}

struct WriteOutcome
{
    std::optional<JObj> answer;
    std::exception_ptr error;
};

// Runs a write that makes something on the server to its end, even when the
// calling task is cancelled meanwhile, and answers its outcome: once the server
// has made the thing, the caller learns its id instead of a cancellation. The
// peek and quiet marks of the calling task go with it.
Task<JObj> unstoppable(std::function<Task<JObj>()> send)
{
    if (Peek::active.get())
        throw NotRecalled();
    const bool quiet = Quiet::active.get();
    Deferred<std::shared_ptr<const WriteOutcome>> done;
    Async::spawn([send, done, quiet]() -> Task<void> {
        auto outcome = std::make_shared<WriteOutcome>();
        try {
            auto sending = Quiet::active.withValue(quiet, send);
            outcome->answer = co_await std::move(sending);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        done.complete(std::shared_ptr<const WriteOutcome>(outcome));
    });
    auto waiting = done.get();
    const std::shared_ptr<const WriteOutcome> outcome = co_await std::move(waiting);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return *outcome->answer;
}

} // namespace

Task<DocDetail> DocsApi::document(QString id)
{
    auto reading = http_.get(docPath(id));
    const JObj answer = co_await std::move(reading);
    co_return DocDetail::of(answer);
}

Task<QList<OpenNote>> DocsApi::uninvoiced(QString clientId)
{
    auto reading = http_.get(u"/api/documents/uninvoiced?client=" + enc(clientId));
    const JObj answer = co_await std::move(reading);
    QList<OpenNote> notes;
    for (const JObj &o : answer.objs("documents"))
        notes.append(OpenNote::of(o));
    co_return notes;
}

// A draft the server has made is the caller's whatever happens next: the read
// that warms the recent answers for the editor is best effort, skipped once the
// caller has gone, and its failures (a cancellation too) are dropped.
Task<QString> DocsApi::createDocument(JObj body)
{
    Http *http = &http_;
    auto creating = unstoppable(
        [http, body] { return http->post(Writes::createDocument, QStringLiteral("/api/documents"), body); });
    const JObj answer = co_await std::move(creating);
    const QString id = answer.text("id");
    if (!id.isEmpty() && !Async::isCancelled()) {
        try {
            auto reading = document(id);
            co_await std::move(reading);
        } catch (...) {
            // Reading the new document back only fills the cache; the write itself succeeded.
        }
    }
    co_return id;
}

Task<QString> DocsApi::creditDraft(QStringList ids)
{
    Http *http = &http_;
    const JObj body = obj({{"ids", ids}});
    auto creating = unstoppable(
        [http, body] { return http->post(Writes::creditDraft, QStringLiteral("/api/documents/credit"), body); });
    const JObj answer = co_await std::move(creating);
    const QString id = answer.text("id");
    if (!id.isEmpty() && !Async::isCancelled()) {
        try {
            auto reading = document(id);
            co_await std::move(reading);
        } catch (...) {
            // Reading the new document back only fills the cache; the write itself succeeded.
        }
    }
    co_return id;
}

Task<void> DocsApi::replaceDocument(QString id, JObj body)
{
    auto call = http_.put(Writes::replaceDocument, docPath(id), std::move(body));
    co_await std::move(call);
}

Task<void> DocsApi::deleteDocument(QString id)
{
    auto call = http_.del(Writes::deleteDocument, docPath(id));
    co_await std::move(call);
}

Task<LinkPlan> DocsApi::linkPlan(QStringList ids)
{
    auto call = http_.post(Writes::linkPlan, QStringLiteral("/api/documents/link"),
                           obj({{"ids", ids}, {"dryRun", true}}));
    const JObj answer = co_await std::move(call);
    co_return LinkPlan::of(answer.obj("plan").value_or(JObj()));
}

Task<QString> DocsApi::linkDocuments(QStringList ids, QString token)
{
    auto call = http_.post(Writes::linkDocuments, QStringLiteral("/api/documents/link"),
                           obj({{"ids", ids}, {"token", token}}));
    const JObj answer = co_await std::move(call);
    co_return answer.text("toast");
}

Task<QString> DocsApi::unlinkDocuments(QString id, QString other)
{
    auto call = http_.del(Writes::unlinkDocuments, docPath(id) + u"/links/" + enc(other));
    const JObj answer = co_await std::move(call);
    co_return answer.text("toast");
}

Task<void> DocsApi::saveDraftState(QString id, JObj state)
{
    auto call = http_.put(Writes::saveDraftState, docPath(id) + u"/draft-state", std::move(state));
    co_await std::move(call);
}

Task<void> DocsApi::useClient(QString clientId)
{
    auto call = http_.post(Writes::useClient, u"/api/clients/" + enc(clientId) + u"/recent");
    co_await std::move(call);
}

Task<Doc> DocsApi::allocate(QString id)
{
    auto call = http_.post(Writes::allocate, docPath(id) + u"/allocate", JObj());
    const JObj answer = co_await std::move(call);
    const auto document = answer.obj("document");
    if (!document)
        throw MissingInResponse();
    co_return Doc::of(*document);
}

Task<void> DocsApi::cancel(QString id, QString creditDocumentId)
{
    auto call = http_.post(Writes::cancelDocument, docPath(id) + u"/cancel",
                           obj({{"creditDocumentId", creditDocumentId}}));
    co_await std::move(call);
}

Task<DocShare> DocsApi::shareLink(QString id)
{
    auto call = http_.post(Writes::shareLink, docPath(id) + u"/share", JObj());
    const JObj answer = co_await std::move(call);
    co_return DocShare::of(answer);
}

Task<void> DocsApi::shared(QString id, QString how, QString url)
{
    auto call = http_.post(Writes::shared, docPath(id) + u"/shared", obj({{"how", how}, {"url", url}}));
    co_await std::move(call);
}

Task<std::optional<EmailResult>> DocsApi::sendDocument(QString id, QString to, bool reminder,
                                                        std::optional<QString> message)
{
    const std::optional<bool> remind = reminder ? std::optional<bool>(true) : std::nullopt;
    const std::optional<QString> note = reminder ? message : std::nullopt;
    auto call = http_.post(Writes::sendDocument, docPath(id) + u"/send",
                           obj({{"to", to}, {"attachPdf", true}, {"reminder", remind}, {"message", note}}));
    const JObj answer = co_await std::move(call);
    const auto email = answer.obj("email");
    if (!email)
        co_return std::nullopt;
    co_return EmailResult::of(*email);
}

Task<void> DocsApi::quoteDecision(QString id, QString decision)
{
    auto call = http_.post(Writes::quoteDecision, docPath(id) + u"/quote-decision",
                           obj({{"decision", decision}, {"name", QString()}, {"note", QString()}}));
    co_await std::move(call);
}

Task<QString> DocsApi::draftFillLink(QString id)
{
    auto call = http_.post(Writes::draftFillLink, docPath(id) + u"/fill-link", JObj());
    const JObj answer = co_await std::move(call);
    co_return answer.text("text");
}
