#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the application and the web window program (pelvo-web) say to each other
// over the child's standard input and output: one compact JSON object a line.
// The session cookie travels here, never on a command line, in the environment or
// in a file.
//
// Application to program, first line: open the consent pages.
//     {"kind":"open","url":"https://…","server":"https://app…","cookie":"sid=…",
//      "title":"רשות המיסים","rtl":true,"width":900,"height":680,"parent":"37748739"}
// then, any number of times: {"kind":"raise"} (bring the window to the front).
// The end of the input (the application closed its side or went) ends the program.
//
// Program to application: {"kind":"page","address":"https://…","ita":"ok"} after
// each page that finished loading (either member null when absent),
// {"kind":"failed","address":"https://…"} for a page that could not be loaded or
// did not finish in time, and {"kind":"closed"} when the person closed the window.
//
// No line is longer than MaxLine (its '\n' aside): a page or failure report
// that would be is written as {"kind":"failed","address":null}; an open that
// would be does not fit() and is not sent.
//
// The reader takes bytes as they come. A line longer than MaxLine is read past to
// its end and given as a failure without address ({"kind":"failed"}, address
// null), and what follows it is read as before; bytes that are no message make
// the reader broken for good (the peer is then ended). It never buffers more
// than MaxLine and a read's bytes, nor guesses at a half-read message.
namespace WebPipe {

constexpr qsizetype MaxLine = 256 * 1024;

struct Open
{
    QString url;
    QString server;
    std::optional<QString> cookie;
    QString title;
    bool rightToLeft = false;
    int width = 900;
    int height = 680;
    quint64 parent = 0; // the native window to stay above; 0 for none
};

struct Message
{
    enum class Kind { open, raise, page, closed, failed };
    Kind kind = Kind::raise;
    Open open;                      // kind open
    std::optional<QString> address; // kind page, failed
    std::optional<QString> ita;     // kind page
};

QByteArray line(const Message &message); // one line, '\n' included
// Whether the reader takes a line of this length.
bool fits(const QByteArray &line);

// Nothing for a line that is no message of a known kind.
std::optional<Message> parse(const QByteArray &line);

class Reader
{
public:
    // Appends bytes and gives the whole messages they end; after a fault, nothing.
    QList<Message> feed(const QByteArray &bytes);
    bool broken() const { return broken_; }

private:
    QByteArray pending_;
    bool broken_ = false;
    bool skipping_ = false; // inside a line past the limit, up to its end
};

} // namespace WebPipe
