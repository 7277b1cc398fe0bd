#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/ApiException.h"
#include "Core/data/Cookies.h"
#include "Core/data/HttpCache.h"
#include "Core/data/HttpFile.h"
#include "Core/data/HttpResponse.h"
#include "Core/data/NotRecalled.h"
#include "Core/data/Peek.h"
#include "Core/data/Quiet.h"
#include "Core/data/WriteKeys.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringView>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class OnceBody;
class SessionStore;
struct WriteRow;
namespace LocalFile {
class Opened;
}

QT_BEGIN_NAMESPACE
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;
QT_END_NAMESPACE

// The one HTTP client of the program: every call to the server goes through it.
// It builds each request from a path under the server address with the program's
// headers and the two cookies, turns every answer into a JSON object or a file,
// and every failure, of the network or of the server, into ApiException. Around
// that it keeps the in-flight table (identical reads share one request), the
// recent-response cache (peeks and prefix look-ups), the busy count of writes,
// the forgetting of the cached answers a write makes stale and the announcement
// of what a write changed.
//
// Made once at start-up, on the main thread, and kept for the life of the
// process; its calls are tasks on the main thread. A call's task must end before
// the object goes.
//
// Paths begin with "/api/" and carry their query; every value put into one goes
// through enc() (Core/data/PathEncoding.h). A path that does not begin with "/",
// that holds an empty segment ("//"), or that the network layer would rewrite
// before sending (it resolves "." and ".." segments, "%2E" included) fails with
// "bad_server" and sends nothing: it would reach another resource.
//
// Errors: ApiException (status 0 with "timeout", "network" or "bad_server" when
// no HTTP answer came; else the status with the server's code or "http_" and the
// status), NotRecalled (a peek with nothing cached, or a write inside a peek), and
// CancelledError. A cancelled read's request is aborted as soon as no read waits
// for it any more (identical reads share it), so a read ends within a turn of the
// event loop; a cancelled write's request is not aborted: the answer is awaited
// (its cookies are taken), then the cancellation is reported.
//
// Writes: every write names its row of the table of writes (Core/data/WriteRow.h,
// Core/data/api/Writes.h), whose method and path it must have: a write of another
// method or path fails with "bad_server" and sends nothing. A keyed row's write
// carries the key of its content ("Idempotency-Key", Core/data/WriteKeys.h), the
// same for a repeat of the content until an attempt of it is made. A write of a
// row told as unknown that went out and got no whole answer (the connection ended,
// the time ran out), or that a gateway answered with 502 or 504 in the server's
// place (no error object of the server's in it), fails with status 0 and
// "outcome_unknown": it may have been made, the user is told so ("ייתכן שהפעולה
// נרשמה: בודקים…") and the screens read again (setOnChange). Any other row's
// fails as the failure it is.
//
// Size and time: an answer is read into memory only up to a cap (MAX_JSON_BYTES,
// or a file call's own limit); a longer one, by its "Content-Length" or as it
// streams, is aborted and fails with status 0, "bad_server" and TOO_LARGE. A
// request fails with "timeout" after TIMEOUT without progress, and in any case at
// its deadline (DEADLINE, FILE_DEADLINE for calls that carry files), which a body
// trickled a byte at a time cannot put off.
//
// Cookies: of the answers to calls with the session, a "…_trust" cookie fills the
// trust slot and the cookie named as the session's (Cookies::sessionName(), a
// build setting) the session slot; every other cookie is ignored, so a load
// balancer's or analytics cookie never fills, replaces or deletes the session,
// whichever comes first in the answer. Cookies outside the cookie grammar
// (control characters and the like) are ignored (Core/data/Cookies.h).
class Http
{
public:
    using Files = QList<std::pair<QString, QByteArray>>;  // file name, bytes
    using Fields = QList<std::pair<QString, QString>>;    // form field name, value

