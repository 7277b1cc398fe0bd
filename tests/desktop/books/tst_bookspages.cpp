// The books pages over the loopback server, driven through their widgets: the
// home, the lists and the ledger by route with a change of year, an entry's
// reversal and the removal of its bank lines through the confirmation hook (a
// failure midway too), rows whose id is missing or a number, the account index's
// new account closed or saved, a new account from an entry line, a manual entry posted
// or refused, the year close, and pictures under <build>/shots/books/.

#include "Core/LocalDate.h"
#include "Core/ui/AppStores.h"
#include "Core/Task.h"
#include "Core/data/StepAsk.h"
#include "Core/ui/books/BooksKit.h"
#include "Core/ui/books/BooksStore.h"
#include "Desktop/Books/BookRows.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBankSheet.h"
#include "Desktop/Books/MBookAccountSheet.h"
#include "Desktop/Books/MBookEntry.h"
#include "Desktop/Books/MBookLedger.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Books/MBookList.h"
#include "Desktop/Books/MBookNew.h"
#include "Desktop/Books/MBooks.h"
#include "Desktop/Books/MBooksOff.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/books/BooksTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QAccessible>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace AppTest;
using namespace BooksTest;

namespace {

// The year of the calendar the cases hold (initTestCase()).
const qint64 THIS_YEAR = 2026;
// Comes to 2025, the year in which the demo's books start and the one the close page offers to
// close.
const qint64 LAST_YEAR = THIS_YEAR - 1;

// The texts of the visible rows under a widget, in order.
QStringList rowTitles(QWidget *root)
{
    QStringList out;
    for (BookRow *row : root->findChildren<BookRow *>()) {
        // Asks whether the row would show if its window were shown, so the answer does not depend
        // on the window being on the screen at that moment.
        if (row->isVisibleTo(root->window()))
            out.append(row->titleText()->shown());
    }
    return out;
}

// Returns the first visible row whose shown title equals the whole text, or null. Cases use the
// null as proof that a row is absent, so such a check means something only after the page's data
// has arrived.
BookRow *rowTitled(QWidget *root, const QString &title)
{
    for (BookRow *row : root->findChildren<BookRow *>()) {
        if (row->isVisibleTo(root->window()) && row->titleText()->shown() == title)
            return row;
    }
    return nullptr;
}

// Builds the reply for entry x1: a debit of 300 on l-loan against a credit of 300 on a-bank.
// `kind` is placed inside quotes, but `bankTx` goes in as raw JSON, so the caller passes a whole
// array such as ["t1",5]. The second line's debit is the number 0 while the other amounts are
// texts, so the page has to read both forms.
QByteArray entryJson(const QByteArray &kind, const QByteArray &bankTx, bool canReverse = true)
{
    return R"({"id":"x1","number":41,"details":"החזר הלוואה","date":"2026-03-10","kind":")" + kind +
           R"(","kindName":"ידנית","canReverse":)" + (canReverse ? "true" : "false") + R"(,"bankTx":)" + bankTx +
           R"(,"createdBy":"","lines":[
             {"accountId":"l-loan","code":"2300","name":"הלוואה","debit":"300","credit":"0","note":"קרן"},
             {"accountId":"a-bank","code":"1100","name":"בנק","debit":0,"credit":"300"}]})";
}

} // namespace

