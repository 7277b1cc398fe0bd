// The landlord walks' shared ground: the demo signed in to "נכסי גפן", and the
// checks that a figure agrees on every screen that shows it and that a document
// is found and opens wherever the user looks for it.

#pragma once

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertRows.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QDateTime>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <chrono>
#include <memory>

namespace LandlordWalk {

using namespace AppTest;


// Noon in Israel on the day, which pins the program's and the demo's calendars.
inline QDateTime lwNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), QTimeZone("Asia/Jerusalem"));
}

inline QString lwMoney(const Decimal &d)
{
    return QString::number(HomeRules::toDouble(d), 'f', 2);
}

// The demo signed in and working in the landlord's business.
struct CaseDemo
{
    Fixture f;
    AppModel *app = nullptr;

    bool open()
    {
        if (!f.startDemo())
            return false;
        app = &f.make();
        if (!outcomeOf(app->demoLogin()).isEmpty())
            return false;
        if (!until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business(); }))
            return false;
        BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        if (!until([&] { return BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::LANDLORD_BUSINESS); }))
            return false;
        // The business's own document types and their income signs, as the screens read them.
        catalog = Async::waitFor(api().client<SettingsApi>().catalog());
        return true;
    }

    Catalog catalog;

    ApiCore &api() { return apiCoreOf(*app); }

    // The rentals page as its store reads it.
    RentalsPage page() { return Async::waitFor(api().client<RentalsApi>().rentals(QString())); }

    // The alerts panel's rows as the program makes them, its rentals page read
    // again first; none when the read did not come.
    QList<AlertRow> alertRows()
    {
        QSignalSpy read(&AppStores::of(*app).rentals(), &RentalsStore::rentalsChanged);
        AppStores::of(*app).rentals().loadRentals(true);
        if (!until([&] { return !read.isEmpty() && f.server.waitForIdle(); }))
            return {};
        return AlertRows::rows(*app, {}, QDateTime::currentMSecsSinceEpoch());
    }

    // The tenant's lease on the rentals page (one paid by cheques, when asked); an
    // empty one when there is none.
    Rental leaseOf(const QString &tenant, bool byCheques = false)
    {
        for (const Rental &r : page().rentals) {
            if (r.clientName == tenant && (!byCheques || r.payMethod == u"checks"))
                return r;
        }
        return Rental();
    }

    QHash<QString, qint64> homeSigns() const { return HomeRules::signsOf(catalog); }

    QHash<QString, int> pageSigns() const
    {
        QHash<QString, int> signs;
        for (const DocType &t : catalog.types)
            signs.insert(t.key, int(t.sign));
        return signs;
    }

    // The tenant's page as the client page draws it from the tenant's documents.
    ClientDocsView tenantPage(const QString &clientId, const LocalDate &today)
    {
        const DocPage docs = Async::waitFor(api().client<DocsApi>().documents(clientId));
        return ClientDocsView::of(docs.items, false, false, pageSigns(), std::nullopt, today.toString());
    }
};

inline bool lwHasDoc(const QList<Doc> &docs, const QString &id)
{
    return std::any_of(docs.cbegin(), docs.cend(), [&](const Doc &d) { return d.id == id; });
}

// The whole documents list, as it scrolls on past its first page.
inline QList<Doc> lwAllDocs(ApiCore &api)
{
    DocPage page = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
    QList<Doc> all = page.items;
    while (page.more && !page.next.isEmpty()) {
        page = Async::waitFor(api.client<DocsApi>().olderDocuments(page.next));
        all += page.items;
    }
    return all;
}


// The rentals page's alerts, as the alerts centre shows them, are its leases as the
// page shows them on the day: a cheque due to be deposited with its number and
// amount, the one cheque left to deposit of a running lease paid by cheques that
// goes on after the months it pays, a late month with its days and what it still
// owes, a lease ending within
// sixty days (the page's "ending" leases) with its days left and its end date, a
// lease past its end; nothing else. Each mismatch is named by its alert's key.
// What the late alert of a lease's month (or of its opening debt) says it owes;
// "none" without one.
inline QString lateAlertOf(const RentalsPage &page, const QString &lease, const QString &period, bool debt = false)
{
    for (const RentalAlert &a : page.alerts) {
        if (a.kind == u"late" && a.debt == debt && a.rentalId == lease && a.period == period)
            return lwMoney(a.amount);
    }
    return QStringLiteral("none");
}