    // Time without any progress after which a request fails with "timeout".
    static constexpr std::chrono::milliseconds TIMEOUT{60000};
    // The whole time a request may take, progress or not, after which it fails with
    // "timeout": five minutes for JSON calls, half an hour for calls that carry a
    // file either way (uploads, downloads), which may be large on a slow line.
    static constexpr std::chrono::milliseconds DEADLINE{5 * 60 * 1000};
    static constexpr std::chrono::milliseconds FILE_DEADLINE{30 * 60 * 1000};
    // The largest answers read: a JSON answer, and a downloaded file unless its
    // call gives a smaller limit of its own. Far above any real answer; they keep
    // a broken or hostile server from filling the memory.
    static constexpr qint64 MAX_JSON_BYTES = qint64(64) << 20;
    static constexpr qint64 MAX_FILE_BYTES = qint64(256) << 20;
    // The message of an answer cut off at its cap.
    static const QString TOO_LARGE;

    // Sends nothing. The store gives the server address and the cookies for each
    // request and keeps the cookies that answers set; the session slot takes the
    // cookie named sessionCookie.
    Http(SessionStore &store, QString userAgent, QString sessionCookie = Cookies::sessionName());
    ~Http();
    Http(const Http &) = delete;
    Http &operator=(const Http &) = delete;

    // The session-loss handlers, called on the main thread, with the request's
    // task waiting until they return: 401 "unauthenticated" (after the session
    // cookie and the caches are cleared), 403 "password_set_required", 409
    // "no_business". Without one the request only fails.
    void setUnauthenticated(std::function<void()> handler);
    void setNoBusiness(std::function<void()> handler);
    void setPasswordSet(std::function<void()> handler);
    // The change handler, called on the main thread after every write that
    // succeeded, before its caller resumes, with what the write changed
    // (Core/data/ApiChange.h; never a change of nothing nor a quiet one). A
    // write that failed announces nothing, though the cached answers it covers
    // are dropped; so does a write whose caller went away before its answer came.
    // A write of unknown outcome ("outcome_unknown") is announced, as nobody's
    // (no writer), so that every screen that shows what it touches, its writer's
    // own too, reads it again.
    void setOnChange(std::function<void(const ApiChange &)> handler);

    // Reads: GET with the session. Identical reads in flight share one request,
    // never across a write: a read after a write ended joins none sent before it;
    // every answer is kept for peeks. In a peek (Peek::active) the answer comes
    // from the cache alone, at once, or the read fails with NotRecalled.
    Task<JObj> get(QString path);
    // A read whose record is decoded where its answer is parsed: a large answer
    // is parsed and decoded in the thread pool, so the main thread receives the
    // finished record. The decoder must be thread-safe (Core/data/AnswerDecode.h);
    // what it throws is the read's error. Sharing, peeks, cancellation and errors
    // are those of get(): a read cancelled while its answer is decoded fails with
    // CancelledError and its record is dropped. A read that joined another's
    // request takes the record the other decoded with the parse when both read
    // with the same decoding function (the shared answer's records are made
    // once), and otherwise decodes the shared answer itself, in the pool when
    // large.
    //
    //   auto reading = http.get(QStringLiteral("/api/cases/register"), &TrustBook::of);
    //   TrustBook book = co_await std::move(reading);
    template<class F>
    Task<AnswerDecode::RecordOf<F>> get(QString path, F decode)
    {
        const void *key = AnswerDecode::keyOf(decode);
        return readRecord<AnswerDecode::RecordOf<F>>(std::move(path), AnswerDecode::erased(std::move(decode)), key);
    }

