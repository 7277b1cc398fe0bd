// What the service shows the customer on the real widgets: the support viewing and
// update lines, the support-view request, the forced-update screen and the notice
// cards.

#include "Core/ui/AppStores.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Notices/CustomerVersion.h"
#include "Desktop/Notices/MCapsuleButton.h"
#include "Desktop/Notices/MNoticeLayer.h"
#include "Desktop/Notices/MNoticeLines.h"
#include "Desktop/Notices/MPelvoNoticeCard.h"
#include "Desktop/Notices/MTopLine.h"
#include "Desktop/Notices/UpdateNow.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/ShellTest.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace ShellTest;
using namespace ModelTest;

namespace {

// Builds a support view whose id and name vary while its end stays fixed at 12:30 UTC.
// linesStackSupportAboveUpdate relies on that time: its line must end in 14:30, two hours ahead of
// UTC.
SupportView view(const QString &id, const QString &by)
{
    SupportView v;
    v.id = id;
    v.by = by;
    v.endsAt = QStringLiteral("2026-03-01T12:30:00Z");
    return v;
}

} // namespace

// Runs every test against one signed-in demo app, so store values outlive a test unless init
// clears them. The tests write to the notices and support stores, then read the layer, lines or
// card built on the same app. Clicks and keys go the other way, through the widgets to the stores,
// the opener hook or the demo server.
class TestNotices : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    // Filled in by signInToDemo and not deleted here; usable only after initTestCase.
    AppModel *app = nullptr;
    // Collects the addresses given to the opener hook.
    QList<QUrl> opened;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
        f = std::make_unique<Fixture>();
        QCOMPARE(signInToDemo(*f, app), QString());
    }
    // Qt Test calls this before each data row as well as each test, so a block or request set by
    // one row cannot reach the next.
    void init()
    {
        opened.clear();
        AppStores::of(*app).notices().setMinVersion(std::nullopt);
        AppStores::of(*app).support().setSupportAsk(std::nullopt);
        AppStores::of(*app).support().setSupportActive(std::nullopt);
        CustomerVersion::setBuildForTests(QStringLiteral("142"));
    }
    // The opener's lambda captures this object, so the hook is taken out before the object goes
    // away.
    void cleanupTestCase()
    {
        CustomerVersion::setBuildForTests(std::nullopt);
        WebOpen::setOpener(nullptr);
        f.reset();
    }

    // Versions compare piece by piece as numbers. 142 against 142.1 ties on the first piece and
    // loses on the second, so it blocks; against 1.5 the first piece already wins. Trailing zeros
    // add nothing, and 99 is below 100 although it sorts after it as text. A minimum with letters,
    // or a mode other than block and nudge, has no effect even when the build's first number is
    // lower.
    void versionDecidesBlockAndNudge_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("nudged");
        QTest::newRow("below, block") << "141" << "142" << "block" << true << false;
        QTest::newRow("equal") << "142" << "142" << "block" << false << false;
        QTest::newRow("second piece") << "142" << "142.1" << "block" << true << false;
        QTest::newRow("first piece decides") << "142" << "1.5" << "block" << false << false;
        QTest::newRow("zeros") << "142" << "142.0.0" << "block" << false << false;
        QTest::newRow("numbers, not text") << "99" << "100" << "nudge" << false << true;
        QTest::newRow("letters") << "1" << "2.b" << "block" << false << false;
        QTest::newRow("development build") << "" << "142" << "block" << false << false;
        QTest::newRow("other mode") << "1" << "142" << "soft" << false << false;
    }
    // The build and minimum are set before the widgets are made, so this covers the state read at
    // construction; supportRequestIsAskedAndAnswered covers changes to a live layer.
    void versionDecidesBlockAndNudge()
    {
        QFETCH(QString, build);
        QFETCH(QString, min);
        QFETCH(QString, mode);
        QFETCH(bool, blocked);
        QFETCH(bool, nudged);
        CustomerVersion::setBuildForTests(build);
        AppStores::of(*app).notices().setMinVersion(MinVersion{min, mode});
        QWidget window;
        window.resize(1000, 700);
        MNoticeLayer layer(*app, &window);
        MNoticeLines lines(*app);
        QCOMPARE(layer.blockShown(), blocked);
        // The lines are never shown here, so isVisible would be false for every row; isVisibleTo
        // tells whether the line would appear with its parent.
        QCOMPARE(lines.updateLine()->isVisibleTo(&lines), nudged);
        QCOMPARE(lines.isVisibleTo(nullptr) || lines.updateLine()->isVisibleTo(&lines), nudged);
        if (blocked) {
            QCOMPARE(layer.versionLine()->text(),
                     QStringLiteral("הגרסה שלך ") + build + QStringLiteral(" · נדרשת ") + min);
            layer.updateButton()->click();
            // Comparing the whole list also proves that one click opens one page.
            QCOMPARE(opened, QList<QUrl>{QUrl(updatePage())});
        }
    }

    void supportRequestIsAskedAndAnswered()
    {
        QWidget window;
        window.resize(1000, 700);
        MNoticeLayer layer(*app, &window);
        QVERIFY(!layer.isVisibleTo(&window));
        // While blocked the request waits for the block to lift.
        CustomerVersion::setBuildForTests(QStringLiteral("1"));
        AppStores::of(*app).notices().setMinVersion(MinVersion{QStringLiteral("2"), QStringLiteral("block")});
        // The name is only spaces, so the message checked below must fall back to a general word
        // for support.
        AppStores::of(*app).support().setSupportAsk(view(QStringLiteral("sv1"), QStringLiteral("  ")));
        QVERIFY(!layer.askShown());
        QVERIFY(layer.blockShown());
        AppStores::of(*app).notices().setMinVersion(std::nullopt);
        QVERIFY(layer.askShown());
        QVERIFY(!layer.blockShown());
        QVERIFY(layer.askMessage()->text().startsWith(QStringLiteral("התמיכה מהתמיכה של Pelvo")));
        // A second request arriving while the first is open must replace the message in the same
        // dialog.
        AppStores::of(*app).support().setSupportAsk(view(QStringLiteral("sv2"), QStringLiteral("יעל")));
        QVERIFY(layer.askMessage()->text().startsWith(QStringLiteral("יעל מהתמיכה של Pelvo רוצה")));
        // Refusing closes the dialog at once; the answer goes to the server.
        const int before = f->count("POST", "/api/support-view/sv2/answer");
        layer.refuseButton()->click();
        // Checked without waiting, since the request must leave the store during the click; only
        // the post to the server is polled for.
        QVERIFY(!AppStores::of(*app).support().supportAsk());
        QVERIFY(!layer.isVisibleTo(&window));
        QVERIFY(until([&] { return f->count("POST", "/api/support-view/sv2/answer") == before + 1; }));
        // Escape refuses, Return allows.
        AppStores::of(*app).support().setSupportAsk(view(QStringLiteral("sv3"), QStringLiteral("יעל")));
        QTest::keyClick(&layer, Qt::Key_Return);
        QVERIFY(!AppStores::of(*app).support().supportAsk());
        QVERIFY(until([&] { return f->count("POST", "/api/support-view/sv3/answer") == 1; }));
        const QList<RecordedRequest> answers = f->server.requestsTo("POST", "/api/support-view/sv3/answer");
        // The post alone would not show which answer was sent, so the body is checked for the
        // allowing value.
        QVERIFY(answers.first().body.contains("true"));
    }

    void linesStackSupportAboveUpdate()
    {
        CustomerVersion::setBuildForTests(QStringLiteral("1"));
        AppStores::of(*app).notices().setMinVersion(MinVersion{QStringLiteral("2"), QStringLiteral("nudge")});
        MNoticeLines lines(*app);
        QVERIFY(!lines.supportLine()->isVisibleTo(&lines));
        AppStores::of(*app).support().setSupportActive(view(QStringLiteral("sv9"), QStringLiteral("יעל")));
        QVERIFY(lines.supportLine()->isVisibleTo(&lines));
        QVERIFY(lines.updateLine()->isVisibleTo(&lines));
        // Sized once both lines are visible, so the height hint has room for the two.
        lines.resize(900, lines.sizeHint().height());
        lines.show();
        // The y positions compared next are settled only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&lines));
        QVERIFY(lines.supportLine()->y() < lines.updateLine()->y());
        QVERIFY(lines.supportLine()->label()->text().endsWith(QStringLiteral("עד 14:30")));
        // Stopping hides the line on the click.
        lines.supportLine()->button()->click();
        QVERIFY(!AppStores::of(*app).support().supportActive());
        QVERIFY(!lines.supportLine()->isVisibleTo(&lines));
    }

    void noticeCardClosesAndOpensItsLink()
    {
        PelvoNotice n;
        n.id = QStringLiteral("n1");
        n.body = QStringLiteral("חדש: דוחות מהירים");
        n.place = QStringLiteral("home");
        n.buttonLabel = QStringLiteral("לפרטים");
        n.buttonUrl = QStringLiteral("https://pelvo.example/news");
        // The notice must be in the store first, or the empty list after closing would prove
        // nothing.
        AppStores::of(*app).notices().setPelvoNotices({n});
        MPelvoNoticeCard card(*app, n);
        QVERIFY(card.linkButton());
        QCOMPARE(card.linkButton()->shown(), QStringLiteral("לפרטים"));
        card.closeButton()->click();
        QVERIFY(AppStores::of(*app).notices().pelvoNotices().isEmpty());
        PelvoNotice blank = n;
        // The address is still set, so this shows that a label of spaces is enough to leave the
        // button out.
        blank.buttonLabel = QStringLiteral("  ");
        MPelvoNoticeCard plain(*app, blank);
        QVERIFY(!plain.linkButton());
    }
};

PELVO_TEST_MAIN(TestNotices)
#include "tst_notices.moc"
