// The clients list over the demo business on the loopback test server: the rows
// a search and the inactive toggle show, sorting, the side panel's three forms,
// the CSV export into a temporary folder, the figures filling in, a failed load,
// the logo re-reads on a fake clock, and pictures in Hebrew and English, light and
// dark, under <build>/shots/clients/.

#include "Core/FakeClock.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/Money.h"
#include "Core/ui/clients/ClientsFigures.h"
#include "Core/ui/clients/ClientsListLogic.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskToggle.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Window/MSideNav.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace AppTest;
using namespace std::chrono_literals;

namespace {

// Keeps the order of the clients, so comparing the result with a list of ids checks the order as
// well as which clients are in it.
QStringList idsOf(const QList<Client> &clients)
{
    QStringList out;
    for (const Client &c : clients)
        out.append(c.id);
    return out;
}

// A snapshot of the side panel: the plain texts first, then each key and value joined as
// "key=value", so one contains() checks a label together with its figure. It has to be taken again
// after setSel().
QStringList panelTexts(const MClientsList &list)
{
    QStringList out;
    for (auto *t : list.frame()->panel()->findChildren<MText *>())
        out.append(t->text());
    for (auto *kv : list.frame()->panel()->findChildren<MDeskKV *>())
        out.append(kv->key() + u'=' + kv->value());
    return out;
}

// Matches the accessible name, the tooltip or the "title" property. With no match it returns the
// last button of the panel, and null only when the panel has no button, so the caller also checks
// what the click does.
MDeskPanelBtn *panelButton(const MClientsList &list, const QString &title)
{
    for (auto *b : list.frame()->panel()->findChildren<MDeskPanelBtn *>()) {
        if (b->accessibleName() == title || b->toolTip() == title || b->property("title").toString() == title)
            return b;
    }
    const auto all = list.frame()->panel()->findChildren<MDeskPanelBtn *>();
    return all.isEmpty() ? nullptr : all.last();
}

// Any other status, the empty one included, counts as active; longListRowsAndGroups() sends its
// active clients with an empty status.
bool archived(const Client &c)
{
    return c.status == u"archived";
}

} // namespace

