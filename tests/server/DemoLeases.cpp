#include "tests/server/DemoLeases.h"

#include "tests/server/DemoMoney.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/DemoSending.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoTenantChecks.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/ScriptedReply.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

const char *const MONTH_NAMES[] = {"ינואר", "פברואר", "מרץ",    "אפריל",   "מאי",    "יוני",
                                   "יולי",  "אוגוסט", "ספטמבר", "אוקטובר", "נובמבר", "דצמבר"};

// "שכר דירה, מרץ 2025": the title of a month's rent document.
QString rentTitle(const QString &period)
{
    const int m = period.mid(5, 2).toInt();
    if (m < 1 || m > 12)
        return QStringLiteral("שכר דירה");
    return QStringLiteral("שכר דירה, ") + QString::fromUtf8(MONTH_NAMES[m - 1]) + u' ' + period.left(4);
}

// "שכר דירה, דצמבר 2026–ינואר 2027": the title of the rent of `every` months from `period`.
QString rentSpanTitle(const QString &period, int every)
{
    QString title = rentTitle(period);
    if (every <= 1)
        return title;
    const QDate first = QDate::fromString(period + u"-01", Qt::ISODate);
    const QDate last = first.addMonths(every - 1);
    const QString to = rentTitle(last.toString(QStringLiteral("yyyy-MM"))).section(u' ', 2);
    return (last.year() == first.year() ? title.section(u' ', 0, -2) : title) + u'\u2013' + to;
}

// The rent line of a month, the rent including any VAT: a flat's rent carries none.
QJsonArray rentLines(const QJsonObject &lease, const QString &amount)
{
    const bool flat = lease.value("kind").toString() == u"apartment";
    return QJsonArray{QJsonObject{{"description", QStringLiteral("שכר דירה")},
                                  {"quantity", 1},
                                  {"unitPrice", amount},
                                  {"priceIncludesVat", true},
                                  {"discountPct", 0},
                                  {"vatKind", flat ? "exempt" : "standard"}}};
}

// The payment a paid month's receipt records: by cheque or by bank transfer.
QJsonArray rentPayment(const QJsonObject &lease, const QJsonObject &month, const QString &amount)
{
    const bool cheque = lease.value("payMethod").toString() == u"checks";
    QJsonObject p{{"methodKey", cheque ? "cheque" : "transfer"},
                  {"methodName", cheque ? QStringLiteral("צ׳ק") : QStringLiteral("העברה בנקאית")},
                  {"amount", amount},
                  {"paidDate", month.value("paidOn").toString(month.value("period").toString() + u"-01")}};
    return QJsonArray{p};
}

QStringList segments(const RecordedRequest &r)
{
    const QString path = QUrl::fromPercentEncoding(r.path());
    return path.mid(int(qstrlen("/api/rentals/"))).split(u'/', Qt::SkipEmptyParts);
}

// The tax invoice a deposited cheque of the lease was given, by each rent month the
// cheque pays: its own month and the months after it that one payment covers.
QHash<QString, QJsonObject> chequeInvoices(const QJsonObject &r)
{
    QHash<QString, QJsonObject> byMonth;
    const int every = std::max(1, r.value("payEvery").toInt(1));
    for (const QJsonValue &v : r.value("checks").toArray()) {
        const QJsonObject k = v.toObject();
        const QJsonObject doc = k.value("doc").toObject();
        if (k.value("status").toString() != u"deposited" || doc.value("type").toString() != u"tax_invoice")
            continue;
        const QDate first = QDate::fromString(k.value("period").toString() + u"-01", Qt::ISODate);
        for (int n = 0; n < every && first.isValid(); ++n)
            byMonth.insert(first.addMonths(n).toString(QStringLiteral("yyyy-MM")), doc);
    }
    return byMonth;
}

