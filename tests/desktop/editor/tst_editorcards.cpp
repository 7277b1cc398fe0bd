// The editor's credit-note, more-options and mail cards driven through their
// widgets over real sockets against the test server's drafts, with pictures of
// each card in both languages and appearances under the build folder.

#include "core/ui/EditorTestSupport.h"
#include "desktop/editor/EditorWindow.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/records/Business.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

using namespace EditorTest;

namespace {

// Every draft seeded in these tests gets this same single line: quantity 1 at 100, no discount,
// standard VAT. The price travels as a string, while quantity and discount are numbers.
QJsonArray cardLine()
{
    return QJsonArray{QJsonObject{{"description", QStringLiteral("ייעוץ")}, {"quantity", 1}, {"unitPrice", "100"},
                                  {"discountPct", 0}, {"vatKind", "standard"}}};
}

// An editor window fixed at 1400 high, opened without the drafts list behind it, plus helpers that
// drive its widgets. The inherited destructor waits for the page's model to go, and that model
// needs the fixture's application model, so declare a CardWindow after its EditorFixture: locals
// are destroyed in reverse order.
struct CardWindow : EditorWindow
{
    CardWindow(AppModel &app, const QString &id) : EditorWindow(app, id, 1400) {}

    // Replaces the field's whole text: with everything selected, the first typed character
    // overwrites what was there. A rate field holding 3.71 becomes 3.8, not 3.713.8.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        ViewkitTest::typeText(edit, text);
    }

    // The on state of each credit-reason chip, in the order the page lists them. Comparing the
    // whole list shows that the expected chip is on and also that no other one is.
    QList<bool> chipsOn() const
    {
        QList<bool> on;
        for (MChoiceChip *c : page->creditChips())
            on.append(c->on());
        return on;
    }

    // Triggers the menu action directly, without opening the menu. The code only has to appear
    // somewhere in the action's text, so it must be specific enough to match one entry. With no
    // match nothing happens, and it is the caller's next check that fails.
    void pickCurrency(const QString &code)
    {
        for (QAction *a : page->currencyMenu()->optionsMenu()->actions()) {
            if (a->text().contains(code))
                a->trigger();
        }
    }
};

} // namespace

// Each test builds its own fixture, so drafts and request counts start afresh. Language and
// appearance are set for the whole process instead, so a test that changes them has to put them
// back. Qt Test runs the slots in the order declared here.
class TestEditorCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. Hebrew is set here because the tests compare labels and
    // toasts with literal Hebrew text.
    void initTestCase()
    {
        ViewkitTest::setUp();
        QApplication::setFont(RubikFont::ctFont(13, 400));
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void detailsCardTerms();
    void detailsCardDateNoteAndEarlierDate();
    void creditCardShownByType();
    void creditReasonChips();
    void creditRefNumberCut();
    void moreCardNotesAndCurrency();
    void mailChips();
    void mailOffGreysTheBlock();
    void totalsBlock();
    void shots();
};

// The payment terms of the details card: offered for the types with lines that
// have terms, the current value first when it is none of the fixed six.
void TestEditorCards::detailsCardTerms()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // No overrides: the draft keeps the fixture's default type, which the date-note test below
    // relies on being tax_invoice.
    fx.seed(QStringLiteral("inv"), {}, cardLine());
    fx.seed(QStringLiteral("tr"), {{"type", "tax_receipt"}}, cardLine());
    fx.seed(QStringLiteral("odd"), {{"type", "no_such_type"}}, cardLine());
    {
        // The block ends this window's life before the next one opens on the same fixture.
        CardWindow w(fx.app(), QStringLiteral("inv"));
        QVERIFY(w.loaded());
        MFloatMenu *terms = w.page->termsPicker();
        // isVisibleTo() asks whether the widget would show if the page did. A hidden card between
        // the two counts as hidden, while the state of the window itself does not matter.
        QVERIFY(terms->isVisibleTo(w.page));
        QCOMPARE(terms->label(), QStringLiteral("תנאי תשלום"));
        // 15 days is not one of the fixed six, so the menu has to make room for it.
        w.page->model()->setTerms(15);
        QCOMPARE(terms->currentText(), QStringLiteral("שוטף + 15"));
        QStringList keys;
        for (const MFloatMenu::Option &o : terms->options())
            keys.append(o.first);
        // The keys are compared in menu order: the odd value 15 stands first, ahead of 0, and the
        // fixed six follow, seven in all.
        QCOMPARE(keys, (QStringList{"15", "0", "30", "45", "60", "90", "120"}));
        // The whole text is matched here, so exactly the 45-day entry is triggered. Once it is
        // chosen, 15 is no longer the current value and its extra entry goes, which leaves six.
        for (QAction *a : terms->optionsMenu()->actions()) {
            if (a->text() == QStringLiteral("שוטף + 45"))
                a->trigger();
        }
        QCOMPARE(w.page->model()->terms(), 45);
        QCOMPARE(terms->currentText(), QStringLiteral("שוטף + 45"));
        QCOMPARE(terms->options().size(), 6); // 45 is one of the fixed six
    }
    for (const QString &id : {QStringLiteral("tr"), QStringLiteral("odd")}) {
        // A tax receipt has lines but no terms; an unknown type shows none either.
        CardWindow w(fx.app(), id);
        QVERIFY(w.loaded());
        QVERIFY2(!w.page->termsPicker()->isVisibleTo(w.page), qPrintable(id));
    }
}

