/*
 * Checks MScreen, the value that names a route, in its title, navigation key, case name, payload
 * kind, equality and hash. Two tests are data-driven: QtTest runs the slot ending in _data first,
 * then calls the test of the same name once per row. The others walk everyCase(), which builds a
 * bare route for each number below KIND_COUNT. No state passes between tests, so they can run
 * alone or in any order.
 */
#include "Desktop/Screens/MScreen.h"
#include "tests/TestMain.h"

#include <QHash>
#include <QSet>
#include <QTest>

using K = MScreen::Kind;

// One route of every case, with a payload where the case takes one.
static QList<MScreen> everyCase()
{
    QList<MScreen> all;
    // The cast relies on the cases being numbered from 0 without gaps. No payload is passed, and
    // equality_data shows what that gives: a bare K::doc equals a doc with empty text, while a
    // bare K::editor equals editor() with no draft.
    for (int i = 0; i < MScreen::KIND_COUNT; ++i)
        all.append(MScreen(K(i)));
    return all;
}

class TestScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titlesAndKeys_data()
    {
        // QFETCH finds a column by its name and type at run time, so these three must match the
        // fetches in titlesAndKeys. The values in row are streamed in the same order as the
        // columns.
        QTest::addColumn<MScreen>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("navKey");
        // Taking MScreen by value lets a row pass a plain Kind, which converts implicitly, or a
        // route built with its payload.
        const auto row = [](const char *name, MScreen s, const QString &title, const QString &key) {
            QTest::newRow(name) << s << title << key;
        };
        row("home", K::home, QStringLiteral(u"ראשי"), "home");
        row("docs", K::docs, QStringLiteral(u"מסמכי הכנסות"), "docs");
        row("drafts", K::drafts, QStringLiteral(u"טיוטות"), "drafts");
        row("doc", MScreen::doc("d1"), QStringLiteral(u"מסמך"), "docs");
        row("editor new", MScreen::editor(), QStringLiteral(u"מסמך חדש"), "docs");
        // A draft id changes neither title nor key: both editor rows expect the same pair.
        row("editor draft", MScreen::editor(QStringLiteral(u"d2")), QStringLiteral(u"מסמך חדש"), "docs");
        row("wclient", K::wclient, QStringLiteral(u"מסמך חדש"), "new");
        row("wtype", MScreen::wtype(), QStringLiteral(u"מסמך חדש"), "new");
        row("cpafiles", K::cpafiles, QStringLiteral(u"התיקים שלי"), "cpafiles");
        row("cpafile", MScreen::cpafile("f", "2025-03"), QStringLiteral(u"תיק"), "cpafiles");
        row("clients", K::clients, QStringLiteral(u"לקוחות"), "clients");
        row("client", MScreen::client("c"), QStringLiteral(u"לקוח"), "clients");
        row("items", K::items, QStringLiteral(u"קטלוג מוצרים או שירותים"), "items");
        row("expenses", K::expenses, QStringLiteral(u"מסמכי הוצאות"), "expenses");
        row("receipts", K::receipts, QStringLiteral(u"תקבולים"), "receipts");
        row("suppliers", K::suppliers, QStringLiteral(u"ספקים"), "suppliers");
        row("classes", K::classes, QStringLiteral(u"סיווגי הוצאות"), "classes");
        row("due", K::due, QStringLiteral(u"חיובים פתוחים"), "due");
        row("alerts", K::alerts, QStringLiteral(u"התראות"), "alerts");
        // The key of a search wraps its text in quotes and parentheses, so it differs for each
        // query; searchKeyLightsNothing depends on this form.
        row("search", MScreen::search(QStringLiteral(u"דנה")), QStringLiteral(u"חיפוש"), QStringLiteral(u"search(\"דנה\")"));
        row("reports", MScreen::reports(), QStringLiteral(u"הפקת דוחות"), "reports");
        row("reports vat", MScreen::reports(QStringLiteral(u"vat")), QStringLiteral(u"הפקת דוחות"), "reports:vat");
        // A null string still counts as a given key: the result is "reports:" with the colon,
        // whereas reports() without an argument yields plain "reports".
        row("reports empty key", MScreen::reports(QString()), QStringLiteral(u"הפקת דוחות"), "reports:");
        row("cash", K::cash, QStringLiteral(u"תנועות כספים"), "cash");
        // The mark inside the word is U+05F4, the Hebrew gershayim. The comparison is exact, so an
        // ASCII quote in its place would fail.
        row("vat", K::vat, QStringLiteral(u"דוח מע\u05F4מ"), "vat");
        row("settings", K::settings, QStringLiteral(u"הגדרות העסק"), "settings");
        row("appsettings", K::appsettings, QStringLiteral(u"הגדרות החשבון והאפליקציה"), "appsettings");
        row("docsettings", K::docsettings, QStringLiteral(u"הגדרות מסמכים"), "docsettings");
        row("acctsettings", K::acctsettings, QStringLiteral(u"הגדרות דוחות והנה״ח"), "acctsettings");
        row("users", K::users, QStringLiteral(u"משתמשים והרשאות"), "users");
        // A page without a key of its own answers with the key of the page it belongs to: names
        // and nameform give settings, received and folder give expenses.
        row("names", K::names, QStringLiteral(u"שמות העסק"), "settings");
        row("recurring", K::recurring, QStringLiteral(u"מסמכים חוזרים"), "recurring");
        row("more", K::more, QStringLiteral(u"עוד"), "more");
        row("itaconnect", K::itaconnect, QStringLiteral(u"חיבור לרשות המיסים"), "itaconnect");
        row("received", K::received, QStringLiteral(u"חשבוניות שהתקבלו"), "expenses");
        row("folder", K::folder, QStringLiteral(u"תיקיית חשבוניות"), "expenses");
        row("nameform", MScreen::nameform("n"), QStringLiteral(u"שם העסק"), "settings");
        row("allocheck", K::allocheck, QStringLiteral(u"בדיקת מספר הקצאה"), "allocheck");
        row("market", MScreen::market("all"), QStringLiteral(u"תוספים לעסק"), "market:all");
        row("market ai", MScreen::market("ai"), QStringLiteral(u"תוספים לעסק"), "market:ai");
        // The addon's id is not part of the key. Both addon rows expect "market:all", while a
        // market route carries its own argument, as in "market:ai".
        row("addon", MScreen::addon("shopify"), QStringLiteral(u"תוסף"), "market:all");
        row("addon gdrive", MScreen::addon("gdrive"), QStringLiteral(u"תוסף"), "market:all");
        row("importer", K::importer, QStringLiteral(u"מעבר מתוכנה אחרת"), "importer");
        row("payroll", K::payroll, QStringLiteral(u"שכר"), "payroll");
        row("payrollMonth", MScreen::payrollMonth("2025-01"), QStringLiteral(u"שכר"), "payroll");
        row("yearend", K::yearend, QStringLiteral(u"סיכום שנתי"), "yearend");
        row("books", K::books, QStringLiteral(u"הנהלת חשבונות"), "books");
        row("bookList", MScreen::bookList("accounts"), QStringLiteral(u"הנהלת חשבונות"), "books");
        row("bookLedger", MScreen::bookLedger("4000"), QStringLiteral(u"כרטסת"), "books");
        row("bookEntry", MScreen::bookEntry("e"), QStringLiteral(u"פקודת יומן"), "books");
        row("bookNew", K::bookNew, QStringLiteral(u"פקודת יומן חדשה"), "books");
        row("bookOpen", MScreen::bookOpen(2024), QStringLiteral(u"יתרות פתיחה"), "books");
        row("rentals", K::rentals, QStringLiteral(u"שוכרים"), "rentals");
        row("rental", MScreen::rental("r"), QStringLiteral(u"שוכרים"), "rentals");
        // Empty text stands for a new record and changes only the title; the form keeps the key of
        // its list. caseForm follows the same rule.
        row("rentalForm new", MScreen::rentalForm(QString()), QStringLiteral(u"שוכר חדש"), "rentals");
        row("rentalForm edit", MScreen::rentalForm("r"), QStringLiteral(u"עריכת השכירות"), "rentals");
        row("rentalBuilding", MScreen::rentalBuilding("b"), QStringLiteral(u"בניין"), "rentals");
        row("cases", K::cases, QStringLiteral(u"תיקים"), "cases");
        row("lcase", MScreen::lcase("k"), QStringLiteral(u"תיקים"), "cases");
        row("caseForm new", MScreen::caseForm(QString()), QStringLiteral(u"תיק חדש"), "cases");
        row("caseForm edit", MScreen::caseForm("k"), QStringLiteral(u"עריכת התיק"), "cases");
        row("caseTrust", K::caseTrust, QStringLiteral(u"ספר פיקדונות"), "cases");
    }

    void titlesAndKeys()
    {
        QFETCH(MScreen, screen);
        QFETCH(QString, title);
        QFETCH(QString, navKey);
        QCOMPARE(screen.title(), title);
        QCOMPARE(screen.navKey(), navKey);
    }

    void caseNamesAndOrder()
    {
        QCOMPARE(MScreen::caseName(K::home), QStringLiteral("home"));
        QCOMPARE(MScreen::caseName(K::payrollMonth), QStringLiteral("payrollMonth"));
        // Numbers are pinned from 0 in case order. Counting each kind once down the rows of
        // titlesAndKeys_data gives the same positions: home 0, docs 1, and so on to search 18 and
        // bookOpen 46. A case inserted or moved ahead of either one shifts its number and fails
        // here.
        QCOMPARE(int(K::search), 18);
        QCOMPARE(int(K::bookOpen), 46);
        // KIND_COUNT must stay one past the last case, since everyCase() stops there; a case added
        // after caseTrust fails this line.
        QCOMPARE(int(K::caseTrust), MScreen::KIND_COUNT - 1);
        // Twenty cases carry a payload.
        int withPayload = 0;
        QSet<QString> names;
        for (const MScreen &s : everyCase()) {
            // The comparison adds 1 or 0. The total of 20 matches the distinct kinds that
            // titlesAndKeys_data builds through a named function, such as doc, wtype and bookOpen;
            // a new case with a payload needs the total raised.
            withPayload += MScreen::payload(s.kind()) != MScreen::Payload::none;
            names.insert(MScreen::caseName(s.kind()));
        }
        QCOMPARE(withPayload, 20);
        // A set drops duplicates, so two cases sharing a name would leave it smaller than
        // KIND_COUNT.
        QCOMPARE(names.size(), MScreen::KIND_COUNT);
    }

    void equality_data()
    {
        QTest::addColumn<MScreen>("a");
        QTest::addColumn<MScreen>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("search same") << MScreen::search("x") << MScreen::search("x") << true;
        QTest::newRow("search other") << MScreen::search("x") << MScreen::search("y") << false;
        // No draft and an empty draft id are different routes, so the optional payload must not be
        // flattened to an empty string.
        QTest::newRow("editor none vs empty") << MScreen::editor() << MScreen::editor(QString()) << false;
        QTest::newRow("editor none vs wclient") << MScreen::editor() << MScreen(K::wclient) << false;
        QTest::newRow("editor empty vs wclient") << MScreen::editor(QString()) << MScreen(K::wclient) << false;
        QTest::newRow("editor none") << MScreen::editor() << MScreen(K::editor) << true;
        QTest::newRow("reports none vs key") << MScreen::reports() << MScreen::reports("vat") << false;
        QTest::newRow("reports key vs vat") << MScreen::reports("vat") << MScreen(K::vat) << false;
        QTest::newRow("bookOpen years") << MScreen::bookOpen(2024) << MScreen::bookOpen(2025) << false;
        QTest::newRow("bookOpen same year") << MScreen::bookOpen(2024) << MScreen::bookOpen(2024) << true;
        QTest::newRow("cpafile month") << MScreen::cpafile("f", "2025-01") << MScreen::cpafile("f", "2025-02") << false;
        // The same two texts in the other order make another route: each field is compared with
        // its own counterpart.
        QTest::newRow("cpafile swapped") << MScreen::cpafile("a", "b") << MScreen::cpafile("b", "a") << false;
        // From here three rows give the same text "7" to different kinds, so comparing payloads
        // alone would wrongly find them equal.
        QTest::newRow("rental vs form") << MScreen::rental("7") << MScreen::rentalForm("7") << false;
        QTest::newRow("lcase vs form") << MScreen::lcase("7") << MScreen::caseForm("7") << false;
        QTest::newRow("doc vs client") << MScreen::doc("7") << MScreen::client("7") << false;
        // For a case whose text is required, leaving it out and passing a null string give the
        // same route, unlike editor above.
        QTest::newRow("text case empty") << MScreen::doc(QString()) << MScreen(K::doc) << true;
        QTest::newRow("no payload") << MScreen(K::docs) << MScreen(K::docs) << true;
    }

    void equality()
    {
        QFETCH(MScreen, a);
        QFETCH(MScreen, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Equal routes must hash alike under one seed, or QSet and QHash lookups would miss them.
        // Unequal routes may collide legitimately, so nothing is asserted for them.
        if (equal)
            QCOMPARE(qHash(a, 17), qHash(b, 17));
    }

    void hashesSetRoutesApart()
    {
        QSet<MScreen> seen;
        for (const MScreen &s : everyCase())
            seen.insert(s);
        // Each of these four shares its kind with a bare route already in the set and differs only
        // in payload, so each must add one entry, giving KIND_COUNT + 4. If equality ignored
        // payloads, the size would stay at KIND_COUNT.
        seen.insert(MScreen::editor(QString()));
        seen.insert(MScreen::reports(QStringLiteral("vat")));
        seen.insert(MScreen::bookOpen(2025));
        seen.insert(MScreen::search(QStringLiteral("a")));
        QCOMPARE(seen.size(), MScreen::KIND_COUNT + 4);
        // The lookup uses a freshly built route, so it succeeds by value through qHash and ==, not
        // by identity.
        QVERIFY(seen.contains(MScreen::search(QStringLiteral("a"))));
        QVERIFY(!seen.contains(MScreen::search(QStringLiteral("b"))));
    }

    // Every plain case's key is its case name or the key of its list; the key of a
    // search page equals none of them.
    void searchKeyLightsNothing()
    {
        QSet<QString> keys;
        for (const MScreen &s : everyCase()) {
            // Search is left out because its own bare key could match the empty text tried below.
            if (s.kind() != K::search)
                keys.insert(s.navKey());
        }
        // "home" and "docs" are real navigation keys, so a search for those very words is the
        // likeliest clash; the empty text covers a search with nothing typed.
        for (const QString &text : {QStringLiteral("home"), QStringLiteral("docs"), QString()})
            QVERIFY(!keys.contains(MScreen::search(text).navKey()));
    }
};

// The class is declared in a .cpp, so the moc output included below must follow it; without that
// include its meta-object code would be missing at link time.
PELVO_TEST_APPLESS_MAIN(TestScreens)
#include "tst_screens.moc"
