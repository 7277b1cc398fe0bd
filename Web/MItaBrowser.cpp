#include "Web/MItaBrowser.h"

#include "Core/data/Cookies.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <utility>

namespace {

// The cookie store takes a cookie on another thread and reports it back; a store
// that never does still gets the page, without the session, after this long.
constexpr int COOKIE_WAIT_MS = 10'000;

// How often a page the engine will not tell the end of is read again while it
// loads (see MItaBrowser::pageRead).
constexpr int REREAD_MS = 100;

// Run in the view's own script world (its globals are the page's alone, unseen by
// the page's scripts): "loading" until the page has loaded, "seen" once it has
// been read, else its address and root attribute, marking it read; with %1 true
// it only marks.
const char READ_PAGE[] = R"((function (markOnly) {
    if (document.readyState !== 'complete')
        return 'loading';
    if (window.pelvoRead)
        return 'seen';
    window.pelvoRead = true;
    if (markOnly)
        return 'seen';
    var root = document.documentElement;
    return { address: location.href, ita: root ? root.getAttribute('data-ita') : null };
})(%1))";

bool webScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}

bool blankPage(const QUrl &url)
{
    return url.scheme().compare(u"about", Qt::CaseInsensitive) == 0 && url.path() == u"blank";
}

// An origin the flow may show: https, or plain http to this machine, with a host.
std::optional<QString> flowOrigin(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !Cookies::secureTransport(url))
        return std::nullopt;
    return Cookies::originOf(url);
}

QString addressOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Every page of the flow stays in the one view, on the flow's two origins: a
// link, form or script asking for another page elsewhere is refused before it
// is requested. A new window is never made (what window.open() gives the page
// is closed at once, so nothing hidden runs beside it); the view loads its
// address in place instead, under the same rule.
class ItaPage : public QWebEnginePage
{
public:
    ItaPage(QWebEngineProfile *profile, QObject *parent, QString start, QString server,
            std::function<void(const QUrl &)> refused)
        : QWebEnginePage(profile, parent), start(std::move(start)), server(std::move(server)),
          refused(std::move(refused))
    {
    }

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // mailto:, tel:, intent: and the like are neither loaded nor handed to the
        // desktop. A frame shows a page as the main frame does, so it is held to
        // the same origins; its about: and data: contents stay inside its page.
        const bool allowed = isMainFrame ? MItaBrowser::allowedPage(url, start, server)
                                         : MItaBrowser::allowedFrame(url, start, server);
        if (!allowed)
            refused(url);
        return allowed;
    }

private:
    const QString start;
    const QString server;
    const std::function<void(const QUrl &)> refused;
};

// The same rules for what the page's navigations do not show: a server's
// redirect, and every part of a page.
class ItaRequests : public QWebEngineUrlRequestInterceptor
{
public:
    ItaRequests(QString start, QString server, MItaBrowser *owner)
        : QWebEngineUrlRequestInterceptor(owner), start(std::move(start)), server(std::move(server)), owner(owner)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        if (allowed(url, info.resourceType()))
            return;
        info.block(true);
        // Told after the engine has its answer, never from inside its call.
        QMetaObject::invokeMethod(
            owner, [owner = owner, address = addressOf(url)] { Q_EMIT owner->navigationRefused(address); },
            Qt::QueuedConnection);
    }

private:
    bool allowed(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type) const
    {
        switch (type) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame:
            return MItaBrowser::allowedPage(url, start, server);
        // What shows a document of its own inside the page (a frame, or an
        // object or embed that holds one) is a page of the flow, not a part.
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeObject:
            return MItaBrowser::allowedFrame(url, start, server);
        default:
            return MItaBrowser::allowedRequest(url);
        }
    }

    const QString start;
    const QString server;
    MItaBrowser *const owner;
};

} // namespace

bool MItaBrowser::allowedPage(const QUrl &page, const QString &url, const QString &server)
{
    if (blankPage(page))
        return true;
    const std::optional<QString> origin = flowOrigin(page);
    if (!origin)
        return false;
    for (const QString &allowed : {url, server}) {
        if (flowOrigin(QUrl(allowed, QUrl::StrictMode)) == origin)
            return true;
    }
    return false;
}

