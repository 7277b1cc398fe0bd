// The document sheets over real sockets: cancelling a donation receipt, a minus
// receipt with its preview, the delivery notes of one tax invoice and the link
// plan, each hosted over a layer the way the document page hosts them, driven
// through their widgets to done, refused and closed early, and drawn in Hebrew
// and English, light and dark, under <build>/shots/docextras/.

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/StepAsk.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DiFootBtn.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Docs/MLinkSheet.h"
#include "Desktop/Docs/MMinusPairRow.h"
#include "Desktop/Docs/MMinusReceiptSheet.h"
#include "Desktop/Docs/MMonthlySheet.h"
#include "Desktop/Docs/MReasonBox.h"
#include "Desktop/Docs/MVoidReceiptSheet.h"
#include "Desktop/Components/MTextBox.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "tests/server/DemoLinks.h"

#include <QDate>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

namespace {

// Lets a test write a document as the JSON a server would send, so the sheets get a Doc built by
// the same parsing as real answers, including fields that are left out.
Doc docOf(const QByteArray &json)
{
    return Doc::of(parsed(json));
}

// The number 12 and the paid total 500 come back in voidDone() as the sheet's line, "| 12 ·
// ₪500.00".
const QByteArray DONATION = R"({"id":"d1","type":"donation_receipt","typeName":"קבלה על תרומה","status":"issued",
    "number":12,"currency":"ILS","total":"500","paidTotal":"500"})";
// Same shape as the donation, but a plain receipt. Its number 7 is what minusToasts() looks for
// after the receipt's name.
const QByteArray RECEIPT = R"({"id":"r1","type":"receipt","typeName":"קבלה","status":"issued","number":7,
    "currency":"ILS","total":"350","paidTotal":"350"})";

// What the owner saw, in order.
struct Owner
{
    // The callbacks append here in the order they run. Tests compare the whole list, so a call
    // that comes twice, too early or not at all fails just as a wrong one does.
    QStringList log;
    // The parent handed to each sheet. It is sized and shown by the constructor, so isVisible() on
    // a sheet or its panel means what it would on the real page.
    QWidget layer;
    // A QPointer turns null by itself when the sheet is destroyed. Tests wait on that to know the
    // sheet is really gone and not merely told to close.
    QPointer<QWidget> sheet;

    Owner()
    {
        layer.resize(900, 760);
        layer.show();
    }
    // The body runs before the members are destroyed, so the log and the layer still exist while
    // the sheet is torn down. If the sheet went earlier the pointer is null, and deleting null
    // does nothing.
    ~Owner() { delete sheet.data(); }
    // The owner drops the sheet when told to close it, as the document page does
    // (later, since the sheet's own button may be what told it).
    std::function<void()> closer()
    {
        // Captures this and reads the sheet only when called, so the Owner has to outlive the
        // calls that use the callback. It can run again after the sheet is gone: voidClosedEarly()
        // expects a second "close" while the pointer is already null.
        return [this] {
            log.append(QStringLiteral("close"));
            Kit::dispose(sheet.data());
        };
    }
};

// Inserts at the cursor, as a paste does, so a second call continues after the first text and does
// not replace it. The text goes through the real editor, so the box's own length limit applies to
// it.
void type(MReasonBox *box, const QString &text)
{
    box->box()->editor()->insertPlainText(text);
}

// Joins the visible texts with line breaks, so a test can also check where one text ends.
// isVisibleTo(root) leaves out texts hidden below the root but does not depend on the root itself
// being on screen.
QString shownOf(QWidget *root)
{
    QStringList texts;
    for (const MText *t : root->findChildren<MText *>())
        if (t->isVisibleTo(root))
            texts.append(t->shown());
    return texts.join(u'\n');
}

// The result of the save is returned, so a picture that could not be written fails the test that
// asked for it.
bool saveShot(QWidget *layer, const QString &name)
{
    return LookShots::grab(layer).save(ViewkitTest::shotsDir(QStringLiteral("docextras")).filePath(name + QStringLiteral(".png")));
}

// The index of the last request to a route, to answer it when it was held.
int held(Fixture &f, const QByteArray &method, const QByteArray &pattern)
{
    // last() needs a request to be there. Callers therefore wait until the server has counted the
    // call before they ask for its index.
    return f.server.requestsTo(method, pattern).last().index;
}

// A model over the scripted server, signed in.
AppModel &scripted(Fixture &f)
{
    // Tests script their routes before calling this, so a sheet that asks the server as soon as it
    // opens finds its answer ready.
    f.start();
    f.signedIn();
    return f.make();
}

} // namespace

