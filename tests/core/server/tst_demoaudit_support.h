/*
 * Reads the demo's own answers over its HTTP interface and compares the figures they give for the
 * same thing. A test sets the demo's day, starts an AuditSession in one business and hands it with
 * an AuditFindings to the checks, which add a line for a disagreement and carry on, so one run
 * tells them all. The reference is mostly the documents list: its open charges are worked out here
 * from each row and set against what the other pages show. The write helpers make documents and
 * note them in an AuditMade, which auditFound then looks up. The accountant's check changes who
 * the session is signed in as, so it reads the business's pages first and returns to the business
 * afterwards.
 */
#pragma once

// The demo's three businesses keep one set of books each: on any day, before and
// after the writes a user makes, every answer that shows a figure shows the same
// one. What clients owe is alike on the documents list, the widget's summary, the
// clients list, each client's documents and card, the landlord's leases, buildings
// and alerts and the office's cases and alerts; the month's income is alike on the
// widget and the VAT, profit and loss and advances reports, and the month's sales
// documents and expenses are counted alike by the VAT report and the lists (the
// expenses summed alike too). An accountant's file of the month has the business's
// own figures and open items, its expenses those of its profit and loss, which
// every business has in a whole month past.
// Each document a write makes opens by its id and is found in the list, the search
// and its client's page.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>
#include <QTimeZone>
#include <QUrl>

