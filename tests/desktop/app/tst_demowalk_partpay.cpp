// Money that does not fit one document to one payment, walked in the demo's first
// business with the pages of two open invoices of one client kept open, each as the
// screen of a tab of its own, beside the documents list and the client's page, while
// the money comes in from elsewhere (the client's picked rows, another tab's editor):
// a receipt for part of one, a second for the rest, one for both at once with more
// than they owe, and a credit note for part of one already paid in part. Each kept
// screen comes to what the server then says of the invoices (what was paid, credited
// and is left, and their status) without being opened again; the clients list, home,
// the widget's feed and the books' clients account each wait for what the step took
// off; the receipt that brought more keeps the rest on it, waiting for a tax
// invoice, and the client's general balance counts it.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkFirstList.h"
#include "desktop/app/WalkOwed.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/editor/EditorCreditPart.h"
#include "Core/ui/editor/EditorLinesPart.h"
#include "Core/ui/editor/EditorMailPart.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/editor/EditorNumberingPart.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace AppTest;
using WalkOwed::clientWaits;
using WalkOwed::lessBy;

namespace {

// 10:00 in Israel on a Tuesday in the middle of a VAT period.
const QDateTime PART_PAY_DAY(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);

// What a document's page tells of its money: each figure of its totals and its
// status chip.
QString moneyShown(const DocDetail &detail, const LocalDate &today)
{
    QStringList shown;
    for (const DocRules::TotalRow &r : DocRules::totals(detail, false, today))
        if (r.value)
            shown << r.label + u' ' + plainAmount(*r.value);
    shown << statusOf(detail.doc, today).text;
    return shown.join(QStringLiteral(" · "));
}

// What the client's page tells of what the client owes: its open charges, and the
// card's open and general balances.
QString clientShown(const ClientModel &page, const LocalDate &today)
{
    if (!page.docs() || !page.client())
        return QStringLiteral("nothing");
    const ClientDocsView view = ClientDocsView::of(*page.docs(), false, false, {}, page.client(), today.toString());
    return QStringLiteral("open %1 · card %2 · general %3")
        .arg(plainAmount(view.open), plainAmount(page.client()->openTotal.value_or(Decimal(-1))),
             plainAmount(page.client()->generalTotal.value_or(Decimal(-1))));
}

// Two open invoices in shekels of one client, nothing paid or credited of either;
// fewer when the business has none such.
QList<Doc> twoOfOneClient(DocsApi &docs)
{
    QList<Doc> two;
    const QList<Doc> listed = Async::waitFor(docs.olderDocuments(QStringLiteral("p0"))).items;
    const auto fits = [](const Doc &d) {
        return d.type == u"tax_invoice" && d.status == u"issued" && d.currency == u"ILS" && d.clientId && d.paidTotal.isZero()
               && !d.openAmount && openAmountOf(d) > Decimal(500);
    };
    for (const Doc &d : listed) {
        if (two.size() == 2 || !fits(d))
            continue;
        const auto other = std::find_if(listed.cbegin(), listed.cend(),
                                        [&](const Doc &o) { return o.id != d.id && o.clientId == d.clientId && fits(o); });
        if (other != listed.cend())
            two = {d, *other};
    }
    return two;
}

// The documents list's line of the document: what it waits for and its status.
QString listShown(const Doc *doc, const LocalDate &today)
{
    return doc ? plainAmount(openAmountOf(*doc)) + u' ' + statusOf(*doc, today).text : QStringLiteral("not listed");
}

// A receipt for the documents in their order, of one transfer of `amount`, made as
// the client's picked rows make it and issued today.
QString receiptFor(DocsApi &docs, const QList<Doc> &of, const Decimal &amount, const LocalDate &today)
{
    QList<std::pair<QString, Json>> body = DocsListActions::receiptBody(of, QStringLiteral("transfer"), today).entries();
    body.removeIf([](const std::pair<QString, Json> &e) { return e.first == u"payments"; });
    body.append({QStringLiteral("payments"),
                 JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", amount.toString()}, {"paidDate", today.toString()}})})
                     .toJson()});
    const QString id = Async::waitFor(docs.createDocument(JObj(body)));
    const DocsApi::Issued issued = Async::waitFor(issueDocument(docs, id, obj({{"issueDate", today.toString()}})));
    return issued.doc.status == u"issued" ? id : QString();
}

// The tax invoice for what the receipt has not yet invoiced, made as its row's
// action makes it and issued today; its id, empty when it was not issued.
QString invoicedFromReceipt(DocsApi &docs, const QString &receipt, const LocalDate &today)
{
    const DocDetail detail = Async::waitFor(docs.document(receipt));
    const QString id = Async::waitFor(docs.createDocument(receiptInvoiceDraft(detail, {})));
    const DocsApi::Issued issued = Async::waitFor(issueDocument(docs, id, obj({{"issueDate", today.toString()}})));
    return issued.doc.status == u"issued" ? id : QString();
}

// A credit note of ₪100 before VAT (₪118) for the invoice, made from its page in
// another tab and issued in the editor with the invoice left standing.
bool creditedInPart(AppModel &app, MRouter &router, const QString &invoice, const LocalDate &today)
{
    MDocPage page(app, router, MScreen::doc(invoice));
    page.resize(1200, 900);
    page.show();
    if (!until([&] { return page.model().detail().has_value(); }))
        return false;
    QSignalSpy drafted(&page.model(), &DocModel::draftMade);
    page.creditDoc(*page.model().detail());
    if (!until([&] { return !drafted.isEmpty(); }))
        return false;
    auto editor = std::make_shared<EditorModel>(app, drafted.first().first().toString());
    editor->start();
    if (!until([&] { return editor->detail().has_value(); }))
        return false;
    if (!WalkCredit::oneHundredOnly(*editor, QStringLiteral("Returned item")))
        return false;
    editor->creditPart().setCreditReason(QStringLiteral("Returned item"));
    editor->setCancelOriginal(false);
    editor->numberingPart().setIssueDate(today);
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    return outcome.kind == EditorModel::IssueOutcome::Kind::Issued;
}

} // namespace