// A slot whose name ends in _data supplies the rows for the slot of the same name. In the sheet
// tests the Fixture is declared before the Owner, so the sheet is destroyed first, while the model
// and the server still exist; keep that order in new tests. QVERIFY and QCOMPARE return from the
// slot on failure, and the same destructors then clean up.
class TestDocSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test. The language is fixed here because the
    // expected texts are Hebrew; shots() changes it and has to set it back.
    void initTestCase()
    {
        setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    // ---- Donation receipt ----

    void voidDone()
    {
        // The whole good path: a padded reason, one POST, then close, done with the new document's
        // id, the toast and one change told to the documents lists.
        Fixture f;
        f.server.on("POST", "/api/documents/d1/donation-cancel", json(R"({"document":{"id":"dc9","type":"donation_cancel"}})"));
        AppModel &app = scripted(f);
        Owner o;
        std::optional<QString> newId;
        auto *sheet = new MVoidReceiptSheet(app, docOf(DONATION), true, o.closer(), [&](std::optional<QString> id) {
            o.log.append(QStringLiteral("done"));
            newId = id;
        }, &o.layer);
        // The closer looks at o.sheet when it is called, so the pointer is set right after
        // construction, before a click can lead to a close.
        o.sheet = sheet;
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->titleText()->shown(), QStringLiteral("ביטול הקבלה"));
        QCOMPARE(sheet->docLine()->shown(), QStringLiteral("קבלה על תרומה | 12 · \u200E₪500.00"));
        QVERIFY(shownOf(sheet).contains(u"אי אפשר לבטל את הביטול."));
        // Made after the sheet is up and before the click, so what it counts comes from the
        // cancellation and not from the setup.
        const ChangeLog changes(app);

        // Blanks, tabs and line breaks on both sides. The request checked below carries only the
        // words between them.
        type(sheet->reasonBox(), QStringLiteral("  \n נרשם סכום שגוי \t\n"));
        sheet->runButton()->click();
        // No event loop has turned since the click, so the sheet must turn busy inside click()
        // itself. If it did so later, a quick second click would send a second cancellation.
        QVERIFY(sheet->busy());
        QVERIFY(sheet->runButton()->busy());
        QVERIFY(sheet->backButton()->disabled());
        sheet->runButton()->click(); // a second click while busy sends nothing
        // Goes past the button, so the guard has to hold in run() too and not only in the button's
        // state.
        sheet->run();
        QVERIFY(until([&] { return o.log.contains(QStringLiteral("done")); }));
        // The receipt sheets close first and report afterwards. The link sheet does it the other
        // way round, see linkConfirmed().
        QCOMPARE(o.log, QStringList({QStringLiteral("close"), QStringLiteral("done")}));
        QCOMPARE(newId, QStringLiteral("dc9"));
        QCOMPARE(toastText(app), QStringLiteral("הקבלה בוטלה"));
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
        // Two clicks and one direct run() were made, and exactly one POST went out.
        QCOMPARE(f.count("POST", "/api/documents/d1/donation-cancel"), 1);
        QCOMPARE(f.server.lastRequest().json().value("reason").toString(), QStringLiteral("נרשם סכום שגוי"));
        QVERIFY(until([&] { return !o.sheet; })); // the owner dropped it
    }

    // No answer is scripted for the cancel route because no request may be made at all. The rules
    // are checked on the box and the toast, and the count at the end covers every POST below
    // /api/documents/.
    void voidReasonRules()
    {
        Fixture f;
        AppModel &app = scripted(f);
        Owner o;
        // This document has neither a number nor a currency. The check on its line therefore stops
        // before the amount.
        auto *sheet = new MVoidReceiptSheet(app, docOf(R"({"id":"d2","type":"donation_receipt","typeName":"קבלה על תרומה","status":"issued","paidTotal":"80"})"),
                                            true, o.closer(), [](std::optional<QString>) {}, &o.layer);
        o.sheet = sheet;
        // Without a number the line names a draft.
        QVERIFY(sheet->docLine()->shown().startsWith(u"קבלה על תרומה | טיוטה · "));
        // Blanks alone: the toast, no request.
        type(sheet->reasonBox(), QStringLiteral(" \n\t "));
        // The reason is empty once trimmed, so the click ends in the toast and the sheet does not
        // turn busy.
        sheet->runButton()->click();
        QCOMPARE(toastText(app), QStringLiteral("כתבו למה הקבלה מתבטלת"));
        QVERIFY(!sheet->busy());
        // 300 characters stay; 301 (pasted) keep the first 300; combining marks count with their letter.
        sheet->reasonBox()->box()->editor()->clear();
        type(sheet->reasonBox(), QString(300, u'א'));
        QCOMPARE(sheet->reason().size(), 300);
        type(sheet->reasonBox(), QStringLiteral("ב"));
        // The box is already full, so the new letter at the end is the one dropped and the 300
        // before it are untouched.
        QCOMPARE(sheet->reason(), QString(300, u'א'));
        sheet->reasonBox()->box()->editor()->clear();
        QString marked;
        // Each round adds a letter and a combining accent: one character to a reader, two QChars
        // in the string. 301 rounds make 602 QChars, and the limit of 300 characters keeps 600 of
        // them. A limit counted in QChars would have kept only 150 letters.
        for (int i = 0; i < 301; ++i)
            marked += QStringLiteral("e\u0301");
        type(sheet->reasonBox(), marked);
        QCOMPARE(sheet->reason(), marked.left(600));
        // isHidden() asks whether the widget itself was hidden, whatever its parents do. The hint
        // must go with the first text and come back when the box is emptied.
        QVERIFY(sheet->reasonBox()->placeholder()->isHidden());
        sheet->reasonBox()->box()->editor()->clear();
        QVERIFY(!sheet->reasonBox()->placeholder()->isHidden());
        // Pending work is run and the server left to go idle before counting. Otherwise a request
        // still on its way would be missed and the zero below would prove nothing.
        Async::drain();
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(f.count("POST", "/api/documents/*"), 0);
    }

    // The server's message wins when there is one. With an empty message the sheet falls back to
    // its own wording, whatever the code says.
    void voidRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refusal with words") << "not_allowed" << "הקבלה כבר דווחה" << "הקבלה כבר דווחה";
        QTest::newRow("refusal without words") << "http_500" << "" << "הביטול נכשל. אפשר לנסות שוב.";
    }

    // After a refusal the sheet has to be usable again: the owner is not called, the reason stays
    // in the box and the back button works, so the user can try again without retyping.
    void voidRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, toast);
        Fixture f;
        f.server.on("POST", "/api/documents/d1/donation-cancel", ScriptedReply::error(422, code, message));
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MVoidReceiptSheet(app, docOf(DONATION), true, o.closer(),
                                            [&](std::optional<QString>) { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        type(sheet->reasonBox(), QStringLiteral("טעות"));
        sheet->runButton()->click();
        // The click set busy at once, so its end means that the answer has been handled and the
        // toast is there to read.
        QVERIFY(until([&] { return !sheet->busy(); }));
        QCOMPARE(toastText(app), toast);
        QVERIFY(o.log.isEmpty());
        QCOMPARE(sheet->reason(), QStringLiteral("טעות"));
        QVERIFY(!sheet->backButton()->disabled());
    }

    // The server asks for the password; the user declines: the prompt's words, nothing else.
    void voidDeclinedPrompt()
    {
        Fixture f;
        f.server.on("POST", "/api/documents/d1/donation-cancel",
                    ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה")));
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MVoidReceiptSheet(app, docOf(DONATION), true, o.closer(),
                                            [&](std::optional<QString>) { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        type(sheet->reasonBox(), QStringLiteral("טעות"));
        sheet->runButton()->click();
        // The error code password_step_required makes the app raise its password prompt. Until it
        // is answered the cancellation is still running, so the sheet stays busy.
        QVERIFY(until([&] { return app.pwAsk() != nullptr; }));
        // Completing the prompt with false is what declining does. The toast that follows is the
        // prompt's own and not the message that came with the 403.
        app.pwAsk()->result.complete(false);
        QVERIFY(until([&] { return !sheet->busy(); }));
        QCOMPARE(toastText(app), QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה."));
        QVERIFY(o.log.isEmpty());
        // Still the first POST alone: a declined prompt must not send the cancellation again.
        QCOMPARE(f.count("POST", "/api/documents/d1/donation-cancel"), 1);
    }

    // Closed while the call runs: the call goes on and still reaches the owner.
    void voidClosedEarly()
    {
        Fixture f;
        // The server keeps the request unanswered until respond() is called, which gives the test
        // time to close the sheet in between.
        f.server.on("POST", "/api/documents/d1/donation-cancel", ScriptedReply::never());
        AppModel &app = scripted(f);
        Owner o;
        std::optional<QString> newId;
        auto *sheet = new MVoidReceiptSheet(app, docOf(DONATION), true, o.closer(), [&](std::optional<QString> id) {
            o.log.append(QStringLiteral("done"));
            newId = id;
        }, &o.layer);
        o.sheet = sheet;
        type(sheet->reasonBox(), QStringLiteral("טעות"));
        sheet->runButton()->click();
        // The request must have reached the server before the sheet closes. Otherwise the test
        // could pass without a running call, and held() would have no request to find.
        QVERIFY(until([&] { return f.count("POST", "/api/documents/d1/donation-cancel") == 1; }));
        sheet->closeButton()->click();
        QVERIFY(until([&] { return !o.sheet; }));
        // Started only once the sheet is gone, so the change counted below was told by the call
        // that outlived it.
        const ChangeLog changes(app);
        QVERIFY(f.server.respond(held(f, "POST", "/api/documents/d1/donation-cancel"), json(R"({"document":{"id":"dc2"}})")));
        QVERIFY(until([&] { return o.log.contains(QStringLiteral("done")); }));
        // The first close is the user's, through the close button. The second comes from the
        // finished call, which runs the same two callbacks as if the sheet were still open. An
        // owner must therefore accept a close for a sheet it has already dropped.
        QCOMPARE(o.log, QStringList({QStringLiteral("close"), QStringLiteral("close"), QStringLiteral("done")}));
        QCOMPARE(newId, QStringLiteral("dc2"));
        QCOMPARE(toastText(app), QStringLiteral("הקבלה בוטלה"));
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
    }

    // The connection drops with no HTTP answer at all. The sheet has to treat that like a refusal:
    // stop being busy, show something and leave the owner alone.
    void voidTransportFailure()
    {
        Fixture f;
        f.server.on("POST", "/api/documents/r1/void-receipt", ScriptedReply::closeConnection());
        AppModel &app = scripted(f);
        Owner o;
        // The third argument picks the route. With true the sheet posts to donation-cancel, as in
        // the tests above; with false it posts to void-receipt.
        auto *sheet = new MVoidReceiptSheet(app, docOf(RECEIPT), false, o.closer(),
                                            [&](std::optional<QString>) { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        type(sheet->reasonBox(), QStringLiteral("טעות"));
        sheet->runButton()->click();
        QVERIFY(until([&] { return !sheet->busy(); }));
        QVERIFY(toastText(app) != QStringLiteral("<none>"));
        QVERIFY(toastText(app) != QStringLiteral("הקבלה בוטלה"));
        QVERIFY(o.log.isEmpty());
    }

    // ---- Minus receipt ----

    void minusPreviewRefused_data()
    {
        // The preview arrives as a normal answer holding a "refused" object. The object alone
        // means refusal, even when it is empty; its message only replaces the default words.
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused without words") << QByteArray(R"({"refused":{}})") << "אי אפשר לבטל את הקבלה הזו";
        QTest::newRow("refused with words") << QByteArray(R"({"refused":{"message":"הקבלה כבר קושרה לחשבונית מס"}})")
                                            << "הקבלה כבר קושרה לחשבונית מס";
    }

    void minusPreviewRefused()
    {
        QFETCH(QByteArray, preview);
        QFETCH(QString, toast);
        Fixture f;
        f.server.on("GET", "/api/documents/r1/minus-receipt", json(preview));
        AppModel &app = scripted(f);
        Owner o;
        // Remembers whether the panel was visible at any look during the wait. A check at the end
        // alone would miss a panel that flashed up before the close.
        bool everShown = false;
        auto *sheet = new MMinusReceiptSheet(app, docOf(RECEIPT), o.closer(),
                                             [&](Doc) { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        // Until the preview is known the sheet exists but shows no panel, and mouse events pass
        // through it to what lies below, so a refused receipt does not block the page for a
        // moment.
        QVERIFY(!sheet->panel()->isVisible());
        QVERIFY(sheet->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(until([&] {
            // o.sheet is tested first because the plain sheet pointer dangles once the owner has
            // dropped the sheet. The condition can be evaluated again after that.
            everShown = everShown || (o.sheet && sheet->panel()->isVisible());
            return !o.log.isEmpty();
        }));
        QVERIFY(!everShown);
        QCOMPARE(o.log, QStringList{QStringLiteral("close")});
        QCOMPARE(toastText(app), toast);
    }

    // Here the preview request itself fails with an error status, unlike the "refused" object
    // above. The outcome for the owner is the same, one close and a toast, but the default words
    // differ.
    void minusPreviewFails_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refusal with words") << ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא"))
                                            << "המסמך לא נמצא";
        QTest::newRow("refusal without words") << ScriptedReply::error(500, QStringLiteral("http_500"), QString())
                                               << "לא ניתן לבדוק את הקבלה. אפשר לנסות שוב.";
    }

    void minusPreviewFails()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, toast);
        Fixture f;
        f.server.on("GET", "/api/documents/r1/minus-receipt", reply);
        AppModel &app = scripted(f);
        Owner o;
        // The sheet closes itself here, so it is held only through the QPointer and not touched
        // again.
        o.sheet = new MMinusReceiptSheet(app, docOf(RECEIPT), o.closer(), [](Doc) {}, &o.layer);
        QVERIFY(until([&] { return !o.log.isEmpty(); }));
        QCOMPARE(o.log, QStringList{QStringLiteral("close")});
        QCOMPARE(toastText(app), toast);
    }

    // Closed before the preview came: nothing is told and the owner is not called again.
    void minusClosedWhileLoading()
    {
        Fixture f;
        f.server.on("GET", "/api/documents/r1/minus-receipt", ScriptedReply::never());
        AppModel &app = scripted(f);
        Owner o;
        o.sheet = new MMinusReceiptSheet(app, docOf(RECEIPT), o.closer(), [](Doc) {}, &o.layer);
        // Without this wait the sheet could be deleted before its request was sent, and the case
        // of an answer pending for a dead sheet would go untested.
        QVERIFY(until([&] { return f.count("GET", "/api/documents/r1/minus-receipt") == 1; }));
        // Deleted directly, as when the page itself goes away, so a "close" in the log could only
        // come from the preview's late end.
        delete o.sheet.data();
        f.server.stop(); // the held request ends with the connection
        Async::drain();
        QVERIFY(f.server.waitForIdle());
        QVERIFY(o.log.isEmpty());
        QCOMPARE(toastText(app), QStringLiteral("<none>"));
    }

    // The full path of a minus receipt: the preview decides what is shown, the switch decides
    // whether to mail, and a single POST carries both the reason and the choice.
    void minusShownAndIssued()
    {
        Fixture f;
        // One invoice for each kind of card: one that will be open again for 120, one that stays
        // paid by two other receipts, and one that stays paid with no receipt named and has no
        // number.
        f.server.on("GET", "/api/documents/r1/minus-receipt", json(R"({
            "invoices":[{"id":"i1","typeName":"חשבונית מס","number":"31","currency":"ILS","openAfter":"120"},
                        {"id":"i2","typeName":"חשבונית מס","number":"32","openAfter":"0","paidBy":["קבלה | 8","קבלה | 9"]},
                        {"id":"i3","typeName":"חשבון עסקה","number":"","openAfter":"0"}],
            "sendTo":["a@example.com","b@example.com"],"sentBefore":false})"));
        f.server.on("POST", "/api/documents/r1/minus-receipt",
                    json(R"({"document":{"id":"m1","type":"receipt","paidTotal":"-350"},"email":{"status":"sent"}})"));
        AppModel &app = scripted(f);
        Owner o;
        std::optional<Doc> minus;
        auto *sheet = new MMinusReceiptSheet(app, docOf(R"({"id":"r1","type":"receipt","typeName":"קבלה","status":"issued",
            "number":7,"currency":"ILS","total":"350","paidTotal":"-350"})"), o.closer(), [&](Doc d) {
            o.log.append(QStringLiteral("done"));
            minus = d;
        }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->preview().has_value(); }));
        QVERIFY(sheet->panel()->isVisible());
        // With the panel on screen the sheet takes the mouse again and so covers the page below
        // it.
        QVERIFY(!sheet->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QString shown = shownOf(sheet);
        // The magnitude of the paid total, in the line and in the explanation.
        QVERIFY(shown.contains(QStringLiteral("קבלה | 7 · \u200E₪350.00")));
        QVERIFY(shown.contains(QStringLiteral("תופק קבלה במינוס על \u200E₪350.00 שמבטלת")));
        // Each card is title, state and detail. openAfter 120 gives "open again" with the amount
        // to pay. openAfter 0 gives "stays paid" with the receipts from paidBy joined by commas,
        // or an empty detail when there are none. An empty number leaves the bar out of the title.
        QCOMPARE(sheet->cardTexts(),
                 (QList<QStringList>{{u"חשבונית מס | 31"_qs, u"תחזור להיות פתוחה"_qs, QStringLiteral("\u200E₪120.00 לתשלום")},
                                     {u"חשבונית מס | 32"_qs, u"נשארת שולמה"_qs, u"בקבלה | 8, קבלה | 9"_qs},
                                     {u"חשבון עסקה"_qs, u"נשארת שולמה"_qs, QString()}}));
        QVERIFY(shown.contains(u"a@example.com, b@example.com"));
        // The switch starts off; the whole row turns it on.
        QVERIFY(!sheet->send());
        QVERIFY(!sheet->sendSwitch()->isOn());
        QTest::mouseClick(sheet->sendRow(), Qt::LeftButton, {}, QPoint(20, sheet->sendRow()->height() / 2));
        QVERIFY(sheet->send());
        QVERIFY(sheet->sendSwitch()->isOn());

        type(sheet->reasonBox(), QStringLiteral(" הופקה פעמיים "));
        // Two clicks in a row. The single recorded POST below shows that the second one did
        // nothing.
        sheet->runButton()->click();
        sheet->runButton()->click();
        QVERIFY(until([&] { return o.log.contains(QStringLiteral("done")); }));
        QCOMPARE(o.log, QStringList({QStringLiteral("close"), QStringLiteral("done")}));
        QCOMPARE(minus->id, QStringLiteral("m1"));
        // This toast needs both halves: the user asked for the e-mail, and the answer reports its
        // status as "sent". minusToasts() covers what happens when either is missing.
        QCOMPARE(toastText(app), QStringLiteral("הקבלה במינוס הופקה ונשלחה ללקוח"));
        const QList<RecordedRequest> posts = f.server.requestsTo("POST", "/api/documents/r1/minus-receipt");
        QCOMPARE(posts.size(), 1);
        // Compared as raw bytes, so the key names, their order and the compact form are checked
        // together with the trimmed reason.
        QCOMPARE(posts.first().body, QByteArray(R"({"reason":"הופקה פעמיים","send":true})"));
    }

    // "sent" is the value of "send" expected in the POST, which can differ from "switchOn": with
    // no address on file the switch has no effect. "toast" is the message after issuing.
    void minusToasts_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("toast");
        const QByteArray addresses = R"({"sendTo":["a@example.com"],"sentBefore":true})";
        const QByteArray none = R"({"sendTo":[]})";
        // The answer says the mail went out, but the user did not ask for it, so the toast speaks
        // only of the cancellation.
        QTest::newRow("switch off, e-mail answered anyway")
            << addresses << false << QByteArray(R"({"document":{"id":"m1"},"email":{"status":"sent"}})") << false
            << "הקבלה בוטלה בקבלה במינוס";
        QTest::newRow("not sent, the server's words")
            << addresses << true << QByteArray(R"({"document":{"id":"m1"},"email":{"status":"failed","message":"הכתובת נדחתה"}})")
            << true << "הקבלה בוטלה בקבלה במינוס";
        QTest::newRow("no e-mail object") << addresses << true << QByteArray(R"({"document":{"id":"m1"}})") << true
                                          << "הקבלה בוטלה בקבלה במינוס";
        // setSend(true) is called although the preview has no address. The request must still
        // carry false, and the "sent" in the answer is not repeated to the user.
        QTest::newRow("no address: never sent") << none << true << QByteArray(R"({"document":{"id":"m1"},"email":{"status":"sent"}})")
                                                << false << "הקבלה בוטלה בקבלה במינוס";
    }

    void minusToasts()
    {
        QFETCH(QByteArray, preview);
        QFETCH(bool, switchOn);
        QFETCH(QByteArray, answer);
        QFETCH(bool, sent);
        QFETCH(QString, toast);
        Fixture f;
        f.server.on("GET", "/api/documents/r1/minus-receipt", json(preview));
        f.server.on("POST", "/api/documents/r1/minus-receipt", json(answer));
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MMinusReceiptSheet(app, docOf(RECEIPT), o.closer(), [&](Doc) { o.log.append(QStringLiteral("done")); },
                                             &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->preview().has_value(); }));
        const bool hasRow = sheet->sendRow() != nullptr;
        // The row with the switch exists exactly when the preview names an address. Code that uses
        // sendRow() has to be ready for null.
        QCOMPARE(hasRow, !sheet->preview()->sendTo.isEmpty());
        // With sentBefore the row says that these are the addresses the receipt went to, and names
        // it by type and number, here number 7.
        if (hasRow && sheet->preview()->sentBefore)
            QVERIFY(shownOf(sheet).contains(u"לכתובות שאליהן נשלחה קבלה | 7"));
        // Set through the method and not by a click, since one of the rows has no switch to click.
        sheet->setSend(switchOn);
        type(sheet->reasonBox(), QStringLiteral("כפול"));
        sheet->runButton()->click();
        QVERIFY(until([&] { return o.log.contains(QStringLiteral("done")); }));
        QCOMPARE(f.server.lastRequest().json().value("send").toBool(), sent);
        // One row expects the server's own message about the failed e-mail in place of its toast
        // column. It is found by its name, so renaming that row means changing this line too.
        const QString expected = QString(QTest::currentDataTag()) == u"not sent, the server's words"_qs
                                     ? u"הכתובת נדחתה"_qs
                                     : toast;
        QCOMPARE(toastText(app), expected);
    }

    // An answer with a success status but without a document counts as a failure, since there is
    // nothing to hand to the owner. It gets its own words.
    void minusIssueFails_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no document") << json(R"({"ok":true})") << "תשובה לא צפויה מהשרת";
        QTest::newRow("refusal without words") << ScriptedReply::error(500, QStringLiteral("http_500"), QString())
                                               << "הביטול נכשל. אפשר לנסות שוב.";
        QTest::newRow("refusal with words") << ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התקופה נעולה"))
                                            << "התקופה נעולה";
    }

    void minusIssueFails()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, toast);
        Fixture f;
        f.server.on("GET", "/api/documents/r1/minus-receipt", json(R"({"sendTo":["a@example.com"]})"));
        f.server.on("POST", "/api/documents/r1/minus-receipt", reply);
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MMinusReceiptSheet(app, docOf(RECEIPT), o.closer(), [&](Doc) { o.log.append(QStringLiteral("done")); },
                                             &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->preview().has_value(); }));
        sheet->setSend(true);
        type(sheet->reasonBox(), QStringLiteral("כפול"));
        sheet->runButton()->click();
        // Waits for both signs, the end of busy and a toast. "Not busy" alone also describes a
        // sheet that has not started.
        QVERIFY(until([&] { return !sheet->busy() && toastText(app) != u"<none>"_qs; }));
        QCOMPARE(toastText(app), toast);
        // The sheet stays open with the switch and the reason as they were, so the next click
        // repeats the same request.
        QVERIFY(o.log.isEmpty());
        QVERIFY(sheet->send());
        QCOMPARE(sheet->reason(), QStringLiteral("כפול"));
    }

    void minusClosedWhileIssuing()
    {
        Fixture f;
        // An empty object is a valid preview: no refusal, no invoices and no address. The form
        // opens without the e-mail row, as checked below.
        f.server.on("GET", "/api/documents/r1/minus-receipt", json(R"({})"));
        f.server.on("POST", "/api/documents/r1/minus-receipt", ScriptedReply::never());
        AppModel &app = scripted(f);
        Owner o;
        std::optional<Doc> minus;
        auto *sheet = new MMinusReceiptSheet(app, docOf(RECEIPT), o.closer(), [&](Doc d) {
            o.log.append(QStringLiteral("done"));
            minus = d;
        }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->preview().has_value(); }));
        QVERIFY(!sheet->sendRow());
        type(sheet->reasonBox(), QStringLiteral("כפול"));
        sheet->runButton()->click();
        QVERIFY(until([&] { return f.count("POST", "/api/documents/r1/minus-receipt") == 1; }));
        // Escape closes the sheet even while the issue is running. It does not cancel the request
        // already sent.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(until([&] { return !o.sheet; }));
        const ChangeLog changes(app);
        QVERIFY(f.server.respond(held(f, "POST", "/api/documents/r1/minus-receipt"), json(R"({"document":{"id":"m5"}})")));
        QVERIFY(until([&] { return o.log.contains(QStringLiteral("done")); }));
        // As with a cancelled donation: one close from the key, then close and done from the call
        // that went on without its sheet.
        QCOMPARE(o.log, QStringList({QStringLiteral("close"), QStringLiteral("close"), QStringLiteral("done")}));
        QCOMPARE(minus->id, QStringLiteral("m5"));
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
        QCOMPARE(toastText(app), QStringLiteral("הקבלה בוטלה בקבלה במינוס"));
    }

    // ---- The pair row ----

    void pairRow_data()
    {
        // The sign of paidTotal decides the direction. A negative receipt "cancels" the other and
        // takes its reason from creditReason; a positive one was "cancelled in" the other and uses
        // voidReason. The first row carries both reasons to show that the credit reason wins
        // there, trimmed.
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        QTest::newRow("the minus receipt")
            << QByteArray(R"({"type":"receipt","paidTotal":"-50","creditReason":" הופקה פעמיים ","voidReason":"x"})")
            << QByteArray(R"({"id":"r1","typeName":"קבלה","number":"7","date":"2025-03-05"})") << "מבטלת את "
            << "קבלה | 7" << "מיום 05/03/2025 · הופקה פעמיים";
        // The other receipt comes with nothing usable but its id. An empty type name falls back to
        // the plain word for a receipt, and a date that cannot be read becomes a dash.
        QTest::newRow("the cancelled receipt")
            << QByteArray(R"({"type":"receipt","status":"cancelled","paidTotal":"50","voidReason":"טעות"})")
            << QByteArray(R"({"id":"m1","typeName":"","number":"","date":"not a date"})") << "בוטלה ב" << "קבלה"
            << "מיום — · טעות";
        // Without a reason the detail ends after the date, with no separator left hanging. The ISO
        // date 2025-12-31 is shown as 31/12/2025.
        QTest::newRow("no reason") << QByteArray(R"({"type":"receipt","status":"cancelled","paidTotal":"50"})")
                                   << QByteArray(R"({"id":"m1","typeName":"קבלה","number":"8","date":"2025-12-31"})")
                                   << "בוטלה ב" << "קבלה | 8" << "מיום 31/12/2025";
    }

    void pairRow()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QByteArray, other);
        QFETCH(QString, before);
        QFETCH(QString, name);
        QFETCH(QString, detail);
        const MinusRef ref = MinusRef::of(parsed(other));
        QString opened;
        MMinusPairRow row(docOf(doc), ref, [&](const QString &id) { opened = id; });
        // No layout manages this row, so the height that fits a width of 420 has to be asked for
        // and set by hand.
        row.resize(420, row.heightForWidth(420));
        row.show();
        QCOMPARE(row.titleBefore(), before);
        QCOMPARE(row.name(), name);
        // The title is split around the name so that a language can put words on either side. The
        // Hebrew titles in these rows need none after it.
        QCOMPARE(row.titleAfter(), QString());
        QCOMPARE(row.detail(), detail);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(30, 10));
        // The click hands over the id of the other receipt, not that of the document the row
        // belongs to.
        QCOMPARE(opened, ref.id);
    }

    // ---- Delivery notes for one tax invoice ----

    void monthlyFromDemo()
    {
        // Follows the notes from the list on the demo server, through the picks in the sheet, to
        // the draft that DocModel makes of them.
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Owner o;
        QList<OpenNote> handed;
        const QString today = israelToday().toString();
        // The note is dated today in Israel, because the sheet picks the month of the note it was
        // opened from. A fixed date would stop matching the demo's notes as time passes.
        const Doc note = docOf(QByteArray(R"({"id":"d-note-1","type":"delivery_note","status":"issued","clientId":"c-demo-3",
            "clientName":"מאפיית השכונה בע״מ","currency":"ILS","issueDate":")") + today.toLatin1() + "\"}");
        auto *sheet = new MMonthlySheet(*app, note, o.closer(), [&](QList<OpenNote> notes) {
            o.log.append(QStringLiteral("go"));
            handed = notes;
        }, std::nullopt, &o.layer);
        o.sheet = sheet;
        // Checked before the event loop turns, so the list cannot have come yet: the loading text
        // is up and there is no button to press.
        QCOMPARE(sheet->stateText(), QStringLiteral("טוענים את התעודות…"));
        QVERIFY(!sheet->goButton());
        QVERIFY(until([&] { return sheet->notes().has_value(); }));
        QCOMPARE(f.count("GET", "/api/documents/uninvoiced?client=c-demo-3"), 1);
        QVERIFY(sheet->stateText().isEmpty());
        // The current note and the rest of its month start picked; nothing of other months.
        const QString month = today.left(7);
        // The first seven characters of an ISO date are its month: "2025-03-05" gives "2025-03".
        // The current note counts as picked by its id, whatever date the list gives it.
        for (const OpenNote &n : *sheet->notes())
            QCOMPARE(sheet->sel().contains(n.id), n.date.startsWith(month) || n.id == u"d-note-1");
        QVERIFY(sheet->sel().contains(QStringLiteral("d-note-2")));
        QVERIFY(!sheet->sel().contains(QStringLiteral("d-note-3")));
        QVERIFY(sheet->monthTitles().size() >= 2);

        // A click on a row takes the note out, a second puts it back; the month adds only.
        const qsizetype picked = sheet->chosen().size();
        // This note began picked, so the click removes it and the count drops by one. The first
        // pickMonth() below brings it back, and the second finds nothing left to add; it does not
        // toggle the month off.
        sheet->rowOf(QStringLiteral("d-note-2"))->click();
        QCOMPARE(sheet->chosen().size(), picked - 1);
        sheet->pickMonth(month);
        QCOMPARE(sheet->chosen().size(), picked);
        sheet->pickMonth(month);
        QCOMPARE(sheet->chosen().size(), picked);
        // A note of another month joins the picks by hand, so the button and the count line both
        // have to say one more than the sheet started with.
        sheet->rowOf(QStringLiteral("d-note-3"))->click();
        QCOMPARE(sheet->goButton()->title(), QString(u"חשבונית מס על "_qs + QString::number(picked + 1) + u" התעודות"));
        QVERIFY(sheet->countText().startsWith(QString::number(picked + 1) + u" תעודות · סה״כ לחשבונית"));

        // The log is read straight after the click. Closing and handing over the notes need no
        // request, so both have happened when click() returns.
        sheet->goButton()->click();
        QCOMPARE(o.log, QStringList({QStringLiteral("close"), QStringLiteral("go")}));
        QCOMPARE(handed.size(), picked + 1);
        // In the server's order (oldest first): last month's note leads.
        QCOMPARE(handed.first().id, QStringLiteral("d-note-3"));
        QCOMPARE(handed.first().lines.size(), 3);

        // The page then makes one draft over them: it keeps every note's lines, and
        // the client.
        ModelPtr<DocModel> held(new DocModel(*app, note.id));
        DocModel &model = *held;
        // The spy is connected before monthly() is called, so the signal cannot be missed however
        // soon it comes.
        QSignalSpy drafted(&model, &DocModel::draftMade);
        model.monthly(note, handed);
        QVERIFY(until([&] { return !model.busy(); }));
        QCOMPARE(drafted.size(), 1);
        // The signal's first argument is the id of the new draft, which is then read back from the
        // server to see what was really stored.
        const QString draft = drafted.first().first().toString();
        QVERIFY(!draft.isEmpty());
        const DocDetail made = Async::waitFor(apiOf<DocsApi>(*app).document(draft));
        QCOMPARE(made.doc.status, QStringLiteral("draft"));
        QCOMPARE(made.doc.clientId, std::optional<QString>(QStringLiteral("c-demo-3")));
        // The draft is based on the first of the notes handed over, which is the oldest one.
        QCOMPARE(made.doc.rare().basedOnId, std::optional<QString>(QStringLiteral("d-note-3")));
        // Made again, as from the sheet opened anew: the draft just made dropped the
        // remembered documents lists, and the sheet's new list of the notes, which
        // is remembered, names no client.
        QVERIFY(!Async::waitFor(apiOf<DocsApi>(*app).uninvoiced(QStringLiteral("c-demo-3"))).isEmpty());
        // The same notes again have to give a second draft with the client still on it. The client
        // therefore has to survive a remembered list that does not name it.
        model.monthly(note, handed);
        QVERIFY(until([&] { return !model.busy(); }));
        QCOMPARE(drafted.size(), 2);
        const DocDetail again = Async::waitFor(apiOf<DocsApi>(*app).document(drafted.last().first().toString()));
        QCOMPARE(again.doc.clientId, std::optional<QString>(QStringLiteral("c-demo-3")));
        // Adds up the lines of all the notes handed over. The draft must have exactly as many, so
        // lines are neither merged nor lost on the way.
        qsizetype lines = 0;
        for (const OpenNote &n : handed)
            lines += n.lines.size();
        QCOMPARE(made.lines.size(), lines);
        QVERIFY(made.doc.rare().notes.startsWith(u"לפי תעודות משלוח "));
    }

    void monthlyStates_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("text");
        // An empty list is not an error. It means that each delivery note of the client has its
        // invoice, and the sheet says so where the list would be.
        QTest::newRow("all invoiced") << json(R"({"documents":[]})") << "על כל תעודות המשלוח של הלקוח כבר יש חשבונית מס.";
        QTest::newRow("refusal with words") << ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה"))
                                            << "אין הרשאה";
        QTest::newRow("refusal without words") << ScriptedReply::error(500, QStringLiteral("http_500"), QString())
                                               << "התעודות לא נטענו";
    }

    void monthlyStates()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, text);
        Fixture f;
        f.server.on("GET", "/api/documents/uninvoiced", reply);
        AppModel &app = scripted(f);
        Owner o;
        // The client id holds a space on purpose: the request line checked at the end must carry
        // it as %20 in the query.
        auto *sheet = new MMonthlySheet(app, docOf(R"({"id":"n1","type":"delivery_note","clientId":"c 1","clientName":"לקוח"})"),
                                        o.closer(), [](QList<OpenNote>) {}, std::nullopt, &o.layer);
        o.sheet = sheet;
        // The loading text is up from the start, so the wait is for it to change and not for some
        // text to appear.
        QVERIFY(until([&] { return sheet->stateText() != u"טוענים את התעודות…"_qs; }));
        QCOMPARE(sheet->stateText(), text);
        QVERIFY(!sheet->goButton());
        QVERIFY(!sheet->hasActions());
        QCOMPARE(f.server.lastRequest().target, QByteArray("/api/documents/uninvoiced?client=c%201"));
    }

    // Grouping, wording and sums on a small fixed list, with one note whose date cannot be read
    // and line counts of one, none and two.
    void monthlyPicks()
    {
        Fixture f;
        f.server.on("GET", "/api/documents/uninvoiced", json(R"({"documents":[
            {"id":"a","type":"delivery_note","number":"10","date":"2025-03-20","total":"100","lines":[{"lineNo":1}]},
            {"id":"b","type":"delivery_note","number":"11","date":"2025-02-02","total":"50","lines":[]},
            {"id":"c","type":"delivery_note","number":"12","date":"bad","total":"7.5","lines":[{"lineNo":1},{"lineNo":2}]}]})"));
        AppModel &app = scripted(f);
        Owner o;
        // The sheet is opened from a note of January 2024 that is not in the list, so neither its
        // id nor its month matches and nothing starts picked.
        auto *sheet = new MMonthlySheet(app, docOf(R"({"id":"x","type":"delivery_note","clientId":"c1","issueDate":"2024-01-01"})"),
                                        o.closer(), [](QList<OpenNote>) {}, std::nullopt, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->notes().has_value(); }));
        QVERIFY(sheet->sel().isEmpty()); // no note of January 2024
        // The groups follow the server's order. A date that cannot be read still gets a group of
        // its own, titled with the raw text, so the note can be picked and is not lost.
        QCOMPARE(sheet->monthTitles(), QStringList({u"מרץ 2025"_qs, u"פברואר 2025"_qs, u"bad"_qs}));
        QCOMPARE(sheet->goButton()->title(), QStringLiteral("חשבונית מס על 0 התעודות"));
        // With nothing picked the button is shown but disabled. This differs from the empty and
        // failed lists, where there is no button at all.
        QVERIFY(sheet->goButton()->disabled());
        QCOMPARE(sheet->countText(), QStringLiteral("0 תעודות · סה״כ לחשבונית"));
        QCOMPARE(sheet->sumText(), QStringLiteral("\u200E₪0.00"));
        // The rows' texts are cut to their widths once the new rows are laid out.
        QTRY_VERIFY(shownOf(sheet).contains(u"תעודת משלוח | 10"));
        const QString rows = shownOf(sheet);
        // The text after the date depends on the number of lines: one has its own singular
        // wording, two or more are written with the number, and none leaves the date alone.
        QVERIFY(rows.contains(u"20/03/2025 · שורה אחת"));
        // The date must be the end of that text. shownOf() joins texts with line breaks, so either
        // a break follows or it is the last text.
        QVERIFY(rows.contains(u"02/02/2025\n") || rows.endsWith(u"02/02/2025"));
        QVERIFY(rows.contains(u"— · 2 שורות"));
        sheet->rowOf(QStringLiteral("c"))->click();
        // One note has its own wording, without a number. The same holds for the count line below,
        // and 7.5 is written out as 7.50.
        QCOMPARE(sheet->goButton()->title(), QStringLiteral("חשבונית מס על תעודה אחת"));
        QVERIFY(sheet->countText().startsWith(u"תעודה אחת · "));
        QCOMPARE(sheet->sumText(), QStringLiteral("\u200E₪7.50"));
        QVERIFY(!sheet->goButton()->disabled());
        sheet->cancelButton()->click();
        QCOMPARE(o.log, QStringList{QStringLiteral("close")});
    }

    // A note without a client asks nobody: the loading text stays, no buttons.
    void monthlyWithoutClient()
    {
        // The sheet is built and left alone. Both the pending work and the server are let run dry
        // before the requests are counted, so the zero is not just an early look.
        Fixture f;
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MMonthlySheet(app, docOf(R"({"id":"x","type":"delivery_note","clientId":""})"), o.closer(),
                                        [](QList<OpenNote>) {}, std::nullopt, &o.layer);
        o.sheet = sheet;
        Async::drain();
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(f.count("GET", "/api/documents/*"), 0);
        QCOMPARE(sheet->stateText(), QStringLiteral("טוענים את התעודות…"));
        QVERIFY(!sheet->hasActions());
    }

    // ---- Linking ----

    void linkPlanShown()
    {
        Fixture f;
        // Held back so that the sheet can be looked at before its plan exists; respond() delivers
        // it further down.
        f.server.on("POST", "/api/documents/link", ScriptedReply::never());
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(), [] {}, &o.layer);
        o.sheet = sheet;
        // Before the plan: the plain title, the spinner and only "ביטול".
        QCOMPARE(sheet->titleText()->shown(), QStringLiteral("קישור"));
        QVERIFY(sheet->spinner()->isVisible());
        QVERIFY(!sheet->confirmButton());
        QVERIFY(until([&] { return f.count("POST", "/api/documents/link") == 1; }));
        // One route serves both steps. With dryRun the server only works out a plan; the
        // confirmation sends the plan's token in its place, see linkConfirmed().
        QCOMPARE(f.server.requestsTo("POST", "/api/documents/link").first().body, QByteArray(R"({"ids":["i1","r1"],"dryRun":true})"));
        QVERIFY(f.server.respond(held(f, "POST", "/api/documents/link"), json(R"({"plan":{"token":"t1","clientName":"גלבוע הנדסה","currency":"ILS",
            "groups":[{"title":"חשבוניות","docs":[{"id":"i1","typeName":"חשבונית מס","number":"5","date":"2025-03-05","open":"100"},
                                                {"id":"i2","typeName":"חשבונית מס","number":"6","date":"oops","open":"20.5"}],"total":"120.5"},
                      {"title":"קבלה","docs":[{"id":"r1","typeName":"קבלה","number":"9","date":"","open":100}],"total":"100"}],
            "action":"קישור","outcome":"יתרה של 20.50 תישאר פתוחה","warn":true,"ignored":["a","b","c","d"]}})")));
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        QVERIFY(!sheet->spinner()->isVisible());
        QVERIFY(sheet->confirmButton());
        QCOMPARE(sheet->confirmButton()->title(), QStringLiteral("קישור"));
        // One rule for each document row: two invoices and one receipt make three.
        QCOMPARE(sheet->separatorCount(), 3);
        const QStringList texts = sheet->texts();
        QVERIFY(texts.contains(u"גלבוע הנדסה"_qs));
        QVERIFY(texts.contains(u"05/03/2025"_qs));
        // The dashes stand for the two dates that cannot be shown, "oops" and the empty one. The
        // receipt's open amount is a JSON number where the others are strings, and the plan is
        // still read.
        QCOMPARE(texts.count(u"—"_qs), 2);
        QVERIFY(texts.contains(u"חשבונית מס | 6"_qs));
        QVERIFY(texts.contains(QStringLiteral("\u200E₪120.50")));
        // Four ids were ignored, so the plural sentence with the number is used. The sentence for
        // a single one, checked in linkEmptyAction(), must not appear with it.
        QVERIFY(texts.contains(u"4 מסמכים שנבחרו אינם משתתפים בקישור: הם כבר סגורים, או מסוג אחר."_qs));
        QVERIFY(!texts.contains(u"מסמך אחד שנבחר אינו משתתף בקישור: הוא כבר סגור, או מסוג אחר."_qs));
    }

    void linkEmptyAction()
    {
        Fixture f;
        // A plan with two plain lists in place of "groups", and with an empty action.
        f.server.on("POST", "/api/documents/link", json(R"({"plan":{"token":"t","action":"","outcome":"","ignored":["x"],
            "invoices":[{"id":"i","open":"1"}],"receipts":[{"id":"r","open":"1"}],"closesAll":true}})"));
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i"), QStringLiteral("r")}, o.closer(), [] {}, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        // An empty action leaves the default title standing, while the button takes the action as
        // it is and so has no text.
        QCOMPARE(sheet->titleText()->shown(), QStringLiteral("קישור"));
        QCOMPARE(sheet->confirmButton()->title(), QString());
        // The plan carries no "warn" at all, and that reads as false.
        QVERIFY(!sheet->plan()->warn);
        // Groups made from the two lists: one of each, each row followed by its rule.
        QCOMPARE(sheet->separatorCount(), 2);
        QVERIFY(sheet->texts().contains(u"מסמך אחד שנבחר אינו משתתף בקישור: הוא כבר סגור, או מסוג אחר."_qs));
    }

    // As with refusals, the server's words win and the sheet has its own for when they are
    // missing.
    void linkConfirmed_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server's words") << QByteArray(R"({"toast":"2 מסמכים קושרו"})") << "2 מסמכים קושרו";
        QTest::newRow("no words") << QByteArray(R"({})") << "המסמכים קושרו";
    }

    void linkConfirmed()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        Fixture f;
        // Queued answers are used up in order: the first request gets the plan and the second, on
        // the same route, the result of linking.
        f.server.queue("POST", "/api/documents/link", {json(R"({"plan":{"token":"t1","action":"קישור וסגירה"}})"), json(answer)});
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(),
                                     [&] { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        // The title is the plain one until the plan names its action, which then serves as the
        // title.
        QCOMPARE(sheet->titleText()->shown(), QStringLiteral("קישור וסגירה"));
        sheet->confirmButton()->click();
        QVERIFY(sheet->cancelButton()->disabled());
        sheet->confirmButton()->click(); // busy: nothing more
        // Calls the linking itself, past the button. The count of two requests below, one for the
        // plan and one for the link, shows that it was turned away while busy.
        sheet->link(*sheet->plan());
        QVERIFY(until([&] { return o.log.size() == 2; }));
        // The link sheet tells the owner that it is done before it asks to be closed, the reverse
        // of the receipt sheets.
        QCOMPARE(o.log, QStringList({QStringLiteral("done"), QStringLiteral("close")}));
        QCOMPARE(toastText(app), toast);
        QCOMPARE(f.count("POST", "/api/documents/link"), 2);
        // The ids go along again, now with the plan's token and no dryRun, so the server can tell
        // whether the plan the user saw still holds.
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"ids":["i1","r1"],"token":"t1"})"));
    }

    // The plan no longer holds and a fresh one comes: no toast, the fresh plan with
    // the server's words; the next confirmation clears them and sends the new token.
    void linkChangedFreshPlan()
    {
        Fixture f;
        // Four requests on one route: the first plan, the link refused with link_changed, the new
        // plan that the sheet asks for by itself, and the link that succeeds.
        f.server.queue("POST", "/api/documents/link",
                       {json(R"({"plan":{"token":"t1","action":"קישור","outcome":"ישן"}})"),
                        ScriptedReply::error(409, QStringLiteral("link_changed"), QStringLiteral("התוכנית השתנתה")),
                        json(R"({"plan":{"token":"t2","action":"קישור וסגירה","outcome":"חדש"}})"),
                        json(R"({"toast":"קושר"})")});
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(),
                                     [&] { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        // Return confirms, as the button does.
        QTest::keyClick(sheet, Qt::Key_Return);
        // Waiting for the new token alone could look too early, while the sheet is still busy and
        // the next click would be ignored.
        QVERIFY(until([&] { return sheet->plan()->token == u"t2"_qs && !sheet->busy(); }));
        QCOMPARE(sheet->note(), QStringLiteral("התוכנית השתנתה"));
        QVERIFY(sheet->texts().contains(u"התוכנית השתנתה"_qs));
        QVERIFY(sheet->texts().contains(u"חדש"_qs));
        QCOMPARE(sheet->titleText()->shown(), QStringLiteral("קישור וסגירה"));
        QCOMPARE(sheet->confirmButton()->title(), QStringLiteral("קישור וסגירה"));
        QCOMPARE(toastText(app), QStringLiteral("<none>"));
        QVERIFY(o.log.isEmpty());
        sheet->confirmButton()->click();
        // Read right after the click: the note goes away when the new confirmation starts, not
        // when its answer comes.
        QVERIFY(sheet->note().isEmpty());
        QVERIFY(!sheet->texts().contains(u"התוכנית השתנתה"_qs));
        QVERIFY(until([&] { return o.log.size() == 2; }));
        QCOMPARE(f.server.lastRequest().json().value("token").toString(), QStringLiteral("t2"));
        QCOMPARE(toastText(app), QStringLiteral("קושר"));
    }

    // The plan no longer holds and no fresh one can be had: the refusal's words in a
    // toast over the old plan, whose token a second click sends again.
    void linkChangedNoPlan()
    {
        Fixture f;
        // The third answer fails the sheet's own request for a fresh plan. Its words differ from
        // the refusal's, so the toast shows which of the two the user is told.
        f.server.queue("POST", "/api/documents/link",
                       {json(R"({"plan":{"token":"t1","action":"קישור"}})"),
                        ScriptedReply::error(409, QStringLiteral("link_changed"), QStringLiteral("התוכנית השתנתה")),
                        ScriptedReply::error(500, QStringLiteral("http_500"), QStringLiteral("שגיאה אחרת")),
                        ScriptedReply::error(422, QStringLiteral("nothing"), QStringLiteral("אין מה לקשר"))});
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(),
                                     [&] { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        sheet->confirmButton()->click();
        // Three requests: the plan, the refused link and the failed attempt at a new plan. Only
        // then is the sheet ready for another click.
        QVERIFY(until([&] { return f.count("POST", "/api/documents/link") == 3 && !sheet->busy(); }));
        QCOMPARE(toastText(app), QStringLiteral("התוכנית השתנתה"));
        QCOMPARE(sheet->plan()->token, QStringLiteral("t1"));
        QVERIFY(sheet->note().isEmpty());
        // Refused otherwise: its words; the sheet stays with the same plan.
        sheet->confirmButton()->click();
        QVERIFY(until([&] { return f.count("POST", "/api/documents/link") == 4 && !sheet->busy(); }));
        // The old plan is still the one on screen, so its token is the one sent. The server
        // decides again whether it holds.
        QCOMPARE(f.server.lastRequest().json().value("token").toString(), QStringLiteral("t1"));
        QCOMPARE(toastText(app), QStringLiteral("אין מה לקשר"));
        QVERIFY(o.log.isEmpty());
        QVERIFY(!sheet->cancelButton()->disabled());
    }

    // The connection drops during the confirmation. The plan stays on the sheet and the owner
    // hears nothing, so the user can confirm again.
    void linkFailures()
    {
        Fixture f;
        f.server.queue("POST", "/api/documents/link",
                       {json(R"({"plan":{"token":"t1","action":"קישור"}})"), ScriptedReply::closeConnection()});
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(),
                                     [&] { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        sheet->confirmButton()->click();
        QVERIFY(until([&] { return !sheet->busy(); }));
        QVERIFY(toastText(app) != u"<none>"_qs);
        QVERIFY(o.log.isEmpty());
        QVERIFY(sheet->plan().has_value());
    }

    // The first load fails: its words, the spinner stays, only "ביטול" and the close button.
    void linkLoadFails()
    {
        Fixture f;
        f.server.on("POST", "/api/documents/link",
                    ScriptedReply::error(422, QStringLiteral("not_same_client"), QStringLiteral("אפשר לקשר רק מסמכים של אותו לקוח.")));
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("i9")}, o.closer(), [] {}, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return toastText(app) != u"<none>"_qs; }));
        QCOMPARE(toastText(app), QStringLiteral("אפשר לקשר רק מסמכים של אותו לקוח."));
        QVERIFY(!sheet->plan());
        QVERIFY(sheet->spinner()->isVisible());
        QVERIFY(!sheet->confirmButton());
        // The failed load is not repeated by itself; the sheet just waits to be cancelled.
        QCOMPARE(f.count("POST", "/api/documents/link"), 1);
        sheet->cancelButton()->click();
        QCOMPARE(o.log, QStringList{QStringLiteral("close")});
    }

    // Closed during the confirmation: the toast, then onDone and onClose of the owner.
    void linkClosedEarly()
    {
        Fixture f;
        f.server.queue("POST", "/api/documents/link", {json(R"({"plan":{"token":"t1","action":"קישור"}})"), ScriptedReply::never()});
        AppModel &app = scripted(f);
        Owner o;
        auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(),
                                     [&] { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        sheet->confirmButton()->click();
        // The second request is the link itself. It has to be at the server before the sheet
        // closes, or there would be nothing left running.
        QVERIFY(until([&] { return f.count("POST", "/api/documents/link") == 2; }));
        sheet->closeButton()->click();
        QVERIFY(until([&] { return !o.sheet; }));
        QVERIFY(f.server.respond(held(f, "POST", "/api/documents/link"), json(R"({})")));
        // Waits for three entries: the close by the button, then done and close from the finished
        // call.
        QVERIFY(until([&] { return o.log.size() == 3; }));
        QCOMPARE(o.log, QStringList({QStringLiteral("close"), QStringLiteral("done"), QStringLiteral("close")}));
        QCOMPARE(toastText(app), QStringLiteral("המסמכים קושרו"));
    }

    // The demo: the first confirmation meets a changed plan, the fresh one links,
    // and the invoice is paid by the receipt afterwards.
    void linkOnDemo()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Owner o;
        // The ids are used by position further down: the invoice is ids[0] and the receipt ids[1].
        const QStringList ids{QString::fromLatin1(DemoLinks::OPEN_INVOICE), QString::fromLatin1(DemoLinks::FREE_RECEIPT)};
        auto *sheet = new MLinkSheet(*app, ids, o.closer(), [&] { o.log.append(QStringLiteral("done")); }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->plan().has_value(); }));
        QCOMPARE(sheet->plan()->action, QStringLiteral("קישור וסגירה"));
        QVERIFY(!sheet->plan()->warn);
        // Kept to recognise the fresh plan: the demo refuses the first confirmation, and the plan
        // that replaces it has another token.
        const QString first = sheet->plan()->token;
        sheet->confirmButton()->click();
        QVERIFY(until([&] { return sheet->plan()->token != first && !sheet->busy(); }));
        QVERIFY(!sheet->note().isEmpty());
        sheet->confirmButton()->click();
        QVERIFY(until([&] { return o.log.size() == 2; }));
        QCOMPARE(toastText(*app), QStringLiteral("המסמכים קושרו והחשבוניות נסגרו"));
        // The list shows the invoice paid and the pair linked; a new plan has nothing to link.
        const DocPage page = Async::waitFor(apiOf<DocsApi>(*app).documents());
        for (const Doc &d : page.items) {
            // The invoice now counts as paid in full and has exactly one link, the one to the
            // receipt.
            if (d.id == ids[0]) {
                QCOMPARE(d.paidTotal, d.total);
                QCOMPARE(d.links.size(), 1);
            }
        }
        // outcomeOf() gives the error code of a call, or an empty string when it went through. The
        // same plan request is refused here and accepted again after the unlinking below.
        QCOMPARE(outcomeOf(apiOf<DocsApi>(*app).linkPlan(ids)), QStringLiteral("nothing_to_link"));
        // Undone by hand, the invoice is open again.
        QVERIFY(outcomeOf(apiOf<DocsApi>(*app).unlinkDocuments(ids[0], ids[1])).isEmpty());
        QVERIFY(outcomeOf(apiOf<DocsApi>(*app).linkPlan(ids)).isEmpty());
    }

    // The demo's receipt cancels: a minus receipt that reopens the invoice it paid,
    // and a donation receipt's cancellation document.
    void receiptsOnDemo()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const DocPage page = Async::waitFor(apiOf<DocsApi>(*app).documents());
        // Picked out of the real list by their demo ids, so the sheets get documents as the list
        // delivers them.
        std::optional<Doc> pays, donation;
        for (const Doc &d : page.items) {
            if (d.id == QLatin1String(DemoLinks::PAYING_RECEIPT))
                pays = d;
            if (d.id == QLatin1String(DemoLinks::DONATION))
                donation = d;
        }
        QVERIFY(pays && donation);

        Owner o;
        std::optional<Doc> minus;
        auto *sheet = new MMinusReceiptSheet(*app, *pays, o.closer(), [&](Doc d) { minus = d; }, &o.layer);
        o.sheet = sheet;
        QVERIFY(until([&] { return sheet->preview().has_value(); }));
        QCOMPARE(sheet->cardTexts().size(), 1);
        // The second text of a card is its state: the invoice that this receipt paid will be open
        // again.
        QCOMPARE(sheet->cardTexts().first().at(1), QStringLiteral("תחזור להיות פתוחה"));
        QVERIFY(shownOf(sheet).contains(u"לכתובות שאליהן נשלחה קבלה | "));
        sheet->setSend(true);
        type(sheet->reasonBox(), QStringLiteral("הופקה פעמיים"));
        sheet->runButton()->click();
        QVERIFY(until([&] { return minus.has_value(); }));
        // The minus receipt carries a negative paid total and names the receipt it cancels. The
        // pair row reads that same sign to choose its wording.
        QVERIFY(minus->paidTotal.signum() < 0);
        QCOMPARE(minus->rare().cancels->id, pays->id);
        QCOMPARE(toastText(*app), QStringLiteral("הקבלה במינוס הופקה ונשלחה ללקוח"));
        // The new minus receipt opens, and the cancelled receipt refuses a second one.
        const DocDetail opened = Async::waitFor(apiOf<DocsApi>(*app).document(minus->id));
        QCOMPARE(opened.doc.id, minus->id);
        // A second preview succeeds as a request but comes back with the refusal inside, the case
        // that closes the sheet in minusPreviewRefused().
        const MinusPreview again = Async::waitFor(apiOf<DocsApi>(*app).minusReceiptPreview(pays->id));
        QVERIFY(again.refused.has_value());

        // A second owner with its own layer, since the first may still hold its sheet. Both are
        // destroyed at the end of the test.
        Owner o2;
        std::optional<QString> cancelId;
        auto *voiding = new MVoidReceiptSheet(*app, *donation, true, o2.closer(), [&](std::optional<QString> id) { cancelId = id; },
                                              &o2.layer);
        o2.sheet = voiding;
        type(voiding->reasonBox(), QStringLiteral("נרשם סכום שגוי"));
        voiding->runButton()->click();
        QVERIFY(until([&] { return cancelId.has_value(); }));
        QVERIFY(cancelId->startsWith(u"d-dcancel-"));
        QCOMPARE(toastText(*app), QStringLiteral("הקבלה בוטלה"));
    }

    // ---- Pictures ----

    void shots()
    {
        Fixture f;
        // Never answered during the pictures, so the minus sheet can be caught in its busy look.
        // The requests left open this way are answered at the end.
        f.server.on("POST", "/api/documents/r1/minus-receipt", ScriptedReply::never());
        f.server.on("GET", "/api/documents/r1/minus-receipt", json(R"({
            "invoices":[{"id":"i1","typeName":"חשבונית מס","number":"31","openAfter":"1180"},
                        {"id":"i2","typeName":"חשבונית מס","number":"32","openAfter":"0","paidBy":["קבלה | 8"]}],
            "sendTo":["accounts@bakery.example"],"sentBefore":false})"));
        f.server.on("GET", "/api/documents/uninvoiced", json(R"({"documents":[
            {"id":"a","type":"delivery_note","number":"40","date":"2025-03-02","total":"472","lines":[{"lineNo":1},{"lineNo":2}]},
            {"id":"b","type":"delivery_note","number":"41","date":"2025-03-19","total":"1180.5","lines":[{"lineNo":1}]},
            {"id":"c","type":"delivery_note","number":"37","date":"2025-02-24","total":"236","lines":[]}]})"));
        f.server.on("POST", "/api/documents/link", json(R"({"plan":{"token":"t1","clientName":"גלבוע הנדסה","currency":"ILS",
            "groups":[{"title":"חשבוניות","docs":[{"id":"i1","typeName":"חשבונית מס","number":"118","date":"2025-03-05","open":"2360"},
                                                {"id":"i2","typeName":"חשבונית מס","number":"121","date":"2025-03-12","open":"1180"}],"total":"3540"},
                      {"title":"קבלה","docs":[{"id":"r1","typeName":"קבלה","number":"64","date":"2025-03-20","open":"2360"}],"total":"2360"}],
            "action":"קישור","outcome":"הקבלות יכסו רק חלק מהחשבוניות: יתרה של ₪1,180.00 תישאר פתוחה.","warn":true,"ignored":["x"]}})"));
        AppModel &app = scripted(f);
        const Doc receipt = docOf(R"({"id":"r1","type":"receipt","typeName":"קבלה","status":"issued","number":64,
            "currency":"ILS","total":"2360","paidTotal":"2360","voidReason":"הופקה פעמיים"})");
        const Doc donation = docOf(DONATION);
        const Doc note = docOf(R"({"id":"b","type":"delivery_note","clientId":"c3","clientName":"מאפיית השכונה בע״מ","issueDate":"2025-03-19"})");
        // One round for each look. Language and colours are set before the widgets are made, so
        // they are built in that look from the start.
        for (const LookShots::Look &look : LookShots::looks()) {
            ViewkitTest::useLang(look.lang);
            ViewkitTest::useDark(look.dark);
            {
                // Each picture has its own block, so its owner and sheet are gone before the next
                // is drawn.
                Owner o;
                auto *sheet = new MVoidReceiptSheet(app, donation, true, o.closer(), [](std::optional<QString>) {}, &o.layer);
                o.sheet = sheet;
                // This sheet loads nothing before it shows itself, so its picture needs no wait.
                // The other three wait for their data first.
                type(sheet->reasonBox(), QStringLiteral("נרשם סכום שגוי"));
                QVERIFY(saveShot(&o.layer, u"void-" + look.tag()));
            }
            {
                Owner o;
                auto *sheet = new MMinusReceiptSheet(app, receipt, o.closer(), [](Doc) {}, &o.layer);
                o.sheet = sheet;
                QVERIFY(until([&] { return sheet->preview().has_value(); }));
                sheet->setSend(true);
                type(sheet->reasonBox(), QStringLiteral("הופקה פעמיים"));
                sheet->runButton()->click(); // held: the busy look
                QVERIFY(saveShot(&o.layer, u"minus-" + look.tag()));
            }
            {
                Owner o;
                auto *sheet = new MMonthlySheet(app, note, o.closer(), [](QList<OpenNote>) {}, std::nullopt, &o.layer);
                o.sheet = sheet;
                QVERIFY(until([&] { return sheet->notes().has_value(); }));
                QVERIFY(saveShot(&o.layer, u"monthly-" + look.tag()));
            }
            {
                Owner o;
                auto *sheet = new MLinkSheet(app, {QStringLiteral("i1"), QStringLiteral("r1")}, o.closer(), [] {}, &o.layer);
                o.sheet = sheet;
                QVERIFY(until([&] { return sheet->plan().has_value(); }));
                QVERIFY(saveShot(&o.layer, u"link-" + look.tag()));
            }
            {
                QWidget page;
                page.resize(460, 150);
                // The layout gives both rows to the page as children, and the page on the stack
                // deletes them at the end of the block.
                auto *box = new QVBoxLayout(&page);
                // Both directions of the pair in one picture: the negative receipt with its credit
                // reason above, and below it the positive one with its void reason.
                box->addWidget(new MMinusPairRow(docOf(R"({"type":"receipt","paidTotal":"-2360","creditReason":"הופקה פעמיים"})"),
                                                 MinusRef::of(parsed(R"({"id":"r1","typeName":"קבלה","number":"64","date":"2025-03-20"})")),
                                                 [](QString) {}));
                box->addWidget(new MMinusPairRow(receipt, MinusRef::of(parsed(R"({"id":"m1","typeName":"קבלה","number":"65","date":"2025-03-21"})")),
                                                 [](QString) {}));
                page.show();
                QVERIFY(saveShot(&page, u"pair-" + look.tag()));
            }
        }
        // Language and dark mode outlive this test, so they go back to what initTestCase() set for
        // the others.
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        // The held issues belong to the documents' store, which waits for a write's
        // answer before it goes: they are answered now.
        const QList<RecordedRequest> all = f.server.requests();
        // A request's position in this list is the index that respond() takes. There is one held
        // issue for each look drawn, so the list is searched for them all.
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).method == "POST" && all.at(i).path() == "/api/documents/r1/minus-receipt")
                QVERIFY(f.server.respond(i, ScriptedReply::error(500, "http_500", QString())));
        }
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output is included after it,
// where the class is already known. Without that include the meta-object code would be missing at
// link time.
PELVO_TEST_MAIN(TestDocSheets)
#include "tst_docsheets.moc"