// The audit's session, its findings and the checks each test runs, shared by the
// audit's test programs (tst_demoaudit.cpp, tst_demoauditwrites.cpp).
namespace DemoAudit {

// A user of the demo in one business, with its documents list read whole.
class AuditSession : public DemoSession
{
public:
    // Every document of the list, page after page; `query` narrows it ("clientId=…").
    QList<QJsonObject> documents(const QByteArray &query = {})
    {
        // Follows the list's own paging: the first request carries just the query, and each later
        // one adds the last answer's `next` as `before`. For one client that is "?clientId=cg-2",
        // then "?clientId=cg-2&before=…&limit=500".
        QList<QJsonObject> all;
        QByteArray next;
        // The bound ends the loop even if the answers keep saying there is more, so a paging error
        // shows up as wrong figures and not as a hang.
        for (int page = 0; page < 1000; ++page) {
            QByteArray target = "/api/documents";
            QByteArrayList args;
            if (!query.isEmpty())
                args.append(query);
            // The first request names no limit, so it gets the same default page that
            // auditFirstPage looks at.
            if (!next.isEmpty())
                args.append("before=" + next + "&limit=500");
            if (!args.isEmpty())
                target += '?' + args.join('&');
            const QJsonObject answer = get(target);
            for (const QJsonValue &v : answer.value("documents").toArray())
                all.append(v.toObject());
            // A missing "more" reads as false, so an answer that is not the expected JSON ends the
            // reading with what was gathered so far.
            if (!answer.value("more").toBool())
                break;
            next = answer.value("next").toString().toUtf8();
        }
        return all;
    }

};

// The disagreements one reading found, each told in words, all reported together.
class AuditFindings
{
public:
    // Both amounts are in agorot, and demoAmount puts them into the message. `what` names the two
    // sources in the order of `a` and `b`, so that a reader knows which page gave which figure.
    void agree(const QString &what, qint64 a, qint64 b)
    {
        if (a != b)
            found.append(QStringLiteral("%1: %2 ≠ %3").arg(what, demoAmount(a), demoAmount(b)));
    }
    // For plain numbers such as documents and days, which must not be printed as money.
    void agreeCount(const QString &what, qint64 a, qint64 b)
    {
        if (a != b)
            found.append(QStringLiteral("%1: %2 ≠ %3").arg(what).arg(a).arg(b));
    }
    void agreeText(const QString &what, const QString &a, const QString &b)
    {
        if (a != b)
            found.append(QStringLiteral("%1: \"%2\" ≠ \"%3\"").arg(what, a, b));
    }
    // `what` is added as it stands when the condition fails, with no values beside it, so any
    // detail worth reading has to be in the text already.
    void expect(const QString &what, bool holds)
    {
        if (!holds)
            found.append(what);
    }
    QByteArray report() const { return found.join(u'\n').toUtf8(); }
    bool none() const { return found.isEmpty(); }

private:
    // Kept in the order the checks ran; an empty list is what makes none() true.
    QStringList found;
};

// Amounts from JSON become whole agorot here, so the sums and comparisons below are exact and need
// no tolerance.
inline qint64 auditAgorot(const QJsonValue &v)
{
    return demoAgorot(v);
}

// An amount of a document in shekel agorot, at its rate when it is in another currency.
inline qint64 auditShekels(const QJsonObject &d, qint64 amount)
{
    // A document that names no currency counts as one in shekels.
    if (d.value("currency").toString(QStringLiteral("ILS")) == u"ILS")
        return amount;
    // The rate is expected as a string. One that is missing, unreadable, zero or negative counts
    // as 1, so the amount passes through unchanged. At a rate of "3.7", 10000 becomes 37000.
    const double rate = d.value("currencyRate").toString(QStringLiteral("1")).toDouble();
    return qRound64(double(amount) * (rate > 0 ? rate : 1));
}

// What an issued charge (a tax invoice, a deal invoice) still waits for, in shekel agorot.
inline qint64 auditOpenOf(const QJsonObject &d)
{
    const QString type = d.value("type").toString();
    // Drafts, cancelled documents, receipts and credit invoices wait for nothing, so they add 0 to
    // every open sum built on this.
    if (d.value("status").toString() != u"issued" || (type != u"tax_invoice" && type != u"proforma"))
        return 0;
    // The difference is held at zero before the rate is applied, so an overpaid document does not
    // lower what others owe. A total of 118000 with 50000 paid leaves 68000; with 120000 paid it
    // leaves 0.
    return auditShekels(d, std::max<qint64>(0, auditAgorot(d.value("total")) - auditAgorot(d.value("paidTotal"))));
}

// A document with no due date falls due on its issue date. Only the first ten characters are read,
// so a time after the date does no harm. With no readable date the result is an invalid QDate,
// which callers test before comparing.
inline QDate auditDue(const QJsonObject &d)
{
    return QDate::fromString(d.value("dueDate").toString(d.value("issueDate").toString()).left(10), Qt::ISODate);
}

// The open charges of a list of documents. `sum` and `byClient` are in shekel agorot, and the
// clients' entries add up to `sum`; `late` counts documents, not money, and is never above
// `count`.
struct AuditOpen
{
    qint64 sum = 0;
    int count = 0;
    int late = 0;
    QHash<QString, qint64> byClient;
};

inline AuditOpen auditOpen(const QList<QJsonObject> &docs)
{
    AuditOpen o;
    for (const QJsonObject &d : docs) {
        const qint64 left = auditOpenOf(d);
        // Settled documents are passed over before anything is counted, so `count` holds just the
        // waiting ones and `byClient` has no zero entries.
        if (left <= 0)
            continue;
        o.sum += left;
        ++o.count;
        const QDate due = auditDue(d);
        // A document due today is not late yet; it becomes late the day after. One without a valid
        // date is open but never late.
        o.late += due.isValid() && due < demoToday() ? 1 : 0;
        o.byClient[d.value("clientId").toString()] += left;
    }
    return o;
}

// The current month as a query range with both ends included. On 15 December 2026 it gives
// "from=2026-12-01&to=2026-12-31". Going to the next month's first day and one day back finds the
// last day whatever the month's length.
inline QByteArray auditMonth()
{
    const QDate today = demoToday();
    const QDate first(today.year(), today.month(), 1);
    return "from=" + first.toString(Qt::ISODate).toLatin1() + "&to="
           + first.addMonths(1).addDays(-1).toString(Qt::ISODate).toLatin1();
}

// Ids and search words go into paths and queries, where a slash, an ampersand or a Hebrew letter
// would otherwise change the request or break it.
inline QByteArray auditId(const QString &id)
{
    return QUrl::toPercentEncoding(id);
}

// The home figures of the documents list against the widget's summary and the clients list.
inline void auditCharges(AuditSession &s, const QString &business, AuditFindings &d)
{
    // Read once and used as the reference for every comparison below; the other pages are each set
    // against these sums and not against one another's.
    const QList<QJsonObject> docs = s.documents();
    const AuditOpen open = auditOpen(docs);
    const QJsonObject widget = s.get("/api/widget");
    d.agree(QStringLiteral("open charges: widget / documents list"), auditAgorot(widget.value("open")), open.sum);
    d.agreeCount(QStringLiteral("open documents: widget / documents list"), widget.value("openCount").toInt(), open.count);
    d.agreeCount(QStringLiteral("late documents: widget / documents list"), widget.value("lateCount").toInt(), open.late);

    // `listed` and `clientsSum` are gathered on the way through the clients, for the two checks
    // after the loop that look at the list as a whole.
    QSet<QString> listed;
    qint64 clientsSum = 0;
    for (const QJsonValue &v : s.get("/api/clients").value("clients").toArray()) {
        const QJsonObject c = v.toObject();
        const QString id = c.value("id").toString();
        listed.insert(id);
        clientsSum += auditAgorot(c.value("openTotal"));
        const QString who = c.value("name").toString();
        // A client with no waiting document has no entry in `byClient` and reads as 0, so the
        // clients list must show 0 for it too.
        d.agree(QStringLiteral("%1 owes: clients list / its documents").arg(who), auditAgorot(c.value("openTotal")),
                open.byClient.value(id));
        // The client's page lists its own documents.
        if (open.byClient.value(id) > 0 || auditAgorot(c.value("openTotal")) > 0) {
            // Asked only when one of the two sides says the client owes something, which spares a
            // paged request for each settled client. This reading tests the list's client filter,
            // since the sum above was split by client here.
            d.agree(QStringLiteral("%1 owes: clients list / client's page").arg(who), auditAgorot(c.value("openTotal")),
                    auditOpen(s.documents("clientId=" + auditId(id))).sum);
        }
        // The client read back by its id, as its card reads it.
        if (const DemoAnswer card = s.call("GET", "/api/clients/" + auditId(id)); card.status == 200)
            d.agree(QStringLiteral("%1 owes: clients list / read by its id").arg(who), auditAgorot(c.value("openTotal")),
                    auditAgorot(card.json.value("client").toObject().value("openTotal")));
        // The statement is compared in the first business only; the other two skip this request.
        if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            const QJsonObject card = s.get("/api/clients/" + auditId(id) + "/statement");
            d.agree(QStringLiteral("%1 owes: clients list / its statement").arg(who), auditAgorot(c.value("openTotal")),
                    auditAgorot(card.value("total")));
        }
    }
    // The loop above starts from the clients list, so it cannot see a debtor missing from it. This
    // goes the other way and names the client, where the sum below would only show that the totals
    // differ.
    for (auto it = open.byClient.cbegin(); it != open.byClient.cend(); ++it)
        d.expect(QStringLiteral("client %1 owes but is not in the clients list").arg(it.key()), listed.contains(it.key()));
    d.agree(QStringLiteral("open charges: clients list / documents list"), clientsSum, open.sum);
}

// The widget's oldest waiting documents are the documents list's, as late as their due dates say.
inline void auditOldest(AuditSession &s, AuditFindings &d)
{
    QHash<QString, QJsonObject> byId;
    for (const QJsonObject &doc : s.documents())
        byId.insert(doc.value("id").toString(), doc);
    for (const QJsonValue &v : s.get("/api/widget").value("oldest").toArray()) {
        const QJsonObject row = v.toObject();
        // An id the documents list does not have gives an empty object, whose open amount is 0. A
        // widget row with a positive amount then shows up as a disagreement.
        const QJsonObject doc = byId.value(row.value("id").toString());
        const QString id = row.value("id").toString();
        d.agree(QStringLiteral("%1 open: widget / documents list").arg(id), auditAgorot(row.value("open")), auditOpenOf(doc));
        const QDate due = auditDue(doc);
        // Days are counted from the due date and never fall below zero. Due on 10 December and
        // read on the 15th is 5 days late; due on the 20th is 0.
        d.agreeCount(QStringLiteral("%1 days late: widget / its due date").arg(id), row.value("daysLate").toInteger(),
                     due.isValid() ? std::max<qint64>(0, due.daysTo(demoToday())) : 0);
    }
}

