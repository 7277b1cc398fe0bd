// The case form driven through its widgets over real sockets against the demo's
// law office: a new case with per-lawyer rates, the conflict check on the fake
// clock, a save refused and one accepted that lands on the case; a form from a
// suggestion and from an offer; the client searched for and made from the form,
// and the question before a save past the conflict warning; an edit route without the stored case read and
// updated; a save that ends after the user moved on; the late-reminder switch
// without "clients.edit"; and the pictures of each fee kind and of an exempt
// dealer in Hebrew and English, light and dark, under the layout check.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/ui/cases/CaseFormModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseForm.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/MConfirm.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Components/TabOrder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

using namespace ModelTest;

namespace {

// Kept as a QString so that open() can pass it to switchBusiness() and compare it with the id of
// the business that arrives.
const QString FORM_OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);

} // namespace

// Each test gets a new fixture and router from init() and starts the app itself through open(),
// which must succeed before form() is called, since form() dereferences app. child(), type() and
// choose() look for widgets by object name beneath shown, so they work on whatever form or window
// a test put there last.
class TestCaseForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void newCaseWithRatesConflictsAndSave();
    void clientSearchedAndMadeHere();
    void saveRefusedShowsTheServer();
    void suggestionWinsOverOffer();
    void editRouteReadsTheCase();
    void editRouteReadFails();
    void editRouteReadRetries();
    void saveAfterLeavingOnlyToasts();
    void remindNeedsPermission();
    void tabStaysInTheForm();
    void milestoneRemovesSayWhich();
    void shots();

private:
    bool open();
    MCaseForm *form(const QString &id);
    // Gives null when nothing is shown or no widget of that type and name exists, so tests also
    // use it to prove that a widget is absent. A null name matches the first widget of the type.
    template<class W>
    W *child(const QString &name) const
    {
        return shown ? shown->findChild<W *>(name) : nullptr;
    }
    void type(const QString &name, const QString &text);
    void choose(const QString &name, const QString &value);
    QString caseFormOf() const { return QStringLiteral("cf|"); }

    // Members are destroyed in reverse order, so the widget goes before the router and the fixture
    // goes last. cleanup() keeps the same order by hand.
    std::unique_ptr<Fixture> f;
    // Not deleted here: open() sets it from the fixture, and cleanup() sets it back to null once
    // the fixture is gone.
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    // Owns the form under test, or the whole window in tabStaysInTheForm(). In shots() it stays
    // null because the hosts there are locals, so that test searches from the form itself.
    std::unique_ptr<QWidget> shown;
};

// Runs once, before the first test. The expected titles, toasts and errors below are Hebrew
// literals, so a test that changes the language has to set it back.
void TestCaseForm::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

// The app is not started here: app stays null until the test calls open().
void TestCaseForm::init()
{
    f = std::make_unique<Fixture>();
    router = std::make_unique<MRouter>();
}

// QTest runs this after a test that failed half way too, so it can't count on how far the test
// got.
void TestCaseForm::cleanup()
{
    // The hook set by newCaseWithRatesConflictsAndSave() captures that test's locals by reference,
    // and they are gone by now.
    MConfirm::hook() = nullptr;
    // The form was built with references to the app and the router, so it goes before both. The
    // wait that follows lets requests still under way end while the app is alive.
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    app = nullptr;
}

// Returns false when the app did not start or the law office did not arrive in time, so callers
// wrap it in QVERIFY and stop there.
bool TestCaseForm::open()
{
    useMemoryDefaults();
    app = readyDemo(*f);
    if (!app)
        return false;
    BusinessStore::of(*app).switchBusiness(FORM_OFFICE);
    // The phase alone doesn't tell the old office from the new one, so the id is compared as well.
    // The business is tested for null before its id is read, because it may be missing while the
    // switch runs.
    return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == FORM_OFFICE; });
}

// Puts the route on the router, then builds and shows the form for it. An empty id means a new
// case, any other id an edit. The pointer belongs to shown and is valid until the next form() call
// or shown.reset().
MCaseForm *TestCaseForm::form(const QString &id)
{
    // The route has to be on the stack as it would be for a user, because the tests judge a save
    // by what the router shows on top afterwards.
    router->go(MScreen::caseForm(id));
    auto *p = new MCaseForm(*app, *router, MScreen::caseForm(id));
    shown.reset(p);
    p->resize(1100, 1200);
    p->show();
    return p;
}