// The whole lease as its pane reads it: documents of the months paid, a file and
// a rent change, from the page's row.
QJsonObject full(QJsonObject r, int i)
{
    const QHash<QString, QJsonObject> invoices = chequeInvoices(r);
    QJsonArray months = r.value("months").toArray();
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        const QString st = m.value("status").toString();
        const qint64 amount = demoAgorot(m.value("amount"));
        const qint64 paid = demoAgorot(m.value("paid"));
        QJsonArray docs;
        // A month a shop's cheque paid has the cheque's tax invoice as its income
        // document (the cheques' receipt records the payment), and no invoice-receipt
        // to count the rent a second time.
        const auto invoice = invoices.constFind(m.value("period").toString());
        if (paid > 0 && invoice != invoices.constEnd()) {
            QJsonObject ref = *invoice;
            ref.insert("pays", demoAmount(paid));
            docs.append(ref);
        }
        // What was paid has its invoice-receipt; late rent still owed has its
        // transaction bill, issued on the due day and open for what is left.
        if (paid > 0 && invoice == invoices.constEnd())
            docs.append(QJsonObject{{"id", QStringLiteral("dg-%1-%2").arg(i).arg(k)},
                                    {"type", "tax_receipt"},
                                    {"typeName", QStringLiteral("חשבונית מס קבלה")},
                                    {"number", QString::number(30100 + i * 12 + k)},
                                    {"status", "issued"},
                                    {"amount", demoAmount(paid)}});
        if (st == u"late" && amount > paid)
            docs.append(QJsonObject{{"id", QStringLiteral("dgo-%1-%2").arg(i).arg(k)},
                                    {"type", "proforma"},
                                    {"typeName", QStringLiteral("חשבון עסקה")},
                                    {"number", QString::number(20100 + i * 12 + k)},
                                    {"status", "issued"},
                                    {"amount", demoAmount(amount - paid)},
                                    {"open", demoAmount(amount - paid)}});
        if (!docs.isEmpty())
            m.insert("docs", docs);
        months[k] = m;
    }
    r.insert("months", months);
    if (!months.isEmpty())
        r.insert("countFrom", QString(months.first().toObject().value("period").toString() + u"-01"));
    r.insert("files", QJsonArray{QJsonObject{{"id", QStringLiteral("fg-%1").arg(i)},
                                             {"name", QStringLiteral("חוזה שכירות %1.pdf").arg(i)},
                                             {"contentType", "application/pdf"},
                                             {"size", 182044}}});
    if (i % 4 == 0 && months.size() > 6) {
        const QString from = months.at(6).toObject().value("period").toString();
        r.insert("rents", QJsonArray{QJsonObject{{"from", from}, {"rent", r.value("rent")}}});
    }
    r.insert("guaranteeKind", i % 3 == 0 ? QStringLiteral("ערבות בנקאית") : QString());
    if (i % 3 == 0)
        r.insert("guaranteeAmount", QString::number(r.value("rent").toString().toInt() * 2));
    r.insert("autoDraft", true);
    r.insert("remind", i % 2 == 0);
    // The cheques stay the page's: tests/server/DemoTenantChecks.cpp makes and changes them.
    return r;
}

} // namespace

QJsonObject *DemoLeases::record(const QString &id)
{
    return lease(id);
}

void DemoLeases::renameClient(const QString &clientId, const QString &name)
{
    lease(QString()); // the seeded leases first, so theirs are renamed too
    for (QJsonObject &x : leases) {
        if (x.value("clientId").toString() == clientId)
            x.insert("clientName", name);
    }
}

QSet<QString> DemoLeases::clientIds()
{
    lease(QString()); // the seeded leases first
    QSet<QString> ids;
    for (const QJsonObject &x : std::as_const(leases))
        ids.insert(x.value("clientId").toString());
    return ids;
}

DemoLeases::DemoLeases(QString business, bool seeded) : business(std::move(business)), seeded(seeded) {}

QJsonObject *DemoLeases::lease(const QString &id)
{
    const bool made = upTo.isValid();
    if (!made && !making) {
        making = true;
        // The landlord starts with the page's leases; a business that starts with
        // none has only those made in its rental form.
        const QJsonArray rows = seeded ? demoLandlordRentals(demoToday()).value("rentals").toArray() : QJsonArray();
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject r = full(rows.at(i).toObject(), i + 1);
            leases.insert(r.value("id").toString(), r);
            for (const QJsonValue &f : r.value("files").toArray())
                fileNames.insert(f.toObject().value("id").toString(), f.toObject().value("name").toString());
            for (const QJsonValue &m : r.value("months").toArray()) {
                for (const QJsonValue &d : m.toObject().value("docs").toArray()) {
                    if (!d.toObject().contains("pays"))
                        seedRentDoc(r, m.toObject(), d.toObject());
                }
            }
            seedChequeReceipts(r);
            seedChequeInvoices(r);
        }
        upTo = demoToday();
        making = false;
    }
    if (made)
        bringUpToDate();
    const auto it = leases.find(id);
    if (it == leases.end())
        return nullptr;
    // A document issued, cancelled or credited since changes what its months hold
    // (a deposit's draft issued pays them).
    if (freshRefs(*it))
        roll(*it, demoToday());
    return &*it;
}

