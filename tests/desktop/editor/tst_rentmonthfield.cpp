// The rent month of a tenant's document in the editor: the month it proposes,
// the months it offers, what a title already names and the title a choice
// writes, as tables of cases; then the field in the editor's header over real
// sockets: found, fetched, filled once by itself, chosen from its menu, and
// hidden for a client without a lease, for a failed fetch and for a document
// made from another one.

#include "core/ui/EditorTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/ViewkitTest.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/Json.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Rentals/MRentMonthField.h"
#include "Desktop/Style/RubikFont.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTest>

using namespace EditorTest;

namespace {

// Builds one entry of a lease's months list. Amounts are strings because the lease JSON carries
// them that way. The kind "debt" makes the entry the opening debt rather than a month of rent, and
// marked stands for a month the user has marked by hand, which the field then leaves out of its
// offer.
QJsonObject month(const char *period, const char *amount, const char *paid, const char *kind = "", bool marked = false)
{
    return QJsonObject{{"period", period}, {"amount", amount}, {"paid", paid}, {"kind", kind}, {"marked", marked}};
}

// Builds an active lease L1 of client c1 with a rent of 4200 before VAT. Tests that need another
// client, an ended lease or an extra key change the returned object with insert, so these defaults
// are shared by the tables and the editor tests alike.
QJsonObject leaseJson(QJsonArray months, int every = 1, const char *countFrom = "2024-01-01", const char *first = "")
{
    return QJsonObject{{"id", "L1"},          {"clientId", "c1"},       {"active", true},
                       {"rent", "4200"},      {"rentIncludesVat", false}, {"payEvery", every},
                       {"countFrom", countFrom}, {"firstMonth", first},  {"months", months}};
}

// Goes through compact JSON text and the app's own JsonParser instead of filling a Rental by hand,
// so the tables also cover how Rental::of reads the fields.
Rental leaseOf(const QJsonObject &json)
{
    return Rental::of(*JsonParser::parse(QJsonDocument(json).toJson(QJsonDocument::Compact)).asObj());
}

// Turns the rentals area on for the signed-in user and business.
void rentalsOn(AppModel &app)
{
    // The user and the business are copied, changed and set back whole. Both are dereferenced
    // unchecked, so the fixture must have passed ready() before this is called.
    Me me = *app.me();
    me.rentals = true;
    AppModelTest::setMe(app, me);
    Business b = *BusinessStore::of(app).business();
    b.rentalsOn = true;
    AppModelTest::setBusiness(app, b);
}

// Puts the lease straight into the rentals store, as its one entry and without a request. Editor
// tests pair this with a scripted reply for /api/rentals/L1, since the field finds the lease in
// the store and then fetches it.
void knowLease(AppModel &app, const QJsonObject &lease)
{
    RentalsPage page;
    page.rentals = {leaseOf(lease)};
    AppStores::of(app).rentals().setRentals(page);
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot that shares its name. The slots up to
// leaseFound call static functions of MRentMonthField and need no window or server; the rest open
// a real editor on an EditorFixture.
class TestRentMonthField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        // Month names and titles are compared with Hebrew literals, so the language has to be set
        // before any case runs.
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void firstMonth_data();
    void firstMonth();
    void offeredMonths_data();
    void offeredMonths();
    void namedMonth_data();
    void namedMonth();
    void titles();
    void leaseFound();
    void inTheEditor();
    void everyTwoMonths();
    void ownTitleAndPaidDebt();
    void hiddenWithoutLease();
    void shots();
};

// The proposed month is the latest one not fully paid. When all are paid it is the payment after
// the latest, and with no months at all it is the month of countFrom.
void TestRentMonthField::firstMonth_data()
{
    QTest::addColumn<QJsonObject>("lease");
    QTest::addColumn<QString>("first"); // "" for none

    // February (40 of 100) and March (0 of 100) are both open. March wins because the search
    // favours the latest open month, not the oldest, and the paid April after it changes nothing.
    QTest::newRow("last month not fully paid")
        << leaseJson({month("2024-01", "100", "100"), month("2024-02", "100", "40"), month("2024-03", "100", "0"),
                      month("2024-04", "100", "100")})
        << "2024-03";
    // The unpaid 900 of December belongs to the opening debt and is passed over. January is paid
    // in full, so the answer is the month after it, February.
    QTest::newRow("opening debt is not a month")
        << leaseJson({month("2023-12", "900", "0", "debt"), month("2024-01", "100", "100")}) << "2024-02";
    QTest::newRow("all paid, monthly: the month after the latest")
        << leaseJson({month("2024-05", "100", "100"), month("2024-06", "100", "100"), month("2024-07", "100", "100")})
        << "2024-08";
    // July is the latest month and a payment spans two, so July plus two gives September. Adding a
    // single month would give August, which the July payment already covers.
    QTest::newRow("all paid, every two months: the next payment")
        << leaseJson({month("2024-05", "200", "200"), month("2024-07", "200", "200")}, 2) << "2024-09";
    // An entry with until ends at that month instead of running a full payment period. August
    // until 2024-08 leads to September, whereas counting two months from August would skip to
    // October.
    QJsonObject covered = month("2024-08", "200", "200");
    covered.insert("until", "2024-08");
    QTest::newRow("all paid, the latest covered by an earlier payment: after it")
        << leaseJson({month("2024-05", "200", "200"), month("2024-07", "200", "200"), covered}, 2) << "2024-09";
    QTest::newRow("year turns") << leaseJson({month("2024-12", "100", "100")}) << "2025-01";
    // The day of countFrom is dropped: 2024-09-15 becomes 2024-09.
    QTest::newRow("no months: countFrom") << leaseJson({}, 1, "2024-09-15") << "2024-09";
    // A bare year holds no month, so there is nothing to propose and the result is an empty
    // optional.
    QTest::newRow("no months, no usable countFrom") << leaseJson({}, 1, "2024") << "";
}

void TestRentMonthField::firstMonth()
{
    QFETCH(QJsonObject, lease);
    QFETCH(QString, first);
    const auto got = MRentMonthField::firstMonth(leaseOf(lease));
    QCOMPARE(got.value_or(QString()), first);
}

// Starting at first, the offer advances by the payment period. From two months up the rows fit 12
// / every + 1 in whole numbers: 7 for two, 2 for twelve, 1 for twenty-four. Monthly leases get
// twelve months, not thirteen.
void TestRentMonthField::offeredMonths_data()
{
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QJsonArray>("months");
    QTest::addColumn<QStringList>("offered");

    // Twelve months from March 2024 run to February 2025. The marked May is dropped and not made
    // up for at the end, which leaves eleven.
    QTest::newRow("monthly: twelve, marked ones left out")
        << 1 << "2024-03" << QJsonArray{month("2024-05", "100", "100", "", true)}
        << QStringList{"2024-03", "2024-04", "2024-06", "2024-07", "2024-08", "2024-09", "2024-10", "2024-11",
                       "2024-12", "2025-01", "2025-02"};
    QTest::newRow("every two months: seven")
        << 2 << "2024-11" << QJsonArray()
        << QStringList{"2024-11", "2025-01", "2025-03", "2025-05", "2025-07", "2025-09", "2025-11"};
    QTest::newRow("every twelve months: two") << 12 << "2024-01" << QJsonArray() << QStringList{"2024-01", "2025-01"};
    QTest::newRow("above twelve: one") << 24 << "2024-01" << QJsonArray() << QStringList{"2024-01"};
    // A period that can't be read can't be advanced either, so it comes back unchanged at both
    // steps of a twelve-month lease, and nothing fails.
    QTest::newRow("unreadable first: itself") << 12 << "2024-xx" << QJsonArray() << QStringList{"2024-xx", "2024-xx"};
}

void TestRentMonthField::offeredMonths()
{
    QFETCH(int, every);
    QFETCH(QString, first);
    QFETCH(QJsonArray, months);
    QFETCH(QStringList, offered);
    QCOMPARE(MRentMonthField::offeredMonths(leaseOf(leaseJson(months, every)), first), offered);
}

// The column had is what hadMonth finds in the title or in the line descriptions, while titleHas
// looks at the title alone. The two may disagree, as the rows for a line and for a missing year
// show.
void TestRentMonthField::namedMonth_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("had"); // "" for none
    QTest::addColumn<bool>("titleHas");