class TestDemoWalkPartPay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(PART_PAY_DAY);
    }
    void cleanupTestCase()
    {
        DemoCalendar::clear();
        useLang(QStringLiteral("he"));
    }

    void keptPagesFollowTheMoney_data();
    void keptPagesFollowTheMoney();
};

void TestDemoWalkPartPay::keptPagesFollowTheMoney_data()
{
    QTest::addColumn<QString>("lang");
    // Each step, in turn: "part" (₪100 of the first), "rest" (what the first still
    // owes), "both+50" (a receipt for both, ₪50 beyond what they owe), "credit" (a
    // credit note of ₪118 for the first), "invoiced" (a tax invoice for what the
    // receipt that brought more has not invoiced).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("part, then the rest") << "he" << QStringList{"part", "rest"};
    QTest::newRow("part, then both at once with more") << "he" << QStringList{"part", "both+50"};
    QTest::newRow("part, then both at once with more, the rest invoiced") << "he" << QStringList{"part", "both+50", "invoiced"};
    QTest::newRow("part, then credited in part, then the rest") << "he" << QStringList{"part", "credit", "rest"};
    QTest::newRow("part, then both at once with more, in English") << "en" << QStringList{"part", "both+50"};
}

void TestDemoWalkPartPay::keptPagesFollowTheMoney()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, steps);
    useLang(lang);
    const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    DocsApi &docs = api.client<DocsApi>();
    const LocalDate today = israelToday();

    const QList<Doc> two = twoOfOneClient(docs);
    QCOMPARE(two.size(), 2);
    const QString client = *two.first().clientId;

    // Each invoice's page, and the client's, kept open in a tab of its own.
    MRouter router;
    // The receipt that brings more joins them once made.
    QStringList followed{two[0].id, two[1].id};
    std::vector<std::unique_ptr<MDocPage>> pages;
    const auto keepOpen = [&](const QString &id) {
        pages.push_back(std::make_unique<MDocPage>(*app, router, MScreen::doc(id)));
        pages.back()->resize(1200, 900);
        pages.back()->show();
    };
    for (const QString &id : followed)
        keepOpen(id);
    WalkFirstList list(*app);
    QVERIFY(list.loaded());
    QVERIFY(list.pagedBack());
    MClientPage clientPage(*app, router, MScreen::client(client));
    clientPage.resize(1200, 900);
    clientPage.show();
    MClientsList clients(*app, router);
    clients.resize(1200, 900);
    clients.show();
    MHome homePage(*app, router);
    homePage.resize(1300, 900);
    homePage.show();
    const HomeModel *home = &homePage.model();
    // What the kept clients list and home say the client and the business wait for.
    const auto keptWaits = [&] {
        QStringList shown;
        if (clients.model().clients())
            for (const Client &c : *clients.model().clients())
                if (c.id == client)
                    shown << QStringLiteral("clients list ") + plainAmount(c.openTotal.value_or(Decimal(-1)));
        if (home->docs())
            shown << QStringLiteral("home ")
                         + plainAmount(HomeFigures::of(*home->docs(), std::nullopt, 1, true,
                                                       HomeRules::signsOf(BusinessStore::of(*app).catalog()), today, false, false)
                                           .openSum);
        return shown;
    };
    QVERIFY(until([&] {
        return pages[0]->model().detail() && pages[1]->model().detail() && clientPage.model().docs() && clientPage.model().client()
               && keptWaits().size() == 2;
    }));
    const Decimal open = *clientPage.model().client()->openTotal;
    const Decimal general = *clientPage.model().client()->generalTotal;

    QString beyond; // the receipt that brought more than was owed
    for (const QString &step : steps) {
        const Doc first = Async::waitFor(docs.document(two[0].id)).doc;
        const Doc second = Async::waitFor(docs.document(two[1].id)).doc;
        const QStringList waited = clientWaits(f, *app, client);
        if (step == u"part") {
            QVERIFY(!receiptFor(docs, {first}, Decimal(100), today).isEmpty());
        } else if (step == u"rest") {
            QVERIFY(!receiptFor(docs, {first}, openAmountOf(first), today).isEmpty());
        } else if (step == u"both+50") {
            beyond = receiptFor(docs, {first, second}, openAmountOf(first) + openAmountOf(second) + Decimal(50), today);
            QVERIFY(!beyond.isEmpty());
            followed.append(beyond);
            keepOpen(beyond);
            QVERIFY(until([&] { return pages.back()->model().detail().has_value(); }));
        } else if (step == u"invoiced") {
            QVERIFY(!invoicedFromReceipt(docs, beyond, today).isEmpty());
        } else {
            QVERIFY(creditedInPart(*app, router, two[0].id, today));
        }
        QVERIFY(f.server.waitForIdle());

        // Each kept page, and each invoice's line in the kept list, tells what the
        // server now says of its invoice.
        Decimal taken; // what the step took off what the two wait for
        for (qsizetype i = 0; i < followed.size(); ++i) {
            const DocDetail read = Async::waitFor(docs.document(followed[i]));
            if (i < 2)
                taken += openAmountOf((i == 0 ? first : second)) - openAmountOf(read.doc);
            const QString now = moneyShown(read, today);
            QVERIFY2(until([&] { return moneyShown(*pages[i]->model().detail(), today) == now; }),
                     qPrintable(QStringLiteral("after \"%1\", the page of %2 kept open shows %3, the server says %4")
                                    .arg(step, followed[i], moneyShown(*pages[i]->model().detail(), today), now)));
            const QString line = listShown(&read.doc, today);
            QVERIFY2(until([&] { return listShown(list.find(followed[i]), today) == line; }),
                     qPrintable(QStringLiteral("after \"%1\", the list kept open shows %2 as %3, the server says %4")
                                    .arg(step, followed[i], listShown(list.find(followed[i]), today), line)));
        }
        ModelPtr<ClientModel> fresh(new ClientModel(*app, client));
        fresh->load();
        QVERIFY(until([&] { return fresh->docs().has_value() && fresh->client().has_value() && f.server.waitForIdle(); }));
        const QString owes = clientShown(*fresh, today);
        QVERIFY2(until([&] { return clientShown(clientPage.model(), today) == owes; }),
                 qPrintable(u"after \"" + step + u"\", the client's page kept open shows " + clientShown(clientPage.model(), today)
                            + u", opened again " + owes));

        // Every other screen that tells what the client owes waits for as much less
        // (what a receipt brought beyond waits apart, to be matched to a tax invoice).
        const QStringList waits = clientWaits(f, *app, client);
        QCOMPARE(waits.join(QStringLiteral(" · ")), lessBy(waited, taken).join(QStringLiteral(" · ")));
        const QStringList kept =
            waits.filter(QRegularExpression(QStringLiteral("^(clients list|home) "))); // the two kept open
        QVERIFY2(until([&] { return keptWaits() == kept; }),
                 qPrintable(u"after \"" + step + u"\", kept open: " + keptWaits().join(QStringLiteral(" · ")) + u", opened again "
                            + kept.join(QStringLiteral(" · "))));
    }

    // What each step did to the first invoice, as its page tells it.
    const DocDetail first = *pages[0]->model().detail();
    const bool credited = steps.contains(QStringLiteral("credit"));
    const Decimal paid = steps.last() == u"part" ? Decimal(100) : first.doc.total - (credited ? Decimal(118) : Decimal());
    QCOMPARE(first.doc.paidTotal, paid);
    QCOMPARE(openAmountOf(first.doc), first.doc.total - paid - (credited ? Decimal(118) : Decimal()));
    QCOMPARE(statusOf(first.doc, today).text, QStringLiteral("סגור"));
    if (beyond.isEmpty())
        return;
    // Both paid in full by the receipt that brought more: the rest waits on it for a
    // tax invoice, and the client's general balance is that much below nothing owed;
    // the tax invoice for it, paid by that receipt, leaves nothing waiting and owes
    // nothing itself.
    const bool invoiced = steps.contains(QStringLiteral("invoiced"));
    QVERIFY(openAmountOf(pages[1]->model().detail()->doc).isZero());
    const DocDetail receipt = *pages.back()->model().detail();
    QCOMPARE(receipt.doc.uninvoiced.value_or(Decimal(-1)), invoiced ? Decimal() : Decimal(50));
    QCOMPARE(statusOf(receipt.doc, today).text, invoiced ? QStringLiteral("סגור") : QStringLiteral("פתוח"));
    const Client &now = *clientPage.model().client();
    QCOMPARE(now.openTotal, std::optional<Decimal>(open - two[0].total - two[1].total));
    QCOMPARE(now.generalTotal, std::optional<Decimal>(general - two[0].total - two[1].total - (invoiced ? Decimal() : Decimal(50))));
}

PELVO_TEST_MAIN(TestDemoWalkPartPay)
#include "tst_demowalk_partpay.moc"
