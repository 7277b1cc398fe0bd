#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The keys the transport gives keyed writes (WriteRow::Retry::keyed): one per
// content, a content being the write's method, path and body together (as one
// digest), until an attempt of it is made. A write of a content sent while an
// earlier attempt of it is out, or after one that failed in any way (its answer
// lost, a gateway's 502 or 504, a refusal, a server error), carries that
// attempt's key: what the server may have made is made once, and what it refused
// it takes afresh (a server binds a key only to a write it made). Once an attempt
// was made (answered with a success), the content's next write is a new one with
// a new key: the same two hours entered twice on purpose are two entries. A
// content sent before keeps its key whatever was sent between: 2 h lost, 3 h
// refused, 2 h again is the first write once more. Another content or path never
// shares a key, so the server never answers an edited write with what it made of
// an earlier one.
//
// Held by the transport; main thread only. At most HELD contents are held, the
// oldest let go first.
class WriteKeys
{
public:
    static constexpr qsizetype HELD = 1024;

    // The key of a write of the content.
    QString of(const QByteArray &content);
    // An attempt of the content was made: the next write of it is a new one.
    void made(const QByteArray &content);
    // An attempt was not made, as far as is known: the content keeps the key it
    // went with, also when another attempt of it was made meanwhile.
    void keep(const QByteArray &content, const QString &key);
    // The contents whose key is held (tests).
    qsizetype held() const { return keys.size(); }

private:
    QHash<QByteArray, QString> keys;
    QList<QByteArray> order; // oldest first
};
