// The charges-due page on the loopback test server: which documents are open
// charges, their balances, lateness, order and shekel totals (a table), the older
// pages read before anything shows, a failed older read with its retry, the
// panel, opening with and without Alt, the row menu, and pictures under
// <build>/shots/lists/.

#include "Core/LocalDate.h"
#include "desktop/ListsTest.h"
#include "Core/data/DateTexts.h"
#include "Core/data/Money.h"
#include "Core/ui/docs/DocsModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/MDue.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

using namespace AppTest;

using namespace ListsTest;

namespace {

QString day(qint64 offset)
{
    return israelToday().plusDays(offset).toString();
}

QJsonObject doc(const QString &id, const QString &type, const QString &status, const QString &total,
                const QString &paid, QJsonObject extra = {})
{
    QJsonObject o{{"id", id}, {"type", type}, {"typeName", type == u"proforma" ? QStringLiteral("חשבון עסקה") : QStringLiteral("חשבונית מס")},
                  {"status", status}, {"clientName", QString(u"לקוח " + id)}, {"total", total}, {"paidTotal", paid},
                  {"number", id.mid(1).toInt()}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The first page and one older page.
QByteArray firstPage()
{
    QJsonArray list;
    list.append(doc("d1", "tax_invoice", "issued", "1000", "0", {{"dueDate", day(0)}, {"issueDate", day(-30)}}));
    list.append(doc("d2", "tax_invoice", "issued", "500", "100", {{"dueDate", day(-1)}, {"issueDate", day(-40)}}));
    list.append(doc("d3", "tax_invoice", "draft", "900", "0", {{"issueDate", day(-5)}}));
    list.append(doc("d4", "receipt", "issued", "900", "0", {{"issueDate", day(-5)}}));
    list.append(doc("d5", "tax_invoice", "issued", "700", "0", {{"issueDate", day(-3)}, {"openAmount", "0"}}));
    list.append(doc("d6", "proforma", "issued", "100", "0",
                    {{"issueDate", day(-10)}, {"currency", "USD"}, {"currencyRate", "3.5"}}));
    list.append(doc("d7", "tax_invoice", "issued", "300", "0", {}));
    return QJsonDocument(QJsonObject{{"documents", list}, {"more", true}, {"next", "p1"}}).toJson();
}

QByteArray olderPage()
{
    QJsonArray list;
    list.append(doc("d8", "tax_invoice", "issued", "2000", "500",
                    {{"dueDate", "soon"}, {"issueDate", day(-100)}}));
    list.append(doc("d9", "tax_invoice", "issued", "50", "80", {{"issueDate", day(-200)}}));
    return QJsonDocument(QJsonObject{{"documents", list}, {"more", false}}).toJson();
}

QStringList ids(const QList<Doc> &docs)
{
    QStringList out;
    for (const Doc &d : docs)
        out.append(d.id);
    return out;
}


} // namespace

class TestDuePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void rowsTotalsOlderPages()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", ScriptedReply::json(200, firstPage()));
        f.server.on("GET", "/api/documents?limit=2000&before=p1", ScriptedReply::json(200, olderPage()));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MDue page(app, router);
        page.resize(1200, 700);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));

        // Only issued payable documents with something open; without a date first,
        // then by due text; the older page's charges are in.
        const QList<Doc> rows = page.dueRows();
        QCOMPARE(ids(rows), (QStringList{"d7", "d6", "d2", "d1", "d8"}));
        const LocalDate today = israelToday();
        struct Case
        {
            QString id;
            Decimal open;
            qint64 late;
        };
        const QList<Case> cases{{"d7", Decimal(300), 0},
                                {"d6", Decimal(350), 10},
                                {"d2", Decimal(400), 1},
                                {"d1", Decimal(1000), 0},
                                {"d8", Decimal(1500), 100}};
        for (int i = 0; i < cases.size(); ++i) {
            QCOMPARE(rows[i].id, cases[i].id);
            QCOMPARE(MDue::openIls(rows[i]), cases[i].open);
            QCOMPARE(MDue::lateDays(rows[i], today), cases[i].late);
        }
        // Totals in shekels: due today is not late; the dollar charge at its rate.
        const QString sum = money(Decimal(3550), u"ILS");
        const QString late = money(Decimal(2250), u"ILS");
        QCOMPARE(page.statusText(), u"סה״כ פתוח " + sum + u"  ·  מתוכם באיחור " + late);
        QCOMPARE(page.subText(), QStringLiteral("5 מסמכים"));
        QVERIFY(kvs(page).contains(u"סה״כ פתוח=" + sum));
        QVERIFY(kvs(page).contains(u"מתוכם באיחור=" + late));

        auto *table = static_cast<MDeskTable *>(page.content());
        // The late chips count their days as the program counts them elsewhere
        // (and as the desktop widget does): one day, then days.
        int lateCol = -1;
        for (int c = 0; lateCol < 0 && c < table->columnCount(); ++c)
            if (table->columnTitle(c) == QStringLiteral("סטטוס"))
                lateCol = c;
        QVERIFY(lateCol >= 0);
        QCOMPARE(table->cellText(1, lateCol), QStringLiteral("באיחור 10 ימים"));
        QCOMPARE(table->cellText(2, lateCol), QStringLiteral("באיחור יום אחד"));

        // Sorting by balance goes by shekels.

        table->sortBy(QStringLiteral("bal"));
        QCOMPARE(table->rowId(0), QStringLiteral("d7"));
        QCOMPARE(table->rowId(1), QStringLiteral("d6"));

        // One picked: the balance in its own currency, the date lines, no "view" act.
        page.setSel({QStringLiteral("d6")});
        QStringList panel = kvs(page);
        QVERIFY(panel.contains(u"לתשלום עד=" + heDate(day(-10))));
        QVERIFY(panel.contains(u"סכום המסמך=" + money(Decimal(100), u"USD")));
        QVERIFY(!panel.join(u'|').contains(QStringLiteral("שולם=")));
        page.setSel({QStringLiteral("d8")});
        panel = kvs(page);
        QVERIFY(panel.contains(QStringLiteral("לתשלום עד=—")));
        QVERIFY(panel.contains(u"שולם=" + money(Decimal(500), u"ILS")));

        // Opening: Return here, Alt+Return in a new tab; the menu for one row.
        clickRow(table, QStringLiteral("d8"));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(router.current().top(), MScreen::of(MScreen::Kind::doc, QStringLiteral("d8")));
        QCOMPARE(router.tabs().size(), 1);
        QTest::keyClick(table, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(router.tabs().size(), 2);
    }

    // Nothing shows while the older pages are read; a failed read shows the error
    // box, and its retry reads on.
    void olderFailureAndRetry()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", ScriptedReply::json(200, firstPage()));
        f.server.queue("GET", "/api/documents?limit=2000&before=p1",
                       {ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין")),
                        ScriptedReply::json(200, olderPage())});
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MDue page(app, router);
        page.show();
        QVERIFY(until([&] { return page.olderError().has_value(); }));
        QVERIFY(page.dueRows().isEmpty());
        auto *error = qobject_cast<MError *>(page.content());
        QVERIFY(error);
        QCOMPARE(error->messageText()->text(), QStringLiteral("השרת אינו זמין"));
        error->retryButton()->click();
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
        QCOMPARE(page.dueRows().size(), 5);
    }

    // Leaving the page while an older page is still read: the model's read ends as
    // the page's children go, and nothing may redraw the page then.
    void leavingWhileOlderPagesAreRead()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", ScriptedReply::json(200, firstPage()));
        f.server.on("GET", "/api/documents?limit=2000&before=p1", ScriptedReply::never());
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        auto page = std::make_unique<MDue>(app, router);
        page->show();
        QVERIFY(until([&] { return page->model().loadingOlder(); }));
        QVERIFY(until([&] { return !f.server.requestsTo("GET", "/api/documents?limit=2000&before=p1").isEmpty(); }));
        page.reset();
        QCoreApplication::processEvents();
    }

    void noOpenCharges()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MDue page(app, router);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MDeskEmpty *>(page.content()) != nullptr; }));
        QCOMPARE(static_cast<MDeskEmpty *>(page.content())->text(), QStringLiteral("אין חיובים פתוחים"));
        QCOMPARE(page.subText(), QStringLiteral("0 מסמכים"));
        QVERIFY(kvs(page).contains(QStringLiteral("מסמכים=0")));
    }

    void shots()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", ScriptedReply::json(200, firstPage()));
        f.server.on("GET", "/api/documents?limit=2000&before=p1", ScriptedReply::json(200, olderPage()));
        QVERIFY(f.start());
        AppModel &app = f.make();
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            MRouter router;
            MDue page(app, router);
            page.resize(1200, 700);
            page.show();
            QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
            page.setSel({QStringLiteral("d2")});
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("lists")).filePath(u"due-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestDuePage)
#include "tst_due.moc"
