// The global search over the loopback test server: the search page's cards, a
// hit that opens and is remembered, a failed read with its retry; the top bar's
// drop-downs driven by keys (Down, Up, Return), the recent list's removal and
// picking; and pictures of the page, the drop-down and the recent list under
// <build>/shots/search/.

#include "Core/ui/search/RecentSearch.h"
#include "Core/ui/search/FoundModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Search/MFoundList.h"
#include "Desktop/Search/MNavFound.h"
#include "Shared/Icons.h"
#include "Desktop/Search/MRecentFound.h"
#include "Desktop/Search/MSearch.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MTopBar.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

namespace {

const QByteArray SEARCH_CLIENTS = R"({"clients":[
 {"id":"c1","name":"כהן נגרות","taxId":"512345678","status":"active"},
 {"id":"c2","name":"כהן ובניו","taxId":"523456789","status":"archived"},
 {"id":"c3","name":"לוי שיווק","taxId":"534567890","status":"active"}]})";
const QByteArray SEARCH_DOCS = R"({"documents":[
 {"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","numberText":"1001","issueDate":"2025-03-05","clientName":"כהן נגרות","total":"1180"},
 {"id":"d2","type":"tax_invoice","typeName":"חשבונית מס","status":"draft","clientName":"כהן נגרות","total":"50"}],
 "more":true,"next":"p2"})";
const QByteArray SEARCH_OLDER = R"({"documents":[
 {"id":"d7","type":"receipt","typeName":"קבלה","status":"issued","numberText":"17","issueDate":"2023-01-10","clientName":"כהן נגרות","total":"300"}]})";
const QByteArray SEARCH_ITEMS = R"({"items":[{"id":"i1","name":"ייעוץ כהן","unitPrice":"100","grossUnitPrice":"118"}]})";

void scriptLists(TestServer &server)
{
    server.on("GET", "/api/clients", ModelTest::json(SEARCH_CLIENTS));
    server.on("GET", "/api/documents", ModelTest::json(SEARCH_DOCS));
    server.on("GET", "/api/documents?q=%D7%9B%D7%94%D7%9F", ModelTest::json(SEARCH_OLDER));
    server.on("GET", "/api/items", ModelTest::json(SEARCH_ITEMS));
}

// A window with the top bar across its top, as the shell holds it.
struct BarHost
{
    QWidget window;
    MTopBar *bar;

    BarHost(AppModel &app, MRouter &router)
    {
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        bar = new MTopBar(app, router, &window);
        box->addWidget(bar);
        box->addStretch(1);
        window.resize(1100, 600);
    }

    QLineEdit *field() const { return bar->searchField(); }
};

// The hit rows of the page as drawn now (the rows of earlier draws gone first).
QList<MRowButton *> hitsOf(const MSearch &page)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return page.findChildren<MRowButton *>(QStringLiteral("searchHit"));
}

QString business(const AppModel &app)
{
    return BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
}

} // namespace

class TstSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void pageCardsAndAHitThatOpens()
    {
        Fixture f;
        scriptLists(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MSearch page(app, router, MScreen::search(QStringLiteral(" כהן ")));
        page.resize(1000, 900);
        page.show();
        // The older receipt comes from the server's search; the draft shows among the
        // documents; the archived client comes after the active one.
        QVERIFY(until([&] { return page.shownTitles().contains(QStringLiteral("קבלה | 17 · כהן נגרות")); }));
        QCOMPARE(page.shownTitles(),
                 (QStringList{QStringLiteral("כהן נגרות"), QStringLiteral("כהן ובניו"),
                              QStringLiteral("חשבונית מס | 1001 · כהן נגרות"), QStringLiteral("חשבונית מס | טיוטה · כהן נגרות"),
                              QStringLiteral("קבלה | 17 · כהן נגרות"), QStringLiteral("ייעוץ כהן")}));
        QCOMPARE(f.count("GET", "/api/documents?q=%D7%9B%D7%94%D7%9F"), 1);
        const auto hits = hitsOf(page);
        QCOMPARE(hits.size(), 6);
        // The draft opens in the editor, and is remembered as a draft.
        hits[3]->click();
        QCOMPARE(router.current().top(), MScreen::editor(QStringLiteral("d2")));
        QCOMPARE(RecentSearch::load(f.store->prefs(), business(app)).opened.value(0).k, QStringLiteral("e"));
        hits[2]->click();
        QCOMPARE(router.current().top(), MScreen::doc(QStringLiteral("d1")));
        const RecentSearchData kept = RecentSearch::load(f.store->prefs(), business(app));
        QCOMPARE(kept.qs, QStringList{QStringLiteral("כהן")});
        QCOMPARE(kept.opened.value(0),
                 (RecentOpen{QStringLiteral("d"), QStringLiteral("d1"), QStringLiteral("חשבונית מס | 1001"),
                             QStringLiteral("כהן נגרות")}));
        // An item opens the catalogue and keeps the query alone.
        hits[5]->click();
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::items));
        QCOMPARE(RecentSearch::load(f.store->prefs(), business(app)).opened.size(), 2);
    }

    void pagesFoundWithoutReading()
    {
        Fixture f;
        f.server.on("GET", "/api/clients", ModelTest::json(R"({"clients":[]})"));
        f.server.on("GET", "/api/documents", ModelTest::json(R"({"documents":[]})"));
        f.server.on("GET", "/api/items", ModelTest::json(R"({"items":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MSearch page(app, router, MScreen::search(QStringLiteral("מסמכי")));
        // Titles are matched as stored, so the word also finds "הגדרות מסמכים".
        QCOMPARE(page.shownTitles(), (QStringList{QStringLiteral("מסמכי הכנסות"), QStringLiteral("מסמכי הוצאות"),
                                                  QStringLiteral("הגדרות מסמכים")}));
        page.show();
        QVERIFY(until([&] { return !page.model().loading() && page.model().items(); }));
        hitsOf(page).value(1)->click();
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::expenses));
        QCOMPARE(RecentSearch::load(f.store->prefs(), business(app)).opened.value(0).id, QStringLiteral("מסמכי הוצאות"));
    }

    void failedReadShowsItsMessageAndRetries()
    {
        Fixture f;
        const ScriptedReply down =
            ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין כעת"));
        f.server.on("GET", "/api/clients", down);
        f.server.on("GET", "/api/documents", down);
        f.server.on("GET", "/api/items", down);
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MSearch page(app, router, MScreen::search(QStringLiteral("zzqq")));
        page.show();
        const auto shown = [&page](const char *name) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.findChild<QWidget *>(QString::fromLatin1(name)) != nullptr;
        };
        // The whole load has failed (a retry meanwhile would share its reads).
        QVERIFY(until([&] { return shown("searchError") && !page.model().loading(); }));
        QVERIFY(!shown("searchNone"));
        scriptLists(f.server);
        page.findChild<MError *>(QStringLiteral("searchError"))->retryButton()->click();
        QVERIFY(until([&] { return shown("searchNone"); }));
        QVERIFY(!shown("searchError"));
    }

    void topBarKeysOpenAHitAndRemember()
    {
        Fixture f;
        scriptLists(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        BarHost host(app, router);
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.window.activateWindow();
        router.askSearch();
        QVERIFY(until([&] { return host.field()->hasFocus(); }));
        // Nothing remembered yet: the recent list shows nothing and Down stays with the field.
        QVERIFY(host.bar->recentPanel());
        QVERIFY(!host.bar->recentPanel()->isVisible());
        QTest::keyClick(host.field(), Qt::Key_Down);
        QVERIFY(!host.bar->navAt());

        host.field()->insert(QStringLiteral("כ")); // typed: keyClicks sends Latin-1 only
        QVERIFY(!host.bar->dropList());
        host.field()->insert(QStringLiteral("הן"));
        MNavFound *nav = host.bar->navList();
        QVERIFY(nav);
        // Two clients, the issued invoice, the draft, the older receipt.
        QVERIFY(until([&] { return nav->count() == 5; }));
        QTest::keyClick(host.field(), Qt::Key_Down);
        QTest::keyClick(host.field(), Qt::Key_Down);
        QCOMPARE(host.bar->navAt(), std::optional<int>(1));
        QTest::keyClick(host.field(), Qt::Key_Up);
        QTest::keyClick(host.field(), Qt::Key_Up);
        QVERIFY(!host.bar->navAt()); // up from the first row hands the keys back
        QTest::keyClick(host.field(), Qt::Key_Down);
        // Typing takes the highlight away.
        QTest::keyClicks(host.field(), QStringLiteral(" "));
        QVERIFY(!host.bar->navAt());
        QTest::keyClick(host.field(), Qt::Key_Down);
        QTest::keyClick(host.field(), Qt::Key_Return);
        QCOMPARE(router.current().top(), MScreen::client(QStringLiteral("c1")));
        QCOMPARE(host.bar->query(), QString());
        QVERIFY(!host.field()->hasFocus());
        const RecentSearchData kept = RecentSearch::load(f.store->prefs(), business(app));
        QCOMPARE(kept.qs, QStringList{QStringLiteral("כהן")});
        QCOMPARE(kept.opened.value(0),
                 (RecentOpen{QStringLiteral("c"), QStringLiteral("c1"), QStringLiteral("כהן נגרות"),
                             QStringLiteral("512345678")}));

        // Return with no row lit opens the search page and remembers the text.
        router.askSearch();
        QVERIFY(until([&] { return host.field()->hasFocus(); }));
        host.field()->insert(QStringLiteral("לוי"));
        QTest::keyClick(host.field(), Qt::Key_Return);
        QCOMPARE(router.current().top(), MScreen::search(QStringLiteral("לוי")));
        QCOMPARE(RecentSearch::load(f.store->prefs(), business(app)).qs.value(0), QStringLiteral("לוי"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void recentListRemovesPicksAndClears()
    {
        Fixture f;
        scriptLists(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        UserDefaults &store = f.store->prefs();
        const QString biz = business(app);
        // c9 is gone from the server and c2 archived: they show by their stored
        // titles only until the clients are read.
        for (const char *id : {"c9", "c2", "c1"})
            RecentSearch::keep(store, biz, RecentOpen{"c", id, QStringLiteral("שם ישן"), "1"}, QString());
        RecentSearch::keep(store, biz, RecentOpen{"p", QStringLiteral("ספקים"), QStringLiteral("ספקים"), {}}, QString());
        for (const char *q : {"q1", "q2", "q3", "q4"})
            RecentSearch::keep(store, biz, std::nullopt, QString::fromLatin1(q));
        MRouter router;
        BarHost host(app, router);
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.window.activateWindow();
        router.askSearch();
        QVERIFY(until([&] { return host.field()->hasFocus(); }));
        MRecentFound *recent = host.bar->recentPanel();
        QVERIFY(recent);
        // Once the clients are read: three of the four queries after the two opened rows left.
        QVERIFY(until([&] { return recent->flatRows().value(1).title == QStringLiteral("כהן נגרות"); }));
        QStringList ids;
        for (const FoundRow &r : recent->flatRows())
            ids.append(r.id);
        QCOMPARE(ids, (QStringList{"p:ספקים", "c:c1", "q:q4", "q:q3", "q:q2"}));
        QVERIFY(recent->clearButton());

        // Down to the last row, remove it: the highlight moves onto the new last row.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(host.field(), Qt::Key_Down);
        QCOMPARE(host.bar->navAt(), std::optional<int>(4));
        recent->removeButton(4)->click();
        QCOMPARE(recent->count(), 5); // q1 comes up
        QCOMPARE(host.bar->navAt(), std::optional<int>(4));
        QCOMPARE(RecentSearch::load(store, biz).qs, (QStringList{"q4", "q3", "q1"}));

        // Return on a search row puts it in the field: the hits take the list's place.
        QTest::keyClick(host.field(), Qt::Key_Up);
        QTest::keyClick(host.field(), Qt::Key_Return);
        QCOMPARE(host.bar->query(), QStringLiteral("q3"));
        QVERIFY(host.bar->navList());
        QVERIFY(!host.bar->navAt());

        // Picking an opened row opens it, moves it first and closes the list.
        host.field()->clear();
        recent = host.bar->recentPanel();
        QVERIFY(recent);
        QVERIFY(until([&] { return recent->flatRows().value(1).id == QStringLiteral("c:c1"); }));
        recent->rowButton(1)->click();
        QCOMPARE(router.current().top(), MScreen::client(QStringLiteral("c1")));
        QVERIFY(!host.field()->hasFocus());
        QCOMPARE(RecentSearch::load(store, biz).opened.value(0).id, QStringLiteral("c1"));

        // Clearing empties this business's record only.
        RecentSearch::keep(store, QStringLiteral("other"), std::nullopt, QStringLiteral("שמור"));
        router.askSearch();
        QVERIFY(until([&] { return host.field()->hasFocus() && host.bar->recentPanel(); }));
        host.bar->recentPanel()->clearButton()->click();
        QCOMPARE(RecentSearch::load(store, biz), RecentSearchData{});
        QCOMPARE(RecentSearch::load(store, QStringLiteral("other")).qs, QStringList{QStringLiteral("שמור")});
        QVERIFY(!host.bar->recentPanel()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With the mouse alone: the remove mark shows on the hovered row, stays while
    // the pointer moves from the row onto it, and a click there removes the row.
    void recentRemoveMarkTakesAMouseClick()
    {
        Fixture f;
        scriptLists(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        UserDefaults &store = f.store->prefs();
        const QString biz = business(app);
        for (const char *q : {"q1", "q2"})
            RecentSearch::keep(store, biz, std::nullopt, QString::fromLatin1(q));
        MRouter router;
        BarHost host(app, router);
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.window.activateWindow();
        router.askSearch();
        QVERIFY(until([&] { return host.field()->hasFocus() && host.bar->recentPanel(); }));
        MRecentFound *recent = host.bar->recentPanel();
        QVERIFY(until([&] { return recent->count() == 2 && recent->isVisible(); }));
        QCOMPARE(recent->flatRows().value(1).id, QStringLiteral("q:q1"));
        MRowButton *row = recent->rowButton(1);
        MHandButton *mark = recent->removeButton(1);
        QVERIFY(row && mark);
        QVERIFY(!mark->isVisible());

        QTest::mouseMove(row, row->rect().center());
        QVERIFY(until([&] { return mark->isVisible(); }));
        QTest::mouseMove(mark, mark->rect().center());
        QVERIFY(until([&] { return mark->hovered(); }));
        QVERIFY(mark->isVisible());
        QTest::mouseClick(mark, Qt::LeftButton, {}, mark->rect().center());
        QVERIFY(until([&] { return RecentSearch::load(store, biz).qs == QStringList{QStringLiteral("q2")}; }));
        QCOMPARE(recent->count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A keystroke's new hits take over the rows already made: the same row
    // widgets with the new texts, icons and remove marks, the clicks numbered by
    // the new list, the rows left over hidden, and more rows made when needed.
    void dropDownRowsTakeTheNewHits()
    {
        MFoundList list;
        const auto texts = [&list](int index) {
            QStringList out;
            for (MText *t : list.rowButton(index)->findChildren<MText *>())
                if (t->isVisibleTo(&list))
                    out.append(t->shown());
            return out.join(u'|');
        };
        const auto icons = [&list](int index) {
            int shown = 0;
            for (MIcon *i : list.rowButton(index)->findChildren<MIcon *>())
                shown += i->isVisibleTo(&list);
            return shown;
        };
        const auto shownRows = [&list] {
            int n = 0;
            for (MRowButton *b : list.findChildren<MRowButton *>())
                n += b->isVisibleTo(&list);
            return n;
        };
        list.setSections({{QStringLiteral("לקוחות"), false,
                           {{.id = "c:1", .title = QStringLiteral("כהן 1"), .translate = false},
                            {.id = "c:2", .title = QStringLiteral("כהן 2"), .translate = false, .sub = QStringLiteral("פעיל")}}},
                          {QStringLiteral("מסמכים"), false,
                           {{.id = "d:1", .icon = &Icons::TypeTaxInvoice(), .title = QStringLiteral("חשבונית 1"), .translate = false}}}});
        QCOMPARE(list.count(), 3);
        MRowButton *first = list.rowButton(0);
        MRowButton *third = list.rowButton(2);
        QCOMPARE(texts(1), QStringLiteral("כהן 2|פעיל"));
        QCOMPARE(icons(2), 1);
        QVERIFY(!list.removeButton(0));
        list.setAt(2);

        // Fewer hits, in one section, one that can be removed.
        list.setSections({{QStringLiteral("חיפושים"), false,
                           {{.id = "q:a", .icon = &Icons::Search(), .title = QStringLiteral("כה"), .translate = false, .removable = true},
                            {.id = "q:b", .title = QStringLiteral("כהן"), .translate = false}}}});
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.rowButton(0), first);
        QCOMPARE(texts(0), QStringLiteral("כה"));
        QCOMPARE(texts(1), QStringLiteral("כהן"));
        QCOMPARE(icons(0), 1);
        QCOMPARE(icons(1), 0);
        QCOMPARE(shownRows(), 2);
        QVERIFY(!list.at()); // the highlight was past the new list
        QVERIFY(list.removeButton(0));
        QVERIFY(!list.removeButton(1));
        QVERIFY(!list.rowButton(2));
        QSignalSpy picked(&list, &MFoundList::picked);
        QSignalSpy removed(&list, &MFoundList::removed);
        list.rowButton(1)->click();
        list.removeButton(0)->click();
        QCOMPARE(picked.value(0).value(0).toInt(), 1);
        QCOMPARE(removed.value(0).value(0).toInt(), 0);

        // More hits than ever: the rows made before come back first.
        QList<FoundRow> many;
        for (int i = 0; i < 5; ++i)
            many.append({.id = QStringLiteral("c:%1").arg(i), .title = QStringLiteral("לוי %1").arg(i), .translate = false});
        list.setSections({{QStringLiteral("לקוחות"), false, many}});
        QCOMPARE(list.count(), 5);
        QCOMPARE(list.rowButton(0), first);
        QCOMPARE(list.rowButton(2), third);
        QCOMPARE(shownRows(), 5);
        QCOMPARE(texts(4), QStringLiteral("לוי 4"));
        QCOMPARE(icons(0), 0);
        QVERIFY(!list.removeButton(0));
        list.setAt(4);
        QVERIFY(list.rowButton(4)->picked());

        // No hit: the empty text alone.
        list.setSections({{QStringLiteral("לקוחות"), false, {}}}, QStringLiteral("לא נמצא דבר"));
        QCOMPARE(list.count(), 0);
        QCOMPARE(shownRows(), 0);
        QVERIFY(!list.isHidden());
        list.setSections({});
        QVERIFY(list.isHidden());
    }

    void shots()
    {
        Fixture f;
        scriptLists(f.server);
        QVERIFY(f.start());
        AppModel &app = f.make();
        // The recent list: two opened records and a page, and two searches.
        const QString biz = business(app);
        RecentSearch::keep(f.store->prefs(), biz, RecentOpen{"p", QStringLiteral("ספקים"), QStringLiteral("ספקים"), {}}, QString());
        RecentSearch::keep(f.store->prefs(), biz, RecentOpen{"d", "d1", QStringLiteral("חשבונית מס 1001"), QStringLiteral("כהן נגרות")},
                           QString());
        RecentSearch::keep(f.store->prefs(), biz, RecentOpen{"c", "c1", QStringLiteral("כהן נגרות"), "512345678"}, QString());
        for (const QString &q : {QStringLiteral("לוי"), QStringLiteral("כהן")})
            RecentSearch::keep(f.store->prefs(), biz, std::nullopt, q);
        QStringList reports;
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            MRouter router;
            {
                MSearch page(app, router, MScreen::search(QStringLiteral("כהן")));
                page.resize(1000, 800);
                page.show();
                QVERIFY(until([&] { return page.shownTitles().size() == 6; }));
                const QString file = u"search-page-" + look.tag() + u".png";
                QVERIFY(LookShots::grab(&page).save(ViewkitTest::shotsDir(QStringLiteral("search")).filePath(file)));
                reports.append(ViewkitTest::screenReport(&page, file));
            }
            {
                QWidget holder;
                holder.resize(420, 360);
                auto *nav = new MNavFound(app, router, &holder);
                nav->setQuery(QStringLiteral("כהן"));
                holder.show();
                QVERIFY(until([&] { return nav->count() == 5; }));
                nav->setAt(1);
                const QString file = u"search-drop-" + look.tag() + u".png";
                QVERIFY(LookShots::grab(&holder).save(ViewkitTest::shotsDir(QStringLiteral("search")).filePath(file)));
                reports.append(ViewkitTest::screenReport(nav, file));
            }
            {
                QWidget holder;
                holder.resize(420, 420);
                auto *recent = new MRecentFound(app, router, &holder);
                holder.show();
                // The live names, once the clients and documents are read.
                QVERIFY(until([&] { return recent->count() == 5 && recent->flatRows().value(0).title == u"כהן נגרות"; }));
                recent->move(1);
                recent->move(1);
                const QString file = u"search-recent-" + look.tag() + u".png";
                QVERIFY(LookShots::grab(&holder).save(ViewkitTest::shotsDir(QStringLiteral("search")).filePath(file)));
                reports.append(ViewkitTest::screenReport(recent, file));
            }
        }
        reports.removeAll(QString());
        LookShots::apply(LookShots::LOOKS.first());
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TstSearch)
#include "tst_search.moc"
