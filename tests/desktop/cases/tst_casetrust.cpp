// The client-money sheets of a case page driven through their widgets over real
// sockets against the demo's law office: a deposit recorded, a withdrawal
// refused and sent again under the same key, an offset refused without the
// signed agreement, the agreement picked through a hooked open panel, and the
// offset recorded with its draft opened; an offset refused for the balance on a
// case that keeps its agreement; a deposit's confirmation through a hooked save
// panel and its cancellation by a counter entry; and the sheets' pictures in Hebrew and English,
// light and dark, under the layout check.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/LangCheck.h"
#include "desktop/SpokenMarks.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/CsvReading.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/data/I18n.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/RegisterRules.h"
#include "Core/ui/cases/TrustModel.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Cases/MCaseRowList.h"
#include "Desktop/Cases/MCaseTrustSheets.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

namespace {

// Kept as a QString because open() both switches to this id and compares it with the id of the
// business that was loaded.
const QString TRUST_OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);

} // namespace

// Each test function, and each data row, runs between init() and cleanup() with a fixture and
// router of its own. A test calls open() first, which fills app, then builds a page, and reaches
// the sheets through that page's model. Apart from the temporary directory, nothing is carried in
// these members from one test to the next.
class TestCaseTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void depositRecorded();
    void withdrawalRefusedThenChangedTakesANewKey();
    void offsetAfterAttachingTheAgreement();
    void chipChosenFromTheKeyboardKeepsTheFocus_data();
    void chipChosenFromTheKeyboardKeepsTheFocus();
    void offsetRefusedForTheBalance();
    void reverseAndConfirmation();
    void registerMarkCsvAndOpen();
    void trustAccountSaved();
    void shots();

private:
    bool open();
    MCase *casePage(const QString &id);
    MCaseTrustSheet *sheet(MCase *page, const QString &key);
    void type(QWidget *in, const QString &name, const QString &text);

    // Holds the server and the API client the tests talk through. app is a plain pointer that
    // readyDemo() gives for this fixture, so it is set back to null once the fixture is gone.
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    // Owns the page under test. The MCase and MCaseTrust pointers handed around in the tests are
    // borrowed from here and end with the next reset. shots() does not use it, as its pages belong
    // to a host widget.
    std::unique_ptr<QWidget> shown;
    // One directory for the whole run, not one per test: a file saved by one test is still there
    // in the next. Tests that wait for a file to appear therefore need a name of their own, such
    // as ack.pdf and register.csv.
    QTemporaryDir files;
    // The file types the hooked open panel was called with, kept here so the test can compare them
    // after the upload.
    QStringList asked;
};

// Hebrew is set once for the run because the expected texts are written as Hebrew literals. A test
// that changes the language has to put it back, as shots() does.
void TestCaseTrust::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCaseTrust::init()
{
    f = std::make_unique<Fixture>();
    router = std::make_unique<MRouter>();
    asked.clear();
}

// The order matters. The page was built on references to the app and the router, so it goes first,
// while both still exist. Then the server runs out of requests and the event loop settles, so no
// late reply lands in something already destroyed. The router and the fixture follow.
void TestCaseTrust::cleanup()
{
    shown.reset();
    // The saveAt hooks capture a local list of the test function by reference, and that function
    // has returned by now, so the hooks must not outlive it.
    FilePanels::hooks() = {};
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    app = nullptr;
}

// Gives false when the demo does not come up or the law office is not loaded in time. Callers wrap
// it in QVERIFY and touch app only after that.
bool TestCaseTrust::open()
{
    useMemoryDefaults();
    app = readyDemo(*f);
    if (!app)
        return false;
    // Set again for each app, since cleanup() empties the whole hooks structure. Tests put in
    // their own openFiles or saveAt after open() and leave this field as it is.
    FilePanels::hooks().model = app;
    BusinessStore::of(*app).switchBusiness(TRUST_OFFICE);
    // The phase alone does not say which office is loaded, so the id is compared too. business()
    // is tested for null before its id is read, because the condition is polled while the switch
    // is under way.
    return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == TRUST_OFFICE; });
}

// Shows the page of one case, already on its client-money tab. It does not wait for the case to
// load: sheet() does that, or the test itself.
MCase *TestCaseTrust::casePage(const QString &id)
{
    router->go(MScreen::lcase(id));
    // The tab lives in the shared cases store, not in the page, so it is chosen before the page is
    // built and the page opens on it.
    AppStores::of(*app).cases().shared().setTab(QStringLiteral("trust"));
    auto *p = new MCase(*app, *router, MScreen::lcase(id));
    shown.reset(p);
    p->resize(1100, 1000);
    p->show();
    return p;
}

