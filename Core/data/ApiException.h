#pragma once

#include "Core/data/ErrorCodes.h"

#include <QByteArray>
#include <QString>

#include <exception>

// The one error of every server call: a failure of the transport (status 0 and
// the codes "timeout", "network", "bad_server") or the server's refusal (the HTTP
// status, the server's own code or "http_" and the status, and its message).
// The data fields carry what the server's error object adds under "data"; they
// are empty for every failure that produced no HTTP answer.
class ApiException : public std::exception
{
public:
    ApiException() = default;
    ApiException(int status, QString code, QString message)
        : status(status), code(std::move(code)), message(std::move(message)) {}

    int status = 0;
    QString code;
    QString message; // for the user, Hebrew as built here or as the server sent it
    QString dataBusinessId;
    QString dataBusinessName;
    QString dataId;
    QString dataField;
    QString dataTitle;
    QString dataLine;
    QString dataButton;

    // Whether the server gave no answer of its own: it was not reached or no whole
    // answer came (status 0), or it failed on its side (5xx, a gateway's too). A
    // refusal is an answer. Such a failure may pass when asked again, and a write it
    // ended may have been made all the same.
    bool unanswered() const { return status == 0 || status >= 500; }
    // Whether asking again may get past it: the line failed (no connection, no answer
    // in time) or a gateway answered in the server's place (502, 503, 504). A
    // refusal, an answer that cannot be read or the server's own failure (500) is
    // not such a failure.
    bool transient() const
    {
        return code == ErrorCode::NETWORK || code == ErrorCode::TIMEOUT || status == 502 || status == 503
               || status == 504;
    }

    // What the user is shown; both descriptions are the message.
    QString description() const { return message; }
    QString localizedDescription() const { return message; }

    const char *what() const noexcept override
    {
        whatText = message.toUtf8();
        return whatText.constData();
    }

    friend bool operator==(const ApiException &a, const ApiException &b)
    {
        return a.status == b.status && a.code == b.code && a.message == b.message
               && a.dataBusinessId == b.dataBusinessId && a.dataBusinessName == b.dataBusinessName
               && a.dataId == b.dataId && a.dataField == b.dataField && a.dataTitle == b.dataTitle
               && a.dataLine == b.dataLine && a.dataButton == b.dataButton;
    }

private:
    mutable QByteArray whatText;
};
