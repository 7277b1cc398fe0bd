// A lease of the demo's first business "סטודיו הדגמה", walked as a new user meets
// it on the home screen: the offer "מעקב שוכרים" added turns the rentals on and
// opens the new-lease form filled from the tenant's rent invoices; with an address
// typed it is saved as a lease of the studio, not as a draft, found on its rentals
// page with its months from its start, its first month's bill paid by a receipt
// made from it, and that month paid on the rentals page and on the tenant's page.
// A lease saved without some of its details comes back as a draft naming just
// those, in words the interface knows, in Hebrew and in English.

#include "Core/data/I18n.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Rentals/MRentalDraftBox.h"
#include "Desktop/Rentals/MRentalForm.h"
#include "Desktop/Rentals/MRentalOfferCard.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace AppTest;

namespace {

// The tenant the studio's rentals offer names, from its rent invoices.
const QString TENANT = QStringLiteral("c-demo-12");

QDateTime noonOf(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), QTimeZone("Asia/Jerusalem"));
}

RentalsApi &rentalsOf(AppModel &app)
{
    return apiCoreOf(app).client<RentalsApi>();
}

// The tenant's lease on the rentals page as its store reads it; none when the
// page holds none.
std::optional<Rental> leaseOn(const RentalsPage &page, const QString &tenant)
{
    for (const Rental &r : page.rentals) {
        if (r.clientId == tenant)
            return r;
    }
    return std::nullopt;
}

const RentalMonth *monthOf(const Rental &r, const QString &period)
{
    for (const RentalMonth &m : r.months) {
        if (m.period == period && m.kind != u"debt")
            return &m;
    }
    return nullptr;
}

QString stripOf(const Rental &r, const QString &period)
{
    for (const auto &[at, status] : r.year) {
        if (at == period)
            return status;
    }
    return QString();
}

// The month's issued document of the type, or "".
QString docOf(const RentalMonth &m, const QString &type)
{
    for (const RentalDoc &d : m.docs) {
        if (d.type == type && d.status == u"issued")
            return d.id;
    }
    return QString();
}

} // namespace

