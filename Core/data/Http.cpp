#include "Core/data/Http.h"

#include "Core/ThreadPool.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/ContentCoding.h"
#include "Core/data/Cookies.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"
#include "Core/data/OnceBody.h"
#include "Core/data/ReplyOwner.h"
#include "Core/data/SessionStore.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

const QString BAD_ADDRESS = QStringLiteral("כתובת השרת אינה תקינה");
const QString NO_CONNECTION = QStringLiteral("אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב.");
const QString TIMED_OUT = QStringLiteral("השרת לא השיב בזמן. נסו שוב.");
const QString OUTCOME_UNKNOWN = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");

QString serverErrorText(int status)
{
    return u"אירעה שגיאה בשרת (" + QString::number(status) + u"). נסו שוב בעוד רגע.";
}

ApiException noConnection()
{
    return ApiException(0, ErrorCode::NETWORK, NO_CONNECTION);
}

ApiException tooLarge()
{
    return ApiException(0, QStringLiteral("bad_server"), Http::TOO_LARGE);
}

// A jar that keeps nothing and gives nothing: the two cookies the program keeps
// are handled by hand, and a stored cookie must never replace the "Cookie" header
// a request was given.
class NoCookies : public QNetworkCookieJar
{
public:
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// The server address and path joined as text, nothing inserted or removed; only
// an http or https address with a host makes a request.
std::optional<QUrl> requestUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

// The network layer writes the request line with the path resolved: escapes of
// unreserved characters decoded ("%2E" is "."), then empty, "." and ".." segments
// removed (and, in Qt 6.4, any two-character segment that begins with "." too). A
// value such as "..", "" or ".a" put into a path would so reach another resource
// ("/api/clients/%2E%2E/docs" goes out as "/api/docs"). A path that the network
// layer would change is refused, as is one that does not begin with "/" (it would
// run on into the server's host name). An empty segment ("//", an empty id) is
// refused too: servers and proxies commonly merge slashes.
bool isSafePath(const QString &path)
{
    if (!path.startsWith(u'/'))
        return false;
    const qsizetype query = path.indexOf(u'?');
    const QStringView bare = QStringView(path).first(query < 0 ? path.size() : query);
    if (bare.contains(u"//"))
        return false;
    if (!bare.contains(u'.') && !bare.contains(u'%'))
        return true; // nothing the network layer would resolve
    const QUrl url(u"http://host" + path, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    constexpr auto pathOnly = QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveQuery
                              | QUrl::RemoveFragment;
    return url.toEncoded(pathOnly) == url.toEncoded(pathOnly | QUrl::NormalizePathSegments);
}

// Errors that the network layer derives from an HTTP status once the whole answer
// has come: the status and body are then what counts. Every other error (a reset,
// a time-out, a malformed answer) means no whole answer came.
bool isHttpLevel(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError: // 400 and 418
    case QNetworkReply::ProxyAuthenticationRequiredError: // 407
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// Errors that come before any byte of a request is sent: no connection was made.
bool beforeSending(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

ApiException transportFailure(QNetworkReply::NetworkError error, bool timedOut)
{
    if (timedOut)
        return ApiException(0, ErrorCode::TIMEOUT, TIMED_OUT);
    if (error == QNetworkReply::ProtocolUnknownError)
        return ApiException(0, ErrorCode::BAD_SERVER, BAD_ADDRESS);
    return noConnection();
}

ApiException serverError(int status, const std::optional<JObj> &body)
{
    const std::optional<JObj> error = body ? body->obj("error") : std::nullopt;
    ApiException e(status, u"http_" + QString::number(status), serverErrorText(status));
    if (!error)
        return e;
    if (const auto code = error->str("code"))
        e.code = *code;
    if (const auto message = error->str("message"))
        e.message = *message;
    if (const auto data = error->obj("data")) {
        e.dataBusinessId = data->text("businessId");
        e.dataBusinessName = data->text("businessName");
        e.dataId = data->text("id");
        e.dataField = data->text("field");
        e.dataTitle = data->text("title");
        e.dataLine = data->text("line");
        e.dataButton = data->text("button");
    }
    return e;
}

} // namespace

const QString Http::TOO_LARGE = QStringLiteral("התשובה מהשרת גדולה מדי ולא נקלטה. נסו שוב מאוחר יותר.");

bool Http::isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

ApiException Http::badAddress()
{
    return ApiException(0, ErrorCode::BAD_SERVER, BAD_ADDRESS);
}

// A write that went out and got no whole answer.
ApiException Http::outcomeUnknown()
{
    return ApiException(0, ErrorCode::OUTCOME_UNKNOWN, OUTCOME_UNKNOWN);
}

Http::Http(SessionStore &store, QString userAgent, QString sessionCookie)
    : store(store), userAgent(std::move(userAgent)), sessionCookie(std::move(sessionCookie)),
      network(makeNetwork()), writeNetwork(makeNetwork())
{
}

Http::~Http() = default;

std::unique_ptr<QNetworkAccessManager> Http::makeNetwork()
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setCookieJar(new NoCookies);
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager->setAutoDeleteReplies(false);
    return manager;
}

// Qt 6.4's HTTP layer can strand a request: it never goes out and never fails (no
// socket, no error) until the idle time-out ends it, and stays so after the server
// is back. One way there is a read put on a kept-alive connection that the server
// has reset (it went away, or was restarted) before the network layer's thread took
// the reset in: the layer sends the read again on a new connection, and when that
// is refused, or even when it is answered, the read may be left waiting. Another is
// the refusals of some requests told while others were cancelled. So after a failure
// of the line itself, of any request, the requests that follow go through fresh
// managers, with no connection kept from before the failure; the ones replaced keep
// their requests still out until they end. Writes keep no connection (each ends
// its own), but reads do, and a write is often what meets the failure first. The
// failures of requests sent before a renewal renew nothing more.
void Http::renewAfter(QNetworkReply *failed)
{
    QNetworkAccessManager *manager = failed->manager();
    if (manager != network.get() && manager != writeNetwork.get())
        return;
    retired.push_back(std::exchange(network, makeNetwork()));
    retired.push_back(std::exchange(writeNetwork, makeNetwork()));
}

void Http::dropRetired()
{
    std::erase_if(retired, [](std::unique_ptr<QNetworkAccessManager> &manager) {
        if (!manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly).isEmpty())
            return false;
        // Its thread ends as it goes: not in the middle of a request's path.
        manager.release()->deleteLater();
        return true;
    });
}

void Http::setUnauthenticated(std::function<void()> handler)
{
    QMutexLocker locker(&lock);
    unauthenticated = std::move(handler);
}

void Http::setNoBusiness(std::function<void()> handler)
{
    QMutexLocker locker(&lock);
    noBusiness = std::move(handler);
}

void Http::setPasswordSet(std::function<void()> handler)
{
    QMutexLocker locker(&lock);
    passwordSet = std::move(handler);
}

void Http::setOnChange(std::function<void(const ApiChange &)> handler)
{
    QMutexLocker locker(&lock);
    onChange = std::move(handler);
}

void Http::setTransferTimeout(std::chrono::milliseconds value)
{
    timeout = value;
}

void Http::setDeadlines(std::chrono::milliseconds json, std::chrono::milliseconds files)
{
    jsonDeadline = json;
    fileDeadline = files;
}

Http::Call Http::jsonCall() const
{
    Call call;
    call.maxBytes = maxJsonBytes;
    call.deadline = jsonDeadline;
    return call;
}

// An upload's answer is JSON, but its body may take long to send.
Http::Call Http::uploadCall() const
{
    Call call = jsonCall();
    call.deadline = fileDeadline;
    return call;
}

Http::Call Http::fileCall(qint64 maxBytes) const
{
    Call call;
    call.maxBytes = maxBytes;
    call.deadline = fileDeadline;
    return call;
}

QList<JObj> Http::recalledUnder(const QString &prefix, QByteArrayView holding) const
{
    return cache_.recalledUnder(prefix, holding);
}

void Http::forgetAll()
{
    cache_.forgetAll();
}

void Http::endSession()
{
    ++sessionsEnded;
    forgetAll();
}

void Http::forgetDocuments()
{
    cache_.forgetDocuments();
}

Http::Body Http::jsonBody(const JObj &body)
{
    return Body{body.description(), QStringLiteral("application/json; charset=utf-8")};
}

std::optional<Http::Body> Http::jsonBody(const std::optional<JObj> &body)
{
    if (!body)
        return std::nullopt;
    return jsonBody(*body);
}

// ---- The request path ----

// The request to the address with the program's headers, the cookies when it
// goes with the session, and the body's type.
QNetworkRequest Http::prepared(const QUrl &url, const std::optional<Body> &body, const Call &call)
{
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setRawHeader("Accept", "application/json");
    // Asked for here, so the network layer hands the body over as it came and
    // ContentCoding undoes it: a body that does not decompress is a failure.
    req.setRawHeader("Accept-Encoding", ContentCoding::ACCEPTED);
    req.setRawHeader("User-Agent", userAgent.toUtf8());
    req.setRawHeader("X-Pelvo-Theme", "light");
    req.setRawHeader("X-Pelvo-Lang", I18n::lang().toUtf8());
    if (call.session) {
        if (const auto cookies = outgoingCookies(url))
            req.setRawHeader("Cookie", cookies->toUtf8());
    }
    if (!call.key.isEmpty())
        req.setRawHeader("Idempotency-Key", call.key.toLatin1());
    if (body)
        req.setRawHeader("Content-Type", body->type.toUtf8());
    return req;
}

QNetworkReply *Http::send(QNetworkRequest req, const QByteArray &verb, const std::optional<Body> &body,
                          std::shared_ptr<OnceBody> &once)
{
    if (verb == "GET")
        return network->sendCustomRequest(req, verb, static_cast<QIODevice *>(nullptr));
    // A write is sent once. The network layer sends a request again by itself
    // when the connection ends before the answer, and a write the server took
    // would so be made twice: its body (an empty one when it has none) cannot be
    // rewound, which makes the network layer fail the request instead. A write
    // goes on a connection of its own, which it ends, so that it never meets a
    // kept-alive connection the server has closed meanwhile.
    once = !body          ? std::make_shared<OnceBody>(QByteArray())
           : body->device ? std::make_shared<OnceBody>(body->device)
                          : std::make_shared<OnceBody>(body->bytes);
    once->setSecret(body && body->secret);
    once->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Its length declared, the network layer sends the body in pieces instead of
    // reading it whole first.
    req.setHeader(QNetworkRequest::ContentLengthHeader, once->size());
    req.setRawHeader("Connection", "close");
    QNetworkReply *reply = writeNetwork->sendCustomRequest(req, verb, once.get());
    // The network layer reads the body until the reply goes, which may be a turn
    // of the event loop after the caller's frame: the body stays as long.
    QObject::connect(reply, &QObject::destroyed, [keep = once] {});
    return reply;
}

Task<HttpResponse> Http::request(QString method, QString path, std::optional<Body> body, Call call,
                                 std::shared_ptr<HttpPending> read, int *answered, AnswerDecode::Ahead *ahead)
{
    const bool session = call.session;
    Async::checkCancelled();
    const std::optional<QUrl> url = requestUrl(store.serverUrl() + path);
    if (!url || !isSafePath(path))
        throw badAddress();

    dropRetired();
    ReplyOwner owner;
    std::shared_ptr<OnceBody> once;
    // A sign-out while the call is out ends its session: its answer sets no cookie.
    const quint64 sentIn = sessionsEnded.load();
    owner.reply = send(prepared(*url, body, call), method.toLatin1(), body, once);
    QNetworkReply *reply = owner.reply;

    // The network layer reports its own time-out as it reports an abort, so the
    // time-out is kept here: a request that makes no progress for `timeout` ends.
    bool timedOut = false;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeout);
    QObject::connect(&idle, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        ReplyOwner::cut(reply);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &idle, [&idle] { idle.start(); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &idle, [&idle] { idle.start(); });
    idle.start();

    // The request has begun to go out (its head with the first piece of its body):
    // from then on a write that gets no whole answer may have been made.
    bool sent = false;
    QObject::connect(reply, &QNetworkReply::requestSent, &idle, [&sent] { sent = true; });

    // Progress restarts the idle time-out, so a body trickled a byte at a time would
    // never end: the deadline ends it, progress or not.
    bool expired = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setInterval(call.deadline);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&expired, reply] {
        expired = true;
        ReplyOwner::cut(reply);
    });
    deadline.start();

    // The answer is kept in memory whole, so it is cut off at its cap: at once by
    // its declared length, else as it streams in.
    bool overCap = false;
    const qint64 maxBytes = call.maxBytes;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &idle, [&overCap, reply, maxBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!overCap && length.isValid() && length.toLongLong() > maxBytes) {
            overCap = true;
            ReplyOwner::cut(reply);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &idle, [&overCap, reply, maxBytes] {
        if (!overCap && reply->bytesAvailable() > maxBytes) {
            overCap = true;
            ReplyOwner::cut(reply);
        }
    });

    // A write is not aborted on cancellation: its answer is awaited and its
    // cookies taken. A read is, once no joined read waits for it either.
    CancelRegistration abandon;
    const auto abandoned = std::make_shared<bool>(false);
    if (read) {
        abandon = Async::onCancel([read, abandoned, reply = QPointer<QNetworkReply>(reply)] {
            read->abandon([abandoned, reply] {
                *abandoned = true;
                ReplyOwner::cut(reply);
            });
        });
    }
    // Waited for here rather than through a task of its own, which would cost a
    // further turn of the event loop for every request.
    QObject context;
    bool lost = false;
    const std::weak_ptr<const bool> life = life_;
    co_await Async::withContinuation<void>([&](Continuation<void> done) {
        QObject::connect(reply, &QNetworkReply::finished, &context, [done] { done.resume(); });
        QObject::connect(reply, &QObject::destroyed, &context, [done, &lost] {
            lost = true; // the network layer went away with the reply
            done.resume();
        });
    });
    owner.taken();
    if (life.expired())
        throw CancelledError(); // the transport has gone; nothing of it may be touched
    // A failure of the line itself, told even to a read nobody waits for any more:
    // the connections kept to the server are as dead as this one.
    if (owner.reply && !owner.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        && (timedOut || (owner.reply->error() != QNetworkReply::NoError
                         && owner.reply->error() != QNetworkReply::OperationCanceledError)))
        renewAfter(owner.reply);
    if (*abandoned)
        throw CancelledError(); // whatever the reply's end: nobody waits for it
    idle.stop();
    deadline.stop();
    // A write of change() that went out and got no whole answer may have been
    // made: the caller is told so rather than that nothing happened. It went out
    // when the network layer said so, or when it asked to send it again; a write
    // without a body, of which the network layer says nothing, went out unless
    // the failure came before any connection.
    const bool unknown = call.change
                         && (sent || once->rewindAsked()
                             || (once->size() == 0 && !(owner.reply && beforeSending(owner.reply->error()))));
    if (lost || !owner.reply)
        throw unknown ? outcomeUnknown() : noConnection();
    if (overCap)
        throw tooLarge();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !isHttpLevel(reply->error()))
        throw unknown ? outcomeUnknown() : transportFailure(reply->error(), timedOut || expired);
    // The whole answer may have come in one piece after the last check.
    if (reply->bytesAvailable() > maxBytes)
        throw tooLarge();

    const int code = status.toInt();
    const auto headers = reply->rawHeaderPairs(); // taken before the wait for the pool (ContentCoding.h)
    // Read as what is there, not readAll(): a body that came in one piece (a long
    // list's often does) is then the network layer's own buffer, taken uncopied,
    // and one in several pieces is copied once into room of its exact size.
    auto decoding = AnswerDecode::inflated(reply->read(reply->bytesAvailable()), reply->rawHeader("Content-Encoding"),
                                           maxBytes, code, ahead);
    ContentCoding::Decoded decoded = co_await std::move(decoding);
    if (life.expired())
        throw CancelledError();
    if (decoded.outcome == ContentCoding::Outcome::tooLarge)
        throw tooLarge();
    HttpResponse response = HttpResponse::of(code, std::move(decoded.bytes), headers);
    if (session && sentIn == sessionsEnded.load())
        takeCookies(response, *url);
    if (answered)
        *answered = response.status;
    // The headers were whole: their cookies stay taken. A success whose body does
    // not decompress is no answer (never an empty one); a failure keeps its
    // status, without the body's words.
    if (decoded.outcome == ContentCoding::Outcome::failed && isSuccess(code))
        throw ApiException(code, ErrorCode::BAD_SERVER, serverErrorText(code));
    if (!read)
        Async::checkCancelled(); // the cookies above stay taken; a read's waiters get the answer
    co_return response;
}

