/*
 * Keeps a landlord's cheques in step with the rent months they pay and with the receipts and
 * invoices made for them. Free functions seed a lease's cheques and build document bodies; the
 * class answers the writes, going from a handler to findCheck or leaseOf and then changing the
 * lease in place. The lease comes from the records callback when that has it, else from a copy
 * seeded on first use. JSON values are copies, so a changed cheque or month has to go back into
 * its array, and the array into the lease, before later steps can read it.
 */
#include "tests/server/DemoTenantChecks.h"

#include "tests/server/DemoMoney.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QList>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QString TC_PREFIX = QStringLiteral("/api/rentals/checks/");

QString tcDay(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// A type without a name in the table is shown by its own key.
QJsonObject tcDoc(const QString &id, const QString &type, const QString &status, const QString &number,
                  const QString &date, const QString &amount)
{
    static const QHash<QString, QString> names{{"receipt", QStringLiteral("קבלה")},
                                               {"tax_invoice", QStringLiteral("חשבונית מס")},
                                               {"minus_receipt", QStringLiteral("קבלה במינוס")}};
    return QJsonObject{{"id", id},         {"type", type},     {"typeName", names.value(type, type)},
                       {"number", number}, {"date", date},     {"status", status},
                       {"amount", amount}};
}

// Chooses by the tenant's name which state the seeded lease shows; names not listed get the plain
// course. addDemoTenantChecks turns the answer into dates, receipt state and cheque status.
QString tcStory(const QJsonObject &lease)
{
    const QString name = lease.value("clientName").toString();
    if (name == u"מיכל אדלר")
        return QStringLiteral("returned");
    if (name == u"תמר שושן")
        return QStringLiteral("draft");
    if (name == u"פרחי הגפן")
        return QStringLiteral("shop");
    if (name == u"הנדסת כרמל")
        return QStringLiteral("before");
    // A year of cheques given long ago: this month's is the last one left.
    if (name == u"אדריכלות מור")
        return QStringLiteral("last");
    return QStringLiteral("plain");
}

// The answer carries the lease as demoLeaseShown gives it for today. When a key is named, it is
// sent even with an empty id, which tells the page that there is no document to open.
ScriptedReply tcLease(const QJsonObject &lease, const QString &docKey = QString(), const QString &docId = QString())
{
    QJsonObject answer{{"rental", demoLeaseShown(lease, demoToday())}};
    if (!docKey.isEmpty())
        answer.insert(docKey, docId);
    return ScriptedReply::json(200, answer);
}

// The month whose rent the cheque pays follows it: paid once deposited, open again
// when it is back to waiting, returned or deleted (its cheque ref goes with a delete).
void tcMonthOf(QJsonObject &lease, const QJsonObject &k)
{
    QJsonArray months = lease.value("months").toArray();
    for (int i = 0; i < months.size(); ++i) {
        QJsonObject m = months.at(i).toObject();
        QJsonObject ref = m.value("check").toObject();
        // The id comparison alone would pair a cheque that has no id with a month that names no
        // cheque, since two missing values are equal.
        if (ref.isEmpty() || ref.value("id") != k.value("id"))
            continue;
        const QString status = k.value("status").toString();
        const bool paid = status == u"deposited";
        // A deposited cheque pays the month's own amount, not the cheque's. If a cheque of 15,000
        // is named by a month of 5,000, that month is paid 5,000.
        m.insert("status", paid ? "ok" : "wait");
        m.insert("paid", paid ? m.value("amount").toString() : QStringLiteral("0"));
        if (paid)
            m.insert("paidOn", k.value("statusOn").toString(demoToday().toString(Qt::ISODate)));
        else
            m.remove("paidOn");
        // gone is the status removeCheck gives a cheque it has just taken out; the cheque is no
        // longer in the list by then.
        if (status == u"gone") {
            m.remove("check");
        } else {
            // The reference is updated field by field, so a doc put on it by a deposit stays.
            for (const char *key : {"number", "date", "amount", "status"})
                ref.insert(QLatin1String(key), k.value(QLatin1String(key)));
            m.insert("check", ref);
        }
        months[i] = m;
    }
    lease.insert("months", months);
    // The months have to be back in the lease first, because this call gets the lease and not the
    // local array.
    demoLeaseSettle(lease);
}

// The months a credited document paid owe their rent again: the document shows
// as cancelled beside its credit note, and a month it paid by itself is unpaid (a
// month it paid as the cheque's cover follows the cheque, demoLeaseStanding).
void tcUnpaid(QJsonObject &lease, const QJsonObject &credited, const QJsonObject &note)
{
    const QString id = credited.value("id").toString();
    QJsonArray months = lease.value("months").toArray();
    for (int i = 0; i < months.size(); ++i) {
        QJsonObject m = months.at(i).toObject();
        QJsonArray docs = m.value("docs").toArray();
        bool paidIt = false;
        for (int d = 0; d < docs.size(); ++d) {
            QJsonObject ref = docs.at(d).toObject();
            if (ref.value("id").toString() != id)
                continue;
            // One matching entry that is not marked as covering is enough to count the month as
            // paid by the document.
            paidIt = paidIt || !ref.value("covers").toBool();
            ref.insert("status", "cancelled");
            docs[d] = ref;
        }
        // Skips before the write back, so a month the document merely covers keeps its entries as
        // they were.
        if (!paidIt)
            continue;
        docs.append(note);
        m.insert("docs", docs);
        // A month with a marked key keeps its status and payment; it just gains the note and the
        // cancelled entry.
        if (!m.contains("marked")) {
            m.insert("status", "wait");
            m.insert("paid", "0");
            m.remove("paidOn");
            m.remove("draftPaid");
        }
        months[i] = m;
    }
    lease.insert("months", months);
}

} // namespace