    QTest::newRow("a month in the title") << "שכר דירה, מרץ 2024" << QStringList() << "2024-03" << true;
    QTest::newRow("a span names its first month") << "שכר דירה, נובמבר 2024 – דצמבר 2024" << QStringList()
                                                  << "2024-11" << true;
    QTest::newRow("previous debt") << "שכר דירה, חוב קודם" << QStringList() << "debt" << true;
    QTest::newRow("debt from before") << "שכר דירה, חוב מלפני ינואר 2024" << QStringList() << "debt" << true;
    // The title says nothing about rent, so the second line supplies June 2025. The first line,
    // about cleaning, is passed over, and titleHas stays false because the month isn't in the
    // title.
    QTest::newRow("a line names it") << "חשבונית" << QStringList{"ניקיון", "שכר דירה, יוני 2025"} << "2025-06"
                                     << false;
    // A readable month and year aren't enough: the text before the comma must be the rent wording.
    QTest::newRow("not a rent text") << "ארנונה, מרץ 2024" << QStringList() << "" << false;
    QTest::newRow("too few words") << "שכר דירה" << QStringList() << "" << false;
    // A month name after the rent wording is enough for titleHas, but without a year no period can
    // be formed, so hadMonth finds none.
    QTest::newRow("no year") << "שכר דירה, מרץ השנה" << QStringList() << "" << true;
    QTest::newRow("not a month") << "שכר דירה, חניה 2024" << QStringList() << "" << false;
}

