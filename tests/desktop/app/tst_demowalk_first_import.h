#pragma once

// The first business's import from another program, walked through the program
// (included by tst_demowalk_first.cpp).

#include "Core/data/api/ClientsApi.h"
#include "Core/ui/AppStores.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/Docs/MDocPage.h"

namespace {

// The income list opened afresh and paged back to its oldest document.
bool walkFirstPagedBack(WalkFirstList &income)
{
    if (!income.loaded())
        return false;
    DocsModel &docs = income.list.model();
    for (int pages = 0; docs.more() && pages < 40; ++pages) {
        const qsizetype had = docs.shown()->size();
        docs.loadOlder();
        if (!until([&] { return !docs.loadingOlder() && docs.shown()->size() > had; }) || !settle())
            return false;
    }
    return !docs.more();
}

// The catalogue page's items as its load reads them (not a remembered answer);
// empty when they do not come.
QList<Item> walkFirstCatalogue(AppModel &app)
{
    ModelPtr<ItemsModel> held(new ItemsModel(app));
    ItemsModel &items = *held;
    items.load();
    if (!until([&] { return items.items().has_value(); }) || !settle() || !items.items())
        return {};
    return *items.items();
}

} // namespace

// A run read from the other program by its credentials and written: the income
// list paged back holds as many imported documents as the review counted, each with
// the mark of its source and number, and every client of the list, the import's
// new ones among them, is the client of its page's documents; one opens on its own page with the list's
// total and that mark; the catalogue page holds the items the run added, once each,
// found by name; the undo takes them out of the list and the catalogue again.
void TestDemoWalkFirst::importedDocumentsJoinTheList()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    qsizetype before = 0;
    {
        WalkFirstList income(*app);
        QVERIFY(walkFirstPagedBack(income));
        before = income.list.list().size();
    }
    const QList<Item> catalogue = walkFirstCatalogue(*app);
    QVERIFY(!catalogue.isEmpty());

    ImportModel &import = AppStores::of(*app).feature<ImportModel>();
    import.start();
    QVERIFY(until([&] { return import.sources().has_value() && !import.sources()->isEmpty(); }));
    std::optional<ImportSource> icount;
    for (const ImportSource &s : *import.sources())
        if (s.source == u"icount")
            icount = s;
    QVERIFY(icount);
    import.setValue(QStringLiteral("icount:email"), QStringLiteral("dana@studio.co.il"));
    import.setValue(QStringLiteral("icount:password"), QStringLiteral("demo1234"));
    import.connect(*icount);
    QVERIFY(until([&] { return import.state() && import.state()->batch.status == u"ready" && !import.busy(); }));
    qint64 counted = 0;
    for (const ReviewDocs &d : import.state()->review.documents)
        counted += d.n;
    QVERIFY(counted > 0);
    const qint64 itemsFound = import.state()->review.counts.value(QStringLiteral("item"));
    QVERIFY(itemsFound > 0);
    import.commit(true, false);
    QVERIFY(until([&] { return import.state() && import.state()->batch.status == u"done" && !import.busy(); }));
    const QString run = import.state()->batch.id;
    QVERIFY(import.state()->batch.result);
    const KindOutcome items = import.state()->batch.result->byKind.value(QStringLiteral("item"));
    QCOMPARE(items.created + items.matched, itemsFound);
    QVERIFY(items.created > 0);

    // The catalogue: what it held, then the run's items once each.
    const QList<Item> withImported = walkFirstCatalogue(*app);
    QCOMPARE(withImported.mid(0, catalogue.size()), catalogue);
    QCOMPARE(qint64(withImported.size() - catalogue.size()), items.created);
    QSet<QString> names;
    for (const Item &item : withImported)
        names.insert(item.name);
    QCOMPARE(names.size(), withImported.size());
    const Item &added = withImported.last();
    QVERIFY(added.unitPrice > Decimal(0));
    QVERIFY(matching(withImported, added.name).contains(added));

    WalkFirstList income(*app);
    QVERIFY(walkFirstPagedBack(income));
    QList<Doc> imported;
    // The run's own (the business holds a document an earlier iCount run brought).
    for (const Doc &d : income.list.list())
        if (d.imported && d.imported->source == u"icount" && d.id.startsWith(u"d-" + run + u'-'))
            imported.append(d);
    QCOMPARE(qint64(imported.size()), counted);
    QCOMPARE(income.list.list().size(), before + imported.size());
    // Each client of the list, the import's among them, is its page's documents'
    // client and owes what they still wait for (the source's open invoices too).
    const QList<Client> clients = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
    QVERIFY(clients.size() > 100);
    const QString wrong = WalkClients::ownDocuments(apiCoreOf(*app), clients);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(std::any_of(imported.cbegin(), imported.cend(), [](const Doc &d) { return openAmountOf(d) > Decimal(0); }));
    const Doc &listed = imported.first();
    QVERIFY(listed.number);
    QCOMPARE(listed.imported->number, QString::number(*listed.number));

    MRouter router;
    router.go(MScreen::Kind::docs);
    router.go(MScreen::doc(listed.id));
    MDocPage page(*app, router, MScreen::doc(listed.id));
    page.resize(1240, 1000);
    page.show();
    QVERIFY(until([&] { return page.model().loaded() && page.panel() != nullptr; }));
    QVERIFY(page.model().detail());
    const Doc &opened = page.model().detail()->doc;
    QCOMPARE(opened.id, listed.id);
    QCOMPARE(opened.total, listed.total);
    QVERIFY(opened.imported);
    QCOMPARE(*opened.imported, *listed.imported);

    import.undo(run);
    QVERIFY(until([&] {
        return !import.history().isEmpty() && import.history().first().id == run && import.history().first().status == u"undone";
    }));
    WalkFirstList again(*app);
    QVERIFY(walkFirstPagedBack(again));
    QCOMPARE(again.list.list().size(), before);
    QCOMPARE(walkFirstCatalogue(*app), catalogue);
}

