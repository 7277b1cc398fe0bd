#include "tests/server/DemoBooks.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoReports.h"
#include "tests/server/DemoService.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <functional>

// The books' sales and costs are the business's own: each issued tax document and
// receipt its documents list holds, each expense record its expenses list holds, one
// entry each, in shekels as the reports count them. The entries follow the records
// as they are issued, cancelled, credited, added, changed or deleted; a closed year
// keeps what it was closed with.

namespace {

// Adds a line of an account's debit less credit; nothing for none.
void booksSourceLine(QList<DemoBooks::Line> &lines, const QString &account, qint64 debit, const QString &note = QString())
{
    if (debit != 0)
        lines.append(DemoBooks::Line{account, std::max<qint64>(debit, 0), std::max<qint64>(-debit, 0), note});
}

QString booksSourceTypeName(const QJsonObject &document)
{
    static const QHash<QString, QString> NAMES{
        {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")},
        {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס קבלה")},
        {QStringLiteral("credit_invoice"), QStringLiteral("חשבונית זיכוי")},
        {QStringLiteral("receipt"), QStringLiteral("קבלה")},
    };
    const QString type = document.value("type").toString();
    return NAMES.value(type, document.value("typeName").toString(type));
}

} // namespace

QJsonObject DemoBooks::leftOut(qint64 year) const
{
    const QString start = QDate(int(firstYear), 1, 1).toString(Qt::ISODate);
    const QHash<QString, int> signs = DemoService::typeSigns(QString::fromLatin1(DemoService::FIRST_BUSINESS));
    qint64 late = 0;
    QString lateFirst;
    const auto lateOne = [&](const QString &key, const QString &date, const QString &name) {
        if (date.isEmpty() || date >= start || beforeStart.contains(key))
            return;
        if (++late == 1)
            lateFirst = name;
    };
    for (const QJsonObject &d : docs.documents())
        if (documentEntry(d, signs))
            lateOne(QStringLiteral("doc:") + d.value("id").toString(), d.value("issueDate").toString().left(10),
                    booksSourceTypeName(d) + u' ' + QString::number(d.value("number").toInteger()));
    // Suppliers in the order the year's records first name them; one is without a
    // tax id when none of its records of the year carries one.
    QStringList suppliers;
    QSet<QString> known;
    const QString y = QString::number(year);
    for (const QJsonObject &x : docs.expenses()) {
        if (!expenseEntry(x))
            continue;
        const QString supplier = x.value("supplierName").toString();
        const QString reference = x.value("reference").toString();
        lateOne(QStringLiteral("exp:") + x.value("id").toString(), x.value("date").toString().left(10),
                reference.isEmpty() ? QStringLiteral("הוצאה של %1").arg(supplier)
                                    : QStringLiteral("הוצאה %1 של %2").arg(reference, supplier));
        if (!x.value("date").toString().startsWith(y) || supplier.isEmpty())
            continue;
        if (!suppliers.contains(supplier))
            suppliers.append(supplier);
        if (!x.value("supplierTaxId").toString().trimmed().isEmpty())
            known.insert(supplier);
    }
    QJsonArray noTax;
    for (const QString &supplier : std::as_const(suppliers))
        if (!known.contains(supplier))
            noTax.append(supplier);
    return QJsonObject{{"late", late}, {"lateFirst", lateFirst}, {"noTax", noTax}};
}

bool DemoBooks::openOn(const QString &date) const
{
    return !date.isEmpty() && date >= QDate(int(firstYear), 1, 1).toString(Qt::ISODate)
           && !closedYears.contains(date.left(4).toLongLong());
}

namespace {

// A document that took money; an invoice-receipt a credit note cancelled took it all
// the same.
bool booksReceipt(const QJsonObject &d)
{
    const QString type = d.value("type").toString();
    const QString status = d.value("status").toString();
    return (status == u"issued" || (status == u"cancelled" && d.contains("cancelledBy")) || DemoDocs::creditedAfterPaid(d))
           && (type == u"receipt" || type == u"tax_receipt");
}

// What a receipt's "pays" links gave the given tax invoices, in shekel agorot.
qint64 paidToInvoices(const QJsonObject &receipt, const QSet<QString> &invoices,
                      const std::function<void(const QString &, qint64)> &each = {})
{
    qint64 sum = 0;
    for (const QJsonValue &v : receipt.value("links").toArray()) {
        const QJsonObject l = v.toObject();
        const QString id = l.value("id").toString();
        if (l.value("kind").toString() != u"pays" || !invoices.contains(id))
            continue;
        const qint64 part = DemoDocs::inShekels(receipt, std::max<qint64>(0, demoAgorot(l.value("amount"))));
        sum += part;
        if (each)
            each(id, part);
    }
    return sum;
}

// A tax document's net and VAT with its sign, in shekel agorot.
qint64 booksGross(const QJsonObject &d, qint64 sign)
{
    return sign * (DemoDocs::inShekels(d, demoAgorot(d.value("subtotal"))) + DemoDocs::inShekels(d, demoAgorot(d.value("vatTotal"))));
}

} // namespace

DemoBooks::Matching DemoBooks::matchingOf(const QHash<QString, int> &signs) const
{
    Matching m;
    const auto held = [this](const QJsonObject &d) { return openOn(d.value("issueDate").toString().left(10)); };
    for (const QJsonObject &d : docs.documents())
        if (d.value("type").toString() == u"tax_invoice" && DemoService::incomeSign(signs, d) != 0 && held(d))
            m.invoices.insert(d.value("id").toString());
    for (const QJsonObject &d : docs.documents()) {
        if (!held(d))
            continue;
        if (booksReceipt(d) && !d.contains("cancels"))
            paidToInvoices(d, m.invoices, [&m](const QString &id, qint64 part) { m.applied[id] += part; });
        const QString basedOn = d.value("basedOnId").toString();
        if (d.value("type").toString() != u"credit_invoice" || !m.invoices.contains(basedOn))
            continue;
        // A credit note for several invoices comes off each by what it took off that
        // one, as the invoice's related documents say.
        const QJsonArray several = d.value("creditOf").toArray();
        if (several.size() < 2) {
            m.applied[basedOn] -= booksGross(d, DemoService::incomeSign(signs, d));
            continue;
        }
        for (const QJsonValue &v : several) {
            const QString id = v.toObject().value("id").toString();
            if (!m.invoices.contains(id))
                continue;
            for (const QJsonObject &invoice : docs.documents()) {
                if (invoice.value("id").toString() != id)
                    continue;
                for (const QJsonValue &r : invoice.value("related").toArray())
                    if (r.toObject().value("id") == d.value("id") && r.toObject().value("kind").toString() == u"credit")
                        m.applied[id] += DemoDocs::inShekels(invoice, demoAgorot(r.toObject().value("total")));
            }
        }
    }
    return m;
}

std::optional<DemoBooks::Entry> DemoBooks::documentEntry(const QJsonObject &d, const QHash<QString, int> &signs,
                                                         const Matching *matching) const
{
    const QString type = d.value("type").toString();
    // Income by the reports' one rule (a cancelled invoice stays, its credit note
    // takes it back); money by the receipts that took it.
    const qint64 sign = DemoService::incomeSign(signs, d);
    // A receipt a minus receipt cancelled took its money all the same: the minus
    // receipt, booked on its own day, gives it back (voided or cancelled outright,
    // no money moved, and neither is booked).
    const bool minus = d.contains("cancels");
    const bool receipt = booksReceipt(d);
    if (sign == 0 && !receipt)
        return std::nullopt;
    const QString client = d.value("clientName").toString();
    QList<Line> lines;
    if (sign != 0) {
        const qint64 net = sign * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
        const qint64 vat = sign * DemoDocs::inShekels(d, demoAgorot(d.value("vatTotal")));
        // A credit note made from a tax invoice of the books comes off that invoice;
        // another waits to be matched.
        const bool unmatched = matching && type == u"credit_invoice"
                               && !matching->invoices.contains(d.value("basedOnId").toString());
        booksSourceLine(lines, unmatched ? QStringLiteral("a-unmatched") : QStringLiteral("a-clients"), net + vat,
                        unmatched ? QString() : client);
        booksSourceLine(lines, QStringLiteral("i-sales"), -net);
        booksSourceLine(lines, QStringLiteral("l-vatout"), -vat);
        // What the invoice no longer waits for and no other entry took off it
        // (paid before the books knew of its receipt, or cancelled) is settled
        // against the money and credits waiting to be matched.
        const QString id = d.value("id").toString();
        if (matching && matching->invoices.contains(id)) {
            const qint64 settled = net + vat - DemoDocs::inShekels(d, DemoDocs::openOf(d)) - matching->applied.value(id);
            booksSourceLine(lines, QStringLiteral("a-clients"), -settled, client);
            booksSourceLine(lines, QStringLiteral("a-unmatched"), settled);
        }
    }
    if (receipt) {
        const qint64 paid = DemoDocs::inShekels(d, demoAgorot(d.value(type == u"receipt" && !minus ? "total" : "paidTotal")));
        // Cash paid goes to the till, the rest (transfers, cards, cheques) to the bank.
        qint64 cash = 0;
        const QJsonArray payments = d.value("payments").toArray();
        for (const QJsonValue &p : payments)
            if (p.toObject().value("methodKey").toString() == u"cash")
                cash += DemoDocs::inShekels(d, demoAgorot(p.toObject().value("amount")));
        const QJsonArray methods = d.value("paymentMethods").toArray();
        if (payments.isEmpty() && methods.size() == 1 && methods.first().toString() == u"cash")
            cash = paid;
        if (minus)
            cash = -cash; // the cash it received goes back from the till
        cash = std::clamp<qint64>(cash, std::min<qint64>(paid, 0), std::max<qint64>(paid, 0));
        booksSourceLine(lines, QStringLiteral("a-cash"), cash);
        booksSourceLine(lines, QStringLiteral("a-bank"), paid - cash);
        // The money paid to tax invoices of the books comes off them; an invoice-receipt's
        // pays itself; the rest (for a payment demand, or not under a tax invoice yet)
        // waits to be matched.
        const qint64 toInvoices = matching && !minus ? paidToInvoices(d, matching->invoices) : 0;
        const qint64 own = type == u"tax_receipt" || !matching ? paid - toInvoices : 0;
        booksSourceLine(lines, QStringLiteral("a-clients"), -(toInvoices + own), client);
        booksSourceLine(lines, QStringLiteral("a-unmatched"), -(paid - toInvoices - own));
    }
    if (lines.isEmpty())
        return std::nullopt;
    Entry e;
    e.source = QStringLiteral("doc:") + d.value("id").toString();
    e.date = d.value("issueDate").toString().left(10);
    e.kind = QStringLiteral("document");
    e.reference = d.value("numberText").toString(QString::number(d.value("number").toInteger()));
    e.details = QStringLiteral("%1 %2 · %3").arg(booksSourceTypeName(d), e.reference, client);
    e.lines = lines;
    return e;
}

std::optional<DemoBooks::Entry> DemoBooks::expenseEntry(const QJsonObject &x) const
{
    // A payroll month's record counts through the payroll's entry.
    if (x.contains("payrollMonth"))
        return std::nullopt;
    const QString supplier = x.value("supplierName").toString();
    const qint64 net = demoAgorot(x.value("net"));
    const qint64 vat = demoAgorot(x.value("vat"));
    // VAT whose allocation number is missing or refused is not claimed yet: it
    // waits apart from the VAT claimed. VAT its class does not deduct is part of
    // what it cost.
    const qint64 deductible = x.contains("vatDeductible") ? demoAgorot(x.value("vatDeductible")) : vat;
    const bool waits = DemoReports::lacksAllocation(x);
    const qint64 claimed = waits ? 0 : deductible;
    QString account;
    if (DemoReports::isEquipment(x))
        account = supplier.contains(QStringLiteral("מחשב")) ? QStringLiteral("a-computers") : QStringLiteral("a-equip");
    else
        account = costAccount(x);
    QList<Line> lines;
    booksSourceLine(lines, account, net + vat - deductible);
    booksSourceLine(lines, QStringLiteral("a-vatin"), claimed);
    booksSourceLine(lines, QStringLiteral("a-vatwait"), waits ? deductible : 0);
    const QString owed = supplierAccount(supplier);
    booksSourceLine(lines, owed, -(net + vat), owed == u"l-suppliers" ? supplier : QString());
    if (lines.isEmpty())
        return std::nullopt;
    Entry e;
    e.source = QStringLiteral("exp:") + x.value("id").toString();
    e.date = x.value("date").toString().left(10);
    e.kind = QStringLiteral("expense");
    e.reference = x.value("reference").toString();
    const QString about = x.value("description").toString().isEmpty() ? x.value("categoryName").toString()
                                                                       : x.value("description").toString();
    e.details = about.isEmpty() ? supplier : supplier + QStringLiteral(" · ") + about;
    e.lines = lines;
    return e;
}

std::optional<DemoBooks::Entry> DemoBooks::expensePayment(const QJsonObject &x) const
{
    if (x.contains("payrollMonth"))
        return std::nullopt;
    // What the record says of its payment: how it was paid (else by card for what a
    // card pays, fuel, meals, subscriptions and travel, by transfer for the rest) and
    // when (on its due date, else on its own date).
    const QJsonObject details = x.value("details").toObject();
    QString method = details.value("paidBy").toString();
    if (method.isEmpty()) {
        static const QSet<QString> BY_CARD{QStringLiteral("x-fuel"), QStringLiteral("x-food"), QStringLiteral("x-software"),
                                           QStringLiteral("x-travel")};
        method = BY_CARD.contains(costAccount(x)) ? QStringLiteral("card") : QStringLiteral("transfer");
    }
    const QString due = details.value("dueDate").toString();
    const QString date = QDate::fromString(due, Qt::ISODate).isValid() ? due : x.value("date").toString().left(10);
    const QString supplier = x.value("supplierName").toString();
    const qint64 total = demoAgorot(x.value("net")) + demoAgorot(x.value("vat"));
    const QString owed = supplierAccount(supplier);
    const QString from = method == u"cash" ? QStringLiteral("a-cash")
                         : method == u"card" ? QStringLiteral("l-card")
                                             : QStringLiteral("a-bank");
    QList<Line> lines;
    booksSourceLine(lines, owed, total, owed == u"l-suppliers" ? supplier : QString());
    booksSourceLine(lines, from, -total);
    if (lines.isEmpty() || date.isEmpty())
        return std::nullopt;
    Entry e;
    e.source = QStringLiteral("pay:") + x.value("id").toString();
    e.date = date;
    e.kind = QStringLiteral("expense");
    e.reference = x.value("reference").toString();
    e.details = QStringLiteral("תשלום לספק · ") + supplier;
    e.lines = lines;
    return e;
}

QString DemoBooks::costAccount(const QJsonObject &expense) const
{
    const QString id = expense.value("categoryId").toString();
    const QString category =
        DemoDocs::classIds().contains(id) ? DemoDocs::className(id) : expense.value("categoryName").toString();
    static const QHash<QString, QString> ACCOUNTS{
        {QStringLiteral("ציוד משרדי"), QStringLiteral("x-office")},
        {QStringLiteral("טלפון ואינטרנט"), QStringLiteral("x-phone")},
        {QStringLiteral("תקשורת"), QStringLiteral("x-phone")},
        {QStringLiteral("רכב ודלק"), QStringLiteral("x-fuel")},
        {QStringLiteral("דלק ורכב"), QStringLiteral("x-fuel")},
        {QStringLiteral("תוכנה ומנויים"), QStringLiteral("x-software")},
        {QStringLiteral("כיבוד"), QStringLiteral("x-food")},
        {QStringLiteral("שירותים מקצועיים"), QStringLiteral("x-services")},
        {QStringLiteral("הנהלת חשבונות"), QStringLiteral("x-accounting")},
        {QStringLiteral("נסיעות"), QStringLiteral("x-travel")},
        {QStringLiteral("חשמל ומים"), QStringLiteral("x-electric")},
        {QStringLiteral("שכירות"), QStringLiteral("x-rent")},
        {QStringLiteral("קבלני משנה"), QStringLiteral("x-subcontract")},
    };
    return ACCOUNTS.value(category, QStringLiteral("x-other"));
}

QString DemoBooks::supplierAccount(const QString &supplier) const
{
    for (const Account &a : chart)
        if (a.group == u"supplier" && a.name == supplier)
            return a.id;
    return QStringLiteral("l-suppliers");
}

void DemoBooks::bookSources()
{
    // Worked out again only when the documents or expenses moved, or the day did
    // (the books hold nothing dated after it).
    const QString today = demoToday().toString(Qt::ISODate);
    const int months = vatMonths ? vatMonths() : 2;
    if (sourcesBooked && docs.revision() == sourcesRevision && today == sourcesDay && months == sourcesVatMonths)
        return;
    sourcesRevision = docs.revision();
    sourcesDay = today;
    sourcesVatMonths = months;
    QHash<QString, Entry> wanted;
    const QHash<QString, int> signs = DemoService::typeSigns(QString::fromLatin1(DemoService::FIRST_BUSINESS));
    // Records of days the books cannot hold are not worked out at all.
    const Matching matching = matchingOf(signs);
    for (const QJsonObject &d : docs.documents())
        if (openOn(d.value("issueDate").toString().left(10)))
            if (std::optional<Entry> e = documentEntry(d, signs, &matching))
                wanted.insert(e->source, std::move(*e));
    // What went on the card in a month, charged from the bank the month after.
    QMap<QString, qint64> onCard;
    for (const QJsonObject &x : docs.expenses()) {
        if (!openOn(x.value("date").toString().left(10)))
            continue;
        if (std::optional<Entry> e = expenseEntry(x))
            wanted.insert(e->source, std::move(*e));
        if (std::optional<Entry> paid = expensePayment(x)) {
            for (const Line &l : std::as_const(paid->lines))
                if (l.account == u"l-card")
                    onCard[paid->date.left(7)] += l.credit - l.debit;
            wanted.insert(paid->source, std::move(*paid));
        }
    }
    for (auto it = onCard.cbegin(); it != onCard.cend(); ++it) {
        const QDate month = QDate::fromString(it.key() + QStringLiteral("-01"), Qt::ISODate);
        QList<Line> lines;
        booksSourceLine(lines, QStringLiteral("l-card"), it.value());
        booksSourceLine(lines, QStringLiteral("a-bank"), -it.value());
        if (lines.isEmpty() || !month.isValid())
            continue;
        Entry e;
        e.source = QStringLiteral("card:") + it.key();
        e.date = QDate(month.year(), month.month(), CARD_DAY).addMonths(1).toString(Qt::ISODate);
        e.kind = QStringLiteral("bank_link");
        e.details = QStringLiteral("חיוב כרטיס אשראי · רכישות %1/%2").arg(month.month()).arg(month.year());
        e.lines = lines;
        wanted.insert(e.source, std::move(e));
    }
    follow(std::move(wanted), {QStringLiteral("doc:"), QStringLiteral("exp:"), QStringLiteral("pay:"), QStringLiteral("card:")});
    bookVatPaid(months);
    if (!sourcesBooked) {
        sourcesBooked = true;
        renumber();
    }
}

void DemoBooks::bookVatPaid(int months)
{
    // From the entries as the books hold them, so a closed year's periods are paid
    // with what the year was closed with.
    struct Period
    {
        QDate last;
        qint64 sales = 0;   // VAT on sales
        qint64 claimed = 0; // VAT on inputs claimed
    };
    QMap<QDate, Period> periods;
    for (const Entry &e : std::as_const(journal)) {
        if (!e.source.startsWith(u"doc:") && !e.source.startsWith(u"exp:"))
            continue;
        const auto [first, last] = DemoReports::vatPeriod(QDate::fromString(e.date, Qt::ISODate), months);
        Period &p = periods[first];
        p.last = last;
        for (const Line &l : e.lines) {
            if (l.account == u"l-vatout")
                p.sales += l.credit - l.debit;
            else if (l.account == u"a-vatin")
                p.claimed += l.debit - l.credit;
        }
    }
    QHash<QString, Entry> wanted;
    for (auto it = periods.cbegin(); it != periods.cend(); ++it) {
        const Period &p = it.value();
        QList<Line> lines;
        booksSourceLine(lines, QStringLiteral("l-vatout"), p.sales);
        booksSourceLine(lines, QStringLiteral("a-vatin"), -p.claimed);
        booksSourceLine(lines, QStringLiteral("a-bank"), p.claimed - p.sales);
        if (lines.isEmpty())
            continue;
        const QString period = months == 2 ? QStringLiteral("%1-%2/%3").arg(it.key().month()).arg(p.last.month()).arg(p.last.year())
                                            : QStringLiteral("%1/%2").arg(p.last.month()).arg(p.last.year());
        Entry e;
        e.source = QStringLiteral("vat:") + it.key().toString(Qt::ISODate);
        e.date = DemoReports::vatPayDay(p.last).toString(Qt::ISODate);
        e.kind = QStringLiteral("bank_link");
        e.reference = QStringLiteral("דוח מע״מ ") + period;
        e.details = (p.sales >= p.claimed ? QStringLiteral("תשלום מע״מ · ") : QStringLiteral("החזר מע״מ · ")) + period;
        e.lines = lines;
        wanted.insert(e.source, std::move(e));
    }
    follow(std::move(wanted), {QStringLiteral("vat:")});
}

void DemoBooks::follow(QHash<QString, Entry> wanted, const QStringList &kinds)
{
    const QString today = demoToday().toString(Qt::ISODate);
    const auto ours = [&kinds](const QString &source) {
        return std::any_of(kinds.cbegin(), kinds.cend(), [&source](const QString &k) { return source.startsWith(k); });
    };
    // A record changed takes its new amounts; one no longer there (or no longer
    // booked, as a document taken back to a draft) leaves the books. A closed year
    // keeps its entries as they were.
    QSet<QString> booked;
    for (qsizetype i = 0; i < journal.size();) {
        Entry &e = journal[i];
        if (e.source.isEmpty() || !ours(e.source)) {
            ++i;
            continue;
        }
        booked.insert(e.source);
        const auto found = wanted.constFind(e.source);
        if (!openOn(e.date) || e.reversedBy != 0) {
            ++i;
        } else if (found != wanted.cend() && openOn(found->date) && found->date <= today) {
            e.date = found->date;
            e.details = found->details;
            e.reference = found->reference;
            e.lines = found->lines;
            ++i;
        } else {
            // The bank lines matched to it wait to be booked again.
            for (const QString &line : std::as_const(e.bankTx)) {
                if (!bookedLines.contains(line))
                    continue;
                QJsonObject waiting = bookedLines.take(line);
                waiting.insert("handled", false);
                bankOpen.prepend(waiting);
            }
            journal.removeAt(i);
        }
    }
    // A record new to the books joins them, oldest first; one of a day the books
    // cannot hold yet waits for it.
    QList<std::pair<QString, QString>> added; // date, source
    for (const Entry &e : std::as_const(wanted))
        if (!booked.contains(e.source) && openOn(e.date) && e.date <= today)
            added.append({e.date, e.source});
    std::sort(added.begin(), added.end());
    for (const auto &[date, source] : std::as_const(added)) {
        Entry n = wanted.take(source);
        Entry &e = append(std::move(n.date), std::move(n.kind), std::move(n.details), std::move(n.lines));
        e.reference = std::move(n.reference);
        e.source = source;
    }
}

void DemoBooks::renumber()
{
    // The opening entry stays first: it is the earliest, and the sort keeps order.
    std::stable_sort(journal.begin(), journal.end(), [](const Entry &l, const Entry &r) { return l.date < r.date; });
    QHash<qint64, qint64> numbers;
    for (qsizetype i = 0; i < journal.size(); ++i)
        numbers.insert(journal[i].number, i + 1);
    for (qsizetype i = 0; i < journal.size(); ++i) {
        Entry &e = journal[i];
        e.number = i + 1;
        e.id = QStringLiteral("je-%1").arg(e.number);
        e.reverses = numbers.value(e.reverses, 0);
        e.reversedBy = numbers.value(e.reversedBy, 0);
    }
}
