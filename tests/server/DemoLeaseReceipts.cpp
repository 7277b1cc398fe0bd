#include "tests/server/DemoLeases.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoUninvoiced.h"
#include "tests/server/DemoUnpay.h"

#include <QJsonArray>

#include <algorithm>

// A receipt of the landlord issued for its leases' bills, and taken back.

namespace {

// Whether the month was marked paid by hand: it keeps its mark. A month marked not
// paid owes its rent as any other, and a receipt's money comes and goes from it.
bool paidByHand(const QJsonObject &month)
{
    return month.value("marked").toBool();
}

// The month whose documents hold the document, -1 for none.
int monthHolding(const QJsonArray &months, const QString &docId)
{
    for (int k = 0; k < months.size(); ++k) {
        for (const QJsonValue &d : months.at(k).toObject().value("docs").toArray()) {
            if (d.toObject().value("id").toString() == docId)
                return int(k);
        }
    }
    return -1;
}

const char *const TITLE_MONTHS[] = {"ינואר", "פברואר", "מרץ",    "אפריל",   "מאי",    "יוני",
                                    "יולי",  "אוגוסט", "ספטמבר", "אוקטובר", "נובמבר", "דצמבר"};

// The rent month a document's title names, as the editor's rent month writes it:
// "שכר דירה, מרץ 2025" (a span goes on after it) is "2025-03", "שכר דירה, חוב קודם"
// or "שכר דירה, חוב מלפני …" the opening debt ("debt"); any other title none.
QString periodOfTitle(const QString &title)
{
    if (!title.startsWith(QStringLiteral("שכר דירה")))
        return {};
    QString plain = title;
    plain.remove(u',');
    const QStringList words = plain.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 4)
        return {};
    if (words.at(2) == QStringLiteral("חוב") && (words.at(3) == QStringLiteral("מלפני") || words.at(3) == QStringLiteral("קודם")))
        return QStringLiteral("debt");
    for (int m = 0; m < 12; ++m) {
        if (words.at(2) != QString::fromUtf8(TITLE_MONTHS[m]))
            continue;
        bool number = false;
        const int year = words.at(3).toInt(&number);
        return number && year > 0 && year <= 9999 ? QString::asprintf("%04d-%02d", year, m + 1) : QString();
    }
    return {};
}

// The month of the period ("debt": the opening debt), -1 for none.
int monthOfPeriod(const QJsonArray &months, const QString &period)
{
    const bool debt = period == u"debt";
    for (int k = 0; k < months.size(); ++k) {
        const QJsonObject m = months.at(k).toObject();
        if ((m.value("kind").toString() == u"debt") == debt && (debt || m.value("period").toString() == period))
            return k;
    }
    return -1;
}

} // namespace

QList<DemoLeases::Named> DemoLeases::monthsNamed(const QJsonObject &receipt)
{
    const QString period = periodOfTitle(receipt.value("title").toString());
    const QString client = receipt.value("clientId").toString();
    if (period.isEmpty() || client.isEmpty())
        return {};
    lease(QString()); // made on first use
    // The tenant's running leases in the rentals page's order (rg-2 before rg-10);
    // of a tenant of two, the one whose named months still owe.
    QStringList ids;
    for (auto it = leases.cbegin(); it != leases.cend(); ++it) {
        if (it->value("clientId").toString() == client && it->value("active").toBool())
            ids.append(it.key());
    }
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    QList<Named> paidUp;
    for (const QString &id : std::as_const(ids)) {
        const QJsonObject *x = lease(id);
        if (!x)
            continue;
        const QJsonArray months = x->value("months").toArray();
        const bool debt = period == u"debt";
        const int every = debt ? 1 : std::max(1, x->value("payEvery").toInt(1));
        const QDate first = QDate::fromString(period + u"-01", Qt::ISODate);
        QList<Named> named;
        bool owes = false;
        for (int n = 0; n < every; ++n) {
            const QString p = debt ? period : first.addMonths(n).toString(QStringLiteral("yyyy-MM"));
            const int k = monthOfPeriod(months, p);
            if (k < 0 && !debt && canMakeAhead(*x, p)) {
                // Rent paid or billed ahead of its month: the month is made for it.
                named.append({id, p, QString()});
                owes = true;
                continue;
            }
            if (k < 0)
                continue;
            const QJsonObject m = months.at(k).toObject();
            owes = owes || demoAgorot(m.value("paid")) < demoAgorot(m.value("amount"));
            QString bill;
            for (const QJsonValue &v : m.value("docs").toArray()) {
                const QJsonObject d = v.toObject();
                if (bill.isEmpty() && (d.value("type").toString() == u"proforma" || d.contains("bills"))
                    && d.value("status").toString() == u"issued" && demoAgorot(d.value("open")) > 0)
                    bill = d.value("id").toString();
            }
            named.append({id, p, bill});
        }
        if (owes)
            return named;
        if (paidUp.isEmpty())
            paidUp = named;
    }
    return paidUp;
}

