#include "Web/MItaBrowser.h"

#include "Core/data/Cookies.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The cookie store takes a cookie on another thread and reports it back; a store
// that never does still gets the page, without the session, after this long.
constexpr int COOKIE_WAIT_MS = 10'000;

bool webScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}

bool followed(const QUrl &url)
{
    // mailto:, tel:, intent: and the like are neither loaded nor handed to the
    // desktop; about:blank and data: stay inside the page.
    const QString scheme = url.scheme().toLower();
    return webScheme(url) || scheme == u"about" || scheme == u"data";
}

// The page a new window would have: it loads nothing itself, but hands its first
// web address to the page that asked for it, and goes.
class PopupCatcher : public QWebEnginePage
{
public:
    PopupCatcher(QWebEngineProfile *profile, QWebEnginePage *opener) : QWebEnginePage(profile, opener), opener(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (!done && webScheme(url)) {
            done = true;
            if (opener)
                opener->load(url);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWebEnginePage> opener;
    bool done = false;
};

// Keeps every page of the flow in the one view: a link or script asking for a new
// window navigates this page instead, and only web addresses are followed.
class ItaPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage *createWindow(WebWindowType) override { return new PopupCatcher(profile(), this); }

    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override { return followed(url); }
};

} // namespace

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
    : QWidget(parent), startUrl(url), onPageFinished(std::move(onPageFinished)),
      profile(new QWebEngineProfile(this)), // no storage name: off the record
      view(new QWebEngineView(this)), timeout(new QTimer(this))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(view);
    setFocusProxy(view);

    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    auto *page = new ItaPage(profile, view);
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    view->setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, &MItaBrowser::finished);

    // A page that does not finish within the time limit is stopped, like a
    // request that timed out.
    timeout->setSingleShot(true);
    timeout->setInterval(LOAD_TIMEOUT);
    connect(timeout, &QTimer::timeout, this, [this] {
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
    // The store still reports cookies while the profile goes: nothing may load then.
    QObject::disconnect(profile->cookieStore(), nullptr, this, nullptr);
    started = true;
    // The page must go before its profile.
    QWebEnginePage *page = view->page();
    QObject::disconnect(page, nullptr, this, nullptr);
    page->triggerAction(QWebEnginePage::Stop);
    delete view;
    view = nullptr;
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
    if (!ok)
        return; // a failed load is not reported
    const QUrl at = view->page()->url();
    const QString address = at.isEmpty() ? QString() : at.toString(QUrl::FullyEncoded);
    QPointer<MItaBrowser> guard(this);
    view->page()->runJavaScript(
        QStringLiteral("document.documentElement ? document.documentElement.getAttribute('data-ita') : null"),
        [guard, address](const QVariant &result) {
            if (!guard)
                return;
            std::optional<QString> ita;
            if (result.typeId() == QMetaType::QString)
                ita = result.toString();
            const std::optional<QString> shown = address.isEmpty() ? std::nullopt : std::optional<QString>(address);
            if (guard->onPageFinished)
                guard->onPageFinished(shown, ita);
            if (guard)
                Q_EMIT guard->pageReported(address, ita);
        });
}