namespace {

// The VAT the report of a range counts, and the home screen's VAT and income of
// its last twelve months.
struct WalkImportVat
{
    Decimal report;
    Decimal home;
    Decimal revenue;
};

WalkImportVat walkImportVat(AppModel &app, const QString &from, const QString &to)
{
    ApiCore &api = apiCoreOf(app);
    const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
    const HomeFigures home = HomeFigures::of(docs.items, std::nullopt, 12, true, HomeRules::signsOf(Async::waitFor(api.client<SettingsApi>().catalog())),
                                             israelToday(), false, false);
    return {Async::waitFor(api.client<ReportsApi>().vatReportRange(from, to)).salesVat, home.vat, home.revenue};
}

} // namespace

// The past import's VAT switch on the import page: turned off, the document it
// brought leaves the VAT report of its day and the home screen's VAT by its own
// VAT, while the home screen's income keeps it; turned on again, both take it back.
void TestDemoWalkFirst::pastImportVatSwitchMovesItsVat()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    ImportModel &import = AppStores::of(*app).feature<ImportModel>();
    import.start();
    QVERIFY(until([&] { return !import.history().isEmpty(); }));
    std::optional<ImportBatch> past;
    for (const ImportBatch &b : import.history())
        if (b.status == u"done" && b.source == u"icount")
            past = b;
    QVERIFY(past);
    QVERIFY(past->inReports);
    std::optional<Doc> brought;
    for (const Doc &d : Async::waitFor(apiOf<DocsApi>(*app).documents(std::nullopt)).items)
        if (d.imported && d.imported->source == u"icount")
            brought = d;
    QVERIFY(brought && brought->issueDate);
    QVERIFY(brought->vatTotal > Decimal(0));
    const QString from = brought->issueDate->left(10);
    const QString to = from;
    const WalkImportVat before = walkImportVat(*app, from, to);

    import.setReports(*past, false);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("המסמכים וההוצאות שיובאו יצאו מדוחות המע״מ")); }));
    QVERIFY(until([&] { return !import.busy() && !import.history().isEmpty(); }));
    const WalkImportVat out = walkImportVat(*app, from, to);
    QCOMPARE(out.report, before.report - brought->vatTotal);
    QCOMPARE(out.home, before.home - brought->vatTotal);
    QCOMPARE(out.revenue, before.revenue);

    std::optional<ImportBatch> now;
    for (const ImportBatch &b : import.history())
        if (b.id == past->id)
            now = b;
    QVERIFY(now && !now->inReports);
    import.setReports(*now, true);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("המסמכים וההוצאות שיובאו נכנסו לדוחות המע״מ")); }));
    QVERIFY(until([&] { return !import.busy(); }));
    const WalkImportVat back = walkImportVat(*app, from, to);
    QCOMPARE(back.report, before.report);
    QCOMPARE(back.home, before.home);
}