// Replaces the whole text of the field, as one edit.
void TestCaseForm::type(const QString &name, const QString &text)
{
    auto *field = child<MField>(name);
    QVERIFY2(field, qPrintable(name));
    field->edit()->setText(text);
    // QLineEdit::setText() does not emit textEdited, which stands for typing by the user, so it is
    // emitted by hand. Without it a listener on that signal would miss the change.
    Q_EMIT field->edit()->textEdited(text);
}

// Takes the option's value, such as a client id, and not the title the user sees.
void TestCaseForm::choose(const QString &name, const QString &value)
{
    auto *select = child<MSelect>(name);
    QVERIFY2(select, qPrintable(name));
    select->setValue(value);
}

void TestCaseForm::newCaseWithRatesConflictsAndSave()
{
    QVERIFY(open());
    // Made before the form, so that the delay of the conflict check is counted on this clock from
    // the start and moves with advance().
    FakeClock clock;
    // Clears any case stored for editing, so that the form starts blank.
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QString());
    // Three lawyers: one rate row for the first, at the case's (empty) rate.
    QVERIFY(until([&] { return child<MField>(QStringLiteral("rate:0")) != nullptr; }));
    // With a single lawyer there is no remove button. It appears on the first row once a second
    // lawyer is added, which is checked further down.
    QVERIFY(!child<QWidget>(QStringLiteral("rateRemove:0")));
    QCOMPARE(child<MSelect>(QStringLiteral("cfUnit"))->value(), QStringLiteral("6"));
    // A blank form asks nothing about conflicts.
    clock.advance(std::chrono::milliseconds(500));
    // 500 ms is more than the 450 ms delay, so a count of zero means that the blank form asked
    // nothing, not that it was still waiting.
    settle();
    QCOMPARE(f->count("GET", "/api/cases/conflicts"), 0);
    QVERIFY(!p->model().canSave());
    QVERIFY(child<MBtn>(QStringLiteral("cfSave"))->disabled());

    type(QStringLiteral("cfName"), QStringLiteral("כהן נ׳ עיריית בת ים"));
    // More than five options means that the office's clients have arrived. The placeholder is
    // there as the first option.
    QVERIFY(until([&] { return child<MSelect>(QStringLiteral("cfClient"))->options().size() > 5; }));
    const auto clients = child<MSelect>(QStringLiteral("cfClient"))->options();
    QCOMPARE(clients.first().second, QStringLiteral("בחירת לקוח"));
    bool archived = false;
    for (const auto &o : clients)
        archived = archived || o.first == u"c-law-old";
    QVERIFY(!archived); // an archived client is not offered to a new case
    choose(QStringLiteral("cfClient"), QStringLiteral("c-law-case-1"));
    // Typed letter by letter: one request, 450 ms after the last change.
    const QString opposing = QStringLiteral("עיריית חולון");
    // Every step moves the clock 100 ms, less than the 450 ms delay, so each letter starts the
    // wait again. The 12 letters take 1200 ms together, yet no request may have gone out by the
    // end.
    for (qsizetype i = 1; i <= opposing.size(); ++i) {
        type(QStringLiteral("cfOpposing"), opposing.left(i));
        clock.advance(std::chrono::milliseconds(100));
    }
    settle();
    QCOMPARE(f->count("GET", "/api/cases/conflicts"), 0);
    // The loop already let 100 ms pass after the last letter, so these 400 make 500 ms and take
    // the check past its 450 ms.
    clock.advance(std::chrono::milliseconds(400));
    QVERIFY(until([&] { return child<QWidget>(QStringLiteral("cfConflicts")) != nullptr; }));
    QCOMPARE(f->count("GET", "/api/cases/conflicts"), 1);
    const RecordedRequest asked = f->server.requestsTo("GET", "/api/cases/conflicts").first();
    // The one request carries the full text and not a prefix from the middle of the typing. Its
    // case parameter is empty because a new case has no id to leave out.
    QCOMPARE(asked.queryItem(QStringLiteral("opposing")), opposing);
    QVERIFY(asked.target.endsWith("&case="));
    QVERIFY(p->model().conflicts().first().kind == u"opposing_client");

    // The first lawyer's rate, then a second lawyer at that rate.
    type(QStringLiteral("rate:0"), QStringLiteral("1,200"));
    // The thousands comma is dropped on the way to the model: "1,200" becomes "1200". The first
    // lawyer's row also sets the rate of the case itself.
    QCOMPARE(p->model().input().rate, QStringLiteral("1200"));
    child<QAbstractButton>(QStringLiteral("addLawyer"))->click();
    auto *pick = child<MCaseChoice>(QStringLiteral("lawyerPick"));
    QVERIFY(pick);
    QVERIFY(pick->pick(QStringLiteral("u-law-3")));
    QVERIFY(child<MField>(QStringLiteral("rate:1")));
    // A lawyer added now starts at the case's rate, 1200, and not at an empty one.
    QCOMPARE(child<MField>(QStringLiteral("rate:1"))->text(), QStringLiteral("1200"));
    QVERIFY(child<QWidget>(QStringLiteral("rateRemove:0")));
    // A reader on a rate's remove hears whose rate it removes.
    for (const QString &at : {QStringLiteral("0"), QStringLiteral("1")}) {
        // The first text in a rate row is taken as what names its lawyer, and the remove button's
        // accessible description must equal it. Otherwise two remove buttons would sound alike.
        const QString whose = child<QWidget>(u"rateRow:" + at)->findChild<MText *>()->shown();
        const QString told = QAccessible::queryAccessibleInterface(child<QWidget>(u"rateRemove:" + at))->text(QAccessible::Description);
        QVERIFY2(!whose.isEmpty() && told == whose, qPrintable(whose + u'|' + told));
    }
    // Only the second row changes. The request body checked below still has 1200 as the rate of
    // the case, beside two entries in rates.
    type(QStringLiteral("rate:1"), QStringLiteral("800"));
    QVERIFY(p->model().canSave());

    // Past the conflict warning the form asks first: "no" keeps the form and sends nothing.
    QStringList questions;
    bool yes = false;
    // The hook answers in place of the dialog, within the click, so questions can be compared
    // right after it. It reads yes by reference, so setting yes to true later changes the answer
    // without a new hook.
    MConfirm::hook() = [&](QWidget *, const QString &message, const QString &) {
        questions.append(message);
        return yes;
    };
    child<MBtn>(QStringLiteral("cfSave"))->click();
    QCOMPARE(questions, QStringList{QStringLiteral("נמצא ניגוד עניינים אפשרי. לשמור את התיק בכל זאת?")});
    // Gives a request sent in spite of the "no" time to reach the server, so that the zero count
    // below means something.
    settle();
    QCOMPARE(f->count("POST", "/api/cases"), 0);
    QVERIFY(!p->model().busy());
    yes = true;
    child<MBtn>(QStringLiteral("cfSave"))->click();
    QCOMPARE(questions.size(), 2);
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::lcase; }));
    QVERIFY(toastIs(*app, QStringLiteral("התיק נשמר")));
    QCOMPARE(f->count("POST", "/api/cases"), 1);
    const QString id = router->current().top().id();
    QVERIFY(id.startsWith(u"case-new-"));
    // After the save the store holds the new case as its current one, nothing is left for editing,
    // and there is no case list, so one read earlier can't stand without the new case.
    QCOMPARE(AppStores::of(*app).cases().shared().one()->id, id);
    QVERIFY(!AppStores::of(*app).cases().shared().edit());
    QVERIFY(!AppStores::of(*app).cases().cases());
    const JObj body = parsed(f->server.requestsTo("POST", "/api/cases").first().body);
    QCOMPARE(body.text("name"), QStringLiteral("כהן נ׳ עיריית בת ים"));
    QCOMPARE(body.text("rate"), QStringLiteral("1200"));
    // The test never chose a fee document, so this is the form's default reaching the server.
    QCOMPARE(body.text("feeDoc"), QStringLiteral("proforma"));
    QCOMPARE(body.arr("rates").size(), 2);
    // Going back does not return to the form.
    QCOMPARE(router->current().stack.count(MScreen::caseForm(QString())), 0);
}