// Opens the sheet named by key once the case is loaded and the server has nothing left to answer.
// Null means that the wait ran out or that the page shows no sheet of this type, so callers check
// it before use.
MCaseTrustSheet *TestCaseTrust::sheet(MCase *page, const QString &key)
{
    // Waiting for an idle server as well keeps a late answer from changing the page while the test
    // works in the sheet.
    if (!until([&] { return page->model().lcase().has_value() && f->server.waitForIdle(); }))
        return nullptr;
    page->model().setSheet(key);
    return qobject_cast<MCaseTrustSheet *>(page->sheetShown());
}

// Fills a field as a person typing would. QLineEdit emits textEdited only for edits by the user,
// not for setText(), so the signal is sent by hand; without it, code listening for typing would
// not hear of the new text.
void TestCaseTrust::type(QWidget *in, const QString &name, const QString &text)
{
    auto *field = in->findChild<MField *>(name);
    QVERIFY2(field, qPrintable(name));
    field->edit()->setText(text);
    Q_EMIT field->edit()->textEdited(text);
}

void TestCaseTrust::depositRecorded()
{
    QVERIFY(open());
    MCase *page = casePage(QStringLiteral("case-1"));
    MCaseTrustSheet *s = sheet(page, QStringLiteral("deposit"));
    QVERIFY(s);
    QCOMPARE(s->titleText()->text(), QStringLiteral("קבלת פיקדון"));
    QVERIFY(s->findChild<MCaseChoice *>(QStringLiteral("trustPurposes")));
    // Nothing typed: the check stops it, nothing is sent.
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    QCOMPARE(s->findChild<MText *>(QStringLiteral("trustError"))->text(), QStringLiteral("יש לכתוב סכום"));
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(s->findChild<MText *>(QStringLiteral("trustError")))->role(), QAccessible::Notification);
    // The refusal above was made in the sheet itself. The zero also makes first() below the
    // request of the second click.
    QCOMPARE(f->count("POST", "/api/cases/case-1/trust"), 0);
    // The typed forms differ from the sent ones on purpose: "1,500" must leave as "1500", and the
    // blanks around the party's name must be gone.
    type(s, QStringLiteral("trustAmount"), QStringLiteral("1,500"));
    type(s, QStringLiteral("trustParty"), QStringLiteral(" משה כהן "));
    type(s, QStringLiteral("trustRef"), QStringLiteral("4471"));
    s->findChild<MCaseChoice *>(QStringLiteral("trustPurposes"))->pick(QStringLiteral("deal"));
    // Asked for again after the pick, so the click goes to the sheet the page shows now.
    s = qobject_cast<MCaseTrustSheet *>(page->sheetShown());
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    // The sheet closes only when the deposit went through; after a refusal it stays open, as the
    // withdrawal test relies on.
    QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
    QVERIFY(toastIs(*app, QStringLiteral("נרשם בפיקדון")));
    const RecordedRequest sent = f->server.requestsTo("POST", "/api/cases/case-1/trust").first();
    const JObj body = parsed(sent.body);
    QCOMPARE(body.text("kind"), QStringLiteral("deposit"));
    QCOMPARE(body.text("amount"), QStringLiteral("1500"));
    QCOMPARE(body.text("party"), QStringLiteral("משה כהן"));
    QCOMPARE(body.text("purpose"), QStringLiteral("deal"));
    QCOMPARE(sent.header("Idempotency-Key").size(), 36);
    // Read from the page's own case, so the page has taken in the change. The sum under this
    // purpose is exactly the 1,500 deposited, not mixed with money held for other purposes.
    QCOMPARE(page->model().lcase()->trustBy.value(QStringLiteral("deal")), *Decimal::strict(u"1500"));
}

