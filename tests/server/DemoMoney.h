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

// The payment row on which a receipt records the tax its client withheld at source:
// part of what the client paid, though no money came in for it.
inline constexpr char DEMO_WITHHOLDING_METHOD[] = "withholding";
inline QString demoWithholdingName()
{
    return QStringLiteral("ניכוי במקור");
}

// The name a payment method's key is shown by, as the catalogue and the lists name
// it; empty for a key the demo does not know.
inline QString demoMethodName(const QString &key)
{
    if (key == QLatin1String(DEMO_WITHHOLDING_METHOD))
        return demoWithholdingName();
    if (key == u"transfer" || key == u"bank")
        return QStringLiteral("העברה בנקאית");
    if (key == u"cash")
        return QStringLiteral("מזומן");
    if (key == u"cheque")
        return QStringLiteral("צ׳ק");
    if (key == u"credit")
        return QStringLiteral("כרטיס אשראי");
    if (key == u"bit")
        return QStringLiteral("ביט");
    return {};
}

// The agorot of an amount, written as text or as a number.
inline qint64 demoAgorot(const QJsonValue &v)
{
    return qRound64((v.isString() ? v.toString().toDouble() : v.toDouble()) * 100);
}

// An amount as the reports and their files show it: the sign, the shekel sign,
// the thousands grouped, two decimals ("₪12,400.00").
inline QString demoShekels(qint64 agorot)
{
    const qint64 a = agorot < 0 ? -agorot : agorot;
    QString whole = QString::number(a / 100);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return QString(agorot < 0 ? QStringLiteral("-") : QString()) + QChar(0x20AA) + whole + u'.'
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}