// The note of the earliest issue date names the type; the earlier-date
// confirmation lowers the date field's minimum, and turning it off clears an
// issue date before the usual minimum.
void TestEditorCards::detailsCardDateNoteAndEarlierDate()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    Catalog catalog = editorCatalog();
    // The note must quote this name for the "inv" draft, so the catalog's first type has to be
    // that draft's type.
    catalog.types[0].name = QStringLiteral("חשבונית מס");
    AppModelTest::setCatalog(fx.app(), catalog);
    // All dates hang on one reading of today: the last issue is 3 days back and the earliest
    // allowed date 40 days back. Reading the day again for each would let them drift apart around
    // midnight.
    const LocalDate today = israelToday();
    const LocalDate last = today.plusDays(-3);
    const LocalDate earliest = today.plusDays(-40);
    // The tax invoice gets both a last issue date and an earlier floor. The quote below gets only
    // the last date, so it has a note but no switch, and "odd" gets neither.
    fx.drafts.setLastIssued(QStringLiteral("b1"), QStringLiteral("tax_invoice"), last.toString(), earliest.toString());
    fx.drafts.setLastIssued(QStringLiteral("b1"), QStringLiteral("quote"), last.toString());
    fx.seed(QStringLiteral("inv"), {}, cardLine());
    fx.seed(QStringLiteral("q"), {{"type", "quote"}}, cardLine());
    fx.seed(QStringLiteral("odd"), {{"type", "no_such_type"}}, cardLine());
    {
        CardWindow w(fx.app(), QStringLiteral("inv"));
        QVERIFY(w.loaded());
        EditorModel &m = *w.page->model();
        QVERIFY(w.page->minDateNote()->isVisibleTo(w.page));
        QCOMPARE(w.page->minDateNote()->text(),
                 QStringLiteral("המסמך האחרון מסוג חשבונית מס הופק ב-") + dayMonthYear(last));
        // The usual minimum is the last issue date itself, not the day after: another document may
        // carry the same date.
        QCOMPARE(w.page->dateField()->min(), std::optional<LocalDate>(last));
        MSwitch *earlier = w.page->earlierSwitch();
        QVERIFY(earlier->isVisibleTo(w.page));
        QVERIFY(!earlier->isOn());
        QVERIFY(!w.page->earlierChecked()->isVisibleTo(w.page));

        // Turning the confirmation on moves the minimum from 3 days back to 40 days back and shows
        // the confirmed state beside it.
        QTest::mouseClick(earlier, Qt::LeftButton);
        QVERIFY(m.numberingPart().earlierDate());
        QVERIFY(w.page->earlierChecked()->isVisibleTo(w.page));
        QCOMPARE(w.page->dateField()->min(), std::optional<LocalDate>(earliest));

        // Off with a date on the usual minimum: kept.
        m.numberingPart().setIssueDate(last);
        QTest::mouseClick(earlier, Qt::LeftButton);
        QVERIFY(!m.numberingPart().earlierDate());
        // This is the boundary case: a date equal to the usual minimum is still allowed once the
        // switch is off, so it must survive.
        QCOMPARE(m.numberingPart().issueDate(), std::optional<LocalDate>(last));
        // Off with a date before it: cleared.
        QTest::mouseClick(earlier, Qt::LeftButton);
        // One day before the usual minimum, 4 days back, which only the confirmation permits. The
        // click before this turned the switch on again, so the next one turns it off.
        m.numberingPart().setIssueDate(last.plusDays(-1));
        QTest::mouseClick(earlier, Qt::LeftButton);
        // The date is emptied, not moved up to the minimum, so the user has to choose again.
        QCOMPARE(m.numberingPart().issueDate(), std::nullopt);
        QVERIFY(!w.page->earlierChecked()->isVisibleTo(w.page));
    }
    {
        // No earlier issue for quotes here: no switch, even when the model holds it on.
        CardWindow w(fx.app(), QStringLiteral("q"));
        QVERIFY(w.loaded());
        QVERIFY(w.page->minDateNote()->isVisibleTo(w.page));
        // Set through the model because there is no switch to press. The page must decide by
        // whether the type has an earlier floor, not by this flag alone.
        w.page->model()->setEarlierDate(true);
        QVERIFY(!w.page->earlierSwitch()->isVisibleTo(w.page));
        QVERIFY(!w.page->earlierChecked()->isVisibleTo(w.page));
    }
    {
        // Nothing issued of the type: no note.
        CardWindow w(fx.app(), QStringLiteral("odd"));
        QVERIFY(w.loaded());
        QVERIFY(!w.page->minDateNote()->isVisibleTo(w.page));
    }
}

