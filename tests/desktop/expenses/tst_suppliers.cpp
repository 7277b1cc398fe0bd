// The suppliers page on the loopback test server: the largest sum first (ties in
// the server's order), sorts, the panel's two forms, rows that open nothing, a
// failed first read without a retry, a failed later read that keeps the list, and
// pictures under <build>/shots/lists/.

#include "Desktop/Components/MError.h"
#include "desktop/ListsTest.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/MSuppliers.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "Core/data/Money.h"

#include <QScopeGuard>
#include <QTest>

using namespace AppTest;

using namespace ListsTest;

namespace {

// Three suppliers sent out of sum order: 100, 300, 300. The equal sums of the second and third
// show that ties keep the server's order. One count and one net switch between JSON text and
// number ("5" against 2, 300 against "100"), so the page has to read both forms.
const char *SUPPLIERS_JSON = R"({"suppliers":[
 {"name":"אלפא","taxId":"511111111","mainCategory":"משרד","count":2,"net":"100"},
 {"name":"בטא","taxId":"522222222","mainCategory":"רכב","count":"5","net":"300"},
 {"name":"גמא","taxId":"533333333","mainCategory":"משרד","count":1,"net":300}]})";

// Keeps the list's order, so comparing the result checks the sorting as well as the contents.
QStringList names(const QList<Supplier> &list)
{
    QStringList out;
    for (const Supplier &s : list)
        out.append(s.name);
    return out;
}


} // namespace

// Each test scripts the suppliers reply before starting its own server, then makes the app model,
// a router and the page, and shows the page. The read finishes later, so the tests wait on the
// class of page.content(): MDeskTable for a list, MError for a failed first read, MDeskEmpty for
// no suppliers. The static casts rely on those waits.
class TestSuppliersPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // In English the column reads as a title, "Before VAT", though the same words
    // beside an amount stay lower case.
    void englishColumnTitles()
    {
        useLang(QStringLiteral("en"));
        // QVERIFY and QCOMPARE return from the function on failure, so the guard is what puts
        // Hebrew back for the tests that follow.
        const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
        Fixture f;
        f.server.on("GET", "/api/suppliers", json(SUPPLIERS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MSuppliers page(app, router);
        page.resize(1100, 600);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
        auto *table = static_cast<MDeskTable *>(page.content());
        QStringList titles;
        for (int c = 0; c < 5; ++c)
            titles.append(table->columnTitle(c));
        QCOMPARE(titles, (QStringList{"Supplier", "Dealer number", "Main class", "Documents", "Before VAT"}));
        QCOMPARE(I18n::t(QStringLiteral("לפני מע״מ")), QStringLiteral("before VAT"));
    }

    void orderPanelReload()
    {
        Fixture f;
        // Replies are used in order: the list answers the first showing, the 503 the second.
        f.server.queue("GET", "/api/suppliers",
                       {json(SUPPLIERS_JSON),
                        ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין"))});
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MSuppliers page(app, router);
        page.resize(1100, 600);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
        QCOMPARE(names(*page.suppliers()), (QStringList{"בטא", "גמא", "אלפא"}));
        QCOMPARE(page.subText(), QStringLiteral("3 ספקים"));
        QCOMPARE(page.suppliers()->at(0).count, 5); // a count sent as text

        auto *table = static_cast<MDeskTable *>(page.content());
        table->sortBy(QStringLiteral("count"));
        // Ids are positions in page.suppliers(), not rows on screen. The first sort by count is
        // ascending, so the row with count 1, id 1 in the sum order, comes to the top.
        QCOMPARE(table->rowId(0), QStringLiteral("1"));
        table->sortBy(QStringLiteral("count"));
        table->sortBy(QStringLiteral("count"));

        // Nothing picked: every supplier summed; one; two.
        QVERIFY(kvs(page).contains(QStringLiteral("ספקים=3")));
        // 100 + 300 + 300 = 700, with the text and number amounts added alike.
        QVERIFY(kvs(page).contains(u"לפני מע״מ=" + money(Decimal(700), u"ILS")));
        // Id 0 is the first by sum, the supplier with 300 and 5 documents, wherever the table's
        // sort has put its row.
        page.setSel({QStringLiteral("0")});
        QVERIFY(kvs(page).contains(QStringLiteral("סיווג עיקרי=רכב")));
        QVERIFY(kvs(page).contains(QStringLiteral("מסמכים=5")));
        page.setSel({QStringLiteral("0"), QStringLiteral("2")});
        QVERIFY(kvs(page).contains(QStringLiteral("ספקים=3")));
        // Ids 0 and 2 are the first and last by sum: 300 + 100 = 400.
        QVERIFY(kvs(page).contains(u"לפני מע״מ=" + money(Decimal(400), u"ILS")));

        // Return on a row opens nothing.
        const MTab before = router.current();
        clickRow(table, QStringLiteral("1"));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->rowRect(0).center());
        QTest::keyClick(table, Qt::Key_Return);
        // The router still holds its one starting tab after the click, the double click and
        // Return.
        QCOMPARE(router.tabs().size(), 1);
        QCOMPARE(router.current(), before);

        // Shown again: read again; the failure keeps the list and says nothing.
        page.hide();
        page.show();
        // The old table stays up throughout, so the error is the only sign here that the second
        // read has ended. Checking the content sooner would prove nothing.
        QVERIFY(until([&] { return page.error().has_value(); }));
        QVERIFY(qobject_cast<MDeskTable *>(page.content()));
        QCOMPARE(page.suppliers()->size(), 3);
    }

    void failedFirstReadAndEmpty()
    {
        Fixture f;
        // Here the failure comes first, while there is no list to keep, so the error takes the
        // content's place.
        f.server.queue("GET", "/api/suppliers",
                       {ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין")),
                        json(R"({"suppliers":[]})")});
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MSuppliers page(app, router);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MError *>(page.content()) != nullptr; }));
        QVERIFY(!static_cast<MError *>(page.content())->retryButton());
        // With no retry button, hiding and showing the page is what reads again.
        page.hide();
        page.show();
        QVERIFY(until([&] { return qobject_cast<MDeskEmpty *>(page.content()) != nullptr; }));
        QCOMPARE(static_cast<MDeskEmpty *>(page.content())->text(), QStringLiteral("עוד אין ספקים"));
        // The panel still gives its summary when the list is empty, with a count of zero.
        QVERIFY(kvs(page).contains(QStringLiteral("ספקים=0")));
    }

    void shots()
    {
        Fixture f;
        // A standing reply, not a queued one, since every look below builds a new page that reads
        // the list again.
        f.server.on("GET", "/api/suppliers", json(SUPPLIERS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            MRouter router;
            MSuppliers page(app, router);
            page.resize(1100, 600);
            page.show();
            QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
            // One picked row puts the single supplier's form of the panel in the picture.
            page.setSel({QStringLiteral("0")});
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            // The look's tag in the file name keeps the pictures from overwriting one another.
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("lists")).filePath(u"suppliers-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestSuppliersPage)
#include "tst_suppliers.moc"