Task<JObj> Http::json(HttpResponse response, const AnswerDecode::Decoder *decoder, AnswerDecode::Record *record,
                      std::optional<AnswerDecode::Outcome> ahead)
{
    if (!ahead && response.bytes.size() >= AnswerDecode::POOL_BYTES) {
        // Off the event loop, and the record decoded there too when the caller
        // handed over its decoder.
        const std::weak_ptr<const bool> life = life_;
        auto parsing = AnswerDecode::inPool(response.bytes, response.status,
                                            decoder ? *decoder : AnswerDecode::Decoder());
        AnswerDecode::Outcome outcome = co_await std::move(parsing);
        if (life.expired())
            throw CancelledError();
        ahead = std::move(outcome);
    }
    if (ahead && record)
        *record = std::move(ahead->record);
    co_return judge(response, ahead ? ahead->parsed : AnswerDecode::parse(response.bytes));
}

JObj Http::judge(const HttpResponse &response, const std::optional<Json> &parsed)
{
    if (isSuccess(response.status)) {
        if (const std::optional<JObj> object = AnswerDecode::successObject(parsed, response.bytes))
            return *object;
        // A page that is not JSON (a proxy's, a captive portal's) is no success.
        throw ApiException(response.status, ErrorCode::BAD_SERVER, serverErrorText(response.status));
    }
    const std::optional<JObj> object = parsed ? parsed->asObj() : std::nullopt;
    ApiException error = serverError(response.status, object);
    sessionLost(error);
    throw error;
}