inline void alertsAgree(const RentalsPage &page, const QDate &day)
{
    QStringList want, got;
    const auto line = [](const QString &kind, const QString &lease, const QString &what, qint64 days, const Decimal &amount,
                         const QString &more) {
        return QStringLiteral("%1 %2 %3 %4 days %5 %6").arg(kind, lease, what).arg(days).arg(lwMoney(amount), more);
    };
    for (const Rental &r : page.rentals) {
        QSet<QString> seen;
        QList<RentalCheckRef> cheques;
        for (const RentalCheck &k : r.checks) {
            seen.insert(k.id);
            cheques.append(RentalCheckRef{k.id, k.number, k.date, k.amount, k.status, std::nullopt, std::nullopt});
        }
        for (const RentalMonth &m : r.months) {
            if (m.check && !seen.contains(m.check->id)) {
                seen.insert(m.check->id);
                cheques.append(*m.check);
            }
        }
        QList<RentalCheckRef> toDeposit;
        for (const RentalCheckRef &k : cheques) {
            const QDate date = QDate::fromString(k.date, Qt::ISODate);
            if (k.status == u"wait" && date.isValid() && date <= day)
                want.append(line(QStringLiteral("check"), r.id, k.id, 0, k.amount, k.number));
            if (k.status == u"wait")
                toDeposit.append(k);
        }
        if (r.active && r.payMethod == u"checks" && toDeposit.size() == 1) {
            const RentalCheckRef &last = toDeposit.first();
            // The months the last cheque pays, from its own on.
            QString period;
            for (const RentalCheck &k : r.checks)
                period = k.id == last.id ? k.period : period;
            for (const RentalMonth &m : r.months)
                period = m.check && m.check->id == last.id ? m.period : period;
            const QDate paysTo = QDate::fromString(period + u"-01", Qt::ISODate).addMonths(int(std::max<qint64>(1, r.payEvery)));
            const QDate end = QDate::fromString(r.endsOn, Qt::ISODate);
            if (!end.isValid() || r.pastEnd || end > paysTo)
                want.append(line(QStringLiteral("checks_last"), r.id, last.id, 0, last.amount, last.number));
        }
        for (const RentalMonth &m : r.months) {
            if (m.status == u"late" && m.amount > m.paid)
                want.append(line(QStringLiteral("late"), r.id, m.period, m.lateDays, m.amount - m.paid,
                                 m.kind == u"debt" ? QStringLiteral("debt") : QString()));
        }
        const QDate ends = QDate::fromString(r.endsOn, Qt::ISODate);
        const qint64 left = ends.isValid() ? day.daysTo(ends) : -1;
        const bool ending = r.active && !r.pastEnd && left >= 0 && left <= 60;
        QCOMPARE(r.endsInDays.has_value(), ending);
        if (ending) {
            QCOMPARE(*r.endsInDays, left);
            want.append(line(QStringLiteral("ends"), r.id, r.endsOn, left, Decimal(0), QString()));
        }
        if (r.active && r.pastEnd && ends.isValid())
            want.append(line(QStringLiteral("ended"), r.id, r.endsOn, ends.daysTo(day), Decimal(0), QString()));
    }
    for (const RentalAlert &a : page.alerts) {
        const Rental *r = nullptr;
        for (const Rental &x : page.rentals)
            r = x.id == a.rentalId ? &x : r;
        QVERIFY2(r, qPrintable(a.key));
        QCOMPARE(a.clientName, r->clientName);
        if (a.kind == u"check" || a.kind == u"checks_last")
            got.append(line(a.kind, a.rentalId, a.checkId, 0, a.amount, a.number));
        else if (a.kind == u"late")
            got.append(line(a.kind, a.rentalId, a.period, a.days, a.amount, a.debt ? QStringLiteral("debt") : QString()));
        else
            got.append(line(a.kind, a.rentalId, a.endsOn(), a.days, Decimal(0), QString()));
    }
    want.sort();
    got.sort();
    QCOMPARE(got, want);
}