bool DemoLeases::freshRefs(QJsonObject &x) const
{
    if (!documentOf)
        return false;
    bool moved = false;
    const auto fresh = [this, &moved](const QJsonValue &v) -> QJsonValue {
        QJsonObject ref = v.toObject();
        const std::optional<QJsonObject> d = ref.isEmpty() ? std::nullopt : documentOf(ref.value("id").toString());
        if (!d)
            return v;
        moved = moved || ref.value("status") != d->value("status");
        ref.insert("status", d->value("status"));
        if (d->value("status").toString() != u"draft") {
            // A charge's document may carry its number as text, and no date of its own.
            const QJsonValue number = d->value("number");
            ref.insert("number", number.isString() ? number.toString() : QString::number(number.toInteger()));
            if (d->value("issueDate").isString())
                ref.insert("date", d->value("issueDate"));
        }
        return ref;
    };
    QJsonArray checks = x.value("checks").toArray();
    for (int k = 0; k < checks.size(); ++k) {
        QJsonObject c = checks.at(k).toObject();
        for (const char *key : {"receiptDoc", "doc"}) {
            if (c.contains(QLatin1String(key)))
                c.insert(QLatin1String(key), fresh(c.value(QLatin1String(key))));
        }
        checks[k] = c;
    }
    x.insert("checks", checks);
    // A charge billed on a document of its own is paid as that document is; one
    // billed with a month's rent is paid with the rent.
    QSet<QString> ownDoc;
    QJsonArray charges = x.value("charges").toArray();
    for (int k = 0; k < charges.size(); ++k) {
        QJsonObject c = charges.at(k).toObject();
        if (!c.contains("doc"))
            continue;
        c.insert("doc", fresh(c.value("doc")));
        charges[k] = c;
        if (c.value("how").toString() == u"now")
            ownDoc.insert(c.value("id").toString());
    }
    if (!charges.isEmpty())
        x.insert("charges", charges);
    QJsonArray months = x.value("months").toArray();
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        QJsonArray docs = m.value("docs").toArray();
        for (int d = 0; d < docs.size(); ++d)
            docs[d] = fresh(docs.at(d));
        if (!docs.isEmpty())
            m.insert("docs", docs);
        QJsonArray rows = m.value("charges").toArray();
        for (int r = 0; r < rows.size(); ++r) {
            QJsonObject row = rows.at(r).toObject();
            if (!row.contains("doc"))
                continue;
            row.insert("doc", fresh(row.value("doc")));
            const std::optional<QJsonObject> d = ownDoc.contains(row.value("id").toString())
                                                     ? documentOf(row.value("doc").toObject().value("id").toString())
                                                     : std::nullopt;
            if (d) {
                const bool owes = d->value("status").toString() == u"issued";
                const qint64 paid = owes ? std::min(demoAgorot(row.value("amount")), demoAgorot(d->value("paidTotal"))) : 0;
                row.insert("paid", demoAmount(paid));
            }
            rows[r] = row;
        }
        if (!rows.isEmpty())
            m.insert("charges", rows);
        months[k] = m;
        if (x.value("month").toObject().value("period") == m.value("period") && m.value("kind").toString() != u"debt")
            x.insert("month", m);
    }
    x.insert("months", months);
    return moved;
}

QJsonObject DemoLeases::shownLease(const QJsonObject &lease) const
{
    return demoLeaseShown(shown ? shown(lease) : lease, demoToday());
}

ScriptedReply DemoLeases::answerWith(const QJsonObject &lease) const
{
    return ScriptedReply::json(200, QJsonObject{{"rental", shownLease(lease)}});
}

QJsonObject DemoLeases::adopt(QJsonObject x)
{
    lease(QString()); // the seeded leases first, so the new one is not taken for them
    const QString id = x.value("id").toString();
    if (!x.contains("files"))
        x.insert("files", QJsonArray());
    QJsonArray months = x.value("months").toArray();
    if (!months.isEmpty() && !x.contains("countFrom"))
        x.insert("countFrom", QString(months.first().toObject().value("period").toString() + u"-01"));
    // The debt the form says the tenant owes from before the lease's first month is
    // a month of its own ahead of the others: owed, late and billed as any unpaid
    // month, and paid as any month by a receipt made from its bill.
    if (const qint64 debt = demoAgorot(x.value("openDebt")); debt > 0 && !months.isEmpty()) {
        const QString first = months.first().toObject().value("period").toString();
        const QDate from = QDate::fromString(first + u"-01", Qt::ISODate);
        const int m = from.month();
        months.prepend(QJsonObject{{"period", from.addMonths(-1).toString(QStringLiteral("yyyy-MM"))},
                                   {"kind", "debt"},
                                   {"due", from.addDays(-1).toString(Qt::ISODate)},
                                   {"amount", demoAmount(debt)},
                                   {"paid", "0"},
                                   {"status", "late"},
                                   {"title", QString(QStringLiteral("שכר דירה, חוב מלפני ") + QString::fromUtf8(MONTH_NAMES[m - 1])
                                                     + u' ' + first.left(4))}});
        x.insert("months", months);
    }
    // Its months from the form stand on today's calendar at once: rent past its day
    // is late and billed, as it would be on a lease the business had all along; the
    // bills are issued today, the day the lease came into the books.
    roll(x, demoToday(), true);
    leases.insert(id, x);
    changed.insert(id);
    return *lease(id);
}

std::optional<QString> DemoLeases::leaseOfCheck(const QString &checkId)
{
    lease(QString()); // made on first use
    for (auto it = leases.cbegin(); it != leases.cend(); ++it) {
        for (const QJsonValue &c : it->value("checks").toArray()) {
            if (c.toObject().value("id").toString() == checkId)
                return it.key();
        }
    }
    return std::nullopt;
}

