#pragma once

// Records for the home and list tests, written as the server would send them.

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace HomeTest {

inline JObj jobj(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

// A document from its JSON members (without braces).
inline Doc doc(const QByteArray &members)
{
    return Doc::of(jobj("{" + members + "}"));
}

inline Expense expense(const QByteArray &members)
{
    return Expense::of(jobj("{" + members + "}"));
}

inline Decimal dec(const char *text)
{
    return *Decimal::strict(QLatin1StringView(text));
}

inline QStringList ids(const QList<Doc> &docs)
{
    QStringList out;
    for (const Doc &d : docs)
        out.append(d.id);
    return out;
}

inline QString texts(const QList<Decimal> &values)
{
    QStringList out;
    for (const Decimal &d : values)
        out.append(d.normalized().toString());
    return out.join(u' ');
}

} // namespace HomeTest
