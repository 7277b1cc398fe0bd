#pragma once

// What every record test of this folder may need: exact decimals, their text in
// QCOMPARE's failure messages, the bytes a writer puts on the wire, and the meta
// types of the values several files' data tables carry. Defined once here, since the
// folder's files are compiled together in batches.

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Bank.h"

#include <QByteArray>
#include <QMetaType>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(JObj)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(BankTx)

inline Decimal dec(const char *text)
{
    const auto d = Decimal::strict(QLatin1StringView(text));
    if (!d)
        qFatal("bad decimal in test: %s", text);
    return *d;
}

inline char *toString(const Decimal &d)
{
    return qstrdup(d.toString().toUtf8().constData());
}

// The compact text of a written body, the bytes that go on the wire.
inline QByteArray wire(const Json &body)
{
    return body.description();
}