void DemoLeases::seedRentDoc(const QJsonObject &lease, const QJsonObject &month, const QJsonObject &doc,
                             const QJsonArray &payments)
{
    if (!seedDocument)
        return;
    const QString period = month.value("period").toString();
    const QString status = doc.value("status").toString();
    QJsonObject d = demoLeaseDoc(lease, doc.value("id"), doc.value("type"), status,
                                 doc.value("title").toString(rentTitle(period)));
    const bool receipt = status == u"issued" && doc.value("type").toString() == u"tax_receipt";
    if (status == u"issued") {
        d.insert("number", doc.value("number").toString().toInt());
        d.insert("numberText", doc.value("number"));
        // A receipt is dated the day the rent came in; a bill the day the rent fell due.
        const QString due = month.value("due").toString(period + u"-01");
        d.insert("issueDate", doc.value("date").toString(receipt ? month.value("paidOn").toString(due) : due));
        if (!receipt)
            d.insert("dueDate", due);
    }
    const QString amount = doc.value("amount").toString(month.value("amount").toString());
    seedDocument(business, d, rentLines(lease, amount),
                 receipt ? rentPayment(lease, month, amount) : payments);
}

void DemoLeases::seedChequeReceipts(const QJsonObject &lease)
{
    if (!seedDocument)
        return;
    // One receipt for the year's cheques: the cheques that name it are its payments.
    QStringList order;
    QHash<QString, QJsonObject> refs;
    QHash<QString, QJsonArray> cheques;
    for (const QJsonValue &v : lease.value("checks").toArray()) {
        const QJsonObject ref = v.toObject().value("receiptDoc").toObject();
        const QString id = ref.value("id").toString();
        if (id.isEmpty())
            continue;
        if (!refs.contains(id))
            order.append(id);
        refs.insert(id, ref);
        cheques[id].append(v);
    }
    for (const QString &id : order) {
        const QJsonObject ref = refs.value(id);
        QJsonObject d = demoLeaseDoc(lease, id, "receipt", ref.value("status"),
                                     QStringLiteral("צ׳קים לשכר דירה, ") + lease.value("address").toString());
        if (ref.value("status").toString() == u"issued")
            demoIssuedAs(d, ref);
        // The cheques came in the day the receipt was made for them, the later ones post-dated.
        seedDocument(business, d, {},
                     demoChequePayments(cheques.value(id), ref.value("date").toString()));
    }
}

void DemoLeases::seedChequeInvoices(const QJsonObject &lease)
{
    if (!seedDocument)
        return;
    const int every = std::max(1, lease.value("payEvery").toInt(1));
    for (const QJsonValue &v : lease.value("checks").toArray()) {
        const QJsonObject k = v.toObject();
        const QJsonObject ref = k.value("doc").toObject();
        if (ref.value("type").toString() != u"tax_invoice" || ref.value("status").toString() != u"issued")
            continue;
        // One invoice for the months the cheque pays, paid by the cheque itself.
        const QString title = rentSpanTitle(k.value("period").toString(), every);
        QJsonObject d = demoLeaseDoc(lease, ref.value("id"), "tax_invoice", "issued", title);
        demoIssuedAs(d, ref);
        const QJsonArray paid = demoChequePayments(QJsonArray{k}, k.value("statusOn").toString(ref.value("date").toString()));
        seedDocument(business, d,
                     rentLines(lease, ref.value("amount").toString()), paid);
    }
}

void DemoLeases::bringUpToDate()
{
    const QDate today = demoToday();
    if (upTo == today)
        return;
    upTo = today;
    for (QJsonObject &x : leases)
        roll(x, today);
}