// The client card's search narrows the choice as the editor's does, keeping the
// chosen client; "+ לקוח חדש" opens the new-client sheet, whose client joins the
// choice chosen, is saved with the case and is on the office's clients list.
void TestCaseForm::clientSearchedAndMadeHere()
{
    QVERIFY(open());
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QString());
    auto *client = child<MSelect>(QStringLiteral("cfClient"));
    QVERIFY(until([&] { return client->options().size() > 5; }));
    // The full count, compared again once the search is emptied.
    const qsizetype all = client->options().size();
    const auto titles = [&] {
        QStringList out;
        for (const auto &o : client->options())
            out.append(o.second);
        return out;
    };
    type(QStringLiteral("cfClientSearch"), QStringLiteral("כהן"));
    // The placeholder is not filtered out by the search: "כהן" leaves it and the one matching
    // client.
    QCOMPARE(titles(), (QStringList{QStringLiteral("בחירת לקוח"), QStringLiteral("משה כהן")}));
    choose(QStringLiteral("cfClient"), QStringLiteral("c-law-case-1"));
    type(QStringLiteral("cfClientSearch"), QStringLiteral("ברק"));
    QVERIFY(titles().contains(QStringLiteral("משה כהן"))); // the chosen client stays offered
    QVERIFY(titles().contains(QStringLiteral("יעל ברק")));
    QCOMPARE(client->value(), QStringLiteral("c-law-case-1"));
    type(QStringLiteral("cfClientSearch"), QString());
    QCOMPARE(client->options().size(), all);

    type(QStringLiteral("cfClientSearch"), QStringLiteral("רון אלקיים"));
    auto *fresh = child<QAbstractButton>(QStringLiteral("cfNewClient"));
    QVERIFY(fresh && fresh->isVisible());
    fresh->click();
    // The sheet is looked up by type alone, with a null name. It is found beneath the form, so it
    // is open as soon as the click returns.
    auto *sheet = child<MNewClientSheet>(QString());
    QVERIFY(sheet);
    QCOMPARE(sheet->fields().name, QStringLiteral("רון אלקיים")); // the search becomes its name
    sheet->save();
    // The sheet goes away after its save, so its pointer must not be used from here on.
    QVERIFY(until([&] { return !child<MNewClientSheet>(QString()); }));
    // The client chosen earlier is still in the model, so waiting for an id that is merely not
    // empty would pass before the new client was made.
    QVERIFY(until([&] { return !p->model().input().clientId.isEmpty() && p->model().input().clientId != u"c-law-case-1"; }));
    const QString made = p->model().input().clientId;
    QCOMPARE(client->value(), made);
    QCOMPARE(client->currentTitle(), QStringLiteral("רון אלקיים"));
    // The search is emptied along with the choice. Left in place, it would keep the list narrowed.
    QCOMPARE(p->model().clientQuery(), QString());
    type(QStringLiteral("cfName"), QStringLiteral("ייעוץ שוטף"));
    type(QStringLiteral("rate:0"), QStringLiteral("500"));
    QVERIFY(p->model().canSave());
    // No opposing party was typed, so no conflict question is expected and no confirm hook is set.
    child<MBtn>(QStringLiteral("cfSave"))->click();
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::lcase; }));
    QCOMPARE(parsed(f->server.requestsTo("POST", "/api/cases").first().body).text("clientId"), made);
    // Asks the server again instead of looking at the form's own options, which could hold the
    // client without the office having it.
    const QList<Client> listed = Async::waitFor(apiOf<ClientsApi>(*app).clients());
    QVERIFY(std::any_of(listed.cbegin(), listed.cend(), [&](const Client &c) { return c.id == made; }));
}

