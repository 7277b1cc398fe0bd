// The editor's payments card driven through its widgets over real sockets
// against the test server's drafts: the first payment a receipt opens on, the
// fields each method asks for, the digits-only fields, the checks on "update",
// switching and dropping the open payment, Return in the open payment's fields,
// and pictures of the card.

#include "core/ui/EditorTestSupport.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/ViewkitTest.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Clients/MAcctNudge.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

using namespace EditorTest;

namespace {

// Builds a payment as a stored draft holds it. The comparison with QByteArrayView looks at the
// characters, not at the two pointers. Whatever isn't "cash" gets the cheque's name, so a third
// method needs a name of its own here before a test can seed it.
QJsonObject paid(const char *method, const char *amount)
{
    return QJsonObject{{"methodKey", QString::fromLatin1(method)}, {"amount", QString::fromLatin1(amount)},
                       {"paidDate", "2026-12-01"}, {"methodName", method == QByteArrayView("cash") ? "מזומן" : "שיק"}};
}

struct PayWindow : EditorWindow
{
    PayWindow(AppModel &app, const QString &id) : EditorWindow(app, id, 1200) {}

    // Selecting the old content first makes the typed text replace it: "75" typed over "50" gives
    // "75", not "5075".
    void typeInto(MFloatField *field, const QString &text)
    {
        field->setFocused(true);
        field->edit()->selectAll();
        ViewkitTest::typeText(field->edit(), text);
    }

    // Picks through the menu, whose options are the catalog's methods in order.
    void pickMethod(const QString &key)
    {
        // The options and the menu's actions are matched by index, so the two lists must keep the
        // same order. A key that isn't among the options triggers nothing and reports nothing,
        // which is why "credit_card" is picked through the model in the tests below.
        const auto options = page->payMethodMenu()->options();
        const auto actions = page->payMethodMenu()->optionsMenu()->actions();
        for (qsizetype i = 0; i < options.size(); ++i) {
            if (options[i].first == key)
                actions.at(i)->trigger();
        }
    }

    // The result follows the order of this list of labels, not the order on screen, and the
    // expected lists must be written in that order. A label with no field is passed over like a
    // hidden one. The labels are Hebrew, so the lookup depends on the language set in
    // initTestCase().
    QStringList shownFields() const
    {
        QStringList shown;
        for (const char *label : {"מספר השיק", "בנק", "סניף", "חשבון", "4 ספרות אחרונות", "תשלומים", "אסמכתא"}) {
            MFloatField *f = page->payFieldNamed(QString::fromUtf8(label));
            if (f && f->isVisibleTo(page))
                shown.append(QString::fromUtf8(label));
        }
        return shown;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, so a new test has to be added
// among them. The class has Q_OBJECT inside a .cpp file, which is why the .moc file is included at
// the end.
class TestEditorPayments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. Hebrew has to be set here, since the tests find fields and
    // compare messages by their Hebrew words.
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void receiptOpensOnFirstPayment();
    void fieldsByMethod();
    void digitsOnlyAndChecks();
    void switchingAndDropping();
    void returnCommits();
    void bankOfferStrip();
    void shots();
};

void TestEditorPayments::receiptOpensOnFirstPayment()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}});
    // One line of 1 × 100 with the standard VAT kind: the payment is expected to open on 118, the
    // amount with VAT, and not on the bare 100.
    fx.seed(QStringLiteral("tr"), {{"type", "tax_receipt"}},
            QJsonArray{QJsonObject{{"description", "ייעוץ"}, {"quantity", 1}, {"unitPrice", "100"}, {"discountPct", 0},
                                   {"vatKind", "standard"}}});
    {
        PayWindow w(fx.app(), QStringLiteral("r1"));
        QVERIFY(w.loaded());
        // editPay() is the index of the open payment, and -1 when none is open. Here the draft
        // holds no payment yet, so 0 is a new one that the page opened by itself.
        QCOMPARE(w.page->model()->paymentsPart().editPay(), 0);
        QCOMPARE(w.page->model()->paymentsPart().payBuf().method, QStringLiteral("transfer"));
        QVERIFY(w.page->payAmount()->isVisibleTo(w.page));
        // The add button stays away while a payment is open; it comes back once that payment is
        // closed.
        QVERIFY(!w.page->addPayButton()->isVisibleTo(w.page));
        QVERIFY(!w.page->receivedText().isEmpty()); // a type without lines: the total received
    }
    {
        // With lines: the amount still to be covered, and no total received here.
        PayWindow w(fx.app(), QStringLiteral("tr"));
        QVERIFY(w.loaded());
        QCOMPARE(w.page->model()->paymentsPart().editPay(), 0);
        QCOMPARE(w.page->payAmount()->text(), QStringLiteral("118"));
        QVERIFY(w.page->receivedText().isEmpty());
    }
}

