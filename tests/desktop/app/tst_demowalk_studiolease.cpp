// A lease of the demo's first business "סטודיו הדגמה", walked as a new user meets
// it on the home screen: the offer "מעקב שוכרים" added turns the rentals on and
// opens the new-lease form filled from the tenant's rent invoices; with an address
// typed it is saved as a lease of the studio, not as a draft, found on its rentals
// page with its months from its start, its first month's bill paid by a receipt
// made from it, and that month paid on the rentals page and on the tenant's page.
// A month paid by a receipt from the new-document wizard, which names the month in
// its title as the editor's rent month writes it, whether the month is billed yet
// or not: in full, in part and then the rest, cancelled. A month billed by a tax
// invoice from the wizard, in the studio and in the landlord, then paid from it,
// or cancelled by a credit note and billed anew.
// A lease saved without some of its details comes back as a draft naming just
// those, in words the interface knows, in Hebrew and in English.

#include "Core/data/I18n.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/editor/EditorPaymentsPart.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Editor/Wizard/MWizType.h"
#include "Desktop/Editor/Wizard/WizTile.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Rentals/MRentalDraftBox.h"
#include "Desktop/Rentals/MRentalForm.h"
#include "Desktop/Rentals/MRentalOfferCard.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkCredit.h"
#include "tests/AppModelTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace AppTest;

namespace {

// The tenant the studio's rentals offer names, from its rent invoices.
const QString TENANT = QStringLiteral("c-demo-12");

QDateTime noonOf(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), QTimeZone("Asia/Jerusalem"));
}

RentalsApi &rentalsOf(AppModel &app)
{
    return apiCoreOf(app).client<RentalsApi>();
}

// The tenant's lease on the rentals page as its store reads it; none when the
// page holds none.
std::optional<Rental> leaseOn(const RentalsPage &page, const QString &tenant)
{
    for (const Rental &r : page.rentals) {
        if (r.clientId == tenant)
            return r;
    }
    return std::nullopt;
}

const RentalMonth *monthOf(const Rental &r, const QString &period)
{
    for (const RentalMonth &m : r.months) {
        if (m.period == period && m.kind != u"debt")
            return &m;
    }
    return nullptr;
}

QString stripOf(const Rental &r, const QString &period)
{
    for (const auto &[at, status] : r.year) {
        if (at == period)
            return status;
    }
    return QString();
}