void TestCaseForm::saveRefusedShowsTheServer()
{
    QVERIFY(open());
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QString());
    QVERIFY(until([&] { return child<MSelect>(QStringLiteral("cfClient"))->options().size() > 5; }));
    // The client already has a case of this name: refused.
    type(QStringLiteral("cfName"), QStringLiteral("כהן נ׳ עיריית חולון"));
    choose(QStringLiteral("cfClient"), QStringLiteral("c-law-case-1"));
    // Changes the fee kind, and with it what canSave() asks for: a retainer needs both a monthly
    // amount and monthly hours, as the two checks around the hours show.
    child<MCaseChoice>(QStringLiteral("cfKinds"))->pick(QStringLiteral("retainer"));
    type(QStringLiteral("cfRetainerAmount"), QStringLiteral("6500"));
    QVERIFY(!p->model().canSave()); // no monthly hours yet
    type(QStringLiteral("cfRetainerHours"), QStringLiteral("10"));
    QVERIFY(p->model().canSave());
    child<MBtn>(QStringLiteral("cfSave"))->click();
    // Waits for both: the error has to be there and the save has to be over, since the button is
    // checked for not being busy below.
    QVERIFY(until([&] { return !p->model().busy() && p->model().error(); }));
    auto *error = child<MText>(QStringLiteral("cfError"));
    QCOMPARE(error->text(), QStringLiteral("כבר יש ללקוח תיק בשם הזה."));
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(error)->role(), QAccessible::Notification);
    QVERIFY(error->isVisible());
    // A refusal leaves the user on the form with what was typed, so that the name can be corrected
    // and sent again.
    QCOMPARE(router->current().top(), MScreen::caseForm(QString()));
    QVERIFY(!child<MBtn>(QStringLiteral("cfSave"))->busy());
    // Corrected and saved again.
    type(QStringLiteral("cfName"), QStringLiteral("ליווי הסכם פשרה"));
    child<MBtn>(QStringLiteral("cfSave"))->click();
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::lcase; }));
}

