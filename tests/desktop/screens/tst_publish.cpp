/*
 * Checks how a screen's title, sub line, status and actions reach MRouter under the id of the tab
 * that holds the screen. The id is set on a holder widget through DeskEnv and found from the
 * widgets below it; DeskTitle, DeskInfo and MPage write to the router once the screen is shown,
 * and later pass on changes made through them. The publishing cases build a router and a TabHost,
 * apply the values, and show the host before they read the router's maps. The last cases measure
 * the page's layout in a window on screen.
 */
#include "Desktop/Components/MPage.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/DeskInfo.h"
#include "Desktop/Screens/DeskTitle.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Style/RubikFont.h"
#include "Shared/Icons.h"
#include "tests/TestMain.h"

#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

RowActs acts(std::initializer_list<const char *> ids, const QString &label = QStringLiteral(u"פעולה"))
{
    RowActs list;
    for (const char *id : ids)
        list.append(RowAct{QString::fromLatin1(id), label, Icons::Edit(), false, [] {}});
    return list;
}

// A tab's screen as the shell places it: a holder carrying the tab id, the screen inside.
struct TabHost
{
    // Owns screen as its Qt parent, so the pointer below is valid only while the host lives. It is
    // declared first because screen's initializer reads it.
    std::unique_ptr<QWidget> holder = std::make_unique<QWidget>();
    QWidget *screen = new QWidget(holder.get());

    explicit TabHost(std::optional<QUuid> tab)
    {
        // Without a tab the key is left unset, which is not the same as setting nullopt: an unset
        // key lets the search go on to the parent.
        if (tab)
            DeskEnv::setDeskTab(holder.get(), *tab);
        auto *box = new QVBoxLayout(holder.get());
        box->addWidget(screen);
        holder->resize(400, 300);
    }
    void show()
    {
        holder->show();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestPublish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RubikFont::registerFont(); }

    void environmentDefaults()
    {
        QWidget outside;
        QCOMPARE(DeskEnv::deskTab(&outside), std::nullopt);
        QCOMPARE(DeskEnv::deskActive(&outside), true);
        QCOMPARE(DeskEnv::deskWidth(&outside), 0.0);
        QCOMPARE(DeskEnv::pageHeight(&outside), 0.0);
    }

    void environmentInherited()
    {
        QWidget shell;
        auto *tab = new QWidget(&shell);
        // Two levels below tab, with a widget between that holds no setting yet, so the lookups
        // must climb past it: the id and the active flag come from tab, the width 900 from shell
        // one level higher.
        auto *deep = new QWidget(new QWidget(tab));
        const QUuid id = QUuid::createUuid();
        DeskEnv::setDeskWidth(&shell, 900);
        DeskEnv::setDeskTab(tab, id);
        DeskEnv::setDeskActive(tab, false);
        QCOMPARE(DeskEnv::deskTab(deep), id);
        QCOMPARE(DeskEnv::deskActive(deep), false);
        QCOMPARE(DeskEnv::deskWidth(deep), 900.0);
        QCOMPARE(DeskEnv::deskTab(&shell), std::nullopt);
        // The nearest setting wins; none set on a nearer widget ends the search too.
        DeskEnv::setDeskActive(deep, true);
        QCOMPARE(DeskEnv::deskActive(deep), true);
        // Sets an explicit nullopt on the widget between deep and tab, which hides the id still
        // set on tab.
        DeskEnv::setDeskTab(deep->parentWidget(), std::nullopt);
        QCOMPARE(DeskEnv::deskTab(deep), std::nullopt);

        int heard = 0;
        // deep holds its own true by now, so what it reads does not change below. The one call
        // expected comes from tab going from false to true: a watcher hears a change on an
        // ancestor even where a nearer setting covers it.
        DeskEnv::watch(deep, DeskEnv::Key::deskActive, [&] { ++heard; });
        DeskEnv::setDeskActive(tab, true);  // a change above
        DeskEnv::setDeskActive(tab, true);  // no change
        DeskEnv::setDeskWidth(tab, 10);     // another key
        QWidget elsewhere;
        DeskEnv::setDeskActive(&elsewhere, false); // not above
        QCOMPARE(heard, 1);
    }

