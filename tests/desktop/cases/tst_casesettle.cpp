// The compensation settlement sheet of a case page driven through its widgets
// over real sockets against the demo's law office: the preview's lines, the
// settlement stopped for want of the signed agreement, the agreement picked
// through a hooked open panel, the settlement recorded with its first draft
// opened; the recorded settlement's report through a hooked save panel and its
// transfer into the prefilled withdrawal, recorded from there; a settlement the
// server refuses, sent again under the same key; a FIFO, a device or a file over
// the limit picked as the agreement, refused with its words and never sent; and
// the sheet's pictures in
// Hebrew and English, light and dark, under the layout check.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/HeldFifo.h"
#include "desktop/SpokenMarks.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/ui/cases/CaseAgreement.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/SettleModel.h"
#include "Core/ui/cases/TrustModel.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Cases/MCaseSettleSheet.h"
#include "Desktop/Cases/MCaseTrustSheets.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>

using namespace ModelTest;

namespace {

const QString SETTLE_OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);

// The sheet's lines as "key=amount", in order, the marks around amounts gone.
QStringList settleAmounts(QWidget *sheet)
{
    QStringList out;
    for (QWidget *row : sheet->findChildren<QWidget *>()) {
        if (!row->objectName().startsWith(u"settle:"))
            continue;
        auto *amount = row->findChild<MAmount *>(QStringLiteral("amount"));
        out.append(row->objectName().mid(7) + u'=' + (amount ? amount->text().remove(QChar(u'\u200E')) : QString()));
    }
    return out;
}

// The child of that name the sheet shows now (a form drawn before the prefill
// may wait for its deletion, hidden).
template<class T>
T *settleShownIn(QWidget *sheet, const char *name)
{
    for (T *w : sheet->findChildren<T *>(QString::fromLatin1(name))) {
        if (w->isVisibleTo(sheet))
            return w;
    }
    return nullptr;
}

} // namespace

class TestCaseSettle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void settledThenReportAndTransfer();
    void refusedKeepsItsKey();
    void agreementRefusedUnread_data();
    void agreementRefusedUnread();
    void shots();

private:
    bool open();
    void hookAgreement();
    MCase *casePage(const QString &id, QWidget *host = nullptr);
    MCaseSettleSheet *sheet(MCase *page);
    // Attaches the agreement through the hooked panel and records the settlement.
    bool settleThrough(MCase *page);

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<QWidget> shown;
    QTemporaryDir files;
    QStringList asked;
};

void TestCaseSettle::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCaseSettle::init()
{
    f = std::make_unique<Fixture>();
    router = std::make_unique<MRouter>();
    asked.clear();
}

void TestCaseSettle::cleanup()
{
    shown.reset();
    FilePanels::hooks() = {};
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    app = nullptr;
}

bool TestCaseSettle::open()
{
    useMemoryDefaults();
    app = readyDemo(*f);
    if (!app)
        return false;
    FilePanels::hooks().model = app;
    BusinessStore::of(*app).switchBusiness(SETTLE_OFFICE);
    return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == SETTLE_OFFICE; });
}

void TestCaseSettle::hookAgreement()
{
    const QString pdf = files.filePath(QStringLiteral("הסכם שכר טרחה ברק.pdf"));
    QFile out(pdf);
    if (out.open(QIODevice::WriteOnly))
        out.write("%PDF-1.4\n%%EOF\n");
    FilePanels::hooks().openFiles = [this, pdf](const QStringList &types, bool) {
        asked = types;
        return QStringList{pdf};
    };
}

MCase *TestCaseSettle::casePage(const QString &id, QWidget *host)
{
    router->go(MScreen::lcase(id));
    AppStores::of(*app).cases().shared().setTab(QStringLiteral("trust"));
    auto *p = new MCase(*app, *router, MScreen::lcase(id), host);
    if (!host) {
        shown.reset(p);
        p->resize(1100, 1000);
        p->show();
    }
    return p;
}

