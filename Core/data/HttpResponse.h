#pragma once

#include "Core/data/DataLayer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One answer as it reached the request path: the status, the body and the
// headers the program reads. Built for every HTTP answer, whatever its status.
struct HttpResponse
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    int status = 0;
    QByteArray bytes;                  // empty when none came
    std::optional<QString> disposition; // "Content-Disposition"
    std::optional<QString> type;        // "Content-Type"
    qint64 emailed = 0;                 // "X-Report-Emailed", 0 when absent or not a number
    bool cut = false;                   // "X-Pelvo-Cut" is exactly "1"
    QStringList failed;                 // "X-Report-Failed", pieces trimmed, empty ones dropped
    QList<std::pair<QString, QString>> zipLeft; // "X-Zip-Left-Out": (name, reason) per file
    Headers headers;                    // all of them, as the network layer gave them

    static HttpResponse of(int status, QByteArray bytes, Headers headers);

    // Every value of the header, its name matched in any case, in the order the
    // network layer lists them. Repeated lines come joined into one value (with
    // "\n" for "Set-Cookie", ", " for the others), as the network layer gives them.
    static QStringList headerValues(const Headers &headers, QByteArrayView name);
    std::optional<QString> first(QByteArrayView name) const;

    // The files a ZIP package left out, from the header's Base64 JSON array of
    // {"name","reason"} objects; anything unreadable gives an empty list.
    static QList<std::pair<QString, QString>> zipLeftOf(const std::optional<QString> &header);
};