// The month's figures on every screen of the landlord. `otherMonths` is what the
// books took this month for the rent of other months (an earlier month marked
// paid or not paid, a cheque paying months ahead): this month's income on home
// and the widget, not this month's rent. `paidAhead` is, by tenant, the rent a
// cheque paid for months the lease has not reached yet: income on the tenant's
// page before its months are.
inline void monthAgrees(CaseDemo &demo, const QDate &day, const Decimal &otherMonths = Decimal(0),
                 const QHash<QString, Decimal> &paidAhead = {})
{
    const LocalDate today(day.year(), day.month(), day.day());
    const RentalsPage page = demo.page();
    QCOMPARE(page.period, day.toString(QStringLiteral("yyyy-MM")));

    // The late rows owe what the page says is late; what the leases owe is their
    // late months, this one's and any earlier, and what a tax invoice billing a
    // month before its day still holds open.
    Decimal lateRows, owes;
    int lateMonths = 0;
    QSet<QString> billsAhead;
    for (const Rental &r : page.rentals) {
        if (r.month && r.month->status == u"late")
            lateRows += r.month->amount - r.month->paid;
        owes += r.open;
        for (const RentalMonth &m : r.months) {
            lateMonths += m.status == u"late" && m.amount > m.paid ? 1 : 0; // the opening debt's too
            for (const RentalDoc &d : m.docs)
                if (m.status != u"late" && d.type == u"tax_invoice" && d.status == u"issued")
                    billsAhead.insert(d.id);
        }
    }
    QCOMPARE(lwMoney(lateRows), lwMoney(page.late));
    alertsAgree(page, day);
    if (QTest::currentTestFailed())
        return;

    // Home, over this month with VAT, as its tiles show it.
    const DocPage docs = Async::waitFor(demo.api().client<DocsApi>().documents(std::nullopt));
    const HomeFigures home = HomeFigures::of(docs.items, std::nullopt, 1, true, demo.homeSigns(), today, false, false);
    QCOMPARE(lwMoney(home.revenue), lwMoney(page.received + otherMonths));
    QCOMPARE(lwMoney(home.openSum), lwMoney(owes));
    for (const Doc &d : home.open)
        lateMonths += billsAhead.contains(d.id) ? 1 : 0;
    QCOMPARE(int(home.open.size()), lateMonths);

    // The widget's summary.
    const JObj widget = Async::waitFor(demo.api().client<HomeApi>().widgetSummary());
    QCOMPARE(lwMoney(widget.dec("income").value_or(Decimal(-1))), lwMoney(page.received + otherMonths));
    QCOMPARE(lwMoney(widget.dec("open").value_or(Decimal(-1))), lwMoney(owes));
    QCOMPARE(lwMoney(widget.dec("openCount").value_or(Decimal(-1))), lwMoney(Decimal(lateMonths)));

    // Each tenant's page: its income is the rent its leases' months were paid
    // here (a month from before the lease was tracked was paid outside), and
    // what it owes is what its leases owe.
    QHash<QString, Decimal> owed, paid;
    for (const Rental &r : page.rentals) {
        owed[r.clientId] += r.open;
        for (const RentalMonth &m : r.months)
            paid[r.clientId] += m.before ? Decimal(0) : m.paid;
    }
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
        const ClientDocsView tenant = demo.tenantPage(it.key(), today);
        QCOMPARE(lwMoney(tenant.income), lwMoney(paid.value(it.key()) + paidAhead.value(it.key())));
        QCOMPARE(lwMoney(tenant.open), lwMoney(it.value()));
    }
}

// A tax invoice draft of the tenant's beyond the rent: a repair charged to the
// tenant, an electricity charge billed at once on a document of its own (made now,
// or the lease's own draft of one, "seeded"); none for "".
inline QString lwTenantInvoice(CaseDemo &demo, const Rental &x, const QString &what)
{
    if (what == u"seeded") {
        for (const RentalCharge &c : x.charges) {
            if (c.how == u"now" && c.doc && c.doc->status == u"draft")
                return c.doc->id;
        }
        return QString();
    }
    if (what == u"repair") {
        const JObj body = *JsonParser::parse(QString(
            u"{\"type\":\"tax_invoice\",\"clientId\":\"" + x.clientId + u"\",\"currency\":\"ILS\",\"lang\":\"he\","
            u"\"title\":\"תיקון דוד שמש\",\"lines\":[{\"description\":\"תיקון דוד שמש\",\"quantity\":1,"
            u"\"unitPrice\":\"1000\",\"discountPct\":0,\"vatKind\":\"standard\"}]}").toUtf8()).asObj();
        return Async::waitFor(demo.api().client<DocsApi>().createDocument(body));
    }
    if (what == u"charge") {
        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"kind\":\"electricity\",\"amount\":\"486.20\",\"share\":\"50\",\"how\":\"now\",\"monthly\":false,"
            "\"month\":\"\",\"title\":\"\",\"periodText\":\"10-11 2026\",\"fileName\":\"\"}")).asObj();
        return Async::waitFor(demo.api().client<RentalsApi>().addCharge(x.id, body)).documentId;
    }
    return QString();
}

// What a tenant owes and was paid, on every screen that shows it: home's and the
// widget's open charges, the tenant's page (open and "סה״כ הכנסות"), the clients
// list's debt, and the rentals page's rent received and late this month.
struct TenantFigures
{
    Decimal home, widget, tenant, listed, income, received, late;