void Http::failWith(const HttpResponse &response)
{
    judge(response, AnswerDecode::parse(response.bytes));
    // A 2xx answer never comes here.
    throw ApiException(response.status, u"http_" + QString::number(response.status),
                       serverErrorText(response.status));
}

void Http::sessionLost(const ApiException &error)
{
    std::function<void()> Http::*slot = nullptr;
    if (error.status == 401 && error.code == ErrorCode::UNAUTHENTICATED) {
        store.setCookie(std::nullopt);
        forgetAll();
        slot = &Http::unauthenticated;
    } else if (error.status == 403 && error.code == ErrorCode::PASSWORD_SET_REQUIRED) {
        slot = &Http::passwordSet;
    } else if (error.status == 409 && error.code == ErrorCode::NO_BUSINESS) {
        slot = &Http::noBusiness;
    }
    if (!slot)
        return;
    std::function<void()> handler;
    {
        QMutexLocker locker(&lock);
        handler = this->*slot;
    }
    if (!handler)
        return;
    if (AsyncInternal::onMainThread())
        handler();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), handler, Qt::BlockingQueuedConnection);
}

// ---- Cookies ----

std::optional<QString> Http::outgoingCookies(const QUrl &url)
{
    const QString origin = Cookies::originOf(url);
    const std::optional<QString> bound = store.cookieOrigin();
    if (bound && *bound != origin) {
        dropCookies(); // the server address changed: its cookies go nowhere else
        return std::nullopt;
    }
    if (!Cookies::secureTransport(url))
        return std::nullopt;
    const std::optional<QString> header = Cookies::cookieHeader(store.cookie(), store.trustCookie());
    // Cookies stored without an origin belong to the server they are first sent to.
    if (header && !bound)
        store.setCookieOrigin(origin);
    return header;
}