void DemoLeases::roll(QJsonObject &x, const QDate &today, bool billToday)
{
    const QString now = today.toString(QStringLiteral("yyyy-MM"));
    QJsonArray months = x.value("months").toArray();
    const QString last = lastMonth(x);
    // A running lease whose end date has gone by goes on from month to month, past
    // its end; one given a later end (renewed, or its term changed) is not.
    const QDate endsOn = QDate::fromString(x.value("endsOn").toString(), Qt::ISODate);
    if (x.value("active").toBool() && endsOn.isValid())
        x.insert("pastEnd", endsOn < today);
    // A running lease owes each month's rent up to this one; a lease whose term is
    // over stops at its end, unless the tenant stayed on past it.
    const QString ends = x.value("pastEnd").toBool() ? QString() : x.value("endsOn").toString().left(7);
    QJsonArray year = x.value("year").toArray();
    const int every = std::max(1, x.value("payEvery").toInt(1));
    const auto cellOf = [&year, every](const QDate &first) {
        const QString p = first.toString(QStringLiteral("yyyy-MM"));
        QJsonObject cell{{"period", p}, {"status", "wait"}};
        if (every > 1) {
            // The month joins the payment of the months before it while that one
            // reaches it, else begins the next.
            const QString before = year.isEmpty() ? QString() : year.last().toObject().value("pay").toString();
            const QDate from = QDate::fromString(before + u"-01", Qt::ISODate);
            cell.insert("pay", from.isValid() && first < from.addMonths(every) ? before : p);
        }
        return cell;
    };
    // A month paid or billed ahead of the calendar is in the ledger already: it
    // takes its cell of the year once its month comes.
    bool moved = false;
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        if (!m.value("ahead").toBool() || m.value("period").toString() > now)
            continue;
        m.remove("ahead");
        months[k] = m;
        year.append(cellOf(QDate::fromString(m.value("period").toString() + u"-01", Qt::ISODate)));
        moved = true;
    }
    if (x.value("active").toBool() && !last.isEmpty() && last < now) {
        for (QDate first = QDate::fromString(last + u"-01", Qt::ISODate).addMonths(1);
             first.isValid() && first.toString(QStringLiteral("yyyy-MM")) <= now; first = first.addMonths(1)) {
            const QString p = first.toString(QStringLiteral("yyyy-MM"));
            if (!ends.isEmpty() && p >= ends)
                break;
            months.append(monthRow(x, first));
            year.append(cellOf(first));
            moved = true;
        }
    }
    if (moved) {
        while (year.size() > 12)
            year.removeFirst();
        x.insert("year", year);
    }
    // Each unpaid month stands by the lease's one rule (its cheque, the cheque of an
    // earlier month that pays it, its pay day), and its bills follow.
    x.insert("months", months);
    demoLeaseStanding(x, today);
    months = x.value("months").toArray();
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        settleDocs(x, m, false, billToday);
        months[k] = m;
    }
    x.insert("months", months);
    if (x.value("active").toBool()) {
        // The page's month is this one; a lease whose term ended before it has none.
        x.remove("month");
        for (const QJsonValue &v : months) {
            if (v.toObject().value("period").toString() == now && v.toObject().value("kind").toString() != u"debt")
                x.insert("month", v);
        }
    } else if (x.value("month").toObject().value("period").toString() != now) {
        // An ended lease keeps the month it ended in while that month lasts, and has
        // none on the pages of the months after it.
        x.remove("month");
    }
    demoLeaseSettle(x);
}

QJsonObject DemoLeases::issueRentDoc(const QJsonObject &lease, const QJsonObject &month, const QString &type,
                                     qint64 amount, const QString &date)
{
    const bool receipt = type == u"tax_receipt";
    QJsonObject ref{{"id", docId("i", nextIssued++)},
                    {"type", type},
                    {"typeName", receipt ? QStringLiteral("חשבונית מס קבלה") : QStringLiteral("חשבון עסקה")},
                    {"number", QString::number(nextNumber ? nextNumber(type) : 0)},
                    {"status", "issued"},
                    {"amount", demoAmount(amount)},
                    {"date", date}};
    if (!receipt)
        ref.insert("open", demoAmount(amount));
    if (month.contains("title"))
        ref.insert("title", month.value("title")); // the opening debt's
    QJsonObject paidOn = month;
    paidOn.insert("paidOn", demoToday().toString(Qt::ISODate));
    seedRentDoc(lease, paidOn, ref);
    return ref;
}

void DemoLeases::settleDocs(const QJsonObject &lease, QJsonObject &m, bool receipts, bool billToday)
{
    // An invoice-receipt (or its credit) is dated the day the payment was recorded
    // or taken back.
    const QString today = demoToday().toString(Qt::ISODate);
    const QString due = m.value("due").toString();
    QJsonArray docs = m.value("docs").toArray();
    const int had = int(docs.size());
    const qint64 amount = demoAgorot(m.value("amount"));
    const qint64 paid = demoAgorot(m.value("paid"));
    if (receipts) {
        // What the month's documents took: its invoice-receipts less their credits,
        // and a deposited cheque's document.
        qint64 taken = 0;
        for (const QJsonValue &v : docs) {
            const QJsonObject d = v.toObject();
            // A document taken back by a credit note no longer pays the month.
            if (d.contains("pays") && d.value("status").toString() != u"cancelled")
                taken += demoAgorot(d.value("pays"));
            else if (d.value("type").toString() == u"tax_receipt" && d.value("status").toString() == u"issued")
                taken += demoAgorot(d.value("amount"));
        }
        if (paid != taken)
            docs.append(issueRentDoc(lease, m, QStringLiteral("tax_receipt"), paid - taken, today));
    }
    const qint64 owed = m.value("status").toString() == u"late" ? std::max<qint64>(0, amount - paid) : 0;
    // What its bills and the tax invoices that bill it (made for the month) still ask.
    qint64 open = 0;
    for (const QJsonValue &v : docs) {
        const QJsonObject d = v.toObject();
        if ((d.value("type").toString() == u"proforma" || d.contains("bills")) && d.value("status").toString() == u"issued")
            open += demoAgorot(d.value("open"));
    }
    // A bill for rent no longer owed closes: paid when the month was paid, else
    // cancelled (the mark that made it owed was taken back, or an invoice bills it).
    const bool paidOff = paid >= amount;
    for (int k = 0; k < docs.size() && open > owed; ++k) {
        QJsonObject d = docs.at(k).toObject();
        const qint64 left = demoAgorot(d.value("open"));
        if (d.value("type").toString() != u"proforma" || d.value("status").toString() != u"issued" || left <= 0)
            continue;
        open -= left;
        d.insert("open", demoAmount(0));
        if (!paidOff)
            d.insert("status", "cancelled");
        docs[k] = d;
        if (changeDocument) {
            changeDocument(d.value("id").toString(), [paidOff](QJsonObject &doc) {
                if (paidOff)
                    doc.insert("paidTotal", doc.value("total"));
                else
                    doc.insert("status", "cancelled");
            });
        }
    }
    if (owed > open)
        docs.append(issueRentDoc(lease, m, QStringLiteral("proforma"), owed - open,
                                 billToday || due.isEmpty() || due > today ? today : due));
    if (had > 0 || !docs.isEmpty())
        m.insert("docs", docs);
}

