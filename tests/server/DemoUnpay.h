#pragma once

// A cancelled or voided receipt gives back what it paid: each document it paid owes
// again exactly what its payment took, no more (another receipt's payment stays), and
// drops its link to that receipt. One rule for every business's receipts.

#include "tests/server/DemoMoney.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>

inline void demoUnpay(QJsonObject &paid, const QString &receiptId, qint64 amount)
{
    paid.insert(QStringLiteral("paidTotal"),
                demoAmount(std::max<qint64>(0, demoAgorot(paid.value(QStringLiteral("paidTotal"))) - amount)));
    QJsonArray kept;
    for (const QJsonValue &v : paid.value(QStringLiteral("links")).toArray()) {
        if (v.toObject().value(QStringLiteral("id")).toString() != receiptId)
            kept.append(v);
    }
    paid.insert(QStringLiteral("links"), kept);
}