void Http::dropCookies()
{
    if (store.cookie())
        forgetAll();
    store.setCookie(std::nullopt);
    store.setTrustCookie(std::nullopt);
    store.setCookieOrigin(std::nullopt);
}

void Http::takeCookies(const HttpResponse &response, const QUrl &url)
{
    const QStringList values = HttpResponse::headerValues(response.headers, "Set-Cookie");
    // A secret that came in the clear is not kept, so it is never sent back so.
    if (values.isEmpty() || !Cookies::secureTransport(url))
        return;
    QList<Cookies::Parsed> cookies;
    for (const QString &value : values) {
        // The network layer joins repeated "Set-Cookie" lines with line feeds.
        for (const QStringView line : QStringView(value).split(u'\n')) {
            for (const QString &piece : Cookies::splitSetCookie(line)) {
                if (auto cookie = Cookies::parseSetCookie(piece))
                    cookies.append(std::move(*cookie));
            }
        }
    }

    bool taken = false;
    for (const Cookies::Parsed &cookie : std::as_const(cookies)) {
        if (Cookies::isTrustName(cookie.name)) {
            store.setTrustCookie(cookie.stored);
        } else if (cookie.name == sessionCookie) {
            // A new session: nothing read under the old one may be shown.
            if (store.cookie() != cookie.stored)
                forgetAll();
            store.setCookie(cookie.stored);
        } else {
            continue;
        }
        taken = true;
    }
    if (taken)
        store.setCookieOrigin(Cookies::originOf(url));
}