std::optional<std::pair<QString, QString>> DemoLeases::docAt(const QString &docId)
{
    lease(QString()); // made on first use
    for (auto it = leases.cbegin(); it != leases.cend(); ++it) {
        for (const QJsonValue &m : it->value("months").toArray()) {
            for (const QJsonValue &d : m.toObject().value("docs").toArray()) {
                if (d.toObject().value("id").toString() == docId)
                    return std::pair{it.key(), m.toObject().value("period").toString()};
            }
        }
    }
    return std::nullopt;
}

QString DemoLeases::docId(const char *kind, int n) const
{
    // The landlord's documents "dg…", another business's "ds…": two businesses' lease
    // documents never share an id.
    return QStringLiteral("%1%2-%3").arg(seeded ? u"dg" : u"ds", QLatin1String(kind)).arg(n);
}

bool DemoLeases::holdsAny(const QStringList &docIds)
{
    return std::any_of(docIds.cbegin(), docIds.cend(), [this](const QString &id) { return docAt(id).has_value(); });
}

std::optional<ScriptedReply> DemoLeases::docCard(const QString &docId)
{
    const auto at = docAt(docId);
    // A document of no lease: the landlord says so; a business that started with
    // no leases leaves its other documents to the routes before this part.
    if (!at && !seeded)
        return std::nullopt;
    if (!at)
        return ScriptedReply::json(200, QJsonObject{});
    const QJsonObject doc{{"period", at->second}, {"counted", true}, {"moved", docHome.contains(docId)}};
    return ScriptedReply::json(200, QJsonObject{{"rental", shownLease(*lease(at->first))}, {"doc", doc}});
}

std::optional<ScriptedReply> DemoLeases::moveDoc(const QString &docId, const QString &period)
{
    static const QRegularExpression monthForm(QStringLiteral("^[0-9]{4}-(0[1-9]|1[0-2])$"));
    const auto at = docAt(docId);
    if (!at)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך אינו שייך לשכירות."));
    if (!period.isEmpty() && !monthForm.match(period).hasMatch())
        return ScriptedReply::error(422, QStringLiteral("bad_period"), QStringLiteral("החודש אינו תקין."));
    const QString home = docHome.value(docId, at->second);
    const QString target = period.isEmpty() ? home : period;
    QJsonObject *x = lease(at->first);
    QJsonArray months = x->value("months").toArray();
    int into = -1;
    for (int k = 0; k < months.size(); ++k) {
        if (months.at(k).toObject().value("period").toString() == target && months.at(k).toObject().value("kind").toString() != u"debt")
            into = k;
    }
    if (into < 0)
        return ScriptedReply::error(422, QStringLiteral("no_month"), QStringLiteral("אין בשכירות חודש כזה."));
    // The document leaves the month it is in for the month asked.
    QJsonObject ref;
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        QJsonArray docs = m.value("docs").toArray();
        for (int d = docs.size() - 1; d >= 0; --d) {
            if (docs.at(d).toObject().value("id").toString() == docId) {
                ref = docs.at(d).toObject();
                docs.removeAt(d);
            }
        }
        m.insert("docs", docs);
        months[k] = m;
    }
    QJsonObject m = months.at(into).toObject();
    QJsonArray docs = m.value("docs").toArray();
    docs.append(ref);
    m.insert("docs", docs);
    months[into] = m;
    x->insert("months", months);
    if (target == home)
        docHome.remove(docId);
    else
        docHome.insert(docId, home);
    return docCard(docId);
}