// Both attempts are made from one sheet that stays open in between. The refusal comes back from
// the server, which the two recorded requests at the end confirm.
void TestCaseTrust::withdrawalRefusedThenChangedTakesANewKey()
{
    QVERIFY(open());
    MCase *page = casePage(QStringLiteral("case-1"));
    MCaseTrustSheet *s = sheet(page, QStringLiteral("withdraw"));
    QVERIFY(s);
    QVERIFY(s->findChild<QWidget *>(QStringLiteral("trustNote")));
    s->findChild<MCaseChoice *>(QStringLiteral("trustKinds"))->pick(QStringLiteral("refund"));
    type(s, QStringLiteral("trustAmount"), QStringLiteral("99999"));
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    // An error alone is not enough: the sheet must also be done with the first request before the
    // second click.
    QVERIFY(until([&] { return s->model().error().has_value() && !s->model().busy(); }));
    const QString refusal = s->findChild<MText *>(QStringLiteral("trustError"))->text();
    QVERIFY(refusal.startsWith(u"אין מספיק כסף"));
    // The balance it names reads as every amount of the program does ("₪12,000").
    static const QRegularExpression balance(QStringLiteral("\\(יתרה \\x{200E}₪\\d{1,3}(,\\d{3})*(\\.\\d\\d)?\\)"));
    // The pattern accepts ₪12,000 and ₪12,000.50 after the direction mark. It does not accept
    // ₪12000: at most three digits may stand before a comma, a point or the closing bracket. The
    // whole refusal is printed when it does not match.
    QVERIFY2(balance.match(refusal).hasMatch(), qPrintable(refusal));
    // Only the amount is changed. The kind picked before the refusal must still hold, which the
    // last check of the test confirms by finding "refund" in the second body.
    type(s, QStringLiteral("trustAmount"), QStringLiteral("500"));
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    QVERIFY(until([&] { return page->sheetShown() == nullptr; }));
    const auto sent = f->server.requestsTo("POST", "/api/cases/case-1/trust");
    QCOMPARE(sent.size(), 2);
    // Another amount is another withdrawal: it is not answered with the first one's outcome.
    QVERIFY(sent[0].header("Idempotency-Key") != sent[1].header("Idempotency-Key"));
    QCOMPARE(parsed(sent[1].body).text("kind"), QStringLiteral("refund"));
}

// Walks one sheet through its three states: no agreement and a refusal, the agreement attached,
// the offset accepted.
void TestCaseTrust::offsetAfterAttachingTheAgreement()
{
    QVERIFY(open());
    // A Hebrew name with spaces, so that the upload has to encode it in the request's target.
    const QString pdf = files.filePath(QStringLiteral("הסכם שכר טרחה.pdf"));
    {
        // The inner block closes the file before anything reads it; until then the bytes might
        // still sit in the buffer.
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4\n%%EOF\n");
    }
    // Takes the place of the system's open panel: it notes the types asked for and answers at once
    // with the prepared file. The flag that comes with the types is not looked at.
    FilePanels::hooks().openFiles = [this, pdf](const QStringList &types, bool) {
        asked = types;
        return QStringList{pdf};
    };
    MCase *page = casePage(QStringLiteral("case-1"));
    MCaseTrustSheet *s = sheet(page, QStringLiteral("offset"));
    QVERIFY(s);
    QCOMPARE(s->titleText()->text(), QStringLiteral("קיזוז שכר טרחה"));
    // Fees to bill 8,538.60 (3,858.60 unbilled and 4,680 waiting) against 12,000 for fees: the whole fees are proposed.
    QCOMPARE(s->findChild<MField *>(QStringLiteral("offsetAmount"))->text(), QStringLiteral("8538.6"));
    // The proposed amount is acceptable, yet the click must be refused, as this case has no signed
    // agreement so far. The same click with nothing else changed goes through once the file is
    // attached.
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    QCOMPARE(s->findChild<MText *>(QStringLiteral("trustError"))->text(),
             QStringLiteral("לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום"));
    s->findChild<MBtn *>(QStringLiteral("attachAgreement"))->click();
    // Two things have to be true: the sheet shows the agreement as known, and the upload no longer
    // keeps it busy, so that it can be saved right after.
    QVERIFY(until([&] { return s->findChild<QWidget *>(QStringLiteral("agreementKnown")) != nullptr && !s->model().busy(); }));
    QCOMPARE(asked, CASE_FILE_TYPES());
    QVERIFY(toastIs(*app, QStringLiteral("הקובץ צורף")));
    const RecordedRequest up = f->server.requestsTo("POST", "/api/cases/case-1/files").first();
    // The escapes are the UTF-8 bytes of the file name's first word, two for each Hebrew letter,
    // and the blank after it travels as %20.
    QVERIFY2(up.target.contains("name=%D7%94%D7%A1%D7%9B%D7%9D%20"), up.target.constData());
    QVERIFY(up.target.endsWith("&role=agreement"));
    QCOMPARE(up.header("Content-Type"), QByteArray("application/pdf"));
    QVERIFY(page->model().lcase()->agreementFile.has_value()); // the re-read case reached the page
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    // A recorded offset leads away from the case: the router's top screen becomes a document,
    // which is the draft.
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::doc; }));
    QVERIFY(toastIs(*app, QStringLiteral("הטיוטה מוכנה להפקה · פירוט הקיזוז נשלח ללקוח")));
    const JObj body = parsed(f->server.requestsTo("POST", "/api/cases/case-1/trust").last().body);
    // The proposed amount was left untouched, and the body then carries no amount at all. A field
    // added to the request would make this comparison fail.
    QCOMPARE(body.keys(), (QStringList{"kind", "notify"}));
}