bool MItaBrowser::allowedFrame(const QUrl &frame, const QString &url, const QString &server)
{
    const QString scheme = frame.scheme().toLower();
    // about:blank and about:srcdoc, and data:, are made by the page itself; they
    // have no origin of their own to reach.
    if (scheme == u"about" || scheme == u"data")
        return true;
    // A blob: belongs to the origin written inside it.
    if (scheme == u"blob")
        return allowedPage(QUrl(frame.path(), QUrl::StrictMode), url, server);
    return allowedPage(frame, url, server);
}

bool MItaBrowser::allowedRequest(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https" || scheme == u"wss")
        return !url.host().isEmpty();
    if (scheme == u"http" || scheme == u"ws")
        return Cookies::isLoopbackHost(url.host());
    return scheme == u"data" || scheme == u"blob" || scheme == u"about";
}

std::optional<QNetworkCookie> MItaBrowser::sessionCookie(const QString &cookie, const QString &server)
{
    const qsizetype eq = cookie.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    const QUrl base(server);
    if (!base.isValid() || base.host().isEmpty() || !Cookies::secureTransport(base))
        return std::nullopt;
    const auto trim = [](QStringView text) {
        qsizetype from = 0;
        qsizetype to = text.size();
        while (from < to && (text[from] == u' ' || text[from] == u'\t'))
            ++from;
        while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
            --to;
        return text.mid(from, to - from).toString();
    };
    const QString name = trim(QStringView(cookie).left(eq));
    const QString value = trim(QStringView(cookie).mid(eq + 1));
    if (name.isEmpty())
        return std::nullopt;
    QNetworkCookie c(name.toUtf8(), value.toUtf8());
    // No domain: a host-only cookie of the origin it is planted for, so no other
    // host, not even a sub-domain of the server's, receives the session.
    c.setPath(QStringLiteral("/"));
    c.setHttpOnly(true);
    c.setSecure(base.scheme().toLower() == u"https");
    return c;
}