void TestCaseForm::suggestionWinsOverOffer()
{
    QVERIFY(open());
    CaseSuggest s;
    s.clientId = QStringLiteral("c-law-case-3");
    s.caseName = QStringLiteral("ייעוץ שוטף");
    s.feeKind = QStringLiteral("retainer");
    s.retainerAmount = Decimal::strict(u"4200");
    // A suggested rate of zero counts as no rate: the rate field is expected to be empty, not "0".
    s.rate = Decimal::strict(u"0");
    CaseOffer o;
    o.clientId = QStringLiteral("c-law-case-5");
    o.feeKind = QStringLiteral("hourly");
    o.rate = QStringLiteral("550");
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    // The suggestion and the offer wait in the store together, for different clients, so the
    // client id tells which of them the form took.
    AppStores::of(*app).cases().shared().setSuggest(s);
    AppStores::of(*app).cases().shared().setPrefill(o);
    MCaseForm *p = form(QString());
    // Checked without waiting: the form takes the suggestion while it is being built.
    QCOMPARE(child<MField>(QStringLiteral("cfName"))->text(), QStringLiteral("ייעוץ שוטף"));
    QCOMPARE(child<MField>(QStringLiteral("cfRetainerAmount"))->text(), QStringLiteral("4200"));
    QVERIFY(child<MField>(QStringLiteral("cfRate"))->text().isEmpty());
    // Taken once and removed, so the same suggestion can't fill a second form.
    QVERIFY(!AppStores::of(*app).cases().shared().suggest());
    QVERIFY(AppStores::of(*app).cases().shared().prefill()); // the offer waits
    QCOMPARE(p->model().input().clientId, QStringLiteral("c-law-case-3"));
    // The next new form takes the offer.
    MCaseForm *q = form(QString());
    // form() has replaced the first form, so p must not be used from here on.
    QCOMPARE(q->model().input().clientId, QStringLiteral("c-law-case-5"));
    QCOMPARE(q->model().input().rate, QStringLiteral("550"));
    QVERIFY(!AppStores::of(*app).cases().shared().prefill());
}

void TestCaseForm::editRouteReadsTheCase()
{
    QVERIFY(open());
    FakeClock clock;
    // With no case stored for editing, the form has to read the case by the id in its route.
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QStringLiteral("case-9"));
    QVERIFY(child<QWidget>(QStringLiteral("MLoading")) || p->model().loading());
    QVERIFY(until([&] { return child<MField>(QStringLiteral("cfName")) != nullptr; }));
    QCOMPARE(child<MField>(QStringLiteral("cfName"))->text(), QStringLiteral("שמעוני נ׳ שמעוני"));
    // The base is there once the case has been read. The save below then goes out as a PUT to that
    // case and not as a POST.
    QVERIFY(p->model().base());
    // The case's own id goes with the check: no conflict with itself.
    clock.advance(std::chrono::milliseconds(450));
    QVERIFY(until([&] { return f->count("GET", "/api/cases/conflicts") == 1; }));
    QVERIFY(f->server.requestsTo("GET", "/api/cases/conflicts").first().target.endsWith("&case=case-9"));
    type(QStringLiteral("cfCourt"), QStringLiteral("בית המשפט לענייני משפחה"));
    child<MBtn>(QStringLiteral("cfSave"))->click();
    QVERIFY(until([&] { return router->current().top() == MScreen::lcase(QStringLiteral("case-9")); }));
    QCOMPARE(f->count("POST", "/api/cases"), 0);
    QCOMPARE(f->count("PUT", "/api/cases/case-9"), 1);
    QCOMPARE(AppStores::of(*app).cases().shared().one()->court, QStringLiteral("בית המשפט לענייני משפחה"));
}

void TestCaseForm::editRouteReadFails()
{
    QVERIFY(open());
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QStringLiteral("case-none"));
    QVERIFY(until([&] { return p->model().readError().has_value(); }));
    QVERIFY(shown->findChild<MError *>());
    // Without the case there is no save button, so an empty form can't be saved over a case that
    // was never read.
    QVERIFY(!child<MBtn>(QStringLiteral("cfSave")));
    QCOMPARE(f->count("POST", "/api/cases"), 0);
}