bool DemoLeases::namesMonth(const QJsonObject &receipt)
{
    return !monthsNamed(receipt).isEmpty();
}

std::optional<qint64> DemoLeases::payOtherInvoice(const QString &receiptId, const QString &id, qint64 money)
{
    // Any other invoice of the business (a repair charged to a tenant, a charge
    // billed on its own document, one the user made): the receipt pays it as the
    // other businesses' receipts pay theirs, up to what it still owes. A tax
    // invoice is the tax document of what the receipt took, so the receipt has that
    // much less to invoice and makes none for it; both carry the link either way.
    const std::optional<QJsonObject> invoice = documentOf ? documentOf(id) : std::nullopt;
    const std::optional<QJsonObject> receipt = documentOf ? documentOf(receiptId) : std::nullopt;
    if (!invoice || !receipt || !changeDocument || invoice->value("status").toString() != u"issued")
        return std::nullopt;
    const QString type = invoice->value("type").toString();
    if (type != u"tax_invoice" && type != u"proforma")
        return std::nullopt;
    const qint64 owes = demoAgorot(invoice->value("total")) - demoAgorot(invoice->value("paidTotal"));
    const qint64 take = std::min(owes, money);
    if (take <= 0)
        return std::nullopt;
    linkPayment(*receipt, *invoice, take);
    return take;
}

void DemoLeases::linkPayment(const QJsonObject &receipt, const QJsonObject &invoice, qint64 take)
{
    if (!changeDocument)
        return;
    const QString type = invoice.value("type").toString();
    const auto linkTo = [take](const QJsonObject &other, const char *kind) {
        return QJsonObject{{"id", other.value("id")}, {"type", other.value("type")}, {"typeName", other.value("typeName")},
                           {"number", QString::number(other.value("number").toInteger())},
                           {"currency", other.value("currency").toString(QStringLiteral("ILS"))},
                           {"kind", QLatin1String(kind)}, {"amount", demoAmount(take)}};
    };
    const QJsonObject toReceipt = linkTo(receipt, "paidBy");
    changeDocument(invoice.value("id").toString(), [&](QJsonObject &doc) {
        doc.insert("paidTotal", demoAmount(demoAgorot(doc.value("paidTotal")) + take));
        QJsonArray links = doc.value("links").toArray();
        links.append(toReceipt);
        doc.insert("links", links);
    });
    // A payment demand (a proforma) is paid the same, its money still waiting on the
    // receipt for a tax invoice.
    const QJsonObject toInvoice = linkTo(invoice, "pays");
    changeDocument(receipt.value("id").toString(), [&](QJsonObject &doc) {
        if (type == u"tax_invoice")
            demoInvoiceUninvoiced(doc, take);
        QJsonArray links = doc.value("links").toArray();
        links.append(toInvoice);
        doc.insert("links", links);
    });
}

bool DemoLeases::ownDocument(const QString &id) const
{
    return id.startsWith(QLatin1String(seeded ? "dg" : "ds"));
}