// paidDate is the day the cheques were handed over, the same for the whole batch, while chequeDue
// is the date on the cheque itself. Cheques given on 1 March may fall due on 10 April, 10 May and
// so on.
QJsonArray demoChequePayments(const QJsonArray &cheques, const QString &received)
{
    QJsonArray payments;
    for (const QJsonValue &v : cheques) {
        const QJsonObject k = v.toObject();
        payments.append(QJsonObject{{"methodKey", "cheque"},
                                    {"methodName", QStringLiteral("צ׳ק")},
                                    {"amount", k.value("amount")},
                                    {"paidDate", received},
                                    {"bankCode", k.value("bank")},
                                    {"branchCode", k.value("branch")},
                                    {"accountNumber", k.value("account")},
                                    {"chequeNumber", k.value("number")},
                                    {"chequeDue", k.value("date")}});
    }
    return payments;
}

// Builds the head that a lease's receipts, invoices and minus receipts share; lines, payments and
// the number are for the caller to add.
QJsonObject demoLeaseDoc(const QJsonObject &lease, const QJsonValue &id, const QJsonValue &type,
                         const QJsonValue &status, const QString &title, const QString &notes)
{
    QJsonObject doc{{"id", id},
                    {"type", type},
                    {"status", status},
                    {"clientId", lease.value("clientId")},
                    {"clientName", lease.value("clientName")},
                    {"currency", "ILS"},
                    {"currencyRate", "1"},
                    {"lang", "he"},
                    {"title", title},
                    {"notes", notes}};
    // A receipt of a lease's cheques records the payment of months whose own
    // documents are the rent's tax documents: none of its money waits for another.
    if (type.toString() == u"receipt")
        doc.insert("uninvoiced", demoAmount(0));
    return doc;
}

// The number is stored twice, as an integer and as text. Text that is not a number gives 0 in the
// first and stays as written in the second.
void demoIssuedAs(QJsonObject &doc, const QJsonObject &ref)
{
    doc.insert("number", ref.value("number").toString().toInt());
    doc.insert("numberText", ref.value("number"));
    doc.insert("issueDate", ref.value("date"));
}

void demoNumberChequeInvoices(QJsonArray &rentals)
{
    // The tax invoices are one series across the leases, numbered in the order they
    // were issued.
    struct At
    {
        // Positions are kept instead of objects, because the number has to be written back to the
        // array the invoice came from.
        QString date;
        int lease;
        int cheque;
    };
    QList<At> order;
    for (int i = 0; i < rentals.size(); ++i) {
        const QJsonArray checks = rentals.at(i).toObject().value("checks").toArray();
        for (int n = 0; n < checks.size(); ++n) {
            const QJsonObject doc = checks.at(n).toObject().value("doc").toObject();
            // Drafts are left out and so take no number from the series.
            if (doc.value("type").toString() == u"tax_invoice" && doc.value("status").toString() == u"issued")
                order.append({doc.value("date").toString(), i, n});
        }
    }
    // ISO dates sort as text in calendar order. The stable sort leaves invoices of the same day in
    // lease order, then cheque order, so equal dates do not make the numbering vary.
    std::stable_sort(order.begin(), order.end(), [](const At &a, const At &b) { return a.date < b.date; });
    qint64 number = 7201;
    for (const At &at : order) {
        // The lease is read again on each pass, so numbers already written to its other cheques
        // are kept. An invoice of 11 February on the second lease gets 7201 before one of 11 March
        // on the first, which gets 7202.
        QJsonObject lease = rentals.at(at.lease).toObject();
        QJsonArray checks = lease.value("checks").toArray();
        QJsonObject k = checks.at(at.cheque).toObject();
        QJsonObject doc = k.value("doc").toObject();
        doc.insert("number", QString::number(number++));
        k.insert("doc", doc);
        checks[at.cheque] = k;
        lease.insert("checks", checks);
        rentals[at.lease] = lease;
    }
}