// The month's document of the id, or none.
const RentalDoc *docIn(const RentalMonth &m, const QString &id)
{
    for (const RentalDoc &d : m.docs) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

// The month's issued document of the type, or "".
QString docOf(const RentalMonth &m, const QString &type)
{
    for (const RentalDoc &d : m.docs) {
        if (d.type == type && d.status == u"issued")
            return d.id;
    }
    return QString();
}

// The lease the rentals page reads afresh, the tenant's; none when it holds none.
std::optional<Rental> leaseNow(Fixture &f, AppModel &app)
{
    RentalsStore &store = AppStores::of(app).rentals();
    QSignalSpy reread(&store, &RentalsStore::rentalsChanged);
    store.loadRentals(true);
    if (!until([&] { return !reread.isEmpty() && f.server.waitForIdle(); }) || !settle() || !store.rentals())
        return std::nullopt;
    return leaseOn(*store.rentals(), TENANT);
}

// The month a walk pays: its lease, its period, its bill ("" for none) and whether
// it was late when the walk began.
struct MonthWalk
{
    Fixture &f;
    AppModel &app;
    QString leaseId, period, billId;
    bool late = false;
};

// Every screen tells the month as what it received: the rentals page, its strip and
// the lease's balance, the receipt among its documents (of the status) with its
// rent card, `invoices` tax invoices of the rent it took, its bill, and the
// tenant's page.
void monthAgrees(const MonthWalk &w, const QString &receipt, const Decimal &received, const QString &receiptStatus,
                 qint64 invoices)
{
    const bool full = received >= Decimal(4800);
    const QString status = full ? QStringLiteral("ok") : w.late ? QStringLiteral("late") : QStringLiteral("wait");
    const std::optional<Rental> listed = leaseNow(w.f, w.app);
    QVERIFY(listed);
    const RentalMonth *m = monthOf(*listed, w.period);
    QVERIFY(m);
    QCOMPARE(m->paid, received);
    QCOMPARE(m->status, status);
    QCOMPARE(stripOf(*listed, w.period), status);
    QCOMPARE(listed->open, w.late ? Decimal(4800) - received : Decimal(0));
    if (!receipt.isEmpty()) {
        const RentalDoc *r = docIn(*m, receipt);
        QVERIFY2(r, "the receipt is among the month's documents");
        QCOMPARE(r->status, receiptStatus);
        // The receipt's own rent card names the lease and the month.
        const RentalDocCard card = Async::waitFor(rentalsOf(w.app).rentalDoc(receipt));
        QVERIFY(card.rental);
        QCOMPARE(card.rental->id, w.leaseId);
        QCOMPARE(card.period, w.period);
    }
    // The rent it took is income on a tax invoice of the receipt, once.
    qint64 income = 0;
    for (const RentalDoc &d : m->docs)
        income += d.type == u"tax_invoice" && d.status == u"issued" ? 1 : 0;
    QCOMPARE(income, invoices);
    if (w.late) {
        const DocDetail bill = Async::waitFor(apiCoreOf(w.app).client<DocsApi>().document(w.billId));
        QCOMPARE(bill.doc.total - bill.doc.paidTotal, Decimal(4800) - received);
    }
    // The tenant's page reads the lease afresh and says the same. Its pane shows the
    // lease last read at once and reads it again as it opens (a read still on its
    // way from an earlier page may answer it): it is done once all that has run.
    MRouter router;
    MClientPage::openTab = QStringLiteral("rent");
    MClientPage page(w.app, router, MScreen::client(TENANT));
    page.resize(1100, 900);
    page.show();
    QVERIFY(until([&] {
        page.flush();
        auto *pane = page.findChild<MRentalPane *>();
        return pane && pane->model().lease().has_value() && w.f.server.waitForIdle();
    }));
    QVERIFY(settle());
    page.flush();
    const Rental shown = *page.findChild<MRentalPane *>()->model().lease();
    QVERIFY(monthOf(shown, w.period));
    QCOMPARE(monthOf(shown, w.period)->paid, received);
    QCOMPARE(monthOf(shown, w.period)->status, status);
    QCOMPARE(stripOf(shown, w.period), status);
}

// The new-document wizard for the tenant, opened by the lease pane's month button
// on the tenant's page (kept in `page`) or by "new", and its tile of the type
// pressed: the draft's id, or what went wrong ("no …").
QString wizardDraft(Fixture &f, AppModel &app, MRouter &router, std::unique_ptr<MClientPage> &page,
                    const QString &tenant, const QString &tile, bool fromPane)
{
    if (fromPane) {
        MClientPage::openTab = QStringLiteral("rent");
        page = std::make_unique<MClientPage>(app, router, MScreen::client(tenant));
        page->resize(1100, 900);
        page->show();
        // The pane draws its month's line anew as the lease comes: the button is
        // the one there once the reads are done.
        const auto monthButton = [&]() -> MBtn * {
            auto *pane = page->findChild<MRentalPane *>();
            return pane && pane->model().lease() ? pane->findChild<MBtn *>(QStringLiteral("monthAct")) : nullptr;
        };
        if (!until([&] {
                page->flush();
                return monthButton() != nullptr && f.server.waitForIdle();
            }))
            return QStringLiteral("no month button");
        page->flush();
        if (!monthButton())
            return QStringLiteral("no month button");
        monthButton()->click();
    } else {
        router.go(MScreen::wtype(tenant));
    }
    if (!until([&] { return router.current().top().kind() == MScreen::Kind::wtype; }))
        return QStringLiteral("no wizard");
    MWizType wizard(app, router, router.current().top());
    wizard.resize(1100, 900);
    wizard.show();
    if (!until([&] { return wizard.tile(tile) != nullptr; }))
        return QStringLiteral("no tile ") + tile;
    wizard.tile(tile)->click();
    if (!until([&] { return router.current().top().kind() == MScreen::Kind::editor && !router.current().top().id().isEmpty(); }))
        return QStringLiteral("no draft");
    return router.current().top().id();
}

// A receipt from the new-document wizard for the tenant, opened by the lease
// pane's month button or by "new": its receipt tile, the editor of the draft (its
// rent month fills the title by itself), the money received by transfer, issued on
// the day. The receipt's id, or what went wrong.
QString wizardReceipt(Fixture &f, AppModel &app, const QString &amount, bool fromPane, const QDate &day)
{
    const QString title = QStringLiteral("שכר דירה, דצמבר 2026");
    MRouter router;
    std::unique_ptr<MClientPage> page;
    const QString made = wizardDraft(f, app, router, page, TENANT, QStringLiteral("receipt"), fromPane);
    if (made.startsWith(u"no"))
        return made;
    const QString id = router.current().top().id();
    MEditor editorPage(app, router, router.current().top());
    editorPage.resize(1100, 1200);
    editorPage.show();
    EditorModel &editor = *editorPage.model();
    if (!until([&] {
            return editor.detail().has_value() && editor.title() == title && !editor.saving() && !editor.dirty()
                   && f.server.waitForIdle();
        }))
        return QStringLiteral("no rent title: ") + editor.title();
    if (editor.paymentsPart().editPay() < 0)
        editor.paymentsPart().openPay(0);
    editor.paymentsPart().editPayAmount(amount);
    editor.paymentsPart().commitPay();
    const EditorPaymentsPart &pays = editor.paymentsPart();
    if (!until([&] { return pays.payments().size() == 1 && pays.editPay() < 0 && !editor.saving() && !editor.dirty(); }))
        return QStringLiteral("no payment");
    editor.numberingPart().setIssueDate(LocalDate(day.year(), day.month(), day.day()));
    editor.mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor.issue());
    if (outcome.kind != EditorModel::IssueOutcome::Kind::Issued)
        return QStringLiteral("not issued: ") + outcome.text;
    return id;
}