// The key says which sheet to open, and the chip is the choice to make in it, found under the
// object name "chip:" and that value, for example "chip:refund".
void TestCaseTrust::chipChosenFromTheKeyboardKeepsTheFocus_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("chip");
    QTest::newRow("the withdrawal's kind: a fee offset") << "withdraw" << "offset";
    QTest::newRow("the withdrawal's kind: a refund") << "withdraw" << "refund";
    QTest::newRow("the deposit's purpose") << "deposit" << "deal";
}

// A chip chosen with Space redraws the sheet for its choice; the focus stays on that
// chip, so the next Tab goes on to the fields below it instead of starting over at
// the sheet's close button.
void TestCaseTrust::chipChosenFromTheKeyboardKeepsTheFocus()
{
    QFETCH(QString, key);
    QFETCH(QString, chip);
    QVERIFY(open());
    MCase *page = casePage(QStringLiteral("case-1"));
    // Qt gives keyboard focus only within an active window. Without this wait focusWidget() could
    // be null and the test would fail for a reason of its own.
    QVERIFY(QTest::qWaitForWindowActive(page));
    MCaseTrustSheet *s = sheet(page, key);
    QVERIFY(s);
    const QString name = u"chip:" + chip;
    auto *before = s->findChild<MCaseChoiceChip *>(name);
    QVERIFY(before);
    // The chip must start unchosen, or finding it chosen after Space would prove nothing.
    QVERIFY(!before->chosen());
    before->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), before);
    QTest::keyClick(before, Qt::Key_Space);
    // Searches the sheet anew on each call. The redraw may have replaced the chip, so the earlier
    // pointer is not used again, and among chips of the same name only one that is both chosen and
    // visible counts.
    const auto chosenNow = [&]() -> MCaseChoiceChip * {
        for (auto *c : s->findChildren<MCaseChoiceChip *>(name))
            if (c->chosen() && c->isVisible())
                return c;
        return nullptr;
    };
    QVERIFY(until([&] { return chosenNow() != nullptr; }));
    // Lets events still waiting after the redraw run, so that the focus read next is the final
    // one.
    settle();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus == chosenNow(), qPrintable(focus ? focus->objectName() : QStringLiteral("<none>")));
}

// The opposite of case-1: the agreement is on file here, so the sheet shows it and offers no
// button to attach one, and what stops the offset is the money.
void TestCaseTrust::offsetRefusedForTheBalance()
{
    QVERIFY(open());
    MCase *page = casePage(QStringLiteral("case-5"));
    MCaseTrustSheet *s = sheet(page, QStringLiteral("offset"));
    QVERIFY(s);
    QVERIFY(s->findChild<QWidget *>(QStringLiteral("agreementKnown")));
    QVERIFY(!s->findChild<QWidget *>(QStringLiteral("attachAgreement")));
    // The agreement's tick says in words that the file is attached, not a symbol.
    {
        const QStringList heard = SpokenMarks::heardNames(s->findChild<QWidget *>(QStringLiteral("agreementKnown")));
        QVERIFY2(heard.contains(QStringLiteral("צורף")), qPrintable(heard.join(u'|')));
        QCOMPARE(SpokenMarks::markedNames(s), QStringList());
    }
    // 500 is asked for while the case holds 0 for fees and expenses. The sheet knows this from the
    // loaded case and refuses by itself, so no request is recorded.
    type(s, QStringLiteral("offsetAmount"), QStringLiteral("500"));
    s->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    QCOMPARE(s->findChild<MText *>(QStringLiteral("trustError"))->text(),
             QStringLiteral("בכסף לשכר טרחה ולהוצאות \u200E₪0 בלבד"));
    QCOMPARE(f->count("POST", "/api/cases/case-5/trust"), 0);
}