// The credit card depends on the document type, and the reference block inside it also on where
// the draft came from. Three drafts separate the two rules: an invoice, a free-standing credit
// note, and a credit note based on another document.
void TestEditorCards::creditCardShownByType()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("inv"), {}, cardLine());
    fx.seed(QStringLiteral("cn"), {{"type", "credit_invoice"}, {"creditRef", QJsonObject{{"number", "77"}, {"date", "2026-11-02"}}}},
            cardLine());
    // Same reference as "cn", so the only difference is basedOnId. If the block is hidden, that is
    // the cause, not an empty reference.
    fx.seed(QStringLiteral("cnBased"), {{"type", "credit_invoice"}, {"basedOnId", "inv0"},
                                        {"creditRef", QJsonObject{{"number", "77"}, {"date", "2026-11-02"}}}},
            cardLine());
    {
        CardWindow w(fx.app(), QStringLiteral("inv"));
        QVERIFY(w.loaded());
        QVERIFY(!w.page->creditSection()->isVisibleTo(w.page));
    }
    {
        CardWindow w(fx.app(), QStringLiteral("cn"));
        QVERIFY(w.loaded());
        QVERIFY(w.page->creditSection()->isVisibleTo(w.page));
        QVERIFY(w.page->creditRefBlock()->isVisibleTo(w.page));
        QCOMPARE(w.page->creditRefNumberField()->text(), QStringLiteral("77"));
        // The draft has no reason at all, which must not be mistaken for a free-text one: "other"
        // stays off too, and its field stays hidden.
        QCOMPARE(w.chipsOn(), (QList<bool>{false, false, false, false, false})); // no reason yet
        QVERIFY(!w.page->creditOtherField()->isVisibleTo(w.page));
    }
    {
        // Made from an issued document: never the invoice's number and date.
        CardWindow w(fx.app(), QStringLiteral("cnBased"));
        QVERIFY(w.loaded());
        QVERIFY(w.page->creditSection()->isVisibleTo(w.page));
        QVERIFY(!w.page->creditRefBlock()->isVisibleTo(w.page));
    }
}