// Seeds the cheques of a lease paid by cheque, then brings its current month in line with them.
// index picks the account details and the receipt number and must not be negative, as it also
// indexes the bank table. With thisMonth on the first of the month, due dates fall on the 10th.
void addDemoTenantChecks(QJsonObject &lease, int index, const QDate &thisMonth)
{
    if (lease.value("payMethod").toString() != u"checks")
        return;
    const QString story = tcStory(lease);
    const QString id = lease.value("id").toString();
    // At least 1, since the count below divides by it. A lease paid three months at a time gets 4
    // cheques, each for three rents.
    const int every = std::max(1, lease.value("payEvery").toInt(1));
    // The rent has to be whole-number text; toLongLong reads text with decimals as 0.
    const QString amount = QString::number(lease.value("rent").toString().toLongLong() * every);
    static const char *BANKS[] = {"12", "10", "20", "11", "31"};
    const QString bank = QString::fromLatin1(BANKS[index % 5]);
    const QString branch = QString::number(600 + index * 7);
    const QString account = QString::number(238841 + index * 1013);
    const int count = 12 / every;
    // With monthly cheques the last story starts 11 months back, so number 12 falls in this month.
    // The other stories start 6 months back: six cheques are past, one is this month's and five
    // are still to come.
    const QDate first = story == u"last" ? thisMonth.addMonths(-(count - 1) * every) : thisMonth.addMonths(-6);
    const QString receiptId = QStringLiteral("tcr-%1").arg(id);
    const QString receiptStatus = story == u"draft" ? QStringLiteral("draft") : QStringLiteral("issued");
    const QString receiptNo = receiptStatus == u"issued" ? QString::number(3100 + index) : QString();
    QJsonArray checks;
    // The receipt holds the cheques it was given for: all of them, or only those
    // already due where the later ones came before receipts were made.
    qint64 total = 0;
    // The total is needed before the first cheque is built, because the receiptDoc on the cheques
    // shows it. Monthly rent of 5,000 gives 60,000 for twelve cheques, or 30,000 for the six past
    // ones in the before story. The due date has to be worked out as in the loop below, or the
    // total and the cheques would part.
    for (int n = 0; n < count; ++n) {
        if (story != u"before" || first.addMonths(n * every).addDays(9) < thisMonth)
            total += lease.value("rent").toString().toLongLong() * every;
    }
    for (int n = 0; n < count; ++n) {
        const QDate due = first.addMonths(n * every).addDays(9);
        // Compared with thisMonth and not with today, so this month's cheque stays waiting even
        // when its day has passed.
        const bool past = due < thisMonth;
        QJsonObject k{{"id", QStringLiteral("tc-%1-%2").arg(id).arg(n + 1)},
                      {"bank", bank},
                      {"branch", branch},
                      {"account", account},
                      {"number", QString::number(5001 + n)},
                      {"date", tcDay(due)},
                      {"amount", amount},
                      {"period", due.toString(QStringLiteral("yyyy-MM"))},
                      {"status", past ? "deposited" : "wait"},
                      {"statusOn", past ? tcDay(due.addDays(1)) : QString()}};
        const bool beforeReceipts = story == u"before" && !past;
        // A waiting cheque without a receiptDoc is what leaseWrite later collects for
        // checks/receipt.
        if (!beforeReceipts)
            k.insert("receiptDoc", tcDoc(receiptId, "receipt", receiptStatus, receiptNo, tcDay(first), QString::number(total)));
        // Left without a number here, since the series runs across leases;
        // demoNumberChequeInvoices fills it in once the leases are seeded.
        if (past && lease.value("kind").toString() != u"apartment")
            k.insert("doc", tcDoc(QStringLiteral("tci-%1-%2").arg(id).arg(n + 1), "tax_invoice", "issued",
                                  QString(), tcDay(due.addDays(1)), amount));
        // The sixth cheque is last month's when cheques are monthly, so this replaces the
        // deposited status set above.
        if (story == u"returned" && n == 5) {
            k.insert("status", "returned");
            k.insert("statusOn", tcDay(due.addDays(3)));
        }
        checks.append(k);
    }
    lease.insert("checks", checks);
    // This month's rent block names the same cheque as the list.
    const QString now = thisMonth.toString(QStringLiteral("yyyy-MM"));
    QJsonArray year = lease.value("months").toArray();
    for (const QJsonValue &v : checks) {
        const QJsonObject k = v.toObject();
        // The update needs a month list whose last entry is this month and already names a cheque;
        // otherwise the months are left alone.
        if (year.isEmpty() || k.value("period").toString() != now)
            continue;
        QJsonObject last = year.last().toObject();
        if (last.value("period").toString() != now || !last.contains("check"))
            break;
        last.insert("check", QJsonObject{{"id", k.value("id")}, {"number", k.value("number")}, {"date", k.value("date")},
                                         {"amount", k.value("amount")}, {"status", k.value("status")}});
        year[year.size() - 1] = last;
        lease.insert("months", year);
        // month is a second copy of the last entry, so it has to change with it.
        if (lease.contains("month"))
            lease.insert("month", last);
        break;
    }
    if (story == u"returned") {
        // A water bill passed on monthly, this month not yet paid.
        QJsonArray months = lease.value("months").toArray();
        // The months were read again from the lease, as the block above may have replaced the last
        // one.
        if (!months.isEmpty()) {
            QJsonObject last = months.last().toObject();
            // The month's row and the lease's charge below share an id, as do the ones leaseWrite
            // adds.
            last.insert("charges", QJsonArray{QJsonObject{{"id", "tcg-water"}, {"name", QStringLiteral("מים")},
                                                          {"amount", "180"}, {"paid", "0"}}});
            months[months.size() - 1] = last;
            lease.insert("months", months);
        }
        lease.insert("charges", QJsonArray{QJsonObject{{"id", "tcg-water"},
                                                       {"kind", "water"},
                                                       {"name", QStringLiteral("מים")},
                                                       {"amount", "180"},
                                                       {"share", "100"},
                                                       {"due", "180"},
                                                       {"how", "next"},
                                                       {"monthly", true},
                                                       {"month", thisMonth.toString(QStringLiteral("yyyy-MM"))}}});
    }
}

// The month whose rent the cheque pays, and its place among the lease's months.
static std::optional<std::pair<int, QJsonObject>> paidMonth(const QJsonObject &lease, const QString &checkId)
{
    // Returns the first match. checkId must not be empty, as a month without a cheque reads as an
    // empty id and would match.
    const QJsonArray months = lease.value("months").toArray();
    for (int i = 0; i < months.size(); ++i) {
        const QJsonObject m = months.at(i).toObject();
        if (m.value("check").toObject().value("id").toString() == checkId)
            return std::pair{i, m};
    }
    return std::nullopt;
}