    // get(path, decode) in two steps: the rows, decoded by the function `rows`,
    // and the record step(rows) works out of them (AnswerDecode::Rows). The rows
    // of a large answer are kept beside its remembered text, so a later peek of
    // the path by the same rows' function steps from them: no parse, no
    // decoding, only the step (in the pool in a peek off the loop). A step runs
    // on any thread, must not change the rows, and may share them in its record.
    //
    //   auto reading = http.getKept(QStringLiteral("/api/clients?status=all"), &clientsIn,
    //                               [](const QList<Client> &list) { return list; });
    template<class R, class F>
    Task<AnswerDecode::StepOf<R, F>> getKept(QString path, R (*rows)(const JObj &), F step)
    {
        auto reading = getKept(std::move(path), AnswerDecode::rowsOf(rows, std::move(step)));
        const AnswerDecode::Record record = co_await std::move(reading);
        co_return AnswerDecode::take<AnswerDecode::StepOf<R, F>>(record);
    }

    // getKept() of rows made at run time, told apart by their key: the record
    // their step gives, or what the read or the step threw.
    Task<AnswerDecode::Record> getKept(QString path, AnswerDecode::Rows rows);

    // Writes, with a JSON body (none: no body and no "Content-Type"). Refused in a
    // peek; counted in NetBusy unless quiet; afterwards, success or not, the
    // cached answers the path makes stale are dropped. Sent once: the network
    // layer never sends a write again by itself (its body cannot be rewound,
    // Core/data/OnceBody.h), and each write goes on a connection of its own that
    // it ends ("Connection: close"), never on one kept alive that the server may
    // have closed meanwhile. Nothing here sends a write again; only the user does.
    // The row must outlive the call (the table's rows are constants).
    Task<JObj> post(const WriteRow &row, QString path, std::optional<JObj> body = std::nullopt);
    Task<JObj> put(const WriteRow &row, QString path, JObj body);
    Task<JObj> del(const WriteRow &row, QString path, std::optional<JObj> body = std::nullopt); // DELETE
    // A POST whose JSON body holds a secret (a password), written by the caller
    // straight into `json` with no other copy made (no JObj keeps its text): once
    // sent, the body is overwritten where it lies, and with it every copy that
    // shares its buffer, the caller's included. The network layer's own buffers
    // are beyond reach. Its row is never keyed: no digest of a secret is kept.
    Task<JObj> postSecret(const WriteRow &row, QString path, QByteArray json);

    // Uploads, as writes: raw bytes with their own content type, or a multipart
    // body of text fields then files, all files under the form field `field`. A
    // keyed upload's key is bound to its fields, names and bytes (a file from disk
    // by the file it is: its device, inode, size and time of change), and its
    // multipart boundary is made of the key, so a repeat is the same body.
    Task<JObj> putBytes(const WriteRow &row, QString path, QString contentType, QByteArray bytes);
    Task<JObj> postBytesRaw(const WriteRow &row, QString path, QString contentType, QByteArray bytes);
    Task<JObj> postFiles(const WriteRow &row, QString path, QString field, Files files, Fields fields = {});
    // The multipart body of postFiles for one file from disk, checked and opened
    // beforehand (LocalFile::open, in the thread pool), read in pieces as it is
    // sent and never held whole (Core/data/FileBody.h). A file that failed its
    // check, or cannot be read to its checked size, fails the call with 422
    // "unreadable".
    Task<JObj> postFileFrom(const WriteRow &row, QString path, QString field, QString fileName,
                            LocalFile::Opened file, Fields fields = {});
    // The same for several files from disk (name, opened file), in one body.
    using OpenedFiles = std::vector<std::pair<QString, LocalFile::Opened>>;
    Task<JObj> postFilesFrom(const WriteRow &row, QString path, QString field, OpenedFiles files,
                             Fields fields = {});

    // Downloads with the session. postFile posts a JSON body and answers the file:
    // a write, counted in NetBusy, that forgets nothing and announces only an
    // unknown outcome (its row says whether one can be: a report it mails, say);
    // its other failures are those of a read. getFile answers nothing for a 404.
    // Both refuse in a peek. A file longer than maxBytes fails as too large.
    Task<HttpFile> postFile(const WriteRow &row, QString path, JObj body, qint64 maxBytes = MAX_FILE_BYTES);
    Task<std::optional<HttpFile>> getFile(QString path, qint64 maxBytes = MAX_FILE_BYTES);