MItaBrowser::MItaBrowser(const QString &url, const QString &server, const std::optional<QString> &cookie,
                         OnPageFinished onPageFinished, QWidget *parent)
    : QWidget(parent), startUrl(url), server(server), onPageFinished(std::move(onPageFinished)),
      profile(new QWebEngineProfile(this)), // no storage name: off the record
      view(new QWebEngineView(this)), timeout(new QTimer(this)), reread(new QTimer(this))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(view);
    setFocusProxy(view);

    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    profile->setUrlRequestInterceptor(new ItaRequests(url, server, this));
    QPointer<MItaBrowser> guard(this);
    auto *page = new ItaPage(profile, view, url, server, [guard](const QUrl &refused) {
        if (guard)
            Q_EMIT guard->navigationRefused(addressOf(refused));
    });
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    view->setPage(page);
    // A link or script asking for a new window gets none (createWindow): the
    // address it meant replaces the page, once the engine is done asking.
    // A blank window (one the page would write into itself) replaces nothing.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        const QUrl url = request.requestedUrl();
        if (!webScheme(url))
            return;
        QMetaObject::invokeMethod(
            this, [this, url] {
                if (view)
                    view->load(url);
            },
            Qt::QueuedConnection);
    });
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        engineLoading = true;
        ++readRound;
        reread->stop();
    });
    connect(page, &QWebEnginePage::loadFinished, this, &MItaBrowser::finished);
    // A new page in the view while the engine runs no load: one it will not tell
    // the end of, or (as often) the page's own address changed, already read.
    connect(page, &QWebEnginePage::urlChanged, this, [this] {
        if (!engineLoading)
            readPage(true);
    });
    reread->setSingleShot(true);
    reread->setInterval(REREAD_MS);
    connect(reread, &QTimer::timeout, this, [this] { readPage(true); });

    // A page that does not finish within the time limit is stopped, like a
    // request that timed out.
    timeout->setSingleShot(true);
    timeout->setInterval(LOAD_TIMEOUT);
    connect(timeout, &QTimer::timeout, this, [this] {
        ++readRound;
        reread->stop();
        const QUrl at = view->page()->requestedUrl();
        view->stop();
        Q_EMIT pageFailed(at.toString(QUrl::FullyEncoded));
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // A load left for another one (a link, a redirect by script) is no failure.
        constexpr int ABORTED = -3;
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != ABORTED)
            Q_EMIT pageFailed(info.url().toString(QUrl::FullyEncoded));
    });
    connect(page, &QWebEnginePage::loadStarted, timeout, qOverload<>(&QTimer::start));
    connect(page, &QWebEnginePage::loadFinished, timeout, &QTimer::stop);

    const auto planted = cookie ? sessionCookie(*cookie, server) : std::nullopt;
    if (!planted) {
        startLoad();
        return;
    }
    // setCookie reports no completion: the store's own report of the cookie says
    // it is in place, and only then does the first request go.
    QWebEngineCookieStore *store = profile->cookieStore();
    const QByteArray name = planted->name();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this, name](const QNetworkCookie &added) {
        if (added.name() == name)
            startLoad();
    });
    QTimer::singleShot(COOKIE_WAIT_MS, this, &MItaBrowser::startLoad);
    store->setCookie(*planted, QUrl(server).adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

MItaBrowser::~MItaBrowser()
{
    timeout->stop();
    reread->stop();
    // The store still reports cookies while the profile goes: nothing may load then.
    QObject::disconnect(profile->cookieStore(), nullptr, this, nullptr);
    started = true;
    // The page must go before its profile. As it goes it answers the reads it
    // still owes, with nothing: no view is left to read for by then.
    QWebEnginePage *page = view->page();
    QObject::disconnect(page, nullptr, this, nullptr);
    page->triggerAction(QWebEnginePage::Stop);
    delete std::exchange(view, nullptr);
    delete profile;
    profile = nullptr;
}

void MItaBrowser::setOnPageFinished(OnPageFinished callback)
{
    onPageFinished = std::move(callback);
}

void MItaBrowser::setLoadTimeout(std::chrono::milliseconds limit)
{
    timeout->setInterval(limit); // a running wait restarts with it
}

void MItaBrowser::startLoad()
{
    if (started || !view)
        return;
    started = true;
    const QUrl url(startUrl, QUrl::StrictMode);
    if (!url.isValid() || !webScheme(url))
        return; // nothing loads; the embedding page offers its own way out
    view->load(url);
}

void MItaBrowser::finished(bool ok)
{
    engineLoading = false;
    // A failed page is not reported, nor later when its address changes.
    readPage(ok);
}

void MItaBrowser::readPage(bool report)
{
    QPointer<MItaBrowser> guard(this);
    view->page()->runJavaScript(QString::fromLatin1(READ_PAGE).arg(report ? u"false" : u"true"),
                                QWebEngineScript::ApplicationWorld, [guard, round = readRound](const QVariant &result) {
                                    if (guard && guard->view)
                                        guard->pageRead(result, round);
                                });
}

void MItaBrowser::pageRead(const QVariant &result, int round)
{
    if (result.typeId() == QMetaType::QVariantMap) {
        if (!engineLoading && round == readRound)
            timeout->stop();
        const QVariantMap page = result.toMap();
        const QString href = page.value(QStringLiteral("address")).toString();
        const QString address = href.isEmpty() ? QString() : QUrl(href).toString(QUrl::FullyEncoded);
        const QVariant attribute = page.value(QStringLiteral("ita"));
        std::optional<QString> ita;
        if (attribute.typeId() == QMetaType::QString)
            ita = attribute.toString();
        const std::optional<QString> shown = address.isEmpty() ? std::nullopt : std::optional<QString>(address);
        QPointer<MItaBrowser> guard(this);
        if (onPageFinished)
            onPageFinished(shown, ita);
        if (guard)
            Q_EMIT pageReported(address, ita);
        return;
    }
    // The engine started a load since (it tells of its end), or the page was
    // given up on.
    if (engineLoading || round != readRound)
        return;
    if (result.typeId() == QMetaType::QString && result.toString() == u"seen") {
        timeout->stop();
        return;
    }
    // Not loaded yet (or not read at all). When a page starts while the one
    // before it still loads, the engine may end the earlier load just before the
    // new page comes, and then tell of the new page neither its start nor its
    // end: such a page is read again until it has loaded, under the same time
    // limit as any load.
    reread->start();
    if (!timeout->isActive())
        timeout->start();
}
