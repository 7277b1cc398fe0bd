// The expense sheet through its widgets over real sockets: a new expense typed and
// saved (one request for two presses), an edited one updated and deleted, writes
// refused or cut by the network and a declined password prompt, a reading with
// further pages on the fake clock, the duplicate box, the not-an-invoice note, a
// missing page added (also when its answer is lost), a received item removed, and
// the sheet drawn in Hebrew and English, light and dark.

#include "Core/FakeClock.h"
#include "Core/TaskScope.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpItemsSection.h"
#include "Desktop/Expenses/ExpNote.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Style/Palette.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/desktop/ViewkitTest.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

using namespace ModelTest;

namespace {

const QByteArray CATEGORIES = R"({"categories":[{"id":"office","name":"משרד"},{"id":"car","name":"רכב"}]})";

// The usual answer to a create. Its allocation number is a single space, which has to count as
// missing although the string is not empty.
const QByteArray SAVED = R"({"expense":{"id":"e9","date":"2026-03-05","supplierName":"אופיס דיפו",
 "total":"1180.00","needsAllocation":true,"allocationNumber":" "}})";

// Splices extra in just before the closing brace, so extra must be empty or begin with a comma, as
// in ,"notInvoice":"delivery_note". The result is used both alone, through readOf(), and as a
// document inside an upload's answer.
QByteArray readingJson(const QByteArray &extra = {})
{
    return R"({"supplierName":"אופיס דיפו","supplierTaxId":"514000111","date":"2026-03-05","reference":"A-77",
 "total":"1180.00","vat":"180.00","categoryId":"office","filled":["supplierName","total","vat"])" + extra + "}";
}

// The upload id is given beside the answer because it names the path of later rounds: with the
// default, further pages are asked for at /api/expense-uploads/u1/read.
ReceiptFile fileOf(const QByteArray &answer, const QString &upload = QStringLiteral("u1"))
{
    return ExpensesApi::receiptFile(upload, parsed(answer));
}

ReceiptRead readOf(const QByteArray &json)
{
    return ReceiptRead::of(parsed(json));
}

// Encodes a real PNG in memory, so the bytes can be drawn as a receipt photo and also compared one
// to one after a trip through Base64.
QByteArray sheetPng()
{
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(QColor(0x99, 0xbb, 0xdd));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Server, signed-in app and host widget for one test. start() must succeed before open(), which
// dereferences app. Members are destroyed in reverse order, so layer, the sheets' parent, goes
// before the Fixture that the sheets' app comes from.
struct SheetHost
{
    Fixture f;
    AppModel *app = nullptr;
    QWidget layer;
    // Follows the sheet opened last and turns null when that sheet is deleted.
    QPointer<MExpenseSheet> sheet;
    QStringList log;
    // Filled by the default onOpenDup; no value means that no recorded expense was opened.
    std::optional<Expense> opened;

    // Signs in, scripts the classes and sets the user's rights before a sheet can be made. An
    // empty set gives a user who may not edit expenses. The result is false when the server does
    // not start or the window is not exposed in time, so callers must check it before they go on.
    bool start(const QSet<QString> &rights = {QStringLiteral("expenses.edit")})
    {
        if (!f.start())
            return false;
        f.signedIn();
        f.server.on("GET", "/api/expense-categories", json(CATEGORIES));
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = rights;
        AppModelTest::setMe(*app, me);
        layer.resize(720, 900);
        ViewkitTest::pageHost(layer);
        layer.show();
        return QTest::qWaitForWindowExposed(&layer);
    }

    // Overwrites onClose and onSaved whatever p holds, but keeps an onOpenDup that the test
    // supplied. The callbacks merely write to log and do not delete the sheet, which is why a test
    // can go on pressing buttons after a save. A second call leaves the earlier sheet alive in
    // layer.
    MExpenseSheet *open(MExpenseSheet::Params p)
    {
        p.onClose = [this] { log.append(QStringLiteral("close")); };
        p.onSaved = [this] { log.append(QStringLiteral("saved")); };
        if (!p.onOpenDup)
            p.onOpenDup = [this](const Expense &e) {
                opened = e;
                log.append(QStringLiteral("dup"));
            };
        sheet = new MExpenseSheet(*app, std::move(p), &layer);
        return sheet;
    }

    // Gives an empty object when no such request was made. none() is true for each member of an
    // empty object, so first make sure that the request was sent, for instance by waiting for
    // "saved".
    QJsonObject lastBody(const QByteArray &method, const QByteArray &path) const
    {
        const QList<RecordedRequest> all = f.server.requestsTo(method, path);
        return all.isEmpty() ? QJsonObject() : all.last().json();
    }
};

// A member the body leaves out or sends as null.
bool none(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined();
}

// Matches the exact title in the language in force and returns null when the box or the button is
// missing. Callers use that null to show that a button is absent.
ExpNoteBtn *noteButton(ExpNote *box, const QString &title)
{
    if (!box)
        return nullptr;
    for (ExpNoteBtn *b : box->findChildren<ExpNoteBtn *>())
        if (b->title() == title)
            return b;
    return nullptr;
}

// A recorded credit document: the stored amounts are negative and docKind is "credit", which lets
// the edit test see how the sheet turns the sign into its switch.
Expense savedExpense()
{
    return Expense::of(parsed(R"({"id":"e7","date":"2026-02-10","supplierName":"בזק","supplierTaxId":"520031931",
 "reference":"555","description":"אינטרנט","categoryId":"office","total":"-118.00","vat":"-18.00",
 "vatDeductible":"-18.00","docKind":"credit","allocationNumber":""})"));
}

} // namespace