// The money the month's receipts took: the payments list against profit and loss.
inline void auditReceived(AuditSession &s, AuditFindings &d)
{
    const QString month = demoToday().toString(QStringLiteral("yyyy-MM"));
    // A payment is placed in a month by the issue date of its document, not by its own date, so
    // the dates are looked up by document id.
    QHash<QString, QString> issued;
    for (const QJsonObject &doc : s.documents())
        issued.insert(doc.value("id").toString(), doc.value("issueDate").toString());
    const QJsonObject payments = s.get("/api/payments");
    qint64 inMonth = 0;
    for (const QJsonValue &v : payments.value("payments").toArray()) {
        const QJsonObject p = v.toObject();
        // A payment whose document is not in the list finds an empty date, which does not start
        // with the month, and is left out. `amountIls` is summed as it comes, with no rate applied
        // here.
        if (issued.value(p.value("documentId").toString()).startsWith(month))
            inMonth += auditAgorot(p.value("amountIls"));
    }
    const QJsonObject pnl = s.get("/api/reports/pnl?" + auditMonth());
    d.agree(QStringLiteral("money received in the month: payments list / profit and loss"), inMonth,
            auditAgorot(pnl.value("received")));
}

// The documents the home counts over its twelve months are all on the list's first page.
inline void auditFirstPage(AuditSession &s, AuditFindings &d)
{
    const QDate today = demoToday();
    // Eleven months back from the first of this month makes twelve with the current one: on 15
    // December 2026 the window opens on 2026-01-01. ISO dates sort as text in date order, so
    // strings can be compared below.
    const QString window = QDate(today.year(), today.month(), 1).addMonths(-11).toString(Qt::ISODate);
    QSet<QString> first;
    for (const QJsonValue &v : s.get("/api/documents").value("documents").toArray())
        first.insert(v.toObject().value("id").toString());
    int missing = 0;
    // A document with no issue date has an empty string, which sorts before the window, so it is
    // not reported as missing.
    for (const QJsonObject &doc : s.documents())
        missing += doc.value("issueDate").toString() >= window && !first.contains(doc.value("id").toString()) ? 1 : 0;
    d.agreeCount(QStringLiteral("documents of the last twelve months missing from the first page"), missing, 0);
}

// A waiting document reads the same opened by its id as its row in the list.
inline void auditOpened(AuditSession &s, const QSet<QString> &also, AuditFindings &d)
{
    // Opening a document costs a request each, so settled ones are skipped unless `also` names
    // them. That lets a caller include documents it has just made, such as a cancelled invoice
    // that no longer waits for anything.
    for (const QJsonObject &row : s.documents()) {
        const QString id = row.value("id").toString();
        if (auditOpenOf(row) <= 0 && !also.contains(id))
            continue;
        // If the document does not open, this is an empty object, and its empty status disagrees
        // with the row's.
        const QJsonObject doc = s.get("/api/documents/" + auditId(id)).value("document").toObject();
        d.agreeText(QStringLiteral("%1 status: documents list / opened").arg(id), row.value("status").toString(),
                    doc.value("status").toString());
        d.agree(QStringLiteral("%1 total: documents list / opened").arg(id), auditAgorot(row.value("total")),
                auditAgorot(doc.value("total")));
        d.agree(QStringLiteral("%1 paid: documents list / opened").arg(id), auditAgorot(row.value("paidTotal")),
                auditAgorot(doc.value("paidTotal")));
    }
}

// The month's income on the widget against the month's reports.
inline void auditIncome(AuditSession &s, AuditFindings &d)
{
    const QByteArray range = auditMonth();
    const QJsonObject widget = s.get("/api/widget");
    const QJsonObject vat = s.get("/api/reports/vat?" + range);
    const QJsonObject pnl = s.get("/api/reports/pnl?" + range);
    const QJsonObject advance = s.get("/api/reports/advance?" + range);
    const QJsonObject sold = vat.value("sales").toObject();
    // Income before VAT is the taxable and the exempt sales together. With 1000 taxable, 200
    // exempt and 180 of VAT, the reports must show 1200 and the widget, which counts VAT in, 1380.
    const qint64 net = auditAgorot(sold.value("taxable")) + auditAgorot(sold.value("exempt"));
    d.agreeText(QStringLiteral("widget's month"), widget.value("month").toString(),
                demoToday().toString(QStringLiteral("yyyy-MM")));
    d.agree(QStringLiteral("month's income with VAT: widget / VAT report"), auditAgorot(widget.value("income")),
            net + auditAgorot(sold.value("vat")));
    // Credits are added with whatever sign the report gives them, so they must come as negative
    // amounts to lower the income.
    d.agree(QStringLiteral("month's income: VAT report / profit and loss"), net,
            auditAgorot(pnl.value("sales")) + auditAgorot(pnl.value("credits")));
    d.agree(QStringLiteral("month's income: VAT report / advances report"), net, auditAgorot(advance.value("turnover")));
    // The month's sales documents and expenses, counted alike by the VAT report and the lists.
    const QString month = demoToday().toString(QStringLiteral("yyyy-MM"));
    int sales = 0;
    for (const QJsonObject &doc : s.documents()) {
        const QString type = doc.value("type").toString();
        const QString status = doc.value("status").toString();
        // A cancelled document still counts among the month's sales documents, while drafts do
        // not. Receipts and deal invoices are left out, as they are not among the three types
        // counted.
        sales += doc.value("issueDate").toString().startsWith(month) && (status == u"issued" || status == u"cancelled")
                         && (type == u"tax_invoice" || type == u"tax_receipt" || type == u"credit_invoice")
                 ? 1
                 : 0;
    }
    d.agreeCount(QStringLiteral("month's sales documents: VAT report / documents list"), sold.value("count").toInt(), sales);
    const QJsonObject listed = s.get("/api/expenses?" + range).value("totals").toObject();
    d.agreeCount(QStringLiteral("month's expenses: VAT report / expenses list"), vat.value("inputs").toObject().value("count").toInt(),
                 listed.value("count").toInt());
    d.agree(QStringLiteral("month's expenses before VAT: VAT report / expenses list"),
            auditAgorot(vat.value("inputs").toObject().value("net")), auditAgorot(listed.value("net")));
    // The income by trading name (shown only where a business has such names) adds up to the same.
    const QJsonObject names = s.get("/api/reports/income-by-name?" + range);
    // A business without trading names gets an empty list here; comparing its total with the
    // profit and loss would then say nothing about the names.
    if (!names.value("names").toArray().isEmpty()) {
        qint64 byName = 0;
        for (const QJsonValue &v : names.value("names").toArray())
            byName += auditAgorot(v.toObject().value("income"));
        d.agree(QStringLiteral("month's income: income by name / its total"), byName, auditAgorot(names.value("total")));
        d.agree(QStringLiteral("month's income: income by name / profit and loss"), auditAgorot(names.value("total")),
                auditAgorot(pnl.value("sales")) + auditAgorot(pnl.value("credits")));
    }
}