void TestRentMonthField::namedMonth()
{
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    QFETCH(QString, had);
    QFETCH(bool, titleHas);
    // The descriptions are the sole part of a Line set here; the other fields keep their defaults.
    QList<Line> list;
    for (const QString &d : lines) {
        Line l;
        l.description = d;
        list.append(l);
    }
    QCOMPARE(MRentMonthField::hadMonth(title, list).value_or(QString()), had);
    QCOMPARE(MRentMonthField::titleHas(title), titleHas);
    QCOMPARE(MRentMonthField::isDebtTitle(title), had == u"debt"); // the debt rows name it in the title
}

void TestRentMonthField::titles()
{
    const Rental monthly = leaseOf(leaseJson({}, 1));
    const Rental twoMonthly = leaseOf(leaseJson({}, 2));
    QCOMPARE(MRentMonthField::titleOf(monthly, QStringLiteral("2024-03")), QStringLiteral("שכר דירה, מרץ 2024"));
    // A payment of two months is titled as a span, and each end carries its own year, so December
    // 2024 ends in January 2025.
    QCOMPARE(MRentMonthField::titleOf(twoMonthly, QStringLiteral("2024-12")),
             QStringLiteral("שכר דירה, דצמבר 2024 – ינואר 2025"));
    // A period without a month part leaves the rent wording and comma with nothing after them.
    QCOMPARE(MRentMonthField::titleOf(monthly, QStringLiteral("2024")), QStringLiteral("שכר דירה, "));
    // The debt names where it starts: the first month, else countFrom's month.
    QCOMPARE(MRentMonthField::titleOf(leaseOf(leaseJson({}, 1, "2023-07-01", "")), QStringLiteral("debt")),
             QStringLiteral("שכר דירה, חוב מלפני יולי 2023"));
    // firstMonth wins over countFrom when both are present: September is named here, not July.
    QCOMPARE(MRentMonthField::titleOf(leaseOf(leaseJson({}, 1, "2023-07-01", "2023-09")), QStringLiteral("debt")),
             QStringLiteral("שכר דירה, חוב מלפני ספטמבר 2023"));
    // With neither date known, the title falls back to the wording for a previous debt without a
    // month.
    QCOMPARE(MRentMonthField::titleOf(leaseOf(leaseJson({}, 1, "", "")), QStringLiteral("debt")),
             QStringLiteral("שכר דירה, חוב קודם"));
    // The open debt never goes below zero.
    QCOMPARE(MRentMonthField::debtOpen(leaseOf(leaseJson({month("2023-12", "900", "1000", "debt")}))), Decimal(0));
    // 900 owed less 250 paid leaves 650. In the case above, 1000 paid against 900 would come to
    // minus 100 and is held at 0.
    QCOMPARE(MRentMonthField::debtOpen(leaseOf(leaseJson({month("2023-12", "900", "250", "debt")}))), Decimal(650));
}