MCaseSettleSheet *TestCaseSettle::sheet(MCase *page)
{
    // Through the trust tab's button, which a percent case with something to
    // settle or a settlement on record offers.
    if (!until([&] { return page->model().lcase().has_value() && f->server.waitForIdle(); }))
        return nullptr;
    settle(); // the tab drawn from the case as read
    MBtn *open = settleShownIn<MBtn>(page, "settleBtn");
    if (!open)
        return nullptr;
    open->click();
    return qobject_cast<MCaseSettleSheet *>(page->sheetShown());
}

void TestCaseSettle::agreementRefusedUnread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    const QString unreadable = QStringLiteral("לא הצלחנו לפתוח את הקובץ");
    QTest::newRow("a FIFO") << "fifo" << unreadable;
    QTest::newRow("a device that never ends") << "device" << unreadable;
    QTest::newRow("a byte over the limit") << "over" << QStringLiteral("הקובץ גדול מ-20MB");
}

// Read through the one reader: a FIFO never holds a pool thread nor is taken,
// once written, as an empty agreement; /dev/zero is no file to read to its end;
// a file over 20 MiB is refused by its size.
void TestCaseSettle::agreementRefusedUnread()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QVERIFY(open());
    TestFiles::HeldFifo fifo(files.filePath(kind + QStringLiteral(" הסכם.pdf"))); // a FIFO of the row's own
    QVERIFY(fifo.made());
    QString path = fifo.path();
    if (kind == u"device") {
        path = QStringLiteral("/dev/zero");
    } else if (kind == u"over") {
        path = files.filePath(QStringLiteral("big.pdf"));
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(AGREEMENT_LIMIT + 1)); // sparse
    }
    FilePanels::hooks().openFiles = [path](const QStringList &, bool) { return QStringList{path}; };
    MCase *page = casePage(QStringLiteral("case-4"));
    MCaseSettleSheet *s = sheet(page);
    QVERIFY(s);
    s->findChild<MBtn *>(QStringLiteral("attachAgreement"))->click();
    QVERIFY(until([&] { return s->model().error() == error; }));
    QVERIFY(!fifo.rescued());
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->count("POST", "/api/cases/case-4/files"), 0);
    QVERIFY(!s->findChild<QWidget *>(QStringLiteral("agreementKnown")));
}

bool TestCaseSettle::settleThrough(MCase *page)
{
    MCaseSettleSheet *s = sheet(page);
    if (!s)
        return false;
    s->findChild<MBtn *>(QStringLiteral("attachAgreement"))->click();
    if (!until([&] { return s->findChild<QWidget *>(QStringLiteral("agreementKnown")) != nullptr && !s->model().busy(); }))
        return false;
    s->findChild<MBtn *>(QStringLiteral("settleGo"))->click();
    return until([&] { return page->sheetShown() == nullptr && f->server.waitForIdle(); });
}

