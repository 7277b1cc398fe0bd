// The received-documents page driven through its widgets over real sockets: the
// list, the empty and error views, a click that opens the editor with its place,
// a long press that starts picking, the pick menu with its confirmation, Escape,
// and the pictures in Hebrew and English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Core/ui/received/ReceivedModel.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpPickViews.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Received/MReceived.h"
#include "Desktop/Screens/MRouter.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

namespace {

// Returns a "doc" member without the braces of the object around it, to be spliced into an item
// after its other members. The arguments go in unescaped, so they must hold no quotes or
// backslashes. The extra members get their comma only when there are some.
QByteArray doc(const QByteArray &supplier, const QByteArray &ref, const QByteArray &total, const QByteArray &extra = {})
{
    return R"("doc":{"supplierName":")" + supplier + R"(","supplierTaxId":"514000009","date":"2026-03-01","reference":")"
           + ref + R"(","total":")" + total + R"(","vat":"17","currency":"ILS")" + (extra.isEmpty() ? QByteArray() : QByteArray(",") + extra)
           + "}";
}

// The tests rely on the ids. Papers a, b, c, d and e are new, in that order across the three
// mails, and s is saved with an expense e1. Paper d is still being read, and e has no document and
// comes last.
QByteArray mails()
{
    return R"({"mails":[
      {"id":"g1","subject":"חשבונית חשמל מרץ","from":"billing@iec.co.il","channel":"mail","receivedAt":"2026-03-02T08:10:00Z","items":[
        {"id":"a","state":"new",)" + doc("חברת החשמל", "1001", "1,170.00") + R"(},
        {"id":"b","state":"new",)" + doc("", "", "50") + R"(}]},
      {"id":"g2","subject":"","from":"+972501234567","channel":"whatsapp","receivedAt":"2026-03-01T18:00:00Z","items":[
        {"id":"c","state":"new","upload":"u3","pageFrom":1,"pageTo":3,"file":{"name":"scan.pdf","type":"application/pdf","pages":3},)"
           + doc("סופר יוחננוף", "77", "234.90", R"("missingPage":{"where":"end","page":4})") + R"(},
        {"id":"d","state":"new",)" + doc("ספק", "5", "10", R"("reading":true)") + R"(},
        {"id":"s","state":"saved","expense":{"id":"e1","supplierName":"פז","date":"2026-02-27","reference":"9","total":"300","vat":"45.76"}}]},
      {"id":"g3","subject":"קבלה.jpg","channel":"share","receivedAt":"2026-02-10T10:00:00Z","items":[
        {"id":"e","state":"new"}]}
    ]})";
}

// In the widget's own coordinates, as QTest's mouse functions take them.
QPoint centreOf(QWidget *w)
{
    return QPoint(w->width() / 2, w->height() / 2);
}

} // namespace

class TestReceived : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void emptyAndError();
    void saveFailureIsTold();
    void clickOpensEditor();
    void longPressPicksAndMenuDeletes();
    void shots();

private:
    MReceived *page(QWidget *host = nullptr);
    // The page refers to the model and the router, and the model comes from the fixture. Members
    // are destroyed in reverse order, so the page goes first here too, as it does in cleanup().
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MReceived> shown;
};

void TestReceived::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestReceived::init()
{
    // Each test gets its own server, model and router. The replies are set before the model is
    // made, so that its first requests already find them; a test that needs another answer sets it
    // again before it calls page().
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    f->server.on("GET", "/api/expenses/mail", json(mails()));
    f->server.on("GET", "/api/expenses/mailbox", json(R"({"available":true})"));
    // The star stands for the paper's id, so deletions of different papers are counted under one
    // path.
    f->server.on("DELETE", "/api/expenses/mail/*", json("{}"));
    f->server.on("GET", "/api/expense-uploads/*", ScriptedReply::bytes(404, "", "text/plain"));
    app = &f->make();
    until([this] { return app->phase() == Phase::signedOut; });
    router = std::make_unique<MRouter>();
}

void TestReceived::cleanup()
{
    // The order matters. The page goes first because it uses the model and the router; then the
    // server finishes its open requests and pending events run; the fixture with the model goes
    // last.
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
}

MReceived *TestReceived::page(QWidget *)
{
    // The pointer returned is owned by "shown" and is good until the next call or cleanup().
    shown = std::make_unique<MReceived>(*app, *router);
    shown->resize(900, 900);
    shown->show();
    return shown.get();
}