// The ended lease of c1 stands before the active one, so a search that stopped at the first
// matching client would return the wrong lease.
void TestRentMonthField::leaseFound()
{
    QJsonObject ended = leaseJson({});
    ended.insert("active", false);
    QJsonObject other = leaseJson({});
    other.insert("clientId", "c2");
    const QList<Rental> list{leaseOf(ended), leaseOf(other), leaseOf(leaseJson({}))};
    QCOMPARE(MRentMonthField::leaseIn(list, QStringLiteral("c1"))->active, true);
    QCOMPARE(MRentMonthField::leaseIn(list, QStringLiteral("c2"))->clientId, QStringLiteral("c2"));
    // A document with no client yet has an empty id, which must not match a lease.
    QVERIFY(!MRentMonthField::leaseIn(list, QString()));
    QVERIFY(!MRentMonthField::leaseIn({leaseOf(ended)}, QStringLiteral("c1"))); // an ended lease is no lease
}

void TestRentMonthField::inTheEditor()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    rentalsOn(fx.app());
    // March is the latest open month, so it is what the field proposes. February is paid, May is
    // marked by hand, and the debt has its full 3000 open. firstMonth is January although
    // countFrom is December, which decides the month the debt's label names.
    const QJsonObject lease = leaseJson({month("2023-12", "3000", "0", "debt"), month("2024-02", "4200", "4200"),
                                         month("2024-03", "4200", "0"), month("2024-05", "4200", "4200", "", true)},
                                        1, "2023-12-01", "2024-01");
    knowLease(fx.app(), lease);
    // The reply has to be scripted before the window opens, because the editor starts its requests
    // by itself while loading.
    fx.f.server.on("GET", "/api/rentals/L1", ScriptedReply::json(200, QJsonObject{{"rental", lease}}));
    fx.seed(QStringLiteral("d1"));
    EditorWindow w(fx.app(), QStringLiteral("d1"), 900);
    QVERIFY(w.loaded());
    MRentMonthField *field = w.page->rentMonthField();
    // The field appears after the lease has come back over the socket, so it is polled for.
    // isVisibleTo asks about the field within the page and doesn't depend on the window being on
    // screen.
    QVERIFY(until([&] { return field->isVisibleTo(w.page); }));
    QCOMPARE(field->clientId(), QStringLiteral("c1"));
    // An empty document is filled once with the month the field would choose.
    QVERIFY(until([&] { return w.page->model()->title() == u"שכר דירה, מרץ 2024"; }));
    // The line is awaited separately from the title, so the test doesn't rely on both being
    // written in the same step.
    QVERIFY(until([&] { return !w.page->model()->linesPart().lines().isEmpty(); }));
    QCOMPARE(w.page->model()->linesPart().lines().first().unitPrice, Decimal(4200));
    QCOMPARE(field->chosen(), QStringLiteral("2024-03"));
    // The open debt first, then the months from March without the one marked by hand.
    const QStringList choices = field->choices();
    // The order matters to the rest of this test, which picks menu actions by position: 0 is the
    // debt, 1 is March, 2 is April.
    QCOMPARE(choices.first(), QStringLiteral("debt"));
    QCOMPARE(choices.at(1), QStringLiteral("2024-03"));
    QVERIFY(!choices.contains(QStringLiteral("2024-05")));
    QCOMPARE(field->labelOf(QStringLiteral("debt")), QStringLiteral("חוב מלפני ינואר 2024"));
    QCOMPARE(field->menu()->actions().size(), choices.size());

    // The debt chosen from the menu: its title, its open amount, once.
    field->menu()->actions().first()->trigger();
    QVERIFY(until([&] { return w.page->model()->title() == u"שכר דירה, חוב מלפני ינואר 2024"; }));
    // The debt is a price that includes VAT.
    QVERIFY(until([&] { return w.page->model()->linesPart().lines().first().grossUnitPrice == std::optional<Decimal>(3000); }));
    QCOMPARE(field->chosen(), QStringLiteral("debt"));
    // Back to a month: the debt's amount is replaced by the rent.
    field->menu()->actions().at(2)->trigger();
    QVERIFY(until([&] { return w.page->model()->title() == u"שכר דירה, אפריל 2024"; }));
    // The gross price has to be cleared as well as the unit price set; a line that kept 3000 as
    // its gross price would still carry the debt.
    QVERIFY(until([&] {
        const Line &l = w.page->model()->linesPart().lines().first();
        return l.unitPrice == Decimal(4200) && !l.grossUnitPrice;
    }));
    // Three fills in a row (March, the debt, April) have rewritten the same line rather than
    // adding new ones.
    QCOMPARE(w.page->model()->linesPart().lines().size(), 1);
    // Saving is checked as having happened at least once, because the number of requests depends
    // on timing.
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
}

