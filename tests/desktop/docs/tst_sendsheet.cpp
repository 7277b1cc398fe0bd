// The send sheet over real sockets: e-mail with and without a payment reminder,
// a refused address, a server refusal and an e-mail the server failed to send
// (the sheet stays open), the WhatsApp address (opener checked) and the copied
// link (clipboard checked), the chat phone and address rules; pictures of the
// sheet in both languages and appearances.

#include "desktop/docs/DocPageTestSupport.h"

#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/MSendSheet.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Components/WebOpen.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

using namespace DocPageTest;

namespace {

// An issued invoice, open and due yesterday when `late`.
QByteArray invoice(bool late)
{
    // Dates are counted from the current day, so the invoice is late or not late whenever the test
    // runs.
    const LocalDate today = israelToday();
    return docAnswer(QStringLiteral("d1"), {{"issueDate", today.plusDays(-20).toString()},
                                            {"dueDate", (late ? today.plusDays(-1) : today).toString()}});
}

// Opens a document page with its send sheet on top, answering from a scripted server. The window
// is declared after the fixture and so is destroyed before the application it refers to. Tests
// must check open() before using anything else, since sheet() and closed() read the window
// unchecked.
struct SheetWindow
{
    PageFixture fx;
    std::unique_ptr<PageWindow> w;
    QList<QUrl> opened;