// Follows one draft from no reason to a preset, to "other" with typed text, and back to a preset.
// The chips, the model and the saved request are checked along the way, since each could fall out
// of step with the others.
void TestEditorCards::creditReasonChips()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("cn"), {{"type", "credit_invoice"}}, cardLine());
    CardWindow w(fx.app(), QStringLiteral("cn"));
    QVERIFY(w.loaded());
    // The preset chips stand in the order of CREDIT_REASONS(), so an index into one serves for the
    // other. The last chip is "other" and has no entry there.
    const auto chips = w.page->creditChips();
    // A preset: on alone, saved.
    QTest::mouseClick(chips.at(1), Qt::LeftButton);
    QCOMPARE(w.chipsOn(), (QList<bool>{false, true, false, false, false}));
    QCOMPARE(w.page->model()->creditPart().creditReason(), CREDIT_REASONS().at(1));
    // Saving happens after a delay, so the request has to be waited for. The wait also guards the
    // next line: last() must not be called on an empty list.
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/cn") >= 1; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/cn").last()).value("creditReason").toString(), CREDIT_REASONS().at(1));
    // "Other" clears a preset and opens an empty field; the typed reason is kept by
    // a second "other", replaced by a preset.
    QTest::mouseClick(chips.last(), Qt::LeftButton);
    QCOMPARE(w.chipsOn(), (QList<bool>{false, false, false, false, true}));
    QVERIFY(w.page->creditOtherField()->isVisibleTo(w.page));
    QCOMPARE(w.page->creditOtherField()->text(), QString());
    w.typeInto(w.page->creditOtherField()->edit(), QStringLiteral("פיצוי על איחור"));
    QCOMPARE(w.page->model()->creditPart().creditReason(), QStringLiteral("פיצוי על איחור"));
    QTest::mouseClick(chips.last(), Qt::LeftButton);
    QCOMPARE(w.page->model()->creditPart().creditReason(), QStringLiteral("פיצוי על איחור"));
    QTest::mouseClick(chips.first(), Qt::LeftButton);
    QCOMPARE(w.page->model()->creditPart().creditReason(), CREDIT_REASONS().first());
    QVERIFY(!w.page->creditOtherField()->isVisibleTo(w.page));
    // Waits for the content, not for a count: the earlier steps already sent a save, so a count of
    // at least 1 would pass at once and the last body could still hold an older reason.
    QVERIFY(until([&] {
        return bodyOf(fx.sent("PUT", "/api/documents/cn").last()).value("creditReason").toString()
               == CREDIT_REASONS().first();
    }));
}

// The reference number holds 30 characters at most. The cut must show in the model, in the field
// the user sees and in what is saved.
void TestEditorCards::creditRefNumberCut()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("cn"), {{"type", "credit_invoice"}, {"creditRef", QJsonObject{{"number", ""}, {"date", ""}}}},
            cardLine());
    CardWindow w(fx.app(), QStringLiteral("cn"));
    QVERIFY(w.loaded());
    QVERIFY(w.page->creditRefBlock()->isVisibleTo(w.page));
    // One character over the limit: 31 sevens go in and 30 must remain.
    const QString typed = QString(31, u'7');
    w.typeInto(w.page->creditRefNumberField()->edit(), typed);
    QCOMPARE(w.page->model()->creditPart().creditRefNumber(), QString(30, u'7'));
    QCOMPARE(w.page->creditRefNumberField()->text(), QString(30, u'7'));
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/cn") >= 1; }));
    const QJsonObject ref = bodyOf(fx.sent("PUT", "/api/documents/cn").last()).value("creditRef").toObject();
    QCOMPARE(ref.value("number").toString(), QString(30, u'7'));
}