// The open charges of each document, by id.
inline QHash<QString, qint64> auditOpenById(AuditSession &s)
{
    // Holds only documents that still wait for something. The callers take entries out as they
    // match them to a lease or a case, so what is left at the end belongs to neither.
    QHash<QString, qint64> open;
    for (const QJsonObject &doc : s.documents())
        if (const qint64 left = auditOpenOf(doc); left > 0)
            open.insert(doc.value("id").toString(), left);
    return open;
}

// The landlord's leases, buildings, month and alerts against the documents. A lease's
// open rent is what its months' documents still wait for; a tenant may owe for other
// documents too, which the home and the clients list count and the leases do not.
inline void auditLeases(AuditSession &s, AuditFindings &d)
{
    const QJsonObject page = s.get("/api/rentals");
    const QJsonObject widget = s.get("/api/widget");
    // A working copy that the loop below empties: each lease removes its own documents, and the
    // rest is counted as other charges.
    QHash<QString, qint64> open = auditOpenById(s);
    qint64 leasesOpen = 0;
    for (const QJsonValue &v : page.value("rentals").toArray()) {
        const QJsonObject row = v.toObject();
        const QString id = row.value("id").toString();
        const QJsonObject lease = s.get("/api/rentals/" + auditId(id)).value("rental").toObject();
        const QString who = row.value("clientName").toString() + u' ' + id;
        d.agree(QStringLiteral("%1 open: rentals list / lease page").arg(who), auditAgorot(row.value("open")),
                auditAgorot(lease.value("open")));
        d.agreeText(QStringLiteral("%1 this month: rentals list / lease page").arg(who),
                    row.value("month").toObject().value("status").toString(),
                    lease.value("month").toObject().value("status").toString());
        // take() returns the open amount and removes it, or returns 0 for an id that is not there.
        // A settled document therefore adds nothing, and one listed twice is counted just once.
        qint64 byDocs = 0;
        for (const QJsonValue &m : lease.value("months").toArray())
            for (const QJsonValue &doc : m.toObject().value("docs").toArray())
                byDocs += open.take(doc.toObject().value("id").toString());
        d.agree(QStringLiteral("%1 open: lease / its months' documents").arg(who), auditAgorot(row.value("open")), byDocs);
        leasesOpen += auditAgorot(row.value("open"));
    }
    // What no lease claimed, such as a tenant's separate invoice. If the leases have 500000 open
    // and such an invoice 118000, the widget must show 618000.
    qint64 others = 0;
    for (const qint64 left : std::as_const(open))
        others += left;
    d.agree(QStringLiteral("open charges: widget / leases and other documents"), auditAgorot(widget.value("open")),
            leasesOpen + others);
    const QJsonObject month = page.value("month").toObject();
    // The page's late rent is compared with all that the leases have open, so on this page open
    // rent and late rent are one figure.
    d.agree(QStringLiteral("late rent: rentals month / leases"), auditAgorot(month.value("late")), leasesOpen);
    // A building's late rent is what its leases' late months owe.
    QHash<QString, qint64> lateInBuilding;
    // Sums and counts are gathered under the building's id first. A building whose leases owe
    // nothing, or that has none, then reads 0 for both and must show 0.
    QHash<QString, int> lateLeases;
    for (const QJsonValue &v : page.value("rentals").toArray()) {
        const QJsonObject row = v.toObject();
        lateInBuilding[row.value("buildingId").toString()] += auditAgorot(row.value("open"));
        lateLeases[row.value("buildingId").toString()] += auditAgorot(row.value("open")) > 0 ? 1 : 0;
    }
    for (const QJsonValue &v : page.value("buildings").toArray()) {
        const QJsonObject b = v.toObject();
        d.agree(QStringLiteral("%1 late: building / its leases").arg(b.value("name").toString()), auditAgorot(b.value("late")),
                lateInBuilding.value(b.value("id").toString()));
        d.agreeCount(QStringLiteral("%1 late leases: building / its leases").arg(b.value("name").toString()),
                     b.value("lateCount").toInt(), lateLeases.value(b.value("id").toString()));
    }
    // Alerts are compared as one sum, not lease by lease, and only those of the kind "late" are
    // added.
    qint64 alerted = 0;
    for (const QJsonValue &v : page.value("alerts").toArray())
        if (v.toObject().value("kind").toString() == u"late")
            alerted += auditAgorot(v.toObject().value("amount"));
    d.agree(QStringLiteral("late rent: alerts / leases"), alerted, leasesOpen);
}