// A fresh document of a lease paid every two months: the span in the title, a rent
// line of two months, seven payments offered as spans.
void TestRentMonthField::everyTwoMonths()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    rentalsOn(fx.app());
    // September is paid and November is open, so November starts the proposed payment. Its 8400 is
    // two months at 4200.
    const QJsonObject lease = leaseJson({month("2024-09", "8400", "8400"), month("2024-11", "8400", "0")}, 2);
    knowLease(fx.app(), lease);
    fx.f.server.on("GET", "/api/rentals/L1", ScriptedReply::json(200, QJsonObject{{"rental", lease}}));
    fx.seed(QStringLiteral("d4"));
    EditorWindow w(fx.app(), QStringLiteral("d4"), 900);
    QVERIFY(w.loaded());
    MRentMonthField *field = w.page->rentMonthField();
    QVERIFY(until([&] { return w.page->model()->title() == u"שכר דירה, נובמבר 2024 – דצמבר 2024"; }));
    QVERIFY(until([&] { return !w.page->model()->linesPart().lines().isEmpty(); }));
    const Line &line = w.page->model()->linesPart().lines().first();
    QCOMPARE(line.description, QStringLiteral("שכר דירה"));
    // The line keeps the monthly price and counts the months: 2 times 4200 makes the 8400 of the
    // payment.
    QCOMPARE(line.quantity, Decimal(2));
    QCOMPARE(line.unitPrice, Decimal(4200));
    // The lease has no opening debt, so the seven entries are all payments.
    QCOMPARE(field->choices().size(), 7);
    // Unlike the title, the label writes the year once when both months share it. A span over the
    // turn of the year keeps both years, and the period passed in need not be among the offered
    // ones.
    QCOMPARE(field->labelOf(QStringLiteral("2024-11")), QStringLiteral("נובמבר – דצמבר 2024"));
    QCOMPARE(field->labelOf(QStringLiteral("2024-12")), QStringLiteral("דצמבר 2024 – ינואר 2025"));
    QCOMPARE(field->findChild<MText *>()->text(), QStringLiteral("על התשלום:"));
}

// A title of the user's own is never filled by itself, yet a menu choice replaces
// it; a paid opening debt is offered only to a document that already names it.
void TestRentMonthField::ownTitleAndPaidDebt()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    rentalsOn(fx.app());
    // The debt is paid in full, 3000 of 3000, so nothing of it is open; March is the one unpaid
    // month.
    const QJsonObject lease = leaseJson({month("2023-12", "3000", "3000", "debt"), month("2024-03", "4200", "0")}, 1,
                                        "2024-01-01");
    knowLease(fx.app(), lease);
    fx.f.server.on("GET", "/api/rentals/L1", ScriptedReply::json(200, QJsonObject{{"rental", lease}}));
    const QJsonArray advice{QJsonObject{{"description", "ייעוץ"}, {"quantity", 1}, {"unitPrice", "100"}, {"vatKind", "standard"}}};
    fx.seed(QStringLiteral("d5"), {{"title", "ייעוץ"}}, advice);
    {
        // The inner scope closes this editor before the next document is seeded and opened.
        EditorWindow w(fx.app(), QStringLiteral("d5"), 900);
        QVERIFY(w.loaded());
        MRentMonthField *field = w.page->rentMonthField();
        QVERIFY(until([&] { return field->isVisibleTo(w.page); }));
        // Showing that nothing was filled needs the replies to have arrived and the events to have
        // run; checked earlier, the title would pass simply because the field had not acted yet.
        QVERIFY(fx.f.server.waitForIdle());
        settle();
        QCOMPARE(w.page->model()->title(), QStringLiteral("ייעוץ"));
        QVERIFY(!field->choices().contains(QStringLiteral("debt")));
        // Each action carries its period as data, so the choice doesn't depend on the translated
        // label.
        QCOMPARE(field->menu()->actions().first()->data().toString(), QStringLiteral("2024-03"));
        field->menu()->actions().first()->trigger();
        QVERIFY(until([&] { return w.page->model()->title() == u"שכר דירה, מרץ 2024"; }));
        // The user's line keeps its price; the rent goes into a line of its own.
        QVERIFY(until([&] { return w.page->model()->linesPart().lines().size() == 2; }));
        QCOMPARE(w.page->model()->linesPart().lines().at(0).unitPrice, Decimal(100));
        QCOMPARE(w.page->model()->linesPart().lines().at(1).unitPrice, Decimal(4200));
    }
    fx.seed(QStringLiteral("d6"), {{"title", "שכר דירה, חוב קודם"}});
    EditorWindow w(fx.app(), QStringLiteral("d6"), 900);
    QVERIFY(w.loaded());
    MRentMonthField *field = w.page->rentMonthField();
    QVERIFY(until([&] { return field->isVisibleTo(w.page); }));
    // This title names the debt, so it is offered although nothing is open. Its wording has no
    // month, while the lease would now write the one with January 2024; both count as the debt.
    QCOMPARE(field->choices().first(), QStringLiteral("debt"));
    QCOMPARE(field->chosen(), QStringLiteral("debt"));
}

