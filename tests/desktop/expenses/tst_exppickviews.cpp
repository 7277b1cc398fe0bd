// The pieces of the received-documents page: the pick tick, bar, menu and
// confirmation sheet; the state chips and the saved tag; the thumbnails with
// their three download slots over real sockets; pictures in Hebrew and English,
// light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/expenses/ExpPick.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Expenses/ExpMailChip.h"
#include "Desktop/Expenses/ExpMailThumb.h"
#include "Desktop/Expenses/ExpPickViews.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace ModelTest;

// Drives the pick tick, bar, menu, sheet, chips and thumbnails one widget at a time, outside the
// page that hosts them. An ExpPick is handed to the bar and then changed from either side, so the
// tests check both directions. The thumbnail tests run against a local test server and share the
// slots, queue and picture cache kept by ExpThumbs, which outlive a single widget; tests that
// count requests or slots clear it first. Language and theme are process-wide too: Hebrew and
// light are set before the first test, and the picture test puts them back.
Q_DECLARE_METATYPE(DocState)

namespace {

// An empty upload id gives an item with no thumbnail path, so a widget made from it has nothing to
// request. The default pageFrom of 0 means no page is asked for.
MailItem upload(const QString &id, const QString &up, qint64 pageFrom = 0)
{
    MailItem i;
    i.id = id;
    i.upload = up;
    i.pageFrom = pageFrom;
    return i;
}

// A real encoded picture, so that a thumbnail can decode it and its image() stops being null.
QByteArray png()
{
    QImage image(12, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "png");
    return out;
}

} // namespace

class TestExpPickViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tick();
    void barFollowsPick();
    void menuDimsButStillActs();
    void askSheetAnswers_data();
    void askSheetAnswers();
    void chipTones_data();
    void chipTones();
    void thumbPath_data();
    void thumbPath();
    void thumbLook();
    void threeDownloadsAtATime();
    void missingThumbRetried();
    // Declared last, and QTest runs slots in declaration order: if a check here returns before the
    // language and theme are put back, no later test inherits them.
    void shots();
};

// The texts compared below are Hebrew and the chip colours are those of the light theme, so both
// must be fixed before any widget is made.
void TestExpPickViews::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

