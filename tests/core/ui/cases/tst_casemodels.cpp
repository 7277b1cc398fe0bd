// The cases list's and the case page's models over the demo's law office: the
// list drawn from the held page and read again, the clock reading again after
// success and failure, suggestions only for an empty page; the case page drawing
// the store's case at once, a failed first read, 404 going back, replies
// applied, the requested tab consumed, close and delete refused and accepted,
// the report saved under a safe name, and the keys of the work sheets' writes
// following what they send.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/api/CasesApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/cases/CaseFormModel.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseSheets.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/cases/TrustModel.h"
#include "tests/HeldFifo.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

using namespace ModelTest;

namespace {

const QString LAW = QString::fromLatin1(DemoService::LAW_BUSINESS);

// A voucher of a few bytes in the folder; its path, or nothing when it cannot be written.
QString voucherIn(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("%PDF-1.4 voucher") < 0)
        return {};
    return path;
}

// What the list shows of a page: the five sums, then per case in the list's
// order its id, name, whether it is open and its figures.
QStringList figuresOf(const CasesPage &page)
{
    QStringList out{QStringList{plainAmount(page.unbilled), plainAmount(page.waiting), plainAmount(page.late),
                                plainAmount(page.costs), plainAmount(page.trust)}
                        .join(u' ')};
    for (qsizetype i = 0; i < page.cases.size(); ++i) {
        const LegalCase &c = page.cases[i];
        out.append(QStringList{c.id, c.name, page.open.value(i) ? QStringLiteral("open") : QStringLiteral("closed"),
                               plainAmount(c.unbilled), plainAmount(c.waiting), plainAmount(c.late),
                               plainAmount(c.costs), plainAmount(c.trust), plainAmount(c.hoursUsed), c.status}
                       .join(u' '));
    }
    return out;
}

struct Law
{
    Fixture f;
    AppModel *app = nullptr;

    bool open(const QString &business = LAW, CutRelay *relay = nullptr)
    {
        useMemoryDefaults();
        app = relay ? readyDemoThrough(f, *relay) : readyDemo(f);
        if (!app)
            return false;
        if (business == BusinessStore::of(*app).business()->id)
            return true;
        BusinessStore::of(*app).switchBusiness(business);
        if (!until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == business; }))
            return false;
        // The switch's own writes are announced once answered; a model made before
        // that announcement would reload on it and cancel the read a test scripted.
        if (!f.server.waitForIdle())
            return false;
        settle();
        return true;
    }

    // The cases list once it has read its page and the server is idle; nothing
    // when it did not.
    ModelPtr<CasesModel> readList()
    {
        ModelPtr<CasesModel> list(new CasesModel(*app));
        list->load();
        if (!until([&] { return list->page().has_value(); }) || !f.server.waitForIdle())
            return {};
        return list;
    }

    // A case's page model once it has read the case; nothing when it did not.
    ModelPtr<CaseModel> readCase(const QString &id)
    {
        ModelPtr<CaseModel> page(new CaseModel(*app, id));
        page->load();
        if (!until([&] { return page->lcase().has_value(); }))
            return {};
        return page;
    }
};

} // namespace

class TstCaseModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listLoadsAndFilters();
    void clockAnswersGoIntoTheListAndAFailureReads();
    void formSaveGoesIntoTheList_data();
    void formSaveGoesIntoTheList();
    void suggestionsForAnEmptyPage();
    void pageDrawsTheStoredCaseAtOnce();
    void pageOpenedFromTheListDrawsTheWholeCase();
    void pageFailsFirstReadAndGoesBackOn404();
    void tabRequestConsumed();
    void pageSheetRetiredWhileReadingCallsNothing();
    void pageSheetPhoneFromALongRememberedList();
    void closeRefusedThenAccepted();
    void deleteMoveAndEntries();
    void reportSavedUnderItsName();
    void storeEmptiedWithTheBusiness();
    void unbilledFeeFollowsHoursAndMilestones();
    void billedDraftsAreTheBusinessDocuments();
    void movesNewestFirst();
    void picksCheckedOffTheMainThread_data();
    void picksCheckedOffTheMainThread();
    void voucherTurnedFifoSendsNothing();
    void sheetKeysFollowTheValues_data();
    void sheetKeysFollowTheValues();
    void contentSentBeforeKeepsItsKey();
    void voucherOfALostUploadKeptOnce();
    void formEditedAfterALostCreate_data();
    void formEditedAfterALostCreate();
};

void TstCaseModels::listLoadsAndFilters()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CasesModel> m(new CasesModel(*l.app));
    m->load();
    QVERIFY(until([&] { return m->page().has_value(); }));
    QCOMPARE(m->page()->cases.size(), 20);
    QVERIFY(AppStores::of(*l.app).cases().cases().has_value()); // the application holds it for the next showing
    QVERIFY(AppStores::of(*l.app).cases().shared().timer().has_value());
    QCOMPARE(AppStores::of(*l.app).cases().shared().timer()->caseId, QStringLiteral("case-6"));
    QCOMPARE(m->shown().size(), 14);
    m->setFilter(QStringLiteral("closed"));
    QCOMPARE(m->shown().size(), 6);
    m->setFilter(QStringLiteral("all"));
    QCOMPARE(m->shown().size(), 20);
    // A new model draws the held page at once, before its own read.
    ModelPtr<CasesModel> again(new CasesModel(*l.app));
    QVERIFY(again->page().has_value());
}

