/*
 * Runs the consent window at one end of a pair of descriptors: messages read from the input open
 * or raise the window, and its pages, failures and closing are written to the output. The event
 * loop calls readable(), which feeds the bytes to the message reader and passes each message to
 * handle(); the callbacks set up in open() answer through send(). A closed window, broken or
 * finished input and a failed write all lead to end(), after which nothing more is sent or opened.
 */
#include "Web/WebRelay.h"

#include "Web/MItaBrowser.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The top-level window around the browser: closing it is the person's answer.
class ConsentWindow : public QWidget
{
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (onClose)
            onClose();
    }
};

} // namespace

WebRelay::WebRelay(int input, int output, QObject *parent)
    : QObject(parent), in(input), out(output), notifier(new QSocketNotifier(input, QSocketNotifier::Read, this))
{
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) | O_NONBLOCK);
    connect(notifier, &QSocketNotifier::activated, this, &WebRelay::readable);
}

WebRelay::~WebRelay()
{
    delete win;
}

MItaBrowser *WebRelay::browser() const
{
    return view.data();
}

void WebRelay::readable()
{
    char buffer[16384];
    // Reads until nothing is left. This relies on the constructor having made the descriptor
    // non-blocking: otherwise the read after the last byte would stall the event loop, and the
    // window with it.
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n > 0) {
            for (const WebPipe::Message &m : reader.feed(QByteArray(buffer, qsizetype(n))))
                handle(m);
            if (reader.broken()) {
                end();
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        end(); // the application closed its side, or went
        return;
    }
}

void WebRelay::handle(const WebPipe::Message &m)
{
    switch (m.kind) {
    case WebPipe::Message::Kind::open:
        open(m.open);
        break;
    case WebPipe::Message::Kind::raise:
        if (win) {
            // Raising alone does not restore a minimised window, so it is shown normally first.
            win->showNormal();
            win->raise();
            win->activateWindow();
        }
        break;
    case WebPipe::Message::Kind::page:
    case WebPipe::Message::Kind::closed:
    case WebPipe::Message::Kind::failed:
        break; // the program's own reports, not asked of it
    }
}

void WebRelay::open(const WebPipe::Open &o)
{
    if (win || ended)
        return; // one consent window a program
    auto *w = new ConsentWindow;
    // Closing only hides the window; the destructor deletes it, and the browser goes with it as
    // its child.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(o.title);
    w->setLayoutDirection(o.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    w->onClose = [this] {
        // The report must go before end(), which makes send() drop everything after it.
        send(WebPipe::Message{WebPipe::Message::Kind::closed, {}, {}, {}});
        end();
    };
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    view = new MItaBrowser(o.url, o.server, o.cookie,
                           [this](std::optional<QString> address, std::optional<QString> ita) {
                               WebPipe::Message m;
                               m.kind = WebPipe::Message::Kind::page;
                               m.address = std::move(address);
                               m.ita = std::move(ita);
                               send(m);
                           },
                           w);
    // A failed page is only reported: the window stays open until the person closes it or the
    // input ends.
    connect(view, &MItaBrowser::pageFailed, this, [this](const QString &address) {
        WebPipe::Message m;
        m.kind = WebPipe::Message::Kind::failed;
        m.address = address;
        send(m);
    });
    v->addWidget(view);
    // The web page takes the keys: Escape still closes the window.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), w, nullptr, nullptr, Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, w, &QWidget::close);
    // Each side has its own minimum: 200 by 900 becomes 320 by 900.
    w->resize(std::max(320, o.width), std::max(240, o.height));
    win = w;
    // Above the application's window, as its own dialog would be; X11 alone lets
    // another process's window be named so.
    if (o.parent && QGuiApplication::platformName() == u"xcb") {
        // Forces the native window into being, since windowHandle() may be null before the first
        // show.
        w->winId();
        if (QWindow *parent = QWindow::fromWinId(WId(o.parent))) {
            // The cast selects QObject's setParent, which only ties lifetimes; QWindow's own would
            // embed the window in another.
            static_cast<QObject *>(parent)->setParent(w); // goes with the window
            w->windowHandle()->setTransientParent(parent);
        }
    }
    w->show();
    w->raise();
    w->activateWindow();
    view->setFocus(Qt::ActiveWindowFocusReason);
}

void WebRelay::send(const WebPipe::Message &m)
{
    if (ended)
        return;
    const QByteArray bytes = WebPipe::line(m);
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the line: if 60 of 100 bytes go, the next pass sends the
        // other 40.
        const ssize_t n = ::write(out, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            end(); // nobody reads any more
            return;
        }
        done += n;
    }
}

void WebRelay::end()
{
    if (ended)
        return;
    // Set before anything else so that finished() is emitted once, even when the write of the
    // closing report fails and both send() and onClose call end().
    ended = true;
    // A descriptor at its end stays readable, so an enabled notifier would keep firing.
    notifier->setEnabled(false);
    if (win)
        win->hide();
    Q_EMIT finished();
}
