#pragma once

// Helpers shared by the tests of the account, business and report records.

#include "Core/Json.h"
#include "core/data/records/ModelBasics.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <functional>

#include <optional>


inline JObj jobj(QByteArrayView json)
{
    const auto o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("fixture is not a JSON object: %s", QByteArray(json.data(), json.size()).constData());
    return *o;
}

// A JSON fixture under tests/data/records.
inline JObj fixtureObj(const QString &name)
{
    QFile f(qEnvironmentVariable("PELVO_TEST_DATA") + u"/records/" + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(f.fileName()));
    return jobj(f.readAll());
}
