// A lease's tenant cheques over the loopback test server: the pane (waiting
// cheques first, show more, add), the receipt bar's rows and its issue, the cheque
// sheet's actions by state and rights (refused, accepted, double-clicked), a
// return leading to the minus receipt through the step-up prompt, to the receipt
// already issued or to the reminder on the clipboard, the edit sheet, and cheques
// added by hand and from a picked photo (a file it cannot take refused in words);
// pictures under <build>/shots/tenantchecks/.

#include "Core/Task.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MChargeAddSheet.h"
#include "Desktop/Rentals/MCheckEditSheet.h"
#include "Desktop/Rentals/MCheckMinusSheet.h"
#include "Desktop/Rentals/MCheckSheet.h"
#include "Desktop/Rentals/MChecksAddSheet.h"
#include "Desktop/Rentals/MChecksPane.h"
#include "Desktop/Rentals/MChecksReceiptBar.h"
#include "Desktop/Rentals/MPhotoFileSquares.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoService.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using namespace AppTest;

namespace {

// One cheque as the server writes it. The id also builds the number and the month, so it has to be
// a single digit from 1 to 9: id "3" gives number 503 dated 2025-03-10. The extra fields come
// last, without a leading comma, and may repeat a key already written: several tests count on the
// later value winning, such as "amount":"0" over 5100. The period stays 2025-03 whatever the id,
// which is why the reminder text speaks of March.
QByteArray cheque(const QString &id, const QString &status, const QString &extra = QString())
{
    return QStringLiteral("{\"id\":\"%1\",\"bank\":\"12\",\"branch\":\"601\",\"account\":\"238841\",\"number\":\"50%1\",\n"
"        \"date\":\"2025-0%1-10\",\"amount\":\"5100\",\"period\":\"2025-03\",\"status\":\"%2\",\"statusOn\":\"2025-03-11\"%3}")
        .arg(id, status, extra.isEmpty() ? QString() : u"," + extra)
        .toUtf8();
}

// A lease of one tenant at 5100 a month. Unlike the extra of a cheque, the added fields must bring
// their own leading comma, as they are spliced in straight after payEvery. They stand after
// "active":true, so ",\"active\":false" turns the lease inactive by repeating the key.
QByteArray lease(const QList<QByteArray> &checks, const QByteArray &more = {})
{
    QByteArray list;
    for (const QByteArray &c : checks)
        list += (list.isEmpty() ? "" : ",") + c;
    return "{\"id\":\"r1\",\"clientName\":\"מיכל אדלר\",\"kind\":\"apartment\",\"type\":\"tax_invoice\",\"active\":true,\"rent\":\"5100\",\n"
"        \"monthAmount\":\"5100\",\"payEvery\":1" + more + ",\"checks\":[" + list + "]}";
}

// Cheques given this text sit on one and the same receipt, R1, already issued. That is what makes
// a return ask for a minus receipt when the user may cancel documents, and what lets the minus
// sheet count the cheques left on the receipt.
const QString ISSUED_RECEIPT = QStringLiteral("\"receiptDoc\":{\"id\":\"R1\",\"type\":\"receipt\",\"typeName\":\"קבלה\",\"number\":\"3101\",\"status\":\"issued\"}");

// Builds a lease from the same JSON the scripted answers use, so a starting lease and a returned
// one can be compared field by field. The parsed result is dereferenced at once, so the text must
// be a valid JSON object.
Rental rentalOf(const QByteArray &json)
{
    return Rental::of(*JsonParser::parse(json).asObj());
}

// Wraps a lease the way the rental calls answer. The extra part sits beside the lease and not in
// it, and starts with a comma: ",\"documentId\":\"D9\"" names a document to open, while an empty
// id names none.
QByteArray answer(const QByteArray &leaseJson, const QByteArray &extra = {})
{
    return "{\"rental\":" + leaseJson + extra + "}";
}

// Presses the middle of the widget. The check leaves this helper and not the test that called it:
// a null widget marks the test as failed, but the caller's next lines still run.
void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// One cheques pane in its own window, with its own server, app and router, so tests share no lease
// or request counts. Member order matters, since members are destroyed from last to first: the
// pane goes before the window that is its Qt parent, which keeps the window from deleting it a
// second time, and before the router and app it holds by reference.
struct Host
{
    Fixture f;
    MRouter router;
    AppModel *app = nullptr;
    QWidget window;
    std::unique_ptr<MChecksPane> pane;
    // The leases the pane passed to its owner, in order. Tests wait on its size to know that an
    // answer was taken in, and check that it stays empty when an action was refused or its sheet
    // had gone.
    QList<Rental> handed;

    // Starts the server, then sets the user and business before the pane is made, so the pane is
    // built with these rights. The default rights include documents.cancel, which sends a return
    // on an issued receipt to the minus sheet; tests of the plain return pass documents.draft
    // alone. False means the server did not start or the window was not exposed, so callers wrap
    // it in QVERIFY.
    bool open(const QByteArray &json, const QStringList &perms = {"documents.draft", "documents.send", "documents.cancel"},
              bool canEdit = true)
    {
        if (!f.start())
            return false;
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        for (const QString &p : perms)
            me.permissions.insert(p);
        me.rentals = true;
        AppModelTest::setMe(*app, me);
        Business b;
        b.id = QStringLiteral("b1");
        b.rentalsOn = true;
        AppModelTest::setBusiness(*app, b);
        window.resize(1000, 900);
        // Plays the owner's part: a lease handed out is recorded and given straight back with
        // setRental, so rows and receipt bar follow each answer. The callback reads the pane
        // member, which is filled once make_unique has returned.
        pane = std::make_unique<MChecksPane>(*app, router, rentalOf(json), canEdit, [this](const Rental &x) {
            handed.append(x);
            pane->setRental(x);
        }, &window);
        pane->resize(1000, 900);
        // The window has to be on screen before a test goes on: isVisible() on an error text or
        // note is true only when all its parents are shown too.
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    MScreen top() const { return router.current().top(); }
};

} // namespace

// Qt Test runs the private slots one by one, and a slot with a _data partner once per row.
// Language, dark mode, the file panel hook and the clipboard belong to the whole process and
// outlive a test, so a test that needs a certain value sets it or clears it first.
class TestChecksPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected titles and toasts are Hebrew, and actions are looked up by their Hebrew titles,
    // so the language must be set before the first pane is built.
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    // Runs after each test and each data row, also when a check failed and returned early. Without
    // it a hook holding the path of a deleted temporary folder would still answer the next test's
    // file panel.
    void cleanup() { FilePanels::hooks().openFiles = nullptr; }