void TestRentMonthField::hiddenWithoutLease()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    rentalsOn(fx.app());
    // The lease is given to c2, so documents of c1 have none, and those of c2 find it in the store
    // but get an error when it is fetched.
    QJsonObject lease = leaseJson({month("2024-03", "4200", "0")});
    lease.insert("clientId", "c2");
    knowLease(fx.app(), lease);
    fx.f.server.on("GET", "/api/rentals/L1", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")));
    struct Case
    {
        const char *name;
        const char *clientId;
        const char *basedOn;
    };
    // Another client's lease; the tenant's lease whose fetch fails; a document made from another.
    for (const Case c : {Case{"no lease", "c1", ""}, Case{"fetch fails", "c2", ""}, Case{"made from another", "c2", "x9"}}) {
        QJsonObject extra{{"clientId", c.clientId}, {"title", "ייעוץ"}};
        // An empty basedOn leaves the key out of the document altogether instead of sending an
        // empty id.
        if (*c.basedOn)
            extra.insert("basedOnId", c.basedOn);
        // The same id is seeded anew in each pass, so no case starts from what the previous one
        // left. The line of its own also keeps the document from counting as empty.
        fx.seed(QStringLiteral("d2"), extra, QJsonArray{QJsonObject{{"description", "ייעוץ"}, {"quantity", 1},
                                                                     {"unitPrice", "100"}, {"vatKind", "standard"}}});
        EditorWindow w(fx.app(), QStringLiteral("d2"), 900);
        QVERIFY2(w.loaded(), c.name);
        // The field is hidden before any reply too, so the checks wait until the server is idle
        // and the events have settled.
        QVERIFY(fx.f.server.waitForIdle());
        settle();
        QVERIFY2(!w.page->rentMonthField()->isVisibleTo(w.page), c.name);
        QCOMPARE(w.page->model()->title(), QStringLiteral("ייעוץ")); // never filled
    }
}

void TestRentMonthField::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    rentalsOn(fx.app());
    const QJsonObject lease = leaseJson({month("2024-11", "8400", "0")}, 2, "2024-01-01");
    knowLease(fx.app(), lease);
    fx.f.server.on("GET", "/api/rentals/L1", ScriptedReply::json(200, QJsonObject{{"rental", lease}}));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            // The title already names the payment, so the chosen month is read from it and the
            // picture doesn't depend on the automatic fill.
            fx.seed(QStringLiteral("d3"), {{"title", "שכר דירה, נובמבר 2024 – דצמבר 2024"}});
            // Language and theme are set before the window is built, so its widgets are created
            // with both in force.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            EditorWindow w(fx.app(), QStringLiteral("d3"), 900);
            QVERIFY(w.loaded());
            MRentMonthField *field = w.page->rentMonthField();
            QVERIFY(until([&] { return field->isVisibleTo(w.page); }));
            QCOMPARE(field->chosen(), QStringLiteral("2024-11"));
            QCOMPARE(field->choices().size(), 7); // every two months: seven payments
            settle();
            // The parent is grabbed rather than the field, so the picture shows it among its
            // neighbours in the header.
            const QImage img = field->parentWidget()->grab().toImage();
            // A blank or unpainted header would have very few colours; more than four shows that
            // something was drawn.
            QVERIFY(ViewkitTest::sampledColours(img) > 4);
            QVERIFY(img.save(ViewkitTest::shotFile(dir, QStringLiteral("header-rent"), lang, dark)));
        }
    }
    // Language and theme outlive the windows, so the values the tests started with are put back.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
PELVO_TEST_MAIN(TestRentMonthField)
#include "tst_rentmonthfield.moc"