// One draft is taken through the whole card: folding, notes, then currency and rate. The steps
// build on each other, so the card must be left open and the currency foreign for the later checks
// to reach their widgets.
void TestEditorCards::moreCardNotesAndCurrency()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {{"notes", "הערה קיימת"}}, cardLine());
    CardWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    // Closed on opening, notes or not; a reader hears the head collapsed, then
    // expanded once pressed.
    const auto expanded = [&] {
        // The state is queried afresh on each call, so the helper can be used again after a press.
        // Both flags are tested, because a head reporting neither expanded nor collapsed, or both,
        // would also be wrong.
        const QAccessible::State st = QAccessible::queryAccessibleInterface(w.page->moreHead())->state();
        return st.expandable && st.expanded && !st.collapsed;
    };
    const auto collapsed = [&] {
        const QAccessible::State st = QAccessible::queryAccessibleInterface(w.page->moreHead())->state();
        return st.expandable && st.collapsed && !st.expanded;
    };
    QVERIFY(!w.page->moreOpen());
    QVERIFY(!w.page->notesBox()->isVisibleTo(w.page));
    QVERIFY(collapsed());
    // Each press is told as it happens, as a tick's is: a reader on the head hears
    // it open and close (no bridge runs here: the test hears in its place).
    static QList<const QObject *> folds;
    // The static list outlives this call, so it is emptied before listening starts.
    folds.clear();
    KitAccess::listener() = [](QAccessibleEvent *event) {
        if (event->type() == QAccessible::StateChanged) {
            // The cast is valid because the event's type was checked first. changedStates() marks
            // which flags flipped, not their new values: opening and closing alike flip expanded
            // and collapsed together, so both marks are expected either way.
            const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
            if (changed.expanded && changed.collapsed)
                folds.append(event->object());
        }
    };
    // A failed check returns from the test at once. The guard still removes the listener then, so
    // later tests do not go on reporting to this one.
    const auto unheard = qScopeGuard([] { KitAccess::listener() = nullptr; });
    // Open, closed, open: an odd number of presses leaves the card open for the steps below. The
    // list is cleared after each press, so each one must be reported exactly once and by the head
    // itself.
    for (const bool open : {true, false, true}) {
        QTest::mouseClick(w.page->moreHead(), Qt::LeftButton);
        QCOMPARE(w.page->moreOpen(), open);
        QCOMPARE(folds, QList<const QObject *>{w.page->moreHead()});
        folds.clear();
    }
    QVERIFY(w.page->moreOpen());
    QVERIFY(expanded());
    QVERIFY(w.page->notesBox()->isVisibleTo(w.page));
    QCOMPARE(w.page->notesBox()->text(), QStringLiteral("הערה קיימת"));
    QCOMPARE(w.page->currencyMenu()->currentText(), QStringLiteral("ILS"));
    // The home currency needs no exchange rate, so there is no field for one.
    QVERIFY(!w.page->rateField()->isVisibleTo(w.page));
    // Notes typed: saved after the delay.
    w.page->notesBox()->editor()->setFocus();
    // Moves to the end so that the typing adds to the existing note, unlike typeInto(), which
    // replaces the text.
    w.page->notesBox()->editor()->moveCursor(QTextCursor::End);
    ViewkitTest::typeText(w.page->notesBox()->editor(), QStringLiteral(" ועוד"));
    QCOMPARE(w.page->model()->notes(), QStringLiteral("הערה קיימת ועוד"));
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") >= 1; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("notes").toString(), QStringLiteral("הערה קיימת ועוד"));

    // Dollars: the rate text empty at once, the rate asked for, offered but not written.
    w.pickCurrency(QStringLiteral("USD"));
    QCOMPARE(w.page->model()->totalsPart().currency(), QStringLiteral("USD"));
    // The rate that belonged to shekels must not linger as a dollar rate, so it is emptied before
    // any answer has come.
    QCOMPARE(w.page->model()->totalsPart().rate(), QString());
    QVERIFY(w.page->rateField()->isVisibleTo(w.page));
    // The rate comes over the network, so the offer appears some time after the currency changes.
    QVERIFY(until([&] { return w.page->rateOffer()->isVisibleTo(w.page); }));
    // The answer only offers the rate. It is written into the document when the user presses the
    // offer, which is the next step.
    QCOMPARE(w.page->model()->totalsPart().rate(), QString());
    QVERIFY(w.page->rateOffer()->title().contains(QStringLiteral("3.71")));
    // The click lands in the widget's middle, so the offer must have its real size first; being
    // visible is not enough.
    QVERIFY(until([&] { return w.page->rateOffer()->width() > 20; })); // laid out
    QTest::mouseClick(w.page->rateOffer(), Qt::LeftButton);
    QCOMPARE(w.page->model()->totalsPart().rate(), QStringLiteral("3.71"));
    QCOMPARE(w.page->rateField()->text(), QStringLiteral("3.71"));
    // With the offered rate taken over, there is nothing left to offer.
    QVERIFY(!w.page->rateOffer()->isVisibleTo(w.page));
    // A typed rate is saved after the delay.
    w.typeInto(w.page->rateField()->edit(), QStringLiteral("3.8"));
    QCOMPARE(w.page->model()->totalsPart().rate(), QStringLiteral("3.8"));
    // Earlier saves of the notes are already in the list, so the wait looks at the content of the
    // newest one. Going through a variant's text accepts the rate whether it was sent as a string
    // or as a number.
    QVERIFY2(until([&] {
        const QJsonObject b = bodyOf(fx.sent("PUT", "/api/documents/d1").last());
        return b.value("currency").toString() == u"USD" && b.value("currencyRate").toVariant().toString() == u"3.8";
    }), fx.sent("PUT", "/api/documents/d1").last().body.constData());
    // Back to shekels: rate "1", no field, no rate request.
    const int asked = fx.count("GET", "/api/exchange-rate");
    w.pickCurrency(QStringLiteral("ILS"));
    QCOMPARE(w.page->model()->totalsPart().rate(), QStringLiteral("1"));
    QVERIFY(!w.page->rateField()->isVisibleTo(w.page));
    // Gives a wrongly sent request time to arrive; without this pause the counts would match
    // simply because nothing had come in yet.
    settle();
    QCOMPARE(fx.count("GET", "/api/exchange-rate"), asked);
}