    // Seven cheques: 2, 4, 5 and 7 wait, 1 and 6 are deposited, 3 came back. The short list takes
    // the first three waiting ones, then the first two of the others in lease order, which gives
    // 2, 4, 5, 1, 3 and leaves 7 and 6 for the button that shows two more.
    void paneListsWaitingFirstThenMore()
    {
        Host h;
        QVERIFY(h.open(lease({cheque("1", "deposited"), cheque("2", "wait"), cheque("3", "returned"), cheque("4", "wait"),
                              cheque("5", "wait"), cheque("6", "deposited"), cheque("7", "wait")})));
        // Seven cheques in all, two deposited, four waiting. The returned cheque is part of the
        // first figure and of neither other one, so the last two need not add up to the first.
        QCOMPARE(h.pane->figures(), (QList<int>{7, 2, 4}));
        QCOMPARE(h.pane->rowIds(), (QStringList{"2", "4", "5", "1", "3"}));
        QCOMPARE(h.pane->rowTitles().first(), QStringLiteral("צ׳ק 502 · הבא"));
        QCOMPARE(h.pane->bankText()->text(), QStringLiteral("הפועלים · סניף 601 · חשבון 238841"));
        QVERIFY(h.pane->moreButton());
        QCOMPARE(h.pane->moreButton()->accessibleName(), QStringLiteral("עוד 2 צ׳קים"));
        click(h.pane->moreButton());
        QCOMPARE(h.pane->rowIds().size(), 7);
        QVERIFY(!h.pane->moreButton());
        // The second row after the list was opened out is still cheque 4, so the sheet must be
        // titled 504. A sheet that took its cheque by place in the lease would show 502.
        click(h.pane->rows().at(1));
        QVERIFY(h.pane->checkSheet());
        QCOMPARE(h.pane->checkSheet()->frame()->titleText()->text(), QStringLiteral("צ׳ק 504"));
    }

    // An empty lease shows its own placeholder and no receipt bar, yet still offers adding. An
    // inactive lease is the other way round: its cheque stays listed, but the add button goes
    // although the pane was opened with the right to edit.
    void emptyLeaseAndRights()
    {
        Host h;
        QVERIFY(h.open(lease({})));
        QVERIFY(h.pane->findChild<QWidget *>(QStringLiteral("checksEmpty")));
        QVERIFY(h.pane->rowIds().isEmpty());
        QVERIFY(!h.pane->receiptBar());
        QVERIFY(h.pane->addButton());
        h.pane->setRental(rentalOf(lease({cheque("1", "wait")}, ",\"active\":false")));
        QVERIFY(!h.pane->addButton());
        QCOMPARE(h.pane->rowIds().size(), 1);
    }

    // Follows the receipt bar from waiting cheques to a draft. The press sends one request, the
    // answer's lease turns the bar into its draft state, and its document id opens D9 on the
    // router.
    void receiptBarIssuesOnce()
    {
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait"), cheque("2", "wait")})));
        QCOMPARE(h.pane->receiptBar()->bar().kind, ReceiptBar::Waiting);
        const QByteArray after = lease({cheque("1", "wait", "\"receiptDoc\":{\"id\":\"D9\",\"typeName\":\"קבלה\",\"status\":\"draft\"}"),
                                        cheque("2", "wait", "\"receiptDoc\":{\"id\":\"D9\",\"typeName\":\"קבלה\",\"status\":\"draft\"}")});
        // The answer is held for 200 ms so that the second press falls while the first request is
        // still running. An immediate answer might replace the bar before that press and prove
        // nothing about double presses.
        h.f.server.on("POST", "/api/rentals/r1/checks/receipt",
                      ScriptedReply::json(200, answer(after, ",\"documentId\":\"D9\"")).after(200));
        MBtn *issue = h.pane->receiptBar()->button();
        click(issue);
        click(issue);
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        QCOMPARE(h.f.count("POST", "/api/rentals/r1/checks/receipt"), 1);
        QCOMPARE(h.top(), MScreen::doc(QStringLiteral("D9")));
        QVERIFY(toastIs(*h.app, QStringLiteral("הקבלה מוכנה. בודקים ומפיקים.")));
        QCOMPARE(h.pane->receiptBar()->bar().kind, ReceiptBar::Draft);
        // Both cheques are on draft D9: 2 × 5100 = 10,200. The mark before the shekel sign is the
        // left-to-right mark, which keeps sign and figure in order inside Hebrew text; it is part
        // of the string compared.
        QCOMPARE(h.pane->receiptBar()->secondLine()->text(), QStringLiteral("2 צ׳קים · \u200E₪10,200"));
        // A refusal is a toast; the lease stays.
        h.pane->setRental(rentalOf(lease({cheque("3", "wait")})));
        h.f.server.on("POST", "/api/rentals/r1/checks/receipt", ScriptedReply::error(409, "busy", QStringLiteral("כבר יש קבלה")));
        click(h.pane->receiptBar()->button());
        QVERIFY(until([&] { return toastIs(*h.app, QStringLiteral("כבר יש קבלה")); }));
        // Still one, from the first receipt: a refused request hands no lease to the owner.
        QCOMPARE(h.handed.size(), 1);
    }