namespace {

// Once its writes are answered, the list shows them without having read every
// case again (reads: the list's reads before them), and its figures are the
// server's: a read of the whole list made afterwards shows the same.
bool shownWithoutARead(Law &l, CasesModel &m, int reads)
{
    if (!l.f.server.waitForIdle() || !settle())
        return false;
    if (l.f.count("GET", "/api/cases") != reads) {
        qWarning() << "the list read every case again";
        return false;
    }
    const QStringList shown = figuresOf(*m.page());
    m.load();
    if (!until([&] { return l.f.count("GET", "/api/cases") > reads; }) || !l.f.server.waitForIdle() || !settle())
        return false;
    const QStringList read = figuresOf(*m.page());
    if (read != shown)
        qWarning() << "shown" << shown << "read" << read;
    return read == shown;
}

} // namespace

void TstCaseModels::clockAnswersGoIntoTheListAndAFailureReads()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CasesModel> m = l.readList();
    QVERIFY(m);
    const int reads = l.f.count("GET", "/api/cases");
    const LegalCase one = m->page()->cases.first();
    const QStringList first = figuresOf(*m->page());
    // Starting on case-1 stops the clock of case-6, whose hours go on its fee: the
    // list shows both cases as the server holds them, without reading every case.
    m->toggle(one);
    QVERIFY(until([&] { return m->tick() == 1; }));
    QVERIFY(until([&] { return AppStores::of(*l.app).cases().shared().timer() && AppStores::of(*l.app).cases().shared().timer()->caseId == one.id; }));
    QCOMPARE(toastText(*l.app), QStringLiteral("השעון רץ"));
    QVERIFY(until([&] { return figuresOf(*m->page()) != first; }));
    QVERIFY(shownWithoutARead(l, *m, reads));
    // Stopping records the hours and says so; the list takes the case from the answer.
    const int stopReads = l.f.count("GET", "/api/cases");
    const QStringList running = figuresOf(*m->page());
    m->stopTimer();
    QVERIFY(until([&] { return m->tick() == 2; }));
    QVERIFY(until([&] { return !AppStores::of(*l.app).cases().shared().timer(); }));
    QVERIFY(toastText(*l.app).startsWith(QStringLiteral("נרשמו ")));
    QVERIFY(until([&] { return figuresOf(*m->page()) != running; }));
    QVERIFY(shownWithoutARead(l, *m, stopReads));
    // A refused start shows the server's words and reads the page all the same.
    l.f.server.queue("POST", "/api/cases/case-1/timer",
                     {ScriptedReply::error(409, QStringLiteral("busy"), QStringLiteral("השעון כבר רץ בתיק אחר"))});
    const int before = l.f.count("GET", "/api/cases");
    m->toggle(one);
    QVERIFY(until([&] { return m->tick() == 3 && l.f.count("GET", "/api/cases") > before; }));
    QCOMPARE(toastText(*l.app), QStringLiteral("השעון כבר רץ בתיק אחר"));
}

void TstCaseModels::formSaveGoesIntoTheList_data()
{
    QTest::addColumn<QString>("id"); // the case edited; empty for a new case
    QTest::newRow("new") << QString();
    QTest::newRow("edited") << QStringLiteral("case-1");
}

// A case saved from its form shows in the open list at once, first when new, with
// the figures the server gives it, and the list does not read every case for it.
void TstCaseModels::formSaveGoesIntoTheList()
{
    QFETCH(QString, id);
    Law l;
    QVERIFY(l.open());
    ModelPtr<CasesModel> m = l.readList();
    QVERIFY(m);
    const qsizetype count = m->page()->cases.size();
    CaseHandOver &handOver = AppStores::of(*l.app).cases().shared();
    if (!id.isEmpty()) {
        const auto held = std::find_if(m->page()->cases.cbegin(), m->page()->cases.cend(),
                                       [&](const LegalCase &c) { return c.id == id; });
        QVERIFY(held != m->page()->cases.cend());
        handOver.setEdit(*held);
    }
    ModelPtr<CaseFormModel> form(new CaseFormModel(*l.app, id));
    form->load();
    QVERIFY(until([&] { return !form->clients().isEmpty() && !form->loading(); }));
    const int reads = l.f.count("GET", "/api/cases");
    CaseInput x = form->input();
    if (id.isEmpty())
        x.clientId = QStringLiteral("c-law-case-1");
    x.name = QStringLiteral("ערעור על שומה");
    x.feeKind = QStringLiteral("retainer");
    x.retainerAmount = QStringLiteral("6500");
    x.retainerHours = QStringLiteral("10");
    form->setInput(x);
    QSignalSpy saved(form.get(), &CaseFormModel::saved);
    form->save();
    QVERIFY(until([&] { return saved.count() == 1; }));
    const QString savedId = saved.first().first().toString();
    QVERIFY(id.isEmpty() ? savedId != u"case-1" : savedId == id);
    QCOMPARE(toastText(*l.app), QStringLiteral("התיק נשמר"));
    QVERIFY(l.f.server.waitForIdle());
    QVERIFY(settle());
    QCOMPARE(m->page()->cases.size(), id.isEmpty() ? count + 1 : count);
    const auto shown = std::find_if(m->page()->cases.cbegin(), m->page()->cases.cend(),
                                    [&](const LegalCase &c) { return c.id == savedId; });
    QVERIFY(shown != m->page()->cases.cend());
    QCOMPARE(shown->name, QStringLiteral("ערעור על שומה"));
    QCOMPARE(shown->feeKind, QStringLiteral("retainer"));
    if (id.isEmpty())
        QCOMPARE(m->page()->cases.first().id, savedId);
    QVERIFY(m->shown().contains(*shown));
    QCOMPARE(AppStores::of(*l.app).cases().cases()->cases.size(), m->page()->cases.size());
    QVERIFY(shownWithoutARead(l, *m, reads));
}