// The steps share one recipient list, which goes from none to 2, stays at 2 through the invalid
// and the repeated address, rises to the limit of 5 and drops to 4. Changing one step shifts what
// the later ones expect.
void TestEditorCards::mailChips()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, cardLine());
    CardWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    // The recipients block is disabled while mail is off, so its input and buttons would not
    // respond.
    w.page->model()->mailPart().setSendEmail(true);
    QLineEdit *input = w.page->emailInput()->edit();
    // Return in an empty input: nothing, no toast.
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(!fx.app().toast());
    // Two at once, in the order typed.
    w.typeInto(input, QStringLiteral("dana@example.co.il; yossi.k@mail-box.com"));
    // The separators vary on purpose across the steps: a semicolon here, a space and then commas
    // below. Each has to split the text into addresses.
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(w.page->emailChips(), (QStringList{"dana@example.co.il", "yossi.k@mail-box.com"}));
    QCOMPARE(w.page->emailInput()->text(), QString());
    // A reader on an address's remove button hears which address it removes.
    for (const QString &address : w.page->emailChips()) {
        // A chip carries its address as its object name, which is how it is found here and again
        // for the removal below.
        auto *chip = w.page->findChild<QWidget *>(address);
        QVERIFY2(chip && chip->findChild<MHandButton *>(), qPrintable(address));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(chip->findChild<MHandButton *>());
        QCOMPARE(face->text(QAccessible::Description), address);
    }
    // One invalid: nothing added, the text kept, the toast.
    w.typeInto(input, QStringLiteral("a@b.com nodot@host"));
    QTest::mouseClick(w.page->emailAddButton(), Qt::LeftButton);
    QCOMPARE(w.page->emailChips().size(), 2);
    QCOMPARE(w.page->emailInput()->text(), QStringLiteral("a@b.com nodot@host"));
    QVERIFY(fx.app().toast().has_value());
    QCOMPARE(fx.app().toast()->text, QStringLiteral("כתובת המייל אינה תקינה"));
    // The same address in other case: nothing added, the input cleared.
    w.typeInto(input, QStringLiteral("DANA@example.co.il"));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(w.page->emailChips().size(), 2);
    // Unlike an invalid address, a repeated one counts as handled: the input empties although the
    // list stays at 2.
    QCOMPARE(w.page->emailInput()->text(), QString());
    // Five at most, silently.
    w.typeInto(input, QStringLiteral("c@c.com, d@d.com, e@e.com, f@f.com"));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(w.page->emailChips(),
             (QStringList{"dana@example.co.il", "yossi.k@mail-box.com", "c@c.com", "d@d.com", "e@e.com"}));
    // Removing the second keeps the others in order.
    auto *second = w.page->recipientsBlock()->findChild<QWidget *>(QStringLiteral("yossi.k@mail-box.com"));
    QVERIFY(second);
    auto *closer = second->findChild<MHandButton *>();
    QVERIFY(closer);
    QTest::mouseClick(closer, Qt::LeftButton);
    // The removal is waited for, not assumed to be done when the click returns.
    QVERIFY(until([&] { return w.page->emailChips().size() == 4; }));
    QCOMPARE(w.page->emailChips(), (QStringList{"dana@example.co.il", "c@c.com", "d@d.com", "e@e.com"}));
    // The model keeps the recipients as one string, joined with a comma and a space in the order
    // of the chips.
    QCOMPARE(w.page->model()->mailPart().emailTo(), QStringLiteral("dana@example.co.il, c@c.com, d@d.com, e@e.com"));
}