    // A public read without the session: no "Cookie", the answer's cookies
    // ignored. A status outside 2xx fails with "http_" and the status, the body
    // unread.
    Task<JObj> getPublic(QString path);

    // The cached answers whose path begins with the prefix, oldest first.
    QList<JObj> recalledUnder(const QString &prefix, QByteArrayView holding = {}) const;
    // Drops every read in flight and every cached answer (session change).
    void forgetAll();
    // The session ended (signed out): the answers to calls sent before now set
    // no cookie any more, so a late one never brings the old session back.
    void endSession();
    // Drops the cached answers under "/api/documents" (documents changed).
    void forgetDocuments();

    // Calls to such paths are left out of the busy count.
    static bool busyQuiet(QStringView path);
    // The replies of every transport of the process that were sent and whose end
    // the main thread has not yet taken: an answer the network layer's own thread
    // has read counts until the call's task has resumed with it (Core/data/ReplyOwner.h).
    // For tests, which wait until each is taken or owed by a server that holds it;
    // any thread.
    static qsizetype repliesInFlight();

    // For tests: the time-out and the deadlines of requests, the cap of JSON
    // answers, and the tables.
    void setTransferTimeout(std::chrono::milliseconds timeout);
    void setDeadlines(std::chrono::milliseconds json, std::chrono::milliseconds files);
    void setMaxJsonBytes(qint64 bytes) { maxJsonBytes = bytes; }
    const HttpCache &cache() const { return cache_; }

private:
    struct Body
    {
        QByteArray bytes;
        QString type;
        // In place of the bytes: a body of known size read as it is sent.
        std::shared_ptr<QIODevice> device = nullptr;
        bool secret = false; // the bytes are overwritten once sent (OnceBody)
    };

    // How one request goes and what of its answer is taken.
    struct Call
    {
        bool session = true; // the cookies go with it and are taken from its answer
        // A write of a row told as unknown: sent whole and left without a whole
        // answer, it fails as of unknown outcome.
        bool change = false;
        qint64 maxBytes = MAX_JSON_BYTES;
        std::chrono::milliseconds deadline = DEADLINE;
        // A keyed write's key ("Idempotency-Key") and the digest of its content.
        QString key;
        QByteArray content;
    };
    Call jsonCall() const;
    Call uploadCall() const;
    Call fileCall(qint64 maxBytes) const;

    static Body jsonBody(const JObj &body);
    static std::optional<Body> jsonBody(const std::optional<JObj> &body);

    QNetworkRequest prepared(const QUrl &url, const std::optional<Body> &body, const Call &call);
    // Sends the request; a write's body goes as `once` (see send() in Http.cpp).
    QNetworkReply *send(QNetworkRequest req, const QByteArray &verb, const std::optional<Body> &body,
                        std::shared_ptr<OnceBody> &once);
    // The request path: answers every HTTP answer, whatever its status. A read
    // passes its shared outcome, and is aborted once cancelled with nobody waiting.
    // answered: set to the answer's status as soon as one came, before a
    // cancellation is reported (a cancelled write may still have been made).
    // ahead: for a caller that parses the body next, which a large body inflated in
    // the pool is, with ahead's decoder, in the same job (AnswerDecode::inflated).
    Task<HttpResponse> request(QString method, QString path, std::optional<Body> body, Call call,
                               std::shared_ptr<HttpPending> read = nullptr, int *answered = nullptr,
                               AnswerDecode::Ahead *ahead = nullptr);
    // The JSON object of a 2xx answer; any other status fails as the server says,
    // after the session-loss handling. A large answer is parsed in the pool, and
    // with a decoder given its record is decoded there too, into *record; the
    // outcome of a parse made ahead with the inflating is taken as it is.
    Task<JObj> json(HttpResponse response, const AnswerDecode::Decoder *decoder = nullptr,
                    AnswerDecode::Record *record = nullptr,
                    std::optional<AnswerDecode::Outcome> ahead = std::nullopt);
    // get() with the decoder's record (when decoded with the parse, by this read
    // or by the one it joined with the same key) and the size of the answer's
    // body, for the record's decoding where it was not.
    // With `rows`, its rows are kept beside the remembered text and a peek
    // steps from rows kept there (getKept()).
    Task<JObj> read(QString path, const AnswerDecode::Decoder *decoder, AnswerDecode::Record *record,
                    qsizetype *bytes, const void *key = nullptr, const AnswerDecode::Rows *rows = nullptr);
    // With `rows` (then no decoder is given), their decoder() is the decoder.
    Task<AnswerDecode::Record> decoded(QString path, AnswerDecode::Decoder decoder, const void *key,
                                       AnswerDecode::Rows rows = {});
    template<class T>
    Task<T> readRecord(QString path, AnswerDecode::Decoder decoder, const void *key)
    {
        auto reading = decoded(std::move(path), std::move(decoder), key);
        const AnswerDecode::Record record = co_await std::move(reading);
        co_return AnswerDecode::take<T>(record);
    }
    [[noreturn]] void failWith(const HttpResponse &response);
    JObj judge(const HttpResponse &response, const std::optional<Json> &parsed);
    void sessionLost(const ApiException &error);