    bool open(bool late = false)
    {
        if (!fx.start())
            return false;
        // The answers are in place before the window is made, because the page loads its document
        // from them. A test may replace any of them after open() returns.
        fx.serve(QStringLiteral("d1"), invoice(late));
        fx.f.server.on("POST", "/api/documents/d1/send", json(R"({"email":{"status":"sent","message":""}})"));
        fx.f.server.on("POST", "/api/documents/d1/share",
                       json(R"({"text":"שלום, החשבונית: https://pelvo.example/d/d1 & עוד +1","url":"https://pelvo.example/d/d1"})"));
        fx.f.server.on("POST", "/api/documents/d1/shared", json(R"({"ok":true})"));
        // The opener is replaced for the whole process, so no browser starts and each address is
        // kept for checking. It holds a pointer to this struct, which is why the destructor has to
        // take it out again.
        WebOpen::setDesktop([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        w = std::make_unique<PageWindow>(*fx.app, QStringLiteral("d1"));
        // Both conditions are needed before the click: the document has arrived and its panel
        // offers the send button.
        if (!w->loaded() || !w->panel()->sendButton())
            return false;
        QTest::mouseClick(w->panel()->sendButton(), Qt::LeftButton);
        return sheet() != nullptr;
    }

    ~SheetWindow() { WebOpen::setDesktop(nullptr); }

    MSendSheet *sheet() const { return w->page->sendSheet(); }
    // Closed means that the page's open flag is down and the sheet object is gone as well.
    bool closed() const { return !w->page->sendOpen() && !w->page->sendSheet(); }

    void type(const QString &text)
    {
        // The field comes filled with the customer's address; selecting it makes the typed text
        // replace it instead of being added to it.
        sheet()->toField()->edit()->selectAll();
        ViewkitTest::typeText(sheet()->toField()->edit(), text);
    }
};

} // namespace

class TstSendSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        // The toasts are compared with Hebrew text, so the language has to be fixed before any
        // test runs.
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void chatPhone_data();
    void chatPhone();
    void chatUrlEncodesTheMessage();
    void lateRule();

    void emailSendsTrimmedAndCloses();
    void reminderWithNote();
    void refusedAddressSendsNothing();
    void closedWhileSendingStillTells();
    void serverRefusalKeepsTheSheet();
    void failedEmailKeepsTheSheet();
    void whatsappOpensTheChat();
    void copyPutsTheLinkOnTheClipboard();
    void shots();
};

void TstSendSheet::chatPhone_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("digits");
    // The leading zero of a local number gives way to the country code: 0541234567 becomes
    // 972541234567.
    QTest::newRow("local") << "054-123-4567" << "972541234567";
    // A number that already starts with 972 gets no second country code; only the plus sign, space
    // and dashes go.
    QTest::newRow("international") << "+972 54-123-4567" << "972541234567";
    // Only one zero is replaced: the digits 00541 become 972 followed by 0541.
    QTest::newRow("two zeros") << "0054 1" << "9720541";
    QTest::newRow("empty") << "" << "";
    // Digits of another script count as digits and come out as ASCII: these four are 0541.
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0660\u0665\u0664\u0661") << "972541";
    // Characters that have a numeric value but are not decimal digits are dropped, leaving 054,
    // which becomes 97254.
    QTest::newRow("fractions and numerals dropped") << QStringLiteral("05\u00BD4\u2167") << "97254";
}

void TstSendSheet::chatPhone()
{
    QFETCH(QString, phone);
    QFETCH(QString, digits);
    QCOMPARE(DocPageRules::chatPhone(phone), digits);
}

void TstSendSheet::chatUrlEncodesTheMessage()
{
    // Each of &, +, %, # and = has a meaning of its own in an address, so one left unencoded would
    // cut or change the message.
    const QString text = QStringLiteral("שלום & ברכה + 100% #1 a=b");
    const auto url = DocPageRules::chatUrl(QStringLiteral("054-1234567"), text, QStringLiteral("https://x.example/d"));
    QVERIFY(url);
    QCOMPARE(url->host(), QStringLiteral("wa.me"));
    QCOMPARE(url->path(), QStringLiteral("/972541234567"));
    const QUrlQuery query(*url);
    // A single item shows that the ampersand in the text did not split the query, and that the
    // link is not added as a second parameter.
    QCOMPARE(query.queryItems().size(), 1);
    // The value is taken fully encoded and decoded here in one step, so the comparison does not
    // depend on what QUrlQuery decodes by itself.
    QCOMPARE(QUrl::fromPercentEncoding(query.queryItemValue(QStringLiteral("text"), QUrl::FullyEncoded).toLatin1()), text);
    // Many readers of a query take a plus sign for a space, so a literal one must go out as %2B.
    QVERIFY(!url->toString(QUrl::FullyEncoded).contains(u'+'));
    // A blank text sends the link itself.
    const auto bare = DocPageRules::chatUrl(QString(), QStringLiteral("  \n"), QStringLiteral("https://x.example/d"));
    // Without a phone there is no number in the path, and the address still carries the text.
    QCOMPARE(bare->path(), QStringLiteral("/"));
    QCOMPARE(QUrl::fromPercentEncoding(QUrlQuery(*bare).queryItemValue(QStringLiteral("text"), QUrl::FullyEncoded).toLatin1()),
             QStringLiteral("https://x.example/d"));
}

void TstSendSheet::lateRule()
{
    const LocalDate today = israelToday();
    // The document is built by parsing a server answer, so the rule is tested on the values the
    // page would really get.
    const auto doc = [&](const QJsonObject &members) {
        return Doc::of(*parsed(docAnswer(QStringLiteral("x"), members)).obj("document"));
    };
    const QString yesterday = today.plusDays(-1).toString();
    const QString now = today.toString();
    QVERIFY(DocPageRules::isLate(doc({{"dueDate", yesterday}}), today));
    // A document due today is not late yet; lateness starts the day after.
    QVERIFY(!DocPageRules::isLate(doc({{"dueDate", now}}), today));
    // Without a due date the issue date takes its place.
    QVERIFY(DocPageRules::isLate(doc({{"dueDate", QJsonValue()}, {"issueDate", yesterday}}), today));
    // Dates that can't be read make the document not late, so no reminder is offered on a guess.
    QVERIFY(!DocPageRules::isLate(doc({{"dueDate", "x"}, {"issueDate", "y"}}), today));
    // The due date has passed, but a document that is paid up has nothing to remind about.
    QVERIFY(!DocPageRules::isLate(doc({{"dueDate", yesterday}, {"paidTotal", "1180"}}), today));
    // A quote asks for no payment, so a past date does not make it late.
    QVERIFY(!DocPageRules::isLate(doc({{"dueDate", yesterday}, {"type", "quote"}}), today));
}

void TstSendSheet::emailSendsTrimmedAndCloses()
{
    SheetWindow s;
    QVERIFY(s.open());
    QCOMPARE(s.sheet()->toField()->text(), QStringLiteral("dana@example.com"));
    // The invoice is due today, so the sheet has no reminder switch at all.
    QVERIFY(!s.sheet()->reminderSwitch());
    s.type(QStringLiteral("  client@example.com  "));
    QTest::keyClick(s.sheet()->toField()->edit(), Qt::Key_Return);
    // The sheet is busy as soon as the key press returns, before any answer, and that is what
    // stops the second Return below.
    QVERIFY(s.sheet()->busy());
    QTest::keyClick(s.sheet()->toField()->edit(), Qt::Key_Return); // one at a time
    // The log has to exist before the waiting below lets the answer in, or the change would go
    // uncounted.
    const ChangeLog changes(*s.fx.app);
    QTRY_VERIFY(s.closed());
    QCOMPARE(toastText(*s.fx.app), QStringLiteral("המסמך נשלח"));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
    const QList<RecordedRequest> sent = s.fx.sent("POST", "/api/documents/d1/send");
    QCOMPARE(sent.size(), 1);
    // Comparing the whole body shows that the spaces were trimmed and that no reminder or message
    // key was sent along.
    QCOMPARE(sent.first().body,
             QByteArray(R"({"to":"client@example.com","attachPdf":true})"));
}

void TstSendSheet::reminderWithNote()
{
    SheetWindow s;
    QVERIFY(s.open(true));
    QVERIFY(s.sheet()->late());
    QVERIFY(s.sheet()->reminderSwitch());
    // For a late document the note field exists from the start but stays hidden until the switch
    // is on.
    QVERIFY(!s.sheet()->messageField()->isVisible());
    QTest::mouseClick(s.sheet()->reminderSwitch(), Qt::LeftButton);
    QTRY_VERIFY(s.sheet()->messageField()->isVisible());
    ViewkitTest::typeText(s.sheet()->messageField()->edit(), QStringLiteral("  נשמח לתשלום  "));
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    QTRY_VERIFY(s.closed());
    const QJsonObject body = bodyOf(s.fx.sent("POST", "/api/documents/d1/send").first());
    QCOMPARE(body.value("reminder").toBool(), true);
    QCOMPARE(body.value("message").toString(), QStringLiteral("נשמח לתשלום"));

    // The switch turned off again: neither key goes.
    QTest::mouseClick(s.w->panel()->sendButton(), Qt::LeftButton);
    QVERIFY(s.sheet());
    QTest::mouseClick(s.sheet()->reminderSwitch(), Qt::LeftButton);
    // The note is typed while the switch is on, so the sheet holds a text that must not be sent
    // once the switch is off.
    ViewkitTest::typeText(s.sheet()->messageField()->edit(), QStringLiteral("הערה"));
    QTest::mouseClick(s.sheet()->reminderSwitch(), Qt::LeftButton);
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    QTRY_VERIFY(s.closed());
    const QJsonObject second = bodyOf(s.fx.sent("POST", "/api/documents/d1/send").last());
    QVERIFY(!second.contains("reminder"));
    QVERIFY(!second.contains("message"));
}

void TstSendSheet::refusedAddressSendsNothing()
{
    SheetWindow s;
    QVERIFY(s.open());
    // The space is inside the address, where trimming does not reach it, so the address itself has
    // to be refused.
    s.type(QStringLiteral("dana @example.com"));
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    // The check is made in the sheet, so the toast is there at once and needs no waiting.
    QCOMPARE(toastText(*s.fx.app), QStringLiteral("כתובת הדוא״ל אינה תקינה"));
    QVERIFY(!s.sheet()->busy());
    // A request sent by mistake might still be on its way; counting only after the server is idle
    // makes the zero mean something.
    s.fx.f.server.waitForIdle();
    QCOMPARE(s.fx.sent("POST", "/api/documents/d1/send").size(), 0);
    QVERIFY(s.sheet());
}

void TstSendSheet::closedWhileSendingStillTells()
{
    SheetWindow s;
    QVERIFY(s.open());
    // The delay of 400 ms keeps the request running while the sheet is closed below.
    s.fx.f.server.on("POST", "/api/documents/d1/send", json(R"({"email":{"status":"sent"}})").after(400));
    const ChangeLog changes(*s.fx.app);
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    QTest::mouseClick(s.sheet()->closeButton(), Qt::LeftButton);
    QVERIFY(s.closed());
    // The sheet is already gone when the answer comes, so the toast and the change notice can't
    // depend on it.
    QTRY_COMPARE(toastText(*s.fx.app), QStringLiteral("המסמך נשלח"));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
}

void TstSendSheet::serverRefusalKeepsTheSheet()
{
    SheetWindow s;
    QVERIFY(s.open());
    s.fx.f.server.on("POST", "/api/documents/d1/send",
                     ScriptedReply::error(422, QStringLiteral("recipient_blocked"), QStringLiteral("הכתובת חסומה לשליחה.")));
    s.type(QStringLiteral("x@blocked.example"));
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    QTRY_COMPARE(toastText(*s.fx.app), QStringLiteral("הכתובת חסומה לשליחה."));
    // The sheet has to become usable again after a refusal, with the typed address kept for
    // correction.
    QTRY_VERIFY(!s.sheet()->busy());
    QCOMPARE(s.sheet()->toField()->text(), QStringLiteral("x@blocked.example"));
}

void TstSendSheet::failedEmailKeepsTheSheet()
{
    SheetWindow s;
    QVERIFY(s.open());
    // The request itself succeeds here and only the status in the body reports the failure, so a
    // good HTTP answer alone must not close the sheet.
    s.fx.f.server.on("POST", "/api/documents/d1/send",
                     json(R"({"email":{"status":"failed","message":"תיבת הדואר אינה קיימת."}})"));
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    QTRY_COMPARE(toastText(*s.fx.app), QStringLiteral("תיבת הדואר אינה קיימת."));
    QTRY_VERIFY(!s.sheet()->busy());
    QVERIFY(s.w->page->sendOpen());
    // Skipped without a message: the generic text.
    s.fx.f.server.on("POST", "/api/documents/d1/send", json(R"({"email":{"status":"skipped"}})"));
    QTest::mouseClick(s.sheet()->emailButton(), Qt::LeftButton);
    QTRY_COMPARE(toastText(*s.fx.app), QStringLiteral("הפעולה נכשלה. נסו שוב."));
    QTRY_VERIFY(!s.sheet()->busy());
    QVERIFY(s.sheet());
}

void TstSendSheet::whatsappOpensTheChat()
{
    SheetWindow s;
    QVERIFY(s.open());
    QTest::mouseClick(s.sheet()->whatsappButton(), Qt::LeftButton);
    QTRY_VERIFY(s.closed());
    QCOMPARE(s.opened.size(), 1);
    const QUrl url = s.opened.first();
    QCOMPARE(url.host(), QStringLiteral("wa.me"));
    // The number comes from the document's customer and has passed through the same rule as in
    // chatPhone().
    QCOMPARE(url.path(), QStringLiteral("/972541234567"));
    QCOMPARE(QUrl::fromPercentEncoding(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyEncoded).toLatin1()),
             QStringLiteral("שלום, החשבונית: https://pelvo.example/d/d1 & עוד +1"));
    // The server is told about the sharing in a request of its own, which may arrive after the
    // sheet has closed, so it is waited for.
    QTRY_COMPARE(s.fx.sent("POST", "/api/documents/d1/shared").size(), 1);
    QCOMPARE(bodyOf(s.fx.sent("POST", "/api/documents/d1/shared").first()).value("how").toString(), QStringLiteral("share"));
}

void TstSendSheet::copyPutsTheLinkOnTheClipboard()
{
    SheetWindow s;
    QVERIFY(s.open());
    // A known text makes it visible whether the failed attempt touched the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // A failing link request keeps the sheet and the clipboard.
    s.fx.f.server.queue("POST", "/api/documents/d1/share",
                        {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("הקישור לא נוצר."))});
    QTest::mouseClick(s.sheet()->copyButton(), Qt::LeftButton);
    QTRY_COMPARE(toastText(*s.fx.app), QStringLiteral("הקישור לא נוצר."));
    QVERIFY(s.sheet());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    QTest::mouseClick(s.sheet()->copyButton(), Qt::LeftButton);
    QTRY_VERIFY(s.closed());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://pelvo.example/d/d1"));
    QCOMPARE(toastText(*s.fx.app), QStringLiteral("הקישור הועתק"));
    QTRY_COMPARE(s.fx.sent("POST", "/api/documents/d1/shared").size(), 1);
    // The same endpoint is told "copy" here and "share" for the chat, so the two ways stay
    // distinguishable.
    QCOMPARE(bodyOf(s.fx.sent("POST", "/api/documents/d1/shared").first()).value("how").toString(), QStringLiteral("copy"));
    QVERIFY(s.opened.isEmpty());
}

void TstSendSheet::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("docpage"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            SheetWindow s;
            // Only a late invoice has the reminder switch, which the picture is meant to show
            // turned on.
            QVERIFY(s.open(true));
            QTest::mouseClick(s.sheet()->reminderSwitch(), Qt::LeftButton);
            settle();
            const QImage img = s.w->grab().toImage();
            QVERIFY(ViewkitTest::sampledColours(img) > 4);
            QVERIFY(img.save(ViewkitTest::shotFile(dir, QStringLiteral("send-sheet"), lang, dark)));
        }
    }
    // Language and appearance outlive this test, so both go back to what initTestCase() and the
    // Hebrew comparisons expect.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TstSendSheet)
#include "tst_sendsheet.moc"
