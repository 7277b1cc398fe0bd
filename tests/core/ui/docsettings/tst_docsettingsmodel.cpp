// The document settings model's series save as the series sheet runs it, over the
// loopback server: saved, refused in the server's words, a digit count that does
// not read (nothing sent), an answer that never came (the series read again tell
// whether it was kept, every screen told to read again), each told once with the
// series' type; the model going mid-write: the save still ends with its toast, and
// tells nobody; a design change answered after another business opened, over the
// demo, leaving that business's design.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docsettings/DocSettingsModel.h"
#include "tests/TestMain.h"

#include <memory>

using namespace ModelTest;

namespace {

bool settingsReady(Fixture &f)
{
    if (!f.start())
        return false;
    scriptOpening(f.server);
    f.server.on("GET", "/api/numbering", json(R"({"series":[]})"));
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready; });
}

Series invoices()
{
    Series s;
    s.type = QStringLiteral("tax_invoice");
    s.typeName = QStringLiteral("חשבונית מס");
    s.digits = 4;
    return s;
}

} // namespace

class TstDocSettingsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void seriesSaveEnds_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("readAgain"); // a change announced: the screens showing it read again
        QTest::addColumn<bool>("held");      // the series read after the save hold it
        const ScriptedReply fine = json(R"({"series":{"type":"tax_invoice","prefix":"A","digits":5,"nextNumber":1}})");
        QTest::newRow("saved") << "5" << fine << true << 1 << "המספור נשמר" << true << false;
        QTest::newRow("refused") << "5" << ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("המספור נעול"))
                                 << false << 1 << "המספור נעול" << false << false;
        QTest::newRow("digits that do not read") << "x" << fine << false << 0 << "מספר הספרות אינו תקין" << false
                                                 << false;
        // An answer that never came: the series are read again, and tell.
        QTest::newRow("no answer, not kept") << "5" << ScriptedReply::closeConnection() << false << 1
                                             << "לא נשמר. אפשר לנסות שוב." << true << false;
        QTest::newRow("no answer, kept") << "5" << ScriptedReply::closeConnection() << true << 1 << "המספור נשמר"
                                         << true << true;
    }
    void seriesSaveEnds()
    {
        QFETCH(QString, digits);
        QFETCH(ScriptedReply, answer);
        QFETCH(bool, saved);
        QFETCH(int, sent);
        QFETCH(QString, toast);
        QFETCH(bool, readAgain);
        QFETCH(bool, held);
        Fixture f;
        QVERIFY(settingsReady(f));
        f.server.queue("PUT", "/api/numbering/tax_invoice", {answer});
        if (held)
            f.server.queue("GET", "/api/numbering",
                           {json(R"({"series":[{"type":"tax_invoice","prefix":"A","digits":5,"nextNumber":1}]})")});
        auto m = std::make_unique<DocSettingsModel>(*f.model);
        QStringList told;
        QObject sheet;
        connect(m.get(), &DocSettingsModel::seriesSaveEnded, &sheet,
                [&told](const QString &type, bool ok) { told << type + u':' + QString::number(ok); });
        const ChangeLog changes(*f.model);
        m->runSaveSeries(invoices(), QStringLiteral("A"), digits, QStringLiteral("1"));
        QVERIFY(until([&] { return !told.isEmpty(); }));
        QCOMPARE(told, QStringList{u"tax_invoice:" + QString::number(saved)});
        QCOMPARE(f.count("PUT", "/api/numbering/tax_invoice"), sent);
        QCOMPARE(toastText(*f.model), toast);
        QCOMPARE(changes.total() > 0, readAgain);
        QVERIFY(f.server.waitForIdle());
        QVERIFY(settle()); // the series read again after a save ends before the model goes
    }

    // The page goes with its model while the save is on the wire: the save ends on
    // its own with its toast, and tells nobody.
    void modelGoneMidWrite()
    {
        Fixture f;
        QVERIFY(settingsReady(f));
        f.server.queue("PUT", "/api/numbering/tax_invoice", {ScriptedReply::never()});
        auto m = std::make_unique<DocSettingsModel>(*f.model);
        int told = 0;
        QObject sheet;
        connect(m.get(), &DocSettingsModel::seriesSaveEnded, &sheet, [&told] { ++told; });
        m->runSaveSeries(invoices(), QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("1"));
        QVERIFY(until([&] { return f.count("PUT", "/api/numbering/tax_invoice") == 1; }));
        m.reset();
        QVERIFY(f.server.respond(f.server.requestsTo("PUT", "/api/numbering/tax_invoice").last().index,
                                 json(R"({"series":{"type":"tax_invoice","prefix":"A","digits":5,"nextNumber":1}})")));
        QVERIFY(until([&] { return toastIs(*f.model, QStringLiteral("המספור נשמר")); }));
        QVERIFY(settle());
        QCOMPARE(told, 0);
    }

    // The design (or a document type's texts) changed on a slow server, the user
    // switching business before the answer comes (the demo takes the change in the
    // business it was sent in): the answer, that business's design, does not take the
    // place of the design of the business now open, which its documents and the
    // settings show.
    void designAnsweredAfterTheSwitchLeavesTheOpenBusinesssDesign_data()
    {
        QTest::addColumn<bool>("texts"); // a text typed, else the accent colour changed
        QTest::newRow("accent") << false;
        QTest::newRow("texts") << true;
    }
    void designAnsweredAfterTheSwitchLeavesTheOpenBusinesssDesign()
    {
        QFETCH(bool, texts);
        Fixture f;
        const QString left = QString::fromLatin1(DemoService::SECOND_BUSINESS);
        const QString open = QString::fromLatin1(DemoService::FIRST_BUSINESS);
        AppModel *app = readyDemoIn(f, left);
        QVERIFY(app);
        auto m = std::make_unique<DocSettingsModel>(*app);
        m->attach();
        QVERIFY(until([&] { return m->design().has_value() && f.server.waitForIdle(); }));
        settle();
        const QString accent = QStringLiteral("#123456");
        QVERIFY(m->design()->accent != accent);
        const QByteArray target = texts ? "/api/design/texts/" : "/api/design";
        f.server.holdAnswers("PUT", target);
        if (texts)
            m->setText(DocSettingsModel::Field::Footer, QStringLiteral("תודה שבחרתם בנו"));
        else
            m->change([&](Design &d) { d.accent = accent; });
        QVERIFY(until([&] { return f.server.heldAnswers().size() == 1; }));

        BusinessStore::of(*app).switchBusiness(open);
        // The settings page goes with the business it showed, its save going on.
        QVERIFY(until([&] { return BusinessStore::of(*app).openBusinessId() != left; }));
        m.reset();
        QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).openBusinessId() == open; }));
        QVERIFY(f.server.waitForIdle());
        settle();
        const QString shown = BusinessStore::of(*app).design().accent;
        const QList<DocText> shownTexts = BusinessStore::of(*app).design().texts;
        QVERIFY(shown != accent);

        QCOMPARE(f.server.releaseHeld(), 1);
        QVERIFY(settle());
        QCOMPARE(BusinessStore::of(*app).design().accent, shown);
        QVERIFY(BusinessStore::of(*app).design().texts == shownTexts);
        QCOMPARE(f.server.madeBy("PUT", texts ? QByteArray("/api/design/texts/*") : target), 1);
    }

    // A series' numbering saved on a slow server, the user switching business before
    // the answer comes: the answer, saved or lost, is of the business left, and
    // nothing of it is told, nor its series read, in the business now open.
    void numberingAnsweredAfterTheSwitchTellsNothing_data()
    {
        QTest::addColumn<int>("status"); // the answer written then: 0 as the demo gave it
        QTest::newRow("saved") << 200;
        QTest::newRow("refused") << 0; // the business left has issued its invoices
        QTest::newRow("answer lost") << 502;
    }
    void numberingAnsweredAfterTheSwitchTellsNothing()
    {
        QFETCH(int, status);
        Fixture f;
        const QString left = QString::fromLatin1(DemoService::SECOND_BUSINESS);
        const QString open = QString::fromLatin1(DemoService::FIRST_BUSINESS);
        AppModel *app = readyDemoIn(f, left);
        QVERIFY(app);
        auto m = std::make_unique<DocSettingsModel>(*app);
        f.server.holdAnswers("PUT", "/api/numbering/");
        m->runSaveSeries(invoices(), QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("1"));
        QVERIFY(until([&] { return f.server.heldAnswers().size() == 1; }));
        const int index = f.server.heldAnswers().constFirst();

        BusinessStore::of(*app).switchBusiness(open);
        // The settings page goes with the business it showed, its save going on.
        QVERIFY(until([&] { return BusinessStore::of(*app).openBusinessId() != left; }));
        m.reset();
        const QString switched = QStringLiteral("עברת לעסק סטודיו הדגמה");
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).openBusinessId() == open && toastIs(*app, switched);
        }));
        QVERIFY(f.server.waitForIdle());
        settle();
        const int reads = f.count("GET", "/api/numbering");

        if (status == 0)
            QCOMPARE(f.server.releaseHeld(), 1);
        else if (status == 200)
            QVERIFY(f.server.respond(index, json(R"({"series":{"type":"tax_invoice","prefix":"A","digits":5,"nextNumber":1}})")));
        else
            QVERIFY(f.server.respond(index, ScriptedReply::error(status, "server", "x")));
        QVERIFY(settle());
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(toastText(*app), switched);
        QCOMPARE(f.count("GET", "/api/numbering"), reads);
        QCOMPARE(f.count("PUT", "/api/numbering/*"), 1);
    }
};

PELVO_TEST_MAIN(TstDocSettingsModel)
#include "tst_docsettingsmodel.moc"