void TestEditorPayments::fieldsByMethod()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}});
    PayWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    // Nothing has been picked yet: these are the fields of the method the new payment starts with.
    QCOMPARE(w.shownFields(), (QStringList{"בנק", "סניף", "חשבון"})); // transfer
    w.pickMethod(QStringLiteral("cash"));
    QCOMPARE(w.page->model()->paymentsPart().payBuf().method, QStringLiteral("cash"));
    // Choosing from the menu also sets the picked mark, besides the method itself.
    QVERIFY(w.page->model()->paymentsPart().payBuf().picked);
    QCOMPARE(w.shownFields(), QStringList());
    w.pickMethod(QStringLiteral("cheque"));
    QCOMPARE(w.shownFields(), (QStringList{"מספר השיק", "בנק", "סניף", "חשבון"}));
    w.pickMethod(QStringLiteral("other"));
    QCOMPARE(w.shownFields(), (QStringList{"אסמכתא"}));
    // Set on the model because the menu has no such entry. The page must still follow: the card's
    // two fields appear, and the menu shows the bare key for want of a name.
    w.page->model()->paymentsPart().pickPayMethod(QStringLiteral("credit_card"));
    QCOMPARE(w.shownFields(), (QStringList{"4 ספרות אחרונות", "תשלומים"}));
    QCOMPARE(w.page->payMethodMenu()->currentText(), QStringLiteral("credit_card")); // not in the catalog
}

void TestEditorPayments::digitsOnlyAndChecks()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}});
    PayWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    w.page->model()->paymentsPart().pickPayMethod(QStringLiteral("credit_card"));
    // This pointer is used again near the end, after the method has gone to transfer and back, so
    // the test relies on the page hiding a field it doesn't need rather than destroying it.
    MFloatField *last4 = w.page->payFieldNamed(QStringLiteral("4 ספרות אחרונות"));
    // Letters are dropped as they come: "12ab34" leaves "1234", in the field and in the model
    // alike.
    w.typeInto(last4, QStringLiteral("12ab34"));
    QCOMPARE(last4->text(), QStringLiteral("1234"));
    QCOMPARE(w.page->model()->paymentsPart().payBuf().last4, QStringLiteral("1234"));
    // No selection this time, so the digit would be a fifth one. The field stops at four and the
    // model keeps "1234".
    ViewkitTest::typeText(last4->edit(), QStringLiteral("5"));
    QCOMPARE(w.page->model()->paymentsPart().payBuf().last4, QStringLiteral("1234"));
    MFloatField *installments = w.page->payFieldNamed(QStringLiteral("תשלומים"));
    w.typeInto(installments, QStringLiteral("3 תשלומים"));
    QCOMPARE(w.page->model()->paymentsPart().payBuf().installments, QStringLiteral("3"));
    w.pickMethod(QStringLiteral("transfer"));
    MFloatField *account = w.page->payFieldNamed(QStringLiteral("חשבון"));
    w.typeInto(account, QStringLiteral("12-345"));
    QCOMPARE(w.page->model()->paymentsPart().payBuf().account, QStringLiteral("12345"));

    // The checks on "update", each shown under the fields; a change clears it.
    w.typeInto(w.page->payAmount(), QStringLiteral("0"));
    QTest::mouseClick(w.page->commitPayButton(), Qt::LeftButton);
    // value_or() turns a missing error into "-", so the comparison fails with both texts printed
    // instead of reading an empty optional.
    QCOMPARE(w.page->model()->paymentsPart().payError().value_or(QStringLiteral("-")), QStringLiteral("יש להזין סכום"));
    {
        // Told to a reader as it shows, under the fields: a notification of its words.
        QAccessibleInterface *told = nullptr;
        // Searched by its visible words, since the message has no accessor here. With no such text
        // on screen the pointer stays null and the next check fails.
        for (MText *t : w.page->findChildren<MText *>())
            if (t->isVisible() && t->text() == QStringLiteral("יש להזין סכום"))
                told = QAccessible::queryAccessibleInterface(t);
        QVERIFY(told);
        QCOMPARE(told->role(), QAccessible::Notification);
    }
    w.page->payAmount()->edit()->selectAll();
    // insert() replaces the selection in one change, unlike typing key by key. The grouping comma
    // must go and the decimal point stay: "1,250.50" becomes "1250.50". The same change clears the
    // error left by the zero amount.
    w.page->payAmount()->edit()->insert(QStringLiteral("1,250.50")); // pasted at once
    QCOMPARE(w.page->model()->paymentsPart().payBuf().amount, QStringLiteral("1250.50"));
    QVERIFY(!w.page->model()->paymentsPart().payError());
    w.page->model()->paymentsPart().pickPayMethod(QStringLiteral("credit_card"));
    // Three digits where four are needed. The test asks that some error is set, not for its words.
    w.typeInto(last4, QStringLiteral("123"));
    QTest::mouseClick(w.page->commitPayButton(), Qt::LeftButton);
    QVERIFY(w.page->model()->paymentsPart().payError().has_value());
    // Neither the typing nor the two refused updates may reach the server.
    QCOMPARE(fx.count("PUT", "/api/documents/r1"), 0);
}

