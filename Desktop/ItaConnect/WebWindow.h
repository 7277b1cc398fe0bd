#pragma once

#include "Core/data/WebPipe.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QProcess;

// A consent window of the web window program (pelvo-web, built next to the
// application's program): the web engine starts only when such a window opens, in
// a process of its own, and ends with it. The application hands the program what
// to load and the session cookie over the child's standard input (never its
// command line, environment or a file) and hears back, line by line, each page
// that finished loading and whether the person closed the window
// (Core/data/WebPipe.h).
//
//     auto *web = new WebWindow(this);
//     connect(web, &WebWindow::pageFinished, this, [](auto address, auto ita) { … });
//     web->open(WebPipe::Open{url, server, cookie, title, rtl, 900, 680, parentWinId});
//
// Going (or close()) closes the program's input: it ends its window and itself;
// one that has not within a few seconds is killed. Nothing here waits for it.
class WebWindow : public QObject
{
    Q_OBJECT

public:
    explicit WebWindow(QObject *parent = nullptr);
    ~WebWindow() override;

    // Starts the program with this consent; once only. A program that cannot be
    // started reports failed() (later, from the event loop).
    void open(const WebPipe::Open &open);
    // Brings the window to the front.
    void raise();
    // Ends the window (and the program) without waiting for it.
    void close();

    bool running() const;
    // The program's process id while it runs, else 0 (tests).
    qint64 processId() const;

    // The program started: pelvo-web beside the application's own program,
    // unless a test named another.
    static QString program();
    static void setProgram(const QString &path);

Q_SIGNALS:
    // Each page that finished loading, as the program reports it. The address and
    // the attribute come from web content: check them, trust neither.
    void pageFinished(const std::optional<QString> &address, const std::optional<QString> &ita);
    // A page that could not be loaded, or did not finish in time.
    void loadFailed(const std::optional<QString> &address);
    // The person closed the window (its close button or Escape).
    void closed();
    // The program could not start, ended unasked, or said what no program says.
    void failed();

private:
    void readable();
    void ended();
    void fail();

    QPointer<QProcess> process;
    WebPipe::Reader reader;
    bool done = false; // closed, failed or let go: no more signals
};
