// The trading-name writes over real sockets against the demo: a new name and an
// update, each followed by the reloaded business; a collision with a removed name
// handed back for the restore sheet; the logo's size limit at its boundary, a
// picture that could not become a PNG and a refused upload; restoring and
// removing with and without keeping the uses, and a refused removal; a new name
// whose create lost its answer, saved again as it was or with its details
// changed, made once; a name restored or removed whose answer was lost, told as
// the business read again holds it, or read first at the next press.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/records/Business.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/names/NamesStore.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoNames.h"

#include <QObject>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

using namespace ModelTest;

// Calls NamesStore the way a page would and checks what the callback hears, which toast is shown
// and what BusinessStore holds afterwards. Each test gets a new Fixture and model from init(), and
// cleanup() drops them, so changes made by one test do not reach the next. The tests of lost
// answers build a second Fixture of their own behind a CutRelay, which lets the demo handle a
// request and then loses its answer. Callbacks write into locals, so a test waits for them before
// it goes on.
class TestNamesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void createAndUpdate();
    void collisionWithRemoved();
    void logo_data();
    void logo();
    void restoreAndRemove();
    void refusals();
    void logoForTheTile();
    void savedAgainAfterALostCreate_data();
    void savedAgainAfterALostCreate();
    void restoredOrRemovedWhoseAnswerWasLost_data();
    void restoredOrRemovedWhoseAnswerWasLost();

private:
    NamesStore::Saved saveNow(const QString &id, const NameDraft &d, std::optional<NamesStore::Logo> logo = std::nullopt);
    // Looked up through app at each call, since app is replaced for every test.
    NamesStore &store() { return AppStores::of(*app).feature<NamesStore>(); }
    std::unique_ptr<Fixture> f;
    // Set anew by init() together with f, and not to be used once cleanup() has dropped the
    // fixture.
    AppModel *app = nullptr;
};

void TestNamesStore::init()
{
    useMemoryDefaults();
    f = std::make_unique<Fixture>();
    app = readyDemo(*f);
    QVERIFY(app);
}

void TestNamesStore::cleanup()
{
    // Requests still under way are let finish before the server goes away with the fixture.
    QVERIFY(f->server.waitForIdle());
    f.reset();
}

// Saves and waits for the result. An empty id creates a name, any other updates that one, and a
// logo left out means the picture is not touched.
NamesStore::Saved TestNamesStore::saveNow(const QString &id, const NameDraft &d, std::optional<NamesStore::Logo> logo)
{
    std::optional<NamesStore::Saved> out;
    store().save(id, d, std::move(logo), [&](NamesStore::Saved s) { out = s; });
    // QVERIFY leaves the function with a bare return, which does not compile where a value is
    // returned. The lambda takes that return, so a timeout is recorded as a failure and the caller
    // then gets a default Saved.
    [&] { QVERIFY(until([&] { return out.has_value(); })); }();
    return out.value_or(NamesStore::Saved{});
}

void TestNamesStore::createAndUpdate()
{
    NameDraft d;
    d.setName(QStringLiteral("  גלים אירועים "));
    d.phone = QStringLiteral("050-1234567");
    const NamesStore::Saved made = saveNow(QString(), d);
    QVERIFY(made.ok);
    QVERIFY(made.id.startsWith(u"brand-new-"));
    QCOMPARE(toastText(*app), QStringLiteral("נשמר"));
    // No wait is needed here: the reloaded business has to be in place by the time the callback
    // runs.
    auto n = BusinessStore::of(*app).business()->nameOf(made.id);
    QVERIFY(n);
    QCOMPARE(n->name, QStringLiteral("גלים אירועים"));
    QCOMPARE(f->count("POST", "/api/business/names"), 1);
    // The next save of the page is an update of that id.
    d.setName(QStringLiteral("גלים הפקות"));
    QVERIFY(saveNow(made.id, d).ok);
    QCOMPARE(f->count("PUT", "/api/business/names/*"), 1);
    QCOMPARE(BusinessStore::of(*app).business()->nameOf(made.id)->name, QStringLiteral("גלים הפקות"));
    QVERIFY(!store().saving());
}