bool DemoLeases::invoiceIssued(const QJsonObject &invoice)
{
    const QString invoiceId = invoice.value("id").toString();
    if (invoice.value("type").toString() != u"tax_invoice" || invoice.value("status").toString() != u"issued"
        || !invoice.value("basedOnId").toString().isEmpty() || billedBy.contains(invoiceId) || ownDocument(invoiceId)
        || making) // what is published while the leases are made is theirs
        return false;
    const QList<Named> named = monthsNamed(invoice);
    if (named.isEmpty())
        return false;
    billedBy.insert(invoiceId, {});
    const QString date = invoice.value("issueDate").toString(demoToday().toString(Qt::ISODate));
    qint64 money = demoAgorot(invoice.value("total"));
    for (const Named &target : named) {
        if (money <= 0)
            break;
        QJsonObject *x = lease(target.lease);
        if (!x)
            continue;
        makeAhead(*x, target.period);
        QJsonArray months = x->value("months").toArray();
        const int k = monthOfPeriod(months, target.period);
        if (k < 0)
            continue;
        QJsonObject m = months.at(k).toObject();
        QJsonArray docs = m.value("docs").toArray();
        // What the month still owes that no other invoice of it bills already.
        qint64 billed = 0;
        for (const QJsonValue &v : docs) {
            const QJsonObject d = v.toObject();
            if (d.contains("bills") && d.value("status").toString() == u"issued")
                billed += demoAgorot(d.value("open"));
        }
        const qint64 take =
            std::min(demoAgorot(m.value("amount")) - demoAgorot(m.value("paid")) - billed, money);
        if (take <= 0)
            continue;
        money -= take;
        docs.append(QJsonObject{{"id", invoiceId},
                                {"type", "tax_invoice"},
                                {"typeName", invoice.value("typeName").toString(QStringLiteral("חשבונית מס"))},
                                {"number", QString::number(invoice.value("number").toInteger())},
                                {"status", "issued"},
                                {"amount", demoAmount(take)},
                                {"open", demoAmount(take)},
                                {"bills", demoAmount(take)},
                                {"date", date}});
        m.insert("docs", docs);
        months[k] = m;
        x->insert("months", months);
        billedBy[invoiceId].append(target.lease);
        roll(*x, demoToday());
        changed.insert(target.lease);
    }
    return !billedBy.value(invoiceId).isEmpty();
}

void DemoLeases::invoiceCancelled(const QString &invoiceId)
{
    QStringList held = billedBy.take(invoiceId);
    held.removeDuplicates();
    for (const QString &leaseId : std::as_const(held)) {
        QJsonObject *x = lease(leaseId);
        if (!x)
            continue;
        QJsonArray months = x->value("months").toArray();
        for (int k = 0; k < months.size(); ++k) {
            QJsonObject m = months.at(k).toObject();
            QJsonArray docs = m.value("docs").toArray();
            for (int d = 0; d < docs.size(); ++d) {
                QJsonObject ref = docs.at(d).toObject();
                if (ref.value("id").toString() != invoiceId)
                    continue;
                ref.insert("status", "cancelled");
                ref.insert("open", demoAmount(0));
                docs[d] = ref;
            }
            m.insert("docs", docs);
            months[k] = m;
        }
        x->insert("months", months);
        // What it billed and no receipt paid is owed on a bill dated today.
        roll(*x, demoToday(), true);
        changed.insert(leaseId);
    }
}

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
    // What it names, in order; naming none, the months its title names.
    QList<Named> targets;
    for (const QString &bill : bills)
        targets.append({QString(), QString(), bill});
    if (bills.isEmpty())
        targets = monthsNamed(receipt);
    for (const Named &target : std::as_const(targets)) {
        if (money <= 0)
            break;
        const QString &bill = target.bill;
        QString leaseId = target.lease;
        if (!bill.isEmpty()) {
            const auto at = docAt(bill);
            if (!at) {
                if (const std::optional<qint64> take = payOtherInvoice(receiptId, bill, money)) {
                    money -= *take;
                    parts.append({QString(), QString(), bill, QString(), *take});
                }
                continue;
            }
            leaseId = at->first;
        }
        QJsonObject *x = lease(leaseId);
        if (!x)
            continue;
        if (bill.isEmpty())
            makeAhead(*x, target.period);
        QJsonArray months = x->value("months").toArray();
        // The month whose documents hold the bill, whatever month it is: this one, an
        // earlier one, one from before the lease was tracked that owes its rent, or
        // the lease's opening debt; a month not billed yet, by its period.
        const int k = bill.isEmpty() ? monthOfPeriod(months, target.period) : monthHolding(months, bill);
        if (k < 0)
            continue;
        QJsonObject m = months.at(k).toObject();
        QJsonArray docs = m.value("docs").toArray();
        qint64 take = 0;
        bool invoiced = false; // the bill is the month's own tax invoice
        if (bill.isEmpty())
            take = std::min(std::max<qint64>(0, demoAgorot(m.value("amount")) - demoAgorot(m.value("paid"))), money);
        for (int d = 0; d < docs.size() && !bill.isEmpty(); ++d) {
            QJsonObject ref = docs.at(d).toObject();
            const qint64 left = demoAgorot(ref.value("open"));
            if (ref.value("id").toString() != bill || (ref.value("type").toString() != u"proforma" && !ref.contains("bills"))
                || ref.value("status").toString() != u"issued" || left <= 0)
                continue;
            take = std::min(left, money);
            invoiced = ref.contains("bills");
            ref.insert("open", demoAmount(left - take));
            docs[d] = ref;
        }
        if (take <= 0)
            continue;
        money -= take;
        const std::optional<QJsonObject> billed = invoiced && documentOf ? documentOf(bill) : std::nullopt;
        if (billed) {
            linkPayment(receipt, *billed, take);
        } else if (changeDocument && !bill.isEmpty()) {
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
        if (billed) {
            // The month's tax invoice is its income already: the receipt records the payment.
            m.insert("docs", docs);
            months[k] = m;
            parts.append({leaseId, m.value("period").toString(), bill, QString(), take});
            x->insert("months", months);
            roll(*x, demoToday());
            changed.insert(leaseId);
            continue;
        }
        // The tax invoice of what the receipt took: the month's income, issued with
        // the receipt and paid by it, so the rent counts once.
        const QString invoiceId = docId("r", nextIssued++);
        const QString number = QString::number(nextNumber ? nextNumber(QStringLiteral("tax_invoice")) : 0);
        QJsonObject invoice{{"id", invoiceId},
                                  {"type", "tax_invoice"},
                                  {"typeName", QStringLiteral("חשבונית מס")},
                                  {"number", number},
                                  {"status", "issued"},
                                  {"amount", demoAmount(take)},
                                  {"pays", demoAmount(take)},
                                  {"date", date}};
        if (m.contains("title"))
            invoice.insert("title", m.value("title")); // the opening debt's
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
        parts.append({leaseId, m.value("period").toString(), bill, invoiceId, take});
        x->insert("months", months);
        roll(*x, demoToday());
        changed.insert(leaseId);
    }
    receipts.insert(receiptId, parts);
}

