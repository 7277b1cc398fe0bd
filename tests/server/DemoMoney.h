#pragma once

// Money as the demo keeps it: whole agorot, written as the service writes amounts
// ("1234.50", "-0.05").

#include <QJsonValue>
#include <QString>

#include <QtGlobal>

inline QString demoAmount(qint64 agorot)
{
    const QString sign = agorot < 0 ? QStringLiteral("-") : QString();
    const qint64 a = agorot < 0 ? -agorot : agorot;
    return sign + QString::number(a / 100) + u'.' + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The agorot of an amount, written as text or as a number.
inline qint64 demoAgorot(const QJsonValue &v)
{
    return qRound64((v.isString() ? v.toString().toDouble() : v.toDouble()) * 100);
}