void TstCaseModels::suggestionsForAnEmptyPage()
{
    Law l;
    QVERIFY(l.open(QString::fromLatin1(DemoService::FIRST_BUSINESS)));
    ModelPtr<CasesModel> m(new CasesModel(*l.app));
    m->load();
    QVERIFY(until([&] { return m->suggestions().has_value(); }));
    QVERIFY(m->page()->cases.isEmpty());
    QCOMPARE(m->suggestions()->size(), 7);
    // The law office has cases: no suggestions read there.
    Law office;
    QVERIFY(office.open());
    ModelPtr<CasesModel> full(new CasesModel(*office.app));
    full->load();
    QVERIFY(until([&] { return full->page().has_value(); }));
    settle();
    QCOMPARE(office.f.count("GET", "/api/cases/suggest"), 0);
}

void TstCaseModels::pageDrawsTheStoredCaseAtOnce()
{
    Law l;
    QVERIFY(l.open());
    LegalCase held;
    held.id = QStringLiteral("case-5");
    held.name = QStringLiteral("מה שהרשימה ראתה");
    held.active = true;
    AppStores::of(*l.app).cases().shared().setOne(held);
    ModelPtr<CaseModel> other(new CaseModel(*l.app, QStringLiteral("case-1")));
    QVERIFY(!other->lcase()); // another case's: not drawn
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-5")));
    QCOMPARE(m->lcase()->name, held.name);
    m->load();
    QVERIFY(until([&] { return m->lcase() && m->lcase()->name != held.name; }));
    QCOMPARE(m->lcase()->name, QStringLiteral("גירושין מזרחי"));
    QCOMPARE(AppStores::of(*l.app).cases().shared().one()->name, m->lcase()->name);
    // A failed read while a case shows is silent.
    l.f.server.queue("GET", "/api/cases/case-5", {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("תקלה"))});
    m->load();
    QVERIFY(l.f.server.waitForIdle());
    settle();
    QVERIFY(m->lcase().has_value());
    QVERIFY(!m->error());
}

// The list reads its cases without what only a case's own page shows (its time,
// documents, costs, milestones, client money, files): a case opened from a row
// draws all of it at once, the very case its own read then gives.
void TstCaseModels::pageOpenedFromTheListDrawsTheWholeCase()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CasesModel> list = l.readList();
    QVERIFY(list);
    CaseHandOver &shared = AppStores::of(*l.app).cases().shared();
    int withLists = 0;
    for (const LegalCase &c : list->page()->cases) {
        list->opening(c);
        ModelPtr<CaseModel> shown(new CaseModel(*l.app, c.id));
        QVERIFY2(shown->lcase().has_value(), qPrintable(c.id));
        const LegalCase atOnce = *shown->lcase();
        shown.reset();
        shared.setOne(std::nullopt);
        ModelPtr<CaseModel> read = l.readCase(c.id);
        QVERIFY2(read, qPrintable(c.id));
        QVERIFY2(atOnce == *read->lcase(), qPrintable(c.id));
        if (!atOnce.time.isEmpty() && !atOnce.docs.isEmpty())
            ++withLists;
    }
    QVERIFY(withLists > 0);
    QVERIFY(l.f.server.waitForIdle());
}

void TstCaseModels::pageFailsFirstReadAndGoesBackOn404()
{
    Law l;
    QVERIFY(l.open());
    l.f.server.queue("GET", "/api/cases/case-2", {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("השרת לא זמין"))});
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-2")));
    m->load();
    QVERIFY(until([&] { return m->error().has_value(); }));
    QCOMPARE(*m->error(), QStringLiteral("השרת לא זמין"));
    m->load(); // a later read tries again
    QVERIFY(until([&] { return m->lcase().has_value(); }));

    ModelPtr<CaseModel> gone(new CaseModel(*l.app, QStringLiteral("no-such-case")));
    QSignalSpy back(gone.get(), &CaseModel::goneBack);
    gone->load();
    QVERIFY(until([&] { return back.size() == 1; }));
    QVERIFY(!gone->error());
}

void TstCaseModels::tabRequestConsumed()
{
    Law l;
    QVERIFY(l.open());
    AppStores::of(*l.app).cases().shared().setTab(QStringLiteral("trust"));
    ModelPtr<CaseModel> noTrust(new CaseModel(*l.app, QStringLiteral("case-2")));
    QVERIFY(!AppStores::of(*l.app).cases().shared().tab()); // consumed, though the case has no trust tab
    noTrust->load();
    QVERIFY(until([&] { return noTrust->lcase().has_value(); }));
    QCOMPARE(noTrust->shownTab(), QStringLiteral("work"));
    AppStores::of(*l.app).cases().shared().setTab(QStringLiteral("trust"));
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-1")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    QCOMPARE(m->shownTab(), QStringLiteral("trust"));
}

