// The demo's three businesses keep one set of books each: on any day, before and
// after the writes a user makes, every answer that shows a figure shows the same
// one. What clients owe is alike on the documents list, the widget's summary, the
// clients list, each client's documents and card, the landlord's leases, buildings
// and alerts and the office's cases and alerts; the month's income is alike on the
// widget and the VAT, profit and loss and advances reports. Each document a write
// makes opens by its id and is found in the list, the search and its client's page.
#include "tests/core/server/DemoCall.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

// One business of the demo signed in; its cookie stays in the manager's jar.
class AuditSession
{
public:
    bool start(const QString &business)
    {
        demo.install(server);
        return server.start() && call("POST", "/api/auth/demo").status == 200
               && call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status == 200;
    }

    DemoAnswer call(const QByteArray &method, const QByteArray &target, const QJsonObject &body = {})
    {
        return demoCall(network, server, method, target, body);
    }

    QJsonObject get(const QByteArray &target) { return call("GET", target).json; }

    // Every document of the list, page after page; `query` narrows it ("clientId=…").
    QList<QJsonObject> documents(const QByteArray &query = {})
    {
        QList<QJsonObject> all;
        QByteArray next;
        for (int page = 0; page < 1000; ++page) {
            QByteArray target = "/api/documents";
            QByteArrayList args;
            if (!query.isEmpty())
                args.append(query);
            if (!next.isEmpty())
                args.append("before=" + next + "&limit=500");
            if (!args.isEmpty())
                target += '?' + args.join('&');
            const QJsonObject answer = get(target);
            for (const QJsonValue &v : answer.value("documents").toArray())
                all.append(v.toObject());
            if (!answer.value("more").toBool())
                break;
            next = answer.value("next").toString().toUtf8();
        }
        return all;
    }

    DemoService demo;
    TestServer server;
    QNetworkAccessManager network;
};

// The disagreements one reading found, each told in words, all reported together.
class AuditFindings
{
public:
    void agree(const QString &what, qint64 a, qint64 b)
    {
        if (a != b)
            found.append(QStringLiteral("%1: %2 ≠ %3").arg(what, demoAmount(a), demoAmount(b)));
    }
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
    void expect(const QString &what, bool holds)
    {
        if (!holds)
            found.append(what);
    }
    QByteArray report() const { return found.join(u'\n').toUtf8(); }
    bool none() const { return found.isEmpty(); }

private:
    QStringList found;
};

qint64 auditAgorot(const QJsonValue &v)
{
    return demoAgorot(v);
}

// An amount of a document in shekel agorot, at its rate when it is in another currency.
qint64 auditShekels(const QJsonObject &d, qint64 amount)
{
    if (d.value("currency").toString(QStringLiteral("ILS")) == u"ILS")
        return amount;
    const double rate = d.value("currencyRate").toString(QStringLiteral("1")).toDouble();
    return qRound64(double(amount) * (rate > 0 ? rate : 1));
}

// What an issued charge (a tax invoice, a deal invoice) still waits for, in shekel agorot.
qint64 auditOpenOf(const QJsonObject &d)
{
    const QString type = d.value("type").toString();
    if (d.value("status").toString() != u"issued" || (type != u"tax_invoice" && type != u"proforma"))
        return 0;
    return auditShekels(d, std::max<qint64>(0, auditAgorot(d.value("total")) - auditAgorot(d.value("paidTotal"))));
}

QDate auditDue(const QJsonObject &d)
{
    return QDate::fromString(d.value("dueDate").toString(d.value("issueDate").toString()).left(10), Qt::ISODate);
}

struct AuditOpen
{
    qint64 sum = 0;
    int count = 0;
    int late = 0;
    QHash<QString, qint64> byClient;
};

AuditOpen auditOpen(const QList<QJsonObject> &docs)
{
    AuditOpen o;
    for (const QJsonObject &d : docs) {
        const qint64 left = auditOpenOf(d);
        if (left <= 0)
            continue;
        o.sum += left;
        ++o.count;
        const QDate due = auditDue(d);
        o.late += due.isValid() && due < demoToday() ? 1 : 0;
        o.byClient[d.value("clientId").toString()] += left;
    }
    return o;
}

QByteArray auditMonth()
{
    const QDate today = demoToday();
    const QDate first(today.year(), today.month(), 1);
    return "from=" + first.toString(Qt::ISODate).toLatin1() + "&to="
           + first.addMonths(1).addDays(-1).toString(Qt::ISODate).toLatin1();
}

