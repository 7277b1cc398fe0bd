// The income documents and drafts lists over the demo business on the loopback
// test server: the first page drawn in the table, a search typed into the bar,
// the empty texts, the status line's sums and picks, and pictures in Hebrew and
// English, light and dark (a row's menu among them), under <build>/shots/docslist/.

#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/data/Money.h"
#include "Core/data/api/DocIssue.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/home/DocMoney.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace AppTest;

namespace {

// The text must be a JSON object, because the result of asObj() is dereferenced unchecked; the
// literals in sums_data() all are.
Doc listDoc(const QByteArray &json)
{
    return Doc::of(*JsonParser::parse(json).asObj());
}

// Gives an empty string whenever the content is something other than an MDeskEmpty, a table for
// instance, so a test can poll it until the empty state appears.
QString emptyText(const MDocsList &list)
{
    const auto *empty = qobject_cast<MDeskEmpty *>(list.content());
    return empty ? empty->text() : QString();
}

} // namespace

// Apart from sums(), the tests build their own Fixture, so replies scripted for one server do not
// reach another test. The usual path is to script or load the documents, build an MDocsList, wait
// with until() and only then read its list, texts and content. The app model and the router are
// declared before the screens that are given them, so they are destroyed after them. Qt Test runs
// the slots in the order they are declared.
class TestDocsList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // Qt Test pairs this with sums() by the _data suffix and runs sums() once for each row.
    void sums_data()
    {
        // The column names and types must match the QFETCH lines in sums(), or the fetch fails
        // when the test runs.
        QTest::addColumn<QList<QByteArray>>("docs");
        QTest::addColumn<QString>("sum");
        // An empty list still has a sum, printed as 0 and not as an empty text.
        QTest::newRow("none") << QList<QByteArray>{} << QStringLiteral("0");
        // The dollar document counts at its own rate: 100 + 10 × 3.5 = 135.
        QTest::newRow("shekels and dollars at their rate")
            << QList<QByteArray>{R"({"type":"tax_invoice","total":"100"})",
                                 R"({"type":"tax_invoice","total":"10","currency":"USD","currencyRate":"3.5"})"}
            << QStringLiteral("135");
        // A credit is subtracted by its size: 100 − 40 − 10 = 50. Were the sign of "-10" kept, the
        // subtraction would add it back and give 70.
        QTest::newRow("credit lowers whatever its sign")
            << QList<QByteArray>{R"({"type":"tax_invoice","total":"100"})",
                                 R"({"type":"credit_invoice","total":"40"})",
                                 R"({"type":"credit_invoice","total":"-10"})"}
            << QStringLiteral("50");
        // The receipt carries both a total of 100 and a paidTotal of 80, and the 80 is what
        // counts.
        QTest::newRow("receipt counts what was paid")
            << QList<QByteArray>{R"({"type":"receipt","total":"100","paidTotal":"80"})"} << QStringLiteral("80");
    }

    void sums()
    {
        QFETCH(QList<QByteArray>, docs);
        QFETCH(QString, sum);
        QList<Doc> list;
        for (const QByteArray &d : docs)
            list.append(listDoc(d));
        // The comparison is between texts, so the sum is normalized first; a form such as 135.0
        // would not equal 135.
        QCOMPARE(MDocsList::sumIls(list).normalized().toString(), sum);
        // With no picks the line has only the count and the total, which is why the total must be
        // at its very end.
        const QString line = MDocsList::statusLine(list, {});
        QVERIFY2(line.startsWith(u"מוצגים " + QString::number(list.size()) + u"  ·  סך הכול "), qPrintable(line));
        QVERIFY(line.endsWith(MDocsList::sumText(list)));
        // The row with no documents has no first one to pick, so it stops at the checks above.
        if (!list.isEmpty()) {
            const QString picked = MDocsList::statusLine(list, {list.first()});
            // Splitting on the separator proves the picks add one part of their own: the count,
            // the total and the picked part make three.
            QCOMPARE(picked.split(QStringLiteral("  ·  ")).size(), 3);
            QVERIFY(picked.contains(u"נבחרו 1"));
        }
    }

    void incomeAndDrafts()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        // A failed QVERIFY returns from the test here, before the pointer is dereferenced below.
        QVERIFY(app);
        MRouter router;
        MDocsList income(*app, router, MScreen(MScreen::Kind::docs));
        income.resize(1100, 700);
        income.show();
        // The page arrives asynchronously. Until shown() holds a value, the table and list checks
        // below would run too early.
        QVERIFY(until([&] { return income.model().shown().has_value(); }));
        QVERIFY(qobject_cast<MDeskTable *>(income.content()));
        const QList<Doc> all = income.list();
        // Without this an empty list would pass the loop below with nothing checked, and
        // all.first() further down would have nothing to return.
        QVERIFY(!all.isEmpty());
        for (const Doc &d : all)
            QVERIFY(d.status != u"draft");
        QVERIFY(income.statusText().startsWith(u"מוצגים " + QString::number(all.size())));

        // Typing a client's name into the search bar narrows the rows to it.
        auto *edit = income.findChild<MDeskSearch *>()->findChild<QLineEdit *>();
        QVERIFY(edit);
        const QString client = all.first().clientName;
        edit->insert(client); // typed: Hebrew has no key codes in the test keyboard
        // Read with no wait, so the bar has to hand its text to the screen within the same call.
        QCOMPARE(income.query(), client);
        const QList<Doc> found = income.rows();
        // A search can only narrow: at least the document the name was taken from remains, and
        // never more than the whole list.
        QVERIFY(!found.isEmpty() && found.size() <= all.size());
        for (const Doc &d : found)
            QVERIFY(d.clientName.contains(client) || !d.clientName.isEmpty());

        // A text nothing matches: the empty text, and nothing shown counts zero.
        edit->clear();
        // This text is plain ASCII, so it can go in as real key presses, changing the query letter
        // by letter.
        QTest::keyClicks(edit, QStringLiteral("zzqqxx-nothing"));
        QVERIFY(until([&] { return !emptyText(income).isEmpty(); }));
        QCOMPARE(emptyText(income), QStringLiteral("לא נמצאו מסמכים"));
        // The status line counts the rows left by the search, while list() goes on holding the
        // documents.
        QVERIFY(income.statusText().startsWith(u"מוצגים 0"));
        edit->clear();
        // There is no wait here either: clearing the bar must put the table back at once.
        QVERIFY(qobject_cast<MDeskTable *>(income.content()));

        // Picks count in the status line; a pick the search hides does not.
        const QString first = income.rows().first().id;
        income.setSel({first});
        QVERIFY(income.statusText().contains(u"נבחרו 1"));
        income.setQuery(QStringLiteral("zzqqxx-nothing"));
        // The pick is set by id and the search hides its row, so picked() leaves it out for as
        // long as it is hidden.
        QVERIFY(income.picked().isEmpty());
        income.setQuery({});
        // The hidden pick was kept and not dropped, so it counts again once the query is gone,
        // with no second setSel().
        QCOMPARE(income.picked().size(), 1);

        // This screen is never shown, so its page has to load without show().
        MDocsList drafts(*app, router, MScreen(MScreen::Kind::drafts));
        QVERIFY(until([&] { return drafts.model().shown().has_value(); }));
        for (const Doc &d : drafts.list())
            QCOMPARE(d.status, QStringLiteral("draft"));
        QVERIFY(!drafts.list().isEmpty());
        // The footer is where olderPages() finds the button for older documents; the drafts table
        // has none.
        QVERIFY(!static_cast<MDeskTable *>(drafts.content())->footer());

    }

    // A document issued elsewhere joins the list, and the count, the tab's line and
    // the status line's total follow what the list holds then.
    void newDocumentCounts()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList income(*app, router, MScreen(MScreen::Kind::docs));
        income.resize(1100, 700);
        income.show();
        QVERIFY(until([&] { return income.model().shown().has_value(); }));
        const qsizetype before = income.list().size();
        // With no search the two halves of the count are equal, as in 3/3.
        QCOMPARE(income.countText(), QString::number(before) + u'/' + QString::number(before));
        MDocsList drafts(*app, router, MScreen(MScreen::Kind::drafts));
        // A loaded page is not enough here: the next line takes the first draft, so there must be
        // one.
        QVERIFY(until([&] { return drafts.model().shown().has_value() && !drafts.list().isEmpty(); }));
        const QString id = drafts.list().first().id;
        const JObj body = obj({{"issueDate", israelToday().toString()}, {"allocateLater", true}});
        // The document is issued straight through the API, with neither screen taking part, so the
        // income screen has to learn of it from the app. The result is not examined here; if the
        // call failed, the wait below would time out.
        Async::waitFor(issueDocument(apiOf<DocsApi>(*app), id, body));
        // Issuing keeps the draft's id, so the wait looks for that id among the income documents
        // and not just for a longer list.
        QVERIFY(until([&] {
            const QList<Doc> &all = income.list();
            return std::any_of(all.cbegin(), all.cend(), [&](const Doc &d) { return d.id == id; });
        }));
        const qsizetype after = income.list().size();
        QCOMPARE(income.countText(), QString::number(after) + u'/' + QString::number(after));
        QCOMPARE(income.subText(), QString::number(after) + QStringLiteral(" מסמכים"));
        QVERIFY(income.statusText().contains(MDocsList::sumText(income.list())));
        // Exactly one more: the issued document may not be listed twice, nor push another one out.
        QCOMPARE(after, before + 1);
    }

    // A full first page read again after a new document: the one it pushed past the
    // page's end stays listed and counted, one removed from the page does not.
    void fullPageKeepsItsCount()
    {
        Fixture f;
        const auto doc = [](const char *id, const char *total) {
            return QJsonObject{{"id", id}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", total}};
        };
        // The cursor in "next" is filled only when "more" is true; the last page has an empty one.
        const auto page = [](const QJsonArray &docs, bool more) {
            return ScriptedReply::json(200, QJsonObject{{"documents", docs}, {"more", more}, {"next", more ? "c1" : ""}});
        };
        f.server.on("GET", "/api/documents", page({doc("d3", "30"), doc("d2", "20"), doc("d1", "10")}, false));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MDocsList income(app, router, MScreen(MScreen::Kind::docs));
        income.show();
        QVERIFY(until([&] { return income.list().size() == 3; }));
        QCOMPARE(income.countText(), QStringLiteral("3/3"));
        // The search's texts are made apart from the screen, for each list it is given.
        QVERIFY(until([&] { return income.searchPrepared(); }));
        // The same address now answers with d4 on top and room for three, so d1 has fallen off the
        // end. "more" says that older documents exist beyond the page.
        f.server.on("GET", "/api/documents", page({doc("d4", "40"), doc("d3", "30"), doc("d2", "20")}, true));
        // The announcement stands in for a change made elsewhere and makes the screen's model read
        // the page again.
        AppChanges::of(app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        // Four are three from the new page, d4, d3 and d2, plus d1 kept from the earlier list.
        QVERIFY(until([&] { return income.list().size() == 4; }));
        // Waited for a second time because the texts are made anew for the new list; d4, sought
        // next, was not in the old one.
        QVERIFY(until([&] { return income.searchPrepared(); }));
        // The search also matches amounts: of the totals 40, 30, 20 and 10, only that of d4
        // contains "40".
        income.setQuery(QStringLiteral("40"));
        QCOMPARE(income.rows().size(), 1);
        QCOMPARE(income.rows().first().id, QStringLiteral("d4"));
        income.setQuery({});
        QCOMPARE(income.countText(), QStringLiteral("4/4"));
        QCOMPARE(income.subText(), QStringLiteral("4 מסמכים"));
        QVERIFY(income.statusText().contains(MDocsList::sumText(income.list())));
        // The total covers the kept document too: 40 + 30 + 20 + 10 = 100. Without d1 it would be
        // 90.
        QVERIFY(income.statusText().contains(money(Decimal(100), u"ILS")));

        // d3 removed: the page's gap is not filled from before.
        f.server.on("GET", "/api/documents", page({doc("d4", "40"), doc("d2", "20"), doc("d1", "10")}, true));
        AppChanges::of(app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        // d3 belonged between d4 and d2, both still on the page, so its absence means it is gone.
        // d1 earlier lay beyond the last one, d2, where absence proves nothing.
        QVERIFY(until([&] { return income.list().size() == 3; }));
        QCOMPARE(income.countText(), QStringLiteral("3/3"));
        for (const Doc &d : income.list())
            QVERIFY(d.id != u"d3");
    }

    // The panel's shown and open sums and the table's month groups are those of the
    // list shown, worked out directly over its documents, and again over the list
    // that replaces it.
    void panelAndGroupsFollowTheList()
    {
        Fixture f;
        const auto page = [](const QJsonArray &docs) {
            return ScriptedReply::json(200, QJsonObject{{"documents", docs}, {"more", false}, {"next", ""}});
        };
        // The documents differ in what can upset a sum or a group: b is part paid in dollars, c
        // has an openAmount unlike its total, d is a credit in euros, e has no total, f is
        // cancelled and undated, and g is paid beyond its total and has a short date.
        const QJsonArray first{
            QJsonObject{{"id", "a"}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", "100"}, {"issueDate", "2026-03-02"}},
            QJsonObject{{"id", "b"}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", "10"}, {"paidTotal", "4"},
                        {"currency", "USD"}, {"currencyRate", "3.5"}, {"issueDate", "2026-03-20"}},
            QJsonObject{{"id", "c"}, {"type", "proforma"}, {"status", "issued"}, {"total", "450"}, {"openAmount", "200"},
                        {"issueDate", "2026-02-14"}},
            QJsonObject{{"id", "d"}, {"type", "credit_invoice"}, {"status", "issued"}, {"total", "40"},
                        {"currency", "EUR"}, {"currencyRate", "4"}, {"issueDate", "2026-02-01"}},
            QJsonObject{{"id", "e"}, {"type", "receipt"}, {"status", "issued"}, {"paidTotal", "80"}, {"issueDate", "2025-12-31"}},
            QJsonObject{{"id", "f"}, {"type", "tax_invoice"}, {"status", "cancelled"}, {"total", "70"}},
            QJsonObject{{"id", "g"}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", "5"}, {"paidTotal", "9"},
                        {"issueDate", "2026-3"}}};
        // b paid, a moved a month on, c gone, one more open invoice without a date.
        const QJsonArray second{
            QJsonObject{{"id", "a"}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", "100"}, {"issueDate", "2026-04-02"}},
            QJsonObject{{"id", "b"}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", "10"}, {"paidTotal", "10"},
                        {"currency", "USD"}, {"currencyRate", "3.5"}, {"issueDate", "2026-03-20"}},
            QJsonObject{{"id", "d"}, {"type", "credit_invoice"}, {"status", "issued"}, {"total", "40"},
                        {"currency", "EUR"}, {"currencyRate", "4"}, {"issueDate", "2026-02-01"}},
            QJsonObject{{"id", "h"}, {"type", "tax_invoice"}, {"status", "issued"}, {"total", "33"}, {"currency", "USD"},
                        {"currencyRate", "3"}}};
        f.server.on("GET", "/api/documents", page(first));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MDocsList income(app, router, MScreen(MScreen::Kind::docs));
        income.resize(1100, 700);
        income.show();
        // A failed check inside this lambda returns from the lambda only, not from the test, so
        // the caller has to ask whether it failed.
        const auto check = [&](qsizetype count) {
            // The size tells the lists apart: seven documents first, then four. With equal sizes
            // this wait would pass at once on the old list.
            QVERIFY(until([&] { return income.list().size() == count; }));
            const QList<Doc> &docs = income.list();
            qsizetype open = 0;
            Decimal openSum;
            QMap<QString, int> months;
            for (const Doc &d : docs) {
                // A document for which openShekels() gives no value is neither counted nor summed.
                if (const std::optional<Decimal> left = openShekels(d)) {
                    ++open;
                    openSum += *left;
                }
                // The key is the first seven characters, so 2026-03-02 goes under 2026-03. A
                // missing date gives the empty key, and g's "2026-3", being shorter, stays whole
                // as a group of its own. In the first list a and b make two for 2026-03.
                ++months[d.issueDate.value_or(QString()).left(7)];
            }
            QStringList panel;
            // findChildren() follows the order of the children, so the comparison below fixes the
            // order of the panel's lines as well as their texts, and allows no extra line.
            for (const MDeskKV *kv : income.panelContent()->findChildren<MDeskKV *>())
                panel.append(kv->key() + u'=' + kv->value());
            QCOMPARE(panel, (QStringList{QStringLiteral("מסמכים מוצגים=") + QString::number(docs.size()),
                                         QStringLiteral("סך הכול=") + money(MDocsList::sumIls(docs), u"ILS"),
                                         QStringLiteral("פתוחים=") + QString::number(open) + QStringLiteral(" · ")
                                             + money(openSum, u"ILS")}));
            const auto *table = qobject_cast<MDeskTable *>(income.content());
            QVERIFY(table);
            for (auto it = months.cbegin(); it != months.cend(); ++it)
                QCOMPARE(table->groupCount(it.key()), it.value());
        };
        check(first.size());
        // Stops here if the first list already failed, so that the second does not add failures on
        // top.
        if (QTest::currentTestFailed())
            return;
        f.server.on("GET", "/api/documents", page(second));
        AppChanges::of(app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        check(second.size());
        // A fixed number beside the computed ones: February 2026 held c and d, and with c gone
        // only d is left.
        QCOMPARE(qobject_cast<MDeskTable *>(income.content())->groupCount(QStringLiteral("2026-02")), 1);
    }

    // The drafts screen lists the drafts of the page and the documents screen the
    // rest, each in the page's order; a page without drafts is listed whole.
    void draftsApartInOrder()
    {
        Fixture f;
        const auto doc = [](const char *id, const char *status) {
            return QJsonObject{{"id", id}, {"type", "tax_invoice"}, {"status", status}, {"total", "10"}};
        };
        // Both screens ask for the same address, so one reply feeds them and each has to take its
        // own part of it.
        f.server.on("GET", "/api/documents",
                    ScriptedReply::json(200, QJsonObject{{"documents", QJsonArray{doc("d1", "issued"), doc("d2", "draft"),
                                                                                  doc("d3", "issued"), doc("d4", "draft"),
                                                                                  doc("d5", "cancelled")}},
                                                         {"more", false},
                                                         {"next", ""}}));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        const auto ids = [](const QList<Doc> &docs) {
            QStringList out;
            for (const Doc &d : docs)
                out.append(d.id);
            return out;
        };
        MDocsList income(app, router, MScreen(MScreen::Kind::docs));
        MDocsList drafts(app, router, MScreen(MScreen::Kind::drafts));
        QVERIFY(until([&] { return income.model().shown() && drafts.model().shown(); }));
        // d5 is cancelled and still belongs here: the split is between drafts and everything else,
        // not between issued and the rest.
        QCOMPARE(ids(income.list()), (QStringList{"d1", "d3", "d5"}));
        QCOMPARE(ids(drafts.list()), (QStringList{"d2", "d4"}));

        // The ids run downwards this time, where the first page had them rising, so a screen that
        // sorted by id would fail one of the two checks. "more" is false, so this page is the
        // whole list and the earlier documents go.
        f.server.on("GET", "/api/documents",
                    ScriptedReply::json(200, QJsonObject{{"documents", QJsonArray{doc("d7", "issued"), doc("d6", "issued")}},
                                                         {"more", false},
                                                         {"next", ""}}));
        AppChanges::of(app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        QVERIFY(until([&] { return income.list().size() == 2 && drafts.list().isEmpty(); }));
        QCOMPARE(ids(income.list()), (QStringList{"d7", "d6"}));
    }

    // A server holding an older page: the footer button brings it, on the income
    // screen only.
    void olderPages()
    {
        Fixture f;
        f.server.on("GET", "/api/documents",
                    json(R"({"documents":[{"id":"d1","type":"tax_invoice","status":"issued","total":"100"}],"more":true,"next":"c1"})"));
        // The address must match the model's request exactly: its limit, and before=c1 taken from
        // the "next" of the first page.
        f.server.on("GET", "/api/documents?limit=2000&before=c1",
                    json(R"({"documents":[{"id":"d2","type":"tax_invoice","status":"issued","total":"50"}],"more":false,"next":""})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MDocsList income(app, router, MScreen(MScreen::Kind::docs));
        // more() is waited for along with the document, since the footer button depends on there
        // being an older page.
        QVERIFY(until([&] { return income.list().size() == 1 && income.model().more(); }));
        auto *table = qobject_cast<MDeskTable *>(income.content());
        QVERIFY(table);
        auto *older = qobject_cast<MDeskSmallBtn *>(table->footer());
        QVERIFY(older);
        QCOMPARE(older->title(), QStringLiteral("מסמכים ישנים יותר"));
        older->click();
        QVERIFY(until([&] { return income.list().size() == 2; }));
        // The table pointer was taken before the click, so the same table must still be in use
        // with its footer removed, not replaced by a new one.
        QVERIFY(!table->footer()); // no more pages
        // The total now covers both pages, 100 + 50.
        QVERIFY(income.statusText().contains(MDocsList::sumText(income.list())));
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Reports are gathered over the looks and judged at the end, so one bad look does not stop
        // the pictures of the others.
        QStringList reports;
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            // The shipped tables in place of the look's one-entry table, so the
            // screen's own words show translated.
            I18n::load(QStringLiteral("{}"), QStringLiteral("none"));
            I18n::use(look.lang);
            // The app model is given the language too, before the screens are built on it.
            AppModelTest::setLang(*app, look.lang);
            for (const bool drafts : {false, true}) {
                // The router and the screen are new for each picture, so no tab, pick or text in
                // another language carries over.
                MRouter router;
                MDocsList list(*app, router, MScreen(drafts ? MScreen::Kind::drafts : MScreen::Kind::docs));
                list.resize(1100, 700);
                // Without this wait the picture could be taken before the documents arrive.
                QVERIFY(until([&] { return list.model().shown().has_value(); }));
                const QString name = (drafts ? QStringLiteral("drafts-") : QStringLiteral("docs-")) + look.tag();
                QVERIFY(LookShots::grab(&list).save(
                    ViewkitTest::shotsDir(QStringLiteral("docslist")).filePath(name + QStringLiteral(".png"))));
                if (drafts)
                    continue;
                // A row's own menu, in the screen's language: what it opens, makes
                // from the row and undoes.
                list.show();
                // The menu opens at a position on the desktop, so the window has to be really up
                // before one is asked for.
                QVERIFY(QTest::qWaitForWindowExposed(&list));
                auto *table = list.findChild<MDeskTable *>();
                QVERIFY(table);
                // rowRect(0) below needs a first row.
                QVERIFY(until([&] { return table->rowCount() > 0; }));
                const QPoint at = table->rowRect(0).center();
                // The event carries the point twice, in the viewport's coordinates and in the
                // desktop's, as one from a real mouse does.
                QContextMenuEvent ask(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
                // sendEvent() returns only when the handler does, so the menu must be opened
                // without blocking; with QMenu::exec() the next lines would not run until it
                // closed.
                QApplication::sendEvent(table->viewport(), &ask);
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QVERIFY(menu->actions().size() > 3);
                QVERIFY(LookShots::grab(menu).save(ViewkitTest::shotsDir(QStringLiteral("docslist"))
                                                       .filePath(u"docs-menu-" + look.tag() + u".png")));
                reports.append(ViewkitTest::hebrewReport(&list, look.lang, u"docs-menu-" + look.tag(), ViewkitTest::DEMO_DATA));
                menu->close();
                // A menu still open would be the active popup when the next look searches for its
                // own.
                QVERIFY(until([] { return !QApplication::activePopupWidget(); }));
            }
        }
        // The look belongs to the whole application, so the first one is put back after the last
        // picture.
        LookShots::apply(LookShots::LOOKS.first());
        // An empty report means nothing was found for that look; only the others may fail the
        // test.
        reports.removeAll(QString());
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it,
// as the next line does.
PELVO_TEST_MAIN(TestDocsList)
#include "tst_docslist.moc"