// ---- Reads ----

Task<JObj> Http::get(QString path)
{
    return read(std::move(path), nullptr, nullptr, nullptr);
}

Task<AnswerDecode::Record> Http::decoded(QString path, AnswerDecode::Decoder decoder, const void *key,
                                         AnswerDecode::Rows rows)
{
    const AnswerDecode::Rows *keeping = rows.decode ? &rows : nullptr;
    if (keeping)
        decoder = rows.decoder();
    AnswerDecode::Record record;
    qsizetype bytes = 0;
    JObj answer;
    try {
        auto reading = read(std::move(path), &decoder, &record, &bytes, key, keeping);
        answer = co_await std::move(reading);
    } catch (...) {
        // Cancelled once its record was decoded: thousands of rows go in the pool.
        if (record.value)
            Async::releaseInPool(std::move(record.value));
        throw;
    }
    if (record.made())
        co_return record; // decoded with the parse, here or by the read joined
    // A small answer, one recalled in a peek, or one shared with a read that
    // decoded it otherwise: decoded here, in the pool when large.
    auto decoding = AnswerDecode::decodeShared(answer, bytes, std::move(decoder));
    record = co_await std::move(decoding);
    co_return record;
}

Task<AnswerDecode::Record> Http::getKept(QString path, AnswerDecode::Rows rows)
{
    return decoded(std::move(path), {}, nullptr, std::move(rows));
}