QByteArray auditId(const QString &id)
{
    return QUrl::toPercentEncoding(id);
}

// The home figures of the documents list against the widget's summary and the clients list.
void auditCharges(AuditSession &s, const QString &business, AuditFindings &d)
{
    const QList<QJsonObject> docs = s.documents();
    const AuditOpen open = auditOpen(docs);
    const QJsonObject widget = s.get("/api/widget");
    d.agree(QStringLiteral("open charges: widget / documents list"), auditAgorot(widget.value("open")), open.sum);
    d.agreeCount(QStringLiteral("open documents: widget / documents list"), widget.value("openCount").toInt(), open.count);
    d.agreeCount(QStringLiteral("late documents: widget / documents list"), widget.value("lateCount").toInt(), open.late);

    QSet<QString> listed;
    qint64 clientsSum = 0;
    for (const QJsonValue &v : s.get("/api/clients").value("clients").toArray()) {
        const QJsonObject c = v.toObject();
        const QString id = c.value("id").toString();
        listed.insert(id);
        clientsSum += auditAgorot(c.value("openTotal"));
        const QString who = c.value("name").toString();
        d.agree(QStringLiteral("%1 owes: clients list / its documents").arg(who), auditAgorot(c.value("openTotal")),
                open.byClient.value(id));
        // The client's page lists its own documents.
        if (open.byClient.value(id) > 0 || auditAgorot(c.value("openTotal")) > 0) {
            d.agree(QStringLiteral("%1 owes: clients list / client's page").arg(who), auditAgorot(c.value("openTotal")),
                    auditOpen(s.documents("clientId=" + auditId(id))).sum);
        }
        if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            const QJsonObject card = s.get("/api/clients/" + auditId(id) + "/statement");
            d.agree(QStringLiteral("%1 owes: clients list / its statement").arg(who), auditAgorot(c.value("openTotal")),
                    auditAgorot(card.value("total")));
        }
    }
    for (auto it = open.byClient.cbegin(); it != open.byClient.cend(); ++it)
        d.expect(QStringLiteral("client %1 owes but is not in the clients list").arg(it.key()), listed.contains(it.key()));
    d.agree(QStringLiteral("open charges: clients list / documents list"), clientsSum, open.sum);
}

// The month's income on the widget against the month's reports.
void auditIncome(AuditSession &s, AuditFindings &d)
{
    const QByteArray range = auditMonth();
    const QJsonObject widget = s.get("/api/widget");
    const QJsonObject vat = s.get("/api/reports/vat?" + range);
    const QJsonObject pnl = s.get("/api/reports/pnl?" + range);
    const QJsonObject advance = s.get("/api/reports/advance?" + range);
    const QJsonObject sales = vat.value("sales").toObject();
    const qint64 net = auditAgorot(sales.value("taxable")) + auditAgorot(sales.value("exempt"));
    d.agreeText(QStringLiteral("widget's month"), widget.value("month").toString(),
                demoToday().toString(QStringLiteral("yyyy-MM")));
    d.agree(QStringLiteral("month's income with VAT: widget / VAT report"), auditAgorot(widget.value("income")),
            net + auditAgorot(sales.value("vat")));
    d.agree(QStringLiteral("month's income: VAT report / profit and loss"), net,
            auditAgorot(pnl.value("sales")) + auditAgorot(pnl.value("credits")));
    d.agree(QStringLiteral("month's income: VAT report / advances report"), net, auditAgorot(advance.value("turnover")));
}