    // Follows one title through its life: held back until the screen is shown, stored under the
    // tab's id, rewritten at once by setText, and dropped when the router moves.
    void titlePublishedWhenShown()
    {
        MRouter router;
        const QUuid tab = router.active();
        TabHost host(tab);
        auto *title = DeskTitle::apply(host.screen, router, QStringLiteral(u"לקוחות"));
        QVERIFY(!router.titles().contains(tab)); // not on screen yet
        host.show();
        QCOMPARE(router.titles().value(tab), QStringLiteral(u"לקוחות"));
        QCOMPARE(router.title(router.current()), QStringLiteral(u"לקוחות"));

        // Created after the first publication, so the count of 1 is setText's alone.
        QSignalSpy spy(&router, &MRouter::titlesChanged);
        title->setText(QStringLiteral(u"לקוחות (3)"));
        QCOMPARE(router.titles().value(tab), QStringLiteral(u"לקוחות (3)"));
        QCOMPARE(spy.size(), 1);
        // The same modifier again: one publisher per view.
        QCOMPARE(DeskTitle::apply(host.screen, router, QStringLiteral("x")), title);
        QCOMPARE(router.titles().value(tab), QStringLiteral("x"));

        // A move forgets it until the next screen publishes.
        router.go(MScreen::Kind::docs);
        QVERIFY(!router.titles().contains(tab));
        QCOMPARE(router.title(router.current()), QStringLiteral(u"מסמכי הכנסות"));
    }

    // TabHost gets no id here and the MPage has no parent, so none of the three publishers finds a
    // tab to write under, though their widgets are shown.
    void outsideAnyTabPublishesNothing()
    {
        MRouter router;
        QSignalSpy titles(&router, &MRouter::titlesChanged);
        QSignalSpy subs(&router, &MRouter::subsChanged);
        TabHost host(std::nullopt);
        DeskTitle::apply(host.screen, router, QStringLiteral("t"));
        DeskInfo::apply(host.screen, router, QStringLiteral("s"), QStringLiteral("st"), acts({"a"}), QString());
        MPage page(router, QStringLiteral("p"));
        page.show();
        host.show();
        QCOMPARE(titles.size() + subs.size(), 0);
        QVERIFY(router.titles().isEmpty() && router.subs().isEmpty() && router.acts().isEmpty());
    }

    // An absent value leaves the tab out of the map instead of storing an empty text, which is why
    // the checks ask contains() and not value().
    void infoPublishedWhenShown()
    {
        MRouter router;
        const QUuid tab = router.active();
        TabHost host(tab);
        auto *info = DeskInfo::apply(host.screen, router, QStringLiteral(u"12 לקוחות"), std::nullopt,
                                     std::nullopt, QString());
        QVERIFY(!router.subs().contains(tab));
        host.show();
        QCOMPARE(router.subs().value(tab), QStringLiteral(u"12 לקוחות"));
        QVERIFY(!router.status().contains(tab));
        QVERIFY(!router.acts().contains(tab));

        // Replaces the whole group: the null sub removes the one published before, while status
        // and actions appear for the first time.
        info->set(std::nullopt, QStringLiteral(u"נבחרו 2"), acts({"a", "b"}), QString());
        QVERIFY(!router.subs().contains(tab));
        QCOMPARE(router.status().value(tab), QStringLiteral(u"נבחרו 2"));
        QCOMPARE(router.acts().value(tab).size(), 2);
    }

    // Actions go out again only when the key or the ids change.
    void actionKey_data()
    {
        // Each row is the second write, made over a first one with key k and ids a, b. For
        // example, reordered turns k|a,b into k|b,a, which counts as a change although the same
        // actions are offered.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("published");
        QTest::newRow("same ids, same key") << "k" << QStringList{"a", "b"} << false;
        QTest::newRow("other key") << "k2" << QStringList{"a", "b"} << true;
        QTest::newRow("one more") << "k" << QStringList{"a", "b", "c"} << true;
        QTest::newRow("one less") << "k" << QStringList{"a"} << true;
        QTest::newRow("reordered") << "k" << QStringList{"b", "a"} << true;
        QTest::newRow("none") << "k" << QStringList{} << true;
    }

