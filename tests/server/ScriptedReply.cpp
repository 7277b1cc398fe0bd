/*
 * Builds a scripted reply as a plain value: a factory function picks its kind, chained setters
 * refine it, and wire turns it into the bytes to send. Cuts and drips are only stored here;
 * HttpConnection::answer carries them out on the socket. It also handles the never and close kinds
 * before it would ask for any bytes.
 */
#include "tests/server/ScriptedReply.h"

#include <QJsonDocument>

namespace {

const QByteArray JSON_TYPE = "application/json; charset=utf-8";

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ScriptedReply::ScriptedReply() = default;

ScriptedReply::ScriptedReply(int status)
    : statusCode(status)
{
}

ScriptedReply ScriptedReply::json(int status, const QByteArray &jsonText)
{
    ScriptedReply reply(status);
    reply.header("Content-Type", JSON_TYPE);
    reply.content = jsonText;
    return reply;
}

ScriptedReply ScriptedReply::json(int status, const QJsonObject &object)
{
    return json(status, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ScriptedReply ScriptedReply::error(int status, const QString &code, const QString &message,
                                   const QJsonObject &data)
{
    QJsonObject error{{"code", code}, {"message", message}};
    // Without data the member is left out altogether: the body is
    // {"error":{"code":…,"message":…}}.
    if (!data.isEmpty())
        error.insert("data", data);
    return json(status, QJsonObject{{"error", error}});
}

ScriptedReply ScriptedReply::bytes(int status, const QByteArray &body, const QByteArray &contentType)
{
    ScriptedReply reply(status);
    // An empty type sends no Content-Type line at all, rather than an empty one.
    if (!contentType.isEmpty())
        reply.header("Content-Type", contentType);
    reply.content = body;
    return reply;
}

ScriptedReply ScriptedReply::never()
{
    ScriptedReply reply;
    reply.replyKind = Kind::Never;
    return reply;
}

ScriptedReply ScriptedReply::closeConnection()
{
    ScriptedReply reply;
    reply.replyKind = Kind::Close;
    return reply;
}

ScriptedReply ScriptedReply::raw(const QByteArray &wireBytes)
{
    ScriptedReply reply;
    reply.replyKind = Kind::Raw;
    reply.content = wireBytes;
    return reply;
}

ScriptedReply &ScriptedReply::status(int code)
{
    statusCode = code;
    return *this;
}

ScriptedReply &ScriptedReply::reason(const QByteArray &text)
{
    phrase = text;
    return *this;
}

ScriptedReply &ScriptedReply::header(const QByteArray &name, const QByteArray &value)
{
    // Appends and never replaces: a second Content-Type is sent as a second line, while
    // headerValue still answers the first. Repeated Set-Cookie lines rely on this.
    headerLines.append({name, value});
    return *this;
}

ScriptedReply &ScriptedReply::setCookie(const QByteArray &cookie)
{
    return header("Set-Cookie", cookie);
}

ScriptedReply &ScriptedReply::body(const QByteArray &bytes)
{
    content = bytes;
    return *this;
}

ScriptedReply &ScriptedReply::after(int milliseconds)
{
    delayMs = qMax(0, milliseconds);
    return *this;
}

ScriptedReply &ScriptedReply::closeAfter(qsizetype bytes)
{
    // The count is over the whole wire form, head included, so 0 sends nothing and a small number
    // cuts inside the status line. A count at or past the end has no effect, as
    // HttpConnection::answer then writes the reply whole. The cut is shared with stallAfter: the
    // later call wins.
    cut = qMax<qsizetype>(0, bytes);
    holdAfterCut = false;
    return *this;
}

ScriptedReply &ScriptedReply::stallAfter(qsizetype bytes)
{
    cut = qMax<qsizetype>(0, bytes);
    holdAfterCut = true;
    return *this;
}

ScriptedReply &ScriptedReply::drip(const QByteArray &piece, int everyMs)
{
    // The pieces follow the complete reply, and an empty piece means no drip. A cut that takes
    // effect comes first, and then no drip starts.
    dripBytes = piece;
    dripMs = qMax(0, everyMs);
    return *this;
}

QByteArray ScriptedReply::headerValue(const QByteArray &name) const
{
    for (const auto &line : headerLines) {
        if (sameName(line.first, name))
            return line.second;
    }
    return {};
}

bool ScriptedReply::closesConnection() const
{
    for (const auto &line : headerLines) {
        // HttpConnection::answer asks this before building the bytes, so a scripted "Connection:
        // close" line also makes the server end the connection.
        if (sameName(line.first, "Connection") && line.second.trimmed().toLower() == "close")
            return true;
    }
    return false;
}

QByteArray ScriptedReply::wire(bool headRequest, bool closing) const
{
    if (replyKind == Kind::Raw)
        return content;

    // HTTP gives these statuses no body. Any content set on them is dropped, since a client would
    // take the extra bytes for the start of the next answer.
    const bool bodyless = statusCode / 100 == 1 || statusCode == 204 || statusCode == 304;
    bool hasLength = false;
    bool hasConnection = false;
    QByteArray out;
    out.reserve(content.size() + 256);
    // The test is for null, not empty: reason("") sends an empty phrase, while a phrase never set
    // comes from the table.
    out += "HTTP/1.1 " + QByteArray::number(statusCode) + ' '
        + (phrase.isNull() ? reasonPhrase(statusCode) : phrase) + "\r\n";
    for (const auto &line : headerLines) {
        // A scripted length or coding is sent as given and suppresses the computed length, so the
        // declared size can differ from the content. With Transfer-Encoding the content must
        // already hold its chunk framing, as none is added here.
        hasLength = hasLength || sameName(line.first, "Content-Length")
            || sameName(line.first, "Transfer-Encoding");
        hasConnection = hasConnection || sameName(line.first, "Connection");
        out += line.first + ": " + line.second + "\r\n";
    }
    // Written for an empty body too, as "Content-Length: 0": on a connection that stays open the
    // client could not otherwise tell where the answer ends. A HEAD answer also carries it, with
    // the size of the content that is held back below.
    if (!hasLength && !bodyless)
        out += "Content-Length: " + QByteArray::number(content.size()) + "\r\n";
    if (closing && !hasConnection)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (!headRequest && !bodyless)
        out += content;
    return out;
}

QByteArray ScriptedReply::reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Any other code still gets a phrase, so the status line keeps its three parts.
    default: return "Status";
    }
}
