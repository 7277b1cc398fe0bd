#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <functional>

struct RecordedRequest;

// One answer the test server gives to one request, built by a test.
//
// The ordinary kind is an HTTP answer: a status, header lines written exactly
// in the order they were added (a name added twice gives two lines, which is how
// several "Set-Cookie" lines reach the client), and a body. "Content-Length" is
// added unless the script wrote it (or "Transfer-Encoding") itself, so a test can
// also send a wrong one. The other kinds are faults: never answering, dropping
// the connection, or writing arbitrary bytes that need not be HTTP at all.
//
// The builders return a reference so they chain on a temporary:
//   ScriptedReply::json(200, R"({"ok":true})").setCookie("s=1; Path=/").after(300)
class ScriptedReply
{
public:
    enum class Kind {
        Answer, // an HTTP answer (possibly cut short, see closeAfter/stallAfter)
        Never,  // keep the connection open and never answer (until TestServer::respond)
        Close,  // reset the connection without answering
        Raw,    // write the bytes as given, then close the connection
    };

    ScriptedReply(); // 200, no headers, empty body
    explicit ScriptedReply(int status);

    // A JSON answer with "Content-Type: application/json; charset=utf-8". The text
    // form goes out byte for byte (key order, long numbers); the object form is
    // written compactly by QJsonDocument, which sorts the keys.
    static ScriptedReply json(int status, const QByteArray &jsonText);
    static ScriptedReply json(int status, const QJsonObject &object);
    // The server's error shape: {"error":{"code":…,"message":…,"data":{…}}};
    // "data" is left out when empty.
    static ScriptedReply error(int status, const QString &code, const QString &message,
                               const QJsonObject &data = {});
    // Any bytes with their content type (a PDF, a ZIP, HTML, plain text).
    static ScriptedReply bytes(int status, const QByteArray &body, const QByteArray &contentType);
    static ScriptedReply never();
    static ScriptedReply closeConnection();
    static ScriptedReply raw(const QByteArray &wireBytes);

    ScriptedReply &status(int code);
    ScriptedReply &reason(const QByteArray &phrase); // default: the usual phrase of the status
    ScriptedReply &header(const QByteArray &name, const QByteArray &value); // appended, duplicates kept
    ScriptedReply &setCookie(const QByteArray &cookie); // one "Set-Cookie" line of its own
    ScriptedReply &body(const QByteArray &bytes);
    ScriptedReply &after(int milliseconds); // wait this long before answering (or closing)
    // Write only the first `bytes` bytes of the whole answer (status line and
    // headers included), then close the connection / then hold it open forever.
    ScriptedReply &closeAfter(qsizetype bytes);
    ScriptedReply &stallAfter(qsizetype bytes);
    // After the answer, write `piece` again every `everyMs` milliseconds for as long
    // as the client stays: a body trickled a byte at a time (with a "Content-Length"
    // larger than what is ever written), or a chunked body that never ends (with
    // "Transfer-Encoding: chunked" and a piece that is one whole chunk). Writing
    // waits while the client is behind, so an endless body does not pile up here.
    ScriptedReply &drip(const QByteArray &piece, int everyMs);

    Kind kind() const { return replyKind; }
    int status() const { return statusCode; }
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return headerLines; }
    QByteArray headerValue(const QByteArray &name) const; // first value, any case of the name
    const QByteArray &body() const { return content; }
    int delay() const { return delayMs; }
    qsizetype cutAt() const { return cut; } // -1: the whole answer is written
    bool holdsAfterCut() const { return holdAfterCut; }
    const QByteArray &dripPiece() const { return dripBytes; }
    int dripEvery() const { return dripMs; }

    // The bytes this answer puts on the wire: no body for a HEAD request or for
    // 1xx/204/304, "Connection: close" added when the connection ends afterwards.
    QByteArray wire(bool headRequest, bool closing) const;
    // True when the script asks to end the connection after this answer.
    bool closesConnection() const;

    static QByteArray reasonPhrase(int status);

private:
    Kind replyKind = Kind::Answer;
    int statusCode = 200;
    QByteArray phrase;
    QList<QPair<QByteArray, QByteArray>> headerLines;
    QByteArray content;
    int delayMs = 0;
    qsizetype cut = -1;
    bool holdAfterCut = false;
    QByteArray dripBytes;
    int dripMs = 0;
};

// Tests hand replies to their data tables (QTest::addColumn<ScriptedReply>): declared
// here once, before any use, so that no file of a batch meets the type undeclared.
Q_DECLARE_METATYPE(ScriptedReply)

// The dynamic form of a script: called once per matching request, on the
// server's own thread, with the request as recorded.
using RequestHandler = std::function<ScriptedReply(const RecordedRequest &)>;