// A refused first read offers to read again; the retry fills the form and reads
// what the form offers, as a first read that went through would have.
void TestCaseForm::editRouteReadRetries()
{
    QVERIFY(open());
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    // Queued before the form is built, because the form starts reading at once. It is a single
    // reply, so the second read gets the demo's own case.
    f->server.queue("GET", "/api/cases/case-9", {ScriptedReply::error(503, QStringLiteral("unavailable"), QString())});
    MCaseForm *p = form(QStringLiteral("case-9"));
    MError *said = nullptr;
    QVERIFY(until([&] {
        // Looked up anew on each try, since the form may build the error widget at any moment of
        // the wait.
        said = shown->findChild<MError *>();
        return said && said->isVisibleTo(shown.get());
    }));
    QVERIFY(!child<MBtn>(QStringLiteral("cfSave")));
    QVERIFY2(said->retryButton(), "the refused read offers no way to read again");
    QTest::mouseClick(said->retryButton(), Qt::LeftButton);
    QVERIFY(until([&] { return child<MField>(QStringLiteral("cfName")) != nullptr; }));
    QCOMPARE(child<MField>(QStringLiteral("cfName"))->text(), QStringLiteral("שמעוני נ׳ שמעוני"));
    QVERIFY(!p->model().readError());
    QCOMPARE(f->count("GET", "/api/cases/case-9"), 2);
    // Exactly one request for the lawyers: the retry that went through reads them, and the refused
    // read adds none of its own.
    QVERIFY(until([&] { return !p->model().clients().isEmpty() && f->count("GET", "/api/cases/lawyers") == 1; }));
}

void TestCaseForm::saveAfterLeavingOnlyToasts()
{
    QVERIFY(open());
    LegalCase c;
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QStringLiteral("case-13"));
    QVERIFY(until([&] { return child<MField>(QStringLiteral("cfName")) != nullptr; }));
    // The answer is held back 300 ms, which leaves time to go to another screen while the save is
    // still under way.
    f->server.queue("PUT", "/api/cases/case-13",
                    {ScriptedReply::json(200, QByteArray(R"({"case":{"id":"case-13","name":"x"}})")).after(300)});
    child<MBtn>(QStringLiteral("cfSave"))->click();
    QVERIFY(p->model().busy());
    router->go(MScreen(MScreen::Kind::cases)); // the user moved on
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התיק נשמר")); }));
    // The store and the toast take the answer, but the router stays where the user went. A form
    // moves on to the case only if the user is still on it.
    QCOMPARE(router->current().top().kind(), MScreen::Kind::cases);
    QCOMPARE(AppStores::of(*app).cases().shared().one()->id, QStringLiteral("case-13"));
    // A form already gone: the store and the toast still take the answer.
    f->server.queue("PUT", "/api/cases/case-13",
                    {ScriptedReply::json(200, QByteArray(R"({"case":{"id":"case-13","name":"y"}})")).after(200)});
    MCaseForm *q = form(QStringLiteral("case-13"));
    QVERIFY(until([&] { return q->findChild<MBtn *>(QStringLiteral("cfSave")) != nullptr; }));
    q->findChild<MBtn *>(QStringLiteral("cfSave"))->click();
    // Destroys the form while its PUT is waiting for the 200 ms answer, so whatever handles the
    // answer can't depend on the form.
    shown.reset();
    // The toast of the first save has the same words. Without another toast in between, the wait
    // below would pass at once on the old one.
    app->toast(QStringLiteral("—"));
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התיק נשמר")); }));
    // "y" comes from the second reply, while the first had "x", so this shows that the later
    // answer was stored.
    QCOMPARE(AppStores::of(*app).cases().shared().one()->name, QStringLiteral("y"));
    Q_UNUSED(c);
}

void TestCaseForm::remindNeedsPermission()
{
    QVERIFY(open());
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QString());
    auto *remind = child<MSwitch>(QStringLiteral("cfRemind"));
    QVERIFY(remind->isOn());
    // The expectation follows the permission that the demo user has. The switch starts on, so a
    // click turns it off when allowed (!true) and leaves it on when not (!false).
    const bool may = p->model().mayRemind();
    remind->click();
    QCOMPARE(p->model().input().remind, !may);
    QCOMPARE(remind->isOn(), !may);
    // Changes a copy of the signed-in user and puts it back, so the form sees the permission go
    // while it is open.
    Me me = *app->me();
    me.permissions.remove(QStringLiteral("clients.edit"));
    AppModelTest::setMe(*app, me);
    QVERIFY(!p->model().mayRemind());
    const bool before = p->model().input().remind;
    // The click must change neither the model nor the switch itself. A switch that flipped alone
    // would show a value that is not going to be saved.
    child<MSwitch>(QStringLiteral("cfRemind"))->click();
    QCOMPARE(p->model().input().remind, before);
    QCOMPARE(child<MSwitch>(QStringLiteral("cfRemind"))->isOn(), before);
}