// The office's cases, case pages and alerts against the documents: a case waits for
// what its own documents do; the office's home counts its other documents too.
inline void auditCases(AuditSession &s, AuditFindings &d)
{
    const QJsonObject list = s.get("/api/cases");
    const QJsonObject widget = s.get("/api/widget");
    QHash<QString, qint64> open = auditOpenById(s);
    // The due dates come from the documents list; from a case's page only the ids of its documents
    // are used.
    QHash<QString, QJsonObject> listedDocs;
    for (const QJsonObject &doc : s.documents())
        listedDocs.insert(doc.value("id").toString(), doc);
    QHash<QString, qint64> lateDaysByCase;
    qint64 waiting = 0, late = 0, unbilled = 0, trust = 0;
    QHash<QString, qint64> lateByCase;
    for (const QJsonValue &v : list.value("cases").toArray()) {
        const QJsonObject row = v.toObject();
        const QString id = row.value("id").toString();
        const QJsonObject one = s.get("/api/cases/" + auditId(id));
        // The case is accepted either wrapped under "case" or as the answer itself.
        const QJsonObject c = one.contains("case") ? one.value("case").toObject() : one;
        // The figures a row of the list shares with its page, checked under one loop so that the
        // message names the key that differs.
        for (const char *key : {"waiting", "late", "unbilled", "trust", "costs"})
            d.agree(QStringLiteral("%1 %2: cases list / case page").arg(id, QLatin1String(key)),
                    auditAgorot(row.value(QLatin1String(key))), auditAgorot(c.value(QLatin1String(key))));
        waiting += auditAgorot(row.value("waiting"));
        late += auditAgorot(row.value("late"));
        unbilled += auditAgorot(row.value("unbilled"));
        trust += auditAgorot(row.value("trust"));
        lateByCase.insert(id, auditAgorot(row.value("late")));
        qint64 byDocs = 0, lateByDocs = 0, days = 0;
        for (const QJsonValue &doc : c.value("documents").toArray()) {
            const QString docId = doc.toObject().value("id").toString();
            const QDate due = auditDue(listedDocs.value(docId));
            // The amount must be looked up before the take() below removes it, or every late sum
            // would come out as 0.
            if (open.value(docId) > 0 && due.isValid() && due < demoToday()) {
                lateByDocs += open.value(docId);
                // A case is as late as its oldest debt: documents 3 and 10 days late make it 10
                // days late, not 13.
                days = std::max<qint64>(days, due.daysTo(demoToday()));
            }
            byDocs += open.take(docId);
        }
        d.agree(QStringLiteral("%1 late: case / its documents").arg(id), auditAgorot(row.value("late")), lateByDocs);
        d.agreeCount(QStringLiteral("%1 days late: case / its documents").arg(id), row.value("lateDays").toInteger(), days);
        lateDaysByCase.insert(id, days);
        // The client money held is what its movements left, by purpose as in all.
        qint64 byPurpose = 0;
        for (const QJsonValue &v2 : c.value("trustBy").toObject())
            byPurpose += auditAgorot(v2);
        // Movements are added up by their sign: below zero takes money out, anything else puts it
        // in. With 5000 received and 2000 paid out, 3000 must still be held.
        qint64 moved = 0;
        for (const QJsonValue &m : c.value("trustMoves").toArray())
            moved += (m.toObject().value("sign").toInt() < 0 ? -1 : 1) * auditAgorot(m.toObject().value("amount"));
        // The two checks on client money apply only to cases that have it turned on.
        if (c.value("trustOn").toBool()) {
            d.agree(QStringLiteral("%1 client money: case / by purpose").arg(id), auditAgorot(c.value("trust")), byPurpose);
            d.agree(QStringLiteral("%1 client money: case / its movements").arg(id), auditAgorot(c.value("trust")), moved);
        }
        d.agree(QStringLiteral("%1 waiting: case / its documents").arg(id), auditAgorot(row.value("waiting")), byDocs);
    }
    // After the loop the hash holds just the documents no case listed, which the widget counts and
    // the cases do not.
    qint64 others = 0;
    for (const qint64 left : std::as_const(open))
        others += left;
    const QJsonObject sum = list.value("sum").toObject();
    d.agree(QStringLiteral("waiting: cases' sum / cases"), auditAgorot(sum.value("waiting")), waiting);
    d.agree(QStringLiteral("late: cases' sum / cases"), auditAgorot(sum.value("late")), late);
    d.agree(QStringLiteral("unbilled: cases' sum / cases"), auditAgorot(sum.value("unbilled")), unbilled);
    d.agree(QStringLiteral("client money: cases' sum / cases"), auditAgorot(sum.value("trust")), trust);
    d.agree(QStringLiteral("open charges: widget / cases and other documents"), auditAgorot(widget.value("open")),
            waiting + others);
    for (const QJsonValue &v : list.value("alerts").toArray()) {
        const QJsonObject a = v.toObject();
        // An alert for a case that is not in the list is compared with 0, so it is reported as
        // long as it claims an amount or days.
        if (a.value("kind").toString() == u"late") {
            d.agree(QStringLiteral("%1 late: alert / case").arg(a.value("caseId").toString()), auditAgorot(a.value("amount")),
                    lateByCase.value(a.value("caseId").toString()));
            d.agreeCount(QStringLiteral("%1 days late: alert / case").arg(a.value("caseId").toString()),
                         a.value("days").toInteger(), lateDaysByCase.value(a.value("caseId").toString()));
        }
        // The month's alert covers the whole office: its amount is the unbilled work of all the
        // cases in the list together.
        if (a.value("kind").toString() == u"month")
            d.agree(QStringLiteral("unbilled: month's alert / cases"), auditAgorot(a.value("amount")), unbilled);
    }
}

// What the writes made: each document's id and its client.
struct AuditMade
{
    // Document id first, client id second. Only documents that were issued are added, since
    // auditFound searches for them by number.
    QList<std::pair<QString, QString>> docs;
    // One sentence for each write that failed. The helpers do not stop the test themselves, so a
    // caller has to look here as well as at the findings.
    QStringList refused;
};

// The quantity is one, so the line's amount is the price given.
inline QJsonObject auditLine(double price, const QString &what)
{
    return QJsonObject{{"description", what}, {"quantity", 1}, {"unitPrice", price}, {"vatKind", "standard"}};
}