void TestExpPickViews::tick()
{
    ExpTick t;
    QCOMPARE(t.size(), QSize(24, 24));
    // A 0 with both flags off hides the mark, (0, true, true) shows an empty ring, and 12 stays
    // visible even with both flags off.
    t.set(0, false, false);
    QVERIFY(!t.visibleMark()); // invisible, its place kept
    QImage blank(t.size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the
    // transparent image and hide what the tick itself paints. One sampled colour then means
    // nothing was painted.
    t.render(&blank, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(ViewkitTest::sampledColours(blank), 1);
    t.set(0, true, true);
    QVERIFY(t.visibleMark());
    QImage ring(t.size(), QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    t.render(&ring, QPoint(), QRegion(), QWidget::DrawChildren);
    // Top middle of the 24 by 24 tick, one pixel below the edge. The mask drops alpha, so only
    // red, green and blue are compared.
    QCOMPARE(ring.pixelColor(12, 1).rgb() & 0xFFFFFF, QColor(0x24, 0x6D, 0xC8).rgb() & 0xFFFFFF); // accent ring
    QCOMPARE(ring.pixelColor(12, 12).alpha(), 0);                                                // empty inside
    t.set(12, false, false);
    QVERIFY(t.visibleMark());
}

void TestExpPickViews::barFollowsPick()
{
    // Declared before the bar so that it is destroyed after it: the bar goes on following the pick
    // once built, as the count after setOn shows.
    ExpPick pick;
    ExpPickBar bar(pick);
    const QStringList all{"a", "b", "c", "d", "e"};
    bar.setAll(all);
    pick.setOn({"b", "d"});
    QCOMPARE(bar.countText()->shown(), QStringLiteral("נבחרו 2"));
    QCOMPARE(bar.allText()->text(), QStringLiteral("בחר הכול"));
    bar.allButton()->click();
    // Picking all keeps the order of what was already picked and appends the rest in list order:
    // b, d, then a, c, e.
    QCOMPARE(pick.on(), (QStringList{"b", "d", "a", "c", "e"}));
    QCOMPARE(bar.allText()->text(), QStringLiteral("בטל הכול"));
    // The same button works both ways: with all five on, its next click empties the pick.
    bar.allButton()->click();
    QVERIFY(pick.on().isEmpty());
    pick.setOn({"a"});
    QCOMPARE(bar.leaveButton()->toolTip(), QStringLiteral("יציאה מהבחירה"));
    bar.leaveButton()->click();
    QVERIFY(pick.on().isEmpty());
}

void TestExpPickViews::menuDimsButStillActs()
{
    QStringList ran;
    // The callbacks are taken in the order delete, ok, join. The clicks below come in another
    // order, so a swapped pair would show up in ran.
    ExpPickMenu menu([&] { ran << "del"; }, [&] { ran << "ok"; }, [&] { ran << "join"; });
    menu.setOkOn(false);
    menu.setJoinOn(true);
    QVERIFY(!menu.okEntry()->active());
    // Dimming changes active() but does not block the click, so the ok callback has to cope with
    // being called while its entry is off.
    menu.okEntry()->click();
    menu.deleteEntry()->click();
    menu.joinEntry()->click();
    QCOMPARE(ran, (QStringList{"ok", "del", "join"}));
    QCOMPARE(menu.okEntry()->sizeHint().width(), 84);
}

void TestExpPickViews::askSheetAnswers_data()
{
    QTest::addColumn<int>("how"); // 0 confirm, 1 cancel, 2 close control, 3 Escape
    QTest::addColumn<QString>("answer");
    QTest::newRow("confirm") << 0 << "yes";
    QTest::newRow("cancel") << 1 << "no";
    QTest::newRow("close") << 2 << "no";
    QTest::newRow("escape") << 3 << "no";
}

void TestExpPickViews::askSheetAnswers()
{
    QFETCH(int, how);
    // Every way of answering is tried with both looks; danger changes the kind of the confirming
    // button, never the answer.
    for (bool danger : {false, true}) {
        QWidget layer;
        layer.resize(800, 600);
        layer.show();
        QString said;
        auto *sheet = new ExpAskSheet(QStringLiteral("למחוק חשבונית אחת מהרשימה?"), QStringLiteral("שורה"),
                                      QStringLiteral("מחיקה"), danger, [&] { said = "yes"; }, [&] { said = "no"; }, &layer);
        sheet->show();
        // The cast is unchecked: it holds only while the confirming button really is an MBtn.
        QCOMPARE(static_cast<MBtn *>(sheet->yesButton())->kind(), danger ? MBtnKind::danger : MBtnKind::blue);
        if (how == 0)
            sheet->yesButton()->click();
        if (how == 1)
            sheet->noButton()->click();
        if (how == 2)
            sheet->closeButton()->click();
        if (how == 3)
            QTest::keyClick(sheet, Qt::Key_Escape);
        // Compared straight after the click or key press, so the answer must arrive synchronously.
        // A sheet that calls neither callback leaves said empty and fails.
        QTEST(said, "answer");
    }
}

// A missing page changes the chip only for a ready document; the saved and undated rows set the
// flag and keep their own text. An ink of 0x99000000 is black at 60 % opacity (153 of 255).
void TestExpPickViews::chipTones_data()
{
    QTest::addColumn<DocState>("state");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("light"); // background
    QTest::addColumn<quint32>("ink");
    QTest::newRow("ready") << DocState::ready << false << "מוכנה" << 0xFFE0EBF7u << 0xFF246DC8u;
    QTest::newRow("ready, a page missing") << DocState::ready << true << "חסר עמוד?" << 0xFFF6E3DDu << 0xFFBF360Cu;
    QTest::newRow("saved ignores missing") << DocState::saved << true << "נשמרה" << 0xFFDEEAE2u << 0xFF146C2Eu;
    QTest::newRow("no date ignores missing") << DocState::noDate << true << "חסר תאריך" << 0xFFF6E3DDu << 0xFFBF360Cu;
    QTest::newRow("too old") << DocState::old << false << "ישן מדי" << 0xFFF6E3DDu << 0xFFBF360Cu;
    QTest::newRow("duplicate") << DocState::duplicate << false << "כבר נרשמה" << 0xFFF5F5F5u << 0x99000000u;
    QTest::newRow("reading") << DocState::reading << false << "קוראים" << 0xFFF5F5F5u << 0x99000000u;
}

void TestExpPickViews::chipTones()
{
    QFETCH(DocState, state);
    QFETCH(bool, missing);
    QFETCH(QString, text);
    QFETCH(quint32, light);
    QFETCH(quint32, ink);
    ExpMailChip chip(state, missing);
    QCOMPARE(chip.text(), text);
    // Each colour is resolved by now() for the theme in force, light here. rgba() includes alpha,
    // which the translucent inks need.
    const auto [fill, fg] = chip.colors();
    QCOMPARE(fill.now().rgba(), light);
    QCOMPARE(fg.now().rgba(), ink);
    QCOMPARE(chip.sizeHint().height(), 19);
}

void TestExpPickViews::thumbPath_data()
{
    QTest::addColumn<MailItem>("item");
    QTest::addColumn<QString>("path");
    MailItem both = upload("i", "up1");
    both.state = QStringLiteral("saved");
    Expense e;
    e.id = QStringLiteral("e/1");
    e.original = ExpenseOriginal{};
    both.expense = e;
    // Copied after the expense was set, so this item still has an expense and lacks only the
    // original. It shows that an expense alone does not win over the upload.
    MailItem noOriginal = both;
    noOriginal.expense->original.reset();
    // The slash in the id e/1 becomes %2F, so the id stays a single path segment.
    QTest::newRow("the saved original wins") << both << "/api/expenses/e%2F1/original/thumb";
    QTest::newRow("no original: the upload") << noOriginal << "/api/expense-uploads/up1/thumb";
    QTest::newRow("page 1") << upload("i", "up1", 1) << "/api/expense-uploads/up1/thumb";
    // Only a later page adds the query; page 1 and the default 0 both give the bare path.
    QTest::newRow("page 3") << upload("i", "up1", 3) << "/api/expense-uploads/up1/thumb?page=3";
    QTest::newRow("an upload id that would climb") << upload("i", "../../me") << "/api/expense-uploads/..%2F..%2Fme/thumb";
    QTest::newRow("nothing") << upload("i", "") << QString();
}

void TestExpPickViews::thumbPath()
{
    QFETCH(MailItem, item);
    QFETCH(QString, path);
    // value_or makes a missing path and an empty one compare alike, so the last row accepts
    // either.
    QCOMPARE(ExpensesApi::mailThumbPath(item).value_or(QString()), path);
}

void TestExpPickViews::thumbLook()
{
    Fixture f;
    QVERIFY(f.start());
    AppModel &app = f.make();
    MailItem noFile = upload("a", "");
    ExpMailThumb pdf(app, noFile);
    QVERIFY(pdf.isPdf()); // neither an original nor a file: a PDF
    QCOMPARE(pdf.pages(), 1);
    QCOMPARE(pdf.sizeHint(), QSize(30, 38));
    MailItem photo = noFile;
    // The last number is the page count, 5, which pages() returns; the JPEG type is what makes
    // isPdf() false.
    photo.file = MailFile{QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"), 10, 5};
    ExpMailThumb stack(app, photo);
    QVERIFY(!stack.isPdf());
    QCOMPARE(stack.pages(), 5);
    QCOMPARE(stack.sizeHint(), QSize(34, 44)); // two sheets behind it, 2 more above
}

void TestExpPickViews::threeDownloadsAtATime()
{
    // Slots, queue and cached pictures survive from one widget to the next, so the exact counts
    // below need a clean start.
    ExpThumbs::clear();
    Fixture f;
    QVERIFY(f.start());
    AppModel &app = f.make();
    // Replies that never come keep the slots occupied until respond() ends a request by its index
    // in arrival order.
    f.server.on("GET", "/api/expense-uploads/*", ScriptedReply::never());
    QList<std::shared_ptr<ExpMailThumb>> rows;
    for (int i = 1; i <= 5; ++i)
        rows.append(std::make_shared<ExpMailThumb>(app, upload(QString::number(i), "u" + QString::number(i))));
    QVERIFY(f.server.waitForRequests(3));
    // Waiting for three requests would also pass with a fourth on its way. Settling first gives a
    // surplus one time to show up before the exact count.
    settle();
    QCOMPARE(f.server.requestCount(), 3);
    QCOMPARE(ExpThumbs::busy(), 3);
    QCOMPARE(ExpThumbs::waiting(), 2);
    // One ends: the fourth starts (in arrival order), the fifth still waits.
    f.server.respond(0, ScriptedReply::bytes(200, png(), "image/png"));
    QVERIFY(f.server.waitForRequests(4));
    QCOMPARE(f.server.request(3).path(), QByteArray("/api/expense-uploads/u4/thumb"));
    QVERIFY(until([&] { return !rows[0]->image().isNull(); }));
    QCOMPARE(ExpThumbs::waiting(), 1);
    // Failures release their turns too; the cached picture comes without a request.
    for (int i = 1; i <= 3; ++i)
        f.server.respond(i, ScriptedReply::error(500, "x", "x"));
    // Requests 1 to 3 were u2, u3 and u4. Once they fail, the last waiting row, u5, goes out as
    // request 4.
    QVERIFY(f.server.waitForRequests(5));
    f.server.respond(4, ScriptedReply::bytes(404, "", "text/plain"));
    QVERIFY(until([] { return ExpThumbs::busy() == 0; }));
    ExpMailThumb again(app, upload("1", "u1"));
    QVERIFY(until([&] { return !again.image().isNull(); }));
    // Five rows, one request each: the new widget for u1 was served from the cache.
    QCOMPARE(f.server.requestCount(), 5);
}

void TestExpPickViews::missingThumbRetried()
{
    ExpThumbs::clear();
    Fixture f;
    QVERIFY(f.start());
    AppModel &app = f.make();
    // The queued 404 is used up by the first request; later ones fall through to the standing 200
    // reply.
    f.server.queue("GET", "/api/expense-uploads/*", {ScriptedReply::bytes(404, "", "text/plain")});
    f.server.on("GET", "/api/expense-uploads/*", ScriptedReply::bytes(200, png(), "image/png"));
    {
        ExpMailThumb first(app, upload("a", "gone"));
        QVERIFY(f.server.waitForRequests(1));
        // A request reaching the server does not mean its reply was handled. Without this wait the
        // null check below would pass before the 404 had any effect.
        QVERIFY(until([] { return ExpThumbs::busy() == 0; }));
        QVERIFY(first.image().isNull()); // the placeholder stays
    }
    // Same upload id as before: a failure is not cached, so a new widget asks again and the server
    // sees a second request.
    ExpMailThumb second(app, upload("a", "gone"));
    QVERIFY(until([&] { return !second.image().isNull(); }));
    QCOMPARE(f.server.requestCount(), 2);
    // Its path disappears: the picture goes.
    second.setItem(upload("a", ""));
    QVERIFY(second.image().isNull());
}

void TestExpPickViews::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("expenseextras"));
    Fixture f;
    QVERIFY(f.start());
    AppModel &app = f.make();
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Set before the widgets are built, so their texts and colours are made for this
            // combination.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            // Outlives host, and with it the bar that follows this pick. The other widgets go into
            // host's layouts, which make them its children and leave their deletion to it.
            ExpPick pick;
            pick.setOn({"a", "b"});
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *col = new QVBoxLayout(&host);
            auto *bar = new ExpPickBar(pick);
            bar->setAll({"a", "b", "c"});
            col->addWidget(bar);
            auto *chips = new QHBoxLayout;
            for (DocState s : {DocState::ready, DocState::noDate, DocState::reading, DocState::saved})
                chips->addWidget(new ExpMailChip(s, false));
            chips->addWidget(new ExpMailChip(DocState::ready, true));
            chips->addWidget(new ExpMailTag(QStringLiteral("נשמרה")));
            chips->addStretch();
            col->addLayout(chips);
            auto *ticks = new QHBoxLayout;
            for (int n : {1, 12, 0}) {
                auto *t = new ExpTick;
                // Gives two numbered ticks, 1 and 12, and for 0 the empty ring.
                t->set(n, true, n == 0);
                ticks->addWidget(t);
            }
            MailItem pages = upload("p", "");
            pages.file = MailFile{QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), 1, 3};
            ticks->addWidget(new ExpMailThumb(app, pages));
            ticks->addWidget(new ExpMailThumb(app, upload("q", "")));
            ticks->addStretch();
            col->addLayout(ticks);
            auto *menu = new ExpPickMenu([] {}, [] {}, [] {});
            menu->setOkOn(false);
            col->addWidget(menu, 0, Qt::AlignHCenter);
            host.resize(460, 260);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            const QImage image = host.grab().toImage();
            QVERIFY(image.save(ViewkitTest::shotFile(dir, QStringLiteral("exppick"), lang, dark)));
            // Guards against a blank or unpainted picture; the look itself is not compared with
            // anything.
            QVERIFY(ViewkitTest::sampledColours(image) > 6);
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TestExpPickViews)
#include "tst_exppickviews.moc"
