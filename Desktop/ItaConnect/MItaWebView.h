#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class WebWindow;
class MBtn;
class MText;

// The tax authority's consent pages, in a window of the web window program
// (WebWindow): the application itself never loads the web engine. This view
// stands where the pages are asked for: it opens the window when first shown,
// says that the pages are in a window of their own with a button that brings it to
// the front, and says so when the window could not be opened.
//
// After every page that finished loading it reports the page's address and the
// "data-ita" attribute of its root element (absent when missing or not a text),
// as the program read them; it interprets neither: the server's callback page says
// how the consent ended.
//
//     auto *web = new MItaWebView(consentUrl, store.serverUrl(), store.cookie(),
//                                 [](std::optional<QString> at, std::optional<QString> ita) { ... });
//     connect(web, &MItaWebView::closedByUser, this, [this] { closeIta(); });
class MItaWebView : public QWidget
{
    Q_OBJECT

public:
    using OnPageFinished = std::function<void(std::optional<QString> address, std::optional<QString> ita)>;

    MItaWebView(const QString &url, const QString &server, const std::optional<QString> &cookie,
                OnPageFinished onPageFinished, QWidget *parent = nullptr);
    ~MItaWebView() override;

    // The next finished page calls this one; the window never reloads on its own.
    void setOnPageFinished(OnPageFinished callback);

    // The window's program (tests).
    WebWindow *webWindow() const { return web; }
    bool failedToOpen() const { return failed; }

Q_SIGNALS:
    // Each finished page, after the callback ran.
    void pageReported(const std::optional<QString> &address, const std::optional<QString> &ita);
    // The person closed the web window itself.
    void closedByUser();
    // The window could not be opened, or its program ended unasked.
    void openFailed();
    // A page of the flow could not be loaded or did not finish in time; the view
    // says so in place of its note.
    void pageFailed(const std::optional<QString> &address);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void fail();
    void pageFail(const std::optional<QString> &address);

    QString url;
    QString server;
    std::optional<QString> cookie;
    OnPageFinished onPageFinished;
    WebWindow *web;
    MText *note;
    MBtn *front;
    bool started = false;
    bool failed = false;
};