void TestEditorPayments::switchingAndDropping()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // The draft already holds two payments, so the editor opens with both as rows and none of them
    // open, unlike the empty receipts above.
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}}, {}, QJsonArray{paid("cash", "100"), paid("cash", "50")});
    PayWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    QCOMPARE(w.page->model()->paymentsPart().editPay(), -1);
    QCOMPARE(w.page->payRows(), 2);
    // A row opens in its place; another row switches, dropping what was typed.
    w.page->clickPayRow(1);
    QCOMPARE(w.page->model()->paymentsPart().editPay(), 1);
    // The open payment's fields take the place of its row, so two payments leave one row.
    QCOMPARE(w.page->payRows(), 1);
    QCOMPARE(w.page->payAmount()->text(), QStringLiteral("50"));
    w.typeInto(w.page->payAmount(), QStringLiteral("75"));
    // The typed 75 was never committed. Payment 0 opens with its own 100, and no check is run on
    // the payment left behind.
    w.page->clickPayRow(0);
    QCOMPARE(w.page->model()->paymentsPart().editPay(), 0);
    QCOMPARE(w.page->payAmount()->text(), QStringLiteral("100"));
    QVERIFY(!w.page->model()->paymentsPart().payError());
    // A new payment dropped: closed at once, nothing sent.
    w.page->model()->paymentsPart().openPay(w.page->model()->paymentsPart().editPay()); // the open one again: closed
    QTest::mouseClick(w.page->addPayButton(), Qt::LeftButton);
    // The stored payments are 0 and 1, so the new one opens at 2, one past the last. It isn't a
    // row yet, and both stored rows remain.
    QCOMPARE(w.page->model()->paymentsPart().editPay(), 2);
    QCOMPARE(w.page->payRows(), 2);
    QTest::mouseClick(w.page->deletePayButton(), Qt::LeftButton);
    QCOMPARE(w.page->model()->paymentsPart().editPay(), -1);
    QCOMPARE(w.page->model()->paymentsPart().payments().size(), 2);
    // A request that must not happen can't be waited for, so the page is given time to settle
    // before the count is read as zero.
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/r1"), 0);
    // An existing one deleted: saved without it.
    w.page->clickPayRow(1);
    QTest::mouseClick(w.page->deletePayButton(), Qt::LeftButton);
    // A reference, so that the polled lambda sees the part as it changes. Both conditions are
    // needed: the payment gone from the list and the fields closed.
    const EditorPaymentsPart &pays = w.page->model()->paymentsPart();
    QVERIFY(until([&] { return pays.payments().size() == 1 && pays.editPay() < 0; }));
    QCOMPARE(w.page->payRows(), 1);
}