    // A waiting cheque can be deposited, returned, edited or deleted. A deposited one with a draft
    // tax invoice offers to issue it and to go back to waiting, and can no longer be edited. The
    // order of the titles is part of what is compared.
    void sheetSlotsByStateAndRights()
    {
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait"), cheque("2", "deposited", "\"doc\":{\"id\":\"T1\",\"typeName\":\"חשבונית מס\",\"status\":\"draft\"}")})));
        h.pane->openCheck(h.pane->rental().checks.at(0));
        QCOMPARE(h.pane->checkSheet()->actionTitles(), (QStringList{"הופקד", "חזר", "עריכה", "מחיקת הצ׳ק"}));
        // Opened while the first cheque's sheet is still up: openCheck puts the new sheet in its
        // place, so checkSheet() must be asked again after each call.
        h.pane->openCheck(h.pane->rental().checks.at(1));
        QCOMPARE(h.pane->checkSheet()->actionTitles(), (QStringList{"הפקת חשבונית מס", "חזר", "החזרה לממתין", "מחיקת הצ׳ק"}));
        click(h.pane->checkSheet()->action(QStringLiteral("הפקת חשבונית מס")));
        QCOMPARE(h.top(), MScreen::doc(QStringLiteral("T1")));
        QVERIFY(!h.pane->checkSheet());

        // A second host with its own server, for a user who may view documents and not edit the
        // lease. Closing is the one action left on the sheet.
        Host viewer;
        QVERIFY(viewer.open(lease({cheque("1", "wait")}), {"documents.view"}, false));
        viewer.pane->openCheck(viewer.pane->rental().checks.at(0));
        QCOMPARE(viewer.pane->checkSheet()->actionTitles(), (QStringList{"סגירה"}));
        QVERIFY(!viewer.pane->addButton());
    }

    // Each sheet starts from its starting values every time it is made: a cancelled
    // add sheet leaves the pane as it was, the next one proposes afresh.
    void sheetsStartAfresh()
    {
        // Four waiting cheques and no others, so the short list holds three rows and the button
        // for the fourth. A list opened out by mistake would show here as four rows and no button.
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait"), cheque("2", "wait"), cheque("3", "wait"), cheque("4", "wait")})));
        QVERIFY(h.pane->moreButton());
        QVERIFY(!h.pane->addSheet() && !h.pane->checkSheet());
        click(h.pane->addButton());
        MChecksAddSheet *add = h.pane->addSheet();
        QVERIFY(!add->model().busy() && !add->model().note() && !add->model().error());
        QVERIFY(!add->noteText()->isVisible() && !add->errorText()->isVisible());
        add->numberField()->setText(QStringLiteral("999"));
        // The cancel button is found by its title. The iterator is dereferenced without a check,
        // so this relies on the Hebrew title being there.
        const QList<MBtn *> buttons = add->findChildren<MBtn *>();
        click(*std::find_if(buttons.cbegin(), buttons.cend(), [](MBtn *b) { return b->title() == u"ביטול"; }));
        QVERIFY(!h.pane->addSheet());
        QVERIFY(h.pane->moreButton());
        QCOMPARE(h.pane->rowIds().size(), 3);
        QCOMPARE(h.f.server.requests().size(), 0);
        click(h.pane->addButton());
        // The lease's numbers run to 504, so the next proposal is 505. The 999 typed into the
        // cancelled sheet must not come back.
        QCOMPARE(h.pane->addSheet()->numberField()->text(), QStringLiteral("505"));

        h.pane->openCheck(h.pane->rental().checks.at(0));
        MCheckSheet *sheet = h.pane->checkSheet();
        QCOMPARE(sheet->screen(), MCheckSheet::Screen::Main);
        QVERIFY(!sheet->model().busy() && !sheet->model().error());

        // The charge sheet is made directly, as the cheques pane has no way to open it, and both
        // callbacks are left empty because nothing is sent. Being a local declared after the host,
        // it is destroyed before its parent window.
        MChargeAddSheet charge(*h.app, h.pane->rental(), {}, {}, &h.window);
        const ChargeForm &f = charge.model().form();
        QVERIFY(f.title.isEmpty() && f.amount.isEmpty() && f.period.isEmpty() && !f.monthly);
        QVERIFY(!charge.model().busy() && !charge.model().note() && !charge.model().error());
        QCOMPARE(charge.amountField()->text(), QString());
        QVERIFY(!charge.monthlySwitch()->isOn());
        QVERIFY(!charge.noteText()->isVisible() && !charge.errorText()->isVisible());
    }

    // "תזכורת לשוכר" copies the reminder first and only then closes the sheet.
    void reminderCopiedBeforeClose()
    {
        // The right to cancel documents is left out on purpose. With it the press on "חזר" would
        // open the minus sheet; without it the return is posted, and the answer's issuedDocumentId
        // brings up the Issued screen that carries the reminder.
        Host h;
        QVERIFY(h.open(lease({cheque("1", "deposited", ISSUED_RECEIPT)}), {"documents.draft"}));
        h.f.server.on("POST", "/api/rentals/checks/1/return",
                      ScriptedReply::json(200, answer(lease({cheque("1", "returned", ISSUED_RECEIPT)}), ",\"issuedDocumentId\":\"R1\"")));
        QGuiApplication::clipboard()->clear();
        QString atClose;
        // Made by hand and not through the pane, so that the test owns the close callback. It
        // reads the clipboard at the moment of closing: had the sheet closed before copying, it
        // would find the cleared clipboard and the last check would fail.
        MCheckSheet sheet(*h.app, h.router, h.pane->rental(), h.pane->rental().checks.at(0),
                          [&] { atClose = QGuiApplication::clipboard()->text(); }, {}, &h.window);
        click(sheet.action(QStringLiteral("חזר")));
        QVERIFY(until([&] { return sheet.screen() == MCheckSheet::Screen::Issued; }));
        QVERIFY(atClose.isEmpty());
        click(sheet.action(QStringLiteral("תזכורת לשוכר")));
        QVERIFY(atClose.startsWith(u"שלום מיכל אדלר"));
    }

    // While the deposit runs every action ignores presses: one request, no delete.
    void depositDoubleClickedSendsOne()
    {
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait")})));
        // The 250 ms delay keeps the deposit running while the next two presses are made. The
        // empty documentId means no document follows, so the plain "deposited" toast is expected
        // and no screen opens.
        h.f.server.on("POST", "/api/rentals/checks/1/deposit",
                      ScriptedReply::json(200, answer(lease({cheque("1", "deposited")}), ",\"documentId\":\"\"")).after(250));
        h.pane->openCheck(h.pane->rental().checks.at(0));
        MCheckSheet *sheet = h.pane->checkSheet();
        click(sheet->action(QStringLiteral("הופקד")));
        click(sheet->action(QStringLiteral("הופקד")));
        click(sheet->action(QStringLiteral("מחיקת הצ׳ק")));
        QVERIFY(static_cast<MBtn *>(sheet->action(QStringLiteral("חזר")))->disabled());
        // The counts are read after the answer has been taken in. Read earlier, they could miss a
        // second deposit or a delete that was still on its way.
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        QCOMPARE(h.f.count("POST", "/api/rentals/checks/1/deposit"), 1);
        QCOMPARE(h.f.count("DELETE", "/api/rentals/checks/1"), 0);
        QVERIFY(toastIs(*h.app, QStringLiteral("הצ׳ק סומן כהופקד")));
        QVERIFY(!h.pane->checkSheet());
        QCOMPARE(h.pane->rental().checks.at(0).status, QStringLiteral("deposited"));
    }

    // A 409 shows the server's own words on the sheet and hands nothing to the owner. The same
    // sheet must stay usable: the delete pressed next goes through, and its answer, a lease
    // without cheques, empties the list.
    void refusedActionKeepsTheSheet()
    {
        Host h;
        QVERIFY(h.open(lease({cheque("1", "deposited")})));
        h.f.server.on("POST", "/api/rentals/checks/1/undo", ScriptedReply::error(409, "locked", QStringLiteral("הצ׳ק נעול")));
        h.pane->openCheck(h.pane->rental().checks.at(0));
        click(h.pane->checkSheet()->action(QStringLiteral("החזרה לממתין")));
        QVERIFY(until([&] { return h.pane->checkSheet()->errorText()->isVisible(); }));
        QCOMPARE(h.pane->checkSheet()->errorText()->text(), QStringLiteral("הצ׳ק נעול"));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(h.pane->checkSheet()->errorText())->role(), QAccessible::Notification);
        QVERIFY(h.handed.isEmpty());
        h.f.server.on("DELETE", "/api/rentals/checks/1", ScriptedReply::json(200, answer(lease({}))));
        click(h.pane->checkSheet()->action(QStringLiteral("מחיקת הצ׳ק")));
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        QVERIFY(toastIs(*h.app, QStringLiteral("הצ׳ק נמחק")));
        QVERIFY(h.pane->rowIds().isEmpty());
    }

    // A sheet closed while its write is on the way: the write still lands, the
    // rentals page is dropped for the list to read again and the toast shows; the
    // gone sheet hands nothing back.
    void closedMidWriteStillLands_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("toast");
        QTest::newRow("deposit") << "wait" << "הופקד" << QByteArray("POST") << QByteArray("/api/rentals/checks/1/deposit")
                                 << "הצ׳ק סומן כהופקד";
        QTest::newRow("back to waiting") << "deposited" << "החזרה לממתין" << QByteArray("POST")
                                         << QByteArray("/api/rentals/checks/1/undo") << "הצ׳ק חזר לממתין";
        QTest::newRow("delete") << "wait" << "מחיקת הצ׳ק" << QByteArray("DELETE") << QByteArray("/api/rentals/checks/1")
                                << "הצ׳ק נמחק";
        QTest::newRow("edit") << "wait" << "עריכה" << QByteArray("PUT") << QByteArray("/api/rentals/checks/1")
                              << "הצ׳ק עודכן";
        QTest::newRow("add cheques") << "wait" << "add" << QByteArray("POST") << QByteArray("/api/rentals/r1/checks")
                                     << "הצ׳קים נוספו";
        QTest::newRow("add charge") << "wait" << "charge" << QByteArray("POST") << QByteArray("/api/rentals/r1/charges")
                                    << "החיוב נוסף";
    }
    // The order is what counts: press, close while the answer is held, see the request at the
    // server, and only then the toast. The same lease answers every row, as its content is not
    // looked at.
    void closedMidWriteStillLands()
    {
        QFETCH(QString, status);
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, toast);
        Host h;
        QVERIFY(h.open(lease({cheque("1", status)})));
        // An empty page is put in the store first. Without it the check that the page was dropped
        // would also pass if the write had left the store alone.
        AppStores::of(*h.app).rentals().setRentals(RentalsPage{});
        h.f.server.on(method, path,
                      ScriptedReply::json(200, answer(lease({cheque("1", "deposited")}), ",\"documentId\":\"\"")).after(300));
        QPointer<MChargeAddSheet> charge;
        if (action == u"add") {
            click(h.pane->addButton());
            click(h.pane->addSheet()->addButton());
            click(h.pane->addSheet()->closeButton());
            QVERIFY(!h.pane->addSheet());
        } else if (action == u"charge") {
            // The lambda takes the pointer by reference because it is assigned only after the
            // constructor returns. Closing deletes the sheet through deleteLater, which needs the
            // event loop, so the test waits until the QPointer turns null: the answer then arrives
            // with the sheet really gone.
            charge = new MChargeAddSheet(*h.app, h.pane->rental(), [&charge] { charge->deleteLater(); },
                                         [&](const Rental &x, const QString &) { h.handed.append(x); }, &h.window);
            charge->amountField()->setText(QStringLiteral("180"));
            click(charge->addButton());
            click(charge->closeButton());
            QVERIFY(until([&] { return !charge; }));
        } else {
            h.pane->openCheck(h.pane->rental().checks.at(0));
            click(h.pane->checkSheet()->action(action));
            // The edit action sends nothing by itself; it turns the frame into the edit sheet,
            // whose save button makes the PUT. Closing that one leads back to the cheque's main
            // screen, so the close below it is still needed to be rid of the sheet.
            if (auto *edit = qobject_cast<MCheckEditSheet *>(h.pane->checkSheet()->frame())) {
                click(edit->saveButton());
                click(edit->closeButton());
                QCOMPARE(h.pane->checkSheet()->screen(), MCheckSheet::Screen::Main);
            }
            click(h.pane->checkSheet()->frame()->closeButton());
            QVERIFY(!h.pane->checkSheet());
        }
        QVERIFY(until([&] { return h.f.count(method, path) == 1; }));
        // The server has the request but holds its answer for 300 ms, so the toast cannot be up
        // yet. Seeing it already here would mean it was shown on the press and not on the answer.
        QVERIFY(!toastIs(*h.app, toast));
        QVERIFY(until([&] { return toastIs(*h.app, toast); }));
        QVERIFY(!AppStores::of(*h.app).rentals().rentals());
        QVERIFY(h.handed.isEmpty());
    }

    // The lease pane hands each new lease into the cheques pane it shows: the same
    // pane shows it, its follow-up screen still up, without a second read.
    void leasePaneHandsTheLeaseBack()
    {
        Host h;
        const QByteArray before = lease({cheque("1", "deposited", ISSUED_RECEIPT), cheque("2", "wait")});
        const QByteArray after = lease({cheque("1", "returned", ISSUED_RECEIPT), cheque("2", "wait")});
        h.f.server.on("GET", "/api/rentals/r1", ScriptedReply::json(200, answer(before)));
        QVERIFY(h.open(before, {"documents.draft"}));
        // The host was opened for its app, rights and window. Its own pane is removed so that the
        // lease pane alone shows cheques in this window.
        h.pane.reset();
        MRentalPane lp(*h.app, h.router, {rentalOf(before)}, false, true, {}, &h.window, &h.window);
        lp.resize(1000, 900);
        lp.show();
        QVERIFY(until([&] { return h.f.count("GET", "/api/rentals/r1") == 1; }));
        QVERIFY(until([&] { return lp.findChild<MChecksPane *>() != nullptr; })); // drawn with the lease
        // A QPointer, so that the test can tell this pane from a new one: if the lease pane built
        // another in its place, this would turn null and the comparisons below would fail.
        const QPointer<MChecksPane> checks = lp.findChild<MChecksPane *>();
        QVERIFY(checks);
        h.f.server.on("POST", "/api/rentals/checks/1/return",
                      ScriptedReply::json(200, answer(after, ",\"issuedDocumentId\":\"R1\"")));
        checks->openCheck(checks->rental().checks.at(0));
        click(checks->checkSheet()->action(QStringLiteral("חזר")));
        QVERIFY(until([&] { return checks && checks->rental().checks.at(0).status == u"returned"; }));
        QCOMPARE(lp.findChild<MChecksPane *>(), checks.data());
        QVERIFY(checks->checkSheet());
        QCOMPARE(checks->checkSheet()->screen(), MCheckSheet::Screen::Issued);
        // The waiting cheque 2 still comes before cheque 1, now returned: the new lease has gone
        // through the same ordering as the first one.
        QCOMPARE(checks->rowIds(), (QStringList{"2", "1"}));
        QCOMPARE(lp.model().lease()->checks.at(0).status, QStringLiteral("returned"));
        QCOMPARE(AppStores::of(*h.app).rentals().handOver().one->checks.at(0).status, QStringLiteral("returned"));
        // Whatever the change set going has ended: no new pane, no second read.
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(lp.findChild<MChecksPane *>(), checks.data());
        QVERIFY(checks->checkSheet());
        QCOMPARE(h.f.count("GET", "/api/rentals/r1"), 1);
    }

    // Cheques typed in and added, the add's answer lost: the lease is read again.
    // When it does not hold them (the server never made them) the add sheet stays
    // with what was typed, and a second press is the same add (its key); when it
    // holds their numbers, the add was made and the sheet is done as saved.
    void addSheetAfterALostAnswer_data()
    {
        QTest::addColumn<bool>("made");
        QTest::newRow("not made") << false;
        QTest::newRow("made") << true;
    }

    // The app talks to the server through a relay that can lose an answer. The request itself gets
    // through and is counted, which is why one press gives one POST in the "made" row, and the
    // repeated press brings it to two in the other.
    void addSheetAfterALostAnswer()
    {
        QFETCH(bool, made);
        Host h;
        const QByteArray json = lease({cheque("1", "wait")});
        QList<QByteArray> withNew{cheque("1", "wait")};
        // Numbers 700 to 706, the seven that typing first number 700 and count 7 asks for. Only if
        // the reread lease holds these numbers can the sheet take the add as done.
        for (int n = 700; n < 707; ++n)
            withNew.append(QStringLiteral("{\"id\":\"c%1\",\"bank\":\"12\",\"branch\":\"601\",\"account\":\"238841\","
                                          "\"number\":\"%1\",\"date\":\"2025-05-10\",\"amount\":\"5100\",\"status\":\"wait\"}")
                               .arg(n)
                               .toUtf8());
        const QByteArray after = made ? lease(withNew) : json;
        h.f.server.on("GET", "/api/rentals/r1", ScriptedReply::json(200, answer(json)));
        h.f.server.on("POST", "/api/rentals/r1/checks", ScriptedReply::json(200, answer(after, ",\"documentId\":\"\"")));
        QVERIFY(h.open(json));
        CutRelay relay;
        QVERIFY(relay.start(h.f.server.port()));
        // The address is changed once the host is open and before the lease pane is made, so both
        // the pane's reads and the add go through the relay.
        h.f.prefs->setText(QStringLiteral("server"), relay.baseUrl());
        h.pane.reset();
        MRentalPane lp(*h.app, h.router, {rentalOf(json)}, false, true, {}, &h.window, &h.window);
        lp.resize(1000, 900);
        lp.show();
        QVERIFY(until([&] { return lp.findChild<MChecksPane *>() != nullptr; }));
        const QPointer<MChecksPane> checks = lp.findChild<MChecksPane *>();
        click(checks->addButton());
        const QPointer<MChecksAddSheet> add = checks->addSheet();
        add->numberField()->setText(QStringLiteral("700"));
        add->countField()->setText(QStringLiteral("7"));
        // The read after the loss answers with what the server holds then.
        h.f.server.on("GET", "/api/rentals/r1", ScriptedReply::json(200, answer(after)));
        // Set just before the press, after the first read of the lease is over, so that the add is
        // the write whose answer is lost.
        relay.cutNextWrite();
        click(add->addButton());
        // Two reads: one when the lease pane opened and one caused by the lost answer.
        QVERIFY(until([&] { return relay.cuts() == 1 && h.f.count("GET", "/api/rentals/r1") == 2; }));
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        settle();
        // Looked up afresh, since the pane shown after the second read need not be the one that
        // was clicked.
        const MChecksPane *shown = lp.findChild<MChecksPane *>();
        QVERIFY(shown);
        if (made) {
            QVERIFY(until([&] { return !shown->addSheet(); }));
            QCOMPARE(toastText(*h.app), QStringLiteral("הצ׳קים נוספו"));
            QVERIFY(shown->rowIds().contains(QStringLiteral("c700")));
            QCOMPARE(h.f.count("POST", "/api/rentals/r1/checks"), 1);
            return;
        }
        // The toast that says the action may have been recorded and is being checked is still the
        // last one shown: finding the cheques missing does not turn it into a success message.
        QCOMPARE(toastText(*h.app), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
        QVERIFY(shown->addSheet());
        QCOMPARE(shown->addSheet()->countField()->text(), QStringLiteral("7"));
        QCOMPARE(shown->addSheet()->numberField()->text(), QStringLiteral("700"));
        click(shown->addSheet()->addButton());
        QVERIFY(until([&] { return h.f.count("POST", "/api/rentals/r1/checks") == 2 && !shown->addSheet(); }));
        const QList<RecordedRequest> sent = h.f.server.requestsTo("POST", "/api/rentals/r1/checks");
        // Checked for being filled first, since two missing headers would also compare as equal.
        // The same key on both requests lets a server see them as one add and not make the cheques
        // twice.
        QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }

    // What the cheques pane sends inside the lease pane (a photo read, an edit) is
    // taken in place: the lease pane reads nothing again and the open sheet stays.
    void leasePaneKeepsTheOpenSheet()
    {
        // A real picture is written to disk because the app opens the picked file itself; the hook
        // stands in for the system's file panel and hands over its path.
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("cheques.png"));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(img.save(photo));
        FilePanels::hooks().openFiles = [photo](const QStringList &, bool) { return QStringList{photo}; };
        Host h;
        const QByteArray json = lease({cheque("1", "wait")});
        h.f.server.on("GET", "/api/rentals/r1", ScriptedReply::json(200, answer(json)));
        h.f.server.on("POST", "/api/rentals/checks/read", ScriptedReply::json(200, QByteArray("{\"count\":3}")));
        // The cheque carries its number twice, 501 and then 77. The later one counts, so 77 in the
        // pane shows that the edit's answer was taken in.
        h.f.server.on("PUT", "/api/rentals/checks/1", ScriptedReply::json(200, answer(lease({cheque("1", "wait", "\"number\":\"77\"")}))));
        QVERIFY(h.open(json));
        h.pane.reset();
        MRentalPane lp(*h.app, h.router, {rentalOf(json)}, false, true, {}, &h.window, &h.window);
        lp.resize(1000, 900);
        lp.show();
        QVERIFY(until([&] { return h.f.count("GET", "/api/rentals/r1") == 1; }));
        QVERIFY(until([&] { return lp.findChild<MChecksPane *>() != nullptr; })); // drawn with the lease
        const QPointer<MChecksPane> checks = lp.findChild<MChecksPane *>();
        click(checks->addButton());
        const QPointer<MChecksAddSheet> add = checks->addSheet();
        click(add->squares()->photoSquare());
        QVERIFY(until([&] { return add && add->countField()->text() == u"3"; }));
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        // The sheet must have outlived everything the photo read set going. A fresh read of the
        // lease could have rebuilt the pane and taken the half-filled sheet with it.
        QVERIFY(add);
        QCOMPARE(h.f.count("GET", "/api/rentals/r1"), 1);
        click(add->closeButton());
        checks->openCheck(checks->rental().checks.at(0));
        click(checks->checkSheet()->action(QStringLiteral("עריכה")));
        auto *edit = qobject_cast<MCheckEditSheet *>(checks->checkSheet()->frame());
        click(edit->saveButton());
        QVERIFY(until([&] { return checks && checks->rental().checks.at(0).number == u"77"; }));
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(lp.findChild<MChecksPane *>(), checks.data());
        QCOMPARE(h.f.count("GET", "/api/rentals/r1"), 1);
        // A sheet closed before its answer hands nothing back: the lease pane reads the lease.
        h.f.server.on("POST", "/api/rentals/checks/1/deposit",
                      ScriptedReply::json(200, answer(lease({cheque("1", "deposited")}), ",\"documentId\":\"\"")).after(200));
        // The other side of the rule: the sheet is closed within the 200 ms before its answer, so
        // no lease is handed over and the count of reads goes from 1 to 2.
        checks->openCheck(checks->rental().checks.at(0));
        click(checks->checkSheet()->action(QStringLiteral("הופקד")));
        click(checks->checkSheet()->frame()->closeButton());
        QVERIFY(until([&] { return h.f.count("GET", "/api/rentals/r1") == 2; }));
    }

    void returnOnIssuedReceiptIssuesMinus_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("code given") << true;
        QTest::newRow("code declined") << false;
    }
    // With the right to cancel, "חזר" on an issued receipt posts no return; it opens the minus
    // sheet, and issuing from there is the one request. The server first demands a code. Given,
    // the request is sent again; declined, the sheet stays with its explanation and the lease is
    // not touched.
    void returnOnIssuedReceiptIssuesMinus()
    {
        QFETCH(bool, accept);
        Host h;
        QVERIFY(h.open(lease({cheque("1", "deposited", ISSUED_RECEIPT), cheque("2", "wait", ISSUED_RECEIPT)})));
        h.pane->openCheck(h.pane->rental().checks.at(0));
        MCheckSheet *sheet = h.pane->checkSheet();
        click(sheet->action(QStringLiteral("חזר")));
        QCOMPARE(sheet->screen(), MCheckSheet::Screen::Minus);
        QCOMPARE(h.f.count("POST", "/api/rentals/checks/1/return"), 0);
        auto *minus = qobject_cast<MCheckMinusSheet *>(sheet->frame());
        QVERIFY(minus);
        // The reason is filled in from the cheque's number, 501. Of the two cheques on receipt R1
        // one came back, so the third summary line says that one stays valid.
        QCOMPARE(minus->reasonField()->text(), QStringLiteral("צ׳ק 501 חזר מהבנק"));
        QCOMPARE(minus->summary().size(), 3);
        QCOMPARE(minus->summary().at(2).second, QStringLiteral("צ׳ק אחד נשאר בתוקף"));
        // Answers given in turn: the first POST gets mfa_required, which raises the prompt, and
        // the second gets the minus receipt. In the declined row the second answer is left unused,
        // so a count of 1 shows that nothing was sent again.
        h.f.server.queue("POST", "/api/rentals/checks/1/minus-receipt",
                         {ScriptedReply::error(403, QStringLiteral("mfa_required"), QStringLiteral("נדרש קוד")),
                          ScriptedReply::json(200, answer(lease({cheque("1", "returned")}),
                                                          ",\"document\":{\"id\":\"M1\",\"numberText\":\"57\"},\"email\":{\"status\":\"sent\"}"))});
        minus->reasonField()->setText(QStringLiteral("  אין כיסוי "));
        click(minus->issueButton());
        QVERIFY(until([&] { return h.app->mfaAsk() != nullptr; }));
        // Takes the place of the person at the prompt: true as if the code was accepted, false as
        // if the prompt was dismissed.
        h.app->mfaAsk()->result.complete(accept);
        if (!accept) {
            QVERIFY(until([&] { return !minus->model().busy(); }));
            QCOMPARE(minus->errorText()->text(), QStringLiteral("הפעולה לא בוצעה, כי לא הוזן קוד אימות."));
            QCOMPARE(h.f.count("POST", "/api/rentals/checks/1/minus-receipt"), 1);
            QVERIFY(h.handed.isEmpty());
            return;
        }
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        const auto sent = h.f.server.requestsTo("POST", "/api/rentals/checks/1/minus-receipt");
        QCOMPARE(sent.size(), 2);
        // Typed with spaces on both sides and sent without them. The last request is read, the one
        // repeated after the code.
        QCOMPARE(sent.last().json().value("reason").toString(), QStringLiteral("אין כיסוי"));
        QVERIFY(toastIs(*h.app, QStringLiteral("הופקה קבלה במינוס | 57")));
        // The follow-up screen stays over the pane until its own buttons close it.
        QVERIFY(h.pane->checkSheet());
        QCOMPARE(h.pane->checkSheet()->screen(), MCheckSheet::Screen::MinusDone);
        QCOMPARE(h.pane->checkSheet()->actionTitles(), (QStringList{"לקבלה במינוס", "תזכורת לשוכר", "סגירה"}));
        click(h.pane->checkSheet()->action(QStringLiteral("תזכורת לשוכר")));
        // Name, month and amount come from the lease: period 2025-03 gives March and 5100 is
        // written with its thousands comma. The left-to-right mark before the shekel sign is part
        // of the text.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("שלום מיכל אדלר, הצ׳ק של מרץ (\u200E₪5,100) חזר מהבנק. אפשר לסדר תשלום אחר? תודה!"));
        QVERIFY(!h.pane->checkSheet());
    }

    void returnWithoutMinus_data()
    {
        QTest::addColumn<QString>("issued");
        QTest::newRow("receipt already issued") << "R1";
        QTest::newRow("reminder") << "";
    }
    // The answer's issuedDocumentId decides what follows. "R1" keeps the sheet open on a screen
    // that leads to that receipt. An empty id closes the sheet and puts the reminder on the
    // clipboard with no further press.
    void returnWithoutMinus()
    {
        QFETCH(QString, issued);
        Host h;
        // No right to cancel: the return is marked on the server.
        QVERIFY(h.open(lease({cheque("1", "deposited", ISSUED_RECEIPT)}), {"documents.draft"}));
        h.f.server.on("POST", "/api/rentals/checks/1/return",
                      ScriptedReply::json(200, answer(lease({cheque("1", "returned")}),
                                                      QStringLiteral(",\"issuedDocumentId\":\"%1\"").arg(issued).toUtf8())));
        // Emptied so that a reminder left by an earlier test cannot satisfy the check on the
        // clipboard.
        QGuiApplication::clipboard()->clear();
        h.pane->openCheck(h.pane->rental().checks.at(0));
        click(h.pane->checkSheet()->action(QStringLiteral("חזר")));
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        if (issued.isEmpty()) {
            QVERIFY(!h.pane->checkSheet());
            QVERIFY(toastIs(*h.app, QStringLiteral("נוסח התזכורת הועתק. מדביקים בוואטסאפ או במייל לשוכר.")));
            QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"שלום מיכל אדלר"));
            return;
        }
        QCOMPARE(h.pane->checkSheet()->screen(), MCheckSheet::Screen::Issued);
        QVERIFY(toastIs(*h.app, QStringLiteral("הצ׳ק סומן שחזר")));
        click(h.pane->checkSheet()->action(QStringLiteral("לקבלה")));
        QCOMPARE(h.top(), MScreen::doc(QStringLiteral("R1")));
    }

    // The edit sheet opens an amount of 0 and an unreadable date as empty fields, and sends back
    // what the fields hold, letters in the number included. Judging the values is left to the
    // server, whose 422 is shown on the sheet before a second try succeeds.
    void editSheetSendsAsTyped()
    {
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait", "\"amount\":\"0\",\"date\":\"bad\"")})));
        h.pane->openCheck(h.pane->rental().checks.at(0));
        click(h.pane->checkSheet()->action(QStringLiteral("עריכה")));
        auto *edit = qobject_cast<MCheckEditSheet *>(h.pane->checkSheet()->frame());
        QVERIFY(edit);
        QCOMPARE(edit->amountField()->text(), QString());
        QVERIFY(!edit->dateField()->date());
        QCOMPARE(edit->bankSelect()->currentTitle(), QStringLiteral("הפועלים (12)"));
        h.f.server.queue("PUT", "/api/rentals/checks/1",
                         {ScriptedReply::error(422, "invalid_amount", QStringLiteral("סכום הצ׳ק אינו תקין.")),
                          ScriptedReply::json(200, answer(lease({cheque("1", "wait")})))});
        edit->numberField()->setText(QStringLiteral("77A"));
        click(edit->saveButton());
        QVERIFY(until([&] { return edit->errorText()->isVisible(); }));
        QCOMPARE(edit->errorText()->text(), QStringLiteral("סכום הצ׳ק אינו תקין."));
        // The raw body is compared, so key order counts too. Date and amount go out as empty
        // strings: neither "bad" nor "0" returns to the server, and neither field is left out.
        QCOMPARE(h.f.server.requestsTo("PUT", "/api/rentals/checks/1").first().body,
                 QByteArray("{\"bank\":\"12\",\"branch\":\"601\",\"account\":\"238841\",\"number\":\"77A\",\"date\":\"\",\"amount\":\"\"}"));
        edit->amountField()->setText(QStringLiteral("5200"));
        click(edit->saveButton());
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        QVERIFY(toastIs(*h.app, QStringLiteral("הצ׳ק עודכן")));
        QVERIFY(!h.pane->checkSheet());
    }

    // A picked file the squares cannot take is refused in words, the limit named,
    // and nothing is sent to be read: a FIFO nobody writes (the window goes on), a
    // PDF over what is sent, a file over what is read from disk.
    void refusedPickSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("fifo") << "fifo" << "לא הצלחנו לפתוח את הקובץ";
        QTest::newRow("folder") << "folder" << "לא הצלחנו לפתוח את הקובץ";
        QTest::newRow("over 20 MiB sent") << "pdf" << "הקובץ גדול מ-20MB";
        QTest::newRow("over 60 MiB on disk") << "huge" << "הקובץ גדול מ-60MB";
    }
    void refusedPickSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        QTemporaryDir dir;
        // All four kinds carry the same .pdf name, so the refusal must come from what the path is
        // or how large it is, and not from its ending.
        QString path = dir.filePath(QStringLiteral("cheques.pdf"));
        if (kind == u"fifo") {
            // Opening a FIFO for reading normally blocks until somebody opens it for writing.
            // Reaching the toast at all shows that the pick did not hang the window.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cheques.pdf")));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("%PDF-1.4\n") > 0);
            // The huge file is over both limits, yet its toast names 60MB: the size on disk is
            // judged before the size to be sent.
            QVERIFY(file.resize(kind == u"pdf" ? 20'971'521 : 62'914'561)); // sparse: nothing written out
        }
        FilePanels::hooks().openFiles = [path](const QStringList &, bool) { return QStringList{path}; };
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait")})));
        click(h.pane->addButton());
        MChecksAddSheet *add = h.pane->addSheet();
        QVERIFY(add);
        click(add->squares()->fileSquare());
        QVERIFY(until([&] { return toastIs(*h.app, toast); }));
        // Background work is let finish before the count is read; otherwise a request still on its
        // way would be missed and 0 would prove little.
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("POST", "/api/rentals/checks/read"), 0);
        QVERIFY(add->noteText()->isHidden() || add->noteText()->text().isEmpty());
    }

    void addChecksFromAPickedPhoto()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("cheques.png"));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(img.save(photo));
        // Gives the photo only when HEIC is among the types asked for, and otherwise acts like a
        // cancelled panel. The test thus also fails if the photo square stops offering that type.
        FilePanels::hooks().openFiles = [photo](const QStringList &types, bool) {
            return types.contains(QStringLiteral("image/heic")) ? QStringList{photo} : QStringList{};
        };
        Host h;
        QVERIFY(h.open(lease({cheque("1", "wait")})));
        click(h.pane->addButton());
        MChecksAddSheet *add = h.pane->addSheet();
        QVERIFY(add);
        // Before any photo is read the sheet proposes from the lease: the number after 501, and
        // twelve cheques.
        QCOMPARE(add->numberField()->text(), QStringLiteral("502"));
        QCOMPARE(add->addButton()->title(), QStringLiteral("הוספת 12 צ׳קים ופתיחת קבלה"));
        h.f.server.on("POST", "/api/rentals/checks/read",
                      ScriptedReply::json(200, QByteArray("{\"bank\":\"010\",\"branch\":\"802\",\"number\":\"8001\",\"date\":\"2025-05-10\",\"amount\":\"5300\",\"count\":10}")));
        click(add->squares()->photoSquare());
        QVERIFY(until([&] { return add->noteText()->text() == u"מולאו הפרטים מהצילום. בודקים לפני ההוספה."; }));
        // The file's bare name is sent, not its path in the temporary folder.
        QCOMPARE(h.f.server.requestsTo("POST", "/api/rentals/checks/read").first().json().value("name").toString(),
                 QStringLiteral("cheques.png"));
        // The photo's answer says "010" and the list holds "10", so the leading zero has to go for
        // the bank to be found.
        QCOMPARE(add->bankSelect()->value(), QStringLiteral("10"));
        QCOMPARE(add->countField()->text(), QStringLiteral("10"));
        QCOMPARE(add->dateField()->date()->toString(), QStringLiteral("2025-05-10"));
        h.f.server.on("POST", "/api/rentals/r1/checks",
                      ScriptedReply::json(200, answer(lease({cheque("1", "wait"), cheque("2", "wait")}), ",\"documentId\":\"D4\"")));
        click(add->addButton());
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        // The photo gave no account, so 238841 from the lease's own cheques stays while the other
        // fields take the photo's values. The count goes out as a number, the amount and the
        // cheque number as text.
        QCOMPARE(h.f.server.requestsTo("POST", "/api/rentals/r1/checks").first().body,
                 QByteArray("{\"bank\":\"10\",\"branch\":\"802\",\"account\":\"238841\",\"firstNumber\":\"8001\",\"firstDate\":\"2025-05-10\",\"count\":10,\"amount\":\"5300\"}"));
        QCOMPARE(h.top(), MScreen::doc(QStringLiteral("D4")));
        QVERIFY(toastIs(*h.app, QStringLiteral("הקבלה מוכנה. בודקים ומפיקים.")));
        QVERIFY(!h.pane->addSheet());
        QCOMPARE(h.pane->rowIds().size(), 2);
    }

    // The demo landlord as a person meets it with scripts/run: a year of cheques read
    // from a photo and added, a shop's deposit opening its draft tax invoice, and a
    // cheque on an issued receipt returned with its minus receipt.
    void demoLandlord()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("cheques.jpg"));
        QImage img(60, 30, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QVERIFY(img.save(photo, "JPEG"));
        FilePanels::hooks().openFiles = [photo](const QStringList &, bool) { return QStringList{photo}; };
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        AppStores::of(app).rentals().loadRentals(true);
        QVERIFY(until([&] { return AppStores::of(app).rentals().rentals().has_value(); }));
        // Returns a copy, so a lease found here outlives the rentals page. An unknown name gives
        // an empty lease, which the checks for non-empty cheques below catch.
        const auto leaseOf = [&](const QString &tenant) {
            for (const Rental &r : AppStores::of(app).rentals().rentals()->rentals)
                if (r.clientName == tenant)
                    return r;
            return Rental();
        };
        MRouter router;
        QWidget window;
        window.resize(1000, 900);
        std::unique_ptr<MChecksPane> pane;
        // Replaces the pane before it, sheets included. The callback reaches the pane through the
        // outer variable, so it speaks to the pane shown at that moment.
        const auto show = [&](const Rental &x) {
            pane = std::make_unique<MChecksPane>(app, router, x, app.hasPermission(QStringLiteral("documents.draft")),
                                                 [&](const Rental &y) { pane->setRental(y); }, &window);
            pane->resize(1000, 900);
            window.show();
        };

        // Both read before the first write drops the rentals page.
        const Rental shop = leaseOf(QStringLiteral("פרחי הגפן"));
        const Rental michal = leaseOf(QStringLiteral("מיכל אדלר"));
        QVERIFY(!shop.checks.isEmpty());
        show(shop);
        const QString waiting = pane->rowIds().first();
        // Rows put waiting cheques first and the lease does not, so the first row's id is looked
        // up in the lease to open the right cheque.
        pane->openCheck(shop.checks.at(int(std::find_if(shop.checks.cbegin(), shop.checks.cend(),
                                                        [&](const RentalCheck &k) { return k.id == waiting; })
                                           - shop.checks.cbegin())));
        QCOMPARE(pane->checkSheet()->actionTitles().first(), QStringLiteral("הופקד והפקת חשבונית מס"));
        click(pane->checkSheet()->action(QStringLiteral("הופקד והפקת חשבונית מס")));
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::doc; }));
        QVERIFY(toastIs(app, QStringLiteral("המסמך מוכן. בודקים ומפיקים.")));

        show(michal);
        QVERIFY(!michal.checks.isEmpty());
        QVERIFY(pane->receiptBar());
        QCOMPARE(int(pane->receiptBar()->bar().kind), int(ReceiptBar::Issued));
        QVERIFY(pane->addButton());
        click(pane->addButton());
        click(pane->addSheet()->squares()->photoSquare());
        // Both fields are waited for, because the read finishes after the press; adding earlier
        // would send the values proposed from the lease.
        QVERIFY(until([&] { return pane->addSheet()->countField()->text() == u"12"
                                   && pane->addSheet()->bankSelect()->value() == u"10"; }));
        const int before = int(pane->rental().checks.size());
        click(pane->addSheet()->addButton());
        QVERIFY(until([&] { return pane->rental().checks.size() == before + 12; }));
        QVERIFY(toastIs(app, QStringLiteral("הקבלה מוכנה. בודקים ומפיקים.")));

        // A cheque whose return needs a minus receipt: deposited and on an issued receipt. The
        // iterator points into the pane's present lease, so it is used at once, before an answer
        // replaces that lease.
        const auto onReceipt = std::find_if(pane->rental().checks.cbegin(), pane->rental().checks.cend(), [](const RentalCheck &k) {
            return k.status == u"deposited" && k.receiptDoc && k.receiptDoc->status == u"issued";
        });
        QVERIFY(onReceipt != pane->rental().checks.cend());
        pane->openCheck(*onReceipt);
        click(pane->checkSheet()->action(QStringLiteral("חזר")));
        auto *minus = qobject_cast<MCheckMinusSheet *>(pane->checkSheet()->frame());
        QVERIFY(minus);
        click(minus->issueButton());
        QVERIFY(until([&] { return app.mfaAsk() != nullptr; }));
        app.mfaAsk()->result.complete(true);
        QVERIFY(until([&] { return pane->checkSheet() && pane->checkSheet()->screen() == MCheckSheet::Screen::MinusDone; }));
        // The receipt's number is the demo's own, so just the text before it is compared.
        QVERIFY(app.toast() && app.toast()->text.startsWith(u"הופקה קבלה במינוס | "));
        FilePanels::hooks().openFiles = nullptr;
    }

    // The demo landlord's lease, read as the lease pane reads it, carries the same
    // cheques as the rentals page, each with its bank, branch and account; this
    // month's rent block names one of them; a deposit shows in the next read.
    void demoLeaseChequesAgree()
    {
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        AppStores::of(app).rentals().loadRentals(true);
        QVERIFY(until([&] { return AppStores::of(app).rentals().rentals().has_value(); }));
        const QList<Rental> rows = AppStores::of(app).rentals().rentals()->rentals;
        int withCheques = 0;
        QString monthCheque;
        QString monthLease;
        for (const Rental &row : rows) {
            if (row.checks.isEmpty())
                continue;
            ++withCheques;
            // The lease is fetched through the API directly, with no pane, and waited for in
            // place, so each pass of the loop has a finished answer to compare.
            const Rental x = Async::waitFor(apiOf<RentalsApi>(app).rental(row.id));
            QStringList ids;
            for (const RentalCheck &k : x.checks) {
                ids.append(k.id);
                QVERIFY2(!k.bank.isEmpty() && !k.branch.isEmpty() && !k.account.isEmpty(), qPrintable(row.clientName));
            }
            QStringList rowIds;
            for (const RentalCheck &k : row.checks)
                rowIds.append(k.id);
            QCOMPARE(ids, rowIds);
            for (const RentalMonth &m : x.months) {
                if (!m.check)
                    continue;
                QVERIFY2(ids.contains(m.check->id), qPrintable(row.clientName));
                if (m.check->status == u"wait") {
                    // Each waiting cheque found overwrites the one before, so the deposit below is
                    // made on the last one met. Any of them would do, as long as the cheque and
                    // its lease are kept together.
                    monthCheque = m.check->id;
                    monthLease = x.id;
                }
            }
        }
        // Keeps the loop from passing on nothing: at least five leases must have had cheques, and
        // one month must have named a waiting one.
        QVERIFY(withCheques >= 5);
        QVERIFY(!monthCheque.isEmpty());
        // Deposits on the server and then reads the lease anew. The new status must show in both
        // places that carry the cheque, the list and the month's block.
        Async::waitFor(apiOf<RentalsApi>(app).depositCheck(monthCheque));
        const Rental after = Async::waitFor(apiOf<RentalsApi>(app).rental(monthLease));
        const auto k = std::find_if(after.checks.cbegin(), after.checks.cend(), [&](const RentalCheck &c) { return c.id == monthCheque; });
        QVERIFY(k != after.checks.cend());
        QCOMPARE(k->status, QStringLiteral("deposited"));
        const auto m = std::find_if(after.months.cbegin(), after.months.cend(),
                                    [&](const RentalMonth &mo) { return mo.check && mo.check->id == monthCheque; });
        QVERIFY(m != after.months.cend());
        QCOMPARE(m->check->status, QStringLiteral("deposited"));
    }

    // Two languages by two themes, four rows named "he light", "he dark", "en light" and "en
    // dark".
    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                    << QString::fromLatin1(lang) << dark;
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        // Language and theme are set before the host is built, so the pane's texts and colours are
        // made with them from the start.
        useLang(lang);
        ViewkitTest::useDark(dark);
        Host h;
        // Four cheques for four looks of a row: deposited and waiting on an issued receipt,
        // waiting with none, and returned with a draft minus receipt.
        QVERIFY(h.open(lease({cheque("1", "deposited", ISSUED_RECEIPT), cheque("2", "wait", ISSUED_RECEIPT), cheque("3", "wait"),
                              cheque("4", "returned", "\"minusDoc\":{\"id\":\"M\",\"typeName\":\"קבלה במינוס\",\"status\":\"draft\"}")})));
        const QDir dirName = ViewkitTest::shotsDir(QStringLiteral("tenantchecks"));
        // Faults are gathered over all five pictures and reported together at the end, each with
        // its picture's name, so one bad screen does not hide the next.
        QStringList faults;
        // The pane alone is checked in full; over it, only the sheet's panel (the
        // pane lies under the scrim).
        const auto shoot = [&](const QString &name) {
            QVERIFY(ViewkitTest::atRest());
            QVERIFY(h.window.grab().toImage().save(ViewkitTest::shotFile(dirName, name, lang, dark)));
            // The add sheet is asked for first, because in the last picture it is opened after a
            // cheque's sheet and is the one to be checked.
            QWidget *panel = h.pane->addSheet()     ? h.pane->addSheet()->panel()
                             : h.pane->checkSheet() ? h.pane->checkSheet()->frame()->panel()
                                                    : static_cast<QWidget *>(&h.window);
            // Banks keep their own Hebrew names in every language.
            for (const QString &fault : ViewkitTest::screenFaults(panel, {}, {QStringLiteral("הפועלים")}))
                faults.append(name + u": " + fault);
        };
        shoot(QStringLiteral("checks-pane"));
        h.pane->openCheck(h.pane->rental().checks.at(0));
        shoot(QStringLiteral("check-sheet"));
        click(h.pane->checkSheet()->action(QStringLiteral("חזר")));
        shoot(QStringLiteral("check-minus"));
        // Cheque 3 is waiting and on no receipt, so its sheet offers editing. Opening it also
        // takes the minus sheet of the picture before off the window.
        h.pane->openCheck(h.pane->rental().checks.at(2));
        click(h.pane->checkSheet()->action(QStringLiteral("עריכה")));
        shoot(QStringLiteral("check-edit"));
        h.pane->openCheck(h.pane->rental().checks.at(1));
        h.pane->openAdd();
        shoot(QStringLiteral("checks-add"));
        // Put back before the final check, since a failed check returns at once and would leave
        // the process in this row's language and theme.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestChecksPane)
#include "tst_checkspane.moc"
