// A document's and a client's row actions run over the loopback test server: the
// follow-up menu making a draft, one draft per double click, a failed creation, the
// cancel that hands a receipt to its page, a draft deleted through the confirmation
// (and kept when it is refused), the preview sheet, the fill-in message on the
// clipboard, the tax invoice from a receipt with one or several open payments (the
// picker), a client's last document; and pictures of the two sheets under
// <build>/shots/rowacts/.

#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppStores.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Core/ui/rowacts/RowSheet.h"
#include "Desktop/Clients/ClientRowActions.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Docs/RowActs/MRowSheets.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using ModelTest::Fixture;
using ModelTest::until;

namespace {

// Runs row actions as a click would and checks what they leave behind: the requests the scripted
// server received, the router's top screen, the toast and the announced changes. The JSON
// constants become records through docOf() and server answers through detail(); actOf() then picks
// one action by its id. What depends on a server answer is awaited with until(), because run()
// returns before the answer is in. Sheets go through the RowSheet store of the model: an action
// fills it, and an MRowSheets built over the same model shows it. A test that runs actions starts
// its fixture, makes the model and signs in first.
const QByteArray INVOICE = R"({"id":"inv1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":57,
 "clientId":"c1","clientName":"נגרות השרון","currency":"ILS","total":"1170","paidTotal":"0"})";
// The amounts fit the payment lists used with it: 900 received in all, of which 700 is not yet
// invoiced, so 200 has to be covered by an earlier invoice.
const QByteArray RECEIPT = R"({"id":"rc1","type":"receipt","typeName":"קבלה","status":"issued","number":12,
 "clientId":"c1","clientName":"נגרות השרון","currency":"ILS","total":"900","paidTotal":"900","uninvoiced":"700"})";

// Builds the answer to reading one document: the given record, one fixed line and the given
// payments, none by default. The arguments go in as raw JSON, so each must already be valid by
// itself.
QByteArray detail(const QByteArray &doc, const QByteArray &payments = "[]")
{
    // The record is filled in before the payments, so a record containing the text @PAYS@ would
    // have that replaced too.
    return QByteArray(R"({"document":@DOC@,"lines":[{"description":"עיצוב לוגו","quantity":"1","unitPrice":"1000"}],)"
                      R"("payments":@PAYS@})")
        .replace("@DOC@", doc)
        .replace("@PAYS@", payments);
}

const QByteArray THREE_PAYMENTS = R"([
 {"lineNo":1,"methodName":"העברה בנקאית","amount":"300","paidDate":"2025-03-02"},
 {"lineNo":2,"methodName":"צ׳ק","amount":"400","chequeNumber":"000318","chequeDue":"2025-04-10"},
 {"lineNo":3,"methodName":"מזומן","amount":"200","paidDate":"2025-03-01","covered":true,"invoicedBy":[{"number":"1001"}]}])";

// Makes the record a row would hold, by the same parsing the application uses, so a test states
// only the members it cares about.
Doc docOf(const QByteArray &json)
{
    return Doc::of(ModelTest::parsed(json));
}

QByteArray onePagePdf()
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // both the buffer and the writer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, QStringLiteral("חשבונית מס"));
    // Ending the painter completes the PDF. Left to the destructor, that would happen only after
    // the return value is taken, and the caller could get a file without its end.
    p.end();
    return bytes;
}

// Puts the user, the rights and the business into the model directly, with no sign-in request to
// script. The rights are a parameter, so a test can offer a row to a user who holds fewer.
void signIn(AppModel &app, const QStringList &keys = {"documents.draft", "documents.send", "clients.view",
                                                       "clients.edit"})
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = QSet<QString>(keys.cbegin(), keys.cend());
    AppModelTest::setMe(app, me);
    Business b;
    b.id = QStringLiteral("b1");
    b.entityType = QStringLiteral("osek_murshe");
    AppModelTest::setBusiness(app, b);
}

// Looks an action up by id rather than by position, so a test doesn't depend on the order of the
// menu. An id that isn't offered ends the whole test program, which is why no value is returned
// after the loop.
RowAct actOf(const RowActs &acts, const char *id)
{
    for (const RowAct &a : acts) {
        if (a.id == QLatin1String(id))
            return a;
    }
    qFatal("the row offers no %s", id);
}