// Return in a field of the open payment commits it as "update" does, once per press
// (a held key adds nothing), never issuing the document; the focus then stands on
// the add button.
void TestEditorPayments::returnCommits()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}});
    PayWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    // The focus is checked at the end, and QApplication::focusWidget() names a widget only while
    // its window is active.
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    const EditorPaymentsPart &pays = w.page->model()->paymentsPart();
    // The count so far is the base, so that the check below speaks of the saves made from here on.
    const int puts = fx.count("PUT", "/api/documents/r1");
    w.pickMethod(QStringLiteral("other"));

    // A payment that fails its checks says so and stays open.
    w.typeInto(w.page->payAmount(), QStringLiteral("0"));
    QTest::keyClick(w.page->payAmount()->edit(), Qt::Key_Return);
    QCOMPARE(pays.payError().value_or(QStringLiteral("-")), QStringLiteral("יש להזין סכום"));
    QCOMPARE(pays.editPay(), 0);

    // From another of its fields, with the key held down.
    w.typeInto(w.page->payAmount(), QStringLiteral("250"));
    MFloatField *reference = w.page->payFieldNamed(QStringLiteral("אסמכתא"));
    QVERIFY(reference && reference->isVisibleTo(w.page));
    w.typeInto(reference, QStringLiteral("A-17"));
    QTest::keyPress(reference->edit(), Qt::Key_Return);
    // QTest's own key presses aren't marked as repeats, so the held key is built by hand, with the
    // last argument, auto-repeat, set to true. It is sent between the press and the release, as a
    // keyboard would.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(reference->edit(), &held);
    QTest::keyRelease(reference->edit(), Qt::Key_Return);
    QVERIFY(until([&] { return pays.editPay() < 0 && pays.payments().size() == 1; }));
    // Settling first gives a second save time to show up. One press must give exactly one more
    // PUT; a repeat taken for a new press could make it two.
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/r1"), puts + 1);
    QCOMPARE(fx.count("POST", "/api/documents/r1/issue"), 0);
    QCOMPARE(w.page->payRows(), 1);
    QCOMPARE(pays.payments().first().reference, QStringLiteral("A-17"));
    QCOMPARE(QApplication::focusWidget(), w.page->addPayButton());
}

void TestEditorPayments::bankOfferStrip()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}}, {}, QJsonArray{paid("cash", "100")});
    PayWindow w(fx.app(), QStringLiteral("r1"));
    QVERIFY(w.loaded());
    auto *strip = w.page->findChild<QWidget *>(QStringLiteral("acctNudge"));
    // Found by object name even while hidden: the strip exists from the start and is shown or
    // hidden, so it can be checked before there is an offer.
    QVERIFY(strip);
    QVERIFY(!strip->isVisibleTo(w.page)); // no offer
    EditorModel::BankOffer offer;
    offer.clientName = QStringLiteral("דנה לוי");
    offer.entered = BankAccount{QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("678901")};
    // The offer is put straight into the model, without committing a payment to earn it. The strip
    // must answer at once, as nothing is waited for before the check.
    EditorModelTest::setBankOffer(*w.page->model(), offer);
    QVERIFY(strip->isVisibleTo(w.page));
    QCOMPARE(strip, w.page->acctNudge());
    QTest::mouseClick(w.page->acctNudge()->closeButton(), Qt::LeftButton); // closed
    // Closing must clear the offer in the model too, not just hide the strip.
    QVERIFY(!w.page->model()->paymentsPart().bankOffer());
    QVERIFY(!strip->isVisibleTo(w.page));
}

void TestEditorPayments::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}}, {}, QJsonArray{paid("cash", "1200"), paid("cheque", "800")});
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            // Language and appearance are set before the window is built, so the whole page is
            // made in them. Two languages by two appearances give four pictures.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            PayWindow w(fx.app(), QStringLiteral("r1"));
            QVERIFY(w.loaded());
            // With the second payment open, the picture holds both a closed row and the open
            // fields.
            w.page->clickPayRow(1);
            settle();
            QWidget *card = w.page->payAmount()->parentWidget();
            // Climbs from the amount field to the section card around it, so the picture takes in
            // the whole card. Without such a card the climb ends on null and the check after it
            // fails.
            while (card && !qobject_cast<MSecCard *>(card))
                card = card->parentWidget();
            QVERIFY(card);
            const QImage shot = card->grab().toImage();
            // An empty or single-coloured picture would have very few colours, so this catches a
            // card that wasn't painted.
            QVERIFY(ViewkitTest::sampledColours(shot) > 4);
            QVERIFY(shot.save(ViewkitTest::shotFile(dir, QStringLiteral("card-payments"), lang, dark)));
        }
    }
    // Both settings outlive the windows, so they are put back to Hebrew and light.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

PELVO_TEST_MAIN(TestEditorPayments)
#include "tst_editorpayments.moc"