// Each slot builds its own SheetHost. MExpenseSheet::hooks() is shared by the sheets, though, so
// the slots that replace hooks put defaultHooks() back when they are done, and shots() sets Hebrew
// and the light style again.
class TestExpenseSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    // A new expense typed by hand: one create for two presses, the body as typed,
    // the allocation toast, the change announced and onSaved.
    void newExpenseSaved()
    {
        SheetHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses", json(SAVED));
        MExpenseSheet *s = h.open({});
        QCOMPARE(s->sheet()->titleText()->text(), QStringLiteral("הוצאה חדשה"));
        QVERIFY(!s->deleteButton() && !s->removeButton());
        QTRY_VERIFY(s->appeared());
        // CATEGORIES has two classes; the third option is the menu's own.
        QCOMPARE(s->categoryMenu()->options().size(), 3);
        ViewkitTest::typeText(s->field(QStringLiteral("supplier"))->edit(), QStringLiteral("אופיס דיפו"));
        // The outer spaces here, and the space and the dash in the allocation number below, are
        // there to be stripped: the body must carry 514000111 and 12345.
        ViewkitTest::typeText(s->field(QStringLiteral("taxId"))->edit(), QStringLiteral(" 514000111 "));
        ViewkitTest::typeText(s->field(QStringLiteral("total"))->edit(), QStringLiteral("1180"));
        ViewkitTest::typeText(s->field(QStringLiteral("allocation"))->edit(), QStringLiteral("12 34-5"));
        s->creditSwitch()->click();
        QCOMPARE(s->form().docKind, QStringLiteral("credit"));
        // Created after the typing and just before the save, so it counts what the save announces
        // and nothing earlier.
        const ChangeLog changes(*h.app);
        s->saveButton()->click();
        // No events are processed between the two clicks, so the first create cannot have been
        // answered yet. The busy sheet has to drop the second click, which the count of 1 below
        // confirms.
        s->saveButton()->click();
        QVERIFY(s->busy());
        QTRY_VERIFY(h.log.contains(QStringLiteral("saved")));
        QVERIFY(!s->busy());
        QCOMPARE(h.f.count("POST", "/api/expenses"), 1);
        const QJsonObject body = h.lastBody("POST", "/api/expenses");
        QCOMPARE(body.value("supplierName").toString(), QStringLiteral("אופיס דיפו"));
        QCOMPARE(body.value("supplierTaxId").toString(), QStringLiteral("514000111"));
        QCOMPARE(body.value("allocationNumber").toString(), QStringLiteral("12345"));
        QVERIFY(none(body.value("saveKey"))); // keyed where it is sent, by its content
        QVERIFY(!h.f.server.requestsTo("POST", "/api/expenses").first().header("Idempotency-Key").isEmpty());
        QCOMPARE(body.value("docKind").toString(), QStringLiteral("credit"));
        // An expense typed by hand has neither a file nor a received item behind it.
        QVERIFY(none(body.value("original")) && none(body.value("mailItem")));
        // The toast goes by the server's answer, where the number is blank, and not by the 12345
        // typed into the form.
        QCOMPARE(toastText(*h.app), QStringLiteral("נשמר. חסר מספר הקצאה, ולכן המע״מ לא ינוכה"));
        QCOMPARE(changes.count(ApiRoot::EXPENSES), 1);
        // Comparing the whole log shows that onSaved ran once and that onClose did not run.
        QCOMPARE(h.log, QStringList{QStringLiteral("saved")});
    }

    // A failed create keeps the form; the next press is the same write (its key):
    // what the server may have made is made once, and what it refused it takes
    // afresh. Only a create answered as made (here without its expense) is
    // written anew.
    void saveFailures_data()
    {
        QTest::addColumn<int>("kind"); // 0 refused, 1 cut, 2 no expense in the answer, 3 declined prompt
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 0 << "הספק חסר";
        QTest::newRow("no expense in the answer") << 2 << "השמירה נכשלה. נסו שוב.";
        QTest::newRow("password declined") << 3 << "הפעולה לא בוצעה, לא הוזנה סיסמה.";
        QTest::newRow("connection cut") << 1 << "ייתכן שהפעולה נרשמה: בודקים…";
    }
    // Runs once per row. The first save fails in the way that kind selects, and the form, the
    // error line and the toast are checked; the second save then meets the standing reply and
    // succeeds. Last, the keys of the two requests are compared.
    void saveFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        SheetHost h;
        QVERIFY(h.start());
        const QList<ScriptedReply> first{
            kind == 0   ? ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("הספק חסר"))
            : kind == 1 ? ScriptedReply::closeConnection() // taken, then cut: sent once, maybe made
            : kind == 2 ? ScriptedReply::json(200, QByteArray("{}"))
                        : ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה"))};
        // The queued reply is used up by the first create; the second one falls through to the
        // standing reply set on the next line.
        h.f.server.queue("POST", "/api/expenses", first);
        h.f.server.on("POST", "/api/expenses", json(SAVED));
        MExpenseSheet *s = h.open({});
        QTRY_VERIFY(s->appeared());
        ViewkitTest::typeText(s->field(QStringLiteral("supplier"))->edit(), QStringLiteral("בזק"));
        // Kept to show later that a failed save speaks through the error line and leaves the toast
        // as it was.
        const QString before = toastText(*h.app);
        s->save();
        // The 403 with password_step_required makes the app ask for a password, and the save waits
        // for the result. Completing it with false is the user declining; without that the sheet
        // would stay busy.
        if (kind == 3) {
            QTRY_VERIFY(h.app->pwAsk() != nullptr);
            h.app->pwAsk()->result.complete(false);
        }
        QTRY_VERIFY(!s->busy());
        QVERIFY(s->error());
        if (!error.isEmpty())
            QCOMPARE(*s->error(), error);
        QVERIFY(!s->error()->isEmpty());
        QVERIFY(s->errorLine()->isVisible());
        // A reader is told of it as it shows.
        QCOMPARE(QAccessible::queryAccessibleInterface(s->errorLine())->role(), QAccessible::Notification);
        // The line lies at the foot of the sheet's scrolled content: it is brought into
        // view, or a failed save would look as if nothing happened.
        QWidget *view = s->sheet()->scroll()->viewport();
        // The line's corner is mapped into the viewport and its full size is added, so a line that
        // is partly cut off fails as well. The check is retried because the scrolling may need
        // further turns of the event loop.
        QTRY_VERIFY2(view->rect().contains(QRect(s->errorLine()->mapTo(view, QPoint()), s->errorLine()->size())),
                     "the error line is out of view");
        QCOMPARE(toastText(*h.app), before);
        QVERIFY(h.log.isEmpty());
        QCOMPARE(s->field(QStringLiteral("supplier"))->text(), QStringLiteral("בזק"));
        // Nothing is retyped before this second save, so the content is the same, and a different
        // key can only come from how the first one ended.
        s->save();
        QVERIFY(!s->error()); // a new save clears the line
        QTRY_VERIFY(h.log.contains(QStringLiteral("saved")));
        const QList<RecordedRequest> sent = h.f.server.requestsTo("POST", "/api/expenses");
        // One request per call of save(): neither the cut connection nor the declined prompt led
        // to a repeat by itself.
        QCOMPARE(sent.size(), 2);
        // The keys must be equal for kinds 0, 1 and 3. For kind 2 the server answered 200, so that
        // create counts as done and the second save needs a key of its own.
        QCOMPARE(sent.first().header("Idempotency-Key") == sent.last().header("Idempotency-Key"), kind != 2);
    }

    // Bad invoice rows stop the save before any request.
    void badItemsStopSave()
    {
        SheetHost h;
        QVERIFY(h.start());
        MExpenseSheet *s = h.open({});
        QTRY_VERIFY(s->appeared());
        // The state is copied, changed and put back as a whole through setForm(), which sets up
        // the rows without going through their widgets.
        ExpenseFormState f = s->form();
        f.invOn = true;
        f.saveItems = true;
        ExpenseItem bad;
        // The row has a total but no description, which makes it incomplete.
        bad.total = QStringLiteral("12");
        f.items = {bad};
        s->setForm(f);
        QVERIFY(s->itemsSection()->isVisible());
        s->save();
        QCOMPARE(*s->error(), QStringLiteral("לכל פריט צריך תיאור וסכום"));
        // The rows have to be open after the refusal, since that is where the missing description
        // goes.
        QVERIFY(s->form().invOpen);
        QVERIFY(!s->busy());
        // Lets a request that might be under way arrive first; a count of 0 taken straight away
        // could simply be too early.
        h.f.server.waitForIdle();
        QCOMPARE(h.f.count("POST", "/api/expenses"), 0);
    }

    // A saved expense: filled, updated without file, item or key, deleted; a refused
    // delete shows the server's words.
    void editUpdateDelete()
    {
        SheetHost h;
        QVERIFY(h.start());
        // The answer says that an allocation number is needed but also brings one, 42, so the
        // plain toast is expected below and not the warning that newExpenseSaved() gets.
        h.f.server.on("PUT", "/api/expenses/e7", json(R"({"expense":{"id":"e7","needsAllocation":true,"allocationNumber":"42"}})"));
        // The first delete meets the refusal, the second one the standing reply on the next line.
        h.f.server.queue("DELETE", "/api/expenses/e7",
                         {ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התקופה נעולה"))});
        h.f.server.on("DELETE", "/api/expenses/e7", json("{}"));
        MExpenseSheet::Params p;
        p.expense = savedExpense();
        // The sheet is given a file so that the absence of "original" from the update's body,
        // checked below, is a real omission.
        p.attach = ReceiptSrc{QStringLiteral("u5"), true, QStringLiteral("a.pdf"), 1, 100, std::nullopt};
        MExpenseSheet *s = h.open(p);
        QCOMPARE(s->sheet()->titleText()->text(), QStringLiteral("עריכת הוצאה"));
        QTRY_VERIFY(s->appeared());
        QCOMPARE(s->field(QStringLiteral("supplier"))->text(), QStringLiteral("בזק"));
        // The stored -118.00 appears without its sign and its trailing zeros; the credit switch on
        // the next line carries the sign.
        QCOMPARE(s->field(QStringLiteral("total"))->text(), QStringLiteral("118"));
        QVERIFY(s->creditSwitch()->isOn());
        QCOMPARE(s->categoryMenu()->value(), QStringLiteral("office"));
        QVERIFY(s->deleteButton()->isVisible());
        s->field(QStringLiteral("desc"))->setText(QStringLiteral("אינטרנט משרדי"));
        s->save();
        QTRY_VERIFY(h.log.contains(QStringLiteral("saved")));
        const QJsonObject body = h.lastBody("PUT", "/api/expenses/e7");
        QCOMPARE(body.value("description").toString(), QStringLiteral("אינטרנט משרדי"));
        for (const char *key : {"original", "mailItem", "bankTxId", "saveKey"})
            QVERIFY2(none(body.value(QLatin1String(key))), key);
        QCOMPARE(toastText(*h.app), QStringLiteral("ההוצאה נשמרה"));

        // The update has already logged "saved", which would spoil the checks that the refused
        // delete logs nothing and that the next one logs a single entry.
        h.log.clear();
        s->deleteButton()->click();
        QTRY_VERIFY(s->error());
        QCOMPARE(*s->error(), QStringLiteral("התקופה נעולה"));
        QVERIFY(h.log.isEmpty());
        s->deleteButton()->click();
        // A deletion reports through onSaved, just as a save does, so the log shows "saved" here
        // too.
        QTRY_COMPARE(h.log, QStringList{QStringLiteral("saved")});
        QCOMPARE(toastText(*h.app), QStringLiteral("ההוצאה נמחקה"));
    }

    // Without the right to edit: no delete, read-only sections, other fields editable.
    void editWithoutRight()
    {
        SheetHost h;
        QVERIFY(h.start({}));
        MExpenseSheet::Params p;
        p.expense = savedExpense();
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->appeared());
        QVERIFY(!s->editable());
        // isHidden() is true only for a widget that is itself hidden, so the check cannot pass
        // merely because some parent is not on screen.
        QVERIFY(s->deleteButton()->isHidden());
        QVERIFY(s->saveButton()->isVisible());
        QVERIFY(s->field(QStringLiteral("supplier"))->isEnabled());
    }

    // A received item: its reading applied, its id sent, removal refused then done.
    void mailItemSavedAndRemoved()
    {
        SheetHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses", json(SAVED));
        h.f.server.queue("DELETE", "/api/expenses/mail/m1", {ScriptedReply::closeConnection()});
        h.f.server.on("DELETE", "/api/expenses/mail/m1", json("{}"));
        // The item covers pages 2 to 3 of a four-page file. The create must therefore name upload
        // u3 and the starting page 2 in "original", besides the item's own id.
        const MailItem item = MailItem::of(parsed(
            "{\"id\":\"m1\",\"upload\":\"u3\",\"pageFrom\":2,\"pageTo\":3,\"file\":{\"name\":\"mail.pdf\",\"type\":"
            "\"application/pdf\",\"pages\":4},\"doc\":" + readingJson() + "}"));
        QVERIFY(item.doc);
        MExpenseSheet::Params p;
        p.item = item;
        p.count = QStringLiteral("2 מתוך 5");
        MExpenseSheet *s = h.open(p);
        QVERIFY(s->countLabel());
        QCOMPARE(s->countLabel()->text(), QStringLiteral("2 מתוך 5"));
        QTRY_VERIFY(s->appeared());
        // The reading has no note or duplicate that would hold it back, so it fills the form
        // without a click.
        QCOMPARE(s->form().supplier, QStringLiteral("אופיס דיפו"));
        QVERIFY(s->removeButton()->isVisible());
        s->save();
        QTRY_VERIFY(h.log.contains(QStringLiteral("saved")));
        const QJsonObject body = h.lastBody("POST", "/api/expenses");
        QCOMPARE(body.value("mailItem").toString(), QStringLiteral("m1"));
        QCOMPARE(body.value("original").toObject().value("pageFrom").toInt(), 2);
        QCOMPARE(body.value("original").toObject().value("upload").toString(), QStringLiteral("u3"));

        // A removal cut by the network, sent once, says it may have been made; the
        // next one goes.
        h.log.clear();
        s->removeButton()->click();
        QTRY_VERIFY(s->error());
        // A removal whose answer was lost must not be reported as done, or the owner of the sheet
        // would treat the item as gone.
        QVERIFY(h.log.isEmpty());
        s->removeButton()->click();
        QTRY_COMPARE(h.log, QStringList{QStringLiteral("saved")});
        QCOMPARE(toastText(*h.app), QStringLiteral("הוסרה מהרשימה"));
    }

    // An upload still being read: the next round 0.8 s after the sheet opened, the
    // reading applied again, the loop ended by "more": false; closing stops it.
    void readsMorePages()
    {
        // Declared before the host so that it outlives the sheet, whose reading loop waits on it.
        // Time stands still until advance() is called.
        FakeClock clock;
        SheetHost h;
        QVERIFY(h.start());
        // Two rounds: the first says "more": true and so asks for another, the second ends the
        // loop. The total of 2 requests at the end rests on this.
        h.f.server.queue("POST", "/api/expense-uploads/u1/read",
                         {json(R"({"pages":3,"pending":1,"more":true,"documents":[{"reference":"A-78","description":"נייר"}]})"),
                          json(R"({"pages":0,"pending":0,"more":false,"upload":"u1"})")});
        MExpenseSheet::Params p;
        p.file = fileOf(R"({"pages":2,"pending":2,"more":true,"documents":[)" + readingJson() + "]}");
        p.attach = ReceiptSrc{QStringLiteral("u1"), true, QStringLiteral("scan.pdf"), 2, 5000, std::nullopt};
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->appeared());
        QVERIFY(s->form().more);
        QCOMPARE(s->form().pages, qint64(2));
        QCOMPARE(s->form().supplier, QStringLiteral("אופיס דיפו"));
        QVERIFY(s->reading());
        // 799 ms is one short of the 800 ms wait, so no request may have gone out yet; the single
        // millisecond added below sends it.
        clock.advance(std::chrono::milliseconds(799));
        h.f.server.waitForIdle();
        QCOMPARE(h.f.count("POST", "/api/expense-uploads/u1/read"), 0);
        clock.advance(std::chrono::milliseconds(1));
        // The first answer has to be in the form before the clock moves again: the wait for the
        // next round may otherwise not have begun, and the advance would pass it by.
        QTRY_COMPARE(s->form().pages, qint64(3));
        QCOMPARE(s->form().pending, qint64(1));
        QCOMPARE(s->form().desc, QStringLiteral("נייר")); // a blank field takes the fuller reading
        clock.advance(std::chrono::milliseconds(800));
        QTRY_VERIFY(!s->form().more);
        QCOMPARE(s->form().pages, qint64(3)); // pages 0 leaves the count alone
        QTRY_VERIFY(!s->reading());
        // Five seconds are more than six waits of 800 ms, so a loop that was still running would
        // have sent at least one more request.
        clock.advance(std::chrono::seconds(5));
        h.f.server.waitForIdle();
        QCOMPARE(h.f.count("POST", "/api/expense-uploads/u1/read"), 2);
    }

    void readMoreFailsOrCloses()
    {
        FakeClock clock;
        SheetHost h;
        QVERIFY(h.start());
        h.f.server.queue("POST", "/api/expense-uploads/u1/read",
                         {ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("תקלה"))});
        // The server takes this request and holds its answer, which leaves the round open while
        // the sheet is deleted.
        h.f.server.queue("POST", "/api/expense-uploads/u2/read", {ScriptedReply::never()});
        MExpenseSheet::Params p;
        p.file = fileOf(R"({"pages":2,"more":true,"documents":[{}]})");
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->appeared());
        clock.advance(std::chrono::milliseconds(800));
        QTRY_VERIFY(!s->form().more);
        // A failed round ends the loop quietly: more turns false and no toast is shown.
        QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));

        // Closing while a round is on its way: nothing further is sent.
        MExpenseSheet::Params q;
        // A second upload id keeps this sheet's requests apart from those of the first sheet,
        // which is still open.
        q.file = fileOf(R"({"pages":2,"more":true,"documents":[{}]})", QStringLiteral("u2"));
        MExpenseSheet *t = h.open(q);
        QTRY_VERIFY(t->appeared());
        clock.advance(std::chrono::milliseconds(800));
        QTRY_COMPARE(h.f.count("POST", "/api/expense-uploads/u2/read"), 1);
        // Deleted after the request has been seen at the server, so the round is certainly under
        // way. Advancing three seconds then shows that no further round follows.
        delete t;
        clock.advance(std::chrono::seconds(3));
        h.f.server.waitForIdle();
        QCOMPARE(h.f.count("POST", "/api/expense-uploads/u2/read"), 1);
        delete s;
        // The held round is answered: a POST is awaited to its end even once its
        // sheet is gone, so a round left held would hold the test's end.
        QVERIFY(h.f.server.respond(h.f.server.requestsTo("POST", "/api/expense-uploads/u2/read").first().index,
                                   ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("תקלה"))));
        QVERIFY(until([] { return TaskScope::letGo() == 0; }));
    }

    // The invoice is already recorded: no footer, the box opens the recorded
    // expense (looked up on its day) and saves anyway.
    void duplicateBox()
    {
        SheetHost h;
        QVERIFY(h.start());
        // The day's list puts e2 before e1, so the lookup must match the id and cannot get by with
        // the first row.
        h.f.server.on("GET", "/api/expenses",
                      json(R"({"expenses":[{"id":"e2","date":"2026-03-05"},{"id":"e1","date":"2026-03-05","supplierName":"אופיס דיפו"}],"totals":{}})"));
        h.f.server.on("POST", "/api/expenses", json(SAVED));
        MExpenseSheet::Params p;
        p.read = readOf(readingJson(
            R"(,"duplicateOf":{"id":"e1","date":"2026-03-05","total":"1180","reference":"A-77","supplierName":"אופיס דיפו"})"));
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->dupBox());
        QVERIFY(!s->sheet()->hasActions());
        // The reading's date, 2026-03-05, is shown with the day first.
        QVERIFY(s->dupBox()->lines().join(u'|').contains(QStringLiteral("05/03/2026")));
        s->dupBox()->link()->click();
        QTRY_VERIFY(h.opened);
        QCOMPARE(h.opened->id, QStringLiteral("e1"));
        const RecordedRequest lookup = h.f.server.requestsTo("GET", "/api/expenses").last();
        QCOMPARE(lookup.queryItem(QStringLiteral("from")), QStringLiteral("2026-03-05"));
        QCOMPARE(lookup.queryItem(QStringLiteral("to")), QStringLiteral("2026-03-05"));

        noteButton(s->dupBox(), QStringLiteral("שמירה בכל זאת"))->click();
        QTRY_VERIFY(h.log.contains(QStringLiteral("saved")));
        // The host's onSaved merely logs, so the sheet and its box are still there for this second
        // button.
        noteButton(s->dupBox(), QStringLiteral("בטל העלאה"))->click();
        QVERIFY(h.log.contains(QStringLiteral("close")));
    }

    // A missing recorded expense: the lookup finds nothing and says so.
    void duplicateGone()
    {
        SheetHost h;
        QVERIFY(h.start());
        h.f.server.on("GET", "/api/expenses", json(R"({"expenses":[{"id":"e2"}],"totals":{}})"));
        MExpenseSheet::Params p;
        p.read = readOf(readingJson(R"(,"duplicateOf":{"id":"e1","date":"2026-03-05"})"));
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->dupBox());
        // Called directly with the duplicate that the reading named. The day's list holds e2
        // alone, so e1 cannot be found, and onOpenDup must not run.
        s->openDup(*s->form().dupOf);
        QTRY_COMPARE(toastText(*h.app), QStringLiteral("אירעה תקלה"));
        QVERIFY(!h.opened);
    }

    // A delivery note: nothing filled until "record anyway"; the start note wins
    // over the reading; a failed reading offers a retry on a new sheet only.
    void notes()
    {
        SheetHost h;
        QVERIFY(h.start());
        MExpenseSheet::Params p;
        p.read = readOf(readingJson(R"(,"notInvoice":"delivery_note")"));
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->noteBox());
        // The reading is kept but not applied: the supplier stays empty until the link is clicked,
        // and then the same reading fills the form.
        QVERIFY(s->form().supplier.isEmpty());
        QVERIFY(s->note()->anyway);
        s->noteBox()->link()->click();
        QCOMPARE(s->form().supplier, QStringLiteral("אופיס דיפו"));
        // The note may go away or give way to another one, but it must no longer offer to record
        // anyway.
        QVERIFY(!s->note() || !s->note()->anyway);

        bool retried = false;
        MExpenseSheet::Params q;
        q.read = readOf(readingJson());
        q.startNote = ReceiptNote{Tone::warn, QStringLiteral("לא הצלחנו לקרוא את הקובץ"), QStringLiteral("נסו שוב"),
                                  std::nullopt, std::nullopt};
        q.onRetry = [&] { retried = true; };
        MExpenseSheet *t = h.open(q);
        QTRY_VERIFY(t->appeared());
        QCOMPARE(t->note()->title, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        noteButton(t->noteBox(), QStringLiteral("נסה שוב"))->click();
        QVERIFY(retried);

        // The same note on a received item shows plain.
        MExpenseSheet::Params r;
        // An item without a "doc" has no reading, and that alone brings up the failed-reading
        // note; no startNote is passed here.
        r.item = MailItem::of(parsed(R"({"id":"m2"})"));
        MExpenseSheet *u = h.open(r);
        QTRY_VERIFY(u->appeared());
        QCOMPARE(u->note()->title, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        QVERIFY(!noteButton(u->noteBox(), QStringLiteral("נסה שוב")));
        QVERIFY(!u->noteBox()->link());
    }

    // A missing last page: picked, sent as JSON with Base64, merged; when the answer
    // is lost but the upload grew, the page still counts.
    void addsMissingPage_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("answered") << false;
        QTest::newRow("answer lost, page arrived") << true;
    }
    void addsMissingPage()
    {
        QFETCH(bool, lost);
        SheetHost h;
        QVERIFY(h.start());
        const QByteArray page = sheetPng();
        // The hooks take the place of the file dialog, the loading and the shrinking. load ignores
        // the URL it gets, so the path need not exist.
        MExpenseSheet::hooks().pickPage = [] { return QUrl::fromLocalFile(QStringLiteral("/tmp/scan.heic")); };
        MExpenseSheet::hooks().load = [page](const QUrl &) { return std::make_pair(page, true); };
        // No value means that there is no smaller picture, so the loaded bytes go out unchanged,
        // as the Base64 check below expects.
        MExpenseSheet::hooks().shrink = [](const QByteArray &) { return std::optional<QByteArray>(); };
        // When the answer is lost, the sheet asks the read path instead. The upload had 1 page and
        // now reports 2, so the page has arrived, and the total of 2360.00 is taken from that
        // reading.
        if (lost) {
            h.f.server.on("POST", "/api/expense-uploads/u1/add-page", ScriptedReply::closeConnection());
            h.f.server.on("POST", "/api/expense-uploads/u1/read",
                          json(R"({"pages":2,"documents":[{"supplierName":"אופיס דיפו","total":"2360.00","filled":["total"]}]})"));
        } else {
            h.f.server.on("POST", "/api/expense-uploads/u1/add-page",
                          json(R"({"pages":2,"where":"end","document":{"total":"2360.00","filled":["total"]}})"));
        }
        MExpenseSheet::Params p;
        // "where":"end" is what gives the note about the last page and comes back as the body's
        // "where".
        p.file = fileOf(R"({"pages":1,"documents":[)" + readingJson(R"(,"missingPage":{"where":"end"})") + "]}");
        p.attach = ReceiptSrc{QStringLiteral("u1"), false, QStringLiteral("scan.png"), 1, 5000, std::nullopt};
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->noteBox() && s->noteBox()->link());
        QCOMPARE(s->note()->title, QStringLiteral("נראה שחסר העמוד האחרון"));
        s->noteBox()->link()->click();
        // Set within the click, before an answer can come, which is what lets the next call be
        // turned away.
        QVERIFY(s->form().adding);
        s->addPage(); // a second while the first is on its way does nothing
        QTRY_VERIFY(!s->form().adding);
        // A lost answer is never sent again: the sheet looks at the upload instead.
        QCOMPARE(h.f.count("POST", "/api/expense-uploads/u1/add-page"), 1);
        const QJsonObject body = h.f.server.requestsTo("POST", "/api/expense-uploads/u1/add-page").first().json();
        QCOMPARE(body.keys(), (QStringList{"file", "name", "scanned", "where"})); // sorted by QJsonObject
        // The picked scan.heic is sent under a jpg name with the same base.
        QCOMPARE(body.value("name").toString(), QStringLiteral("scan.jpg"));
        QCOMPARE(body.value("where").toString(), QStringLiteral("end"));
        QCOMPARE(QByteArray::fromBase64(body.value("file").toString().toLatin1()), page);
        // Both rows must end alike: 1 page becomes 2, the attachment scan.png turns into scan.pdf
        // and counts as a PDF, and the total moves from 1180.00 to 2360.00.
        QCOMPARE(s->form().pages, qint64(2));
        QCOMPARE(s->src()->name, QStringLiteral("scan.pdf"));
        QVERIFY(s->src()->pdf);
        QCOMPARE(s->form().total, QStringLiteral("2360.00"));
        QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
        MExpenseSheet::hooks() = MExpenseSheet::defaultHooks();
    }

    void addPageRefusedOrNotOffered()
    {
        SheetHost h;
        QVERIFY(h.start());
        bool picked = false;
        // The flag tells an addPage() that stops before the dialog from one that gets further and
        // is refused by the server.
        MExpenseSheet::hooks().pickPage = [&] {
            picked = true;
            return std::optional<QUrl>(QUrl::fromLocalFile(QStringLiteral("/tmp/p.pdf")));
        };
        MExpenseSheet::hooks().load = [](const QUrl &) { return std::make_pair(QByteArray("%PDF-1.4"), false); };
        h.f.server.on("POST", "/api/expense-uploads/u1/add-page",
                      ScriptedReply::error(422, QStringLiteral("bad"), QString()));
        // A page range of a larger file: no link, and addPage does nothing.
        MExpenseSheet::Params cut;
        cut.file = fileOf(R"({"pages":1,"documents":[)" + readingJson(R"(,"missingPage":{"where":"start","page":3})") + "]}");
        cut.attach = ReceiptSrc{QStringLiteral("u1"), true, QStringLiteral("a.pdf"), 4, 1, ReceiptCut{2, 3, 4}};
        MExpenseSheet *c = h.open(cut);
        QTRY_VERIFY(c->noteBox());
        QVERIFY(!c->noteBox()->link());
        c->addPage();
        QVERIFY(!picked);
        // A whole file: the server refuses without words, the toast says the file was not read.
        MExpenseSheet::Params whole = cut;
        // The same upload and reading without the page range, so the range alone accounts for the
        // missing link above.
        whole.attach->cut.reset();
        MExpenseSheet *w = h.open(whole);
        QTRY_VERIFY(w->noteBox() && w->noteBox()->link());
        w->addPage();
        // Checked without waiting, because the page is asked for within addPage() itself; only the
        // upload runs on after it.
        QVERIFY(picked);
        QTRY_VERIFY(!w->form().adding);
        QCOMPARE(toastText(*h.app), QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        // The refusal leaves the missing-page note standing. For "where":"start" with a page
        // number its title speaks of a missing page, not of the last one.
        QCOMPARE(w->note()->title, QStringLiteral("נראה שחסר עמוד בקובץ"));
        MExpenseSheet::hooks() = MExpenseSheet::defaultHooks();
    }

    // A bank transaction: prefilled, the note, and its id sent.
    void fromBank()
    {
        SheetHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses", json(SAVED));
        MExpenseSheet::Params p;
        BankTx tx;
        tx.id = QStringLiteral("t9");
        tx.date = QStringLiteral("2024-03-05");
        tx.name = QStringLiteral("סונול");
        tx.description = QStringLiteral("תדלוק");
        // Negative, as money that left the account. The form shows it without the sign and the
        // trailing zero, as 250.5.
        tx.amount = *Decimal::strict(u"-250.50");
        p.tx = tx;
        MExpenseSheet *s = h.open(p);
        // The box is there as soon as the sheet is constructed, so it is checked before the sheet
        // has appeared.
        QVERIFY(s->bankBox());
        QVERIFY(s->bankBox()->lines().join(u'|').contains(u"05/03/2024"));
        QTRY_VERIFY(s->appeared());
        QCOMPARE(s->field(QStringLiteral("total"))->text(), QStringLiteral("250.5"));
        s->save();
        QTRY_VERIFY(h.log.contains(QStringLiteral("saved")));
        QCOMPARE(h.lastBody("POST", "/api/expenses").value("bankTxId").toString(), QStringLiteral("t9"));
    }

    // The catalog request from the read items.
    void itemsToCatalog()
    {
        SheetHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/items/from-invoice", json(R"({"added":3,"existing":1})"));
        h.f.server.on("GET", "/api/catalog", json(R"({"items":[]})"));
        MExpenseSheet::Params p;
        p.read = readOf(readingJson(R"(,"items":[{"description":"נייר","quantity":"2","unitPrice":"10","total":"20"}])"));
        MExpenseSheet *s = h.open(p);
        QTRY_VERIFY(s->appeared());
        QVERIFY(!s->form().items.isEmpty());
        // The first argument is a percentage added to the unit price: 10 raised by 30 percent
        // gives the sale price of 13.00 checked below.
        s->toCatalog(30, QStringLiteral("1"), std::nullopt);
        s->toCatalog(30, QStringLiteral("1"), std::nullopt); // busy: only closes
        QTRY_VERIFY(!s->form().catBusy);
        QCOMPARE(h.f.count("POST", "/api/items/from-invoice"), 1);
        // The message has to mention the 3 items that the server says it added.
        QVERIFY(s->form().catMsg.contains(u"3"));
        const QJsonObject body = h.lastBody("POST", "/api/items/from-invoice");
        // toString() returns its default, "null", for a member that is null or left out. Being
        // equal to QString() therefore shows that expenseId was sent as an empty string.
        QCOMPARE(body.value("expenseId").toString(QStringLiteral("null")), QString());
        QCOMPARE(body.value("items").toArray().first().toObject().value("salePrice").toString(), QStringLiteral("13.00"));
    }

    // Draws four states of the sheet in two languages and two styles, 16 pictures in all. Language
    // and style are set before the hosts of a pass are built, so each sheet is constructed with
    // them in force.
    void shots()
    {
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (bool dark : {false, true}) {
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                const QDir dir = ViewkitTest::shotsDir(QStringLiteral("expenses"));
                const auto shoot = [&](SheetHost &h, const QString &name) {
                    // Layout and painting post further events, so the queue is worked through
                    // several times before the picture is taken.
                    for (int i = 0; i < 5; ++i)
                        QApplication::processEvents();
                    const QImage image = h.layer.grab().toImage();
                    // A failing QVERIFY returns from this lambda alone: the failure is recorded,
                    // but the remaining pictures are still taken.
                    QVERIFY(image.save(ViewkitTest::shotFile(dir, name, lang, dark)));
                    // More than four colours among the sampled points rules out a blank or plainly
                    // filled picture.
                    QVERIFY(ViewkitTest::sampledColours(image) > 4);
                };
                {
                    // The block ends the host before the next one starts, so one window and one
                    // server are up at a time.
                    SheetHost h;
                    QVERIFY(h.start());
                    MExpenseSheet::Params p;
                    p.photo = sheetPng();
                    MExpenseSheet *s = h.open(p);
                    QTRY_VERIFY(s->appeared());
                    shoot(h, QStringLiteral("sheet-new"));
                }
                {
                    SheetHost h;
                    QVERIFY(h.start());
                    MExpenseSheet::Params p;
                    p.file = fileOf(R"({"pages":1,"documents":[)" +
                                    readingJson(R"(,"items":[{"description":"נייר צילום","quantity":"10","unitPrice":"25","total":"250"}])") + "]}");
                    MExpenseSheet *s = h.open(p);
                    QTRY_VERIFY(s->appeared());
                    shoot(h, QStringLiteral("sheet-read"));
                }
                {
                    SheetHost h;
                    QVERIFY(h.start());
                    MExpenseSheet::Params p;
                    p.expense = savedExpense();
                    MExpenseSheet *s = h.open(p);
                    QTRY_VERIFY(s->appeared());
                    shoot(h, QStringLiteral("sheet-editing"));
                }
                {
                    SheetHost h;
                    QVERIFY(h.start());
                    MExpenseSheet::Params p;
                    p.read = readOf(readingJson(
                        R"(,"duplicateOf":{"id":"e1","date":"2026-03-05","total":"1180","reference":"A-77","supplierName":"אופיס דיפו"})"));
                    MExpenseSheet *s = h.open(p);
                    // This state is recognised by its box, so the picture waits for the box rather
                    // than for appeared().
                    QTRY_VERIFY(s->dupBox());
                    shoot(h, QStringLiteral("sheet-duplicate"));
                }
            }
        }
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    }
};

PELVO_TEST_MAIN(TestExpenseSheet)
#include "tst_expensesheet.moc"