void TestCaseSettle::settledThenReportAndTransfer()
{
    QVERIFY(open());
    hookAgreement();
    MCase *page = casePage(QStringLiteral("case-4"));
    MCaseSettleSheet *s = sheet(page);
    QVERIFY(s);
    QCOMPARE(s->titleText()->text(), QStringLiteral("התחשבנות פיצויים"));
    QCOMPARE(settleAmounts(s), (QStringList{"compensation=₪185,000", "fee=-₪46,250", "vat=-₪8,325", "costs=-₪1,200",
                                            "toClient=₪129,225"}));
    QVERIFY(!s->findChild<QWidget *>(QStringLiteral("settleShortfall")));
    QVERIFY(!s->findChild<MBtn *>(QStringLiteral("settleTransfer")));
    QCOMPARE(s->findChild<MBtn *>(QStringLiteral("settleClose"))->title(), QStringLiteral("ביטול"));
    // No agreement on record and none attached: said, nothing sent.
    s->findChild<MBtn *>(QStringLiteral("settleGo"))->click();
    const QString needed = QStringLiteral("לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום");
    QCOMPARE(s->findChild<MText *>(QStringLiteral("settleError"))->text(), needed);
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(s->findChild<MText *>(QStringLiteral("settleError")))->role(), QAccessible::Notification);
    QCOMPARE(f->count("POST", "/api/cases/case-4/settle"), 0);
    s->findChild<MBtn *>(QStringLiteral("attachAgreement"))->click();
    QVERIFY(until([&] { return s->findChild<QWidget *>(QStringLiteral("agreementKnown")) != nullptr && !s->model().busy(); }));
    QCOMPARE(asked, CASE_FILE_TYPES());
    QVERIFY(toastIs(*app, QStringLiteral("הקובץ צורף")));
    QVERIFY(f->server.requestsTo("POST", "/api/cases/case-4/files").first().target.endsWith("&role=agreement"));
    QVERIFY(page->model().lcase()->agreementFile.has_value()); // the re-read case reached the page
    // The agreement asked for is attached: the line asking for it goes.
    QVERIFY(s->findChild<MText *>(QStringLiteral("settleError"))->isHidden());
    QVERIFY(!s->model().error());
    s->findChild<MBtn *>(QStringLiteral("settleGo"))->click();
    QVERIFY(s->findChild<MBtn *>(QStringLiteral("settleGo"))->busy());
    // Recorded: the sheet closes and the first draft opens.
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::doc; }));
    QCOMPARE(router->current().top(), MScreen::doc(QStringLiteral("d-set-1-1")));
    QVERIFY(page->sheetShown() == nullptr);
    QVERIFY(toastIs(*app, QStringLiteral("הטיוטות ודו״ח ההתחשבנות מוכנים")));
    const RecordedRequest sent = f->server.requestsTo("POST", "/api/cases/case-4/settle").first();
    const JObj body = parsed(sent.body);
    QCOMPARE(body.keys(), QStringList{"agreement"}); // what the settlement stands on
    QCOMPARE(body.text("agreement"), page->model().lcase()->agreementFile->id);
    QCOMPARE(sent.header("Idempotency-Key").size(), 36);

    // Opened again: the last settlement, its date, its report, the share to pay over.
    router->go(MScreen::lcase(QStringLiteral("case-4")));
    s = sheet(page);
    QVERIFY(s);
    QCOMPARE(settleAmounts(s), (QStringList{"compensation=₪185,000", "fee=-₪46,250", "vat=-₪8,325", "costs=-₪1,200",
                                            "toClient=₪129,225"}));
    QVERIFY(s->findChild<MText *>(QStringLiteral("settleStamp"))->text().startsWith(u"הטיוטות נפתחו ב-"));
    QVERIFY(!s->findChild<QWidget *>(QStringLiteral("settleAgreement")));
    QVERIFY(!s->findChild<MBtn *>(QStringLiteral("settleGo")));
    QCOMPARE(s->findChild<MBtn *>(QStringLiteral("settleClose"))->title(), QStringLiteral("סגירה"));
    QStringList offered;
    FilePanels::hooks().saveAt = [this, &offered](const QString &name) {
        offered.append(name);
        return files.filePath(QStringLiteral("report.pdf"));
    };
    s->findChild<MBtn *>(QStringLiteral("settleReport"))->click();
    QVERIFY(until([&] { return QFile::exists(files.filePath(QStringLiteral("report.pdf"))); }));
    QCOMPARE(offered, QStringList{QStringLiteral("דו״ח התחשבנות - ברק נ׳ ביטוח ישיר.pdf")});
    QVERIFY(page->sheetShown() == s); // the report leaves the sheet open

    // The transfer: the withdrawal opens as a refund of compensation money.
    s->findChild<MBtn *>(QStringLiteral("settleTransfer"))->click();
    QVERIFY(until([&] { return qobject_cast<MCaseTrustSheet *>(page->sheetShown()) != nullptr; }));
    auto *w = qobject_cast<MCaseTrustSheet *>(page->sheetShown());
    QCOMPARE(w->titleText()->text(), QStringLiteral("משיכה או העברה מנאמנות"));
    QVERIFY(until([&] { return settleShownIn<MField>(w, "trustAmount") != nullptr; }));
    QCOMPARE(settleShownIn<MField>(w, "trustAmount")->text(), QStringLiteral("129225"));
    QCOMPARE(settleShownIn<MField>(w, "trustParty")->text(), QStringLiteral("יעל ברק"));
    QCOMPARE(settleShownIn<MCaseChoice>(w, "trustKinds")->selected(), QStringLiteral("refund"));
    w->findChild<MBtn *>(QStringLiteral("trustSave"))->click();
    QVERIFY(until([&] { return page->sheetShown() == nullptr && f->server.waitForIdle(); }));
    const JObj out = parsed(f->server.requestsTo("POST", "/api/cases/case-4/trust").first().body);
    QCOMPARE(out.text("kind"), QStringLiteral("refund"));
    QCOMPARE(out.text("amount"), QStringLiteral("129225"));
    QCOMPARE(out.text("purpose"), QStringLiteral("compensation"));
    QCOMPARE(out.text("party"), QStringLiteral("יעל ברק"));
    // Paid over: nothing more to transfer.
    s = sheet(page);
    QVERIFY(s);
    QVERIFY(!s->findChild<MBtn *>(QStringLiteral("settleTransfer")));
}