    static TenantFigures of(CaseDemo &demo, const QString &clientId, const LocalDate &today)
    {
        TenantFigures s;
        const DocPage docs = Async::waitFor(demo.api().client<DocsApi>().documents(std::nullopt));
        s.home = HomeFigures::of(docs.items, std::nullopt, 1, true, demo.homeSigns(), today, false, false).openSum;
        s.widget = Async::waitFor(demo.api().client<HomeApi>().widgetSummary()).dec("open").value_or(Decimal(-1));
        const ClientDocsView page = demo.tenantPage(clientId, today);
        s.tenant = page.open;
        s.income = page.income;
        s.listed = Decimal(-1);
        for (const Client &c : Async::waitFor(demo.api().client<ClientsApi>().clientsAll())) {
            if (c.id == clientId)
                s.listed = c.openTotal.value_or(Decimal(-1));
        }
        const RentalsPage rentals = demo.page();
        s.received = rentals.received;
        s.late = rentals.late;
        return s;
    }

    // Empty when, since `was`, the tenant owes `paid` less everywhere, `rent` of it
    // this month's rent (income, received, no longer late); else what is off.
    QString movedFrom(const TenantFigures &was, const Decimal &paid, const Decimal &rent) const
    {
        QString off;
        const auto check = [&off](const char *name, const Decimal &now, const Decimal &want) {
            if (lwMoney(now) != lwMoney(want))
                off += QString::fromLatin1(name) + u' ' + lwMoney(now) + u"≠" + lwMoney(want) + u' ';
        };
        check("home", home, was.home - paid);
        check("widget", widget, was.widget - paid);
        check("tenant", tenant, was.tenant - paid);
        check("clients", listed, was.listed - paid);
        check("income", income, was.income + rent);
        check("received", received, was.received + rent);
        check("late", late, was.late - rent);
        return off;
    }
};

// No month waits on a cheque and is late: a month with a waiting cheque of its
// own names it and waits on it, as does a month of a lease paid every few months
// whose covering cheque, of an earlier month, waits; on the rentals page and in
// the lease as its pane reads it.
inline void chequesHoldTheirMonths(CaseDemo &demo, const RentalsPage &page)
{
    int held = 0;
    for (const Rental &listed : page.rentals) {
        const Rental pane = Async::waitFor(demo.api().client<RentalsApi>().rental(listed.id));
        for (const Rental *r : {&listed, &pane}) {
            for (const RentalMonth &m : r->months) {
                if (m.kind == u"debt" || m.marked)
                    continue;
                const QDate at = QDate::fromString(m.period + u"-01", Qt::ISODate);
                for (const RentalCheck &k : r->checks) {
                    if (k.status != u"wait")
                        continue;
                    const QDate of = QDate::fromString(k.period + u"-01", Qt::ISODate);
                    const bool own = k.period == m.period;
                    const bool covering = !own && of < at && at < of.addMonths(int(r->payEvery));
                    if (!own && !covering)
                        continue;
                    ++held;
                    const QString where = r->clientName + u' ' + m.period + u' ' + k.id;
                    QVERIFY2(m.status == u"wait", qPrintable(where + u' ' + m.status));
                    QVERIFY2(!own || (m.check && m.check->id == k.id), qPrintable(where));
                    QVERIFY2(own || m.covered, qPrintable(where));
                }
            }
        }
    }
    QVERIFY(held > 0);
}

// The document is the business's: in its documents list, the search by its
// tenant and the tenant's page, and it opens.
inline void foundEverywhere(CaseDemo &demo, const QString &id, const QString &tenant, const QString &clientId)
{
    QVERIFY2(lwHasDoc(lwAllDocs(demo.api()), id), qPrintable(id));
    QVERIFY2(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().searchDocuments(tenant)), id), qPrintable(id));
    QVERIFY2(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().documents(clientId)).items, id), qPrintable(id));
    const DocDetail shown = Async::waitFor(demo.api().client<DocsApi>().document(id));
    QCOMPARE(shown.doc.id, id);
    if (shown.doc.status == u"draft")
        QVERIFY(Async::waitFor(demo.api().client<DocsApi>().previewPdf(id, std::nullopt)).bytes.startsWith("%PDF"));
    else
        QVERIFY(Async::waitFor(demo.api().client<DocsApi>().documentPdf(shown.doc, false)).bytes.startsWith("%PDF"));
}

// The lease's cheques name the receipt as the business has it once issued; its
// money is on the months' own tax documents, so it waits for no tax invoice.
inline void receiptShownIssued(CaseDemo &demo, const QString &id, qint64 number)
{
    QVERIFY(!canInvoiceReceipt(Async::waitFor(demo.api().client<DocsApi>().document(id)).doc, std::nullopt));
    int cheques = 0;
    for (const Rental &r : demo.page().rentals) {
        for (const RentalCheck &k : r.checks) {
            if (!k.receiptDoc || k.receiptDoc->id != id)
                continue;
            ++cheques;
            QCOMPARE(k.receiptDoc->status, QStringLiteral("issued"));
            QCOMPARE(k.receiptDoc->number, QString::number(number));
        }
    }
    QVERIFY(cheques > 0);
}

} // namespace LandlordWalk
