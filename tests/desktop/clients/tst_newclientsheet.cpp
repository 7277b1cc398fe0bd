// The new-client sheet over the demo business on the loopback test server: from
// typing a name to a created client with the registry's help, the number lookup
// and its warning, the checks in their order, the inactive twin's dialog and its
// reactivation, the occasional client, refusals and transport failures, and
// pictures in Hebrew and English, light and dark, under <build>/shots/clientextras/.

#include "Core/FakeClock.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/NewClientLogic.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QAccessible>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace AppTest;
using namespace std::chrono_literals;

namespace {

// The sheet over a layer, with the outcomes its opener would see.
struct SheetRig
{
    QWidget layer;
    MRouter router;
    QPointer<MNewClientSheet> sheet;
    QList<Client> saved;
    QList<Client> occasional;
    int closed = 0;

    SheetRig(AppModel &app, const QString &name, bool allowOccasional, bool tenant)
    {
        layer.resize(900, 900);
        layer.show();
        sheet = new MNewClientSheet(
            app, router, name, allowOccasional, tenant, [this] { ++closed; },
            [this](const Client &c) { saved.append(c); },
            allowOccasional ? MNewClientSheet::ClientFn([this](const Client &c) { occasional.append(c); })
                            : MNewClientSheet::ClientFn(),
            &layer);
        sheet->show();
    }
};

void focusName(MNewClientSheet &sheet)
{
    // Offscreen windows may not take the focus; the field reports it all the same.
    Q_EMIT sheet.nameField()->focusedChanged(true);
}

QList<RecordedRequest> registryAsks(TestServer &server)
{
    return server.requestsTo("GET", "/api/registry");
}

MRowButton *hitRow(MNewClientSheet &sheet, int i)
{
    const auto rows = sheet.suggestionsCard()->findChildren<MRowButton *>(QStringLiteral("hit"));
    return i < rows.size() ? rows.at(i) : nullptr;
}

} // namespace

class TestNewClientSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void registryHelpToCreatedClient()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        FakeClock clock;
        SheetRig rig(*app, QString(), false, true);
        MNewClientSheet &sheet = *rig.sheet;
        QCOMPARE(sheet.fields().kind, QStringLiteral("company"));
        QCOMPARE(sheet.fields().terms, 60);
        focusName(sheet);
        QVERIFY(sheet.nameFocused());

        // One letter never asks; two letters ask once the wait is over.
        sheet.nameField()->setText(QStringLiteral("א"));
        clock.advance(1s);
        QVERIFY(f.server.waitForIdle());
        QVERIFY(registryAsks(f.server).isEmpty());
        sheet.nameField()->setText(QStringLiteral("אורן"));
        clock.advance(300ms);
        QVERIFY(f.server.waitForIdle());
        QVERIFY(registryAsks(f.server).isEmpty());
        clock.advance(50ms);
        QVERIFY(until([&] { return sheet.hits().size() == 2; }));
        QCOMPARE(registryAsks(f.server).size(), 1);
        QCOMPARE(registryAsks(f.server).first().queryItem(QStringLiteral("q")), QStringLiteral("אורן"));
        QVERIFY(sheet.suggestionsCard()->isVisible());

        // Picking fills name, number and (the field being blank) the address.
        MRowButton *first = hitRow(sheet, 0);
        QVERIFY(first);
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(sheet.fields().name, QStringLiteral("אורן מערכות מידע בע״מ"));
        QCOMPARE(sheet.fields().tax, QStringLiteral("515234565"));
        QCOMPARE(sheet.fields().addr, QStringLiteral("הברזל 3, תל אביב"));
        QCOMPARE(sheet.nameField()->text(), sheet.fields().name);
        QVERIFY(sheet.hits().isEmpty());
        QVERIFY(!sheet.suggestionsCard()->isVisible());
        // The number it put in is looked up like a typed one; the entry is active.
        QVERIFY(until([&] { return registryAsks(f.server).size() == 2; }));
        QCOMPARE(registryAsks(f.server).last().queryItem(QStringLiteral("q")), QStringLiteral("515234565"));
        QVERIFY(f.server.waitForIdle());
        QVERIFY(!sheet.warning());
        clock.advance(1s);
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(registryAsks(f.server).size(), 2); // no search for the picked name

        // A malformed e-mail stops the save with its toast; nothing is sent.
        sheet.emailField()->setText(QStringLiteral("office@oren"));
        sheet.emailField()->setText(QStringLiteral("office@oren-.co.il"));
        sheet.save();
        QCOMPARE(app->toast()->text, QStringLiteral("כתובת הדוא״ל אינה תקינה."));
        QVERIFY(!sheet.busy());
        sheet.emailField()->setText(QStringLiteral(" office@oren.co.il "));
        sheet.phoneField()->setText(QStringLiteral("03-5551234"));
        const ChangeLog changes(*app);
        QTest::mouseClick(sheet.mainButton(), Qt::LeftButton);
        QVERIFY(sheet.busy());
        sheet.save(); // a second press while saving does nothing
        QVERIFY(until([&] { return rig.saved.size() == 1; }));
        QVERIFY(!sheet.busy());
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 1);
        const QJsonObject sent = f.server.requestsTo("POST", "/api/clients").first().json();
        QCOMPARE(sent.value("name").toString(), QStringLiteral("אורן מערכות מידע בע״מ"));
        QCOMPARE(sent.value("taxId").toString(), QStringLiteral("515234565"));
        QCOMPARE(sent.value("email").toString(), QStringLiteral("office@oren.co.il"));
        QCOMPARE(sent.value("paymentTermsDays").toInteger(), 60);
        const Client made = rig.saved.first();
        QVERIFY(made.id.startsWith(u"c-new-"));
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1);
        // The twin check read the full list first.
        QVERIFY(!f.server.requestsTo("GET", "/api/clients?status=all").isEmpty());
    }

    void numberLookupWarnsAndChecksInOrder()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        SheetRig rig(*app, QString(), false, true);
        MNewClientSheet &sheet = *rig.sheet;

        // Nine digits typed with a dash, the name blank: the entry fills the form
        // and, not being active, leaves its warning.
        sheet.taxField()->setText(QStringLiteral("512-554437"));
        QVERIFY(until([&] { return sheet.warning().has_value(); }));
        QCOMPARE(*sheet.warning(), QStringLiteral("לפי רשם החברות, אורנים לוגיסטיקה בע״מ במצב \"מחוקה\""));
        // Drawn in red under the number, and told to a reader as it shows.
        const QList<MText *> lines = sheet.findChildren<MText *>();
        const auto warned = std::find_if(lines.cbegin(), lines.cend(),
                                         [&](MText *t) { return t->isVisible() && t->text() == *sheet.warning(); });
        QVERIFY(warned != lines.cend());
        QCOMPARE(QAccessible::queryAccessibleInterface(*warned)->role(), QAccessible::Notification);
        QCOMPARE(sheet.fields().name, QStringLiteral("אורנים לוגיסטיקה בע״מ"));
        // A name already typed stays; an active number clears the warning.
        sheet.nameField()->setText(QStringLiteral("שם משלי"));
        sheet.taxField()->setText(QStringLiteral("580123453"));
        QVERIFY(until([&] { return !sheet.warning().has_value(); }));
        QCOMPARE(sheet.fields().name, QStringLiteral("שם משלי"));

        // Blank name first (its toast only, even with a bad e-mail as well).
        sheet.nameField()->setText(QStringLiteral("   "));
        sheet.emailField()->setText(QStringLiteral("x y@z"));
        sheet.save();
        QCOMPARE(app->toast()->text, QStringLiteral("שם הלקוח הוא שדה חובה."));
        // A bad identity number of a private person: no toast, the field's line.
        sheet.nameField()->setText(QStringLiteral("דנה לוי"));
        sheet.kindSelect()->setValue(QStringLiteral("individual"));
        sheet.taxField()->setText(QStringLiteral("123456789"));
        const qint64 toastBefore = app->toast()->id;
        sheet.save();
        QCOMPARE(app->toast()->id, toastBefore);
        QVERIFY(sheet.taxLeft());
        QCOMPARE(sheet.taxField()->below(), std::optional<QString>(QStringLiteral("מספר לא תקין")));
        QCOMPARE(sheet.taxField()->field()->caption()->text(), QStringLiteral("ת״ז"));
        // The same text abroad passes and is sent as typed.
        sheet.kindSelect()->setValue(QStringLiteral("foreign"));
        QVERIFY(!sheet.taxField()->below());
        sheet.emailField()->setText(QString());
        sheet.taxField()->setText(QStringLiteral(" 123456789 "));
        sheet.save();
        QVERIFY(until([&] { return rig.saved.size() == 1; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").last().json().value("taxId").toString(),
                 QStringLiteral("123456789"));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").last().json().value("kind").toString(),
                 QStringLiteral("foreign"));
        QVERIFY(f.server.requestsTo("POST", "/api/clients").size() == 1);
    }

    void inactiveTwinDialogAndWake()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        SheetRig rig(*app, QString(), false, true);
        MNewClientSheet &sheet = *rig.sheet;
        sheet.nameField()->setText(QStringLiteral("נגריה חדשה"));
        // Typed without its leading digit's padding the canonical form still matches.
        sheet.taxField()->setText(QStringLiteral("514118785"));
        sheet.save();
        QVERIFY(until([&] { return sheet.asleep().has_value(); }));
        QCOMPARE(sheet.asleep()->id, QStringLiteral("c-demo-15"));
        QVERIFY(!sheet.busy());
        QVERIFY(sheet.asleepLayer() && sheet.asleepLayer()->isVisible());
        QVERIFY(f.server.requestsTo("POST", "/api/clients").isEmpty());
        const auto *text = sheet.asleepLayer()->findChild<QLabel *>(QStringLiteral("asleeptext"));
        QVERIFY(text);
        QVERIFY(text->text().contains(QStringLiteral("514118785")));
        QVERIFY(text->text().contains(QStringLiteral("נגריית העמק")));

        // Escape closes the dialog, not the sheet; saving again shows it again.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.asleep());
        QCOMPARE(rig.closed, 0);
        sheet.save();
        QVERIFY(until([&] { return sheet.asleep().has_value(); }));
        QVERIFY(sheet.wakeButton());

        // A refused reactivation shows the server's words in the dialog.
        f.server.queue("POST", "/api/clients/c-demo-15/activate",
                       {ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה."))});
        QTest::mouseClick(sheet.wakeButton(), Qt::LeftButton);
        QVERIFY(sheet.waking());
        QVERIFY(until([&] { return !sheet.waking(); }));
        QCOMPARE(sheet.wakeError(), QStringLiteral("אין הרשאה."));
        // A reader is told of the refusal as it shows.
        const QList<MText *> shown = sheet.findChildren<MText *>();
        const auto refusal = std::find_if(shown.cbegin(), shown.cend(),
                                          [](MText *t) { return t->isVisible() && t->text() == u"אין הרשאה."; });
        QVERIFY(refusal != shown.cend());
        QCOMPARE(QAccessible::queryAccessibleInterface(*refusal)->role(), QAccessible::Notification);
        QVERIFY(sheet.asleep());

        const ChangeLog changes(*app);
        QTest::mouseClick(sheet.wakeButton(), Qt::LeftButton);
        QVERIFY(until([&] { return rig.closed == 1; }));
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1);
        QCOMPARE(app->toast()->text, QStringLiteral("הלקוח פעיל שוב"));
        QCOMPARE(app->toast()->action, std::optional<QString>(QStringLiteral("הצגה")));
        QVERIFY(rig.saved.isEmpty());
        app->toastAction();
        QCOMPARE(rig.router.current().stack.last(), MScreen::client(QStringLiteral("c-demo-15")));
    }

    void failuresKeepTheForm()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        SheetRig rig(*app, QStringLiteral("לקוח בדיקה"), false, true);
        MNewClientSheet &sheet = *rig.sheet;
        QCOMPARE(sheet.nameField()->text(), QStringLiteral("לקוח בדיקה"));

        // A refusal: its message after the lead-in; nothing is remembered.
        f.server.queue("POST", "/api/clients",
                       {ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("השם תפוס."))});
        sheet.save();
        QVERIFY(until([&] { return !sheet.busy(); }));
        QCOMPARE(app->toast()->text, QStringLiteral("הלקוח לא נשמר: השם תפוס."));
        // A server fault: the same toast; pressing again makes exactly one client.
        f.server.queue("POST", "/api/clients",
                       {ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת עמוס."))});
        sheet.save();
        QVERIFY(until([&] { return !sheet.busy() && app->toast()->text.contains(u"השרת עמוס."); }));
        QCOMPARE(sheet.fields().name, QStringLiteral("לקוח בדיקה"));
        QVERIFY(rig.saved.isEmpty());
        sheet.save();
        QVERIFY(until([&] { return rig.saved.size() == 1; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 3);

        // A save outlives its sheet: the opener still hears of it.
        SheetRig late(*app, QStringLiteral("לקוח מאוחר"), false, true);
        late.sheet->save();
        delete late.sheet.data();
        QVERIFY(until([&] { return late.saved.size() == 1; }));

        // The server out of reach: the save says so, and the form keeps what was typed.
        SheetRig away(*app, QStringLiteral("לקוח בלי רשת"), false, true);
        const qint64 toastBefore = app->toast() ? app->toast()->id : 0;
        f.server.stop();
        away.sheet->save();
        QVERIFY(until([&] { return !away.sheet->busy(); }));
        QVERIFY(app->toast() && app->toast()->id != toastBefore);
        QVERIFY2(app->toast() && app->toast()->text.startsWith(u"הלקוח לא נשמר:"),
                 qPrintable(app->toast() ? app->toast()->text : QStringLiteral("no toast")));
        QCOMPARE(away.sheet->fields().name, QStringLiteral("לקוח בלי רשת"));
        QVERIFY(away.saved.isEmpty());
    }

    void occasionalClient()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        SheetRig rig(*app, QString(), true, true);
        MNewClientSheet &sheet = *rig.sheet;
        QVERIFY(!sheet.tenantOk()); // never from the wizard
        QVERIFY(sheet.occSwitch());
        QTest::mouseClick(sheet.occSwitch(), Qt::LeftButton);
        QVERIFY(sheet.occasional());
        QVERIFY(sheet.kindSelect()->isHidden());
        QVERIFY(sheet.contactField()->isHidden());
        QVERIFY(sheet.addrField()->isHidden());
        QCOMPARE(sheet.mainButton()->title(), QStringLiteral("המשך"));
        QCOMPARE(sheet.taxField()->field()->caption()->text(), QStringLiteral("מספר עוסק"));

        sheet.nameField()->setText(QStringLiteral("קונה חד-פעמי"));
        sheet.save();
        QVERIFY(until([&] { return rig.occasional.size() == 1; }));
        const QJsonObject sent = f.server.requestsTo("POST", "/api/clients").last().json();
        QCOMPARE(sent.value("occasional").toBool(), true);
        QVERIFY(rig.saved.isEmpty());
        // No twin check for an occasional client.
        QVERIFY(f.server.requestsTo("GET", "/api/clients?status=all").size() <= 1);

        // Details of a listed client: the server picks it and the toast says so.
        const QList<Client> all = Async::waitFor(apiOf<ClientsApi>(*app).clients());
        const auto listed = std::find_if(all.begin(), all.end(), [](const Client &c) {
            return !c.taxId.isEmpty() && c.status != u"archived" && !clientIdBad(c.taxId, true, true);
        });
        QVERIFY(listed != all.end());
        sheet.taxField()->setText(listed->taxId);
        sheet.save();
        QVERIFY(until([&] { return rig.saved.size() == 1; }));
        QCOMPARE(rig.saved.first().id, listed->id);
        QCOMPARE(app->toast()->text, listed->name + QStringLiteral(" כבר ברשימת הלקוחות, והוא נבחר"));
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            {
                FakeClock clock;
                SheetRig rig(*app, QString(), false, true);
                rig.layer.resize(700, 980);
                focusName(*rig.sheet);
                rig.sheet->nameField()->setText(QStringLiteral("אורן"));
                clock.advance(400ms);
                QVERIFY(until([&] { return rig.sheet->hits().size() == 2; }));
                QVERIFY(LookShots::grab(&rig.layer).save(ViewkitTest::shotsDir(QStringLiteral("clientextras"))
                                                             .filePath(u"newclient-" + look.tag() + u".png")));
            }
            {
                SheetRig rig(*app, QString(), false, true);
                rig.layer.resize(700, 900);
                rig.sheet->nameField()->setText(QStringLiteral("נגריה חדשה"));
                rig.sheet->taxField()->setText(QStringLiteral("514118785"));
                rig.sheet->save();
                QVERIFY(until([&] { return rig.sheet->asleep().has_value(); }));
                QVERIFY(LookShots::grab(&rig.layer).save(ViewkitTest::shotsDir(QStringLiteral("clientextras"))
                                                             .filePath(u"newclient-twin-" + look.tag() + u".png")));
            }
        }
    }
};

PELVO_TEST_MAIN(TestNewClientSheet)
#include "tst_newclientsheet.moc"
