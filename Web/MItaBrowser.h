#pragma once

#include <QNetworkCookie>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QUrl;
class QVariant;
class QWebEngineProfile;
class QWebEngineView;
class QTimer;

// The tax authority's consent pages in an embedded browser that carries the
// user's session; the web window program (pelvo-web) shows it in a window of its
// own, so that the web engine and the pages' content never enter the application.
// The view has its own off-the-record profile (no cookie, cache or storage shared
// with anything, nothing left on disk, gone with the view), plants the session
// cookie for the server's host alone before the first request, and after every
// page it finished loading reports the page's address and the "data-ita"
// attribute of its root element (absent when missing or not a text). It does not
// interpret either: the server's callback page says how the consent ended, and
// the application decides. Both are read from the page itself, in a script world
// of the view's own that the page's scripts neither see nor change, and each page
// is reported once: a page gone before it could be read is not, the one after it
// is. A page that starts while the one before it still loads is reported too,
// though the engine then tells of one end alone (the earlier page's).
//
// The session rides along, so the view goes nowhere else: every request it makes
// is https (plain http only to this machine, where the demo and the tests serve);
// its page is only ever one of the two origins of the flow, the consent site it
// was handed and the server whose callback page ends it, so a redirect, a script,
// a form or a link that leads elsewhere is refused (navigationRefused()); no
// second window is ever made: an address meant for one replaces the page, under
// the same rule; downloads and links of other schemes are refused.
//
//     auto *web = new MItaBrowser(open.url, open.server, open.cookie,
//                                 [](std::optional<QString> at, std::optional<QString> ita) { ... });
class MItaBrowser : public QWidget
{
    Q_OBJECT

public:
    using OnPageFinished = std::function<void(std::optional<QString> address, std::optional<QString> ita)>;

    MItaBrowser(const QString &url, const QString &server, const std::optional<QString> &cookie,
                OnPageFinished onPageFinished, QWidget *parent = nullptr);
    ~MItaBrowser() override;

    // The next finished page calls this one; the view never reloads on its own.
    void setOnPageFinished(OnPageFinished callback);

    // The stored session cookie ("name=value") as a cookie of the server's host:
    // host-only, path "/", HttpOnly, Secure unless the server is plain http on
    // this machine; nothing when it has no "=", no name, or when the server is not
    // an https (or loopback http) address with a host.
    static std::optional<QNetworkCookie> sessionCookie(const QString &cookie, const QString &server);

    // Whether the view may show `page`: about:blank, or an address without user
    // name or password of the same origin (scheme, host, port) as the start page
    // `url` or as `server`, either of them https or loopback http with a host.
    static bool allowedPage(const QUrl &page, const QString &url, const QString &server);
    // Whether a frame of the page (an iframe, or an object or embed holding a
    // document) may show `frame`: a page allowedPage() allows, the page's own
    // about: and data: contents, or a blob: of an allowed origin.
    static bool allowedFrame(const QUrl &frame, const QString &url, const QString &server);
    // Whether the view may make a request for a part of a page (a picture, a
    // script): https and wss, http and ws to this machine alone, and the page's
    // own data: and blob: contents.
    static bool allowedRequest(const QUrl &url);

    // How long a page may take to finish before it is stopped and reported as
    // failed (LOAD_TIMEOUT unless set; tests shorten it). A page loading now
    // starts its wait again.
    static constexpr std::chrono::milliseconds LOAD_TIMEOUT{60'000};
    void setLoadTimeout(std::chrono::milliseconds limit);

    // The embedded view (tests).
    QWebEngineView *web() const { return view; }
    // The first load has been started (after the cookie store took the cookie).
    bool loadStarted() const { return started; }

Q_SIGNALS:
    // Each finished page, after the callback ran.
    void pageReported(const QString &address, const std::optional<QString> &ita);
    // A page that could not be loaded (not one the person left while it loaded),
    // or that did not finish within the time limit.
    void pageFailed(const QString &address);
    // A page or request refused by the rules above, before anything was sent.
    void navigationRefused(const QString &address);

private:
    void startLoad();
    void finished(bool ok);
    // Reads the page in the view: reports it (`report`) or only marks it read,
    // once it has loaded; until then it is read again while the engine runs no load.
    void readPage(bool report);
    void pageRead(const QVariant &result, int round);

    QString startUrl;
    QString server;
    OnPageFinished onPageFinished;
    QWebEngineProfile *profile;
    QWebEngineView *view;
    QTimer *timeout;
    QTimer *reread;
    // The engine has started a load it has not ended, and will tell of its end;
    // so too before the first page.
    bool engineLoading = true;
    // Counts the engine's loads and the pages given up on: a read begun before
    // either does not go on reading.
    int readRound = 0;
    bool started = false;
};
