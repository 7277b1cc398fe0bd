#pragma once

// Helpers shared by the tests of the document records: reading fixtures and
// turning record values into lines of text, so a mismatch names the field.

#include "Core/Decimal.h"
#include "Core/HeapOptional.h"
#include "core/data/records/ModelBasics.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

inline JObj parseObj(QByteArrayView json)
{
    const auto o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("fixture is not a JSON object: %s", QByteArray(json.data(), json.size()).constData());
    return *o;
}

// A file under tests/data/records.
inline QByteArray fixtureBytes(const QString &name)
{
    QFile f(qEnvironmentVariable("PELVO_TEST_DATA") + u"/records/" + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(f.fileName()));
    return f.readAll();
}

inline JObj fixture(const QString &name)
{
    return parseObj(fixtureBytes(name));
}

// The text form of a field's value: texts quoted, absent values "none", decimals
// normalised, lists in brackets. Records add their own showValue overloads (found
// by argument-dependent lookup, so they may come after these templates).
inline QString showValue(const QString &s) { return u'"' + s + u'"'; }
inline QString showValue(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString showValue(qint64 n) { return QString::number(n); }
inline QString showValue(const Decimal &d) { return d.normalized().toString(); }
inline QString showValue(const LocalDate &d) { return d.toString(); }
inline QString showValue(const QStringList &l)
{
    QStringList parts;
    for (const auto &s : l)
        parts.append(showValue(s));
    return u'[' + parts.join(u", ") + u']';
}
inline QString showValue(const QMap<QString, QString> &m)
{
    QStringList parts;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        parts.append(it.key() + u':' + showValue(it.value()));
    return u'{' + parts.join(u", ") + u'}';
}
template<class T>
QString showValue(const std::optional<T> &v)
{
    return v ? showValue(*v) : QStringLiteral("none");
}
template<class T>
QString showValue(const HeapOptional<T> &v)
{
    return v ? showValue(*v) : QStringLiteral("none");
}
template<class T>
QString showValue(const QList<T> &l)
{
    QStringList parts;
    for (const auto &e : l)
        parts.append(showValue(e));
    return u'[' + parts.join(u", ") + u']';
}

// Collects "name=value" lines; F(record, field) adds one.
struct Lines
{
    QStringList lines;
    template<class T>
    void add(const char *name, const T &value)
    {
        lines.append(QString::fromLatin1(name) + u'=' + showValue(value));
    }
    // The value of one field, for table rows that look at a single field.
    QString value(const QString &name) const
    {
        for (const auto &l : lines) {
            if (l.startsWith(name + u'='))
                return l.mid(name.size() + 1);
        }
        return QStringLiteral("<no such field>");
    }
};
#define F(rec, field) out.add(#field, rec.field)