// The handlers capture this object by plain pointer, so it has to live as long as the server may
// call them. records and monthDraft may be empty and are tested before use; businessOf is called
// without a test and must be set.
void DemoTenantChecks::install(TestServer &server, BusinessOf of, LeaseOf own, MonthDraft draft, Changed elsewhere)
{
    businessOf = std::move(of);
    records = std::move(own);
    monthDraft = std::move(draft);
    changedElsewhere = std::move(elsewhere);
    server.also("POST", "/api/rentals/checks/*",
                [this](const RecordedRequest &r) -> std::optional<ScriptedReply> { return checkWrite(r); });
    server.also("PUT", "/api/rentals/checks/*",
                [this](const RecordedRequest &r) { return editCheck(r); });
    server.also("DELETE", "/api/rentals/checks/*",
                [this](const RecordedRequest &r) { return removeCheck(r); });
    server.also("POST", "/api/rentals/*",
                [this](const RecordedRequest &r) -> std::optional<ScriptedReply> { return leaseWrite(r); });
}

// Seeds on first use and then leaves the copies alone, so cheques added or changed in them are not
// overwritten by a later request.
void DemoTenantChecks::ensure()
{
    if (!leases.isEmpty())
        return;
    const QJsonObject page = demoLandlordRentals(demoToday());
    for (const QJsonValue &v : page.value("rentals").toArray())
        leases.insert(v.toObject().value("id").toString(), v.toObject());
}

QJsonObject DemoTenantChecks::overlay(QJsonObject page) const
{
    // With nothing changed here, no callback for changes elsewhere and no records, the page
    // already stands as it should and its list is not rebuilt.
    if (changed.isEmpty() && !changedElsewhere && !records)
        return page;
    QJsonArray list = page.value("rentals").toArray();
    for (int i = 0; i < list.size(); ++i)
        list[i] = apply(list.at(i).toObject());
    page.insert("rentals", list);
    return page;
}

QJsonObject DemoTenantChecks::apply(QJsonObject lease) const
{
    const QString id = lease.value("id").toString();
    // The leases' own records are the book: every page shows their months, cheques
    // and balances, changed or not, so that it and the documents made with them agree.
    const QJsonObject *kept = records ? records(id) : nullptr;
    // Without a record, a lease takes over the stored values once a write here has marked it as
    // changed.
    if (!kept && !changed.contains(id))
        return lease;
    const QJsonObject mine = kept ? *kept : leases.value(id);
    // Inserting a missing value removes the key, so a lease without charges in the book loses them
    // on the page too.
    for (const char *key : {"checks", "charges", "months", "year", "open", "rents"})
        lease.insert(QLatin1String(key), mine.value(QLatin1String(key)));
    // Its term too: the dates it was seeded or written with stay, so its days to
    // the end count down as the calendar moves, and it is past its end once the
    // day has come.
    if (kept) {
        // Keys the record lacks are taken off the page's lease, so an endedOn seeded there does
        // not outlive a record that has none.
        for (const char *key : {"startsOn", "termStartsOn", "endsOn", "endedOn", "active", "pastEnd", "firstMonth"}) {
            if (mine.contains(QLatin1String(key)))
                lease.insert(QLatin1String(key), mine.value(QLatin1String(key)));
            else
                lease.remove(QLatin1String(key));
        }
    }
    if (mine.contains("month"))
        lease.insert("month", mine.value("month"));
    else if (kept)
        lease.remove("month"); // the record ran past the lease's term
    return lease;
}

// Finds the lease that writes must go to: the record when there is one, else the seeded copy.
// Callers change it in place through the pointer. Null means that neither place knows the id.
QJsonObject *DemoTenantChecks::leaseOf(const QString &id)
{
    ensure();
    QJsonObject *kept = records ? records(id) : nullptr;
    // A lease the leases' records hold and the seeded page does not (made in the
    // rental form) is known from now on, so its cheques are found as the others'.
    if (kept && !leases.contains(id))
        leases.insert(id, *kept);
    const auto found = leases.find(id);
    if (found == leases.end())
        return nullptr;
    // Beside a record, the copy in leases serves to make the id known; writes through the returned
    // pointer do not reach that copy.
    return kept ? kept : &*found;
}

// Asks leaseOf for the lease instead of reading the copy at hand, since the record may hold
// cheques the copy does not. The id comes from leases itself, so the result is not null and
// nothing is inserted during the walk.
std::optional<std::pair<QString, int>> DemoTenantChecks::findCheck(const QString &checkId)
{
    ensure();
    for (auto it = leases.cbegin(); it != leases.cend(); ++it) {
        const QJsonArray checks = leaseOf(it.key())->value("checks").toArray();
        for (int i = 0; i < checks.size(); ++i) {
            if (checks.at(i).toObject().value("id").toString() == checkId)
                return std::pair{it.key(), i};
        }
    }
    return std::nullopt;
}

// One counter serves the ids and numbers of the different types: if the third document is issued,
// it is tcd-3 with number 3903. A draft uses up a step too but has an empty number.
QJsonObject DemoTenantChecks::newDoc(const QString &type, const QString &status, const QString &amount)
{
    ++docSeq;
    return tcDoc(QStringLiteral("tcd-%1").arg(docSeq), type, status,
                 status == u"issued" ? QString::number(3900 + docSeq) : QString(), tcDay(demoToday()), amount);
}