Task<JObj> Http::read(QString path, const AnswerDecode::Decoder *decoder, AnswerDecode::Record *record,
                      qsizetype *bytes, const void *key, const AnswerDecode::Rows *rows)
{
    for (;;) {
        if (Peek::active.get()) {
            auto recalling = cache_.recalledInPeek(path, decoder, record, rows);
            const std::optional<JObj> cached = co_await std::move(recalling);
            co_return cached ? *cached : throw NotRecalled();
        }
        const qint64 since = cache_.generation();
        const std::weak_ptr<const bool> life = life_;
        auto joined = cache_.joinInflight(path);
        const std::shared_ptr<HttpPending> pending = joined.second;

        if (!joined.first) {
            bool again = false;
            std::optional<JObj> shared;
            try {
                auto waiting = HttpPending::value(pending);
                shared = co_await std::move(waiting);
            } catch (const CancelledError &) {
                if (Async::isCancelled())
                    throw;
                again = true; // the leader was cancelled, not this read: start over
            }
            if (again) {
                if (life.expired())
                    throw CancelledError();
                continue;
            }
            if (bytes)
                *bytes = pending->bytes();
            if (record) {
                if (std::optional<AnswerDecode::Record> made = pending->recordFor(key))
                    *record = std::move(*made);
            }
            co_return *shared;
        }

        std::exception_ptr failure;
        JObj answer;
        qsizetype size = 0;
        QByteArray body; // the answer's text, which the cache keeps
        try {
            AnswerDecode::Ahead ahead{decoder ? *decoder : AnswerDecode::Decoder(), std::nullopt};
            auto sending = request(QStringLiteral("GET"), path, std::nullopt, jsonCall(), pending, nullptr, &ahead);
            HttpResponse response = co_await std::move(sending);
            size = response.bytes.size();
            body = response.bytes;
            // Judged at once for the usual answer: json() ends without suspending.
            auto judging = json(std::move(response), decoder, record, std::move(ahead.outcome));
            answer = co_await std::move(judging);
        } catch (...) {
            failure = std::current_exception();
        }
        if (life.expired()) {
            // The transport went away meanwhile: its cache is gone too.
            pending->fail(failure ? failure : std::make_exception_ptr(CancelledError()));
            throw CancelledError();
        }
        if (failure) {
            pending->fail(failure);
            cache_.leaveInflight(path, pending);
            std::rethrow_exception(failure);
        }
        // A write to the path since it was sent dropped its entry: the answer is
        // older than that write and is not kept. A large answer's tree is larger
        // than its text, and its readers hold the records made from it: the cache
        // keeps the text. A small one's tree is kept, so a peek gives the very
        // object read.
        if (cache_.holdsInflight(path, pending)) {
            if (size >= AnswerDecode::POOL_BYTES)
                cache_.remember(path, answer, since, body, rows);
            else
                cache_.remember(path, answer, since, size);
        }
        // Kept for the reads that joined this one, only while some wait: with none, the
        // record's only holder is this read, and its caller moves it out uncopied.
        if (record && pending->waiting() > 0)
            pending->keepRecord(key, *record);
        pending->complete(answer, size);
        cache_.leaveInflight(path, pending);
        // Cancelled while others still waited for the answer: a record decoded
        // meanwhile is dropped with it.
        Async::checkCancelled();
        if (bytes)
            *bytes = size;
        co_return answer;
    }
}