// The client-page sheet makes a link, then reads the case again for the page that
// opened it. Closed during that read, it must not call back into a page that is gone.
void TstCaseModels::pageSheetRetiredWhileReadingCallsNothing()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> page = l.readCase(QStringLiteral("case-6"));
    QVERIFY(page);
    LegalCase x = *page->lcase();
    x.rareToWrite().linkUntil.clear(); // a case without a live link: the sheet makes one
    l.f.server.queue("GET", "/api/cases/case-6", {ScriptedReply::json(200, R"({"case":{"id":"case-6"}})").after(400)});
    int called = 0;
    ModelPtr<PageSheetModel> sheet(new PageSheetModel(*l.app, x));
    sheet->onChanged = [&called](const std::optional<CaseReply> &) { ++called; };
    const qsizetype reads = l.f.server.requestsTo("GET", "/api/cases/case-6").size();
    sheet->run();
    QVERIFY(until([&] { return l.f.server.requestsTo("GET", "/api/cases/case-6").size() > reads; }));
    sheet.reset(); // the sheet closes while the case is read
    QVERIFY(l.f.server.waitForIdle());
    settle();
    QCOMPARE(called, 0);
    QCOMPARE(TaskScope::letGo(), 0);
}

// The client-page sheet finds the client's phone in the remembered clients list.
// A long one is decoded in the thread pool, not while the window waits, and the
// client is not asked for on its own.
void TstCaseModels::pageSheetPhoneFromALongRememberedList()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> page = l.readCase(QStringLiteral("case-6"));
    QVERIFY(page);
    LegalCase x = *page->lcase();
    x.clientId = QStringLiteral("c4321");
    x.rareToWrite().linkUntil = QStringLiteral("2099-12-31"); // a live link: the sheet makes none
    const QByteArray answer = largeList("clients", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"c)" + n + R"(","name":"לקוח )" + n + R"(","phone":"050-)" + n.rightJustified(7, '0') + R"("})";
    });
    QVERIFY(!answer.isEmpty());
    l.f.server.on("GET", "/api/clients", ScriptedReply::json(200, answer));
    QCOMPARE(Async::waitFor(apiOf<ClientsApi>(*l.app).clients()).size(), 5000); // remembered from here on
    settle();
    const qsizetype asked = l.f.server.requestsTo("GET", "/api/clients/*").size();

    PoolHold hold;
    QVERIFY(hold.started());
    ModelPtr<PageSheetModel> sheet(new PageSheetModel(*l.app, x));
    sheet->run();
    Async::drain();
    QVERIFY(sheet->phone().isEmpty()); // the list waits for the pool
    hold.release();
    QVERIFY(until([&] { return !sheet->phone().isEmpty(); }));
    QCOMPARE(sheet->phone(), lwWaPhone(QStringLiteral("050-0004321")));
    QVERIFY(l.f.server.waitForIdle());
    QCOMPARE(l.f.server.requestsTo("GET", "/api/clients/*").size(), asked);
}

void TstCaseModels::closeRefusedThenAccepted()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> refused(new CaseModel(*l.app, QStringLiteral("case-refuse")));
    refused->load();
    QVERIFY(until([&] { return refused->lcase().has_value(); }));
    refused->setSheet(QStringLiteral("close"));
    refused->closeCase();
    QVERIFY(refused->busy());
    QVERIFY(until([&] { return !refused->busy(); }));
    QCOMPARE(toastText(*l.app), QStringLiteral("יש בתיק שעות פתוחות. צריך לחייב אותן לפני הסגירה."));
    QCOMPARE(refused->sheet(), QStringLiteral("close")); // the confirmation stays
    QVERIFY(refused->lcase()->active);

    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-9")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    m->setSheet(QStringLiteral("close"));
    m->closeCase();
    QVERIFY(until([&] { return !m->busy(); }));
    QVERIFY(!m->lcase()->active);
    QVERIFY(m->sheet().isEmpty());
    QCOMPARE(toastText(*l.app), QStringLiteral("התיק נסגר"));
    QVERIFY(!AppStores::of(*l.app).cases().cases()); // the list reads again
    QVERIFY(!m->edit());
}

void TstCaseModels::deleteMoveAndEntries()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-1")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    QCOMPARE(m->lcase()->moves.size(), 2);
    m->setDelMove(m->lcase()->moves.first());
    l.f.server.queue("DELETE", "/api/case-trust/m-2",
                     {ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התנועה כבר בדוח החודשי"))});
    m->deleteMove();
    QVERIFY(until([&] { return !m->busy(); }));
    QCOMPARE(toastText(*l.app), QStringLiteral("התנועה כבר בדוח החודשי"));
    QVERIFY(m->delMove().has_value());
    QCOMPARE(m->lcase()->moves.size(), 2);
    m->deleteMove();
    QVERIFY(until([&] { return !m->busy() && !m->delMove(); }));
    QCOMPARE(m->lcase()->moves.size(), 1);
    QCOMPARE(toastText(*l.app), QStringLiteral("התנועה נמחקה"));
    m->deleteTime(QStringLiteral("t-1"));
    QVERIFY(until([&] { return !m->busy() && toastIs(*l.app, QStringLiteral("הרישום נמחק")); }));
    QCOMPARE(m->lcase()->time.size(), 3);
}

void TstCaseModels::reportSavedUnderItsName()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-4")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    QStringList names;
    QList<QByteArray> saved;
    const auto save = [&](const QByteArray &bytes, const QString &name) {
        saved.append(bytes);
        names.append(name);
    };
    m->report(QStringLiteral("f-report"), save);
    QVERIFY(until([&] { return names.size() == 1; }));
    QCOMPARE(names.first(), QStringLiteral("דו״ח התחשבנות ברק.pdf"));
    QVERIFY(saved.first().startsWith("%PDF"));
    m->report(QStringLiteral("f-missing"), save); // 404: nothing saved
    QVERIFY(until([&] { return toastIs(*l.app, QStringLiteral("הקובץ לא נמצא")); }));
    QCOMPARE(names.size(), 1);
    // The settlement's transfer opens the withdrawal with the prefill; closing clears it.
    m->settleTransfer(QStringLiteral("138750"));
    QCOMPARE(m->sheet(), QStringLiteral("withdraw"));
    QCOMPARE(m->prefill()->amount, QStringLiteral("138750"));
    m->closeSheet();
    QVERIFY(!m->prefill());
}