// Takes one cheque through deposit, return, undo or minus-receipt. The branches change the copy k
// and the documents; the shared steps at the end store it, move its month along and settle the
// lease.
std::optional<ScriptedReply> DemoTenantChecks::checkWrite(const RecordedRequest &request)
{
    if (businessOf(request) != QLatin1String(DemoService::LANDLORD_BUSINESS))
        return std::nullopt;
    const QString rest = QString::fromUtf8(request.path()).mid(TC_PREFIX.size());
    // Comes before the slash test, as this path has no cheque id. The date is built from next
    // month's own year, so in December it falls on 10 January of the following year.
    if (rest == u"read") {
        const QDate next = demoToday().addMonths(1);
        return ScriptedReply::json(200, QJsonObject{{"bank", "010"},
                                                    {"branch", "802"},
                                                    {"account", "4471920"},
                                                    {"number", "8001"},
                                                    {"date", tcDay(QDate(next.year(), next.month(), 10))},
                                                    {"amount", "5100"},
                                                    {"count", 12}});
    }
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    // The slash is found before decoding, so an encoded slash within the id does not cut it short.
    const QString checkId = QUrl::fromPercentEncoding(rest.left(slash).toUtf8());
    const QString action = rest.mid(slash + 1);
    const auto at = findCheck(checkId);
    if (!at)
        return std::nullopt;
    // The reference is the stored lease, so what is inserted into it takes effect at once. checks
    // and k are copies and count when they are written back near the end.
    QJsonObject &lease = *leaseOf(at->first);
    QJsonArray checks = lease.value("checks").toArray();
    QJsonObject k = checks.at(at->second).toObject();
    const QString today = tcDay(demoToday());
    QString docKey;
    QString docId;
    std::optional<QJsonObject> minusDoc;
    if (action == u"deposit") {
        // A second deposit could add another draft to the month. Waiting and returned cheques may
        // both be deposited.
        if (k.value("status").toString() == u"deposited")
            return ScriptedReply::error(409, QStringLiteral("not_waiting"), QStringLiteral("הצ׳ק כבר הופקד."));
        docKey = QStringLiteral("documentId");
        k.insert("status", "deposited");
        k.insert("statusOn", today);
        // True for a cheque that needs its own tax invoice: the lease is not of a flat nor of type
        // receipt, a receipt was given for the cheque, and no document is on it yet.
        const bool invoice = lease.value("kind").toString() != u"apartment" && lease.value("type").toString() != u"receipt"
                             && k.contains("receiptDoc") && !k.contains("doc");
        // The cheque of a rent month that names no cheque (its rent is late) pays that
        // month: the month names it from now on.
        if (records && !paidMonth(lease, checkId)) {
            QJsonArray months = lease.value("months").toArray();
            for (int i = 0; i < months.size(); ++i) {
                QJsonObject m = months.at(i).toObject();
                // Takes the first month of the cheque's period that is no debt row, names no
                // cheque and is not paid yet. The reference starts as wait; tcMonthOf makes it
                // deposited at the end.
                if (m.value("period") != k.value("period") || m.value("kind").toString() == u"debt" || m.contains("check")
                    || m.value("status").toString() == u"ok")
                    continue;
                m.insert("check", QJsonObject{{"id", checkId}, {"number", k.value("number")}, {"date", k.value("date")},
                                              {"amount", k.value("amount")}, {"status", "wait"}});
                months[i] = m;
                lease.insert("months", months);
                break;
            }
        }
        // Looked up after the months were written back, so a month linked just now is found.
        const auto month = paidMonth(lease, checkId);
        if (monthDraft && (month || invoice)) {
            // The lease's document of the month the cheque pays, left as a draft to
            // review and issue: of its rent month when it has one (the month is paid
            // by it), else of the cheque's own month.
            const QJsonObject of = month ? month->second
                                         : QJsonObject{{"period", k.value("period")}, {"amount", k.value("amount")}};
            // The same draft goes to three places: the cheque, the month's docs and, under doc,
            // the month's cheque reference. On a later return tcUnpaid looks for its id in docs to
            // take the payment back.
            const QJsonObject d = monthDraft(lease, of, k.value("amount"));
            k.insert("doc", d);
            docId = d.value("id").toString();
            if (month) {
                QJsonArray months = lease.value("months").toArray();
                QJsonObject m = months.at(month->first).toObject();
                QJsonArray docs = m.value("docs").toArray();
                docs.append(d);
                m.insert("docs", docs);
                QJsonObject ref = m.value("check").toObject();
                ref.insert("doc", d);
                m.insert("check", ref);
                months[month->first] = m;
                lease.insert("months", months);
            }
        } else if (invoice) {
            // Reached when no monthDraft callback is set; the invoice is then made here for the
            // cheque's amount.
            const QJsonObject d = newDoc("tax_invoice", "draft", k.value("amount").toString());
            k.insert("doc", d);
            docId = d.value("id").toString();
            seedInvoiceDraft(lease, d, QStringLiteral("שכר דירה, צ׳ק %1").arg(k.value("number").toString()),
                             QStringLiteral("שכר דירה"));
        }
    } else if (action == u"return") {
        docKey = QStringLiteral("issuedDocumentId");
        // A deposited cheque's document was the income of the months it paid: a
        // credit note takes it back, and the months owe their rent again.
        const QJsonObject income = k.value("doc").toObject();
        // The old status has to be tested here, before it becomes returned below. A cheque that
        // was not deposited has no income to take back, and an empty answer from credit leaves the
        // documents as they are.
        if (k.value("status").toString() == u"deposited" && credit) {
            if (const std::optional<QJsonObject> note = credit(lease, income.value("id").toString())) {
                QJsonObject was = income;
                was.insert("status", "cancelled");
                k.insert("doc", was);
                k.insert("creditDoc", *note);
                tcUnpaid(lease, was, *note);
            }
        }
        k.insert("status", "returned");
        k.insert("statusOn", today);
        const QJsonObject receipt = k.value("receiptDoc").toObject();
        // A draft receipt gives no id, so issuedDocumentId is then empty.
        if (receipt.value("status").toString() == u"issued")
            docId = receipt.value("id").toString();
    } else if (action == u"undo") {
        // tcMonthOf then opens the cheque's month again and takes off its payment date.
        k.insert("status", "wait");
        k.insert("statusOn", QString());
    } else if (action == u"minus-receipt") {
        // The first request for a cheque is refused and its id remembered; the next one for the
        // same cheque goes on. The refusal comes before the cheque is changed.
        if (!minusAsked.contains(checkId)) {
            minusAsked.insert(checkId);
            return ScriptedReply::error(403, QStringLiteral("mfa_required"),
                                        QStringLiteral("להפקת קבלה במינוס צריך קוד אימות."));
        }
        k.insert("status", "returned");
        k.insert("statusOn", today);
        // The sign is put before the text, so a cheque of 5100 gives -5100, which seedMinus uses
        // as the payment's amount.
        minusDoc = newDoc("minus_receipt", "issued", QStringLiteral("-") + k.value("amount").toString());
        // A receipt of the business, taking back the returned cheque, next in the
        // receipt series of the receipt it offsets.
        if (nextNumber)
            minusDoc->insert("number", QString::number(nextNumber(QStringLiteral("receipt"))));
        // Stored after the series number is set, so the cheque, the seeded document and the answer
        // show the same one.
        k.insert("minusDoc", *minusDoc);
        seedMinus(lease, *minusDoc, k, request.json().value("reason").toString().trimmed());
    } else {
        return std::nullopt;
    }
    checks[at->second] = k;
    lease.insert("checks", checks);
    // Runs after the cheque is stored and before settle, so that settle gets a lease whose month
    // already follows the cheque.
    tcMonthOf(lease, k);
    // Rent owed again because the bank returned its cheque is billed the day of the return.
    if (settle)
        settle(lease, k.value("status").toString() == u"returned");
    changed.insert(at->first);
    // minus-receipt answers with the document's number, as integer and as text, where the other
    // three actions answer through tcLease with an id.
    if (minusDoc) {
        QJsonObject answer{{"rental", demoLeaseShown(lease, demoToday())},
                           {"document", QJsonObject{{"id", minusDoc->value("id")},
                                                    {"number", minusDoc->value("number").toString().toInt()},
                                                    {"numberText", minusDoc->value("number")}}}};
        if (request.json().value("send").toBool())
            answer.insert("email", QJsonObject{{"status", "sent"}});
        return ScriptedReply::json(200, answer);
    }
    return tcLease(lease, docKey, docId);
}

