#include "Desktop/ItaConnect/WebWindow.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace {

// How long a program whose input was closed may take to end before it is killed.
constexpr int END_GRACE_MS = 5000;

QString &programOverride()
{
    static QString path;
    return path;
}

// Lets a program whose window was let go end on its own: closes its input, kills
// it when it lingers, and deletes the process object once it ended.
void letGo(QProcess *p)
{
    if (!p)
        return;
    QObject::disconnect(p, nullptr, nullptr, nullptr);
    if (p->state() == QProcess::NotRunning) {
        p->deleteLater();
        return;
    }
    // Outlives the window's owner; the application object deletes any left at exit.
    p->setParent(QCoreApplication::instance());
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            p->deleteLater();
    });
    p->closeWriteChannel();
    QTimer::singleShot(END_GRACE_MS, p, [p] {
        if (p->state() != QProcess::NotRunning)
            p->kill();
    });
}

} // namespace

WebWindow::WebWindow(QObject *parent) : QObject(parent) {}

WebWindow::~WebWindow()
{
    done = true;
    letGo(process.data());
}

QString WebWindow::program()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pelvo-web");
}

void WebWindow::setProgram(const QString &path)
{
    programOverride() = path;
}

void WebWindow::open(const WebPipe::Open &open)
{
    if (process || done)
        return;
    WebPipe::Message m;
    m.kind = WebPipe::Message::Kind::open;
    m.open = open;
    const QByteArray first = WebPipe::line(m);
    if (!WebPipe::fits(first)) {
        // The program would refuse it: no program is started, the window fails
        // once open has returned.
        QMetaObject::invokeMethod(this, &WebWindow::fail, Qt::QueuedConnection);
        return;
    }
    auto *p = new QProcess(this);
    process = p;
    p->setProgram(program());
    p->setArguments({});
    // Its messages to the log go where the application's go; its output is the pipe.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(p, &QProcess::readyReadStandardOutput, this, &WebWindow::readable);
    connect(p, &QProcess::finished, this, &WebWindow::ended);
    connect(p, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || error == QProcess::Crashed)
            fail();
    });
    p->start(QIODevice::ReadWrite);
    p->write(first); // buffered until the program runs
}

void WebWindow::raise()
{
    if (!process || done)
        return;
    process->write(WebPipe::line(WebPipe::Message{WebPipe::Message::Kind::raise, {}, {}, {}}));
}

void WebWindow::close()
{
    done = true;
    QProcess *p = process.data();
    process = nullptr;
    letGo(p);
}

bool WebWindow::running() const
{
    return process && process->state() == QProcess::Running;
}

qint64 WebWindow::processId() const
{
    return running() ? process->processId() : 0;
}

void WebWindow::readable()
{
    if (!process)
        return;
    const QList<WebPipe::Message> messages = reader.feed(process->readAllStandardOutput());
    QPointer<WebWindow> guard(this);
    for (const WebPipe::Message &m : messages) {
        if (done)
            return;
        if (m.kind == WebPipe::Message::Kind::page) {
            Q_EMIT pageFinished(m.address, m.ita);
        } else if (m.kind == WebPipe::Message::Kind::failed) {
            Q_EMIT loadFailed(m.address);
        } else if (m.kind == WebPipe::Message::Kind::closed) {
            done = true;
            Q_EMIT closed();
        } else {
            fail(); // the program's side says only these
        }
        if (!guard)
            return; // a receiver let the window go
    }
    if (reader.broken())
        fail();
}

void WebWindow::ended()
{
    // Reports still unread come first: a program that says "closed" and ends did
    // close.
    readable();
    if (!done)
        fail();
}

void WebWindow::fail()
{
    if (done)
        return;
    done = true;
    QProcess *p = process.data();
    process = nullptr;
    if (p)
        p->kill();
    letGo(p);
    Q_EMIT failed();
}
