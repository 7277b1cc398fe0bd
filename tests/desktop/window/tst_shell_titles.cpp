// The tab and the top bar of a record's screen name the record once it is read, in
// Hebrew and in English, over the demo business: a client's page by the client's
// name, a document's page by its type and number (as the editor names the one it
// makes), rather than the generic titles of their kinds. A reader hears the new
// name too: the tab's, told when it comes, and its close button's.

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MTabBar.h"
#include "Desktop/Window/MTabItem.h"
#include "Desktop/Window/MTopBar.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace AppTest;

class TestShellTitles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void recordScreensNameTheirRecord_data();
    void recordScreensNameTheirRecord();
};

void TestShellTitles::recordScreensNameTheirRecord_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("client"); // the client's page, else the document's
    QTest::newRow("client he") << "he" << true;
    QTest::newRow("client en") << "en" << true;
    QTest::newRow("document he") << "he" << false;
    QTest::newRow("document en") << "en" << false;
}

void TestShellTitles::recordScreensNameTheirRecord()
{
    QFETCH(QString, lang);
    QFETCH(bool, client);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    app->chooseLang(lang);
    QVERIFY(until([&] { return I18n::lang() == lang; }));
    const DocPage docs = Async::waitFor(apiOf<DocsApi>(*app).documents());
    const auto issued = std::find_if(docs.items.cbegin(), docs.items.cend(), [](const Doc &d) {
        return d.status == u"issued" && d.type == u"tax_invoice" && d.number && d.clientId;
    });
    QVERIFY(issued != docs.items.cend());

    MScreen screen = MScreen::doc(issued->id);
    QString expected = I18n::t(issued->typeName) + QStringLiteral(" | ") + QString::number(*issued->number);
    if (client) {
        const std::optional<Client> c = Async::waitFor(apiOf<ClientsApi>(*app).clientOrNull(*issued->clientId));
        QVERIFY(c && !c->name.isEmpty());
        screen = MScreen::of(MScreen::Kind::client, *issued->clientId);
        expected = c->name;
    }
    QVERIFY(expected != screen.title());
    if (lang == u"en")
        QVERIFY(!expected.contains(QStringLiteral("חשבונית")));

    MRouter router;
    MShell shell(*app, router);
    shell.resize(1280, 820);
    shell.show();
    // The names a reader is told of tabs (no bridge runs here: the test hears in its place).
    QStringList told;
    KitAccess::listener() = [&](QAccessibleEvent *event) {
        if (event->type() == QAccessible::NameChanged && qobject_cast<MTabItem *>(event->object()))
            told.append(event->accessibleInterface()->text(QAccessible::Name));
    };
    const auto deaf = qScopeGuard([] { KitAccess::listener() = nullptr; });
    router.go(screen);
    QVERIFY(until([&] { return router.title(router.current()) == expected; }));
    QCOMPARE(shell.topBar()->titleText(), expected);
    const QList<MTabItem *> &tabs = shell.tabBar()->items();
    const auto tab = std::find_if(tabs.cbegin(), tabs.cend(), [&](const MTabItem *t) { return t->shownTitle() == expected; });
    QVERIFY(tab != tabs.cend());
    QCOMPARE(QAccessible::queryAccessibleInterface(*tab)->text(QAccessible::Name), expected);
    QVERIFY2(told.contains(expected), qPrintable(told.join(u'|')));
    QCOMPARE(QAccessible::queryAccessibleInterface((*tab)->closeButton())->text(QAccessible::Name),
             I18n::t(QStringLiteral("סגירת הלשונית")) + u' ' + expected);
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestShellTitles)
#include "tst_shell_titles.moc"
