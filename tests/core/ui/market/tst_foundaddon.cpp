// The add-ons the global search finds: which areas a user gets, the query rules
// (blank, the word for add-ons, names and descriptions), where opening leads, and
// switching an area on with its toast, over the loopback server.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/market/FoundAddon.h"
#include "tests/TestMain.h"

using namespace ModelTest;

namespace {

// A user who may see both areas; rentals on, lawyers off.
bool readyAreas(Fixture &f, const QByteArray &permissions)
{
    if (!f.start())
        return false;
    scriptOpening(f.server,
                  R"({"userId":"u1","email":"dana@example.com","businessId":"b1","rentals":true,"lawyers":true,"permissions":[)"
                      + permissions + "]}");
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("rentalsOn":true)")));
    f.server.on("GET", "/api/rentals", json("{}"));
    f.server.on("GET", "/api/cases", json("{}"));
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready && m.me(); });
}

QStringList idsOf(const QList<FoundAddon> &hits)
{
    QStringList ids;
    for (const FoundAddon &a : hits)
        ids.append(a.id + (a.on ? u"+on" : u"") + (a.addable ? u"+add" : u""));
    return ids;
}

} // namespace

class TstFoundAddon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("blank") << "  " << QStringList{};
        QTest::newRow("quote marks only") << "\"׳" << QStringList{};
        QTest::newRow("part of the word for add-ons")
            << "תוס" << QStringList{"rentals+on", "lawyers+add", "gdrive", "ai"};
        QTest::newRow("a catalogue add-on by name") << "drive" << QStringList{"gdrive"};
        QTest::newRow("in the other layout") << "גרןהק" << QStringList{"gdrive"};
        QTest::newRow("a catalogue add-on by description") << "בצ'אט" << QStringList{"ai"};
        QTest::newRow("two letters of it do not list all") << "תו" << QStringList{};
        QTest::newRow("by name") << "שוכ" << QStringList{"rentals+on"};
        QTest::newRow("by description") << "פיקדון" << QStringList{"lawyers+add"};
        QTest::newRow("nothing") << "zzqq" << QStringList{};
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        Fixture f;
        QVERIFY(readyAreas(f, R"("documents.view","settings.business")"));
        QCOMPARE(idsOf(FoundAddon::matching(*f.model, query)), ids);
    }

    void rightsAndOpening()
    {
        Fixture f;
        QVERIFY(readyAreas(f, R"("documents.view")"));
        AppModel &app = *f.model;
        // Without the business settings right nothing is addable.
        const QList<FoundAddon> all = FoundAddon::all(app);
        QCOMPARE(idsOf(all), (QStringList{"rentals+on", "lawyers", "gdrive", "ai"}));
        QVERIFY(all[0].open(app) == FoundAddon::Goes::rentals);
        QVERIFY(!app.settingFocus());
        // An area that is off opens the catalogue with its card lit.
        QVERIFY(all[1].open(app) == FoundAddon::Goes::market);
        QCOMPARE(app.settingFocus(), std::optional<QString>(QStringLiteral("addon.lawyers")));
        FoundAddon store{QStringLiteral("gdrive"), QStringLiteral("Google Drive"), QString(), false, false};
        QVERIFY(store.open(app) == FoundAddon::Goes::addon);
        // Without the right to see documents, no area and no AI apps: the Drive only.
        Fixture g;
        QVERIFY(readyAreas(g, R"("settings.business")"));
        QCOMPARE(idsOf(FoundAddon::all(*g.model)), QStringList{"gdrive"});
    }

    void switchingOn()
    {
        Fixture f;
        QVERIFY(readyAreas(f, R"("documents.view","settings.business")"));
        AppModel &app = *f.model;
        const FoundAddon lawyers = FoundAddon::all(app).value(1);
        QCOMPARE(lawyers.id, QStringLiteral("lawyers"));
        f.server.queue("PUT", "/api/cases/switch",
                       {ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה")),
                        json(R"({"on":true})")});
        const auto run = [&] { return Async::waitFor(lawyers.add(app)); };
        QVERIFY(!run());
        QCOMPARE(toastText(app), QStringLiteral("אין הרשאה"));
        QVERIFY(!BusinessStore::of(app).lawyersOn());
        QVERIFY(run());
        QCOMPARE(toastText(app), QStringLiteral("תיקים נוסף לתפריט"));
        QVERIFY(BusinessStore::of(app).lawyersOn());
    }
};

PELVO_TEST_MAIN(TstFoundAddon)
#include "tst_foundaddon.moc"