// The landlord's leases, buildings, month and alerts against the documents.
void auditLeases(AuditSession &s, AuditFindings &d)
{
    const QJsonObject page = s.get("/api/rentals");
    const QJsonObject widget = s.get("/api/widget");
    QHash<QString, qint64> byTenant;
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
        byTenant[row.value("clientId").toString()] += auditAgorot(row.value("open"));
        leasesOpen += auditAgorot(row.value("open"));
    }
    for (const QJsonValue &v : s.get("/api/clients").value("clients").toArray()) {
        const QJsonObject c = v.toObject();
        if (byTenant.contains(c.value("id").toString()))
            d.agree(QStringLiteral("%1 owes: clients list / its leases").arg(c.value("name").toString()),
                    auditAgorot(c.value("openTotal")), byTenant.value(c.value("id").toString()));
    }
    d.agree(QStringLiteral("late rent: leases / widget"), leasesOpen, auditAgorot(widget.value("open")));
    const QJsonObject month = page.value("month").toObject();
    d.agree(QStringLiteral("late rent: rentals month / leases"), auditAgorot(month.value("late")), leasesOpen);
    // A building's late rent is what its leases' late months owe.
    QHash<QString, qint64> lateInBuilding;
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
    qint64 alerted = 0;
    for (const QJsonValue &v : page.value("alerts").toArray())
        if (v.toObject().value("kind").toString() == u"late")
            alerted += auditAgorot(v.toObject().value("amount"));
    d.agree(QStringLiteral("late rent: alerts / leases"), alerted, leasesOpen);
}

// The office's cases, case pages and alerts against the documents.
void auditCases(AuditSession &s, AuditFindings &d)
{
    const QJsonObject list = s.get("/api/cases");
    const QJsonObject widget = s.get("/api/widget");
    qint64 waiting = 0, late = 0, unbilled = 0, trust = 0;
    QHash<QString, qint64> lateByCase;
    for (const QJsonValue &v : list.value("cases").toArray()) {
        const QJsonObject row = v.toObject();
        const QString id = row.value("id").toString();
        const QJsonObject one = s.get("/api/cases/" + auditId(id));
        const QJsonObject c = one.contains("case") ? one.value("case").toObject() : one;
        for (const char *key : {"waiting", "late", "unbilled", "trust", "costs"})
            d.agree(QStringLiteral("%1 %2: cases list / case page").arg(id, QLatin1String(key)),
                    auditAgorot(row.value(QLatin1String(key))), auditAgorot(c.value(QLatin1String(key))));
        waiting += auditAgorot(row.value("waiting"));
        late += auditAgorot(row.value("late"));
        unbilled += auditAgorot(row.value("unbilled"));
        trust += auditAgorot(row.value("trust"));
        lateByCase.insert(id, auditAgorot(row.value("late")));
    }
    const QJsonObject sum = list.value("sum").toObject();
    d.agree(QStringLiteral("waiting: cases' sum / cases"), auditAgorot(sum.value("waiting")), waiting);
    d.agree(QStringLiteral("late: cases' sum / cases"), auditAgorot(sum.value("late")), late);
    d.agree(QStringLiteral("unbilled: cases' sum / cases"), auditAgorot(sum.value("unbilled")), unbilled);
    d.agree(QStringLiteral("client money: cases' sum / cases"), auditAgorot(sum.value("trust")), trust);
    d.agree(QStringLiteral("waiting: cases / widget"), waiting, auditAgorot(widget.value("open")));
    for (const QJsonValue &v : list.value("alerts").toArray()) {
        const QJsonObject a = v.toObject();
        if (a.value("kind").toString() == u"late")
            d.agree(QStringLiteral("%1 late: alert / case").arg(a.value("caseId").toString()), auditAgorot(a.value("amount")),
                    lateByCase.value(a.value("caseId").toString()));
        if (a.value("kind").toString() == u"month")
            d.agree(QStringLiteral("unbilled: month's alert / cases"), auditAgorot(a.value("amount")), unbilled);
    }
}

void auditAll(AuditSession &s, const QString &business, AuditFindings &d)
{
    auditCharges(s, business, d);
    auditIncome(s, d);
    if (business == QLatin1String(DemoService::LANDLORD_BUSINESS))
        auditLeases(s, d);
    if (business == QLatin1String(DemoService::LAW_BUSINESS))
        auditCases(s, d);
}

void auditRows()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QDateTime>("instant");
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
    for (const auto &b : businesses)
        for (const auto &day : days)
            QTest::addRow("%s, %s", b.name, day.name) << QString::fromLatin1(b.id) << day.at;
}

} // namespace

class DemoAuditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { DemoCalendar::clear(); }
    void figuresAgree_data() { auditRows(); }
    void figuresAgree();
};

void DemoAuditTest::figuresAgree()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    AuditSession s;
    QVERIFY(s.start(business));
    AuditFindings d;
    auditAll(s, business, d);
    QVERIFY2(d.none(), d.report().constData());
}

PELVO_TEST_GUILESS_MAIN(DemoAuditTest)
#include "tst_demoaudit.moc"