// The receipt is seeded with payments and no lines: one payment per cheque, received today.
void DemoTenantChecks::seedReceipt(const QJsonObject &lease, const QJsonObject &receipt, const QJsonArray &cheques)
{
    if (!seedDocument)
        return;
    const QJsonArray payments = demoChequePayments(cheques, demoToday().toString(Qt::ISODate));
    const QJsonObject doc = demoLeaseDoc(lease, receipt.value("id"), "receipt", "draft",
                                         QStringLiteral("צ׳קים לשכר דירה, ") + lease.value("address").toString());
    seedDocument(QString::fromLatin1(DemoService::LANDLORD_BUSINESS), doc, {}, payments);
}

void DemoTenantChecks::seedInvoiceDraft(const QJsonObject &lease, const QJsonObject &invoice, const QString &title,
                                        const QString &line)
{
    if (!seedDocument)
        return;
    // What the tenant owes on it, with VAT for all but a flat's rent-like charges.
    const bool flat = lease.value("kind").toString() == u"apartment";
    const QJsonObject doc = demoLeaseDoc(lease, invoice.value("id"), "tax_invoice", "draft", title);
    // priceIncludesVat keeps the line's total at the amount owed: a charge of 590 makes an invoice
    // of 590, not 590 with VAT on top.
    const QJsonArray lines{QJsonObject{{"description", line},
                                       {"quantity", 1},
                                       {"unitPrice", invoice.value("amount")},
                                       {"priceIncludesVat", true},
                                       {"discountPct", 0},
                                       {"vatKind", flat ? "exempt" : "standard"}}};
    seedDocument(QString::fromLatin1(DemoService::LANDLORD_BUSINESS), doc, lines, {});
}

// The lease's own entry has the type minus_receipt, but the document is seeded as an issued
// receipt whose single payment is negative. demoIssuedAs copies the number and date, so minus must
// have its final number by now.
void DemoTenantChecks::seedMinus(const QJsonObject &lease, const QJsonObject &minus, const QJsonObject &cheque,
                                 const QString &reason)
{
    if (!seedDocument)
        return;
    QJsonArray payments = demoChequePayments(QJsonArray{cheque}, minus.value("date").toString());
    QJsonObject back = payments.first().toObject();
    back.insert("amount", minus.value("amount"));
    payments[0] = back;
    QJsonObject doc = demoLeaseDoc(lease, minus.value("id"), "receipt", "issued",
                                   QStringLiteral("קבלה במינוס, צ׳ק %1").arg(cheque.value("number").toString()), reason);
    demoIssuedAs(doc, minus);
    seedDocument(QString::fromLatin1(DemoService::LANDLORD_BUSINESS), doc, {}, payments);
}