// Each test builds its own fixture, router and list, so scripted answers and selections do not
// carry over. The file panel hooks belong to the whole process and are reset by cleanup().
class TestClientsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Runs after every test, a failed one too. The hooks set in searchToggleSortPanelCsv() hold
    // references to its locals and a pointer to its app, which are gone once it returns.
    void cleanup() { FilePanels::hooks() = {}; }

    // One list goes through all the steps, and each step leaves the state the next one counts on:
    // toggle off, search empty, no sorting, nothing selected.
    void searchToggleSortPanelCsv()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MClientsList list(*app, router);
        list.resize(1200, 700);
        list.show();
        // The rows need only the clients, but the balance sort and the debt lines further down
        // need every document, hence the wait for both.
        QVERIFY(until([&] { return list.model().clients().has_value() && list.figures().complete(); }));
        const QList<Client> all = *list.model().clients();
        QVERIFY(all.size() >= 15);

        // No search, toggle off: active clients only; on: inactive ones after them.
        QList<Client> rows = list.shown();
        QVERIFY(!rows.isEmpty());
        for (const Client &c : rows)
            QVERIFY(!archived(c));
        // The line under the title counts all clients, inactive ones too, while the status line
        // counts only the rows shown. Plain digits match here as long as the demo has fewer than
        // 1,000 clients, because larger counts are grouped (see countLine).
        QVERIFY(list.subText().contains(QString::number(all.size())));
        QVERIFY(list.statusText().startsWith(u"מוצגים " + QString::number(rows.size())));
        list.findChild<MDeskToggle *>()->click();
        QVERIFY(list.inactive());
        rows = list.shown();
        // With the toggle on nothing is filtered out, so the counts are equal, and the two ends of
        // the list show that the inactive clients follow the active ones.
        QCOMPARE(rows.size(), all.size());
        QVERIFY(archived(rows.last()) && !archived(rows.first()));
        // Off again, so that the search below finds the inactive client by its text and not
        // because of the toggle.
        list.setInactive(false);

        // A typed search finds an inactive client even with the toggle off.
        auto *edit = list.findChild<MDeskSearch *>()->findChild<QLineEdit *>();
        // The text goes in through the line edit, so the search field's own link to the list is
        // tested too. insert() adds at the cursor, hence the clear() before each new text.
        edit->insert(QStringLiteral("ברק"));
        QCOMPARE(idsOf(list.shown()), QStringList{"c-demo-13"});
        edit->clear();
        edit->insert(QStringLiteral("zzqq-nothing"));
        QVERIFY(qobject_cast<MDeskEmpty *>(list.content()));
        QCOMPARE(static_cast<MDeskEmpty *>(list.content())->text(), QStringLiteral("לא נמצאו לקוחות"));
        // While nothing matched, content() was the empty notice; clearing the search brings back
        // the table that the sorting below casts it to.
        edit->clear();

        // Sorting by balance: clients without an open amount first.
        auto *table = qobject_cast<MDeskTable *>(list.content());
        QVERIFY(table);
        // Sorting goes in steps on the same column: the first call sorts upwards, so a zero
        // balance is in row 0 and an open one in the last row, and after the third call no sort
        // column is set.
        table->sortBy(QStringLiteral("bal"));
        const QString firstRow = table->rowId(0);
        QCOMPARE(list.figures().stats().balanceOf(firstRow), Decimal());
        const QString lastRow = table->rowId(table->rowCount() - 1);
        QVERIFY(list.figures().stats().balanceOf(lastRow) > Decimal());
        table->sortBy(QStringLiteral("bal"));
        table->sortBy(QStringLiteral("bal")); // the third click: letter groups again
        QVERIFY(!table->sortId());

        // The panel: nothing picked, one client, two clients.
        QStringList panel = panelTexts(list);
        QVERIFY(panel.contains(QStringLiteral("בחרו לקוח כדי לראות את פרטיו")));
        QVERIFY(panel.contains(u"לקוחות מוצגים=" + QString::number(list.shown().size())));
        // The shown clients' debts, once the documents are read.
        int owing = 0;
        Decimal owed;
        // Works out the panel's two debt figures independently, from the shown clients only.
        // Balances of zero or less are left out of both: 100, 0 and -30 would give one owing
        // client and a sum of 100, not 70.
        for (const Client &c : list.shown()) {
            const Decimal b = list.figures().stats().balanceOf(c.id);
            if (b > Decimal()) {
                ++owing;
                owed += b;
            }
        }
        // Without a client in debt the two checks below would compare only zeros.
        QVERIFY(owing > 0);
        QVERIFY(panel.contains(u"עם יתרת חוב=" + QString::number(owing)));
        QVERIFY(panel.contains(u"סך יתרות החוב=" + money(owed, u"ILS")));
        list.setSel({QStringLiteral("c-demo-11")});
        panel = panelTexts(list);
        QVERIFY(panel.contains(QStringLiteral("Acme Israel Ltd")));
        QVERIFY(panel.contains(QStringLiteral("לקוח פעיל")));
        QVERIFY(list.figures().stats().balanceOf("c-demo-11") > Decimal()); // a dollar invoice is open
        QVERIFY(list.statusText().contains(u"נבחרו 1"));
        // The selection may hold ids that are not on screen. Three are set, but c-demo-13 is
        // inactive and the toggle is off, so pickedClients() returns two and the panel speaks of
        // two.
        list.setSel({QStringLiteral("c-demo-11"), QStringLiteral("c-demo-1"), QStringLiteral("c-demo-13")});
        QCOMPARE(list.pickedClients(list.shown()).size(), 2); // the inactive one is not shown
        panel = panelTexts(list);
        QVERIFY(panel.contains(QStringLiteral("נבחרו 2 לקוחות")));
        auto *cancel = panelButton(list, QStringLiteral("ביטול הבחירה"));
        QVERIFY(cancel);
        cancel->click();
        QVERIFY(list.sel().isEmpty());

        // The export goes through the save hook into a temporary folder.
        QTemporaryDir dir;
        QString suggested;
        FilePanels::hooks().model = app;
        // Answers in place of the save dialog: it notes the suggested name and returns the path to
        // write to.
        FilePanels::hooks().saveAt = [&](const QString &name) {
            suggested = name;
            return dir.filePath(name);
        };
        // The file is opened straight afterwards with no wait, so the export must have finished
        // writing when this call returns.
        list.exportCsv();
        QCOMPARE(suggested, QStringLiteral("clients.csv"));
        QFile file(dir.filePath(QStringLiteral("clients.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding and show
        // the Hebrew properly. Its three bytes are skipped before the text is split into lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("שם,מספר עוסק,דוא״ל,טלפון,עיר"));
        // A heading and one line for each shown client. This also rules out a line break at the
        // end of the file: for 10 clients the split must give 11 parts, and a closing break would
        // make it 12.
        QCOMPARE(lines.size(), list.shown().size() + 1);
    }

    // The list shows before the figures: until every page is in, a zero shows empty.
    void figuresFillIn()
    {
        Fixture f;
        f.server.on("GET", "/api/clients",
                    json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"},{"id":"c2","name":"בני","logoState":"none"}]})"));
        f.server.on("GET", "/api/documents",
                    json(R"({"documents":[{"id":"1","status":"issued","type":"tax_invoice","clientId":"c1","issueDate":"2024-05-01","total":"10"}],"more":true,"next":"p1"})"));
        // The first page names p1 as the next one, and the request for it is never answered. The
        // figures thus stay at one document read and incomplete for the whole test, with no race
        // against a second page.
        f.server.queue("GET", "/api/documents?limit=2000&before=p1", {ScriptedReply::never()});
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientsList list(app, router);
        QVERIFY(until([&] { return list.model().clients() && !list.figures().docs().isEmpty(); }));
        QVERIFY(!list.figures().complete());
        // c2 has no document on the first page, so its balance is zero so far, but the missing
        // page could still bring one. The cell stays blank, and only complete figures turn a zero
        // into the word for balanced.
        QCOMPARE(MClientsList::balanceText(list.figures().stats().balanceOf("c2"), list.figures().complete()), QString());
        QCOMPARE(MClientsList::balanceText(Decimal(), true), QStringLiteral("מאוזן"));
    }

    void failedLoadAndRetry()
    {
        Fixture f;
        // Queued answers are used in order: the first load gets the 503 with its message, the
        // retry gets the client.
        f.server.queue("GET", "/api/clients",
                       {ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין")),
                        json(R"({"clients":[{"id":"c1","name":"אבי","logoState":"none"}]})")});
        f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientsList list(app, router);
        QVERIFY(until([&] { return qobject_cast<MError *>(list.content()) != nullptr; }));
        auto *error = static_cast<MError *>(list.content());
        QCOMPARE(error->messageText()->text(), QStringLiteral("השרת אינו זמין"));
        QVERIFY(error->retryButton());
        error->retryButton()->click();
        // The retry replaces the error view by the table, so content() is asked anew and the error
        // pointer is not used after the click.
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(list.content()) != nullptr; }));
        QCOMPARE(list.shown().size(), 1);
    }

    // The count under the title, in each language, for one client and for more,
    // its digits grouped as every other count.
    void countLine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("clients");
        QTest::addColumn<QString>("count");
        QTest::newRow("one, Hebrew") << "he" << 1 << QStringLiteral("לקוח אחד");
        QTest::newRow("one, English") << "en" << 1 << QStringLiteral("1 client");
        QTest::newRow("three, English") << "en" << 3 << QStringLiteral("3 clients");
        QTest::newRow("1,200, Hebrew") << "he" << 1200 << QStringLiteral("1,200 לקוחות");
    }
    void countLine()
    {
        QFETCH(QString, lang);
        QFETCH(int, clients);
        QFETCH(QString, count);
        useLang(lang);
        // A failed check returns from the function early; the guard still brings Hebrew back,
        // which the texts expected in the other tests rely on.
        const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
        QStringList rows;
        // arg() replaces both %1 marks at once, so the first client gets the id c0 and a name
        // ending in 0.
        for (int i = 0; i < clients; ++i)
            rows.append(QStringLiteral("{\"id\":\"c%1\",\"name\":\"לקוח %1\",\"logoState\":\"none\"}").arg(i));
        const QByteArray body = QStringLiteral("{\"clients\":[%1]}").arg(rows.join(u',')).toUtf8();
        Fixture f;
        f.server.on("GET", "/api/clients", json(body));
        f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientsList list(app, router);
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(list.content()) != nullptr; }));
        QCOMPARE(list.subText(), count);
    }

    // A long list read from the server (decoded in the pool, in parts): the
    // table's rows and letter groups are those of the list's rules client by
    // client (the shown clients, grouped by firstLetter in the groups' order of
    // first rows), with the toggle off and on and for a query of a quote mark
    // alone (no search, yet it shows the inactive clients too).
    void longListRowsAndGroups()
    {
        // Pointed Hebrew, Latin, Arabic, a digit, a leading bracket and a name with no letter at
        // all. The test does not fix which group each belongs to, only that the table agrees with
        // firstLetter().
        const QStringList names = {QStringLiteral("אבי"),   QStringLiteral("acme"), QStringLiteral("3M"),
                                   QStringLiteral("שָׁלוֹם"), QStringLiteral("(דנה"), QStringLiteral("Ärzte"),
                                   QStringLiteral("محمد"),  QStringLiteral("---"),  QStringLiteral("ßen")};
        QStringList rows;
        // Nine names and every fifth client inactive: 9 and 5 share no factor, so each name occurs
        // both active and inactive, with 600 inactive clients in all. For i = 7 the name is "---
        // 7", the number 8, and 7 % 5 == 2 makes it archived.
        for (int i = 0; i < 3000; ++i) {
            rows.append(QStringLiteral(R"({"id":"c%1","number":%2,"name":"%3 %1","status":"%4","logoState":"none"})")
                            .arg(i)
                            .arg(i + 1)
                            .arg(names.at(i % names.size()), i % 5 == 2 ? QStringLiteral("archived") : QString()));
        }
        Fixture f;
        f.server.on("GET", "/api/clients", json(QStringLiteral(R"({"clients":[%1]})").arg(rows.join(u',')).toUtf8()));
        f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MClientsList list(app, router);
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(list.content()) != nullptr; }));
        const QList<Client> all = *list.model().clients();
        QCOMPARE(all.size(), 3000);
        // Rebuilds the expected rows from the list's own rules and compares them with the table. A
        // failed check inside returns from the lambda only, so the later states are still checked;
        // the text passed in tells them apart.
        const auto check = [&](const QString &what) {
            auto *table = qobject_cast<MDeskTable *>(list.content());
            QVERIFY2(table, qPrintable(what));
            const QList<Client> shown = shownClients(all, list.query(), list.inactive());
            // The hash has no order of its own, so the keys are kept apart in the order they first
            // occur. Shown clients A1, B1, A2 give the keys A, B and the rows A1, A2, B1.
            QStringList keys;
            QHash<QString, QStringList> grouped;
            for (const Client &c : shown) {
                const QString key = firstLetter(c.name);
                if (!grouped.contains(key))
                    keys.append(key);
                grouped[key].append(c.id);
            }
            QStringList expected;
            for (const QString &key : keys) {
                QVERIFY2(table->groupCount(key) == grouped.value(key).size(), qPrintable(what + u' ' + key));
                expected += grouped.value(key);
            }
            QStringList ids;
            for (int i = 0; i < table->rowCount(); ++i)
                ids.append(table->rowId(i));
            // Also catches a group the table has beyond the expected keys, since its rows would
            // appear among the ids.
            QVERIFY2(ids == expected, qPrintable(what));
        };
        check(QStringLiteral("active only"));
        list.setInactive(true);
        check(QStringLiteral("inactive too"));
        // With the toggle off, the inactive clients in the last check can only come from the
        // query.
        list.setInactive(false);
        list.findChild<MDeskSearch *>()->findChild<QLineEdit *>()->insert(QStringLiteral("\""));
        check(QStringLiteral("a quote mark"));
    }

    // While a logo is looked for the list is read every 12 s, at most 8 times.
    void logoRereads()
    {
        Fixture f;
        // Each answer differs (its number), so the screen sees every read arrive.
        auto reads = std::make_shared<std::atomic<int>>(0);
        // The handler holds its own share of the counter, because the fixture is declared earlier
        // and so outlives the local pointer.
        f.server.on("GET", "/api/clients", [reads](const RecordedRequest &) {
            const int n = ++*reads;
            return ScriptedReply::json(
                200, QStringLiteral(R"({"clients":[{"id":"c1","number":%1,"name":"אבי","logoState":"pending"}]})").arg(n).toUtf8());
        });
        f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        // The clock is not passed to anything, so it has to exist before the list starts its waits
        // and stay alive as long as the list.
        FakeClock clock;
        MRouter router;
        MClientsList list(app, router);
        // Gives 0 until the clients are in; the scripted answers count from 1, so 0 cannot be
        // mistaken for a read.
        const auto number = [&list] {
            const auto &clients = list.model().clients();
            return clients && !clients->isEmpty() ? clients->first().number : 0;
        };
        QVERIFY(until([&] { return number() > 0; }));
        const qint64 first = number();
        clock.advance(11s);
        // Lets a request sent too early reach the server before the number is compared; otherwise
        // the check could pass just by being quicker.
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(number(), first);
        clock.advance(1s);
        QVERIFY(until([&] { return number() == first + 1; }));
        // Each read is in before the next wait ends, so no two share a request.
        for (int i = 2; i <= MClientsList::LOGO_READS; ++i) {
            // Starts at 2 because the read after the first 12 s, above, was number 1; the loop
            // ends at first + LOGO_READS.
            clock.advance(12s);
            QVERIFY(until([&] { return number() == first + i; }));
        }
        // Time enough for five more waits of 12 s. The answers still say "pending", so only the
        // limit on the number of reads can keep the count where it is.
        clock.advance(60s);
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(number(), first + MClientsList::LOGO_READS);
    }

    // The first list is gone before the permission is taken away, and a second one is built
    // afterwards. What is tested is the button of a newly built list, not whether an open one
    // follows the change.
    void newClientButtonNeedsPermission()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        {
            MClientsList list(*app, router);
            QVERIFY(list.findChild<QWidget *>(QStringLiteral("newclient")));
            list.openNewClient();
            QVERIFY(list.newClientSheet());
        }
        std::optional<Me> me = app->me();
        me->permissions.remove(QStringLiteral("clients.edit"));
        AppModelTest::setMe(*app, me);
        MClientsList list(*app, router);
        QVERIFY(!list.findChild<QWidget *>(QStringLiteral("newclient")));
    }

    void defaultWindow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Hebrew") << QStringLiteral("he");
        QTest::newRow("English") << QStringLiteral("en");
    }

    // The list at the window's default size: each client's last document reads
    // whole, its kind and its date, and no other text of the page is cut.
    void defaultWindow()
    {
        QFETCH(QString, lang);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Set after readyDemo(), because signing in to the demo installs a string table of its
        // own.
        useLang(lang);
        const auto back = qScopeGuard([] { useLang(QStringLiteral("he")); });
        QWidget host;
        ViewkitTest::pageHost(host);
        MRouter router;
        auto *list = new MClientsList(*app, router, &host);
        // The space the page has in a window of default size: the full height, and the width
        // without the side navigation and one more pixel.
        host.resize(MMainWindow::WIDTH - MSideNav::WIDTH - 1, MMainWindow::HEIGHT);
        list->resize(host.size());
        host.show();
        QVERIFY(until([&] { return list->model().clients().has_value() && list->figures().complete(); }));
        QVERIFY(settle());
        MDeskTable *t = list->findChild<MDeskTable *>();
        QVERIFY(t);
        const int last = t->columnIndex(QStringLiteral("last"));
        // columnRect() is relative to the table's viewport, while the texts are gathered for the
        // whole host, so the column is moved into the host's coordinates.
        const QRectF column = t->columnRect(last).translated(QPointF(t->viewport()->mapTo(&host, QPoint(0, 0))));
        QStringList cut;
        int whole = 0;
        for (const ViewkitTest::DrawnText &d : ViewkitTest::drawnTexts(&host)) {
            if (!column.contains(d.seen.center()))
                continue;
            // An ellipsis (U+2026) marks a text that was shortened to fit.
            if (d.text.contains(QChar(0x2026)))
                cut.append(d.text);
            else
                ++whole;
        }
        // Guards against an empty pass: if no text were found in the column, the list of cut ones
        // would be empty as well.
        QVERIFY(whole > 5);
        const QString faults = ViewkitTest::layoutReport(&host, lang + QStringLiteral(" clients at the default size"));
        QVERIFY2(cut.isEmpty() && faults.isEmpty(), qPrintable(cut.join(u'\n') + u'\n' + faults));
    }

    // Saves one picture per look, with one client selected so that the panel shows its details,
    // and with complete figures so that no balance is blank. The test checks only that the files
    // are written and does not compare the pictures.
    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            MRouter router;
            MClientsList list(*app, router);
            list.resize(1200, 700);
            QVERIFY(until([&] { return list.model().clients().has_value() && list.figures().complete(); }));
            list.setSel({QStringLiteral("c-demo-11")});
            // The shipped table, in place of the one signing in to the demo installed.
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            QVERIFY(LookShots::grab(&list).save(
                ViewkitTest::shotsDir(QStringLiteral("clients")).filePath(u"list-" + look.tag() + u".png")));
        }
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file; its
// name has to follow the name of this file.
PELVO_TEST_MAIN(TestClientsScreen)
#include "tst_clientslist.moc"
