#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/TaskLocal.h"
#include "Core/data/Peek.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

class ApiArea;
class BankOpener;
class Http;
struct Doc;
struct WriteRow;
struct DocPdf;

namespace ApiDetail {
template<class>
struct TaskValue;
template<class T>
struct TaskValue<Task<T>>
{
    using type = T;
};
template<class F, class Client>
using LoadValue = typename TaskValue<std::invoke_result_t<F &, Client &>>::type;
} // namespace ApiDetail

// The peeks of a client (the core, or an area's), over its own operations.
template<class Self>
class ApiPeeks
{
public:
    // Runs load(client) as a peek (Peek::active bound, apart from the calling task)
    // and gives its result when it has ended by the time this returns; nothing when
    // it fails or would have to wait (that load is cancelled). Never fails, never
    // waits and never turns the event loop: under a peek every read answers at once
    // from the remembered answers, so a load made of reads ends before this returns.
    //   std::optional<QList<Client>> first = clients.peek([](ClientsApi &a) { return a.clients(); });
    template<class F>
    auto peek(F load) -> std::optional<ApiDetail::LoadValue<F, Self>>;
    // peek(), allowed to wait for the thread pool (Peek::offLoop): a large
    // remembered answer is parsed, and its record decoded, there, so the calling
    // thread is never held for a list of thousands; a small one answers at once,
    // the returned task already ended. Sends nothing; nothing when the answer is
    // not remembered or the load fails otherwise.
    template<class F>
    auto recall(F load) -> Task<std::optional<ApiDetail::LoadValue<F, Self>>>;
};

// What every area's client stands on: the transport, the hooks the application
// model installs, the test mode and the sealed bank data's opener. One per
// process, built right after the transport; sends nothing at construction.
//
// Each area of the service has a client of its own (Core/data/api/<Area>Api.h,
// an ApiArea), so that a change to one endpoint recompiles that area alone. The
// area clients are made on first use and live as long as the core:
//   Task<CaseReply> reading = core.client<CasesApi>().legalCase(id);
// The models reach them through apiOf<CasesApi>(app) (Core/ui/ModelApi.h). A
// new operation goes to its area's client; what stays here is what every area
// shares (the transport, the hooks, the peeks).
//
// Every operation follows one of five shapes, all through Http:
//   read      Http::get: shared with an identical read in flight, remembered for
//             peeks; inside a peek it answers from the remembered answer alone.
//   write     Http::post/put/del with a JSON body (or none); counted as busy; the
//             remembered answers the path makes stale are forgotten afterwards,
//             whether it succeeded or not.
//   upload    Http::putBytes: a write with raw bytes.
//   download  Http::getFile: not remembered, forgets nothing; a 404 is "nothing".
//   file      Http::postFile: a POST answered by a file; counted, forgets nothing.
// Every write, upload and file names its row of the table of writes
// (Core/data/api/Writes.h): how a repeat is made safe, how a lost answer is told.
// Errors pass through unchanged (ApiException, NotRecalled inside a peek,
// CancelledError); MissingInResponse where an operation needs a member its answer
// lacks. Nothing is retried.
//
// Every id or other outside value placed in a path goes through enc(), so it stays
// one path segment (or one query value) whatever it holds.
//
// Nothing here logs: sign-in, account-security and key bodies carry secrets.
class ApiCore : public ApiPeeks<ApiCore>
{
public:
    // An answer lacked a member the operation needs.
    class MissingInResponse : public std::exception
    {
    public:
        const char *what() const noexcept override { return "missing in response"; }
    };

    explicit ApiCore(Http &http);
    virtual ~ApiCore();
    ApiCore(const ApiCore &) = delete;
    ApiCore &operator=(const ApiCore &) = delete;

    Http &http() const { return http_; }

    // The one path-segment encoder (Core/data/PathEncoding.h).
    static QString enc(QStringView value);

    // The area client of this core, made on the first call from any thread.
    template<class Client>
    Client &client()
    {
        static_assert(std::is_base_of_v<ApiArea, Client>, "an area client is an ApiArea");
        return static_cast<Client &>(area(typeid(Client), [](ApiCore &core) -> std::unique_ptr<ApiArea> {
            return std::make_unique<Client>(core);
        }));
    }

    // ---- What the application model installs ----