// One more than the highest number among the issued receipts on the cheques; drafts are passed
// over. With 3100 and 3104 issued the answer is 3105, and with none it is 1. Cheques sharing a
// receipt repeat its number, which a maximum does not mind.
qint64 DemoTenantChecks::nextReceiptNumber()
{
    ensure();
    qint64 last = 0;
    for (auto it = leases.cbegin(); it != leases.cend(); ++it) {
        for (const QJsonValue &v : leaseOf(it.key())->value("checks").toArray()) {
            const QJsonObject receipt = v.toObject().value("receiptDoc").toObject();
            if (receipt.value("status").toString() == u"issued")
                last = std::max(last, receipt.value("number").toString().toLongLong());
        }
    }
    return last + 1;
}

std::optional<ScriptedReply> DemoTenantChecks::editCheck(const RecordedRequest &request)
{
    const QString checkId = QUrl::fromPercentEncoding(request.path().mid(TC_PREFIX.size()));
    // The business is tested first, so the cheques are not searched for another business's
    // request.
    const auto at = businessOf(request) == QLatin1String(DemoService::LANDLORD_BUSINESS) ? findCheck(checkId) : std::nullopt;
    if (!at)
        return std::nullopt;
    const QJsonObject body = request.json();
    // Passes 5100, 5100.5 and 5100.50; refuses an empty or missing amount, a sign, a comma and a
    // third decimal. Tested before the lease is changed.
    static const QRegularExpression amountForm(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
    if (!amountForm.match(body.value("amount").toString()).hasMatch())
        return ScriptedReply::error(422, QStringLiteral("invalid_amount"), QStringLiteral("סכום הצ׳ק אינו תקין."));
    QJsonObject &lease = *leaseOf(at->first);
    QJsonArray checks = lease.value("checks").toArray();
    QJsonObject k = checks.at(at->second).toObject();
    // The six fields are replaced together, so one missing in the request becomes empty text. The
    // period, status and documents stay as they were.
    for (const char *key : {"bank", "branch", "account", "number", "date", "amount"})
        k.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
    checks[at->second] = k;
    lease.insert("checks", checks);
    changed.insert(at->first);
    return tcLease(lease);
}

std::optional<ScriptedReply> DemoTenantChecks::removeCheck(const RecordedRequest &request)
{
    const QString checkId = QUrl::fromPercentEncoding(request.path().mid(TC_PREFIX.size()));
    const auto at = businessOf(request) == QLatin1String(DemoService::LANDLORD_BUSINESS) ? findCheck(checkId) : std::nullopt;
    if (!at)
        return std::nullopt;
    QJsonObject &lease = *leaseOf(at->first);
    QJsonArray checks = lease.value("checks").toArray();
    // A copy is kept aside, as tcMonthOf needs the id and the gone status to free the month after
    // the cheque has left the list.
    QJsonObject gone = checks.at(at->second).toObject();
    checks.removeAt(at->second);
    gone.insert("status", "gone");
    tcMonthOf(lease, gone);
    lease.insert("checks", checks);
    changed.insert(at->first);
    return tcLease(lease);
}

// Adds cheques, a receipt for waiting cheques or a charge to one lease, and gives the fixed answer
// to charges/read. Other paths get nullopt.
std::optional<ScriptedReply> DemoTenantChecks::leaseWrite(const RecordedRequest &request)
{
    if (businessOf(request) != QLatin1String(DemoService::LANDLORD_BUSINESS))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(request.path()).mid(int(qstrlen("/api/rentals/"))).split(u'/');
    const QJsonObject body = request.json();
    // Tested before the lease lookup, where charges would be taken for a lease id. The year is
    // that of the later month: in January 2025 the text is 11-12 2024.
    if (parts == QStringList{"charges", "read"}) {
        const QDate d = demoToday();
        return ScriptedReply::json(200, QJsonObject{{"kind", "electricity"},
                                                    {"supplier", QStringLiteral("חברת החשמל")},
                                                    {"amount", "486.20"},
                                                    {"periodText", QStringLiteral("%1-%2 %3")
                                                                       .arg(d.addMonths(-2).toString("MM"), d.addMonths(-1).toString("MM"))
                                                                       .arg(d.addMonths(-1).year())}});
    }
    if (parts.size() < 2)
        return std::nullopt;
    // A lease made after the seeding becomes known here through its record.
    QJsonObject *lease = leaseOf(QUrl::fromPercentEncoding(parts.first().toUtf8()));
    if (!lease)
        return std::nullopt;
    const QString what = parts.mid(1).join(u'/');
    if (what == u"checks" || what == u"checks/receipt") {
        QJsonArray checks = lease->value("checks").toArray();
        QJsonArray added;
        if (what == u"checks") {
            const QDate start = QDate::fromString(body.value("firstDate").toString(), Qt::ISODate);
            // The count is held between 1 and 36; a missing one gives 1.
            const int count = std::clamp(body.value("count").toInt(1), 1, 36);
            const int every = std::max(1, lease->value("payEvery").toInt(1));
            // Text that is not a positive whole number leaves the cheques without numbers.
            const qlonglong firstNo = body.value("firstNumber").toString().toLongLong();
            for (int n = 0; n < count; ++n) {
                // Counted from the first date and not from the cheque before: monthly from 31
                // January gives the last day of February and then 31 March. Without a valid first
                // date the cheques start today.
                const QDate due = start.isValid() ? start.addMonths(n * every) : demoToday().addMonths(n * every);
                added.append(QJsonObject{{"id", QStringLiteral("tcn-%1").arg(++itemSeq)},
                                         {"bank", body.value("bank")},
                                         {"branch", body.value("branch")},
                                         {"account", body.value("account")},
                                         {"number", firstNo > 0 ? QString::number(firstNo + n) : QString()},
                                         {"date", tcDay(due)},
                                         {"amount", body.value("amount")},
                                         {"period", due.toString(QStringLiteral("yyyy-MM"))},
                                         {"status", "wait"}});
            }
        }
        // One draft receipt for the new cheques, or for the waiting ones without a receipt.
        qint64 total = 0;
        // Positions in checks. They hold because checks is not added to until the receipt has been
        // set on these cheques.
        QList<int> take;
        if (what == u"checks") {
            for (const QJsonValue &v : added)
                total += v.toObject().value("amount").toString().toLongLong();
        } else {
            for (int i = 0; i < checks.size(); ++i) {
                const QJsonObject k = checks.at(i).toObject();
                if (k.value("status").toString() == u"wait" && !k.contains("receiptDoc")) {
                    take.append(i);
                    total += k.value("amount").toString().toLongLong();
                }
            }
        }
        const QJsonObject receipt = newDoc("receipt", "draft", QString::number(total));
        // Gets the same cheques the total was taken from: the new ones, or copies of the waiting
        // ones listed in take.
        seedReceipt(*lease, receipt, what == u"checks" ? added : [&] {
            QJsonArray taken;
            for (int i : take)
                taken.append(checks.at(i));
            return taken;
        }());
        // QJsonValueRef writes into added itself; a plain QJsonValue would change a copy and the
        // receipt would be lost.
        for (QJsonValueRef v : added) {
            QJsonObject k = v.toObject();
            k.insert("receiptDoc", receipt);
            v = k;
        }
        for (int i : take) {
            QJsonObject k = checks.at(i).toObject();
            k.insert("receiptDoc", receipt);
            checks[i] = k;
        }
        // Appended last, with their receipt already on them and after the positions in take have
        // been used.
        for (const QJsonValue &v : added)
            checks.append(v);
        lease->insert("checks", checks);
        changed.insert(lease->value("id").toString());
        return tcLease(*lease, QStringLiteral("documentId"), receipt.value("id").toString());
    }
    if (what == u"charges") {
        static const QHash<QString, QString> kinds{{"arnona", QStringLiteral("ארנונה")}, {"water", QStringLiteral("מים")},
                                                   {"electricity", QStringLiteral("חשמל")}, {"gas", QStringLiteral("גז")},
                                                   {"vaad", QStringLiteral("ועד בית")}};
        bool ok = false;
        // Missing or unreadable text, 0 and negative amounts are refused before an id is used up
        // or the lease changes.
        const double amount = body.value("amount").toString().toDouble(&ok);
        if (!ok || amount <= 0)
            return ScriptedReply::error(422, QStringLiteral("invalid_amount"), QStringLiteral("צריך סכום חיובי לחיוב."));
        const double share = body.value("share").toString().toDouble();
        // share is a percent, so amount times share is already in hundredths and is rounded there:
        // 486.20 at 50 % is 24310, which gives 243.10. A missing share gives 0.00.
        const QString due = QString::number(std::round(amount * share) / 100.0, 'f', 2);
        const QString kind = body.value("kind").toString();
        // A charge of kind other is named by its title; a kind missing from the table shows its
        // key.
        const QString name = kind == u"other" ? body.value("title").toString() : kinds.value(kind, kind);
        const QString how = body.value("how").toString();
        const QString month = how == u"now" ? demoToday().toString(QStringLiteral("yyyy-MM")) : body.value("month").toString();
        const QString chargeId = QStringLiteral("tcg-%1").arg(++itemSeq);
        QJsonObject doc;
        // now bills at once: the charge goes to this month and gets its draft invoice. For other
        // values of how, doc stays empty, and the tests below rely on that.
        if (how == u"now") {
            doc = newDoc("tax_invoice", "draft", due);
            seedInvoiceDraft(*lease, doc, QString(name + QStringLiteral(", ") + lease->value("address").toString()), name);
        }
        // amount is the whole bill and due the tenant's part; the rows added to the months below
        // show that part as their amount.
        QJsonObject charge{{"id", chargeId}, {"kind", kind}, {"name", name}, {"amount", body.value("amount")},
                           {"share", body.value("share")}, {"due", due}, {"periodText", body.value("periodText")},
                           {"how", how}, {"monthly", body.value("monthly")}, {"month", month},
                           {"fileName", body.value("fileName")}};
        if (!doc.isEmpty())
            charge.insert("doc", doc);
        QJsonArray charges = lease->value("charges").toArray();
        charges.append(charge);
        lease->insert("charges", charges);
        QJsonArray months = lease->value("months").toArray();
        const bool monthly = body.value("monthly").toBool();
        for (int i = 0; i < months.size(); ++i) {
            QJsonObject m = months.at(i).toObject();
            const QString period = m.value("period").toString();
            // yyyy-MM text compares in calendar order. A monthly charge goes to its month and the
            // later ones already on the lease: one of 2025-03 is added to 2025-03 and 2025-04 but
            // not to 2025-02.
            if (period == month || (monthly && period > month)) {
                QJsonArray list = m.value("charges").toArray();
                QJsonObject row{{"id", chargeId}, {"name", name}, {"amount", due}, {"paid", "0"}};
                if (!doc.isEmpty())
                    row.insert("doc", doc);
                list.append(row);
                m.insert("charges", list);
                months[i] = m;
            }
        }
        lease->insert("months", months);
        changed.insert(lease->value("id").toString());
        // documentId is empty unless the charge was billed now.
        return tcLease(*lease, QStringLiteral("documentId"), doc.value("id").toString());
    }
    return std::nullopt;
}