// Each case owns a Fixture with its own loopback server and takes one of two ways in: readyDemo()
// for a signed-in user over the demo's books, or scripted replies followed by start() and make()
// for an app with nobody signed in. Widgets are then clicked or typed into, until() polls for the
// results that come through the event loop, and the server's recorded requests show what was sent
// and what was not. Language, calendar, the confirmation hook and the file panel hook are shared
// by the whole process, so a case that changes one puts it back.
class TestBooksPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The demo's books run from January of last year to its day: the cases read a
        // year of entries and bank lines, so the calendar stands at a December.
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        // Runs once, after the calendar is set and before a case builds its fixture, so that the
        // demo's data and the pages agree on the day. Hebrew is the language the cases expect to
        // find, and those that switch it return to it.
        setUp();
        useLang(QStringLiteral("he"));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    // The home adopts the server's year, loads once more for it, and a picked year
    // holds on the lists and the ledger opened by route.
    void homeListsAndLedgerFollowTheYear()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MScreenView view(*app, router, MScreen(MScreen::Kind::books));
        view.resize(1100, 900);
        view.show();
        auto *home = qobject_cast<MBooks *>(view.findChild<MBooks *>());
        QVERIFY(home);
        // The store's year and the page's data are awaited together, because the year is learned
        // from the first reply and the data may still be on its way again for that year.
        QVERIFY(until([&] { return AppStores::of(*app).feature<BooksStore>().year() == THIS_YEAR && home->data(); }));
        QVERIFY(until([&] { return !f.server.requestsTo("GET", QByteArray(QByteArray("/api/books?year=") + QByteArray::number(THIS_YEAR))).isEmpty(); }));
        // The first read names no year, since the client does not know one yet. The read awaited
        // above, with the year in its query, is therefore a second request.
        QCOMPARE(f.server.requestsTo("GET", "/api/books").first().target, QByteArray("/api/books"));
        QCOMPARE(home->title(), QStringLiteral("הנהלת חשבונות · %1").arg(THIS_YEAR));
        QVERIFY(rowTitled(home, QStringLiteral("פקודות יומן")));
        QVERIFY(rowTitled(home, QStringLiteral("סגירת שנה"))); // the demo user may close years
        QVERIFY(texts(home).contains(QStringLiteral("פועלת מ-01/01/%1").arg(LAST_YEAR)));

        // Last year's chip: the page empties, loads that year.
        auto *years = home->findChild<BookYears *>();
        QVERIFY(years);
        QCOMPARE(years->years(), (QList<qint64>{LAST_YEAR, THIS_YEAR}));
        // The store's year is checked straight after the click, without polling, so the change
        // must be made at once. Only the data for the new year is awaited.
        static_cast<BookChip *>(years->chip(LAST_YEAR))->click();
        QCOMPARE(AppStores::of(*app).feature<BooksStore>().year(), LAST_YEAR);
        QVERIFY(until([&] { return home->data() && home->data()->year == LAST_YEAR; }));

        // The journal list by route, in the chosen year; a filter reloads from the first page.
        rowTitled(home, QStringLiteral("פקודות יומן"))->click();
        // The click changes the router. The case then hands the router's new top to the view
        // itself, so the page shown next is the one the row really asked for.
        QCOMPARE(router.current().top(), MScreen::bookList(QStringLiteral("entries")));
        view.setScreen(router.current().top());
        auto *list = view.findChild<MBookList *>();
        QVERIFY(list);
        QVERIFY(until([&] { return list->data().has_value(); }));
        QCOMPARE(list->title(), QStringLiteral("פקודות יומן · %1").arg(LAST_YEAR));
        // A page of the journal holds 50 entries. The case needs more than 100 in all, so that a
        // button still stands after the second page and its title can be read with the new count.
        QCOMPARE(list->entries().size(), 50);
        const qint64 total = list->data()->total;
        QVERIFY(total > 100);
        QVERIFY(list->moreButton());
        QCOMPARE(list->moreButton()->title(), QStringLiteral("עוד פקודות (50 מתוך %1)").arg(total));
        list->moreButton()->click();
        QVERIFY(until([&] { return list->entries().size() == 100; }));
        QCOMPARE(list->moreButton()->title(), QStringLiteral("עוד פקודות (100 מתוך %1)").arg(total));
        // The second page starts after the 50 entries already held, so its request carries offset
        // 50 and the list grows to 100 instead of being replaced.
        QVERIFY(f.server.lastRequest().target.contains("offset=50"));
        list->setFilter(QStringLiteral("manual"));
        // The filter's own value may change before the reply comes. The bound on the size tells
        // the filtered reply from the 100 entries loaded before it.
        QVERIFY(until([&] { return list->data() && list->filter() == u"manual" && list->entries().size() < 10; }));
        QVERIFY(f.server.lastRequest().target.contains("kind=manual"));
        // With each entry of the filter loaded there is nothing more to ask for, so the button is
        // gone.
        QVERIFY(!list->moreButton());
        for (const BookEntryRow &e : list->entries())
            QCOMPARE(e.kind, QStringLiteral("manual"));
        // A reversed entry carries its mark.
        const QList<BookEntryRow> manual = list->entries();
        // The comparison binds tighter than &&, so an entry matches only if it was reversed and
        // its sub text ends with the mark. With reversedBy 0 the second half is false whatever the
        // text says. One matching entry is enough.
        QVERIFY(std::any_of(manual.cbegin(), manual.cend(), [](const BookEntryRow &e) {
            return MBookList::entrySub(e).endsWith(QStringLiteral(" · בוטלה")) == (e.reversedBy > 0) && e.reversedBy > 0;
        }));
        // A row opens its entry, wherever it is clicked.
        // The rows follow the list's new entries on a later turn of the event loop.
        BookRows *journal = nullptr;
        // The painted rows must have caught up with the filtered entries before row 1 is clicked.
        // Otherwise row 1 could still be an entry of the unfiltered list, and the comparison with
        // manual[1] would fail.
        QVERIFY(until([&] {
            journal = list->findChild<BookRows *>();
            return journal && journal->count() == manual.size();
        }));
        // The rows are painted in one widget and are not widgets of their own, so the click goes
        // to BookRows at a point taken from rowRect(), in that widget's coordinates.
        QTest::mouseClick(journal, Qt::LeftButton, {}, journal->rowRect(1).center());
        QCOMPARE(router.current().top(), MScreen::bookEntry(manual[1].id));

        // The ledger of an account, in the same year; a posting opens its entry.
        view.setScreen(MScreen::bookLedger(QStringLiteral("a-bank")));
        auto *ledger = view.findChild<MBookLedger *>();
        QVERIFY(ledger);
        QVERIFY(until([&] { return ledger->data().has_value(); }));
        // Read for that year alone (beside the books' overview of it).
        const QByteArray ofTheYear = "/api/books/ledger/a-bank?year=" + QByteArray::number(LAST_YEAR);
        // Asking by the bare path also returns the requests that carry a query. Each of them can
        // then be checked for the chosen year, and a read for another year would show up here.
        const QList<RecordedRequest> ledgerReads = f.server.requestsTo("GET", "/api/books/ledger/a-bank");
        QVERIFY(!ledgerReads.isEmpty());
        for (const RecordedRequest &read : ledgerReads)
            QVERIFY(read.target.endsWith(ofTheYear));
        QCOMPARE(ledger->title(), QStringLiteral("כרטסת · %1").arg(LAST_YEAR));
        auto *postings = ledger->findChild<BookRows *>();
        QCOMPARE(postings->count(), ledger->data()->rows.size());
        QVERIFY(postings->count() > 20);
        // bottom() of a QRect is its last row of pixels, top + height - 1, so this point still
        // belongs to the second posting. With a top of 40 and a height of 40 it is 79, while 80
        // would be the next row. The click proves that a row answers down to its edge.
        const QRect second = postings->rowRect(1);
        QTest::mouseClick(postings, Qt::LeftButton, {}, QPoint(second.width() / 2, second.bottom()));
        QCOMPARE(router.current().top(),
                 MScreen::bookEntry(ledger->data()->rows[1].entryId));

        // Back to this year from the ledger's chips: the shared year moves for all.
        static_cast<BookChip *>(ledger->findChild<BookYears *>()->chip(THIS_YEAR))->click();
        // The ledger's own data and the overview are separate reads, so the overview's year is
        // what tells that the change has come through.
        QVERIFY(until([&] { return ledger->data() && ledger->overview()->year == THIS_YEAR; }));
        QCOMPARE(AppStores::of(*app).feature<BooksStore>().year(), THIS_YEAR);
    }

    // The reports show the server's figures: balanced, the loss or profit, sections.
    void reportsAndAccountIndex_data()
    {
        // `expected` is a text that must stand on the page as a whole, because hasText() compares
        // complete texts and not parts of them. An empty one asks for no text.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trial") << "trial" << "מאוזן";
        QTest::newRow("balance") << "balance" << "מאוזן";
        QTest::newRow("pnl") << "pnl" << "רווח";
        QTest::newRow("accounts") << "accounts" << "1100 · בנק הפועלים - עו״ש";
        QTest::newRow("bank") << "bank" << "הוראת קבע - ביטוח עסק";
        // The close page offers the year before the calendar's, 2025.
        QTest::newRow("close") << "close" << QStringLiteral("סגירת שנת %1").arg(LAST_YEAR);
        QTest::newRow("unknown kind is the journal") << "nope" << "";
    }
    void reportsAndAccountIndex()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        // The list is built directly from its route with no MScreenView around it. The router
        // serves only to record where a click leads.
        MBookList list(*app, router, MScreen::bookList(kind));
        list.resize(1100, 900);
        list.show();
        QVERIFY(until([&] { return list.overview().has_value(); }));
        // Polls for the text, since the overview and the report come in separate replies. On
        // failure the visible texts are printed, which shows what the page held instead.
        QVERIFY2(until([&] { return expected.isEmpty() || hasText(&list, expected); }), qPrintable(texts(&list).join(u'\n')));
        if (kind == u"accounts") {
            // The absence of these rows means something only because the wait above has already
            // found another account, so the index is loaded.
            QVERIFY(!rowTitled(&list, QStringLiteral("6900 · כרטיס ישן")));      // hidden
            QVERIFY(!rowTitled(&list, QStringLiteral("5950 · ייעוץ משפטי")));   // unused, not a system account
            rowTitled(&list, QStringLiteral("1100 · בנק הפועלים - עו״ש"))->click();
            QCOMPARE(router.current().top(), MScreen::bookLedger(QStringLiteral("a-bank")));
        }
        if (kind == u"trial") {
            // The column heads stand side by side, none over another.
            QList<MTh *> heads = list.findChildren<MTh *>();
            // Each head is compared with the one before it, which makes four pairs out of five
            // heads. The loop starts at 1 because the first has no neighbour before it.
            QCOMPARE(heads.size(), 5);
            for (qsizetype i = 1; i < heads.size(); ++i)
                QVERIFY(!heads[i]->geometry().intersects(heads[i - 1]->geometry()));
        }
        // A kind the list does not know falls back to the journal, title included, rather than to
        // an empty page.
        if (kind == u"nope")
            QCOMPARE(list.title(), QStringLiteral("פקודות יומן · %1").arg(THIS_YEAR));
        if (kind == u"bank") {
            // Bank lines come in tens, unlike the journal's fifties, and the button adds the next
            // ten to those already shown.
            QCOMPARE(list.lines().size(), 10);
            list.moreButton()->click();
            QVERIFY(until([&] { return list.lines().size() == 20; }));
        }
    }

    // The home's parts follow the reply: the start screen before the books run,
    // the loss title, the opening card only with an opening entry.
    void homeParts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("entriesSub");
        // An empty `started` means the books do not run yet. The title then carries no year, and
        // no rows are expected at all.
        QTest::newRow("not started") << QByteArray(R"({"started":"","year":2026,"years":[2026]})")
                                     << "הנהלת חשבונות" << QStringList() << QString() << QString();
        // A negative profit turns the title into the loss one, and opening 0 leaves out the
        // opening card. The reply has no `entries` member, and the count then reads as 0.
        QTest::newRow("loss, no opening entry")
            << QByteArray(R"({"started":"2025-01-01","year":2026,"years":[2026],"profit":"-1500","opening":0})")
            << "הנהלת חשבונות · 2026"
            << QStringList{"הפסד השנה מהספרים", "יתרה בבנק", "פקודות בשנה", "פקודות יומן", "אינדקס כרטיסים",
                           "מאזן בוחן", "רווח והפסד מהספרים", "מאזן"}
            << "0" << "0 בשנה";
        // A profit of exactly 0 takes the profit title, not the loss one. `opening` is the text
        // "3" and must be read as entry number 3. `years` is missing, and the page must do without
        // it. The counts 1118 and 1002 show the grouping in thousands.
        QTest::newRow("zero profit, opening entry, thousands of entries")
            << QByteArray(R"({"started":"2025-01-01","year":2026,"profit":0,"opening":"3","openingFix":true,"entries":1118,"manual":1002})")
            << "הנהלת חשבונות · 2026"
            << QStringList{"רווח השנה מהספרים", "יתרה בבנק", "פקודות בשנה", "פקודה 3 · יתרות פתיחה", "חובה = זכות",
                           "פקודות יומן", "אינדקס כרטיסים", "מאזן בוחן", "רווח והפסד מהספרים", "מאזן"}
            << "1,118" << "1,118 בשנה · 1,002 ידניות";
    }
    void homeParts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        QFETCH(QString, entries);
        QFETCH(QString, entriesSub);
        Fixture f;
        // The path is scripted without a query and answers the read with a year as well, so the
        // page gets the same reply both times it loads.
        f.server.on("GET", "/api/books", ScriptedReply::json(200, reply));
        QVERIFY(f.start());
        AppModel &app = f.make(); // nobody signed in: no editing, no year close
        MRouter router;
        MBooks home(app, router);
        home.resize(1100, 900);
        home.show();
        QVERIFY(until([&] { return home.data().has_value() && AppStores::of(app).feature<BooksStore>().year() == 2026; }));
        // Exactly one read for the adopted year: learning the year causes one more load, and the
        // reply to that load, which names the same year, must not cause another.
        QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/books?year=2026").size() == 1; }));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(home.title(), title);
        QCOMPARE(rowTitles(&home), rows);
        // The start screen and the rows exclude each other. It must be visible when no rows are
        // expected, and absent or hidden when some are.
        QCOMPARE(home.findChild<MBooksOff *>() != nullptr && home.findChild<MBooksOff *>()->isVisibleTo(&home),
                 rows.isEmpty());
        if (MBooksOff *off = home.findChild<MBooksOff *>()) { // no user: who may start, and no buttons
            QVERIFY(off->note() && !off->startButton() && !off->continueButton());
            // The year to pick is read from the last four characters of the second chip's text, so
            // a text ending in 2026 gives 2026. Picking that year must then mark the same chip as
            // chosen.
            off->pickYear(off->chips()[1]->text().right(4).toLongLong());
            QVERIFY(off->chips()[1]->on());
        }
        // Counts are grouped in threes, as every other count on the screens.
        if (BookRow *count = rowTitled(&home, QStringLiteral("פקודות בשנה")))
            QCOMPARE(count->spec().amount.value_or(QString()), entries);
        if (BookRow *list = rowTitled(&home, QStringLiteral("פקודות יומן")))
            QCOMPARE(list->spec().sub.value_or(QString()), entriesSub);
        // The height matters only when there are chips to show, so a home without the widget, or
        // with fewer than two years, passes.
        QVERIFY(!home.findChild<BookYears *>() || home.findChild<BookYears *>()->years().size() < 2 ||
                home.findChild<BookYears *>()->height() > 0);
        for (MBtn *b : home.findChildren<MBtn *>()) {
            // With nobody signed in neither button may appear, even in the reply whose openingFix
            // is true: the permission decides as well as the data.
            QVERIFY(b->title() != u"פקודת יומן חדשה");   // needs books.edit
            QVERIFY(b->title() != u"תיקון יתרות הפתיחה"); // needs books.close
        }
    }

    // The account menu: suppliers first, then the kinds in order; only the kinds asked.
    void accountMenu_data()
    {
        QTest::addColumn<bool>("onlyExpenses");
        QTest::addColumn<bool>("newCard");
        QTest::addColumn<QStringList>("items");
        // Headings and the action with an empty text are listed too, so the expected list fixes
        // the whole order of the menu. The account of kind "other" is in the reply but in neither
        // expected list.
        QTest::newRow("all kinds") << false << true
                                   << QStringList{"ספקים", "20001 · חשמל בע״מ", "20002 · גל", "נכסים", "1100 · בנק",
                                                  "הוצאות", "5200 · חשמל", "", "+ כרטיס חדש"};
        // A supplier is filtered by its kind like the other accounts. 20001 is an expense and
        // stays, while 20002 is a liability and drops out although both are in the supplier group.
        QTest::newRow("expenses only") << true << false
                                       << QStringList{"ספקים", "20001 · חשמל בע״מ", "הוצאות", "5200 · חשמל"};
    }
    void accountMenu()
    {
        QFETCH(bool, onlyExpenses);
        QFETCH(bool, newCard);
        QFETCH(QStringList, items);
        // The accounts stand out of menu order on purpose of the check: an expense comes first and
        // the two suppliers are apart, so the expected order can come only from the menu's own
        // sorting into groups.
        const JObj reply = *JsonParser::parse(QByteArray(R"({"accounts":[
            {"id":"x","code":"5200","name":"חשמל","kind":"expense"},
            {"id":"s1","code":"20001","name":"חשמל בע״מ","kind":"expense","group":"supplier"},
            {"id":"b","code":"1100","name":"בנק","kind":"asset"},
            {"id":"s2","code":"20002","name":"גל","kind":"liability","group":"supplier"},
            {"id":"o","code":"9","name":"אחר","kind":"other"}]})")).asObj();
        QMenu menu;
        QStringList picked;
        bool added = false;
        std::function<void()> card;
        // Without a new card the function stays empty, and an empty function is what makes the
        // menu leave out its last item.
        if (newCard)
            card = [&] { added = true; };
        bookMenuItems(&menu, BookAccount::listOf(reply),
                    onlyExpenses ? std::optional<QStringList>(QStringList{"expense"}) : std::nullopt, card,
                    [&](const QString &id) { picked.append(id); });
        QStringList shown;
        for (QAction *act : menu.actions())
            shown.append(act->text());
        QCOMPARE(shown, items);
        // Action 0 is the suppliers' heading, so action 1 is the first supplier in both data rows.
        // The callback must receive the account's id, s1, and not its code.
        menu.actions()[1]->trigger();
        QCOMPARE(picked, QStringList{"s1"});
        if (newCard) {
            menu.actions().last()->trigger();
            QVERIFY(added);
        }
    }

    // A row whose id member is missing, or a number rather than a text, still
    // opens its route, carrying the empty text: a list, the trial balance, the
    // account index, a ledger's postings and an entry's lines alike.
    void rowsWithoutATextIdStillNavigate_data()
    {
        // Each data row scripts two records: the first lacks the id member, the second has a
        // number in its place. The member is `id` in the journal, the trial balance and the index,
        // `entryId` in a posting and `accountId` in an entry's line.
        QTest::addColumn<QString>("screen"); // entries, trial, accounts, ledger, entry
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("journal") << "entries" << QByteArray("/api/books/entries")
                                 << QByteArray(R"({"total":2,"entries":[
            {"number":1,"date":"2026-01-05","details":"בלי מזהה","kind":"manual","total":"10"},
            {"id":7,"number":2,"date":"2026-01-06","details":"מזהה מספרי","kind":"manual","total":"20"}]})");
        QTest::newRow("trial balance") << "trial" << QByteArray("/api/books/trial")
                                       << QByteArray(R"({"rows":[
            {"code":"1100","name":"בנק","opening":"0","debit":"10","credit":"0","closing":"10"},
            {"id":5,"code":"4000","name":"הכנסות","opening":"0","debit":"0","credit":"10","closing":"-10"}],
            "totals":{"opening":"0","debit":"10","credit":"10","closing":"0","balanced":true}})");
        QTest::newRow("account index") << "accounts" << QByteArray("/api/books/accounts")
                                       << QByteArray(R"({"accounts":[
            {"code":"1100","name":"בנק","kind":"asset","used":true,"balance":"10"},
            {"id":3,"code":"1200","name":"קופה","kind":"asset","used":true,"balance":"5"}]})");
        QTest::newRow("ledger postings") << "ledger" << QByteArray("/api/books/ledger/a-bank")
                                         << QByteArray(R"({"account":{"id":"a-bank","code":"1100","name":"בנק","kind":"asset"},
            "opening":"0","closing":"30","rows":[
            {"date":"2026-01-05","number":1,"details":"בלי מזהה","debit":"10","credit":"0","balance":"10"},
            {"entryId":9,"date":"2026-01-06","number":2,"details":"מזהה מספרי","debit":"20","credit":"0","balance":"30"}]})");
        QTest::newRow("entry lines") << "entry" << QByteArray("/api/books/entries/x1")
                                     << QByteArray(R"({"id":"x1","number":41,"details":"העברה","date":"2026-03-10",
            "kind":"manual","kindName":"ידנית","canReverse":false,"bankTx":[],"createdBy":"","lines":[
            {"code":"2300","name":"הלוואה","debit":"300","credit":"0"},
            {"accountId":12,"code":"1100","name":"בנק","debit":"0","credit":"300"}]})");
    }
    void rowsWithoutATextIdStillNavigate()
    {
        QFETCH(QString, screen);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, reply);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Scripted after readyDemo(), so only this one path gets the made-up reply and the other
        // reads, such as the overview, still come from the demo.
        f.server.on("GET", path, ScriptedReply::json(200, reply));
        MRouter router;
        const MScreen at = screen == u"ledger" ? MScreen::bookLedger(QStringLiteral("a-bank"))
                           : screen == u"entry" ? MScreen::bookEntry(QStringLiteral("x1"))
                                                : MScreen::bookList(screen);
        // The router must stand at the same screen as the view, so that back() after a click has
        // this screen to return to.
        router.go(at);
        MScreenView view(*app, router, at);
        view.resize(1100, 900);
        view.show();
        // The two clickable rows, in order: the one without the member, then the numeric one.
        std::function<void(int)> click;
        // The poll does two things: it waits until both rows are there, and it stores in `click`
        // how this screen's rows are clicked. The lambdas hold the widget pointers by value,
        // because the locals they come from are gone once the poll returns.
        QVERIFY2(until([&] {
                     if (screen == u"entries" || screen == u"ledger") {
                         auto *rows = view.findChild<BookRows *>();
                         if (!rows || rows->count() != 2)
                             return false;
                         // The journal and the ledger paint their rows in one widget, so a row is
                         // clicked by its rectangle.
                         click = [rows](int i) { QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(i).center()); };
                         return true;
                     }
                     if (screen == u"accounts") {
                         BookRow *plain = rowTitled(&view, QStringLiteral("1100 · בנק"));
                         BookRow *numbered = rowTitled(&view, QStringLiteral("1200 · קופה"));
                         if (!plain || !numbered)
                             return false;
                         click = [plain, numbered](int i) { (i == 0 ? plain : numbered)->click(); };
                         return true;
                     }
                     // The trial balance and an entry use BookHit widgets for their clickable
                     // lines. Waiting for exactly two means that both scripted lines are built and
                     // that nothing else on the page is taken for one.
                     const QList<BookHit *> hits = view.findChildren<BookHit *>();
                     if (hits.size() != 2)
                         return false;
                     click = [hits](int i) { hits[i]->click(); };
                     return true;
                 }),
                 qPrintable(texts(&view).join(u'\n')));
        // The journal's rows and a ledger's postings lead to an entry, the other three screens to
        // a ledger. In each case the id is the empty text, for the missing member and for the
        // number alike.
        const MScreen expected = screen == u"entries" || screen == u"ledger" ? MScreen::bookEntry(QString())
                                                                             : MScreen::bookLedger(QString());
        const qsizetype depth = router.current().stack.size();
        for (const int i : {0, 1}) {
            click(i);
            QCOMPARE(router.current().top(), expected);
            // One click adds exactly one screen, even with an empty id. Going back before the
            // second click makes both start from the same depth.
            QCOMPARE(router.current().stack.size(), depth + 1);
            router.back();
            QCOMPARE(router.current().top(), at);
        }
    }

    // A ledger that fails to load shows the server's words, with no retry.
    void ledgerFailure()
    {
        Fixture f;
        // The overview succeeds and only the ledger's path fails, so the error shown must come
        // from the ledger's own read.
        f.server.on("GET", "/api/books", ScriptedReply::json(200, QByteArray(R"({"year":2026,"years":[2025,2026]})")));
        f.server.on("GET", "/api/books/ledger/zz", ScriptedReply::error(404, QStringLiteral("not_found"),
                                                                        QStringLiteral("הכרטיס לא נמצא")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MBookLedger page(app, router, MScreen::bookLedger(QStringLiteral("zz")));
        page.resize(900, 700);
        page.show();
        QVERIFY(until([&] { return page.error().has_value(); }));
        auto *box = page.findChild<MError *>();
        QVERIFY(box);
        QCOMPARE(box->messageText()->text(), QStringLiteral("הכרטיס לא נמצא"));
        QVERIFY(!box->retryButton());
        // The failed read is not repeated by itself: there is a single request for the year the
        // overview gave.
        QVERIFY(f.server.requestsTo("GET", "/api/books/ledger/zz?year=2026").size() == 1);
    }

    // The ledger in each language: its head translates its own word and leaves the
    // account's name as the books hold it ("בנק הפועלים" does not become "Bank
    // הפועלים"), and the opening and closing balances end where the balance
    // column ends, as the postings' balances do.
    void ledgerHeadAndTotals_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("head");
        QTest::newRow("English") << "en" << QStringLiteral("Account ledger · 1100 בנק הפועלים - עו״ש");
        QTest::newRow("Hebrew") << "he" << QStringLiteral("כרטסת · 1100 בנק הפועלים - עו״ש");
    }
    void ledgerHeadAndTotals()
    {
        QFETCH(QString, lang);
        QFETCH(QString, head);
        useLang(lang);
        // A failed check returns from the function at once. The guard still runs then, so the
        // later cases find Hebrew again.
        const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
        Fixture f;
        f.server.on("GET", "/api/books", ScriptedReply::json(200, QByteArray(R"({"year":2026,"years":[2026]})")));
        // There are no postings on purpose of the count below: the only two amounts left in the
        // card are the opening and the closing balance.
        f.server.on("GET", "/api/books/ledger/a1",
                    ScriptedReply::json(200, QByteArray(R"({"account":{"id":"a1","code":"1100","name":"בנק הפועלים - עו״ש"},)"
                                                        R"("opening":"318923.74","closing":"310918.9","rows":[]})")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MBookLedger page(app, router, MScreen::bookLedger(QStringLiteral("a1")));
        page.resize(1100, 700);
        page.show();
        QVERIFY(until([&] { return page.data().has_value() && page.findChild<MCardHead *>(); }));
        QCOMPARE(page.findChild<MCardHead *>()->titleText()->shown(), head);

        MTh *balance = nullptr;
        // Compares text(), which keeps the Hebrew word in the English run too, so one comparison
        // finds the column in both languages. The head's shown() text is the one that follows the
        // language.
        for (MTh *th : page.findChildren<MTh *>())
            balance = th->text() == u"יתרה" ? th : balance;
        QVERIFY(balance);
        QWidget *card = balance->parentWidget()->parentWidget();
        // The head and the totals have different parents, so both are mapped into the card's
        // coordinates before their edges can be compared.
        const QRect column(balance->mapTo(card, QPoint()), balance->size());
        const QList<MAmount *> totals = card->findChildren<MAmount *>();
        QCOMPARE(totals.size(), 2);
        for (MAmount *total : totals) {
            // A widget has its final place only after the layout has run, so the check waits for a
            // visible total with a width.
            QTRY_VERIFY(total->isVisible() && total->width() > 0);
            const QRect at(total->mapTo(card, QPoint()), total->size());
            // The figure fills its own box, which stands against the column's trailing edge.
            QVERIFY2(total->width() <= total->sizeHint().width(), qPrintable(total->text()));
            // The trailing edge is the left one in Hebrew and the right one in English. Only that
            // edge has to agree, since a figure may be narrower than its column.
            if (lang == u"he")
                QCOMPARE(at.left(), column.left());
            else
                QCOMPARE(at.right(), column.right());
        }
    }

    // The account index's new account: closed, nothing is sent and the index stays;
    // saved, the sheet goes and the index reads again.
    void newAccountFromTheIndex()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MBookList list(*app, router, MScreen::bookList(QStringLiteral("accounts")));
        list.resize(1100, 900);
        list.show();
        QVERIFY(until([&] { return list.newAccountButton() != nullptr; }));
        // Both counts are taken before the sheet opens. `reads` shows later that the index was
        // read again, and `before` marks where the requests of this case begin.
        const qsizetype reads = f.server.requestsTo("GET", "/api/books/accounts*").size();
        const int before = f.server.requestCount();
        const QList<BookAccount> shown = list.data()->accounts;
        list.newAccountButton()->click();
        MBookAccountSheet *sheet = list.accountSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->sheet()->isVisible());
        // Closing sends nothing and leaves the index as it was: the first request
        // after it is the save's own write.
        typeInto(sheet->codeField(), QStringLiteral("1130"));
        sheet->sheet()->closeButton()->click();
        // The sheet goes on a later turn of the event loop, so its pointer is polled until it is
        // null.
        QVERIFY(until([&] { return !list.accountSheet(); }));
        QCOMPARE(list.data()->accounts.size(), shown.size());
        QVERIFY(rowTitled(&list, QStringLiteral("1100 · בנק הפועלים - עו״ש")));
        list.newAccountButton()->click();
        // The pointer is fetched again because the first sheet was closed; the new one starts its
        // own form.
        sheet = list.accountSheet();
        typeInto(sheet->codeField(), QStringLiteral("1120"));
        typeInto(sheet->nameField(), QStringLiteral("פיקדון לזמן קצר"));
        sheet->kindSelect()->setValue(QStringLiteral("asset"));
        sheet->saveButton()->click();
        QVERIFY(until([&] { return !list.accountSheet(); }));
        QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/books/accounts*").size() > reads; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/books/accounts").size(), 1);
        QStringList after;
        // Gathers each request sent since the first sheet was opened. The save's POST must be the
        // first of them, which proves that closing the earlier sheet sent nothing, and it must
        // occur once, so the save was not doubled.
        for (int i = before; i < f.server.requestCount(); ++i)
            after.append(QString::fromLatin1(f.server.request(i).method + ' ' + f.server.request(i).path()));
        QVERIFY2(!after.isEmpty() && after.first() == u"POST /api/books/accounts" && after.count(after.first()) == 1,
                 qPrintable(after.join(u',')));
        QCOMPARE(f.server.requestsTo("POST", "/api/books/accounts").first().json().value("kind").toString(),
                 QStringLiteral("asset"));
    }

    void reverseThroughTheConfirmation()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        // The demo's loan repayment of this year: manual, two bank lines, reversible.
        MBookList list(*app, router, MScreen::bookList(QStringLiteral("entries")));
        // The list serves only to find the entry's id by its details. It is never shown, because
        // its data loads without that.
        list.setFilter(QStringLiteral("manual"));
        QVERIFY(until([&] { return list.data() && list.filter() == u"manual" && !list.entries().isEmpty(); }));
        QString id;
        for (const BookEntryRow &e : list.entries()) {
            if (e.details == u"החזר קרן הלוואה")
                id = e.id;
        }
        QVERIFY(!id.isEmpty());
        MBookEntry page(*app, router, MScreen::bookEntry(id));
        page.resize(1000, 800);
        page.show();
        QVERIFY(until([&] { return page.data().has_value(); }));
        QVERIFY(hasText(&page, QStringLiteral("מקושרת ל-2 תנועות בנק.")));
        QVERIFY(page.reverseButton());
        QCOMPARE(page.unbookButton()->title(), QStringLiteral("ביטול הקישור לתנועות הבנק"));

        {
            // The block ends this hook before the next one is made. The destructor empties the
            // shared slot, so a refusing hook that lived longer would later wipe out the one that
            // says yes.
            ConfirmHook no(false);
            page.reverseButton()->click();
            QCOMPARE(no.asked.size(), 1);
            QCOMPARE(no.asked.first(), QStringLiteral("לבטל את הפקודה? נרשמת פקודה הפוכה באותו תאריך, והפקודה עצמה "
                                                      "נשארת.|ביטול הפקודה"));
            QVERIFY(!page.busy());
        }
        // The refusal is checked on the server's side too: the question came, but no request
        // followed it.
        QVERIFY(f.server.requestsTo("POST", "/api/books/entries/*").isEmpty());

        ConfirmHook yes(true);
        page.reverseButton()->click();
        // The page must be busy as soon as the click returns, before the server has answered.
        QVERIFY(page.busy());
        // The number of the reversing entry is not known in advance, so the toast is matched by
        // its beginning first. Once the entry has been read again, the full text is compared with
        // its reversedBy.
        QVERIFY(until([&] { return app->toast() && app->toast()->text.startsWith(QStringLiteral("הפקודה בוטלה בפקודה ")); }));
        QVERIFY(until([&] { return page.data() && page.data()->reversedBy > 0; }));
        QCOMPARE(app->toast()->text, QStringLiteral("הפקודה בוטלה בפקודה %1").arg(page.data()->reversedBy));
        QVERIFY(!page.reverseButton());
        QVERIFY(rowTitled(&page, QStringLiteral("בוטלה בפקודה")));
        // The earlier refusal and this confirmation together leave a single POST.
        QCOMPARE(f.server.requestsTo("POST", "/api/books/entries/*").size(), 1);

        // Cutting the links: both lines go back to the bank list, the note goes.
        page.unbookButton()->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקישור בוטל")); }));
        QVERIFY(until([&] { return page.data() && page.data()->bankTx.isEmpty(); }));
        // The entry has two bank lines and each link is cut by its own request, hence two.
        QCOMPARE(f.server.requestsTo("DELETE", "/api/books/bank/*").size(), 2);
        QVERIFY(!page.unbookButton());
        // The same hook answered the reversal before this, so the question about the links is the
        // last one it holds.
        QCOMPARE(yes.asked.last(), QStringLiteral("לבטל את הקישור? הפקודה נשארת, והתנועות חוזרות לרשימת התנועות שלא "
                                                  "בספרים.|ביטול הקישור"));
    }

    // Three linked lines, the second refused: the first stays out, the third is not
    // sent, the failure shows, and the entry is read again.
    void unbookFailingMidway()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The second id contains a space, which has to be encoded in the path: "t 2" is requested
        // as t%202. Left unencoded, it would not reach the refusal scripted below.
        f.server.on("GET", "/api/books/entries/x1", ScriptedReply::json(200, entryJson("bank_book", R"(["t1","t 2","t3"])")));
        f.server.on("DELETE", "/api/books/bank/t1", ScriptedReply::json(200, QByteArray("{}")));
        f.server.on("DELETE", "/api/books/bank/t%202",
                    ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התנועה נעולה")));
        // Scripted to succeed, so the absence of a request for t3 is due to the page stopping and
        // not to a missing reply.
        f.server.on("DELETE", "/api/books/bank/t3", ScriptedReply::json(200, QByteArray("{}")));
        MRouter router;
        MBookEntry page(*app, router, MScreen::bookEntry(QStringLiteral("x1")));
        QVERIFY(until([&] { return page.data().has_value(); }));
        // For an entry of kind bank_book the same button speaks of removal from the books, where a
        // manual entry's speaks of cutting the link.
        QCOMPARE(page.unbookButton()->title(), QStringLiteral("הסרה מהספרים"));
        QVERIFY(!hasText(&page, QStringLiteral("מקושרת ל-3 תנועות בנק."))); // no note beside a booked line
        ConfirmHook yes(true);
        page.unbookButton()->click();
        QVERIFY2(until([&] { return toastIs(*app, QStringLiteral("התנועה נעולה")); }),
                 qPrintable(app->toast() ? app->toast()->text : QString()));
        QVERIFY(yes.asked.first().startsWith(QStringLiteral("להסיר את התנועה מהספרים?")));
        // One read when the page opened and one after the failure. The second is needed because t1
        // is already out, so the entry as first read no longer holds.
        QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/books/entries/x1").size() == 2; }));
        QVERIFY(until([&] { return !page.busy(); }));
        // Two requests, for t1 and for the refused "t 2". The page stops at the first failure.
        QCOMPARE(f.server.requestsTo("DELETE", "/api/books/bank/*").size(), 2);
        QVERIFY(f.server.requestsTo("DELETE", "/api/books/bank/t3").isEmpty());
    }

    // What an entry offers follows its kind and the user, never a guess.
    void entryOffers_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("canReverse");
        QTest::addColumn<bool>("automaticNote");
        QTest::newRow("document") << QByteArray("document") << true << true;
        QTest::newRow("opening") << QByteArray("opening") << true << false;
        QTest::newRow("manual") << QByteArray("manual") << true << false;
    }
    void entryOffers()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, canReverse);
        QFETCH(bool, automaticNote);
        Fixture f;
        // The second bank line is the number 5, not a text, and it is not counted: the note
        // expected below for a manual entry speaks of one line.
        f.server.on("GET", "/api/books/entries/x1", ScriptedReply::json(200, entryJson(kind, R"(["t1",5])", canReverse)));
        QVERIFY(f.start());
        AppModel &app = f.make(); // nobody signed in: no corrections offered
        MRouter router;
        MBookEntry page(app, router, MScreen::bookEntry(QStringLiteral("x1")));
        page.resize(1000, 800);
        page.show();
        QVERIFY(until([&] { return page.data().has_value(); }));
        // The reply says the entry can be reversed, yet no button may show, because nobody is
        // signed in.
        QVERIFY(!page.reverseButton());
        QVERIFY(!page.unbookButton());
        QCOMPARE(hasText(&page, QStringLiteral("פקודה אוטומטית: היא משתנה כשמשנים את המקור שלה (המסמך, ההוצאה, ההתאמה או "
                                              "השכר).")),
                 automaticNote);
        // The note about linked bank lines belongs to the manual entry alone, although the three
        // replies carry the same bankTx.
        QCOMPARE(hasText(&page, QStringLiteral("מקושרת לתנועת בנק אחת.")), kind == "manual");
        QCOMPARE(rowTitles(&page), (QStringList{"תאריך", "סוג", "נרשמה"}));
        QCOMPARE(page.title(), QStringLiteral("פקודת יומן 41"));
        // A line opens its account's ledger.
        const QList<BookHit *> lines = page.findChildren<BookHit *>();
        QCOMPARE(lines.size(), 2);
        // The first line of entryJson() is on l-loan, so this also shows that the lines keep the
        // order of the reply.
        lines.first()->click();
        QCOMPARE(router.current().top(), MScreen::bookLedger(QStringLiteral("l-loan")));
    }

    // An entry's debit and credit figures end where their column titles end, in
    // each language: a figure drawn from the left of a wider cell stood short of
    // its column in a left-to-right page.
    void entryFiguresUnderTheirTitles_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Hebrew") << "he";
    }
    void entryFiguresUnderTheirTitles()
    {
        QFETCH(QString, lang);
        useLang(lang);
        const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
        Fixture f;
        f.server.on("GET", "/api/books/entries/x1", ScriptedReply::json(200, entryJson("manual", "[]", false)));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MBookEntry page(app, router, MScreen::bookEntry(QStringLiteral("x1")));
        page.resize(1000, 800);
        page.show();
        // Waits for the lines as well as for the data, since the figures measured below live
        // inside the line widgets.
        QVERIFY(until([&] { return page.data().has_value() && !page.findChildren<BookHit *>().isEmpty(); }));
        const QList<MTh *> titles = page.findChildren<BookDcHeader *>().value(0)->findChildren<MTh *>();
        // The first title heads the account, the other two debit and credit. That is why cell i is
        // compared with title i + 1 further down.
        QCOMPARE(titles.size(), 3);
        QWidget *card = titles.first()->parentWidget()->parentWidget();
        int figures = 0;
        for (BookHit *line : page.findChildren<BookHit *>()) {
            const QList<MAmount *> cells = line->findChildren<MAmount *>();
            QCOMPARE(cells.size(), 2);
            for (int i = 0; i < 2; ++i) {
                // The side that is zero shows no text, so there is no figure whose edge could be
                // compared.
                if (cells[i]->text().isEmpty())
                    continue;
                ++figures;
                const MTh *title = titles[i + 1];
                const QRect column(title->mapTo(card, QPoint()), title->size());
                const QRect at(cells[i]->mapTo(card, QPoint()), cells[i]->size());
                // A box no wider than its own hint has no spare room, so the edge of the box is
                // also the edge of the figure drawn in it.
                QVERIFY2(at.width() <= cells[i]->sizeHint().width(), qPrintable(cells[i]->text()));
                if (lang == u"he")
                    QCOMPARE(at.left(), column.left());
                else
                    QCOMPARE(at.right(), column.right());
            }
        }
        // Guards the loop against passing on nothing. The entry has a debit of 300 on one line and
        // a credit of 300 on the other, so two figures must have been measured.
        QVERIFY(figures >= 2);
    }

    void manualEntryPostedOrRefused()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        // Puts the new-entry screen on top of the home before the page is built. The check on the
        // stack's size at the end rests on this: two screens before the post and two after it.
        router.go(MScreen(MScreen::Kind::bookNew));
        MBookNew page(*app, router);
        page.resize(1000, 800);
        page.show();
        QVERIFY(until([&] { return page.accounts().has_value(); }));
        // An entry needs two sides, so the page opens with two empty lines.
        QCOMPARE(page.lines().size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(page.date()).hasMatch());
        QCOMPARE(page.balanceText(), QStringLiteral("ממלאים כרטיס וסכום בכל שורה"));
        // The line menus are filled from this list, so a hidden account must already be left out
        // here.
        for (const BookAccount &a : *page.accounts())
            QVERIFY(!a.hidden);

        // Typing a debit empties the line's credit; a blank leaves it.
        typeInto(page.creditField(0), QStringLiteral("50"));
        // The 50 typed as a credit is gone once the debit is 100, so a line never holds both sides
        // here. The next line shows the other half: a debit of two blanks does not count as typed,
        // and the credit of 60 stays.
        typeInto(page.debitField(0), QStringLiteral("100"));
        QCOMPARE(page.lines()[0].c, QString());
        typeInto(page.creditField(1), QStringLiteral("60"));
        typeInto(page.debitField(1), QStringLiteral("  "));
        QCOMPARE(page.lines()[1].c, QStringLiteral("60"));
        // Amounts without accounts count for nothing.
        QCOMPARE(page.balanceText(), QStringLiteral("ממלאים כרטיס וסכום בכל שורה"));
        // A click on a line's account box pops its menu up, the accounts in it.
        BookAccountBox *box = page.findChildren<BookAccountBox *>().value(0);
        QVERIFY(box);
        box->click();
        // The menu is a child of the box and exists as soon as the click returns. Whether it is
        // visible is polled, since it pops up through the event loop.
        QMenu *opened = box->findChild<QMenu *>();
        QVERIFY(opened);
        QTRY_VERIFY(opened->isVisible());
        const QList<QAction *> items = opened->actions();
        QVERIFY(std::any_of(items.begin(), items.end(),
                            [](const QAction *act) { return act->text() == QStringLiteral("6100 · הוצאות פחת"); }));
        // An open popup takes the mouse and the keyboard, so it is closed before the case goes on
        // with the other menus.
        opened->hide();
        // Picking accounts through the menus.
        const auto pick = [&](int line, const QString &label) {
            // Goes through the line's own menu and triggers the action with this text, as a user's
            // pick would. A label that is not there fails the case.
            for (QAction *act : page.accountMenu(line)->actions()) {
                if (act->text() == label) {
                    act->trigger();
                    return;
                }
            }
            QFAIL(qPrintable(label));
        };
        pick(0, QStringLiteral("6100 · הוצאות פחת"));
        pick(1, QStringLiteral("1590 · פחת נצבר"));
        // Debit 100 against credit 60 leaves 40 missing on the credit side. The lines count only
        // now, because both have an account as well as an amount.
        QCOMPARE(page.balanceText(), QStringLiteral("חסרים \u200E\u20AA40.00 בזכות"));

        // Refused before anything is sent: the date, then the details, then the balance.
        page.setDate(QStringLiteral("1/1/26"));
        // The toasts of these three refusals are checked without polling, because the page decides
        // them itself before a request is made. Each step corrects one fault, so the next toast
        // shows which check follows.
        page.postButton()->click();
        QVERIFY(toastIs(*app, QStringLiteral("התאריך אינו תקין")));
        // The last day of the year lies after the calendar's 15 December, so a date still to come
        // is accepted.
        page.setDate(QStringLiteral("31/12/%1").arg(THIS_YEAR));
        page.postButton()->click();
        QVERIFY(toastIs(*app, QStringLiteral("צריך לכתוב בפרטים מה הפקודה")));
        // The spaces at both ends are there for the posted body, where the details must arrive
        // trimmed. The comma inside stays.
        typeInto(page.detailsField(), QStringLiteral(" פחת שנתי, מחשב "));
        page.postButton()->click();
        QVERIFY(toastIs(*app, QStringLiteral("הפקודה אינה מאוזנת: החובה צריכה להיות שווה לזכות.")));
        QVERIFY(f.server.requestsTo("POST", "/api/books/entries").isEmpty());

        // Balanced: posted, and the page gives way to the posted entry.
        typeInto(page.creditField(1), QStringLiteral("100"));
        QCOMPARE(page.balanceText(), QStringLiteral("מאוזנת"));
        page.postButton()->click();
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::bookEntry; }));
        const QList<RecordedRequest> sent = f.server.requestsTo("POST", "/api/books/entries");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("details").toString(), QStringLiteral("פחת שנתי, מחשב"));
        // The date goes out with the year first: 31/12/2026 becomes 2026-12-31.
        QCOMPARE(body.value("date").toString(), QStringLiteral("%1-12-31").arg(THIS_YEAR));
        QCOMPARE(body.value("lines").toArray().size(), 2);
        // The amount is sent as text with two decimals, so the 100 typed leaves as 100.00.
        QCOMPARE(body.value("lines").toArray()[0].toObject().value("debit").toString(), QStringLiteral("100.00"));
        QVERIFY(app->toast()->text.startsWith(QStringLiteral("פקודה ")));
        QCOMPARE(router.current().stack.size(), 2); // replaced, not pushed
    }

    // The server refuses the entry: its words show, on the page as well as in a
    // toast, and everything typed stays.
    void manualEntryRefusedByTheServer()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Only the post is refused. The accounts still come from the demo, so the form can be
        // filled and passes the page's own checks.
        f.server.on("POST", "/api/books/entries",
                    ScriptedReply::error(409, QStringLiteral("year_closed"), QStringLiteral("השנה סגורה")));
        MRouter router;
        // This page is never shown, so the check on the failure text further down asks isHidden()
        // and not isVisible(), which would be false for each widget in it.
        MBookNew page(*app, router);
        QVERIFY(until([&] { return page.accounts().has_value(); }));
        page.setDetails(QStringLiteral("תיקון"));
        page.setAccount(0, QStringLiteral("a-cash"));
        page.setAccount(1, QStringLiteral("a-bank"));
        page.setDebit(0, QStringLiteral("10"));
        page.setCredit(1, QStringLiteral("10"));
        page.post();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("השנה סגורה")); }));
        QVERIFY(until([&] { return !page.busy(); }));
        // The amount stays exactly as entered, without decimals added, so the user can correct the
        // entry and post it again.
        QCOMPARE(page.lines()[0].d, QStringLiteral("10"));
        // The router was never moved from its start, so finding the home here means that the
        // refused post opened no entry.
        QCOMPARE(router.current().top().kind(), MScreen::Kind::home);
        // The server's words stay on the page above its button after the toast is gone, told to a reader as they show.
        QVERIFY(page.failureText() && !page.failureText()->isHidden());
        QCOMPARE(page.failureText()->text(), QStringLiteral("השנה סגורה"));
        // The notification role is how a screen reader learns that this text is news rather than
        // an ordinary label.
        QCOMPARE(QAccessible::queryAccessibleInterface(page.failureText())->role(), QAccessible::Notification);
    }

    // A new account from line 2: the sheet posts it, the list reloads, the line takes it.
    void newAccountFromAnEntryLine()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MBookNew page(*app, router);
        page.resize(1000, 800);
        page.show();
        QVERIFY(until([&] { return page.accounts().has_value(); }));
        // Lines are counted from 0, so menu 1 belongs to the second line. The new-account item is
        // the last in the menu, after the accounts.
        QAction *add = page.accountMenu(1)->actions().last();
        QCOMPARE(add->text(), QStringLiteral("+ כרטיס חדש"));
        add->trigger();
        // The page remembers which line asked, because the account must go into that line when the
        // sheet's save has succeeded.
        QCOMPARE(page.newFor(), std::optional<int>(1));
        MBookAccountSheet *sheet = page.accountSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->kindSelect()->value(), QStringLiteral("expense"));
        QCOMPARE(sheet->codeField()->text(), QString());

        // Refused (no number): the form stays as typed.
        typeInto(sheet->nameField(), QStringLiteral("מחשוב ענן\t"));
        // A letter inside the number is dropped and the digits close up: 31a90 is sent as 3190.
        // The tab after the name is there to be trimmed in the same way.
        typeInto(sheet->sectionField(), QStringLiteral("31a90"));
        sheet->saveButton()->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("צריך מספר ושם לכרטיס.")); }));
        QVERIFY(until([&] { return !sheet->busy(); }));
        // The same sheet object is still open, so the name and the section typed before the
        // refusal are kept and only the number has to be added.
        QCOMPARE(page.accountSheet(), sheet);

        typeInto(sheet->codeField(), QStringLiteral(" 5410 "));
        sheet->saveButton()->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הכרטיס נוסף")); }));
        // Takes the last POST, the one from the second press of the button, which carries the
        // number.
        const QJsonObject body = f.server.requestsTo("POST", "/api/books/accounts").last().json();
        QCOMPARE(body.value("code").toString(), QStringLiteral("5410"));
        QCOMPARE(body.value("name").toString(), QStringLiteral("מחשוב ענן"));
        QCOMPARE(body.value("kind").toString(), QStringLiteral("expense"));
        QCOMPARE(body.value("section").toInteger(), 3190);
        // The line's account and the reloaded list are awaited together, since the new id is
        // looked up in that list below.
        QVERIFY(until([&] { return !page.lines()[1].acc.isEmpty() && page.accounts(); }));
        QVERIFY(until([&] { return !page.accountSheet(); }));
        QVERIFY(!page.newFor());
        const QString id = page.lines()[1].acc;
        // The id held by the line must be that of the account with number 5410. This ties the line
        // to the reloaded list and not just to some id.
        QVERIFY(std::any_of(page.accounts()->cbegin(), page.accounts()->cend(),
                            [&](const BookAccount &a) { return a.id == id && a.code == u"5410"; }));
    }

    // Closing a year: cancel sends nothing; a refused prompt is silent; a close
    // shows the next year's opening balances and moves the overview on.
    void yearClose()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MBookList list(*app, router, MScreen::bookList(QStringLiteral("close")));
        list.resize(1000, 900);
        list.show();
        // The button appears only once the overview has told which year can be closed, so waiting
        // for it also waits for the load.
        QVERIFY(until([&] { return list.closeButton() != nullptr; }));
        QVERIFY(hasText(&list, QStringLiteral("ההכנסות וההוצאות של השנה עוברות לעודפים, ויתרות הכרטיסים הן יתרות הפתיחה "
                                              "של %1.")
                                   .arg(THIS_YEAR)));
        {
            // In a block of its own for the same reason as in the reversal: this hook must be gone
            // before the next one is set.
            ConfirmHook no(false);
            list.closeButton()->click();
            QCOMPARE(no.asked.size(), 1);
        }
        QVERIFY(!list.busy());
        QVERIFY(f.server.requestsTo("POST", "/api/books/close").isEmpty());

        ConfirmHook yes(true);
        list.closeButton()->click();
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("שנת %1 נסגרה").arg(LAST_YEAR)); }));
        // The toast can come before the overview has been read again, so the page's new state is
        // awaited on its own: the close is recorded, the button is gone and an overview is there.
        QVERIFY(until([&] { return list.closedNow() && !list.closeButton() && list.overview(); }));
        QVERIFY(hasText(&list, QStringLiteral("יתרות הפתיחה של %1").arg(THIS_YEAR)));
        QVERIFY(rowTitled(&list, QString::number(LAST_YEAR))); // listed as closed
        // The year sent is the one offered, 2025, and not the calendar's current year.
        QCOMPARE(f.server.requestsTo("POST", "/api/books/close").first().json().value("year").toInteger(), LAST_YEAR);
    }

    void closeRefusedPromptIsSilent()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The first attempt is answered with the demand for a password, which makes the app put up
        // its prompt instead of an ordinary failure.
        f.server.on("POST", "/api/books/close",
                    ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה")));
        MRouter router;
        MBookList list(*app, router, MScreen::bookList(QStringLiteral("close")));
        QVERIFY(until([&] { return list.closeButton() != nullptr; }));
        ConfirmHook yes(true);
        list.closeButton()->click();
        QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
        // Completing the prompt with false stands for a user who dismisses it. The page must stop
        // being busy then, or the close button could not be used again.
        app->pwAsk()->result.complete(false);
        QVERIFY(until([&] { return !list.busy(); }));
        // Dismissing the prompt was the user's own choice, so neither the server's words nor a
        // success is shown, and the year does not count as closed.
        QVERIFY(!app->toast());
        QVERIFY(!list.closedNow());
    }

    void pdfButtonFetchesOnce()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The delay keeps the first request open while the button is pressed again. With an
        // immediate answer the second press might come too late to test anything.
        f.server.on("GET", "/api/books/trial.pdf", ScriptedReply::bytes(200, "%PDF-1.4", "application/pdf").after(300));
        QStringList offered;
        // Takes the place of the save panel. It notes the file name offered and returns an empty
        // path, which counts as a cancelled panel.
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered.append(name);
            return QString(); // cancelled: nothing said
        };
        MBkPdfButton button(*app, QStringLiteral("מאזן בוחן להדפסה (PDF)"), QStringLiteral("TrialBalance.pdf"),
                            BooksStore::Pdf::trial, 0);
        button.press();
        // Falls while the first press is still being served and must do nothing: one request and
        // one offered name are expected in the end.
        button.press();
        QVERIFY(button.busy());
        QVERIFY(until([&] { return !button.busy(); }));
        QCOMPARE(f.server.requestsTo("GET", "/api/books/trial.pdf").size(), 1);
        QCOMPARE(offered, QStringList{QStringLiteral("TrialBalance.pdf")});
        QVERIFY(!app->toast());
        // The hook holds a reference to the local `offered`, so it has to be removed before the
        // function returns.
        FilePanels::hooks().saveAt = {};
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("books"));
        // Eleven screens, each taken in two languages and two colour schemes, which makes 44
        // pictures. The name becomes part of the picture's file name, so it has to be different
        // for each screen.
        const QList<std::pair<QString, MScreen>> screens{
            {QStringLiteral("home"), MScreen(MScreen::Kind::books)},
            {QStringLiteral("journal"), MScreen::bookList(QStringLiteral("entries"))},
            {QStringLiteral("trial"), MScreen::bookList(QStringLiteral("trial"))},
            {QStringLiteral("balance"), MScreen::bookList(QStringLiteral("balance"))},
            {QStringLiteral("bank"), MScreen::bookList(QStringLiteral("bank"))},
            {QStringLiteral("pnl"), MScreen::bookList(QStringLiteral("pnl"))},
            {QStringLiteral("accounts"), MScreen::bookList(QStringLiteral("accounts"))},
            {QStringLiteral("close"), MScreen::bookList(QStringLiteral("close"))},
            {QStringLiteral("ledger"), MScreen::bookLedger(QStringLiteral("a-bank"))},
            {QStringLiteral("entry"), MScreen::bookEntry(QStringLiteral("je-2"))},
            {QStringLiteral("new"), MScreen(MScreen::Kind::bookNew)},
        };
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                // Set before the view is built, so that each page is made in the language and the
                // scheme it is pictured in.
                useLang(lang);
                ViewkitTest::useDark(dark);
                for (const auto &[name, screen] : screens) {
                    // A new router and a new view for each picture, so no page carries over state
                    // from the one before. The app and its loaded data are shared.
                    MRouter router;
                    MScreenView view(*app, router, screen);
                    view.resize(1100, 860);
                    view.show();
                    const auto settled = [&] {
                        // A page counts as loaded when none of its spinners is visible. The
                        // spinners are looked up anew on each poll, since pages add and remove
                        // them as replies come in.
                        const QList<MLoading *> spinners = view.findChildren<MLoading *>();
                        return std::none_of(spinners.cbegin(), spinners.cend(),
                                            [&](MLoading *l) { return l->isVisibleTo(&view); });
                    };
                    // A second wait starts only if the first one ran out, which gives a slow page
                    // twice the time and costs the others nothing.
                    QVERIFY2(until(settled) || until(settled), qPrintable(name));
                    // Waits for movement to end, because a picture taken in the middle of it would
                    // differ from run to run.
                    QVERIFY(ViewkitTest::atRest());
                    const QImage img = view.grab().toImage();
                    // A blank or barely painted page has only a few colours, so more than eight
                    // among the samples shows that real content was drawn.
                    QVERIFY(ViewkitTest::sampledColours(img) > 8);
                    QVERIFY(img.save(ViewkitTest::shotFile(dir, name, lang, dark)));
                }
            }
        }
        // The loops end in English and dark, so both settings go back to what the other cases
        // expect.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }
};

PELVO_TEST_MAIN(TestBooksPages)
#include "tst_bookspages.moc"