// A tax invoice from the new-document wizard for the tenant: its tax invoice tile,
// the editor of the draft (its rent month fills the title and the rent line by
// itself), issued on the day. The invoice's id, or what went wrong.
QString wizardInvoice(Fixture &f, AppModel &app, const QString &tenant, bool fromPane, const QDate &day)
{
    const QString title = QStringLiteral("שכר דירה, דצמבר 2026");
    MRouter router;
    std::unique_ptr<MClientPage> page;
    const QString id = wizardDraft(f, app, router, page, tenant, QStringLiteral("tax_invoice"), fromPane);
    if (id.startsWith(u"no"))
        return id;
    MEditor editorPage(app, router, router.current().top());
    editorPage.resize(1100, 1200);
    editorPage.show();
    EditorModel &editor = *editorPage.model();
    if (!until([&] {
            return editor.detail().has_value() && editor.title() == title && !editor.linesPart().lines().isEmpty()
                   && !editor.saving() && !editor.dirty() && f.server.waitForIdle();
        }))
        return QStringLiteral("no rent title: ") + editor.title();
    editor.numberingPart().setIssueDate(LocalDate(day.year(), day.month(), day.day()));
    editor.mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor.issue());
    if (outcome.kind != EditorModel::IssueOutcome::Kind::Issued)
        return QStringLiteral("not issued: ") + outcome.text;
    return id;
}

// The month as the lease's pane on the tenant's page shows it: its documents (each
// "type status", in order) and what its month button offers ("kind id"); "" when
// the page shows no lease.
QString paneMonth(Fixture &f, AppModel &app, const QString &tenant, const QString &period)
{
    MRouter router;
    MClientPage::openTab = QStringLiteral("rent");
    MClientPage page(app, router, MScreen::client(tenant));
    page.resize(1100, 900);
    page.show();
    if (!until([&] {
            page.flush();
            auto *pane = page.findChild<MRentalPane *>();
            return pane && pane->model().lease().has_value() && f.server.waitForIdle();
        })
        || !settle())
        return QString();
    page.flush();
    const Rental shown = *page.findChild<MRentalPane *>()->model().lease();
    const RentalMonth *m = monthOf(shown, period);
    if (!m)
        return QStringLiteral("no month");
    QStringList docs;
    for (const RentalDoc &d : m->docs)
        docs << d.type + u' ' + d.status;
    const std::optional<MonthAction> act = monthAction(shown);
    static const char *const KINDS[] = {"openDoc", "deposit", "newDoc", "receipt"};
    return docs.join(QStringLiteral(", ")) + QStringLiteral(" · ")
           + (act ? QString::fromLatin1(KINDS[int(act->kind)]) + u' ' + act->id : QStringLiteral("no action"));
}

} // namespace