void TestReceived::emptyAndError()
{
    // Replaces the list that init() set, before the page exists to ask for it.
    f->server.on("GET", "/api/expenses/mail", ScriptedReply::error(503, "down", "השרת לא זמין כרגע"));
    MReceived *p = page();
    QVERIFY(until([&] { return !p->findChildren<MError *>().isEmpty(); }));
    f->server.on("GET", "/api/expenses/mail", json(R"({"mails":[]})"));
    p->model().bumpReload(); // the error view's retry
    QVERIFY(until([&] {
        // The text is looked up anew on each turn of the wait, because the labels of the earlier
        // view may be gone by then.
        for (MText *t : p->findChildren<MText *>())
            if (t->text() == u"אין כרגע חשבוניות שהתקבלו שצריך לעבור עליהן")
                return true;
        return false;
    }));
    // The error view may be deleted or only hidden once the list is read; both are accepted.
    QVERIFY(p->findChildren<MError *>().isEmpty() || !p->findChildren<MError *>().first()->isVisible());
}

// Papers approved together that the server refused are said under the list, and a
// reader is told of the line as it shows.
void TestReceived::saveFailureIsTold()
{
    f->server.on("POST", "/api/expenses", ScriptedReply::error(422, "invalid", "חסר תאריך תקין"));
    MReceived *p = page();
    // Saving takes the papers from the loaded list, so an empty one here would send nothing and
    // leave no failure to show.
    QVERIFY(until([&] { return !p->model().ready().isEmpty(); }));
    p->model().save(p->model().ready(), 0);
    MText *line = nullptr;
    QVERIFY(until([&] {
        const QList<MText *> shown = p->findChildren<MText *>();
        const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                     [](MText *t) { return t->isVisible() && t->text() == u"חסר תאריך תקין"; });
        // Set again at each attempt, so that after the wait it points at the label just found and
        // not at one from an earlier state of the page. A hidden label with the same words does
        // not count.
        line = it == shown.cend() ? nullptr : *it;
        return line != nullptr;
    }));
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Notification);
}

void TestReceived::clickOpensEditor()
{
    MReceived *p = page();
    QVERIFY(until([&] { return p->rowOf(QStringLiteral("a")) != nullptr; }));
    // The paper still read only says so.
    QTest::mouseClick(p->rowOf(QStringLiteral("d")), Qt::LeftButton, {}, centreOf(p->rowOf(QStringLiteral("d"))));
    QCOMPARE(toastText(*app), QStringLiteral("עדיין קוראים את המסמך הזה"));
    QVERIFY(!p->editor());
    QTest::mouseClick(p->rowOf(QStringLiteral("c")), Qt::LeftButton, {}, centreOf(p->rowOf(QStringLiteral("c"))));
    QVERIFY(until([&] { return p->editor() != nullptr; }));
    // Five papers are new and c is the third of them, after a and b, hence "3 of 5". The saved
    // paper s is not counted.
    QCOMPARE(p->editor()->params().count, std::optional<QString>(QStringLiteral("3 מתוך 5")));
    QCOMPARE(p->editor()->params().item->id, QStringLiteral("c"));
    // Closing reloads the list.
    const int loads = f->count("GET", "/api/expenses/mail");
    // The number of reads was noted just before, so a higher one afterwards can only come from the
    // closing. The row of s is then awaited again, since the reload may rebuild the rows.
    p->editor()->params().onClose();
    QVERIFY(until([&] { return !p->editor() && f->count("GET", "/api/expenses/mail") > loads; }));
    // A saved paper opens its expense, without a place.
    QVERIFY(until([&] { return p->rowOf(QStringLiteral("s")) != nullptr; }));
    QTest::mouseClick(p->rowOf(QStringLiteral("s")), Qt::LeftButton, {}, centreOf(p->rowOf(QStringLiteral("s"))));
    QVERIFY(until([&] { return p->editor() != nullptr; }));
    QCOMPARE(p->editor()->params().expense->id, QStringLiteral("e1"));
    QVERIFY(!p->editor()->params().count);
}