void TestCaseForm::tabStaysInTheForm()
{
    QVERIFY(open());
    MTabOrder::install();
    // The form beside a stand-in for the side navigation, as the window holds them.
    auto *window = new QWidget;
    // shown takes the whole window, so child() searches the form and the button beside it. The
    // form and the button are children of the window and are deleted with it.
    shown.reset(window);
    auto *row = new QHBoxLayout(window);
    auto *nav = new MBtn(QStringLiteral("ראשי"), MBtnKind::ghost, [] {}, window);
    router->go(MScreen::caseForm(QString()));
    auto *page = new MCaseForm(*app, *router, MScreen::caseForm(QString()), window);
    row->addWidget(page, 1);
    row->addWidget(nav);
    window->resize(1300, 1200);
    window->show();
    // Keyboard focus works in the active window, so the test waits for that before it sets focus
    // or sends keys.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(until([&] { return child<MField>(QStringLiteral("rate:0")) != nullptr; }));
    // Filled enough for its button to take part.
    type(QStringLiteral("cfName"), QStringLiteral("כהן נ׳ עיריית בת ים"));
    QVERIFY(until([&] { return child<MSelect>(QStringLiteral("cfClient"))->options().size() > 5; }));
    choose(QStringLiteral("cfClient"), QStringLiteral("c-law-case-1"));
    type(QStringLiteral("rate:0"), QStringLiteral("900"));
    QVERIFY(until([&] { return page->model().canSave(); }));
    QLineEdit *start = child<MField>(QStringLiteral("cfOpposingId"))->edit();
    start->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(start->hasFocus());
    auto *save = child<MBtn>(QStringLiteral("cfSave"));
    QVERIFY(save);
    bool reachedSave = false;
    bool cameBack = false;
    // The 80 presses are an upper bound: if focus never came back to the start, the loop would end
    // and the check on cameBack would fail.
    for (int press = 0; press < 80 && !cameBack; ++press) {
        // Each key goes to the widget that has focus at that moment, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        QVERIFY2(now && page->isAncestorOf(now), "Tab left the form");
        // The focus may sit on the button itself or on a widget inside it, and both count as
        // reaching it.
        reachedSave = reachedSave || now == save || save->isAncestorOf(now);
        cameBack = now == start;
    }
    QVERIFY(reachedSave);
    QVERIFY(cameBack); // round the form and back, never out to the navigation
    // One step back from the starting field must stay in the form as well.
    QTest::keyClick(start, Qt::Key_Backtab);
    QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
}

void TestCaseForm::milestoneRemovesSayWhich()
{
    QVERIFY(open());
    AppStores::of(*app).cases().shared().setEdit(std::nullopt);
    MCaseForm *p = form(QString());
    // setInput() replaces the whole input, so the copy is taken after the form's first reads are
    // over. A copy taken earlier could put older values back.
    QVERIFY(until([&] { return !p->model().lawyers().isEmpty() && f->server.waitForIdle(); }));
    CaseInput x = p->model().input();
    x.feeKind = QStringLiteral("milestones");
    x.totalFee = QStringLiteral("24000");
    // The amounts add up to the total fee: 30% of 24000 is 7200, and the second milestone holds
    // the remaining 16800 with no percentage or name.
    x.milestones = {MilestoneInput({}, QStringLiteral("הגשת כתב תביעה"), QStringLiteral("30"), QStringLiteral("7200")),
                    MilestoneInput({}, QString(), QString(), QStringLiteral("16800"))};
    p->model().setInput(x);
    // Returns "none" when the button is missing, so the comparison fails with a readable value
    // instead of a null dereference.
    const auto told = [&](const char *at) {
        QWidget *remove = child<QWidget>(u"stepRemove:" + QLatin1String(at));
        return remove ? QAccessible::queryAccessibleInterface(remove)->text(QAccessible::Description) : QStringLiteral("none");
    };
    // A reader on a milestone's remove hears which one: its number, and its name once typed.
    QVERIFY(until([&] { return child<QWidget>(QStringLiteral("stepRemove:1")) != nullptr; }));
    // The spoken number is the row's index plus one: row 0 is read as "1 · " and its name, and row
    // 1, still unnamed, as "2" with no separator.
    QCOMPARE(told("0"), QStringLiteral("1 · הגשת כתב תביעה"));
    QCOMPARE(told("1"), QStringLiteral("2"));
    type(QStringLiteral("stepTitle:1"), QStringLiteral("פסק דין"));
    QCOMPARE(told("1"), QStringLiteral("2 · פסק דין"));
}