    // A keyed row's key for a write of the content to the path, set in the call;
    // nothing for another row.
    void keyCall(const WriteRow &row, QStringView path, QByteArrayView content, Call &call);
    // The same for an upload, whose content (a file's bytes) is digested in the
    // thread pool; a peek is refused first.
    Task<void> keyInPool(WriteRow row, QString path, std::function<QByteArray()> content, Call &call);
    Task<JObj> upload(const char *method, WriteRow row, QString path, Body body);
    // A write of the row: JObj for a JSON answer, HttpFile for a file's.
    template<class T>
    Task<T> change(const char *method, WriteRow row, QString path, std::optional<Body> body, Call call);
    static HttpFile fileOf(const HttpResponse &response);
    static bool isSuccess(int status);
    static ApiException badAddress();     // no usable address: sent nowhere
    static ApiException outcomeUnknown(); // a write that went out and got no whole answer

    std::optional<QString> outgoingCookies(const QUrl &url);
    void takeCookies(const HttpResponse &response, const QUrl &url);
    void dropCookies();

    SessionStore &store;
    const QString userAgent;
    const QString sessionCookie;
    // A network manager as the transport uses it (no cookies, no redirects, replies
    // deleted by their owner).
    static std::unique_ptr<QNetworkAccessManager> makeNetwork();
    // After a failure of the line itself on a manager in use, both managers are
    // replaced (renewAfter), each kept until its replies have gone (dropRetired).
    void renewAfter(QNetworkReply *failed);
    void dropRetired();

    std::unique_ptr<QNetworkAccessManager> network;      // reads
    std::unique_ptr<QNetworkAccessManager> writeNetwork; // writes, a connection each
    std::vector<std::unique_ptr<QNetworkAccessManager>> retired;
    std::chrono::milliseconds timeout = TIMEOUT;
    qint64 maxJsonBytes = MAX_JSON_BYTES;
    std::chrono::milliseconds jsonDeadline = DEADLINE;
    std::chrono::milliseconds fileDeadline = FILE_DEADLINE;

    mutable QMutex lock; // the four handlers
    std::function<void()> unauthenticated;
    std::function<void()> noBusiness;
    std::function<void()> passwordSet;
    std::function<void(const ApiChange &)> onChange;

    HttpCache cache_;
    WriteKeys keys_; // the keyed writes' keys
    // Counts the sessions ended; a call's cookies are taken only in the session
    // it was sent in.
    std::atomic<quint64> sessionsEnded{0};
    // Expires with the transport: a request still out when the transport goes
    // (its network layer takes the replies with it) ends without touching it.
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};