// Counts the announced changes that touch the documents (what lists reload on).
struct DocChanges
{
    int count = 0;
    // Receiver of the connection below. It is destroyed with this object, which ends the
    // connection, so the model can announce changes later without reaching a counter that is gone.
    QObject context;

    explicit DocChanges(AppModel &app)
    {
        // The handler holds this object's address, so a counter must stay where it was built. It
        // counts from its construction on; a test creates it just before the step it measures.
        QObject::connect(&AppChanges::of(app), &AppChanges::changed, &context, [this](const ApiChange &c) {
            if (c.touches(ApiRoot::DOCUMENTS))
                ++count;
        });
    }
};

// Answers the confirmation question in place of a real box, which would wait for a user. It
// records each question with the widget that asked it, and gives the answer set in `answer`.
struct Prompted
{
    QStringList asked;
    QList<QWidget *> askers;
    bool answer = true;
    std::function<void()> whileAsked; // runs inside the question, before the answer

    Prompted()
    {
        // The prompts are shared by the whole program, so only one Prompted can be in force at a
        // time: a second would replace the first one's handler.
        RowActions::prompts().confirm = [this](QWidget *asker, const QString &q) {
            asked.append(q);
            askers.append(asker);
            if (whileAsked)
                whileAsked();
            // Read after whileAsked has run, so that callback may still change the answer.
            return answer;
        };
    }
    // Puts the default prompts back, so that no later test calls a handler whose object is gone.
    ~Prompted() { RowActions::prompts() = {}; }
};

// The follow-up menu open now: it pops up and runs no loop of its own.
QMenu *followMenuShown()
{
    // With no popup open the cast gives null, and a popup of another name gives null as well, so a
    // caller can use the result as the check that the right menu is up.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return menu && menu->objectName() == u"followMenu" ? menu : nullptr;
}

// The menu's items as shown, "(off)" after the disabled heading.
QStringList titlesOf(const QMenu &menu)
{
    QStringList titles;
    for (const QAction *a : menu.actions())
        titles.append(a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return titles;
}

// Picks the item of the given type key, as a click would, which closes the menu.
void pick(QMenu &menu, const QString &type)
{
    for (QAction *a : menu.actions()) {
        if (a->data().toString() == type) {
            // Hidden before the action fires, so this menu is no longer the active popup when the
            // action's work begins, and a later followMenuShown() finds only a newly opened one.
            menu.hide();
            a->trigger();
            // Leaves at once, since the triggered action may change the menu whose actions are
            // being walked.
            return;
        }
    }
    qFatal("the follow-up menu offers no %s", qPrintable(type));
}

} // namespace

