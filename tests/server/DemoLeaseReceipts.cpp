#include "tests/server/DemoLeases.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"

#include <QJsonArray>

#include <algorithm>

// A receipt of the landlord issued for its leases' bills, and taken back.

namespace {

// Whether the lease's month was marked by hand: it keeps its mark.
bool byHandAt(const QJsonObject &lease, const QString &period)
{
    for (const QJsonValue &v : lease.value("months").toArray()) {
        if (v.toObject().value("period").toString() == period && v.toObject().value("kind").toString() != u"debt")
            return v.toObject().contains("marked");
    }
    return false;
}

} // namespace

void DemoLeases::receiptIssued(const QJsonObject &receipt, const QStringList &bills)
{
    const QString receiptId = receipt.value("id").toString();
    if (receipts.contains(receiptId))
        return;
    lease(QString()); // made on first use
    receipts.insert(receiptId, {});
    const QString date = receipt.value("issueDate").toString(demoToday().toString(Qt::ISODate));
    const QJsonObject receiptRef{{"id", receiptId},
                                 {"type", "receipt"},
                                 {"typeName", receipt.value("typeName").toString(QStringLiteral("קבלה"))},
                                 {"number", QString::number(receipt.value("number").toInteger())},
                                 {"status", "issued"},
                                 {"date", date}};
    qint64 money = demoAgorot(receipt.value("paidTotal"));
    QList<ReceiptPart> parts;
    for (const QString &bill : bills) {
        const auto at = money > 0 ? docAt(bill) : std::nullopt;
        if (!at)
            continue;
        QJsonObject *x = lease(at->first);
        QJsonArray months = x->value("months").toArray();
        for (int k = 0; k < months.size() && money > 0; ++k) {
            QJsonObject m = months.at(k).toObject();
            if (m.value("period").toString() != at->second || m.value("kind").toString() == u"debt")
                continue;
            QJsonArray docs = m.value("docs").toArray();
            qint64 take = 0;
            for (int d = 0; d < docs.size(); ++d) {
                QJsonObject ref = docs.at(d).toObject();
                const qint64 left = demoAgorot(ref.value("open"));
                if (ref.value("id").toString() != bill || ref.value("type").toString() != u"proforma"
                    || ref.value("status").toString() != u"issued" || left <= 0)
                    continue;
                take = std::min(left, money);
                ref.insert("open", demoAmount(left - take));
                docs[d] = ref;
            }
            if (take <= 0)
                continue;
            money -= take;
            if (changeDocument) {
                changeDocument(bill, [take](QJsonObject &doc) {
                    doc.insert("paidTotal", demoAmount(demoAgorot(doc.value("paidTotal")) + take));
                });
            }
            // The rent came in on the receipt's day; the month is paid once all of it has.
            const qint64 paid = demoAgorot(m.value("paid")) + take;
            m.insert("paid", demoAmount(paid));
            m.insert("paidOn", date);
            if (paid >= demoAgorot(m.value("amount"))) {
                m.insert("status", "ok");
                m.remove("lateDays");
            }
            QJsonObject mine = receiptRef;
            mine.insert("amount", demoAmount(take));
            docs.append(mine);
            // The tax invoice of what the receipt took: the month's income, issued with
            // the receipt and paid by it, so the rent counts once.
            const QString invoiceId = QStringLiteral("dgr-%1").arg(nextIssued++);
            const QString number = QString::number(nextNumber ? nextNumber(QStringLiteral("tax_invoice")) : 0);
            const QJsonObject invoice{{"id", invoiceId},
                                      {"type", "tax_invoice"},
                                      {"typeName", QStringLiteral("חשבונית מס")},
                                      {"number", number},
                                      {"status", "issued"},
                                      {"amount", demoAmount(take)},
                                      {"pays", demoAmount(take)},
                                      {"date", date}};
            seedRentDoc(*x, m, invoice);
            if (changeDocument) {
                changeDocument(invoiceId, [&receiptId](QJsonObject &doc) {
                    doc.insert("basedOnId", receiptId);
                    doc.remove("dueDate");
                });
            }
            docs.append(invoice);
            m.insert("docs", docs);
            months[k] = m;
            parts.append({at->first, at->second, bill, invoiceId, take});
        }
        x->insert("months", months);
        roll(*x, demoToday());
        changed.insert(at->first);
    }
    receipts.insert(receiptId, parts);
}

void DemoLeases::receiptCancelled(const QString &receiptId)
{
    const QList<ReceiptPart> parts = receipts.take(receiptId);
    for (const ReceiptPart &part : parts) {
        QJsonObject *x = lease(part.lease);
        if (!x)
            continue;
        const std::optional<QJsonObject> note =
            credit ? credit(*x, part.invoice, QStringLiteral("הקבלה בוטלה")) : std::nullopt;
        QJsonArray months = x->value("months").toArray();
        for (int k = 0; k < months.size(); ++k) {
            QJsonObject m = months.at(k).toObject();
            if (m.value("period").toString() != part.period || m.value("kind").toString() == u"debt")
                continue;
            // The bill waits again for what the receipt paid of it; a month marked by
            // hand since keeps its mark, its invoice-receipts making up what it says.
            const bool byHand = m.contains("marked");
            QJsonArray docs = m.value("docs").toArray();
            for (int d = 0; d < docs.size(); ++d) {
                QJsonObject ref = docs.at(d).toObject();
                const QString id = ref.value("id").toString();
                if (id == part.bill && !byHand)
                    ref.insert("open", demoAmount(demoAgorot(ref.value("open")) + part.amount));
                else if (id == receiptId)
                    ref.insert("status", "cancelled");
                else if (id == part.invoice && note)
                    ref.insert("status", "cancelled");
                docs[d] = ref;
            }
            if (note)
                docs.append(*note);
            m.insert("docs", docs);
            if (byHand) {
                settleDocs(*x, m, !m.value("before").toBool(), true);
                months[k] = m;
                continue;
            }
            const qint64 paid = std::max<qint64>(0, demoAgorot(m.value("paid")) - part.amount);
            m.insert("paid", demoAmount(paid));
            if (paid == 0)
                m.remove("paidOn");
            if (paid < demoAgorot(m.value("amount")) && m.value("status").toString() == u"ok")
                m.insert("status", "wait"); // late again once past its pay day
            months[k] = m;
        }
        x->insert("months", months);
        if (changeDocument && !byHandAt(*x, part.period)) {
            changeDocument(part.bill, [&part](QJsonObject &doc) {
                doc.insert("paidTotal", demoAmount(std::max<qint64>(0, demoAgorot(doc.value("paidTotal")) - part.amount)));
            });
        }
        roll(*x, demoToday());
        changed.insert(part.lease);
    }
}
