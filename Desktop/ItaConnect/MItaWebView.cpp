/*
 * Stands in for the consent pages, which run in another process's window, and shows a note and a
 * button in their place. The first show event packs the address, server, cookie, title and size
 * into one message and hands it to the WebWindow child. After that, news comes back only through
 * that child's signals. A finished page goes to the callback and then out as a signal, a closed
 * window is passed straight on, and the two kinds of failure rewrite the note before they are
 * signalled.
 */
#include "Desktop/ItaConnect/MItaWebView.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/ItaConnect/WebWindow.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The web window's size when the screen has room for it.
constexpr QSize WINDOW_SIZE(900, 680);
constexpr int MARGIN = 24;
constexpr int GAP = 14;

} // namespace

MItaWebView::MItaWebView(const QString &url, const QString &server, const std::optional<QString> &cookie,
                         OnPageFinished onPageFinished, QWidget *parent)
    : QWidget(parent), url(url), server(server), cookie(cookie), onPageFinished(std::move(onPageFinished)),
      web(new WebWindow(this)), note(new MText(QStringLiteral("אתר רשות המיסים נפתח בחלון נפרד."))),
      front(new MBtn(QStringLiteral("מעבר לחלון רשות המיסים"), MBtnKind::grey))
{
    note->setObjectName(QStringLiteral("itaNote"));
    note->setFont(Type::callout);
    note->setColor(W::c().sub);
    note->setMaxLines(0);
    note->setAlign(MText::Align::Center);
    front->setObjectName(QStringLiteral("itaFront"));
    front->setAction([this] { web->raise(); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    v->setSpacing(GAP);
    v->addStretch(1);
    v->addWidget(note);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(front);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);

    connect(web, &WebWindow::pageFinished, this,
            [this](const std::optional<QString> &address, const std::optional<QString> &ita) {
                // The callback may delete this view, for example by closing the overlay around it.
                // The guard is then null and the signal is not sent from a dead object.
                QPointer<MItaWebView> guard(this);
                if (this->onPageFinished)
                    this->onPageFinished(address, ita);
                if (guard)
                    Q_EMIT pageReported(address, ita);
            });
    connect(web, &WebWindow::closed, this, &MItaWebView::closedByUser);
    connect(web, &WebWindow::failed, this, &MItaWebView::fail);
    connect(web, &WebWindow::loadFailed, this, &MItaWebView::pageFail);
}

MItaWebView::~MItaWebView() = default;

void MItaWebView::setOnPageFinished(OnPageFinished callback)
{
    onPageFinished = std::move(callback);
}

void MItaWebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, so the flag keeps the window to one
    // opening per view.
    if (!started)
        start();
}

void MItaWebView::start()
{
    started = true;
    WebPipe::Open open;
    open.url = url;
    open.server = server;
    open.cookie = cookie;
    open.title = I18n::t(QStringLiteral("רשות המיסים"));
    open.rightToLeft = Theme::direction() == Qt::RightToLeft;
    QSize size = WINDOW_SIZE;
    if (const QScreen *screen = this->screen()) {
        // Keeps the window within the screen less one margin: with 1024x600 available the room is
        // 1000x576, so 900x680 becomes 900x576.
        const QSize room = screen->availableSize() - QSize(MARGIN, MARGIN);
        size = size.boundedTo(room);
    }
    open.width = size.width();
    open.height = size.height();
    // Only an X11 window can be named to another process.
    if (QGuiApplication::platformName() == u"xcb") {
        // windowHandle() is null while the top-level widget has no native window; the message then
        // goes out without a parent.
        if (QWindow *own = window()->windowHandle())
            open.parent = quint64(own->winId());
    }
    web->open(open);
}

// Final for this view: WebWindow reports failure once at most and there is no window left to
// raise, so the button goes too.
void MItaWebView::fail()
{
    failed = true;
    note->setText(QStringLiteral("לא הצלחנו לפתוח את חלון רשות המיסים. אפשר לסגור ולנסות שוב."));
    note->setColor(W::c().danger);
    front->hide();
    Q_EMIT openFailed();
}

// Unlike fail(), this leaves the button shown and failedToOpen() false, because the window itself
// did open.
void MItaWebView::pageFail(const std::optional<QString> &address)
{
    note->setText(QStringLiteral("הדף של רשות המיסים לא נפתח. אפשר לסגור ולנסות שוב."));
    note->setColor(W::c().danger);
    Q_EMIT pageFailed(address);
}