// Each test builds its own Fixture, so scripted answers and request counts start afresh. What
// outlives a test is the state of the process, such as the prompts, MDocPage::voidNext and the
// applied look; a test that changes one of these puts it back.
class TstRowActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTest::setUp(); }

    void followMenuMakesOneDraftPerClick()
    {
        Fixture f;
        f.server.on("GET", "/api/documents/inv1", ModelTest::json(detail(INVOICE)));
        // The delay keeps the first creation unanswered while the second pick is made. With an
        // immediate answer the second pick could come after the draft was finished and would
        // rightly make another.
        f.server.on("POST", "/api/documents", ModelTest::json(R"({"id":"new1"})").after(150));
        f.server.on("GET", "/api/documents/new1", ModelTest::json(detail(R"({"id":"new1","status":"draft"})")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        // The same action object is run twice below, so what stops the second draft has to hold
        // across runs of it.
        const RowAct follow = actOf(RowActions::doc(docOf(INVOICE), page, router, app), "follow");
        const DocChanges changes(app);
        // The menu names the types as the interface does, the business's
        // catalogue not read here.
        follow.run();
        QMenu *menu = followMenuShown();
        QVERIFY(menu);
        QCOMPARE(menu->parent(), &page);
        QCOMPARE(titlesOf(*menu), (QStringList{QStringLiteral("הפקה מהמסמך (off)"), QStringLiteral("קבלה"),
                                               QStringLiteral("תעודת משלוח"), QStringLiteral("חשבון עסקה")}));
        pick(*menu, QStringLiteral("receipt"));
        // A second pick while the first draft is made does nothing.
        follow.run();
        QVERIFY(followMenuShown());
        pick(*followMenuShown(), QStringLiteral("receipt"));
        // Reaching the editor of new1 shows that the id was taken from the creation's answer.
        QVERIFY(until([&] { return router.current().top() == MScreen::editor(QStringLiteral("new1")); }));
        // Counted only once the first draft is open, when a request from the second pick would
        // have been sent too.
        QCOMPARE(f.count("POST", "/api/documents"), 1);
        QCOMPARE(changes.count, 1);
        QCOMPARE(app.toast()->text, QStringLiteral("קבלה מתוך חשבונית מס | 57"));
        // Once made, the action runs again.
        actOf(RowActions::doc(docOf(INVOICE), page, router, app), "copy").run();
        // The count covers the whole test: one creation from the menu and one from the copy. If
        // the first had left the action blocked, it would stay at 1 and the wait would run out.
        QVERIFY(until([&] { return f.count("POST", "/api/documents") == 2; }));
        // Awaited separately, because the server counts a request before the model has handled its
        // answer.
        QVERIFY(until([&] { return app.toast()->text == QStringLiteral("עותק של חשבונית מס | 57: טיוטה חדשה"); }));
    }

    void refusedCreationKeepsEverything()
    {
        Fixture f;
        f.server.on("GET", "/api/documents/inv1", ModelTest::json(detail(INVOICE)));
        // Reading the invoice succeeds and only the creation is refused, so the failure comes at
        // the last step. The message in the answer is the text the toast has to show.
        f.server.on("POST", "/api/documents",
                    ScriptedReply::error(422, QStringLiteral("locked"), QStringLiteral("התקופה נעולה לעריכה")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        const MScreen start = router.current().top();
        const DocChanges changes(app);
        actOf(RowActions::doc(docOf(INVOICE), page, router, app), "cancel").run(); // the credit route
        // The toast is the sign that the refusal has been handled; the two checks after it would
        // pass too early without this wait.
        QVERIFY(until([&] { return app.toast() && app.toast()->text == QStringLiteral("התקופה נעולה לעריכה"); }));
        QCOMPARE(changes.count, 0);
        QCOMPARE(router.current().top(), start);
    }

    void cancelHandsAReceiptToItsPage()
    {
        Fixture f;
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        actOf(RowActions::doc(docOf(RECEIPT), page, router, app), "cancel").run();
        // Checked straight after run() with no answer scripted: the receipt's id is left for its
        // page and the router moves on, all within the call.
        QCOMPARE(MDocPage::voidNext, std::optional<QString>(QStringLiteral("rc1")));
        QCOMPARE(router.current().top(), MScreen::doc(QStringLiteral("rc1")));
        // No page is built here to take the id, and the variable is shared by the program, so a
        // page opened by a later test would find it.
        MDocPage::voidNext.reset();
        // A refusal is a toast and goes nowhere.
        actOf(RowActions::doc(docOf(R"({"id":"dn","type":"delivery_note","typeName":"תעודת משלוח","status":"issued"})"),
                              page, router, app),
              "cancel")
            .run();
        QVERIFY(app.toast()->text.startsWith(QStringLiteral("אי אפשר לבטל תעודת משלוח בזיכוי")));
        // The top screen is still the one the receipt's cancel opened, so the refused cancel added
        // none.
        QCOMPARE(router.current().top(), MScreen::doc(QStringLiteral("rc1")));
    }

    void draftDeletionAsksFirst()
    {
        Fixture f;
        f.server.on("DELETE", "/api/documents/d1", ModelTest::json("{}"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        Prompted prompted;
        const Doc draft = docOf(R"({"id":"d1","type":"tax_invoice","status":"draft","clientId":"c1"})");
        const RowAct remove = actOf(RowActions::doc(draft, page, router, app), "remove");
        QVERIFY(remove.danger);
        // The refusal comes first, so that the later count of deletions also covers it.
        prompted.answer = false;
        remove.run();
        QCOMPARE(prompted.asked, QStringList{QStringLiteral("למחוק את הטיוטה?")});
        QCOMPARE(prompted.askers, QList<QWidget *>{&page}); // the page asks, not the router
        QVERIFY(!app.toast()); // refused: nothing was started
        const DocChanges changes(app);
        prompted.answer = true;
        remove.run();
        QVERIFY(until([&] { return app.toast() && app.toast()->text == QStringLiteral("הטיוטה נמחקה"); }));
        QCOMPARE(changes.count, 1);
        // Counts both runs: one request in total means that the refused run sent none.
        QCOMPARE(f.count("DELETE", "/api/documents/d1"), 1);
    }

    // The question belongs to the page: a page that goes while it is asked (a
    // business switch under the box) deletes nothing, whatever the answer.
    void draftDeletionGoneWithItsPage()
    {
        Fixture f;
        f.server.on("DELETE", "/api/documents/d1", ModelTest::json("{}"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        // On the heap, so that it can be deleted while the question is open.
        auto *page = new QWidget;
        Prompted prompted;
        // The answer stays true, so only the page's disappearance can hold the deletion back.
        prompted.whileAsked = [&] { delete page; };
        const Doc draft = docOf(R"({"id":"d1","type":"tax_invoice","status":"draft","clientId":"c1"})");
        actOf(RowActions::doc(draft, *page, router, app), "remove").run();
        // Shows that the question was really asked and the page therefore deleted; without it the
        // test would also pass if the action did nothing.
        QCOMPARE(prompted.asked.size(), 1);
        // Gives a request that was wrongly sent time to arrive, as a count of zero taken at once
        // would prove little.
        QVERIFY(ModelTest::settle());
        QCOMPARE(f.count("DELETE", "/api/documents/d1"), 0);
    }

    void previewAndFillInMessage()
    {
        Fixture f;
        f.server.on("POST", "/api/documents/d1/preview-pdf", ScriptedReply::bytes(200, onePagePdf(), "application/pdf"));
        f.server.on("POST", "/api/documents/d1/fill-link",
                    ModelTest::json("{\"text\":\"שלום, אפשר להשלים את הפרטים כאן: https://pelvo.example/f/abc\"}"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        QWidget window;
        window.resize(900, 700);
        // The action is given `page` and never sees this widget; the two meet only through the
        // model's RowSheet store. The window owns it as its parent.
        auto *sheets = new MRowSheets(app, router, &window);
        // The window has no layout, so the widget has to be sized to it by hand.
        sheets->setGeometry(window.rect());
        window.show();
        const Doc draft = docOf(R"({"id":"d1","type":"tax_invoice","status":"draft","clientId":"c1"})");
        const RowActs acts = RowActions::doc(draft, page, router, app);
        actOf(acts, "preview").run();
        // The sheet appears only once the PDF has come from the server.
        QVERIFY(until([&] { return sheets->sheet() != nullptr; }));
        QVERIFY(sheets->isVisible());
        QCOMPARE(sheets->sheet()->titleText()->shown(), QStringLiteral("תצוגה מקדימה"));
        QTest::keyClick(sheets->sheet(), Qt::Key_Escape);
        // Closing by key has to empty the store as well as hide the sheet; a kind left behind
        // would keep the preview as the current sheet.
        QVERIFY(!AppStores::of(app).feature<RowSheet>().kind());
        QVERIFY(!sheets->isVisible());

        actOf(acts, "fillshare").run();
        QVERIFY(until([&] { return app.toast() && app.toast()->text == QStringLiteral("ההודעה עם הקישור הועתקה"); }));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("https://pelvo.example/f/abc")));
    }

    void receiptWithOneOpenPaymentNeedsNoPicker()
    {
        Fixture f;
        // One open payment of 700 and a covered one of 200, together the receipt's 900. With a
        // single open payment there is nothing to choose.
        const QByteArray payments = R"([{"lineNo":1,"methodName":"מזומן","amount":"700"},
 {"lineNo":2,"methodName":"צ׳ק","amount":"200","covered":true}])";
        f.server.on("GET", "/api/documents/rc1", ModelTest::json(detail(RECEIPT, payments)));
        f.server.on("POST", "/api/documents", ModelTest::json(R"({"id":"ti1"})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        actOf(RowActions::doc(docOf(RECEIPT), page, router, app), "rcinv").run();
        QVERIFY(until([&] { return router.current().top() == MScreen::editor(QStringLiteral("ti1")); }));
        QVERIFY(!AppStores::of(app).feature<RowSheet>().kind());
        QCOMPARE(app.toast()->text, QStringLiteral("חשבונית מס מתוך קבלה | 12"));
        const QJsonArray sent = f.server.requestsTo("POST", "/api/documents").last().json().value("receiptPayments").toArray();
        // Only the open payment is sent; the covered one is left out.
        QCOMPARE(sent.size(), 1);
    }

    void pickerChoosesPayments()
    {
        Fixture f;
        f.server.on("GET", "/api/documents/rc1", ModelTest::json(detail(RECEIPT, THREE_PAYMENTS)));
        // Answers are given in this order: the first continue is refused, the second makes the
        // draft.
        f.server.queue("POST", "/api/documents",
                       {ScriptedReply::error(422, QStringLiteral("bad"), QStringLiteral("הסכום אינו תקין")),
                        ModelTest::json(R"({"id":"ti2"})")});
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        QWidget page; // the list the rows are on
        QWidget window;
        window.resize(900, 760);
        auto *sheets = new MRowSheets(app, router, &window);
        sheets->setGeometry(window.rect());
        window.show();
        actOf(RowActions::doc(docOf(RECEIPT), page, router, app), "rcinv").run();
        QVERIFY(until([&] { return sheets->sheet() != nullptr; }));
        // Opening the picker creates nothing; the draft waits for the continue button.
        QCOMPARE(f.count("POST", "/api/documents"), 0);
        // Both open payments start picked; their 700 is within the 700 not yet invoiced.
        QCOMPARE(sheets->picked(), (QSet<qint64>{1, 2}));
        // The covered payment is listed too, though it can't be picked.
        QCOMPARE(sheets->paymentRows().size(), 3);
        QVERIFY(sheets->totalText().contains(QStringLiteral("700.00")));
        // The covered payment takes no click; unpicking both disables continuing.
        qobject_cast<MHandButton *>(sheets->paymentRows().value(2))->click();
        QCOMPARE(sheets->picked(), (QSet<qint64>{1, 2}));
        qobject_cast<MHandButton *>(sheets->paymentRows().value(0))->click();
        qobject_cast<MHandButton *>(sheets->paymentRows().value(1))->click();
        QVERIFY(sheets->picked().isEmpty());
        QVERIFY(sheets->totalText().contains(QStringLiteral("0.00")));
        QVERIFY(sheets->continueButton()->disabled());
        qobject_cast<MHandButton *>(sheets->paymentRows().value(1))->click();
        QVERIFY(sheets->totalText().contains(QStringLiteral("400.00")));
        // A refused continue keeps the sheet and its picks; the next one closes it.
        sheets->continueButton()->click();
        QVERIFY(until([&] { return !sheets->busy(); }));
        QVERIFY(AppStores::of(app).feature<RowSheet>().kind());
        QCOMPARE(sheets->picked(), QSet<qint64>{2});
        QCOMPARE(app.toast()->text, QStringLiteral("הסכום אינו תקין"));
        sheets->continueButton()->click();
        QVERIFY(until([&] { return !AppStores::of(app).feature<RowSheet>().kind(); }));
        QCOMPARE(router.current().top(), MScreen::editor(QStringLiteral("ti2")));
        // The last request is the one accepted after the refusal, and it carries the single
        // payment still picked.
        const QJsonArray sent = f.server.requestsTo("POST", "/api/documents").last().json().value("receiptPayments").toArray();
        QCOMPARE(sent.size(), 1);
    }

    void clientsLastDocument()
    {
        Fixture f;
        // Two documents share the latest date, 2025-03-01. The one listed first, b, is expected to
        // open, so a tie keeps the server's order; a, from January, comes first in the list but is
        // older.
        f.server.on("GET", "/api/documents?clientId=c1", ModelTest::json(R"({"documents":[
 {"id":"a","clientId":"c1","status":"issued","issueDate":"2025-01-10"},
 {"id":"b","clientId":"c1","status":"issued","issueDate":"2025-03-01"},
 {"id":"c","clientId":"c1","status":"issued","issueDate":"2025-03-01"}]})"));
        f.server.on("GET", "/api/documents?clientId=c2", ModelTest::json(R"({"documents":[
 {"id":"x","clientId":"c2","status":"draft","issueDate":"2025-01-10"}]})"));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        Client c1;
        c1.id = QStringLiteral("c1");
        const RowActs acts = RowActions::client(c1, router, app);
        QCOMPARE(acts.size(), 3);
        actOf(acts, "clientlast").run();
        QVERIFY(until([&] { return router.current().top() == MScreen::doc(QStringLiteral("b")); }));
        Client c2;
        c2.id = QStringLiteral("c2");
        actOf(RowActions::client(c2, router, app), "clientlast").run();
        QVERIFY(until([&] { return app.toast() && app.toast()->text == QStringLiteral("אין עדיין מסמכים ללקוח הזה"); }));
    }

    // A sheet or a peek holds one business's document: a change of business (or a
    // sign-out), which forgets the answers, closes both and drops the peek's title.
    void forgettingTheBusinessClosesTheSheets()
    {
        Fixture f;
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        auto &sheet = AppStores::of(app).feature<RowSheet>();
        auto &peek = AppStores::of(app).feature<DeskPeek>();
        // The stores are filled directly, as no request is needed to have something open.
        sheet.setKind(RowSheet::Preview{QStringLiteral("תצוגה מקדימה"), onePagePdf()});
        peek.setData(onePagePdf());
        peek.setTitle(QStringLiteral("חשבונית מס | 1001 · דנה"));
        // Drops the answers held for the business; the sheet and the peek have to follow without
        // being told themselves.
        apiCoreOf(app).forget();
        QVERIFY(until([&] { return !sheet.kind() && !peek.data(); }));
        QCOMPARE(peek.title(), QString());
    }

    // Draws both sheets in every look. The store is filled by hand, so neither a signed-in user
    // nor a scripted answer is needed.
    void shots()
    {
        Fixture f;
        QVERIFY(f.start());
        AppModel &app = f.make();
        // Layout findings are gathered and judged after the loop, so that one bad look doesn't
        // keep the others from being drawn.
        QStringList reports;
        for (const LookShots::Look &look : LookShots::looks()) {
            // The look and its language are applied before the widgets are built, so their texts
            // and colours are the right ones from the start.
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            MRouter router;
            QWidget window;
            window.resize(900, 760);
            window.setLayoutDirection(QApplication::layoutDirection());
            auto *sheets = new MRowSheets(app, router, &window);
            sheets->setGeometry(window.rect());
            window.show();
            // A document's detail as the kind shows the payment picker; a RowSheet::Preview, set
            // further down, shows the PDF.
            AppStores::of(app).feature<RowSheet>().setKind(DocDetail::of(ModelTest::parsed(detail(RECEIPT, THREE_PAYMENTS))));
            QCoreApplication::processEvents();
            QString file = u"rowacts-picker-" + look.tag() + u".png";
            QVERIFY(LookShots::grab(&window).save(ViewkitTest::shotsDir(QStringLiteral("rowacts")).filePath(file)));
            reports.append(ViewkitTest::screenReport(sheets->sheet()->panel(), file));
            AppStores::of(app).feature<RowSheet>().setKind(RowSheet::Preview{I18n::t(QStringLiteral("תצוגה מקדימה")), onePagePdf()});
            QVERIFY(until([&] {
                // The sheet may not be there yet on an early pass, so it is tested before its
                // pages are looked up.
                const auto *pages = sheets->sheet() ? sheets->sheet()->findChild<MPdfPages *>() : nullptr;
                return pages && !pages->pages().isEmpty(); // drawn off the main thread
            }));
            QCoreApplication::processEvents();
            file = u"rowacts-preview-" + look.tag() + u".png";
            QVERIFY(LookShots::grab(&window).save(ViewkitTest::shotsDir(QStringLiteral("rowacts")).filePath(file)));
            // The store belongs to the model and outlives this window, so it is emptied for the
            // next look to start with no sheet.
            AppStores::of(app).feature<RowSheet>().clear();
        }
        // A screen without findings gives an empty report; only the ones with text count as
        // failures.
        reports.removeAll(QString());
        // Goes back to the first look, so that what runs later isn't drawn in the last one of the
        // loop.
        LookShots::apply(LookShots::LOOKS.first());
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TstRowActions)
#include "tst_rowactions.moc"
