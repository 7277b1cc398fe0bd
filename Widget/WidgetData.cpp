/*
 * Parses the widget data file into a plain struct and formats single figures from it. read() loads
 * the bytes under the size limit and passes them to of(); a failure in either gives a default
 * struct with readable false.
 */
#include "WidgetData.h"

#include "Core/LocalFile.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

WidgetData WidgetData::of(const QByteArray &bytes)
{
    WidgetData data;
    if (bytes.size() > MAX_BYTES)
        return data;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return data;
    const QJsonObject o = doc.object();
    // Readable means only that the root is an object: missing or wrongly typed fields become an
    // empty text, false or an empty object.
    data.readable = true;
    data.lang = o.value(QStringLiteral("lang")).toString();
    data.signedOut = o.value(QStringLiteral("signedOut")).toBool();
    data.summary = o.value(QStringLiteral("data")).toObject();
    return data;
}

WidgetData WidgetData::read(const QString &path)
{
    const LocalFile::Result file = LocalFile::read(path, MAX_BYTES);
    return file.failure ? WidgetData() : of(file.bytes);
}

QString WidgetData::shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return QString();
        // 12 gives "12" and 12.5 gives "12.50".
        return QString::number(number, 'f', number == std::trunc(number) ? 0 : 2);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("✓") : QStringLiteral("✗");
    case QJsonValue::Array:
        return QString::number(value.toArray().size());
    default:
        return QString();
    }
}