void TestCaseTrust::reverseAndConfirmation()
{
    QVERIFY(open());
    QStringList offered;
    // Answers for the save panel with a fixed path and keeps the name the program proposed, which
    // is compared later.
    FilePanels::hooks().saveAt = [this, &offered](const QString &name) {
        offered.append(name);
        return files.filePath(QStringLiteral("ack.pdf"));
    };
    // A deposit cancelled takes its money out of the trust again: the case holds its
    // first deposit of 15,000 whole once 3,000 more came in for the court fee it paid.
    Async::waitFor(f->api->client<CasesApi>().caseTrust(
        QStringLiteral("case-1"), obj({{"kind", "deposit"}, {"amount", "3000"}, {"purpose", "fees"}, {"key", "tst-deposit"}})));
    // The page is built only after the extra deposit was recorded through the API, so its first
    // reading of the case already has that money in it.
    MCase *page = casePage(QStringLiteral("case-1"));
    QVERIFY(until([&] { return page->model().lcase().has_value() && f->server.waitForIdle(); }));
    const QList<CaseMove> &moves = page->model().lcase()->moves;
    // The amount is part of the search because the case now has at least two deposits, and the
    // 3,000 just added is not the one to cancel.
    const auto first = std::find_if(moves.cbegin(), moves.cend(),
                                    [](const CaseMove &m) { return m.kind == u"deposit" && m.amount == Decimal(15000); });
    QVERIFY(first != moves.cend());
    // A copy, not a reference: the cancellation makes the page read the case again, and the list
    // that the iterator points into does not have to survive that. The id is needed afterwards.
    const CaseMove deposit = *first;
    QCOMPARE(deposit.kind, QStringLiteral("deposit"));
    // A single movement has a sheet of its own, opened by setLineMove() and found under
    // moveShown(), not under sheetShown().
    page->model().setLineMove(deposit);
    auto *s = qobject_cast<MCaseTrustLineSheet *>(page->moveShown());
    QVERIFY(s);
    QCOMPARE(s->findChild<MAmount *>(QStringLiteral("moveAmount"))->text(), QStringLiteral("\u200E+₪15,000"));
    // The confirmation through the hooked save panel, under its fixed name.
    s->findChild<MBtn *>(QStringLiteral("moveAck"))->click();
    // The click only starts the download; the file turns up later, so its existence is awaited.
    QVERIFY(until([&] { return QFile::exists(files.filePath(QStringLiteral("ack.pdf"))); }));
    QCOMPARE(offered, QStringList{QStringLiteral("אישור הפקדה.pdf")});
    // A reason of blanks is refused, nothing sent.
    type(s, QStringLiteral("moveWhy"), QStringLiteral("  \t "));
    s->findChild<MBtn *>(QStringLiteral("moveReverse"))->click();
    QCOMPARE(s->findChild<MText *>(QStringLiteral("moveError"))->text(), QStringLiteral("יש לכתוב את סיבת הביטול"));
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(s->findChild<MText *>(QStringLiteral("moveError")))->role(), QAccessible::Notification);
    // The movement's id is part of the path, hence the wildcard. The zero covers the refused
    // reason of blanks, and makes first() below the request with the real one.
    QCOMPARE(f->count("POST", "/api/case-trust/*"), 0);
    type(s, QStringLiteral("moveWhy"), QStringLiteral("  הופקד בטעות "));
    s->findChild<MBtn *>(QStringLiteral("moveReverse"))->click();
    QVERIFY(until([&] { return page->moveShown() == nullptr; }));
    QVERIFY(toastIs(*app, QStringLiteral("נוספה שורה נגדית")));
    const RecordedRequest sent = f->server.requestsTo("POST", "/api/case-trust/*").first();
    QCOMPARE(parsed(sent.body).text("reason"), QStringLiteral("הופקד בטעות"));
    // The newest movement stands first, so the counter entry heads the list. The cancelled deposit
    // is not removed but stays further down, marked as reversed.
    QCOMPARE(page->model().lcase()->moves.first().kind, QStringLiteral("reverse"));
    // The cancelled deposit: read-only, no confirmation link.
    CaseMove gone;
    // Found by id, since the counter entry has shifted the other movements' places in the list.
    for (const CaseMove &mv : page->model().lcase()->moves)
        if (mv.id == deposit.id)
            gone = mv;
    QVERIFY(gone.reversed);
    page->model().setLineMove(gone);
    s = qobject_cast<MCaseTrustLineSheet *>(page->moveShown());
    QVERIFY(!s->findChild<MBtn *>(QStringLiteral("moveReverse")));
    QVERIFY(!s->findChild<MBtn *>(QStringLiteral("moveAck")));
}