    // Called on the main thread by forget().
    void setOnForget(std::function<void()> callback) { onForget_ = std::move(callback); }
    // Which documents of a list the callback of setOnDocuments reads, in the
    // list's order. It reads only the list: it runs where a long list is decoded,
    // on any thread.
    using DocsPick = QList<Doc> (*)(const QList<Doc> &);
    // Called on the main thread with each fresh list of all documents, and with an
    // empty list by forget(): with what `pick` keeps of it (every document without
    // a pick) and whether the list held none.
    void setOnDocuments(std::function<void(const QList<Doc> &, bool none)> callback, DocsPick pick = nullptr)
    {
        onDocuments_ = std::move(callback);
        docsPick_ = pick;
    }
    // Test mode of a user without clients: the client, item, document and
    // allocation lists answer empty without a request.
    void setDevEmpty(bool on) { devEmpty_ = on; }
    bool devEmpty() const { return devEmpty_; }
    // Opens sealed bank data for the bank operations.
    void setBankOpener(std::shared_ptr<BankOpener> opener) { bankOpener_ = std::move(opener); }
    std::shared_ptr<BankOpener> bankOpener() const { return bankOpener_; }

    // The callback setOnDocuments installed (empty when none) and its pick (null
    // when none); the document lists hand it each fresh list of all documents.
    const std::function<void(const QList<Doc> &, bool none)> &onDocuments() const { return onDocuments_; }
    DocsPick docsPick() const { return docsPick_; }

    // The business of the last answer of me(); the sealed bank operations pick the
    // bank-lock secret by it. me() records it (setSealBusiness).
    QString sealBusiness() const;
    void setSealBusiness(QString business);

    // Drops every remembered answer and shared read, then tells onDocuments (with
    // an empty list) and onForget on the main thread, without waiting for them.
    void forget();

    // ---- Shapes the areas share ----

    // A file download's bytes (nothing for a 404).
    Task<std::optional<QByteArray>> download(QString path);
    // A PDF file request of the row, named from the answer or the fallback.
    Task<DocPdf> pdfFile(const WriteRow &row, QString path, JObj body, QString fallback);

protected:
    Http &http_;

    std::function<void()> onForget_;
    std::function<void(const QList<Doc> &, bool none)> onDocuments_;
    DocsPick docsPick_ = nullptr;
    bool devEmpty_ = false;
    std::shared_ptr<BankOpener> bankOpener_;

    mutable QMutex sealLock; // held only for one read or write of the business below
    QString sealBiz_;

private:
    ApiArea &area(std::type_index type, std::unique_ptr<ApiArea> (*make)(ApiCore &));

    QMutex areasLock;
    std::unordered_map<std::type_index, std::unique_ptr<ApiArea>> areas_;
};

// An area's client: its endpoints over the shared core. Made by the core alone
// (ApiCore::client); holds nothing of its own but what its area needs.
class ApiArea
{
public:
    explicit ApiArea(ApiCore &core);
    virtual ~ApiArea();
    ApiArea(const ApiArea &) = delete;
    ApiArea &operator=(const ApiArea &) = delete;

    ApiCore &core() const { return core_; }
    Http &http() const { return http_; }
    static QString enc(QStringView value) { return ApiCore::enc(value); }

    using MissingInResponse = ApiCore::MissingInResponse;

protected:
    Task<std::optional<QByteArray>> download(QString path) { return core_.download(std::move(path)); }
    Task<DocPdf> pdfFile(const WriteRow &row, QString path, JObj body, QString fallback);

    ApiCore &core_;
    Http &http_;
};

template<class Self>
template<class F>
auto ApiPeeks<Self>::recall(F load) -> Task<std::optional<ApiDetail::LoadValue<F, Self>>>
{
    using T = ApiDetail::LoadValue<F, Self>;
    static_assert(!std::is_void_v<T>, "a recall gives the load's value");
    Self *self = static_cast<Self *>(this);
    std::optional<T> value;
    try {
        auto loading = Peek::active.withValue(true, [self, &load] {
            return Peek::offLoop.withValue(true, [self, &load] { return load(*self); });
        });
        value = co_await std::move(loading);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        value.reset();
    }
    co_return value;
}

template<class Self>
template<class F>
auto ApiPeeks<Self>::peek(F load) -> std::optional<ApiDetail::LoadValue<F, Self>>
{
    using T = ApiDetail::LoadValue<F, Self>;
    static_assert(!std::is_void_v<T>, "a peek gives the load's value");
    auto shared = std::make_shared<F>(std::move(load));
    Self *self = static_cast<Self *>(this);
    Task<T> task = Async::startApart([self, shared] {
        return Peek::active.withValue(true, [self, shared] { return (*shared)(*self); });
    });
    if (!TaskAccess::core(task)->isDone())
        return std::nullopt; // dropping the task cancels the load that would wait
    try {
        return task.takeResult();
    } catch (...) {
        return std::nullopt;
    }
}