// Turning mail off disables the recipients but must not lose them, and the PDF switch has to keep
// working in both states. It is therefore pressed once with mail off and once with it on.
void TestEditorCards::mailOffGreysTheBlock()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, cardLine());
    CardWindow w(fx.app(), QStringLiteral("d1"));
    QVERIFY(w.loaded());
    w.page->model()->mailPart().setSendEmail(true);
    QVERIFY(w.page->model()->mailPart().addEmails(QStringLiteral("dana@example.co.il"), false));
    QVERIFY(w.page->recipientsBlock()->isEnabled());
    QTest::mouseClick(w.page->sendSwitch(), Qt::LeftButton);
    QVERIFY(!w.page->model()->mailPart().sendEmail());
    QVERIFY(!w.page->recipientsBlock()->isEnabled());
    QCOMPARE(w.page->emailChips().size(), 1); // still shown
    // This press takes effect while mail is off, so the attach switch must not sit under the
    // disabled recipients block: a disabled parent would disable it as well.
    QTest::mouseClick(w.page->attachSwitch(), Qt::LeftButton);
    QVERIFY(!w.page->model()->mailPart().attachPdf());
    QTest::mouseClick(w.page->sendSwitch(), Qt::LeftButton);
    QVERIFY(w.page->recipientsBlock()->isEnabled());
    QTest::mouseClick(w.page->attachSwitch(), Qt::LeftButton);
    QVERIFY(w.page->model()->mailPart().attachPdf());
}

// The totals are read as one text and searched for labels, as the set of rows depends on the
// document type, the business's entity type and the currency.
void TestEditorCards::totalsBlock()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("inv"), {}, cardLine());
    fx.seed(QStringLiteral("q"), {{"type", "quote"}}, cardLine());
    fx.seed(QStringLiteral("usd"), {{"currency", "USD"}, {"currencyRate", "3.71"}}, cardLine());
    {
        CardWindow w(fx.app(), QStringLiteral("inv"));
        QVERIFY(w.loaded());
        const QString t = w.page->totalsText();
        QVERIFY2(t.contains(QStringLiteral("סכום לפני מע״מ")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("מע״מ 18%")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("סה״כ לתשלום")), qPrintable(t));
        // The line's discount is 0, so no discount row may appear.
        QVERIFY2(!t.contains(QStringLiteral("הנחה")), qPrintable(t));
        // An exempt dealer sees no amount before VAT.
        Business b = *BusinessStore::of(fx.app()).business();
        // Works on a copy of the business, which is then set in its place. The other entity type
        // is put back below, because the windows that follow share this fixture.
        b.entityType = QStringLiteral("osek_patur");
        AppModelTest::setBusiness(fx.app(), b);
        w.page->model()->setTitle(QStringLiteral("x")); // any redraw of the detail
        // A delay of 0 saves right away. The new title and the save make the page draw its totals
        // again, now for the changed business, and the wait below covers the round trip.
        w.page->model()->scheduleSave(0);
        QVERIFY(until([&] { return !w.page->totalsText().contains(QStringLiteral("סכום לפני מע״מ")); }));
        b.entityType = QStringLiteral("osek_murshe");
        AppModelTest::setBusiness(fx.app(), b);
    }
    {
        CardWindow w(fx.app(), QStringLiteral("q"));
        QVERIFY(w.loaded());
        // Both checks are needed: the invoice's longer "to pay" label begins with this same word,
        // so finding the word alone would not tell a quote from an invoice.
        QVERIFY(w.page->totalsText().contains(QStringLiteral("סה״כ ")));
        QVERIFY(!w.page->totalsText().contains(QStringLiteral("סה״כ לתשלום")));
    }
    {
        // A foreign currency: the representative rate with its date, once known.
        CardWindow w(fx.app(), QStringLiteral("usd"));
        QVERIFY(w.loaded());
        w.page->model()->loadRate();
        // The match stops at the separator because the date after it comes with the rate and is
        // not fixed here.
        QVERIFY(until([&] { return w.page->totalsText().contains(QStringLiteral("שער יציג 3.71 · ")); }));
    }
}