QJsonObject DemoLeases::monthDraft(const QJsonObject &lease, const QJsonObject &month, const QJsonValue &amount)
{
    // A cheque for a few months pays this month its rent; the months after it take
    // their share of the same document (demoLeaseStanding).
    const qint64 rent = demoAgorot(month.value("amount"));
    const QJsonValue pays = rent > 0 && rent < demoAgorot(amount) ? month.value("amount") : amount;
    const QJsonObject draft{{"id", docId("d", nextDraft++)},
                            {"type", lease.value("type").toString(QStringLiteral("tax_invoice"))},
                            {"typeName", lease.value("typeName").toString(QStringLiteral("חשבונית מס"))},
                            {"status", "draft"},
                            {"amount", amount},
                            {"pays", pays}};
    const int every = std::max(1, lease.value("payEvery").toInt(1));
    const QString title = rentSpanTitle(month.value("period").toString(), pays == amount ? 1 : every);
    // The deposited cheque paid the month: its document, once issued, is not owed again.
    const QJsonObject cheque = month.value("check").toObject();
    const QJsonArray paid{QJsonObject{{"methodKey", "cheque"},
                                      {"methodName", QStringLiteral("צ׳ק")},
                                      {"amount", amount.isString() ? amount : QJsonValue(month.value("amount"))},
                                      {"paidDate", demoToday().toString(Qt::ISODate)},
                                      {"chequeNumber", cheque.value("number")},
                                      {"chequeDue", cheque.value("date")}}};
    QJsonObject titled = draft;
    titled.insert("title", title);
    seedRentDoc(lease, month, titled, paid);
    return draft;
}

std::optional<ScriptedReply> DemoLeases::deposit(const QString &checkId)
{
    const std::optional<QString> id = leaseOfCheck(checkId);
    if (!id)
        return std::nullopt;
    QJsonObject *x = lease(*id);
    QJsonArray months = x->value("months").toArray();
    int at = -1;
    for (int k = 0; k < months.size(); ++k) {
        if (months.at(k).toObject().value("check").toObject().value("id").toString() == checkId)
            at = k;
    }
    if (at < 0)
        return std::nullopt;
    QJsonObject m = months.at(at).toObject();
    QJsonObject c = m.value("check").toObject();
    if (c.value("status").toString() != u"wait")
        return ScriptedReply::error(409, QStringLiteral("not_waiting"), QStringLiteral("הצ׳ק כבר הופקד."));
    // The deposit pays the month and leaves the month's document as a draft to review and issue.
    const QJsonObject draft = monthDraft(*x, m, c.value("amount"));
    c.insert("status", "deposited");
    c.insert("doc", draft);
    m.insert("check", c);
    m.insert("status", "ok");
    m.insert("paid", m.value("amount"));
    m.insert("paidOn", demoToday().toString(Qt::ISODate));
    QJsonArray docs = m.value("docs").toArray();
    docs.append(draft);
    m.insert("docs", docs);
    months[at] = m;
    x->insert("months", months);
    QJsonArray checks = x->value("checks").toArray();
    for (int k = 0; k < checks.size(); ++k) {
        QJsonObject one = checks.at(k).toObject();
        if (one.value("id").toString() == checkId) {
            one.insert("status", "deposited");
            one.insert("doc", draft);
        }
        checks[k] = one;
    }
    x->insert("checks", checks);
    roll(*x, demoToday());
    changed.insert(*id);
    return ScriptedReply::json(200, QJsonObject{{"rental", shownLease(*x)}, {"documentId", draft.value("id")}});
}

std::optional<ScriptedReply> DemoLeases::post(const RecordedRequest &r)
{
    const QStringList s = segments(r);
    if (businessOf(r) != business)
        return std::nullopt;
    if (s.size() == 3 && s.at(0) == u"checks" && s.at(2) == u"deposit")
        return deposit(s.at(1));
    QJsonObject *x = s.size() == 2 ? lease(s.at(0)) : nullptr;
    if (!x)
        return std::nullopt;
    const QJsonObject body = r.json();
    const QString what = s.at(1);
    if (what == u"end") {
        const bool undo = body.value("undo").toBool();
        x->insert("active", undo);
        x->insert("endedOn", undo ? QString() : demoToday().toString(Qt::ISODate));
        // Reopened, it owes the months that came while it was ended, as a lease that
        // ran all along.
        roll(*x, demoToday());
        changed.insert(s.at(0));
        return answerWith(*x);
    }
    if (what == u"renew") {
        x->insert("termStartsOn", body.value("startsOn"));
        x->insert("endsOn", body.value("endsOn"));
        x->insert("pastEnd", false);
        x->insert("active", true);
        if (body.value("rent").isString()) {
            const QString from = body.value("rentFrom").toString().left(7);
            QJsonArray rents = x->value("rents").toArray();
            rents.append(QJsonObject{{"from", from}, {"rent", body.value("rent")}});
            x->insert("rents", rents);
            reprice(*x, from);
            changed.insert(s.at(0));
        }
        return answerWith(*x);
    }
    if (what == u"rent") {
        const QString rent = body.value("rent").toString();
        if (rent.toDouble() <= 0)
            return ScriptedReply::error(422, QStringLiteral("bad_rent"), QStringLiteral("שכר הדירה אינו תקין"));
        const QString from = body.value("from").toString().left(7);
        QJsonArray rents = x->value("rents").toArray();
        rents.append(QJsonObject{{"from", from}, {"rent", rent}});
        x->insert("rents", rents);
        reprice(*x, from);
        changed.insert(s.at(0));
        return answerWith(*x);
    }
    if (what == u"files") {
        const QString id = QStringLiteral("fgn-%1").arg(nextFile++);
        const QString name = r.queryItem(QStringLiteral("name"));
        fileNames.insert(id, name);
        const QJsonObject file{{"id", id}, {"name", name}, {"contentType", QString::fromLatin1(r.header("Content-Type"))},
                               {"size", int(r.body.size())}};
        QJsonArray files = x->value("files").toArray();
        files.append(file);
        x->insert("files", files);
        return ScriptedReply::json(200, QJsonObject{{"file", file}});
    }
    return std::nullopt;
}