// ---- Writes ----

bool Http::busyQuiet(QStringView path)
{
    const qsizetype query = path.indexOf(u'?');
    const QStringView bare = query < 0 ? path : path.first(query);
    for (const QStringView end : {QStringView(u"/recent"), QStringView(u"/api/measure"),
                                  QStringView(u"/api/import/auto"), QStringView(u"/api/alerts/seen"),
                                  QStringView(u"/api/alerts/opened"), QStringView(u"/shared")}) {
        if (bare.endsWith(end))
            return true;
    }
    if (!bare.contains(u"/api/import/"))
        return false;
    if (bare.endsWith(u"/commit/step") || bare.endsWith(u"/upload/resume"))
        return true;
    if (!bare.endsWith(u"/step"))
        return false;
    qsizetype pieces = 0;
    for (const QStringView piece : bare.split(u'/')) {
        if (!piece.isEmpty())
            ++pieces;
    }
    return pieces == 4;
}

// ---- File transfers ----

Task<std::optional<HttpFile>> Http::getFile(QString path, qint64 maxBytes)
{
    if (Peek::active.get())
        throw NotRecalled();
    auto sending = request(QStringLiteral("GET"), path, std::nullopt, fileCall(maxBytes));
    HttpResponse response = co_await std::move(sending);
    if (response.status == 404)
        co_return std::nullopt;
    if (!isSuccess(response.status))
        failWith(response);
    HttpFile file;
    file.bytes = response.bytes;
    file.name = HttpFile::dispositionName(response.disposition);
    file.cut = response.cut;
    co_return file;
}

Task<JObj> Http::getPublic(QString path)
{
    Call call = jsonCall();
    call.session = false;
    auto sending = request(QStringLiteral("GET"), path, std::nullopt, call);
    HttpResponse response = co_await std::move(sending);
    if (!isSuccess(response.status)) {
        throw ApiException(response.status, u"http_" + QString::number(response.status),
                           serverErrorText(response.status));
    }
    auto judging = json(std::move(response));
    JObj answer = co_await std::move(judging);
    co_return answer;
}