void TestCaseSettle::refusedKeepsItsKey()
{
    QVERIFY(open());
    MCase *page = casePage(QStringLiteral("case-11"));
    MCaseSettleSheet *s = sheet(page);
    QVERIFY(s);
    // The minimum of the agreement, and a compensation that does not cover it.
    QCOMPARE(settleAmounts(s), (QStringList{"compensation=₪12,000", "fee=-₪15,000", "vat=-₪2,700", "costs=-₪480",
                                            "toClient=-₪6,180"}));
    QVERIFY(s->findChild<QWidget *>(QStringLiteral("settleShortfall")));
    QVERIFY(s->findChild<QWidget *>(QStringLiteral("agreementKnown")));
    // The agreement's tick says in words that the file is attached, not a symbol.
    QVERIFY(SpokenMarks::heardNames(s->findChild<QWidget *>(QStringLiteral("agreementKnown"))).contains(u"צורף"));
    QCOMPARE(SpokenMarks::markedNames(s), QStringList());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        s->findChild<MBtn *>(QStringLiteral("settleGo"))->click();
        QVERIFY(until([&] { return f->count("POST", "/api/cases/case-11/settle") == attempt && !s->model().busy(); }));
        QVERIFY(s->findChild<MText *>(QStringLiteral("settleError"))->text().startsWith(u"הפיצויים אינם מכסים"));
        QVERIFY(page->sheetShown() == s);
    }
    const auto sent = f->server.requestsTo("POST", "/api/cases/case-11/settle");
    QCOMPARE(parsed(sent[0].body).text("key"), parsed(sent[1].body).text("key"));
    QVERIFY(router->current().top().kind() != MScreen::Kind::doc);
}

void TestCaseSettle::shots()
{
    QVERIFY(open());
    hookAgreement();
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("casesettle"));
    QStringList faults;
    const auto shoot = [&](const QString &id, const QString &name) {
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (bool dark : {false, true}) {
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                QWidget host;
                ViewkitTest::pageHost(host);
                MCase *p = casePage(id, &host);
                host.resize(1200, 1000);
                p->resize(host.size());
                host.show();
                QVERIFY(sheet(p));
                settle();
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
                const QString report = ViewkitTest::screenReport(p->sheetShown(), name);
                if (!report.isEmpty())
                    faults.append(report);
            }
        }
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
    };
    shoot(QStringLiteral("case-4"), QStringLiteral("settle-preview"));
    shoot(QStringLiteral("case-11"), QStringLiteral("settle-shortfall"));
    QVERIFY(settleThrough(casePage(QStringLiteral("case-4"))));
    shown.reset();
    shoot(QStringLiteral("case-4"), QStringLiteral("settle-recorded"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCaseSettle)
#include "tst_casesettle.moc"
