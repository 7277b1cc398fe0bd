// The list screens' scaffold: when it reads (once, on first show or once built),
// the picks it keeps while the rows are read again or the list empties for a
// while, the search text both ways, the table area's states, and a page that goes
// while its model still speaks.

#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <optional>

using namespace ViewkitTest;

namespace {

struct PageRow
{
    QString id;
    QString name;
};

// A list page over rows set by the test, counting its reads and redraws.
class ProbePage : public MDeskPage
{
public:
    ProbePage(MRouter &router, std::optional<FirstRead> when) : MDeskPage(router, QStringLiteral("בדיקה"))
    {
        addSearch(QStringLiteral("חיפוש"));
        addStretch();
        addCount();
        if (when)
            readOnce(*when, [this] { ++reads; });
        redraw();
    }

    void setRows(std::optional<QList<PageRow>> now)
    {
        rows = std::move(now);
        redraw();
    }
    void fail(const QString &message)
    {
        failure = message;
        rows.reset();
        redraw();
    }

    using MDeskPage::table;

    int reads = 0;
    int redraws = 0;
    QStringList queries;

protected:
    void queryChanged() override { queries.append(query()); }

    void redraw() override
    {
        ++redraws;
        if (!rows) {
            if (failure)
                showError(*failure, [] {});
            else
                showLoading();
            return;
        }
        QList<PageRow> shown;
        for (const PageRow &r : *rows) {
            if (r.name.contains(query()))
                shown.append(r);
        }
        setCount(shown.size(), rows->size());
        if (shown.isEmpty()) {
            showEmpty(QStringLiteral("אין שורות"));
        } else {
            MDeskTable *t = tableFor([this] {
                MDeskTable *made = newTable(QStringLiteral("probe"));
                made->setCols(QList<DeskCol<PageRow>>{
                    {QStringLiteral("name"), QStringLiteral("שם"), std::nullopt, false, {}, std::nullopt,
                     [](const PageRow &r, bool) { return DeskCell(r.name); }}});
                return made;
            });
            t->setRows(shown);
            t->setSel(sel());
        }
        publish(QString::number(rows->size()), QString::number(shown.size()), std::nullopt, QString());
    }

private:
    std::optional<QList<PageRow>> rows;
    std::optional<QString> failure;
};

QList<PageRow> pageRows(const QStringList &ids)
{
    QList<PageRow> out;
    for (const QString &id : ids)
        out.append(PageRow{id, QStringLiteral("שורה ") + id});
    return out;
}

// A model of the page that still speaks while it goes, as a read ending then does.
class TalkingChild : public QObject
{
    Q_OBJECT

public:
    explicit TalkingChild(QObject *parent) : QObject(parent) {}
    ~TalkingChild() override { Q_EMIT spoke(); }

Q_SIGNALS:
    void spoke();
};

} // namespace

class TestDeskPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    void readsOnce_data()
    {
        QTest::addColumn<bool>("onShow");
        QTest::newRow("on first show") << true;
        QTest::newRow("once built") << false;
    }

    // Built: one read as soon as the event loop turns, shown or not. On first show:
    // none before, one then, none on later shows.
    void readsOnce()
    {
        QFETCH(bool, onShow);
        MRouter router;
        ProbePage page(router, onShow ? MDeskPage::FirstRead::shown : MDeskPage::FirstRead::built);
        QCOMPARE(page.reads, 0);
        QCoreApplication::processEvents();
        QCOMPARE(page.reads, onShow ? 0 : 1);
        for (int round = 0; round < 3; ++round) {
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QCoreApplication::processEvents();
            QCOMPARE(page.reads, 1);
            page.hide();
        }
    }

    // The picks stay with the page while the rows are read again, the list goes
    // empty for a while or a search hides some: the table shows those still listed.
    void picksOutlastReloads()
    {
        MRouter router;
        ProbePage page(router, std::nullopt);
        page.resize(600, 400);
        page.setRows(pageRows({"a", "b", "c"}));
        MDeskTable *first = page.table();
        QVERIFY(first);
        page.setSel({QStringLiteral("a"), QStringLiteral("c")});
        QCOMPARE(first->sel(), (QSet<QString>{"a", "c"}));

        page.setRows(pageRows({"c", "d", "a"}));
        QCOMPARE(page.table(), first); // the same table takes the new rows
        QCOMPARE(page.table()->sel(), (QSet<QString>{"a", "c"}));

        page.setRows(QList<PageRow>());
        QVERIFY(qobject_cast<MDeskEmpty *>(page.content()));
        QVERIFY(!page.table());
        page.setRows(pageRows({"a", "b"}));
        QVERIFY(page.table());
        QCOMPARE(page.sel(), (QSet<QString>{"a", "c"}));
        QCOMPARE(page.table()->sel(), (QSet<QString>{"a", "c"}));

        // A pick made in the table comes back to the page, which draws again.
        const int before = page.redraws;
        page.table()->setSel({QStringLiteral("b")});
        QCOMPARE(page.sel(), QSet<QString>{"b"});
        QCOMPARE(page.redraws, before + 1);
        // The same picks again change nothing.
        page.setSel({QStringLiteral("b")});
        QCOMPARE(page.redraws, before + 1);
    }

    // The search field and query() follow each other; each new text is told once.
    void searchBothWays()
    {
        MRouter router;
        ProbePage page(router, std::nullopt);
        page.setRows(pageRows({"1", "2", "12"}));
        auto *edit = page.findChild<MDeskSearch *>()->findChild<QLineEdit *>();
        edit->insert(QStringLiteral("1"));
        QCOMPARE(page.query(), QStringLiteral("1"));
        QCOMPARE(page.countText(), QStringLiteral("2/3"));
        QCOMPARE(page.statusText(), QStringLiteral("2"));
        page.setQuery(QStringLiteral("12"));
        QCOMPARE(page.findChild<MDeskSearch *>()->text(), QStringLiteral("12"));
        QCOMPARE(page.countText(), QStringLiteral("1/3"));
        page.setQuery(QStringLiteral("12"));
        QCOMPARE(page.queries, (QStringList{"1", "12"}));
        page.setQuery(QStringLiteral("zz"));
        QCOMPARE(static_cast<MDeskEmpty *>(page.content())->text(), QStringLiteral("אין שורות"));
    }

    // Loading, error, empty and table replace one another; a loading view or an
    // empty line already up stays (no flicker of a new one).
    // Each state's view takes the table area's place; the one it replaces is out
    // of sight at once (not painted beneath it while it waits to be deleted).
    void tableAreaStates()
    {
        MRouter router;
        ProbePage page(router, std::nullopt);
        page.resize(600, 400);
        page.show();
        QPointer<QWidget> loading = qobject_cast<MLoading *>(page.content());
        QVERIFY(loading);
        page.setRows(std::nullopt);
        QCOMPARE(page.content(), loading.data());

        page.fail(QStringLiteral("השרת אינו זמין"));
        QPointer<QWidget> error = qobject_cast<MError *>(page.content());
        QVERIFY(error);
        QVERIFY(static_cast<MError *>(error.data())->retryButton());
        QVERIFY(!loading || loading->isHidden());

        page.setRows(QList<PageRow>());
        QPointer<QWidget> empty = qobject_cast<MDeskEmpty *>(page.content());
        QVERIFY(empty);
        QVERIFY(!error || error->isHidden());
        page.setRows(QList<PageRow>());
        QCOMPARE(page.content(), empty.data());
        QVERIFY(empty->isVisible());

        page.setRows(pageRows({"a"}));
        QCOMPARE(page.content(), page.table());
        QVERIFY(page.table()->isVisible());
        QVERIFY(!empty || empty->isHidden());
        QCOMPARE(page.subText(), QStringLiteral("1"));
    }

    // A model that speaks while the page's children go reaches nothing.
    void goesDeafBeforeItsChildren()
    {
        MRouter router;
        auto *page = new ProbePage(router, std::nullopt);
        auto *child = new TalkingChild(page);
        int heard = 0;
        QObject::connect(child, &TalkingChild::spoke, page, [&heard] { ++heard; });
        const QPointer<ProbePage> alive(page);
        delete page;
        QVERIFY(!alive);
        QCOMPARE(heard, 0);
    }
};

PELVO_TEST_MAIN(TestDeskPage)
#include "tst_deskpage.moc"