// Four rounds, two languages by two appearances, with four cards each: 16 pictures. The same two
// drafts serve every round, so edits from one round may already be there in the next.
void TestEditorCards::shots()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // A foreign currency with an empty rate makes the rate field show and leaves room for the
    // offered rate in the picture.
    fx.seed(QStringLiteral("cn"), {{"type", "credit_invoice"}, {"notes", "תודה על שיתוף הפעולה"},
                                   {"currency", "USD"}, {"currencyRate", ""},
                                   {"creditRef", QJsonObject{{"number", "1042"}, {"date", "2026-11-02"}}}},
            cardLine());
    Catalog catalog = editorCatalog();
    catalog.types[0].name = QStringLiteral("חשבונית מס");
    AppModelTest::setCatalog(fx.app(), catalog);
    fx.drafts.setLastIssued(QStringLiteral("b1"), QStringLiteral("tax_invoice"), israelToday().plusDays(-3).toString(),
                            israelToday().plusDays(-40).toString());
    fx.seed(QStringLiteral("inv"), {{"title", "ייעוץ עסקי לחודש נובמבר"}}, cardLine());
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("editor"));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (const bool dark : {false, true}) {
            // Language and appearance are set before the windows are made, so that the whole page
            // is built in them.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            CardWindow w(fx.app(), QStringLiteral("cn"));
            QVERIFY(w.loaded());
            // Picking no preset selects "other", and the text follows, the same order as pressing
            // the chip and then typing.
            w.page->model()->creditPart().pickCreditReason(std::nullopt);
            w.page->model()->creditPart().setCreditReason(QStringLiteral("פיצוי על איחור"));
            w.page->model()->mailPart().setSendEmail(true);
            w.page->model()->mailPart().addEmails(QStringLiteral("dana@example.co.il, yossi@mail-box.com"), false);
            QTest::mouseClick(w.page->moreHead(), Qt::LeftButton);
            w.page->model()->loadRate();
            // The rate arrives over the network; a picture taken earlier would lack it.
            until([&] { return w.page->model()->totalsPart().rateInfo().has_value(); });
            settle();
            // The first pair spells out its type because the list's element type is deduced from
            // it. The other two, given in bare braces, are converted to it.
            for (const auto &[name, card] : {std::pair<const char *, QWidget *>{"card-credit", w.page->creditSection()},
                                             {"card-more", w.page->moreSection()},
                                             {"card-mail", w.page->mailSection()}}) {
                const QImage img = card->grab().toImage();
                // A card that failed to paint would come out nearly uniform, so more than 4
                // sampled colours are required before the picture is kept.
                QVERIFY(ViewkitTest::sampledColours(img) > 4);
                QVERIFY(img.save(ViewkitTest::shotFile(dir, QString::fromLatin1(name), lang, dark)));
            }
            // The details card with its terms, its date note and the earlier-date confirmation on.
            CardWindow inv(fx.app(), QStringLiteral("inv"));
            QVERIFY(inv.loaded());
            inv.page->model()->setTerms(30);
            inv.page->model()->setEarlierDate(true);
            settle();
            QVERIFY(ViewkitTest::atRest()); // the switch's easing, for the picture
            const QImage details = inv.page->detailsSection()->grab().toImage();
            QVERIFY(ViewkitTest::sampledColours(details) > 4);
            QVERIFY(details.save(ViewkitTest::shotFile(dir, QStringLiteral("card-details"), lang, dark)));
            // Layout faults are gathered first and reported together, one per row, so a single
            // failure message shows all of them.
            const QStringList faults = ViewkitTest::screenFaults(inv.page->detailsSection());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        }
    }
    // Back to the settings the run started with, as language and appearance apply to the whole
    // process.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
}

// Supplies the program's entry point for this test class. The moc output has to be included after
// it because a class with Q_OBJECT declared in a source file, not in a header, needs its generated
// code in the same unit.
PELVO_TEST_MAIN(TestEditorCards)
#include "tst_editorcards.moc"
