#pragma once

// Helpers shared by the tests of the legal-case and rental records: JSON
// fixtures written inline, exact decimals, and the bytes a writer puts on the wire.

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "core/data/records/ModelBasics.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <optional>

inline JObj J(QByteArrayView json)
{
    const auto o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("fixture is not a JSON object: %s", QByteArray(json.data(), json.size()).constData());
    return *o;
}

inline Decimal D(const char *text)
{
    const auto d = Decimal::strict(QLatin1StringView(text));
    if (!d)
        qFatal("bad decimal in test: %s", text);
    return *d;
}

inline char *toString(const std::optional<Decimal> &d)
{
    return qstrdup(d ? d->toString().toUtf8().constData() : "none");
}

inline char *toString(const std::optional<qint64> &n)
{
    return qstrdup(n ? QByteArray::number(*n).constData() : "none");
}