// A draft made and issued today; its id, or empty when either was refused.
inline QString auditIssue(AuditSession &s, const QJsonObject &body, AuditMade &made)
{
    // Making and issuing are two requests, and each can be refused. The status and the id are both
    // checked, because the second request needs the id in its path.
    const DemoAnswer draft = s.call("POST", "/api/documents", body);
    const QString id = draft.json.value("id").toString();
    if (draft.status != 201 || id.isEmpty()) {
        made.refused.append(QStringLiteral("a %1 was not made (%2)").arg(body.value("type").toString()).arg(draft.status));
        return {};
    }
    const DemoAnswer issued = s.call("POST", "/api/documents/" + auditId(id) + "/issue",
                                     QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}, {"sendEmail", false}});
    if (issued.status != 200) {
        made.refused.append(QStringLiteral("%1 was not issued (%2)").arg(id).arg(issued.status));
        return {};
    }
    // Noted only once both steps succeeded. A draft that could not be issued goes into `refused`
    // and its id is not returned, so callers do not build on it.
    made.docs.append({id, body.value("clientId").toString()});
    return id;
}

// A tax invoice, a receipt paying part of it, and another tax invoice cancelled.
inline void auditInvoiceAndReceipt(AuditSession &s, const QString &client, AuditMade &made)
{
    const QString invoice = auditIssue(s, QJsonObject{{"type", "tax_invoice"}, {"clientId", client}, {"currency", "ILS"},
                                                      {"lines", QJsonArray{auditLine(1000, QStringLiteral("ייעוץ"))}}},
                                       made);
    // The receipt refers to the invoice by id, so without one there is nothing to pay; the refusal
    // is noted already.
    if (invoice.isEmpty())
        return;
    // Paying less than the invoice's price leaves it issued with both a paid and an open part, the
    // case in which the pages must subtract alike.
    const QJsonArray payments{QJsonObject{{"methodKey", "transfer"}, {"amount", 500}, {"paidDate", demoToday().toString(Qt::ISODate)}}};
    auditIssue(s, QJsonObject{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"},
                              {"receiptOf", QJsonArray{invoice}}, {"payments", payments}},
               made);
    const QString cancelled = auditIssue(s, QJsonObject{{"type", "tax_invoice"}, {"clientId", client}, {"currency", "ILS"},
                                                        {"lines", QJsonArray{auditLine(300, QStringLiteral("טעות בסכום"))}}},
                                         made);
    // The cancelled invoice stays in `made.docs`: it must still open, be listed and be found,
    // though it no longer counts as an open charge.
    if (!cancelled.isEmpty()
        && s.call("POST", "/api/documents/" + auditId(cancelled) + "/cancel", QJsonObject{{"creditDocumentId", ""}}).status != 200)
        made.refused.append(QStringLiteral("%1 was not cancelled").arg(cancelled));
}

// The landlord: more cheques for a lease that pays by them, one deposited and its draft
// issued, and a tenant's invoice and receipt.
inline void auditLandlordWrites(AuditSession &s, AuditMade &made)
{
    // Read before the writes for two values used below: the rent, which becomes the amount of the
    // new cheques, and the client the deposited cheque's document belongs to.
    const QJsonObject lease = s.get("/api/rentals/rg-3").value("rental").toObject();
    // The new cheques start a month from today, so they do not stand in for this month's cheque,
    // which is the one deposited below.
    const QString start = demoToday().addMonths(1).toString(Qt::ISODate);
    if (s.call("POST", "/api/rentals/rg-3/checks",
               QJsonObject{{"bank", "12"}, {"branch", "771"}, {"account", "262961"}, {"firstNumber", "6101"},
                           {"firstDate", start}, {"count", 3}, {"amount", lease.value("rent")}})
            .status
        != 200)
        made.refused.append(QStringLiteral("the cheques were not added"));
    const QString cheque = s.get("/api/rentals/rg-3").value("rental").toObject().value("month").toObject().value("check").toObject().value("id").toString();
    const DemoAnswer deposit = s.call("POST", "/api/rentals/checks/" + auditId(cheque) + "/deposit");
    const QString draft = deposit.json.value("documentId").toString();
    // The deposit has to succeed and name a draft before that draft can be issued. When the month
    // has no cheque, `cheque` is empty and a failed deposit is not noted as refused.
    if (deposit.status == 200 && !draft.isEmpty()
        && s.call("POST", "/api/documents/" + auditId(draft) + "/issue", QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}})
                   .status
               == 200)
        made.docs.append({draft, lease.value("clientId").toString()});
    else if (!cheque.isEmpty())
        made.refused.append(QStringLiteral("the cheque %1 was not deposited and its draft issued (%2)").arg(cheque).arg(deposit.status));
    auditInvoiceAndReceipt(s, QStringLiteral("cg-2"), made);
}

// The office: hours recorded on a case and billed, the bill issued, and a client's invoice and receipt.
inline void auditOfficeWrites(AuditSession &s, AuditMade &made)
{
    const DemoAnswer hours = s.call("POST", "/api/cases/case-6/time",
                                    QJsonObject{{"hours", "2.5"}, {"date", demoToday().toString(Qt::ISODate)},
                                                {"description", QStringLiteral("הכנת כתב תביעה")}});
    if (hours.status != 200)
        made.refused.append(QStringLiteral("the hours were not recorded (%1)").arg(hours.status));
    const DemoAnswer bill = s.call("POST", "/api/cases/case-6/bill", QJsonObject{{"mode", "demand"}, {"hoursReport", false}});
    // A bill can come back as several documents, so each is issued and noted on its own, and one
    // refusal does not keep the others from being tried.
    for (const QJsonValue &v : bill.json.value("documents").toArray()) {
        const QString id = v.toObject().value("id").toString();
        if (s.call("POST", "/api/documents/" + auditId(id) + "/issue",
                   QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}, {"sendEmail", false}})
                .status
            == 200)
            made.docs.append({id, QStringLiteral("c-law-case-6")});
        else
            made.refused.append(QStringLiteral("the bill %1 was not issued").arg(id));
    }
    // An answer of 200 with no documents counts as a refusal too: the loop above would pass over
    // it silently, and nothing billed would be checked.
    if (bill.status != 200 || bill.json.value("documents").toArray().isEmpty())
        made.refused.append(QStringLiteral("the hours were not billed (%1)").arg(bill.status));
    auditInvoiceAndReceipt(s, QStringLiteral("c-law-case-9"), made);
}