void DemoLeases::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    const auto landlord = [this](const RecordedRequest &r) { return businessOf(r) == business; };
    server.also("GET", "/api/rentals/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList s = segments(r);
        if (!landlord(r))
            return std::nullopt;
        if (s.size() == 2 && s.at(0) == u"doc")
            return docCard(s.at(1));
        if (s.size() == 2 && s.at(0) == u"files" && fileNames.contains(s.at(1)))
            return ScriptedReply::bytes(200, QByteArrayLiteral("%PDF-1.4\n% demo lease file\n%%EOF\n"), "application/pdf");
        if (s.size() != 1)
            return std::nullopt;
        if (QJsonObject *x = lease(s.at(0)))
            return answerWith(*x);
        return std::nullopt;
    });
    server.also("PUT", "/api/rentals/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList s = segments(r);
        if (landlord(r) && s.size() == 3 && s.at(0) == u"doc" && s.at(2) == u"month")
            return moveDoc(s.at(1), r.json().value("period").toString());
        QJsonObject *x = landlord(r) && !s.isEmpty() ? lease(s.at(0)) : nullptr;
        if (!x)
            return std::nullopt;
        const QJsonObject body = r.json();
        if (s.size() == 1) {
            // The lease's terms as the form or the pane's switches send them.
            for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                if (!it.value().isNull())
                    x->insert(it.key(), it.value());
            }
            return answerWith(*x);
        }
        if (s.size() == 4 && s.at(1) == u"months" && s.at(3) == u"mark")
            return mark(*x, s.at(2), body.value("state").toString());
        return std::nullopt;
    });
    server.also("POST", "/api/rentals/*", [this](const RecordedRequest &r) { return post(r); });
    // The cheques of the rentals page's months: their deposit is this part's, not the
    // cheques pane's (a longer prefix answers first).
    server.also("POST", "/api/rentals/checks/chk-*", [this](const RecordedRequest &r) { return post(r); });
    // A document's page asked for before any list of the landlord's documents (by an
    // id the program kept from an earlier sign-in): the leases, and their documents,
    // are made first.
    server.also("GET", "/api/documents/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (landlord(r))
            lease(QString());
        return std::nullopt;
    });
    // The copy the tenant received of a lease's document.
    server.also("POST", "/api/documents/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList parts = QUrl::fromPercentEncoding(r.path()).mid(int(qstrlen("/api/documents/"))).split(u'/');
        if (!landlord(r) || parts.size() != 2 || (parts.at(1) != u"pdf" && parts.at(1) != u"view-pdf"))
            return std::nullopt;
        const auto at = docAt(parts.at(0));
        if (!at)
            return std::nullopt;
        for (const QJsonValue &m : lease(at->first)->value("months").toArray()) {
            for (const QJsonValue &d : m.toObject().value("docs").toArray()) {
                if (d.toObject().value("id").toString() == parts.at(0))
                    return ScriptedReply::bytes(200, DemoSending::pdfOf(d.toObject()), "application/pdf");
            }
        }
        return std::nullopt;
    });
    server.also("DELETE", "/api/rentals/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList s = segments(r);
        if (!landlord(r) || s.size() != 2 || s.at(0) != u"files" || !fileNames.contains(s.at(1)))
            return std::nullopt;
        fileNames.remove(s.at(1));
        for (QJsonObject &x : leases) {
            QJsonArray files = x.value("files").toArray();
            for (int k = files.size() - 1; k >= 0; --k) {
                if (files.at(k).toObject().value("id").toString() == s.at(1))
                    files.removeAt(k);
            }
            x.insert("files", files);
        }
        return ScriptedReply::json(200, QJsonObject{});
    });
}