void TstCaseModels::storeEmptiedWithTheBusiness()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CasesModel> m(new CasesModel(*l.app));
    m->load();
    QVERIFY(until([&] { return AppStores::of(*l.app).cases().shared().timer().has_value(); }));
    AppStores::of(*l.app).cases().shared().setOne(m->page()->cases.first());
    BusinessStore::of(*l.app).switchBusiness(QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QVERIFY(until([&] { return BusinessStore::of(*l.app).business() && BusinessStore::of(*l.app).business()->id != LAW; }));
    QVERIFY(!AppStores::of(*l.app).cases().shared().timer());
    QVERIFY(!AppStores::of(*l.app).cases().shared().one());
}

void TstCaseModels::picksCheckedOffTheMainThread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caseToast");    // after the case's files take it
    QTest::addColumn<QString>("voucherError"); // under the cost sheet once picked; empty: taken
    const QString unreadable = QStringLiteral("לא הצלחנו לפתוח את הקובץ");
    QTest::newRow("a FIFO") << "fifo" << unreadable << unreadable;
    QTest::newRow("a link to a FIFO") << "fifo link" << unreadable << unreadable;
    QTest::newRow("a device that never ends") << "device" << unreadable << unreadable;
    QTest::newRow("a byte over the limit, refused unread")
        << "over" << QStringLiteral("big.pdf: הקובץ גדול מ-20MB") << QStringLiteral("הקובץ גדול מ-20MB");
    QTest::newRow("at the limit") << "full" << QStringLiteral("הקובץ צורף") << QString();
}

// A file picked for the case or as a cost's voucher is checked and read in the
// pool: a FIFO or a device never holds the window (the call returns at once and
// the event loop runs on), nor does a file over 20 MiB get read.
void TstCaseModels::picksCheckedOffTheMainThread()
{
    QFETCH(QString, kind);
    QFETCH(QString, caseToast);
    QFETCH(QString, voucherError);
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-1")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    QTemporaryDir dir;
    TestFiles::HeldFifo fifo(dir.filePath(QStringLiteral("כתב טענות.pdf")));
    QVERIFY(fifo.made());
    QString path;
    if (kind == u"fifo") {
        path = fifo.path();
    } else if (kind == u"fifo link") {
        path = dir.filePath(QStringLiteral("link.pdf"));
        QVERIFY(QFile::link(fifo.path(), path));
    } else if (kind == u"device") {
        path = QStringLiteral("/dev/zero");
    } else {
        path = dir.filePath(kind == u"over" ? QStringLiteral("big.pdf") : QStringLiteral("full.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(kind == u"over" ? LW_FILE_LIMIT + 1 : LW_FILE_LIMIT)); // sparse
    }
    const QByteArray files = "/api/cases/case-1/files";
    const int sent = l.f.count("POST", files);

    bool ticked = false;
    QTimer::singleShot(0, l.app, [&] { ticked = true; });
    m->addFiles({path});
    QVERIFY(!fifo.rescued()); // returned at once
    QVERIFY(until([&] { return ticked && toastIs(*l.app, caseToast); }));
    QVERIFY(!fifo.rescued());
    QCOMPARE(l.f.count("POST", files), sent + (voucherError.isEmpty() ? 1 : 0));
    if (voucherError.isEmpty())
        QCOMPARE(l.f.server.requestsTo("POST", files).last().body.size(), LW_FILE_LIMIT);

    ModelPtr<CostSheetModel> cost(new CostSheetModel(*l.app, *m->lcase()));
    ticked = false;
    QTimer::singleShot(0, l.app, [&] { ticked = true; });
    cost->pick(path);
    QVERIFY(!fifo.rescued());
    if (voucherError.isEmpty()) {
        QVERIFY(until([&] { return ticked && cost->filePath() == path; }));
        QVERIFY(!cost->error());
    } else {
        QVERIFY(until([&] { return ticked && cost->error() == voucherError; }));
        QCOMPARE(cost->filePath(), QString());
    }
    QVERIFY(!fifo.rescued());
}

// A voucher that passed its check and became a FIFO before the cost was added:
// read in the pool when the cost goes, refused, and neither the cost nor a file
// is sent.
void TstCaseModels::voucherTurnedFifoSendsNothing()
{
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-1")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    QTemporaryDir dir;
    const QString voucher = voucherIn(dir, QStringLiteral("שובר.pdf"));
    QVERIFY(!voucher.isEmpty());
    ModelPtr<CostSheetModel> cost(new CostSheetModel(*l.app, *m->lcase()));
    cost->pick(voucher);
    QVERIFY(until([&] { return cost->filePath() == voucher; }));
    QVERIFY(QFile::remove(voucher));
    TestFiles::HeldFifo fifo(voucher);
    QVERIFY(fifo.made());
    const int costs = l.f.count("POST", "/api/cases/case-1/expenses");
    const int files = l.f.count("POST", "/api/cases/case-1/files");
    bool ticked = false;
    QTimer::singleShot(0, l.app, [&] { ticked = true; });
    cost->save(obj({{"kind", "fee"}, {"amount", "120"}, {"desc", "אגרה"}}));
    QVERIFY(!fifo.rescued());
    QVERIFY(until([&] { return ticked && !cost->busy() && cost->error().has_value(); }));
    QCOMPARE(*cost->error(), QStringLiteral("לא הצלחנו לפתוח את הקובץ"));
    QVERIFY(!fifo.rescued());
    QVERIFY(l.f.server.waitForIdle());
    QCOMPARE(l.f.count("POST", "/api/cases/case-1/expenses"), costs);
    QCOMPARE(l.f.count("POST", "/api/cases/case-1/files"), files);
}

// A sheet's write carries a key with which the server applies it once. The same
// values sent again keep the key (a retry after a lost answer is applied once);
// values changed after a failed attempt take a new one, or the server would
// answer with what it kept of the first and the sheet say "recorded" over the
// new values. The failed attempt's error line goes when the next goes through.
void TstCaseModels::sheetKeysFollowTheValues_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sameKey");
    for (const char *sheet : {"hours", "trust", "cost"}) {
        for (const char *change : {"none", "amount", "date", "description"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(sheet), QLatin1String(change))))
                << QString::fromLatin1(sheet) << QString::fromLatin1(change) << (QByteArray(change) == "none");
        }
    }
}