void DemoLeases::receiptCancelled(const QString &receiptId, const QString &status)
{
    const QList<ReceiptPart> parts = receipts.take(receiptId);
    for (const ReceiptPart &part : parts) {
        if (part.lease.isEmpty()) {
            // Another invoice waits again for what the receipt paid of it.
            if (changeDocument) {
                changeDocument(part.bill, [&](QJsonObject &doc) { demoUnpay(doc, receiptId, part.amount); });
            }
            continue;
        }
        QJsonObject *x = lease(part.lease);
        if (!x)
            continue;
        const std::optional<QJsonObject> note =
            credit ? credit(*x, part.invoice, QStringLiteral("הקבלה בוטלה")) : std::nullopt;
        QJsonArray months = x->value("months").toArray();
        // A month the receipt paid before it was billed holds the receipt.
        const int k = monthHolding(months, part.bill.isEmpty() ? receiptId : part.bill);
        if (k < 0)
            continue;
        QJsonObject m = months.at(k).toObject();
        // The bill waits again for what the receipt paid of it; a month marked paid by
        // hand since keeps its mark, its invoice-receipts making up what it says.
        const bool byHand = paidByHand(m);
        QJsonArray docs = m.value("docs").toArray();
        bool invoiced = false; // what it paid was the month's own tax invoice
        for (int d = 0; d < docs.size(); ++d) {
            QJsonObject ref = docs.at(d).toObject();
            const QString id = ref.value("id").toString();
            invoiced = invoiced || (id == part.bill && ref.contains("bills"));
            if (id == part.bill && !byHand)
                ref.insert("open", demoAmount(demoAgorot(ref.value("open")) + part.amount));
            else if (id == receiptId)
                ref.insert("status", status);
            else if (id == part.invoice && note)
                ref.insert("status", "cancelled");
            docs[d] = ref;
        }
        if (note)
            docs.append(*note);
        m.insert("docs", docs);
        if (byHand) {
            settleDocs(*x, m, !m.value("before").toBool(), true);
        } else {
            const qint64 paid = std::max<qint64>(0, demoAgorot(m.value("paid")) - part.amount);
            m.insert("paid", demoAmount(paid));
            if (paid == 0)
                m.remove("paidOn");
            // Late again once past its pay day; the opening debt, at once.
            if (paid < demoAgorot(m.value("amount")) && m.value("status").toString() == u"ok")
                m.insert("status", m.value("kind").toString() == u"debt" ? "late" : "wait");
        }
        months[k] = m;
        x->insert("months", months);
        if (changeDocument && invoiced) {
            changeDocument(part.bill, [&](QJsonObject &doc) { demoUnpay(doc, receiptId, part.amount); });
        } else if (changeDocument && !byHand && !part.bill.isEmpty()) {
            changeDocument(part.bill, [&part](QJsonObject &doc) {
                doc.insert("paidTotal", demoAmount(std::max<qint64>(0, demoAgorot(doc.value("paidTotal")) - part.amount)));
            });
        }
        roll(*x, demoToday());
        changed.insert(part.lease);
    }
}
