#pragma once

#include "Core/data/WebPipe.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;
class MItaBrowser;

// The web window program's end of the pipe (see Core/data/WebPipe.h): reads the
// application's messages from one descriptor, opens the consent window on the
// first "open", brings it to the front on "raise", and writes a "page" line after
// each finished page and a "closed" line when the person closes the window
// (its close button or Escape). The end of the input, a broken message or a
// failed write ends the program: it never outlives the application that started
// it, nor keeps the session after it.
//
//     WebRelay relay(in, out); // descriptors of its own, not the standard ones
//     return app.exec();
class WebRelay : public QObject
{
    Q_OBJECT

public:
    WebRelay(int input, int output, QObject *parent = nullptr);
    ~WebRelay() override;

    // The consent window once opened (tests).
    QWidget *window() const { return win; }
    MItaBrowser *browser() const;

Q_SIGNALS:
    // The program is to end (input ended or broken, the window closed, a write
    // failed); main() quits on it.
    void finished();

private:
    void readable();
    void handle(const WebPipe::Message &message);
    void open(const WebPipe::Open &open);
    void send(const WebPipe::Message &message);
    void end();

    int in;
    int out;
    QSocketNotifier *notifier;
    WebPipe::Reader reader;
    QPointer<QWidget> win;
    QPointer<MItaBrowser> view;
    bool ended = false;
};