void TstCaseModels::sheetKeysFollowTheValues()
{
    QFETCH(QString, sheet);
    QFETCH(QString, change);
    QFETCH(bool, sameKey);
    Law l;
    QVERIFY(l.open());
    ModelPtr<CaseModel> page(new CaseModel(*l.app, QStringLiteral("case-1")));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    const LegalCase x = *page->lcase();
    const QByteArray path = sheet == u"hours"   ? "/api/cases/case-1/time"
                            : sheet == u"trust" ? "/api/cases/case-1/trust"
                                                : "/api/cases/case-1/expenses";
    l.f.server.queue("POST", path, {ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת לא זמין"))});

    const LocalDate today = israelToday();
    struct Values
    {
        QString amount;
        LocalDate date;
        QString description;
    };
    Values v{QStringLiteral("1.5"), today.plusDays(-1), QStringLiteral("כתב תביעה")};
    ModelPtr<HoursSheetModel> hours(new HoursSheetModel(*l.app, x));
    ModelPtr<TrustModel> trust(new TrustModel(*l.app, x, true, QStringLiteral("deposit")));
    ModelPtr<CostSheetModel> cost(new CostSheetModel(*l.app, x));
    CaseSheetModel *m = sheet == u"hours" ? static_cast<CaseSheetModel *>(hours.get())
                        : sheet == u"trust" ? static_cast<CaseSheetModel *>(trust.get())
                                            : static_cast<CaseSheetModel *>(cost.get());
    const auto send = [&] {
        if (sheet == u"hours") {
            hours->save(v.amount, v.date, v.description);
        } else if (sheet == u"trust") {
            TrustForm f = trust->form();
            f.kind = QStringLiteral("deposit");
            f.purpose = QStringLiteral("deal");
            f.amount = v.amount;
            f.date = v.date;
            f.party = QStringLiteral("משה כהן");
            f.ref = v.description;
            trust->setForm(f);
            trust->save({});
        } else {
            cost->save(costBody(QStringLiteral("courier"), v.description, v.amount, v.date, false, QString()));
        }
    };

    send();
    QVERIFY(until([&] { return !m->busy() && m->error() == QStringLiteral("השרת לא זמין"); }));
    if (change == u"amount")
        v.amount = QStringLiteral("2");
    else if (change == u"date")
        v.date = today;
    else if (change == u"description")
        v.description = QStringLiteral("ערעור");
    send();
    QVERIFY(until([&] { return !m->busy() && l.f.count("POST", path) == 2; }));
    QVERIFY(until([&] { return !m->busy(); }));
    QCOMPARE(m->error(), std::optional<QString>()); // the line of the failed attempt is gone
    const auto sent = l.f.server.requestsTo("POST", path);
    const QByteArray first = sent[0].header("Idempotency-Key");
    const QByteArray second = sent[1].header("Idempotency-Key");
    QCOMPARE(first.size(), 36);
    QCOMPARE(second.size(), 36);
    QCOMPARE(first == second, sameKey);
}

// A key belongs to its content for the life of the sheet, not only while it is
// the latest: 2 h saved with its answer lost before the server took it (the case
// read again does not hold them), 3 h tried and refused, then 2 h saved again is
// the first write sent once more, and the case holds the 2 h once. The server
// refuses a known key with another body, so a key kept for changed content would
// show here as a refusal.
void TstCaseModels::contentSentBeforeKeepsItsKey()
{
    CutRelay relay;
    Law l;
    QVERIFY(l.open(LAW, &relay));
    ModelPtr<CaseModel> page(new CaseModel(*l.app, QStringLiteral("case-1")));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    const qsizetype before = page->lcase()->time.size();
    ModelPtr<HoursSheetModel> hours(new HoursSheetModel(*l.app, *page->lcase()));
    const QByteArray path = "/api/cases/case-1/time";
    const LocalDate day = israelToday().plusDays(-1);
    const QString desc = QStringLiteral("כתב תביעה");

    l.f.server.queue("POST", path, {ScriptedReply::closeConnection()});
    hours->save(QStringLiteral("2"), day, desc);
    QVERIFY(until([&] { return !hours->busy() && hours->error().has_value(); }));
    QCOMPARE(hours->error(), std::optional<QString>(QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.")));
    l.f.server.queue("POST", path, {ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת לא זמין"))});
    hours->save(QStringLiteral("3"), day, desc);
    QVERIFY(until([&] { return !hours->busy() && hours->error() == QStringLiteral("השרת לא זמין"); }));
    hours->save(QStringLiteral("2"), day, desc);
    QVERIFY(until([&] { return !hours->busy() && l.f.count("POST", path) == 3; }));
    QCOMPARE(hours->error(), std::optional<QString>());

    const auto sent = l.f.server.requestsTo("POST", path);
    const QByteArray first = sent[0].header("Idempotency-Key");
    QCOMPARE(first.size(), 36);
    QVERIFY(sent[1].header("Idempotency-Key") != first);
    QCOMPARE(sent[2].header("Idempotency-Key"), first);
    page->load(); // what the server holds now
    QVERIFY(l.f.server.waitForIdle());
    settle();
    QCOMPARE(page->lcase()->time.size(), before + 1);
}

// A cost is added, and its voucher's upload loses its answer once the demo kept
// the file: the sheet says it may be recorded while it reads the case again, finds
// the voucher under the cost and ends as added, sending neither again: the case
// holds the one cost and the one voucher.
void TstCaseModels::voucherOfALostUploadKeptOnce()
{
    CutRelay relay;
    Law l;
    QVERIFY(l.open(LAW, &relay));
    ModelPtr<CaseModel> page = l.readCase(QStringLiteral("case-1"));
    QVERIFY(page);
    QTemporaryDir dir;
    const QString voucher = voucherIn(dir, QStringLiteral("שובר ערעור.pdf"));
    QVERIFY(!voucher.isEmpty());
    ModelPtr<CostSheetModel> cost(new CostSheetModel(*l.app, *page->lcase()));
    cost->pick(voucher);
    QVERIFY(until([&] { return cost->filePath() == voucher; }));
    const QString desc = QStringLiteral("אגרת ערעור");
    const JObj body = costBody(QStringLiteral("court"), desc, QStringLiteral("250"), israelToday(), true, QString());
    relay.cutNextWrite(CutRelay::Cut::close, "/api/cases/case-1/files");
    std::optional<CaseReply> done;
    cost->onDone = [&](const CaseReply &reply) { done = reply; };
    std::optional<QString> said;
    connect(cost.get(), &CaseSheetModel::changed, this, [&] {
        if (cost->error() && !said)
            said = cost->error();
    });
    cost->save(body);
    QVERIFY(until([&] { return done.has_value() && !cost->busy() && l.f.server.waitForIdle(); }));
    QCOMPARE(said, std::optional<QString>(QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…")));
    QCOMPARE(cost->error(), std::nullopt);
    QVERIFY(toastIs(*l.app, QStringLiteral("נוסף לתיק")));
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(l.f.count("POST", "/api/cases/case-1/files"), 1);
    QCOMPARE(l.f.count("POST", "/api/cases/case-1/expenses"), 1);

    const LegalCase x = *Async::waitFor(apiOf<CasesApi>(*l.app).legalCase(QStringLiteral("case-1"))).lcase;
    QList<CaseCost> added;
    for (const CaseCost &c : x.costsList) {
        if (c.description == desc)
            added.append(c);
    }
    QCOMPARE(added.size(), 1);
    QCOMPARE(std::count_if(x.files.cbegin(), x.files.cend(),
                           [&](const CaseFile &file) { return file.expenseId == added.first().id; }),
             1);
}

// A new case whose create lost its answer once the demo made it: the form says it
// may be recorded and keeps what was typed. Saved again, as it was or with the
// rate or the name corrected, the office holds the one case, with the values
// saved last, and the form hands over that case (the demo refuses a second case
// of the same name for the client, so a second create shows as that refusal).
void TstCaseModels::formEditedAfterALostCreate_data()
{
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("name");
    const QString name = QStringLiteral("תביעת שכר עבודה");
    QTest::newRow("the same values") << CutRelay::Cut::close << QStringLiteral("450") << name;
    QTest::newRow("the rate corrected") << CutRelay::Cut::close << QStringLiteral("520") << name;
    QTest::newRow("the rate corrected, a reset") << CutRelay::Cut::reset << QStringLiteral("520") << name;
    QTest::newRow("the name corrected, a gateway's 504")
        << CutRelay::Cut::gatewayTimeout << QStringLiteral("450") << QStringLiteral("תביעת שכר ופיצויים");
}

void TstCaseModels::formEditedAfterALostCreate()
{
    QFETCH(CutRelay::Cut, cut);
    QFETCH(QString, rate);
    QFETCH(QString, name);
    CutRelay relay;
    Law l;
    QVERIFY(l.open(LAW, &relay));
    ModelPtr<CaseFormModel> form(new CaseFormModel(*l.app, QString()));
    form->load();
    QVERIFY(until([&] { return !form->clients().isEmpty() && !form->loading(); }));
    CaseInput x = form->input();
    x.clientId = QStringLiteral("c-law-case-1");
    x.name = QStringLiteral("תביעת שכר עבודה");
    x.feeKind = QStringLiteral("hourly");
    x.rate = QStringLiteral("450");
    form->setInput(x);
    QSignalSpy saved(form.get(), &CaseFormModel::saved);
    relay.cutNextWrite(cut, "/api/cases");
    form->save();
    QVERIFY(until([&] { return !form->busy() && form->error().has_value(); }));
    QCOMPARE(*form->error(), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(form->input().name, x.name); // what was typed stays

    x.rate = rate;
    x.name = name;
    form->setInput(x);
    form->save();
    QVERIFY(until([&] { return !form->busy(); }));
    QCOMPARE(form->error(), std::optional<QString>());
    QCOMPARE(saved.count(), 1);
    QVERIFY(l.f.server.waitForIdle());
    const CasesPage page = Async::waitFor(apiOf<CasesApi>(*l.app).cases());
    QList<LegalCase> made;
    for (const LegalCase &c : page.cases) {
        if (c.clientId == x.clientId && c.name.startsWith(QStringLiteral("תביעת שכר")))
            made.append(c);
    }
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().id, saved.first().first().toString());
    QCOMPARE(made.first().name, name);
    QCOMPARE(made.first().rate, Decimal::strict(rate));
}

PELVO_TEST_GUILESS_MAIN(TstCaseModels)

namespace {

QString unbilledOf(const CaseReply &r)
{
    return r.lcase ? r.lcase->unbilled.normalized().toString() : QStringLiteral("no case");
}

} // namespace

// The fee to bill, VAT included, is what the case's open and drafted hours and
// its ready milestones come to: the issue sheet's lines and VAT add up to it.
void TstCaseModels::unbilledFeeFollowsHoursAndMilestones()
{
    Law l;
    QVERIFY(l.open());
    ApiCore &api = *l.f.api;
    const CaseReply one = Async::waitFor(api.client<CasesApi>().caseTimeDelete(QStringLiteral("t-4"))); // billed: no change
    // (1575 + 900 + 675 + the courier's 120 in the office's name) × 1.18
    QCOMPARE(unbilledOf(one), QStringLiteral("3858.6"));
    const CaseReply more = Async::waitFor(api.client<CasesApi>().caseTime(QStringLiteral("case-1"),
                                                       obj({{"hours", "2.3"}, {"workerId", "u-law-2"}})));
    QCOMPARE(unbilledOf(more), QStringLiteral("5079.9")); // and 1035 more
    const CaseReply less = Async::waitFor(api.client<CasesApi>().caseTimeDelete(QStringLiteral("t-3")));
    QCOMPARE(unbilledOf(less), QStringLiteral("4283.4"));

    // A ready milestone is fee to bill; one reached adds its amount with VAT.
    const CaseReply ready = Async::waitFor(api.client<CasesApi>().caseReach(QStringLiteral("s-73")));
    QCOMPARE(unbilledOf(ready), QStringLiteral("5900"));
    QCOMPARE(unbilledOf(Async::waitFor(api.client<CasesApi>().caseReach(QStringLiteral("s-73")))), QStringLiteral("5900"));
    ModelPtr<CaseModel> m(new CaseModel(*l.app, QStringLiteral("case-2")));
    m->load();
    QVERIFY(until([&] { return m->lcase().has_value(); }));
    QCOMPARE(m->lcase()->unbilled.normalized().toString(), QStringLiteral("7080"));

    // The milestone's demand is billed from the same body the sheet sends.
    const CaseReply billed = Async::waitFor(api.client<CasesApi>().caseBill(
        QStringLiteral("case-2"), obj({{"mode", "demand"}, {"methodKey", "transfer"}, {"hoursReport", false}})));
    QCOMPARE(billed.docs.size(), 1);
    const DocDetail demand = Async::waitFor(api.client<DocsApi>().document(billed.docs.first()));
    QCOMPARE(demand.doc.type, QStringLiteral("proforma"));
    QCOMPARE(demand.doc.total.normalized().toString(), QStringLiteral("7080"));
}

// The drafts a bill makes are read as documents and listed among the drafts.
void TstCaseModels::billedDraftsAreTheBusinessDocuments()
{
    Law l;
    QVERIFY(l.open());
    ApiCore &api = *l.f.api;
    const CaseReply billed = Async::waitFor(api.client<CasesApi>().caseBill(QStringLiteral("case-1"), obj({{"mode", "paid"}})));
    QCOMPARE(billed.docs.size(), 2);
    const QList<Doc> listed = Async::waitFor(api.client<DocsApi>().documents()).items;
    for (const QString &id : billed.docs) {
        const DocDetail page = Async::waitFor(api.client<DocsApi>().document(id));
        QCOMPARE(page.doc.status, QStringLiteral("draft"));
        const auto at = std::find_if(listed.cbegin(), listed.cend(), [&](const Doc &d) { return d.id == id; });
        QVERIFY2(at != listed.cend(), qPrintable(id));
        QCOMPARE(at->status, QStringLiteral("draft"));
    }
}

// A case's movements come newest first, the new ones above the old.
void TstCaseModels::movesNewestFirst()
{
    Law l;
    QVERIFY(l.open());
    for (const char *id : {"case-1", "case-7"}) {
        ModelPtr<CaseModel> m(new CaseModel(*l.app, QString::fromLatin1(id)));
        m->load();
        QVERIFY(until([&] { return m->lcase().has_value(); }));
        const QList<CaseMove> &moves = m->lcase()->moves;
        QVERIFY(moves.size() >= 2);
        for (qsizetype k = 1; k < moves.size(); ++k)
            QVERIFY2(moves[k - 1].date >= moves[k].date, id);
    }
}

#include "tst_casemodels.moc"
