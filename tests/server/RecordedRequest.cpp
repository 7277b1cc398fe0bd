/*
 * Computes its answers from the stored target, header list and body on each call and keeps
 * nothing, so a changed field shows in the next call.
 */
#include "tests/server/RecordedRequest.h"

#include <QJsonDocument>
#include <QUrlQuery>

QByteArray RecordedRequest::path() const
{
    const qsizetype mark = target.indexOf('?');
    // Only the first "?" splits: "/a?x=1?y" has path "/a" and query "x=1?y".
    return mark < 0 ? target : target.left(mark);
}

QByteArray RecordedRequest::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QString RecordedRequest::queryItem(const QString &key) const
{
    // The query is split into items while still encoded and the value decoded afterwards, so a
    // "%26" inside a value does not end it.
    const QUrlQuery items(QString::fromUtf8(query()));
    return items.queryItemValue(key, QUrl::FullyDecoded);
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &line : headers) {
        if (line.first.compare(name, Qt::CaseInsensitive) == 0)
            return line.second;
    }
    return {};
}

QList<QByteArray> RecordedRequest::headerValues(const QByteArray &name) const
{
    QList<QByteArray> values;
    for (const auto &line : headers) {
        if (line.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(line.second);
    }
    return values;
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &line : headers) {
        if (line.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QByteArray> RecordedRequest::headerNames() const
{
    QList<QByteArray> names;
    names.reserve(headers.size());
    for (const auto &line : headers)
        names.append(line.first);
    return names;
}

QJsonObject RecordedRequest::json() const
{
    // Text that does not parse and a top-level array both give an empty object, just like a body
    // of "{}".
    return QJsonDocument::fromJson(body).object();
}