// Each document a write made opens by its id and is in the list, the search and its client's page.
inline void auditFound(AuditSession &s, const AuditMade &made, AuditFindings &d)
{
    // Read once, since nothing is written from here on; the requests below are made for each
    // document.
    QSet<QString> listed;
    for (const QJsonObject &doc : s.documents())
        listed.insert(doc.value("id").toString());
    for (const auto &[id, client] : made.docs) {
        const DemoAnswer one = s.call("GET", "/api/documents/" + auditId(id));
        d.expect(QStringLiteral("%1 does not open (%2)").arg(id).arg(one.status), one.status == 200);
        const QJsonObject doc = one.json.value("document").toObject();
        d.expect(QStringLiteral("%1 is not in the documents list").arg(id), listed.contains(id));
        bool onPage = false;
        for (const QJsonObject &c : s.documents("clientId=" + auditId(client)))
            onPage = onPage || c.value("id").toString() == id;
        d.expect(QStringLiteral("%1 is not on its client's page").arg(id), onPage);
        // The number is taken from the opened document, as the writes note only ids.
        const QString number = QString::number(doc.value("number").toInteger());
        bool found = false;
        // Other documents may match the same digits, so the row wanted is recognised by its id.
        for (const QJsonValue &v : s.get("/api/documents?q=" + auditId(number)).value("documents").toArray())
            found = found || v.toObject().value("id").toString() == id;
        d.expect(QStringLiteral("%1 (number %2) is not found by its number").arg(id, number), found);
    }
}

// A month of a business as its own pages show it, against its accountant's file of
// that month: income, VAT due, papers not read yet and payments without an invoice.
inline void auditAccountantMonth(AuditSession &s, const QString &business, const QDate &first, AuditFindings &d)
{
    // The order of requests matters in this function: the business's own pages are read while its
    // user is signed in, then the accountant signs in over the same cookies, and then the business
    // is entered again for the VAT report.
    const QDate last = first.addMonths(1).addDays(-1);
    const QByteArray range = "from=" + first.toString(Qt::ISODate).toLatin1() + "&to=" + last.toString(Qt::ISODate).toLatin1();
    const QJsonObject pnl = s.get("/api/reports/pnl?share=full&" + range);
    int waiting = 0;
    for (const QJsonValue &g : s.get("/api/expenses/mail").value("mails").toArray()) {
        // Mail belongs to the day it arrived in Israel, not in UTC. Received at 22:30 UTC on 30
        // November, it came at 00:30 on 1 December there and counts in December.
        const QDate day = QDateTime::fromString(g.toObject().value("receivedAt").toString(), Qt::ISODate)
                              .toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Jerusalem")))
                              .date();
        if (day < first || day > last)
            continue;
        // Every paper not in the state "saved" is still waiting, a paper with no state included.
        for (const QJsonValue &item : g.toObject().value("items").toArray())
            waiting += item.toObject().value("state").toString() == u"saved" ? 0 : 1;
    }
    // Stays 0 for the other two businesses, so their files must show no payments without an
    // invoice.
    int unbilled = 0;
    if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
        const QJsonObject bank = s.get("/api/bank/transactions?status=need&class=business&type=credit&limit=200&" + range);
        // The count below comes from a single page of at most 200. With more payments than that it
        // would fall short and blame the accountant's file, so the limit is checked first.
        d.expect(QStringLiteral("the bank's page holds the month's payments"), bank.value("total").toInt() <= 200);
        // A payment that already has a draft is not counted as lacking an invoice.
        for (const QJsonValue &t : bank.value("transactions").toArray())
            unbilled += t.toObject().contains("draftId") ? 0 : 1;
    }
    const QString month = first.toString(QStringLiteral("yyyy-MM"));
    const QJsonObject accountant{{"email", QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL)}, {"password", "x"}};
    d.expect(QStringLiteral("the accountant signs in"), s.call("POST", "/api/auth/login", accountant).status == 200);
    QJsonObject file;
    for (const QJsonValue &v : s.get("/api/accountant/files?month=" + month.toLatin1()).value("files").toArray())
        if (v.toObject().value("id").toString() == u"cf-" + business)
            file = v.toObject();
    // The VAT due is compared over the file's own VAT period, which may differ from the month. A
    // file that gives no period is read over the month itself.
    const QString from = file.value("vatFrom").toString(first.toString(Qt::ISODate));
    const QString to = file.value("vatTo").toString(last.toString(Qt::ISODate));
    // Back in the business to read its VAT period.
    s.call("POST", "/api/auth/demo");
    s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}});
    const QJsonObject vat = s.get("/api/reports/vat?from=" + from.toLatin1() + "&to=" + to.toLatin1());
    // Tested only after the session is back in the business, so that a missing file does not leave
    // the caller signed in as the accountant.
    if (file.isEmpty()) {
        d.expect(QStringLiteral("the accountant has no file of %1").arg(business), false);
        return;
    }
    d.agree(QStringLiteral("%1 income: accountant's file / profit and loss").arg(month), auditAgorot(file.value("income")),
            auditAgorot(pnl.value("sales")) + auditAgorot(pnl.value("credits")));
    d.agree(QStringLiteral("%1 VAT due: accountant's file / VAT report").arg(month), auditAgorot(file.value("vatDue")),
            auditAgorot(vat.value("due")));
    // The profit and loss is added up line by line, so the accountant's single figure is held
    // against the lines themselves.
    qint64 spent = 0;
    for (const QJsonValue &v : pnl.value("lines").toArray())
        spent += auditAgorot(v.toObject().value("amount"));
    d.agree(QStringLiteral("%1 expenses: accountant's file / profit and loss").arg(month), auditAgorot(file.value("expenses")),
            spent);
    // Every business runs on costs of its own: a whole month past has some.
    if (last < demoToday())
        d.expect(QStringLiteral("%1 has no expenses in the accountant's file").arg(month), auditAgorot(file.value("expenses")) > 0);
    d.agreeCount(QStringLiteral("%1 papers not read: accountant's file / received papers").arg(month),
                 file.value("waiting").toInt(), waiting);
    d.agreeCount(QStringLiteral("%1 payments without an invoice: accountant's file / bank").arg(month),
                 file.value("unbilled").toInt(), unbilled);
    d.agreeCount(QStringLiteral("%1 expenses without an allocation number: accountant's file / VAT report").arg(month),
                 file.value("unallocated").toInt(), vat.value("inputs").toObject().value("unallocated").toInt());
    // This holds one way only: a file marked ready must have nothing open, but one with nothing
    // open may still not be marked ready.
    d.expect(QStringLiteral("%1 file is ready with something open").arg(month),
             !file.value("ready").toBool()
                 || (waiting == 0 && unbilled == 0 && file.value("unallocated").toInt() == 0));
}