void TestReceived::longPressPicksAndMenuDeletes()
{
    MReceived *p = page();
    QVERIFY(until([&] { return p->rowOf(QStringLiteral("a")) != nullptr; }));
    QWidget *row = p->rowOf(QStringLiteral("a"));
    // Press and release are sent apart: the pick has to start while the button is still down.
    QTest::mousePress(row, Qt::LeftButton, {}, centreOf(row));
    QVERIFY(until([&] { return !p->model().pick().on().isEmpty(); }));
    // The pick may have rebuilt the list: the press ends on the row there is now.
    QWidget *now = p->rowOf(QStringLiteral("a"));
    QVERIFY(now);
    QTest::mouseRelease(now, Qt::LeftButton, {}, centreOf(now)); // ends the press, opens nothing
    QVERIFY(until([&] { return p->pickMenu()->isVisible(); }));
    QVERIFY(!p->editor());
    // While picking a click toggles; the paper still read cannot be picked.
    QVERIFY(until([&] { return p->rowOf(QStringLiteral("b")) != nullptr; }));
    QTest::mouseClick(p->rowOf(QStringLiteral("b")), Qt::LeftButton, {}, centreOf(p->rowOf(QStringLiteral("b"))));
    QVERIFY(until([&] { return p->model().pick().on().size() == 2; }));
    QVERIFY(until([&] { return p->rowOf(QStringLiteral("d")) != nullptr; }));
    QTest::mouseClick(p->rowOf(QStringLiteral("d")), Qt::LeftButton, {}, centreOf(p->rowOf(QStringLiteral("d"))));
    // Clicking d changed nothing, and the pick keeps the order in which the papers were chosen.
    QCOMPARE(p->model().pick().on(), (QStringList{"a", "b"}));
    QVERIFY(p->rowOf(QStringLiteral("d"))->graphicsEffect() != nullptr); // dimmed

    // Delete asks first; Escape leaves the question's pick alone.
    p->pickMenu()->deleteEntry()->click();
    QVERIFY(until([&] { return p->askSheet() != nullptr; }));
    QTest::keyClick(p->askSheet(), Qt::Key_Escape);
    QVERIFY(until([&] { return p->askSheet() == nullptr; })); // Escape is the sheet's "no"
    // Escape has two uses here. With the question open it only answers "no", and both papers stay
    // picked; with no sheet open, as at the end of this test, it clears the pick.
    QCOMPARE(p->model().pick().on().size(), 2);
    p->pickMenu()->deleteEntry()->click();
    QVERIFY(until([&] { return p->askSheet() != nullptr; }));
    p->askSheet()->yesButton()->click();
    // One request goes out for each paper, so two are expected. The pick and its menu are cleared
    // after that, which is why they get a wait of their own.
    QVERIFY(until([&] { return f->count("DELETE", "/api/expenses/mail/*") == 2; }));
    QVERIFY(until([&] { return p->model().pick().on().isEmpty() && !p->pickMenu()->isVisible(); }));
    QCOMPARE(toastText(*app), QStringLiteral("נמחקו 2 מהרשימה"));

    // Escape clears a pick when nothing else shows.
    p->model().pick().setOn({"a"});
    QVERIFY(until([&] { return p->pickMenu()->isVisible(); }));
    QTest::keyClick(p, Qt::Key_Escape);
    QVERIFY(p->model().pick().on().isEmpty());
}

void TestReceived::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("received"));
    // The mails scripted here are the inbox's data.
    const QStringList data = AnsweredTexts::hebrewOf(mails());
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and colours are set before the page is built, so that its widgets are made
            // with them.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            // Owned by the host and deleted with it at the end of each round, unlike a page made
            // by page().
            auto *p = new MReceived(*app, *router, &host);
            host.resize(820, 860);
            p->resize(host.size());
            host.show();
            // Paper e is the last in the list, so once its row exists the rows before it can be in
            // the picture too.
            QVERIFY(until([&] { return p->rowOf(QStringLiteral("e")) != nullptr; }));
            settle();
            QImage image = host.grab().toImage();
            QVERIFY(image.save(ViewkitTest::shotFile(dir, QStringLiteral("received"), lang, dark)));
            faults.append(ViewkitTest::hebrewReport(&host, lang, QStringLiteral("received"), data));
            p->model().pick().setOn({"c", "a"});
            QVERIFY(until([&] { return p->pickMenu()->isVisible(); }));
            settle();
            image = host.grab().toImage();
            QVERIFY(image.save(ViewkitTest::shotFile(dir, QStringLiteral("received-picked"), lang, dark)));
            // Guards against a picture that is blank or almost one colour, which would otherwise
            // be saved without complaint.
            QVERIFY(ViewkitTest::sampledColours(image) > 8);
            faults.append(ViewkitTest::hebrewReport(&host, lang, QStringLiteral("received-picked"), data));
        }
    }
    // Language and colours hold for the whole program, so they are put back for what runs later.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    // Empty reports are dropped first. The faults of all four rounds then fail the test together,
    // instead of the first one hiding the rest.
    faults.removeAll(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestReceived)
#include "tst_received.moc"