    void actionKey()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, ids);
        QFETCH(bool, published);
        MRouter router;
        const QUuid tab = router.active();
        TabHost host(tab);
        auto *info = DeskInfo::apply(host.screen, router, std::nullopt, std::nullopt, acts({"a", "b"}),
                                     QStringLiteral("k"));
        host.show();
        QSignalSpy spy(&router, &MRouter::actsChanged);
        // These actions differ from the first ones in label, icon and flag too, yet those
        // differences alone must not cause a publication.
        RowActs next;
        for (const QString &id : ids)
            next.append(RowAct{id, QStringLiteral(u"אחר"), Icons::Trash(), true, [] {}});
        info->set(std::nullopt, std::nullopt, ids.isEmpty() ? std::nullopt : std::optional(next), key);
        QCOMPARE(spy.size(), published ? 1 : 0);
        if (!published)
            QCOMPARE(router.acts().value(tab).first().label, QStringLiteral(u"פעולה"));
        QCOMPARE(DeskInfo::actionKey(QStringLiteral("k"), acts({"a", "b"})), QStringLiteral("k|a,b"));
        QCOMPARE(DeskInfo::actionKey(QString(), std::nullopt), QStringLiteral("|"));
    }

    // newTab makes the second tab active, yet the screen in the first still publishes under its
    // own id: the key is the tab the widget sits in, not the router's active one.
    void tabsPublishApart()
    {
        MRouter router;
        router.newTab(MScreen::Kind::clients);
        const QUuid a = router.tabs()[0].id, b = router.tabs()[1].id;
        TabHost one(a), two(b);
        DeskInfo::apply(one.screen, router, QStringLiteral("1"), std::nullopt, std::nullopt, QString());
        DeskInfo::apply(two.screen, router, QStringLiteral("2"), std::nullopt, std::nullopt, QString());
        one.show();
        two.show();
        QCOMPARE(router.subs().value(a), QStringLiteral("1"));
        QCOMPARE(router.subs().value(b), QStringLiteral("2"));
    }

    void pageFrame()
    {
        MRouter router;
        const QUuid tab = router.active();
        TabHost host(tab);
        // Wide enough for the column to reach its cap, so that the centring can be measured.
        host.holder->resize(1400, 700);
        auto *page = new MPage(router, QStringLiteral(u"דוחות"), host.screen);
        host.screen->setLayout(new QVBoxLayout);
        host.screen->layout()->setContentsMargins(0, 0, 0, 0);
        host.screen->layout()->addWidget(page);
        auto *content = new QLabel(QStringLiteral("content"));
        page->setContent(content);
        QVERIFY(!page->headerRow());
        host.show();
        QCOMPARE(router.titles().value(tab), QStringLiteral(u"דוחות"));
        QVERIFY(QTest::qWaitForWindowExposed(host.holder.get()));

        // No header row: the content starts 22 under the top, the column is
        // capped at 1120 and centred.
        const QPoint at = content->mapTo(page->scrollArea()->widget(), QPoint(0, 0));
        QCOMPARE(at.y(), MPage::MARGIN_TOP);
        QCOMPARE(page->column()->width(), MPage::MAX_WIDTH);
        const int sheet = page->scrollArea()->widget()->width();
        const int left = page->column()->x();
        // Compares the space left and right of the column. In a sheet 1375 wide, 255 remain; 127
        // on the left leaves 128 on the right, a difference of 1, within the 2 allowed.
        QVERIFY(qAbs(left - (sheet - MPage::MAX_WIDTH - left)) <= 2);
        QCOMPARE(DeskEnv::pageHeight(content), qreal(page->scrollArea()->viewport()->height()));
        // Short content stays at the top; the sheet fills the visible height.
        QCOMPARE(page->scrollArea()->widget()->height(), page->scrollArea()->viewport()->height());

        // A trailing view alone makes a header row, 18 above the content.
        auto *button = new QLabel(QStringLiteral("btn"));
        page->setTrailing(button);
        QVERIFY(page->headerRow());
        QCoreApplication::processEvents();
        // Applies the pending layout now, since the new row shifts the content and the positions
        // are read next.
        page->column()->layout()->activate();
        const int gap = content->y() - (page->headerRow()->y() + page->headerRow()->height());
        QCOMPARE(gap, 0); // the 18 lies inside the row, under its items
        QCOMPARE(page->headerRow()->layout()->contentsMargins().bottom(), MPage::HEADER_GAP);
        QVERIFY(button->x() + button->width() >= page->headerRow()->width() - 1); // left to right: at the right end

        // A bottom bar takes its height off the visible height.
        const qreal before = page->visibleHeight();
        auto *bar = new QLabel(QStringLiteral("bar"));
        bar->setFixedHeight(40);
        page->setBottom(bar);
        QCoreApplication::processEvents();
        QCOMPARE(page->visibleHeight(), before - 40);
        QCOMPARE(DeskEnv::pageHeight(content), before - 40);

        // A new title is published at once.
        page->setTitle(QStringLiteral(u"דוחות 2025"));
        QCOMPARE(router.titles().value(tab), QStringLiteral(u"דוחות 2025"));
    }

    // At 600 wide the cap of 1120 is out of reach, so the column takes the viewport less one
    // margin on each side. The page needs no tab for its layout.
    void narrowPageFillsWidth()
    {
        MRouter router;
        MPage page(router, QStringLiteral("t"));
        page.setContent(new QLabel(QStringLiteral("c")));
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.column()->width(), page.scrollArea()->viewport()->width() - 2 * MPage::MARGIN_SIDE);
    }
};

PELVO_TEST_MAIN(TestPublish)
#include "tst_publish.moc"