void TestNamesStore::collisionWithRemoved()
{
    NameDraft d;
    d.setName(QStringLiteral("סטודיו גל הישן"));
    // Kept so that the check below can tell that the refused save left the toast as it was.
    const QString before = toastText(*app);
    const NamesStore::Saved out = saveNow(QString(), d);
    QVERIFY(!out.ok);
    QCOMPARE(out.removedId, QStringLiteral("bn-old"));
    QCOMPARE(toastText(*app), before); // the restore sheet tells, not a toast
    // Renaming another name onto it is refused the same way.
    const NamesStore::Saved renamed = saveNow(QStringLiteral("bn-print"), d);
    QCOMPARE(renamed.removedId, QStringLiteral("bn-old"));
    // The refused update changed nothing in the business held: bn-print still has its old name.
    QCOMPARE(BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-print"))->name, QStringLiteral("גל הדפסות"));
}

void TestNamesStore::logo_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("uploaded");
    const QByteArray small = DemoNames::png(0x12A37F);
    QByteArray atLimit = small;
    // The padding brings the picture to exactly LOGO_MAX bytes, the largest size still uploaded.
    // The "one byte more" row adds a single byte to this and is stopped before any request.
    atLimit.append(QByteArray(NamesStore::LOGO_MAX - small.size(), '\0')); // trailing bytes after IEND
    QTest::newRow("small") << small << "נשמר" << true;
    QTest::newRow("exactly 512 KB") << atLimit << "נשמר" << true;
    QTest::newRow("one byte more") << (atLimit + '\0') << "השם נשמר, אבל התמונה גדולה מ-512KB. אפשר לבחור אחרת" << false;
    // An empty array stands for a picture that could not be made into a PNG. It differs from no
    // Logo at all: the name is saved, but the user is told about the picture.
    QTest::newRow("no PNG could be made") << QByteArray() << "השם נשמר, אבל הלוגו לא נשמר. אפשר לנסות שוב" << false;
    // The last column says whether the upload was sent, not whether it was accepted. These bytes
    // do go out, and the failure comes from the server's refusal.
    QTest::newRow("refused upload") << QByteArray("GIF89a") << "השם נשמר, אבל הלוגו לא נשמר. אפשר לנסות שוב" << true;
}