void TestCaseForm::shots()
{
    QVERIFY(open());
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("caseform"));
    // Layout and language faults are gathered over all pictures and reported at the end, so one
    // bad screen doesn't hide the others.
    QStringList faults;
    // What the form was typed with is the user's data in any language.
    const QStringList typed{QStringLiteral("רכישת דירה, הרצל 18"), QStringLiteral("מקרקעין"),
                            QStringLiteral("עיריית חולון"), QStringLiteral("חתימה על ההסכם"),
                            QStringLiteral("רישום בטאבו")};
    const auto shoot = [&](QWidget &host, const QString &name, const QString &lang, bool dark) {
        settle();
        QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
        const QString report = ViewkitTest::screenReport(&host, name, {}, typed);
        if (!report.isEmpty())
            faults.append(report);
    };
    // Fills in the values of every fee kind at once, so the pictures differ by the chosen kind.
    // The milestones again add up to the total: 7200 + 16800 = 24000.
    const auto fill = [&](MCaseForm *p, const QString &kind) {
        CaseInput x = p->model().input();
        x.name = typed[0];
        x.clientId = QStringLiteral("c-law-case-7");
        x.field = typed[1];
        x.opposing = typed[2];
        x.feeKind = kind;
        x.retainerAmount = QStringLiteral("6500");
        x.retainerHours = QStringLiteral("10");
        x.rate = QStringLiteral("450");
        x.totalFee = QStringLiteral("24000");
        x.milestones = {MilestoneInput({}, typed[3], QStringLiteral("30"), QStringLiteral("7200")),
                        MilestoneInput({}, typed[4], QString(), QStringLiteral("16800"))};
        x.percent = QStringLiteral("25");
        x.percentMin = QStringLiteral("5000");
        p->model().setInput(x);
    };
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and palette are set before the widgets are built, so each form is made
            // under them from the start.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            for (const QString &kind : {QStringLiteral("hourly"), QStringLiteral("retainer"), QStringLiteral("milestones"),
                                        QStringLiteral("percent")}) {
                // A new host for each picture. It is the parent of the form, so both are gone at
                // the end of the round.
                QWidget host;
                ViewkitTest::pageHost(host);
                AppStores::of(*app).cases().shared().setEdit(std::nullopt);
                auto *p = new MCaseForm(*app, *router, MScreen::caseForm(QString()), &host);
                host.resize(1200, 1150);
                p->resize(host.size());
                host.show();
                QVERIFY(until([&] { return !p->model().lawyers().isEmpty() && f->server.waitForIdle(); }));
                fill(p, kind);
                // The opposing party from fill() brings up a conflict, and the picture waits for
                // it so that the warning is in every one. This loop makes 2 languages × 2 palettes
                // × 4 kinds = 16 pictures.
                QVERIFY(until([&] { return f->server.waitForIdle() && !p->model().conflicts().isEmpty(); }));
                shoot(host, u"caseform-" + kind, lang, dark);
            }
        }
    }
    // An exempt dealer: no VAT note, no fee document choice.
    BusinessStore::of(*app).changeBusiness([](Business &b) { b.entityType = QStringLiteral("osek_patur"); });
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            AppStores::of(*app).cases().shared().setEdit(std::nullopt);
            auto *p = new MCaseForm(*app, *router, MScreen::caseForm(QString()), &host);
            host.resize(1200, 1000);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return !p->model().lawyers().isEmpty() && f->server.waitForIdle(); }));
            QVERIFY(!p->findChild<QWidget *>(QStringLiteral("vatNote")));
            QVERIFY(!p->findChild<QWidget *>(QStringLiteral("cfFeeDoc")));
            // Taken with the form as it opens, without fill(): four more pictures, one for each
            // language and palette.
            shoot(host, QStringLiteral("caseform-patur"), lang, dark);
        }
    }
    // Language and palette outlive the test, and init() does not set them. They are restored
    // before the last check, because a failing QVERIFY2 returns at once.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCaseForm)
#include "tst_caseform.moc"
