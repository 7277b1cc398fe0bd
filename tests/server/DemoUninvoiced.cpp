#include "tests/server/DemoUninvoiced.h"

#include "tests/server/DemoMoney.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

qint64 demoUninvoiced(const QJsonObject &receipt)
{
    return demoAgorot(receipt.contains("uninvoiced") ? receipt.value("uninvoiced") : receipt.value("paidTotal"));
}

qint64 demoInvoiceUninvoiced(QJsonObject &receipt, qint64 amount)
{
    const qint64 free = demoUninvoiced(receipt);
    const qint64 part = std::max<qint64>(0, std::min(amount, free));
    receipt.insert("uninvoiced", demoAmount(free - part));
    return part;
}

void demoCoverPayments(const QJsonObject &receipt, QJsonArray &payments)
{
    QJsonArray invoices;
    for (const QJsonValue &v : receipt.value("links").toArray()) {
        const QJsonObject l = v.toObject();
        if (l.value("kind").toString() == u"pays" && l.value("type").toString() == u"tax_invoice"
            && demoAgorot(l.value("amount")) > 0)
            invoices.append(QJsonObject{{"id", l.value("id")}, {"type", l.value("type")}, {"number", l.value("number")}});
    }
    // The money the tax invoices took is what no longer waits (a hand-made link's part
    // counts as a named invoice's does).
    qint64 left = std::max<qint64>(0, demoAgorot(receipt.value("paidTotal")) - demoUninvoiced(receipt));
    for (qsizetype k = 0; k < payments.size(); ++k) {
        QJsonObject p = payments[k].toObject();
        const qint64 amount = demoAgorot(p.value("amount"));
        const bool covered = amount > 0 && amount <= left;
        if (covered) {
            left -= amount;
            p.insert("covered", true);
            p.insert("invoicedBy", invoices);
        } else {
            left = 0; // rows are covered in their order: none after the first left out
            p.remove("covered");
            p.remove("invoicedBy");
        }
        payments[k] = p;
    }
}