class TestDemoWalkStudioLease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup()
    {
        MClientPage::openTab.reset();
        DemoCalendar::clear();
        useLang(QStringLiteral("he"));
    }

    void leaseFromTheOffer_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << "he";
        QTest::newRow("en") << "en";
    }
    void leaseFromTheOffer()
    {
        QFETCH(QString, lang);
        // Months after the lease's start, so that its first months are late and billed.
        DemoCalendar::set(noonOf(QDate(2026, 12, 15)));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        useLang(lang);
        AppModelTest::setLang(*app, lang);
        QCOMPARE(BusinessStore::of(*app).business()->id, QString::fromLatin1(DemoService::FIRST_BUSINESS));
        QVERIFY(!BusinessStore::of(*app).rentalsOn());

        // The home's offer, added: the rentals on, the new-lease form filled from the offer.
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return home.findChild<MRentalOfferCard *>() != nullptr; }));
        home.findChild<MRentalOfferCard *>()->addButton()->click();
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::rentalForm; }));
        QVERIFY(BusinessStore::of(*app).rentalsOn());
        QCOMPARE(f.count("PUT", "/api/rentals/switch"), 1);
        MRentalForm form(*app, router, router.current().top());
        form.resize(1100, 1200);
        form.show();
        QVERIFY(until([&] {
            return form.saveButton() && form.select(QStringLiteral("client"))
                   && form.select(QStringLiteral("client"))->value() == TENANT;
        }));
        QCOMPARE(form.field(QStringLiteral("rent"))->text(), QStringLiteral("4800"));
        QCOMPARE(form.model().input().startsOn, QStringLiteral("2026-09-01"));

        // The address typed, saved: a lease, not a draft.
        form.field(QStringLiteral("address"))->setText(QStringLiteral("הרצל 12, תל אביב"));
        QVERIFY(!form.saveButton()->disabled());
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QVERIFY(until([&] { return f.count("POST", "/api/rentals") == 1 && !form.model().busy() && app->toast(); }));
        QCOMPARE(app->toast()->text, QStringLiteral("השכירות נוספה"));

        // On the studio's rentals page: the lease with its months from the first month
        // the form bills to this one, no draft of the tenant; its first month late (its
        // pay day gone by), billed for its rent.
        const QString firstMonth = f.server.requestsTo("POST", "/api/rentals").last().json().value("firstMonth").toString();
        QVERIFY(!firstMonth.isEmpty() && firstMonth >= u"2026-09" && firstMonth <= u"2026-12");
        RentalsStore &store = AppStores::of(*app).rentals();
        store.loadRentals(true);
        QVERIFY(until([&] { return store.rentals().has_value() && leaseOn(*store.rentals(), TENANT).has_value(); }));
        const Rental lease = *leaseOn(*store.rentals(), TENANT);
        QVERIFY(lease.active);
        QCOMPARE(lease.address, QStringLiteral("הרצל 12, תל אביב"));
        QCOMPARE(lease.rent, Decimal(4800));
        QStringList periods, expected;
        for (const RentalMonth &m : lease.months)
            periods.append(m.period);
        for (QDate m = QDate::fromString(firstMonth + u"-01", Qt::ISODate); m <= QDate(2026, 12, 1); m = m.addMonths(1))
            expected.append(m.toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(periods, expected);
        for (const RentalDraft &d : store.rentals()->drafts)
            QVERIFY2(d.clientId != TENANT, qPrintable(d.missText()));
        const RentalMonth *first = monthOf(lease, firstMonth);
        QVERIFY(first);
        QCOMPARE(first->status, QStringLiteral("late"));
        QCOMPARE(stripOf(lease, firstMonth), QStringLiteral("late"));
        const QString billId = docOf(*first, QStringLiteral("proforma"));
        QVERIFY(!billId.isEmpty());

        // The first month's bill is one of the studio's documents; a receipt made from
        // it and issued pays it, and the month with it.
        DocsApi &docs = apiCoreOf(*app).client<DocsApi>();
        const DocDetail bill = Async::waitFor(docs.document(billId));
        QCOMPARE(bill.doc.total, Decimal(4800));
        QList<std::pair<QString, Json>> body = followDraft(bill, QStringLiteral("receipt"), BusinessStore::of(*app).business()).entries();
        body.append({QStringLiteral("payments"),
                     JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", Decimal(4800)}, {"paidDate", QStringLiteral("2026-12-15")}})}).toJson()});
        const QString receiptId = Async::waitFor(docs.createDocument(JObj(body)));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(docs, receiptId, obj({{"issueDate", QStringLiteral("2026-12-15")}})));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));

        // Paid on the rentals page, its strip too, the receipt and its tax invoice
        // among the month's documents; the months after it still owe.
        QSignalSpy reread(&store, &RentalsStore::rentalsChanged);
        store.loadRentals(true);
        QVERIFY(until([&] { return !reread.isEmpty() && f.server.waitForIdle(); }));
        QVERIFY(settle());
        QVERIFY(leaseOn(*store.rentals(), TENANT));
        const Rental paid = *leaseOn(*store.rentals(), TENANT);
        const RentalMonth *paidMonth = monthOf(paid, firstMonth);
        QVERIFY(paidMonth);
        QCOMPARE(paidMonth->status, QStringLiteral("ok"));
        QCOMPARE(paidMonth->paid, Decimal(4800));
        QCOMPARE(stripOf(paid, firstMonth), QStringLiteral("ok"));
        QVERIFY(!docOf(*paidMonth, QStringLiteral("tax_invoice")).isEmpty());
        bool receiptThere = false;
        for (const RentalDoc &d : paidMonth->docs)
            receiptThere = receiptThere || d.id == receiptId;
        QVERIFY(receiptThere);
        for (const RentalMonth &m : paid.months) {
            if (m.period != firstMonth)
                QCOMPARE(m.status, QStringLiteral("late"));
        }

        // The tenant's page: the lease's pane with the month paid, and no draft.
        MClientPage::openTab = QStringLiteral("rent");
        MClientPage page(*app, router, MScreen::client(TENANT));
        page.resize(1100, 900);
        page.show();
        // The pane shows the lease the form kept at once, then reads it afresh.
        const QByteArray read = "/api/rentals/" + lease.id.toUtf8();
        QVERIFY(until([&] {
            page.flush();
            auto *pane = page.findChild<MRentalPane *>();
            return page.model().client().has_value() && pane && pane->model().lease().has_value()
                   && f.count("GET", read) >= 1 && f.server.waitForIdle();
        }));
        QVERIFY(settle());
        const Rental shown = *page.findChild<MRentalPane *>()->model().lease();
        QCOMPARE(shown.id, lease.id);
        QVERIFY(monthOf(shown, firstMonth));
        QCOMPARE(monthOf(shown, firstMonth)->status, QStringLiteral("ok"));
        QCOMPARE(stripOf(shown, firstMonth), QStringLiteral("ok"));
        QVERIFY(page.findChildren<MRentalDraftBox *>().isEmpty());
    }

    // A receipt from the new-document wizard for a tenant: the editor's rent month
    // names the month in the receipt's title, and the receipt issued pays that
    // month, billed or not: its bill (a month already late) paid with it, the rent
    // getting its tax invoice, on the rentals page, its strip, the tenant's page and
    // the receipt's own rent card. For less, the month owes the rest, which a second
    // receipt from the wizard pays; cancelled or voided, the month owes again.
    void receiptFromTheWizardPaysItsMonth_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("payDay");  // the 15th of December is before it: the month waits, not billed
        QTest::addColumn<bool>("fromPane"); // the wizard opened by the lease pane's month button, else by "new"
        QTest::addColumn<QString>("paid"); // empty: the month's rent
        QTest::addColumn<bool>("rest");   // the rest then paid by a second receipt from the wizard
        QTest::addColumn<QString>("undo"); // the first receipt then "cancel"led or "void"ed; empty: kept
        QTest::newRow("not billed yet, in full, he") << "he" << 20 << true << QString() << false << QString();
        QTest::newRow("not billed yet, in full, en") << "en" << 20 << true << QString() << false << QString();
        QTest::newRow("not billed yet, in part, then the rest") << "he" << 20 << false << "1800" << true << QString();
        QTest::newRow("not billed yet, in full, then cancelled") << "en" << 20 << true << QString() << false << "cancel";
        QTest::newRow("not billed yet, in full, then voided") << "he" << 20 << true << QString() << false << "void";
        QTest::newRow("late and billed, in full") << "he" << 1 << false << QString() << false << QString();
        QTest::newRow("late and billed, in part, then cancelled") << "en" << 1 << false << "2000" << false << "cancel";
        QTest::newRow("late and billed, in part, then voided") << "he" << 1 << false << "2000" << false << "void";
    }
    void receiptFromTheWizardPaysItsMonth()
    {
        QFETCH(QString, lang);
        QFETCH(int, payDay);
        QFETCH(bool, fromPane);
        QFETCH(QString, paid);
        QFETCH(bool, rest);
        QFETCH(QString, undo);
        const QDate day(2026, 12, 15);
        const QString period = QStringLiteral("2026-12");
        DemoCalendar::set(noonOf(day));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        useLang(lang);
        AppModelTest::setLang(*app, lang);
        RentalsStore &store = AppStores::of(*app).rentals();
        Async::waitFor(store.setRentalsOn(true));
        QVERIFY(BusinessStore::of(*app).rentalsOn());
        // A flat let from this month, its rent received by a receipt.
        RentalInput in;
        in.clientId = TENANT;
        in.address = QStringLiteral("הרצל 12, תל אביב");
        in.rent = QStringLiteral("4800");
        in.payDay = payDay;
        in.startsOn = QStringLiteral("2026-12-01");
        in.firstMonth = period;
        in.kind = QStringLiteral("apartment");
        in.type = QStringLiteral("receipt");
        const RentalSaved saved = Async::waitFor(rentalsOf(*app).createRental(in));
        QVERIFY(saved.rental);
        const QString leaseId = saved.rental->id;
        std::optional<Rental> before = leaseNow(f, *app);
        QVERIFY(before);
        QVERIFY(monthOf(*before, period));
        const bool late = payDay < day.day();
        QCOMPARE(monthOf(*before, period)->status, late ? QStringLiteral("late") : QStringLiteral("wait"));
        const QString billId = docOf(*monthOf(*before, period), QStringLiteral("proforma"));
        QCOMPARE(billId.isEmpty(), !late);

        // The wizard for the tenant, its receipt tile, the editor of the draft: the
        // rent month fills the title by itself; the money received by transfer.
        DocsApi &docs = apiCoreOf(*app).client<DocsApi>();
        const QString first = wizardReceipt(f, *app, paid.isEmpty() ? QStringLiteral("4800") : paid, fromPane, day);
        QVERIFY2(first.startsWith(u"d"), qPrintable(first));
        QVERIFY(f.server.waitForIdle());

        const MonthWalk walk{f, *app, leaseId, period, billId, late};
        const Decimal took = paid.isEmpty() ? Decimal(4800) : *Decimal::strict(paid);
        monthAgrees(walk, first, took, QStringLiteral("issued"), 1);
        if (QTest::currentTestFailed())
            return;
        if (rest) {
            // The rent month proposes the month still short: the second receipt pays the rest.
            const QString second = wizardReceipt(f, *app, (Decimal(4800) - took).toString(), fromPane, day);
            QVERIFY2(second.startsWith(u"d"), qPrintable(second));
            monthAgrees(walk, second, Decimal(4800), QStringLiteral("issued"), 2);
        }
        // Cancelled or voided, the receipt gives the month back what it paid.
        if (undo == u"cancel")
            Async::waitFor(docs.cancel(first, QString()));
        else if (undo == u"void")
            Async::waitFor(docs.voidReceipt(first, QStringLiteral("נרשמה בטעות")));
        if (!undo.isEmpty()) {
            QVERIFY(f.server.waitForIdle());
            monthAgrees(walk, first, Decimal(0), undo == u"void" ? QStringLiteral("void") : QStringLiteral("cancelled"), 0);
        }
    }

    // A tax invoice from the new-document wizard for a tenant's rent month (the
    // editor's rent month fills its title) bills that month, in the studio and in
    // the landlord alike: the month's own invoice on the rentals page and the lease
    // pane of the tenant's page, which then offers a receipt from it instead of a
    // second invoice; a bill the late month had is closed by it, and the lease's
    // open balance holds the rent as the invoice does, late or not. Cancelled by a
    // credit note, it leaves the month owing, billed anew from the pane's button (a
    // late month's new bill offered for its receipt). A receipt from the invoice
    // pays the month, which gets no second tax invoice.
    void invoiceFromTheWizardBillsItsMonth_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<int>("payDay"); // the 15th of December is before it: the month waits, not billed
        QTest::addColumn<bool>("fromPane");
        QTest::addColumn<bool>("credited"); // the invoice then cancelled by a credit note, the month billed anew
        const QString studio = QString::fromLatin1(DemoService::FIRST_BUSINESS);
        const QString landlord = QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
        QTest::newRow("the studio, not billed yet") << studio << 20 << true << false;
        QTest::newRow("the studio, late and billed") << studio << 1 << false << false;
        QTest::newRow("the landlord, not billed yet") << landlord << 20 << true << false;
        QTest::newRow("the landlord, late and billed") << landlord << 1 << false << false;
        QTest::newRow("the studio, not billed yet, credited") << studio << 20 << true << true;
        QTest::newRow("the landlord, not billed yet, credited") << landlord << 20 << true << true;
        QTest::newRow("the landlord, late and billed, credited") << landlord << 1 << false << true;
    }
    void invoiceFromTheWizardBillsItsMonth()
    {
        QFETCH(QString, business);
        QFETCH(int, payDay);
        QFETCH(bool, fromPane);
        QFETCH(bool, credited);
        const QDate day(2026, 12, 15);
        const QString period = QStringLiteral("2026-12");
        DemoCalendar::set(noonOf(day));
        Fixture f;
        AppModel *app = readyDemoIn(f, business);
        QVERIFY(app);
        QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
        RentalsStore &store = AppStores::of(*app).rentals();
        QString tenant = TENANT;
        if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            Async::waitFor(store.setRentalsOn(true));
            QVERIFY(BusinessStore::of(*app).rentalsOn());
        } else {
            Client fresh;
            fresh.name = QStringLiteral("סטודיו ליבנה");
            tenant = Async::waitFor(apiCoreOf(*app).client<ClientsApi>().createClient(fresh));
            QVERIFY(!tenant.isEmpty());
        }
        // An office let from this month, its rent billed on a tax invoice.
        RentalInput in;
        in.clientId = tenant;
        in.address = QStringLiteral("הרצל 12, תל אביב");
        in.rent = QStringLiteral("4800");
        in.payDay = payDay;
        in.startsOn = QStringLiteral("2026-12-01");
        in.firstMonth = period;
        in.kind = QStringLiteral("office");
        in.type = QStringLiteral("tax_invoice");
        const RentalSaved saved = Async::waitFor(rentalsOf(*app).createRental(in));
        QVERIFY(saved.rental);
        const bool late = payDay < day.day();
        const auto listed = [&]() -> std::optional<Rental> {
            QSignalSpy reread(&store, &RentalsStore::rentalsChanged);
            store.loadRentals(true);
            if (!until([&] { return !reread.isEmpty() && f.server.waitForIdle(); }) || !settle() || !store.rentals())
                return std::nullopt;
            return leaseOn(*store.rentals(), tenant);
        };
        std::optional<Rental> before = listed();
        QVERIFY(before && monthOf(*before, period));
        const QString billId = docOf(*monthOf(*before, period), QStringLiteral("proforma"));
        QCOMPARE(billId.isEmpty(), !late);
        // Before: the pane offers the month's invoice, or a receipt from its bill.
        QCOMPARE(paneMonth(f, *app, tenant, period),
                 late ? QStringLiteral("proforma issued · receipt ") + billId : QStringLiteral(" · newDoc ") + tenant);

        QString invoice = wizardInvoice(f, *app, tenant, fromPane, day);
        QVERIFY2(invoice.startsWith(u"d"), qPrintable(invoice));
        QVERIFY(f.server.waitForIdle());

        // The month is billed by it: the rentals page and the pane hold it, the bill
        // it replaces closed, and the pane offers a receipt from it.
        QString billed = (late ? QStringLiteral("proforma cancelled, ") : QString()) + QStringLiteral("tax_invoice issued");
        std::optional<Rental> after = listed();
        QVERIFY(after && monthOf(*after, period));
        const RentalMonth &m = *monthOf(*after, period);
        QStringList docs;
        for (const RentalDoc &d : m.docs)
            docs << d.type + u' ' + d.status;
        QCOMPARE(docs.join(QStringLiteral(", ")), billed);
        QCOMPARE(m.status, late ? QStringLiteral("late") : QStringLiteral("wait"));
        // Its rent is owed as the invoice is, late or not yet.
        QCOMPARE(after->open, Decimal(4800));
        QCOMPARE(paneMonth(f, *app, tenant, period),
                 billed + QStringLiteral(" · receipt ") + invoice);
        if (late) {
            const DocDetail bill = Async::waitFor(apiCoreOf(*app).client<DocsApi>().document(billId));
            QCOMPARE(bill.doc.status, QStringLiteral("cancelled"));
        }

        if (credited) {
            // Cancelled by a credit note, the invoice no longer bills the month: it
            // owes again on the rentals page, its strip and the tenant's page, whose
            // month button makes the month's invoice (or, late, a receipt from its
            // new bill) and never opens the cancelled one.
            const QString credit = WalkCredit::cancelWithCredit(*app, apiCoreOf(*app), invoice);
            QVERIFY(!credit.isEmpty());
            QVERIFY(f.server.waitForIdle());
            QCOMPARE(Async::waitFor(apiCoreOf(*app).client<DocsApi>().document(invoice)).doc.status,
                     QStringLiteral("cancelled"));
            after = listed();
            QVERIFY(after && monthOf(*after, period));
            const RentalMonth &owes = *monthOf(*after, period);
            QCOMPARE(owes.status, late ? QStringLiteral("late") : QStringLiteral("wait"));
            QCOMPARE(stripOf(*after, period), owes.status);
            QCOMPARE(after->open, late ? Decimal(4800) : Decimal(0));
            billed = (late ? QStringLiteral("proforma cancelled, ") : QString()) + QStringLiteral("tax_invoice cancelled");
            const QString rebill = docOf(owes, QStringLiteral("proforma"));
            QCOMPARE(rebill.isEmpty(), !late);
            if (late)
                billed += QStringLiteral(", proforma issued");
            QCOMPARE(paneMonth(f, *app, tenant, period),
                     billed + (late ? QStringLiteral(" · receipt ") + rebill : QStringLiteral(" · newDoc ") + tenant));
            // The month's new invoice, made from the pane's button where it offers it.
            invoice = wizardInvoice(f, *app, tenant, !late, day);
            QVERIFY2(invoice.startsWith(u"d"), qPrintable(invoice));
            QVERIFY(f.server.waitForIdle());
            billed = billed.replace(QStringLiteral("proforma issued"), QStringLiteral("proforma cancelled"))
                     + QStringLiteral(", tax_invoice issued");
            after = listed();
            QVERIFY(after && monthOf(*after, period));
            docs.clear();
            for (const RentalDoc &d : monthOf(*after, period)->docs)
                docs << d.type + u' ' + d.status;
            QCOMPARE(docs.join(QStringLiteral(", ")), billed);
            QCOMPARE(monthOf(*after, period)->status, late ? QStringLiteral("late") : QStringLiteral("wait"));
            QCOMPARE(paneMonth(f, *app, tenant, period), billed + QStringLiteral(" · receipt ") + invoice);
        }

        // A receipt from the invoice for the rent pays the month through it.
        const QString receipt = WalkCredit::receiptFromPage(*app, apiCoreOf(*app), invoice, QStringLiteral("4800"),
                                                            [&] { return f.server.waitForIdle(); });
        QVERIFY(!receipt.isEmpty());
        QVERIFY(f.server.waitForIdle());
        const std::optional<Rental> paid = listed();
        QVERIFY(paid && monthOf(*paid, period));
        QCOMPARE(monthOf(*paid, period)->status, QStringLiteral("ok"));
        QCOMPARE(monthOf(*paid, period)->paid, Decimal(4800));
        QCOMPARE(paid->open, Decimal(0));
        docs.clear();
        for (const RentalDoc &d : monthOf(*paid, period)->docs)
            docs << d.type + u' ' + d.status;
        QCOMPARE(docs.join(QStringLiteral(", ")), billed + QStringLiteral(", receipt issued"));
        const DocDetail settled = Async::waitFor(apiCoreOf(*app).client<DocsApi>().document(invoice));
        QCOMPARE(settled.doc.paidTotal, Decimal(4800));
    }

    // A lease saved without some of its details is the studio's draft naming just
    // what the form lacked, in words of the interface's language; the tenant switch
    // of a client's page (the client alone) makes a draft lacking all three.
    void draftNamesWhatIsMissing_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("startsOn");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("said");
        QTest::newRow("the tenant switch, he") << "he" << "-" << "-" << "-" << QStringList{"address", "rent", "startsOn"}
                                               << QStringLiteral("חסרים: כתובת, שכר דירה, תאריך התחלה");
        QTest::newRow("the tenant switch, en") << "en" << "-" << "-" << "-" << QStringList{"address", "rent", "startsOn"}
                                               << QStringLiteral("Missing: Address, Rent, Start date");
        QTest::newRow("no address, he") << "he" << "" << "4800" << "2026-09-01" << QStringList{"address"}
                                        << QStringLiteral("חסרים: כתובת");
        QTest::newRow("no rent or start, en") << "en" << "הרצל 12" << "" << "" << QStringList{"rent", "startsOn"}
                                              << QStringLiteral("Missing: Rent, Start date");
    }
    void draftNamesWhatIsMissing()
    {
        QFETCH(QString, lang);
        QFETCH(QString, address);
        QFETCH(QString, rent);
        QFETCH(QString, startsOn);
        QFETCH(QStringList, missing);
        QFETCH(QString, said);
        DemoCalendar::set(noonOf(QDate(2026, 12, 15)));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        useLang(lang);
        AppModelTest::setLang(*app, lang);
        RentalSaved saved;
        if (address == u"-") {
            saved = Async::waitFor(rentalsOf(*app).makeTenant(TENANT));
        } else {
            RentalInput in;
            in.clientId = TENANT;
            in.address = address;
            in.rent = rent;
            in.startsOn = startsOn;
            saved = Async::waitFor(rentalsOf(*app).createRental(in));
        }
        QVERIFY(!saved.rental);
        QVERIFY(saved.draft);
        QCOMPARE(saved.draft->missing, missing);
        QCOMPARE(saved.draft->missText(), said);
        // The draft waits on the studio's rentals page, and no lease was made.
        const RentalsPage page = Async::waitFor(rentalsOf(*app).rentals(QString()));
        QVERIFY(!leaseOn(page, TENANT));
        QStringList drafts;
        for (const RentalDraft &d : page.drafts) {
            if (d.clientId == TENANT)
                drafts.append(d.missText());
        }
        QCOMPARE(drafts, QStringList{said});
    }
};

PELVO_TEST_MAIN(TestDemoWalkStudioLease)
#include "tst_demowalk_studiolease.moc"
