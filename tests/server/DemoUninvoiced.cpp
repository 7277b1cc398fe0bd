#include "tests/server/DemoUninvoiced.h"

#include "tests/server/DemoMoney.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <algorithm>

qint64 demoUninvoiced(const QJsonObject &receipt)
{
    // A tax invoice-receipt is its own tax invoice, and another document is none's
    // receipt: nothing of theirs waits.
    if (const QString type = receipt.value("type").toString(); !type.isEmpty() && type != u"receipt")
        return 0;
    return demoAgorot(receipt.contains("uninvoiced") ? receipt.value("uninvoiced") : receipt.value("paidTotal"));
}

qint64 demoUnapplied(const QJsonObject &receipt)
{
    // Read off the links in their order, so an unlink, a cancel or an undo that drops
    // one gives the money back here by itself. A tax invoice made from the receipt is
    // the tax document of its money: of what it took, the part that paid a demand
    // before was applied already.
    qint64 used = 0;
    qint64 demanded = 0; // applied to demands and waiting for a tax invoice still
    for (const QJsonValue &v : receipt.value("links").toArray()) {
        const QJsonObject l = v.toObject();
        const qint64 amount = std::max<qint64>(0, demoAgorot(l.value("amount")));
        if (l.value("kind").toString() != u"pays")
            continue;
        if (l.value("type").toString() != u"tax_invoice") {
            demanded += amount;
            used += amount;
        } else if (l.value("madeFromThis").toBool()) {
            const qint64 known = std::min(amount, demanded);
            demanded -= known;
            used += amount - known;
        } else {
            used += amount;
        }
    }
    const qint64 free = demoAgorot(receipt.value("paidTotal")) - used;
    return std::max<qint64>(0, std::min(free, demoUninvoiced(receipt)));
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
    QList<QJsonObject> made; // tax invoices made for some of its rows
    for (const QJsonValue &v : receipt.value("links").toArray()) {
        const QJsonObject l = v.toObject();
        if (l.value("kind").toString() != u"pays" || l.value("type").toString() != u"tax_invoice"
            || demoAgorot(l.value("amount")) <= 0)
            continue;
        invoices.append(QJsonObject{{"id", l.value("id")}, {"type", l.value("type")}, {"number", l.value("number")}});
        if (l.value("rows").isArray())
            made.append(l);
    }
    // The money the tax invoices took is what no longer waits (a hand-made link's part
    // counts as a named invoice's does).
    qint64 left = std::max<qint64>(0, demoAgorot(receipt.value("paidTotal")) - demoUninvoiced(receipt));
    QList<bool> covered(payments.size(), false);
    const auto amountAt = [&](qsizetype k) { return demoAgorot(payments[k].toObject().value("amount")); };
    // The rows a tax invoice was made for are its own, as far as its part goes.
    for (const QJsonObject &l : made) {
        qint64 part = std::min(left, demoAgorot(l.value("amount")));
        for (const QJsonValue &row : l.value("rows").toArray()) {
            for (qsizetype k = 0; k < payments.size(); ++k) {
                const qint64 amount = amountAt(k);
                if (covered[k] || payments[k].toObject().value("lineNo").toInteger() != row.toInteger() || amount <= 0
                    || amount > part)
                    continue;
                covered[k] = true;
                part -= amount;
                left -= amount;
            }
        }
    }
    // The rest of the money covers the other rows in their order, none after the first left out.
    for (qsizetype k = 0; k < payments.size(); ++k) {
        const qint64 amount = amountAt(k);
        if (covered[k])
            continue;
        if (amount <= 0 || amount > left)
            break;
        covered[k] = true;
        left -= amount;
    }
    for (qsizetype k = 0; k < payments.size(); ++k) {
        QJsonObject p = payments[k].toObject();
        if (covered[k]) {
            p.insert("covered", true);
            p.insert("invoicedBy", invoices);
        } else {
            p.remove("covered");
            p.remove("invoicedBy");
        }
        payments[k] = p;
    }
}