void TestCaseTrust::registerMarkCsvAndOpen()
{
    QVERIFY(open());
    QStringList offered;
    FilePanels::hooks().saveAt = [this, &offered](const QString &name) {
        offered.append(name);
        return files.filePath(QStringLiteral("register.csv"));
    };
    router->go(MScreen(MScreen::Kind::caseTrust));
    auto *p = new MCaseTrust(*app, *router);
    shown.reset(p);
    p->resize(1100, 1400);
    p->show();
    // The card appears once the book has been read, which is what allows the optional book to be
    // dereferenced next.
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("checkCard")) != nullptr; }));
    const TrustBook &book = *p->model().book();
    QVERIFY(!book.rows.isEmpty());
    QCOMPARE(p->findChild<MText *>(QStringLiteral("accountLine"))->text(),
             QStringLiteral("עוד לא נכתב חשבון הנאמנות של המשרד"));
    // Every movement, newest first, with its sign, amount and balance.
    auto *moves = p->findChild<MCaseRowList *>(QStringLiteral("movesList"));
    QVERIFY(moves);
    QCOMPARE(moves->count(), book.rows.size());
    // The book runs from oldest to newest and the list the other way round. With five movements,
    // list row 0 is book row 4 and list row 4 is book row 0.
    for (qsizetype i = 0; i < moves->count(); ++i) {
        const RegisterRow &r = book.rows.at(book.rows.size() - 1 - i);
        const MCaseRowSpec row = moves->row(i);
        QCOMPARE(row.title, registerTitle(r));
        QCOMPARE(row.sub, registerSub(r));
        QCOMPARE(*row.amount, registerAmount(r));
        QCOMPARE(*row.note, lwFill(QStringLiteral("יתרה בתיק {0}"), lwAmount(r.balance)));
    }
    // A balance that differs: the red line, no button; the exact total: the mark.
    auto *bal = p->findChild<MField *>(QStringLiteral("checkBal"));
    // A balance of 1 does not match the cases' total, so the line must show a difference and the
    // button must stay hidden.
    bal->edit()->setText(QStringLiteral("1"));
    Q_EMIT bal->edit()->textEdited(QStringLiteral("1"));
    QVERIFY(p->findChild<MText *>(QStringLiteral("checkDiff"))->text().contains(u"בודקים"));
    QVERIFY(!p->findChild<MBtn *>(QStringLiteral("checkMark"))->isVisible());
    // The tick of a difference of nothing shows only then, drawn apart from the
    // line's words, which say the state themselves: a reader hears no symbol.
    const auto diffTick = [&]() -> MMark * {
        auto *line = p->findChild<QWidget *>(QStringLiteral("checkDiffLine"));
        return line ? line->findChild<MMark *>() : nullptr;
    };
    // The tick is there from the start and merely hidden; a missing one would fail here too.
    QVERIFY(diffTick() && !diffTick()->isVisible());
    // Taken from the book rather than written as a number, so the test follows the demo's data.
    // The same text is typed into the field and later expected in the request as bankBalance.
    const QString total = book.check->casesTotal.normalized().toString();
    bal = p->findChild<MField *>(QStringLiteral("checkBal"));
    bal->edit()->setText(total);
    Q_EMIT bal->edit()->textEdited(total);
    auto *mark = p->findChild<MBtn *>(QStringLiteral("checkMark"));
    QVERIFY(mark->isVisible());
    QVERIFY(diffTick() && diffTick()->isVisible());
    QVERIFY(p->findChild<MText *>(QStringLiteral("checkDiff"))->text().contains(u"מתאימים"));
    QCOMPARE(SpokenMarks::markedNames(p), QStringList());
    mark->click();
    // This line replaces waiting for the toast: it turns up only once the check has been recorded,
    // and the tick is then looked for beside it, under the same parent.
    QVERIFY(until([&] { return p->findChild<MText *>(QStringLiteral("checkMarked")) != nullptr; }));
    auto *markedLine = p->findChild<MText *>(QStringLiteral("checkMarked"));
    QVERIFY(markedLine->text().startsWith(u"הותאם"));
    QVERIFY(markedLine->parentWidget()->findChild<MMark *>());
    QCOMPARE(SpokenMarks::markedNames(p), QStringList());
    QVERIFY(app->toast() && app->toast()->text.endsWith(u"סומן כמותאם"));
    QCOMPARE(parsed(f->server.requestsTo("POST", "/api/cases/trust-check").first().body).text("bankBalance"), total);
    // The accountant's CSV through the hooked save panel, under its fixed name.
    p->findChild<MBtn *>(QStringLiteral("registerCsv"))->click();
    QVERIFY(until([&] { return QFile::exists(files.filePath(QStringLiteral("register.csv"))); }));
    QCOMPARE(offered, QStringList{QStringLiteral("ספר פיקדונות.csv")});
    // Cells a spreadsheet would run reach the file as text, as in every export;
    // amounts stay numbers.
    const QByteArray hostile = "\xEF\xBB\xBF" + QStringLiteral("תאריך,תיק,לקוח,סוג,סכום,יתרה\n").toUtf8()
                               + "\"=HYPERLINK(\"\"https://x.example\"\")\",+972501234567,-2+3,@SUM(A1),\"-120.50\",300\n";
    // The export above was answered by the demo itself; this one reply is put in the queue for the
    // next request of that address, so the second click gets the prepared cells.
    f->server.queue("GET", "/api/cases/register?format=csv",
                    {ScriptedReply::bytes(200, hostile, "text/csv; charset=utf-8")});
    // Without this the wait below would be satisfied at once by the file of the first export, and
    // the old content would be read.
    QFile::remove(files.filePath(QStringLiteral("register.csv")));
    p->findChild<MBtn *>(QStringLiteral("registerCsv"))->click();
    QVERIFY(until([&] { return QFile::exists(files.filePath(QStringLiteral("register.csv"))); }));
    QFile saved(files.filePath(QStringLiteral("register.csv")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    QVERIFY(written.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are the byte order mark, checked just above. They are skipped so that
    // they do not become part of the first cell.
    const QList<QStringList> rows = CsvReading::rows(QString::fromUtf8(written.mid(3)));
    QCOMPARE(rows.size(), 2);
    // A cell that begins with =, +, - or @ is written as ="…" with its inner quotes doubled, so a
    // spreadsheet shows it as text. Thus -2+3 is wrapped, and so is the phone number with its plus
    // sign, while -120.50 is a plain negative number and stays as it was.
    QCOMPARE(rows[1], (QStringList{QStringLiteral("=\"=HYPERLINK(\"\"https://x.example\"\")\""),
                                   QStringLiteral("=\"+972501234567\""), QStringLiteral("=\"-2+3\""),
                                   QStringLiteral("=\"@SUM(A1)\""), QStringLiteral("-120.50"),
                                   QStringLiteral("300")}));
    // A case's row opens its page on the client-money tab.
    auto *cases = p->findChild<MCaseRowList *>(QStringLiteral("byCaseList"));
    QVERIFY(cases);
    // Fetched again, because marking the balance may have replaced the book that the earlier
    // reference was taken from.
    const TrustBook &marked = *p->model().book();
    QCOMPARE(cases->count(), marked.byCase.size());
    const auto one = std::find_if(marked.byCase.cbegin(), marked.byCase.cend(),
                                  [](const TrustByCase &c) { return c.caseId == u"case-1"; });
    QVERIFY(one != marked.byCase.cend());
    // List rows follow the order of byCase, so the position in the book serves as the row number.
    const qsizetype at = one - marked.byCase.cbegin();
    QCOMPARE(cases->row(at).title, one->clientName);
    // The row is no widget of its own, so the click is aimed at the middle of its rectangle within
    // the list.
    QTest::mouseClick(cases, Qt::LeftButton, {}, cases->rowRect(at).center());
    QCOMPARE(router->current().top(), MScreen::lcase(QStringLiteral("case-1")));
    // Nothing in this test has set the tab before, so its value comes from the click on the row.
    QCOMPARE(AppStores::of(*app).cases().shared().tab(), std::optional<QString>(QStringLiteral("trust")));
}

void TestCaseTrust::trustAccountSaved()
{
    QVERIFY(open());
    auto *p = new MCaseTrust(*app, *router);
    shown.reset(p);
    p->resize(1100, 1200);
    p->show();
    QVERIFY(until([&] { return p->findChild<MBtn *>(QStringLiteral("accountEdit")) != nullptr; }));
    // The button reads as an addition because the office has no trust account written down yet.
    QCOMPARE(p->findChild<MBtn *>(QStringLiteral("accountEdit"))->title(), QStringLiteral("הוספה"));
    p->findChild<MBtn *>(QStringLiteral("accountEdit"))->click();
    MSheet *sheet = p->accountShown();
    QVERIFY(sheet);
    auto *bank = sheet->findChild<MSelect *>(QStringLiteral("accountBank"));
    const auto banks = bank->options();
    // 19 choices: an empty one first, which stands for no bank chosen, and the 18 bank codes
    // compared below.
    QCOMPARE(banks.size(), 19);
    QCOMPARE(banks.first().first, QString());
    QStringList codes;
    // mid(1) leaves out the empty choice. The joined text fixes both the set of codes and their
    // ascending order, so adding a bank means changing the count and this list.
    for (const auto &o : banks.mid(1))
        codes.append(o.first);
    QCOMPARE(codes.join(u','), QStringLiteral("4,9,10,11,12,13,14,17,18,20,22,23,26,31,34,46,52,54"));
    bank->setValue(QStringLiteral("12"));
    // The blank and the tab around the branch must not reach the server, which gets "600".
    type(sheet, QStringLiteral("accountBranch"), QStringLiteral(" 600\t"));
    type(sheet, QStringLiteral("accountNumber"), QStringLiteral("123456"));
    sheet->findChild<MBtn *>(QStringLiteral("accountSave"))->click();
    QVERIFY(until([&] { return p->accountShown() == nullptr; }));
    QVERIFY(toastIs(*app, QStringLiteral("נשמר")));
    const JObj body = parsed(f->server.requestsTo("PUT", "/api/cases/trust-account").first().body);
    QCOMPARE(body.keys(), (QStringList{"bank", "branch", "account"}));
    QCOMPARE(body.text("branch"), QStringLiteral("600"));
    // The sheet closes before the page need show the new account, so the line's text is awaited
    // rather than read once.
    QVERIFY(until([&] { return p->findChild<MText *>(QStringLiteral("accountLine"))->text().contains(u"123456"); }));
}

// Takes 24 pictures: four sheets and then two views of the register, each in two languages and in
// light and dark, so 16 and 8. All of them use the one fixture from init().
void TestCaseTrust::shots()
{
    QVERIFY(open());
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("casetrust"));
    // Layout faults are collected instead of failing at the first, so that one run reports on
    // every picture.
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and colours are set before the widgets are built, so that these come up in
            // them from the start.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            for (const auto &[id, key] : {std::pair{"case-1", "deposit"}, std::pair{"case-1", "withdraw"},
                                          std::pair{"case-5", "offset"}, std::pair{"case-1", "move"}}) {
                // The host owns the page, and both are gone at the end of the round, which is why
                // the page is not put into shown.
                QWidget host;
                ViewkitTest::pageHost(host);
                AppStores::of(*app).cases().shared().setTab(QStringLiteral("trust"));
                auto *p = new MCase(*app, *router, MScreen::lcase(QString::fromLatin1(id)), &host);
                host.resize(1200, 1000);
                p->resize(host.size());
                host.show();
                // "move" is no key of a sheet. It opens the case's newest movement instead, and
                // needs the wait that sheet() does for the others.
                if (QString::fromLatin1(key) == u"move") {
                    QVERIFY(until([&] { return p->model().lcase().has_value() && f->server.waitForIdle(); }));
                    p->model().setLineMove(p->model().lcase()->moves.first());
                    QVERIFY(p->moveShown());
                } else {
                    QVERIFY(sheet(p, QString::fromLatin1(key)));
                }
                settle();
                const QString name = u"trust-" + QString::fromLatin1(key);
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
                // The report looks at the open sheet alone, whichever of the two kinds it is,
                // while the picture takes in the whole page.
                const QString report = ViewkitTest::screenReport(p->moveShown() ? p->moveShown() : p->sheetShown(), name);
                if (!report.isEmpty())
                    faults.append(report);
            }
        }
    }
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MCaseTrust(*app, *router, &host);
            host.resize(1200, 1500);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->model().book().has_value() && f->server.waitForIdle(); }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("register"), lang, dark)));
            // Made before the account sheet is opened, so this report covers the register by
            // itself.
            const QString report = ViewkitTest::screenReport(&host, QStringLiteral("register"));
            if (!report.isEmpty())
                faults.append(report);
            p->openAccount();
            QVERIFY(p->accountShown());
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("trust-account"), lang, dark)));
            // The bank choice's first title ends with an ellipsis of its own.
            ViewkitTest::LayoutAllow choose;
            // Compared with the translated text, so the allowance holds in English as well. It
            // covers this one title; other text that is cut is still reported.
            choose.mayCut = [](const QString &text, const QWidget *) { return text == I18n::t(QStringLiteral("בחירה…")); };
            const QString sheetReport =
                ViewkitTest::screenReport(p->accountShown(), QStringLiteral("trust-account"), choose);
            if (!sheetReport.isEmpty())
                faults.append(sheetReport);
        }
    }
    // Neither init() nor cleanup() sets language or colours, so they are put back here. This comes
    // before the final check because a failing QVERIFY2 leaves the function.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCaseTrust)
#include "tst_casetrust.moc"