// The classes page against the expenses: each class counts the expenses under its
// id, each expense is listed by its class's name, and the suppliers' main class is
// one of the page's.
inline void auditClasses(AuditSession &s, AuditFindings &d)
{
    QHash<QString, QString> names;
    QHash<QString, int> shownCounts;
    for (const QJsonValue &v : s.get("/api/expense-categories").value("categories").toArray()) {
        const QString id = v.toObject().value("id").toString();
        names.insert(id, v.toObject().value("name").toString());
        shownCounts.insert(id, v.toObject().value("count").toInt());
    }
    QHash<QString, int> counts;
    QSet<QString> payroll;
    for (const QJsonValue &v : s.get("/api/expenses").value("expenses").toArray()) {
        const QJsonObject e = v.toObject();
        // Payroll rows are left out of the class counts. Their supplier names are kept, because
        // the suppliers' check at the end has to pass over the same names.
        if (e.contains("payrollMonth")) {
            payroll.insert(e.value("supplierName").toString());
            continue;
        }
        const QString id = e.value("categoryId").toString();
        // An expense with no class is counted under the empty id. No name is found for it there,
        // so its row must show an empty class name.
        ++counts[id];
        d.agreeText(QStringLiteral("%1 class: expenses list / classes page").arg(e.value("id").toString()),
                    e.value("categoryName").toString(), names.value(id));
    }
    // Goes through the page's classes, so a class with no expenses must show 0. An expense under a
    // class the page lacks is caught by the name check above.
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        d.agreeCount(QStringLiteral("%1 expenses: classes page / expenses list").arg(it.value()),
                     shownCounts.value(it.key()), counts.value(it.key()));
    const QSet<QString> shown(names.cbegin(), names.cend());
    for (const QJsonValue &v : s.get("/api/suppliers").value("suppliers").toArray()) {
        const QJsonObject row = v.toObject();
        // The supplier's class is given by name, not id, and is therefore looked for among the
        // names. A supplier without one is accepted.
        const QString main = row.value("mainCategory").toString();
        if (!payroll.contains(row.value("name").toString()))
            d.expect(QStringLiteral("%1 main class on the classes page").arg(row.value("name").toString()),
                     main.isEmpty() || shown.contains(main));
    }
}

// These checks only read, so they may be run again on the same session after writes, with the new
// ids in `made`. The accountant's month is not among them, because it signs in as someone else.
inline void auditAll(AuditSession &s, const QString &business, AuditFindings &d, const QSet<QString> &made = {})
{
    auditCharges(s, business, d);
    auditOpened(s, made, d);
    auditOldest(s, d);
    auditFirstPage(s, d);
    auditIncome(s, d);
    auditReceived(s, d);
    auditClasses(s, d);
    if (business == QLatin1String(DemoService::LANDLORD_BUSINESS))
        auditLeases(s, d);
    if (business == QLatin1String(DemoService::LAW_BUSINESS))
        auditCases(s, d);
}

// Fills the data table of a QTest `_data` function. Each row is fetched by the column names
// "business" and "instant", so a test using it must ask for exactly these.
inline void auditRows()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QDateTime>("instant");
    // The days sit on the edges where a date mistake shows: the ends of a month and a year, and an
    // hour when the date differs by zone. On 28 February 2031, 22:30 UTC is 00:30 on 1 March in
    // Israel, so a month taken from UTC would be the wrong one.
    const struct
    {
        const char *name;
        QDateTime at;
    } days[] = {
        {"mid-month", QDateTime(QDate(2026, 12, 15), QTime(8, 0), Qt::UTC)},
        {"last day of a month", QDateTime(QDate(2026, 11, 30), QTime(10, 0), Qt::UTC)},
        {"first of the next month", QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC)},
        {"last day of the year", QDateTime(QDate(2026, 12, 31), QTime(10, 0), Qt::UTC)},
        {"a year on", QDateTime(QDate(2027, 12, 15), QTime(8, 0), Qt::UTC)},
        {"1 March in Israel, late the day before in UTC", QDateTime(QDate(2031, 2, 28), QTime(22, 30), Qt::UTC)},
    };
    const struct
    {
        const char *name;
        const char *id;
    } businesses[] = {
        {"studio", DemoService::FIRST_BUSINESS},
        {"landlord", DemoService::LANDLORD_BUSINESS},
        {"law office", DemoService::LAW_BUSINESS},
    };
    // Each business meets each day: 3 by 6 makes 18 rows, with names such as "landlord, mid-month"
    // that tell a failure's business and day.
    for (const auto &b : businesses)
        for (const auto &day : days)
            QTest::addRow("%s, %s", b.name, day.name) << QString::fromLatin1(b.id) << day.at;
}

} // namespace DemoAudit
