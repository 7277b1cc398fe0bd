#pragma once

// The first business's import from another program, walked through the program
// (included by tst_demowalk_first.cpp).

#include "Core/data/models/DocDetail.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/import/ImportModel.h"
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

} // namespace

// A run read from the other program by its credentials and written: the income
// list paged back holds as many imported documents as the review counted, each with
// the mark of its source and number, and every client of the list, the import's
// new ones among them, is the client of its page's documents; one opens on its own page with the list's
// total and that mark; the undo takes them out of the list again.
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

    ImportModel &import = app->feature<ImportModel>();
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
    QVERIFY(until([&] { return import.state() && import.state()->batch.status == u"ready" && !import.busy(); }, 20000));
    qint64 counted = 0;
    for (const ReviewDocs &d : import.state()->review.documents)
        counted += d.n;
    QVERIFY(counted > 0);
    import.commit(true, false);
    QVERIFY(until([&] { return import.state() && import.state()->batch.status == u"done" && !import.busy(); }, 20000));
    const QString run = import.state()->batch.id;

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
    const QList<Client> clients = Async::waitFor(apiOf(*app).clientsAll());
    QVERIFY(clients.size() > 100);
    const QString wrong = WalkClients::ownDocuments(apiOf(*app), clients);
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
    QVERIFY(until([&] { return page.model().loaded() && page.panel() != nullptr; }, 15000));
    QVERIFY(page.model().detail());
    const Doc &opened = page.model().detail()->doc;
    QCOMPARE(opened.id, listed.id);
    QCOMPARE(opened.total, listed.total);
    QVERIFY(opened.imported);
    QCOMPARE(*opened.imported, *listed.imported);

    import.undo(run);
    QVERIFY(until([&] {
        return !import.history().isEmpty() && import.history().first().id == run && import.history().first().status == u"undone";
    }, 20000));
    WalkFirstList again(*app);
    QVERIFY(walkFirstPagedBack(again));
    QCOMPARE(again.list.list().size(), before);
}
