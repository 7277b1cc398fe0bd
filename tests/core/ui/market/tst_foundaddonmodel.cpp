// An area switched on over the loopback server, from the search (its model shows
// the add-on switching while the write runs, one switch at a time) and from a card
// (AddonSwitch): on with its toast and told done, refused in the server's words or
// the fallback, or of unknown outcome (said so, and a change announced so the
// screens read again); a card's cancelled switch and the search's going mid-write
// telling nothing.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/market/AddonSwitch.h"
#include "Core/ui/market/FoundAddonModel.h"
#include "tests/TestMain.h"

#include <QPointer>
#include <QSignalSpy>

using namespace ModelTest;

namespace {

// A user who may switch both areas on; both off.
bool readyToSwitch(Fixture &f)
{
    if (!f.start())
        return false;
    scriptOpening(f.server, R"({"userId":"u1","email":"dana@example.com","businessId":"b1","rentals":true,"lawyers":true,)"
                            R"("permissions":["documents.view","settings.business"]})");
    f.server.on("GET", "/api/cases", json("{}"));
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready && m.me(); });
}

FoundAddon lawyersOf(AppModel &app)
{
    for (const FoundAddon &a : FoundAddon::all(app))
        if (a.id == u"lawyers")
            return a;
    return {};
}

} // namespace

class TstFoundAddonModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    // Each outcome through the search's model and through a card's flow
    // (AddonSwitch), which toasts its own words on success.
    void switchOutcomes_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<ScriptedReply>("answer");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("readAgain"); // a change announced: the screens showing it read again
        for (const bool card : {false, true}) {
            const auto row = [card](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", card ? "card" : "search", name) << card;
            };
            row("on") << json(R"({"on":true})") << true << "תיקים נוסף לתפריט" << true;
            row("refused") << ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה")) << false
                           << "אין הרשאה" << false;
            row("refused without words") << ScriptedReply::error(422, QStringLiteral("bad"), QStringLiteral(" ")) << false
                                         << "לא נשמר. אפשר לנסות שוב." << false;
            row("no answer") << ScriptedReply::closeConnection() << false << "ייתכן שהפעולה נרשמה: בודקים…" << true;
        }
    }
    void switchOutcomes()
    {
        QFETCH(bool, card);
        QFETCH(ScriptedReply, answer);
        QFETCH(bool, added);
        QFETCH(QString, toast);
        QFETCH(bool, readAgain);
        Fixture f;
        QVERIFY(readyToSwitch(f));
        AppModel &app = *f.model;
        const FoundAddon lawyers = lawyersOf(app);
        QVERIFY(lawyers.addable);
        f.server.queue("PUT", "/api/cases/switch", {answer});
        const ChangeLog changes(app);
        if (card) {
            QList<bool> ended;
            AppModel *model = &app;
            Async::waitFor(AddonSwitch::run(
                app, [model] { return AppStores::of(*model).cases().setLawyersOn(true); }, QStringLiteral("תיקים נוסף לתפריט"),
                [&ended](bool ok) { ended.append(ok); }));
            QCOMPARE(ended, QList<bool>{added});
        } else {
            ModelPtr<FoundAddonModel> m(new FoundAddonModel(app));
            QSignalSpy told(m.get(), &FoundAddonModel::added);
            m->add(lawyers);
            QCOMPARE(m->adding(), std::optional<QString>(QStringLiteral("lawyers")));
            // One switch at a time: another press while it runs sends nothing.
            m->add(lawyers);
            QVERIFY(until([&] { return !m->adding(); }));
            QCOMPARE(told.size(), added ? 1 : 0);
            if (added)
                QCOMPARE(told.first().first().toString(), QStringLiteral("lawyers"));
        }
        QCOMPARE(f.count("PUT", "/api/cases/switch"), 1);
        QCOMPARE(toastText(app), toast);
        QCOMPARE(BusinessStore::of(app).lawyersOn(), added);
        QCOMPARE(changes.total() > 0, readAgain);
        QVERIFY(f.server.waitForIdle());
    }

    // A card's switch cancelled says nothing, and tells the card it was not done.
    void cardCancelledSaysNothing()
    {
        Fixture f;
        QVERIFY(readyToSwitch(f));
        QList<bool> ended;
        Async::waitFor(AddonSwitch::run(
            *f.model, []() -> Task<void> { throw CancelledError(); co_return; }, QStringLiteral("נוסף"),
            [&ended](bool ok) { ended.append(ok); }));
        QCOMPARE(ended, QList<bool>{false});
        QCOMPARE(toastText(*f.model), QStringLiteral("<none>"));
    }

    // The search goes while the switch is on the wire: the model goes once the write
    // has ended, and nothing is told to the search.
    void searchGoneMidWrite()
    {
        Fixture f;
        QVERIFY(readyToSwitch(f));
        AppModel &app = *f.model;
        f.server.queue("PUT", "/api/cases/switch", {ScriptedReply::never()});
        auto *m = new FoundAddonModel(app);
        const QPointer<FoundAddonModel> gone(m);
        QSignalSpy told(m, &FoundAddonModel::added);
        QSignalSpy changed(m, &FoundAddonModel::changed);
        {
            ModelPtr<FoundAddonModel> held(m);
            held->add(lawyersOf(app));
            QVERIFY(until([&] { return f.count("PUT", "/api/cases/switch") == 1; }));
        }
        const QList<RecordedRequest> sent = f.server.requests();
        int at = -1;
        for (int i = 0; i < sent.size(); ++i)
            if (sent[i].path() == "/api/cases/switch")
                at = i;
        QVERIFY(f.server.respond(at, json(R"({"on":true})")));
        QVERIFY(until([&] { return gone.isNull(); }));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(told.size(), 0);
    }
};

PELVO_TEST_MAIN(TstFoundAddonModel)
#include "tst_foundaddonmodel.moc"