class TestDemoWalkStudioLease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup()
    {
        MClientPage::openTab.reset();
        DemoCalendar::clear();
        useLang(QStringLiteral("he"));
    }

    void leaseFromTheOffer_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << "he";
        QTest::newRow("en") << "en";
    }
    void leaseFromTheOffer()
    {
        QFETCH(QString, lang);
        // Months after the lease's start, so that its first months are late and billed.
        DemoCalendar::set(noonOf(QDate(2026, 12, 15)));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        useLang(lang);
        AppModelTest::setLang(*app, lang);
        QCOMPARE(BusinessStore::of(*app).business()->id, QString::fromLatin1(DemoService::FIRST_BUSINESS));
        QVERIFY(!BusinessStore::of(*app).rentalsOn());

        // The home's offer, added: the rentals on, the new-lease form filled from the offer.
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return home.findChild<MRentalOfferCard *>() != nullptr; }));
        home.findChild<MRentalOfferCard *>()->addButton()->click();
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::rentalForm; }));
        QVERIFY(BusinessStore::of(*app).rentalsOn());
        QCOMPARE(f.count("PUT", "/api/rentals/switch"), 1);
        MRentalForm form(*app, router, router.current().top());
        form.resize(1100, 1200);
        form.show();
        QVERIFY(until([&] {
            return form.saveButton() && form.select(QStringLiteral("client"))
                   && form.select(QStringLiteral("client"))->value() == TENANT;
        }));
        QCOMPARE(form.field(QStringLiteral("rent"))->text(), QStringLiteral("4800"));
        QCOMPARE(form.model().input().startsOn, QStringLiteral("2026-09-01"));

        // The address typed, saved: a lease, not a draft.
        form.field(QStringLiteral("address"))->setText(QStringLiteral("הרצל 12, תל אביב"));
        QVERIFY(!form.saveButton()->disabled());
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(until([&] { return f.count("POST", "/api/rentals") == 1 && !form.model().busy() && app->toast(); }));
        QCOMPARE(app->toast()->text, QStringLiteral("השכירות נוספה"));

        // On the studio's rentals page: the lease with its months from the first month
        // the form bills to this one, no draft of the tenant; its first month late (its
        // pay day gone by), billed for its rent.
        const QString firstMonth = f.server.requestsTo("POST", "/api/rentals").last().json().value("firstMonth").toString();
        QVERIFY(!firstMonth.isEmpty() && firstMonth >= u"2026-09" && firstMonth <= u"2026-12");
        RentalsStore &store = AppStores::of(*app).rentals();
        store.loadRentals(true);
        QVERIFY(until([&] { return store.rentals().has_value() && leaseOn(*store.rentals(), TENANT).has_value(); }));
        const Rental lease = *leaseOn(*store.rentals(), TENANT);
        QVERIFY(lease.active);
        QCOMPARE(lease.address, QStringLiteral("הרצל 12, תל אביב"));
        QCOMPARE(lease.rent, Decimal(4800));
        QStringList periods, expected;
        for (const RentalMonth &m : lease.months)
            periods.append(m.period);
        for (QDate m = QDate::fromString(firstMonth + u"-01", Qt::ISODate); m <= QDate(2026, 12, 1); m = m.addMonths(1))
            expected.append(m.toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(periods, expected);
        for (const RentalDraft &d : store.rentals()->drafts)
            QVERIFY2(d.clientId != TENANT, qPrintable(d.missText()));
        const RentalMonth *first = monthOf(lease, firstMonth);
        QVERIFY(first);
        QCOMPARE(first->status, QStringLiteral("late"));
        QCOMPARE(stripOf(lease, firstMonth), QStringLiteral("late"));
        const QString billId = docOf(*first, QStringLiteral("proforma"));
        QVERIFY(!billId.isEmpty());

        // The first month's bill is one of the studio's documents; a receipt made from
        // it and issued pays it, and the month with it.
        DocsApi &docs = apiCoreOf(*app).client<DocsApi>();
        const DocDetail bill = Async::waitFor(docs.document(billId));
        QCOMPARE(bill.doc.total, Decimal(4800));
        QList<std::pair<QString, Json>> body = followDraft(bill, QStringLiteral("receipt"), BusinessStore::of(*app).business()).entries();
        body.append({QStringLiteral("payments"),
                     JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", Decimal(4800)}, {"paidDate", QStringLiteral("2026-12-15")}})}).toJson()});
        const QString receiptId = Async::waitFor(docs.createDocument(JObj(body)));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(docs, receiptId, obj({{"issueDate", QStringLiteral("2026-12-15")}})));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));

        // Paid on the rentals page, its strip too, the receipt and its tax invoice
        // among the month's documents; the months after it still owe.
        QSignalSpy reread(&store, &RentalsStore::rentalsChanged);
        store.loadRentals(true);
        QVERIFY(until([&] { return !reread.isEmpty() && f.server.waitForIdle(); }));
        QVERIFY(settle());
        QVERIFY(leaseOn(*store.rentals(), TENANT));
        const Rental paid = *leaseOn(*store.rentals(), TENANT);
        const RentalMonth *paidMonth = monthOf(paid, firstMonth);
        QVERIFY(paidMonth);
        QCOMPARE(paidMonth->status, QStringLiteral("ok"));
        QCOMPARE(paidMonth->paid, Decimal(4800));
        QCOMPARE(stripOf(paid, firstMonth), QStringLiteral("ok"));
        QVERIFY(!docOf(*paidMonth, QStringLiteral("tax_invoice")).isEmpty());
        bool receiptThere = false;
        for (const RentalDoc &d : paidMonth->docs)
            receiptThere = receiptThere || d.id == receiptId;
        QVERIFY(receiptThere);
        for (const RentalMonth &m : paid.months) {
            if (m.period != firstMonth)
                QCOMPARE(m.status, QStringLiteral("late"));
        }

        // The tenant's page: the lease's pane with the month paid, and no draft.
        MClientPage::openTab = QStringLiteral("rent");
        MClientPage page(*app, router, MScreen::client(TENANT));
        page.resize(1100, 900);
        page.show();
        // The pane shows the lease the form kept at once, then reads it afresh.
        const QByteArray read = "/api/rentals/" + lease.id.toUtf8();
        QVERIFY(until([&] {
            page.flush();
            auto *pane = page.findChild<MRentalPane *>();
            return page.model().client().has_value() && pane && pane->model().lease().has_value()
                   && f.count("GET", read) >= 1 && f.server.waitForIdle();
        }));
        QVERIFY(settle());
        const Rental shown = *page.findChild<MRentalPane *>()->model().lease();
        QCOMPARE(shown.id, lease.id);
        QVERIFY(monthOf(shown, firstMonth));
        QCOMPARE(monthOf(shown, firstMonth)->status, QStringLiteral("ok"));
        QCOMPARE(stripOf(shown, firstMonth), QStringLiteral("ok"));
        QVERIFY(page.findChildren<MRentalDraftBox *>().isEmpty());
    }

    // A lease saved without some of its details is the studio's draft naming just
    // what the form lacked, in words of the interface's language; the tenant switch
    // of a client's page (the client alone) makes a draft lacking all three.
    void draftNamesWhatIsMissing_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("startsOn");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("said");
        QTest::newRow("the tenant switch, he") << "he" << "-" << "-" << "-" << QStringList{"address", "rent", "startsOn"}
                                               << QStringLiteral("חסרים: כתובת, שכר דירה, תאריך התחלה");
        QTest::newRow("the tenant switch, en") << "en" << "-" << "-" << "-" << QStringList{"address", "rent", "startsOn"}
                                               << QStringLiteral("Missing: Address, Rent, Start date");
        QTest::newRow("no address, he") << "he" << "" << "4800" << "2026-09-01" << QStringList{"address"}
                                        << QStringLiteral("חסרים: כתובת");
        QTest::newRow("no rent or start, en") << "en" << "הרצל 12" << "" << "" << QStringList{"rent", "startsOn"}
                                              << QStringLiteral("Missing: Rent, Start date");
    }
    void draftNamesWhatIsMissing()
    {
        QFETCH(QString, lang);
        QFETCH(QString, address);
        QFETCH(QString, rent);
        QFETCH(QString, startsOn);
        QFETCH(QStringList, missing);
        QFETCH(QString, said);
        DemoCalendar::set(noonOf(QDate(2026, 12, 15)));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        useLang(lang);
        AppModelTest::setLang(*app, lang);
        RentalSaved saved;
        if (address == u"-") {
            saved = Async::waitFor(rentalsOf(*app).makeTenant(TENANT));
        } else {
            RentalInput in;
            in.clientId = TENANT;
            in.address = address;
            in.rent = rent;
            in.startsOn = startsOn;
            saved = Async::waitFor(rentalsOf(*app).createRental(in));
        }
        QVERIFY(!saved.rental);
        QVERIFY(saved.draft);
        QCOMPARE(saved.draft->missing, missing);
        QCOMPARE(saved.draft->missText(), said);
        // The draft waits on the studio's rentals page, and no lease was made.
        const RentalsPage page = Async::waitFor(rentalsOf(*app).rentals(QString()));
        QVERIFY(!leaseOn(page, TENANT));
        QStringList drafts;
        for (const RentalDraft &d : page.drafts) {
            if (d.clientId == TENANT)
                drafts.append(d.missText());
        }
        QCOMPARE(drafts, QStringList{said});
    }
};

PELVO_TEST_MAIN(TestDemoWalkStudioLease)
#include "tst_demowalk_studiolease.moc"
