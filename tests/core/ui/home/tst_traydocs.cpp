// The tray panel's documents over the test server: read and handed on, a failed
// read handing nothing (the panel keeps what it had), a newer read replacing one
// that waits, and a panel that goes while its read waits.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/home/TrayDocs.h"
#include "tests/TestMain.h"

#include <QPointer>

using namespace ModelTest;

class TstTrayDocs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readAndFailed();
    void newerReplacesAndPanelGoes();

private:
    std::unique_ptr<AppFixture> a;
};

void TstTrayDocs::init()
{
    a = std::make_unique<AppFixture>();
    QVERIFY(a->start());
}

void TstTrayDocs::cleanup()
{
    QVERIFY(a->f.server.waitForIdle());
    settle();
    a.reset();
}

void TstTrayDocs::readAndFailed()
{
    a->f.server.on("GET", "/api/documents", json(R"({"documents":[{"id":"d1"},{"id":"d2"}]})"));
    ModelPtr<TrayDocs> m(new TrayDocs(*a->app));
    std::optional<QList<Doc>> got;
    m->load([&got](QList<Doc> docs) { got = std::move(docs); });
    QVERIFY(until([&] { return got.has_value(); }));
    QCOMPARE(got->size(), 2);
    QCOMPARE(got->first().id, QStringLiteral("d1"));

    a->f.server.on("GET", "/api/documents", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")));
    int calls = 0;
    m->load([&calls](QList<Doc>) { ++calls; });
    QVERIFY(until([&] { return a->f.count("GET", "/api/documents") == 2; }));
    QVERIFY(a->f.server.waitForIdle());
    settle();
    QCOMPARE(calls, 0);
}

void TstTrayDocs::newerReplacesAndPanelGoes()
{
    a->f.server.on("GET", "/api/documents", ScriptedReply::never());
    ModelPtr<TrayDocs> m(new TrayDocs(*a->app));
    int older = 0;
    m->load([&older](QList<Doc>) { ++older; });
    QVERIFY(until([&] { return a->f.count("GET", "/api/documents") == 1; }));
    a->f.server.on("GET", "/api/documents", json(R"({"documents":[{"id":"d3"}]})"));
    std::optional<QList<Doc>> newer;
    m->load([&newer](QList<Doc> docs) { newer = std::move(docs); });
    QVERIFY(until([&] { return newer.has_value(); }));
    QCOMPARE(newer->first().id, QStringLiteral("d3"));

    a->f.server.on("GET", "/api/documents", ScriptedReply::never());
    int last = 0;
    m->load([&last](QList<Doc>) { ++last; });
    QVERIFY(until([&] { return a->f.count("GET", "/api/documents") == 3; }));
    QPointer<TrayDocs> watch(m.get());
    m.reset(); // the panel goes: its read is cancelled, the model goes once it has ended
    QVERIFY(until([&] { return watch.isNull(); }));
    QCOMPARE(older + last, 0);
}

PELVO_TEST_GUILESS_MAIN(TstTrayDocs)
#include "tst_traydocs.moc"