void TestNamesStore::logo()
{
    QFETCH(QByteArray, png);
    QFETCH(QString, toast);
    QFETCH(bool, uploaded);
    // The draft starts from the stored name, so the update sends the same details back and only
    // the logo is new.
    NameDraft d = NameDraft::of(*BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-photo")));
    const NamesStore::Saved out = saveNow(QStringLiteral("bn-photo"), d, NamesStore::Logo{png});
    QVERIFY(out.ok);
    // A logo problem is reported in exactly the rows whose toast is not the plain "saved" one, and
    // out.ok stays true in all of them.
    QCOMPARE(out.logoProblem.has_value(), toast != u"נשמר");
    QCOMPARE(toastText(*app), toast);
    QCOMPARE(f->count("PUT", "/api/business/names/bn-photo/logo") > 0, uploaded);
    // The name itself was saved and the business reloaded either way.
    QCOMPARE(f->count("PUT", "/api/business/names/*"), uploaded ? 2 : 1);
}

void TestNamesStore::restoreAndRemove()
{
    std::optional<bool> done;
    store().restore(QStringLiteral("bn-old"), [&](bool ok) { done = ok; });
    // The id is marked as being restored as soon as restore() returns, before any answer can have
    // been handled.
    QVERIFY(store().restoring(QStringLiteral("bn-old")));
    QVERIFY(until([&] { return done.has_value(); }));
    QVERIFY(*done);
    QVERIFY(!store().restoring(QStringLiteral("bn-old")));
    QCOMPARE(toastText(*app), QStringLiteral("נשמר"));
    QVERIFY(!BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-old"))->hidden);

    std::optional<QList<NamesStore::Use>> uses;
    store().uses(QStringLiteral("bn-photo"), [&](QList<NamesStore::Use> u) { uses = u; });
    QVERIFY(until([&] { return uses.has_value(); }));
    QCOMPARE(uses->size(), 3);
    // A use is a label with its count, here three drafts.
    QCOMPARE(uses->first(), (NamesStore::Use{QStringLiteral("טיוטות מסמכים"), 3}));

    // Each round takes another name, because the removal leaves its name hidden and a second one
    // would have nothing to show.
    for (const bool keep : {false, true}) {
        done.reset();
        const QString id = keep ? QStringLiteral("bn-print") : QStringLiteral("bn-photo");
        store().remove(id, keep, [&](bool ok) { done = ok; });
        QVERIFY(until([&] { return done.has_value(); }));
        QVERIFY(*done);
        QVERIFY(BusinessStore::of(*app).business()->nameOf(id)->hidden);
        // The wildcard also finds the first round's request, so only the last one is looked at.
        // The query must be there when the uses are kept and absent when they are not.
        const auto sent = f->server.requestsTo("DELETE", "/api/business/names/*");
        QCOMPARE(sent.last().target.endsWith("?keep=1"), keep);
    }
    // bn-old was restored above, and bn-photo and bn-print are now hidden, which leaves one name
    // shown.
    QVERIFY(BusinessStore::of(*app).business()->shownNames().size() == 1); // the bakery, back
}

void TestNamesStore::refusals()
{
    // These replies take the place of the demo's own answers on the three routes. The 403 carries
    // a text of its own, and that text is what the toast must show.
    f->server.on("POST", "/api/business/names/*",
                 ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה לשנות את שמות העסק")));
    f->server.on("DELETE", "/api/business/names/*", ScriptedReply::error(500, QString(), QString()));
    f->server.on("GET", "/api/business/name-uses/*", ScriptedReply::error(500, QStringLiteral("boom"), QString()));
    std::optional<bool> done;
    store().restore(QStringLiteral("bn-old"), [&](bool ok) { done = ok; });
    QVERIFY(until([&] { return done.has_value(); }));
    QVERIFY(!*done);
    QCOMPARE(toastText(*app), QStringLiteral("אין הרשאה לשנות את שמות העסק"));
    QVERIFY(BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-old"))->hidden);
    QVERIFY(!store().restoring(QStringLiteral("bn-old")));
    done.reset();
    store().remove(QStringLiteral("bn-photo"), false, [&](bool ok) { done = ok; });
    QVERIFY(until([&] { return done.has_value(); }));
    QVERIFY(!*done);
    // The name may not disappear from the page on a refused removal, so the held business still
    // shows it.
    QVERIFY(!BusinessStore::of(*app).business()->nameOf(QStringLiteral("bn-photo"))->hidden);
    bool asked = false;
    store().uses(QStringLiteral("bn-photo"), [&](QList<NamesStore::Use>) { asked = true; });
    // A callback that must not come cannot be waited for. The test waits until the request has
    // arrived, the server is idle and the event loop has settled, and only then looks at the flag.
    QVERIFY(until([&] { return f->count("GET", "/api/business/name-uses/*") == 1; }));
    QVERIFY(f->server.waitForIdle());
    settle();
    QVERIFY(!asked); // no sheet without the uses
}

// A name's logo read for the tile that shows it: the picture, none for a logo the
// server does not have, and nothing at all for a tile that went meanwhile.
void TestNamesStore::logoForTheTile()
{
    // Eight bytes of PNG signature and four more, so a logo that arrives is noted as "12" and one
    // that does not as "none".
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "rest";
    f->server.on("GET", "/api/business/logos/logo-t1", ScriptedReply::bytes(200, png, "image/png"));
    f->server.on("GET", "/api/business/logos/logo-t2", ScriptedReply::error(404, QStringLiteral("not_found"), QString()));
    // This request is held open, which lets the test choose the moment of the answer.
    f->server.on("GET", "/api/business/logos/logo-t3", ScriptedReply::never());
    QStringList heard;
    QObject tile;
    const auto got = [&heard](std::shared_ptr<const DesignImage> logo) {
        heard << (logo ? QString::number(logo->png().size()) : QStringLiteral("none"));
    };
    store().brandLogo(QStringLiteral("logo-t1"), &tile, got);
    QVERIFY(until([&] { return heard.size() == 1; }));
    QObject other;
    store().brandLogo(QStringLiteral("logo-t2"), &other, got);
    QVERIFY(until([&] { return heard.size() == 2; }));
    QCOMPARE(heard, (QStringList{QString::number(png.size()), QStringLiteral("none")}));
    {
        // The object lives only in this block. Waiting for the request first makes sure it dies
        // after the read has begun and before the answer is sent.
        QObject gone;
        store().brandLogo(QStringLiteral("logo-t3"), &gone, got);
        QVERIFY(until([&] { return f->count("GET", "/api/business/logos/logo-t3") == 1; }));
    }
    // The answer comes after the tile went: nobody hears it.
    QVERIFY(f->server.respond(f->server.requestsTo("GET", "/api/business/logos/logo-t3").last().index,
                              ScriptedReply::bytes(200, png, "image/png")));
    // Gives the late answer time to be handled, since without it the count below would hold even
    // if the callback were still to come.
    QVERIFY(settle());
    QCOMPARE(heard.size(), 2);
}

void TestNamesStore::savedAgainAfterALostCreate_data()
{
    QTest::addColumn<CutRelay::Cut>("cut");
    // The phone sent by the second save; the first one always sends 050-1234567.
    QTest::addColumn<QString>("phone");
    QTest::newRow("the same, a cut") << CutRelay::Cut::close << QStringLiteral("050-1234567");
    QTest::newRow("the phone changed, a cut") << CutRelay::Cut::close << QStringLiteral("052-7654321");
    QTest::newRow("the phone changed, a reset") << CutRelay::Cut::reset << QStringLiteral("052-7654321");
    QTest::newRow("the phone changed, a gateway's 502") << CutRelay::Cut::badGateway << QStringLiteral("052-7654321");
}

void TestNamesStore::savedAgainAfterALostCreate()
{
    QFETCH(CutRelay::Cut, cut);
    QFETCH(QString, phone);
    // A line of its own that loses the create's answer once the demo made the name.
    Fixture own;
    CutRelay relay;
    // The model talks to its demo through the relay, while own.server still sees each request that
    // got there.
    AppModel *through = readyDemoThrough(own, relay);
    QVERIFY(through);
    NamesStore &names = AppStores::of(*through).feature<NamesStore>();
    // Both saves go out with an empty id, so this shared Opening is the only argument that joins
    // the second press to the first, as in one form left open.
    const auto opening = std::make_shared<NamesStore::Opening>();
    const auto saveOnce = [&](const NameDraft &d) {
        std::optional<NamesStore::Saved> out;
        names.save(QString(), d, std::nullopt, [&](NamesStore::Saved s) { out = s; }, opening);
        [&] { QVERIFY(until([&] { return out.has_value(); })); }();
        return out.value_or(NamesStore::Saved{});
    };
    NameDraft d;
    d.setName(QStringLiteral("גלים אירועים"));
    d.phone = QStringLiteral("050-1234567");
    // Has to be set before the save, as it acts on the next write to this path. The demo makes the
    // name, but the model does not get the answer.
    relay.cutNextWrite(cut, "/api/business/names");
    const NamesStore::Saved lost = saveOnce(d);
    // The outcome is unknown, so the save is not reported as done and the toast says that it is
    // being checked.
    QVERIFY(!lost.ok);
    QCOMPARE(toastText(*through), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));

    d.phone = phone;
    const NamesStore::Saved saved = saveOnce(d);
    QVERIFY(saved.ok);
    QCOMPARE(toastText(*through), QStringLiteral("נשמר"));
    QVERIFY(own.server.waitForIdle());
    const QList<BrandName> &held = BusinessStore::of(*through).business()->names;
    QList<BrandName> named;
    // Counted by name in the reloaded business: a second create would leave two entries here.
    std::copy_if(held.cbegin(), held.cend(), std::back_inserter(named),
                 [](const BrandName &n) { return n.name == u"גלים אירועים"; });
    QCOMPARE(named.size(), 1);
    // The id handed back is that of the name already made, and the phone below is the one from the
    // second save, so changed details are not lost along with the first answer.
    QCOMPARE(named.first().id, saved.id);
    QCOMPARE(named.first().phone, phone);
}

void TestNamesStore::restoredOrRemovedWhoseAnswerWasLost_data()
{
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<bool>("refused"); // the demo did not make the change whose answer was lost
    QTest::addColumn<bool>("readLost"); // the business read after it is lost too
    QTest::newRow("restored, kept") << true << false << false;
    QTest::newRow("removed, kept") << false << false << false;
    QTest::newRow("restored, not kept") << true << true << false;
    QTest::newRow("removed, not kept") << false << true << false;
    QTest::newRow("restored, kept, the read lost too") << true << false << true;
    QTest::newRow("removed, kept, the read lost too") << false << false << true;
}

void TestNamesStore::restoredOrRemovedWhoseAnswerWasLost()
{
    QFETCH(bool, restoring);
    QFETCH(bool, refused);
    QFETCH(bool, readLost);
    Fixture own;
    CutRelay relay;
    AppModel *through = readyDemoThrough(own, relay);
    QVERIFY(through);
    NamesStore &names = AppStores::of(*through).feature<NamesStore>();
    // bn-old starts out hidden and bn-print shown, so in either case the press has a real change
    // to make.
    const QString id = restoring ? QStringLiteral("bn-old") : QStringLiteral("bn-print");
    const QByteArray method = restoring ? "POST" : "DELETE";
    if (refused)
        own.server.on(method, "/api/business/names/*", ScriptedReply::error(500, QStringLiteral("boom"), QString()));
    const auto press = [&] {
        std::optional<bool> out;
        if (restoring)
            names.restore(id, [&](bool ok) { out = ok; });
        else
            names.remove(id, false, [&](bool ok) { out = ok; });
        [&] { QVERIFY(until([&] { return out.has_value(); })); }();
        return out.value_or(false);
    };
    // A removal counts as done when the name is hidden or no longer listed. A restored name has to
    // be listed and shown.
    const auto shownAsDone = [&] {
        const std::optional<BrandName> n = BusinessStore::of(*through).business()->nameOf(id);
        return restoring ? (n && !n->hidden) : (!n || n->hidden);
    };
    // The path names the id, and the method differs by row: POST for a restore, DELETE for a
    // removal. When the demo refuses, its 500 is lost as well, so the model cannot tell that from
    // success by the answer alone.
    relay.cutNextWrite(CutRelay::Cut::close, "/api/business/names/" + id.toUtf8());
    if (readLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/business");
    const bool first = press();
    QVERIFY(own.server.waitForIdle());
    // One request reached the demo: losing the answer did not make the store send the change again
    // by itself.
    QCOMPARE(own.server.requestsTo(method, "/api/business/names/*").size(), 1);
    if (readLost) {
        // With both the answer and the read lost, nothing shows whether the change was made. The
        // press reports false and the held business keeps its old state.
        QVERIFY(!first);
        QVERIFY(!shownAsDone());
        QCOMPARE(toastText(*through), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
        // The next press reads first: the change is there, and it is not made again.
        QVERIFY(press());
        QVERIFY(own.server.waitForIdle());
        // Still one request after two presses, although the second reported success: it learned
        // the result from the read, which the relay let through this time.
        QCOMPARE(own.server.requestsTo(method, "/api/business/names/*").size(), 1);
    } else if (refused) {
        // The read came through and shows the name unchanged, so the doubt is settled and the
        // toast is the ordinary "not saved".
        QVERIFY(!first);
        QVERIFY(!shownAsDone());
        QCOMPARE(toastText(*through), QStringLiteral("לא נשמר. אפשר לנסות שוב."));
        return;
    } else {
        // The read shows the change, so the press succeeds although its own answer never came.
        QVERIFY(first);
    }
    QVERIFY(shownAsDone());
    if (restoring)
        QCOMPARE(toastText(*through), QStringLiteral("נשמר"));
}

PELVO_TEST_GUILESS_MAIN(TestNamesStore)
#include "tst_namesstore.moc"
