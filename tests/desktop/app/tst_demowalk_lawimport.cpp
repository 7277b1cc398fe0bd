// A walk through the program in the demo's law office: a spreadsheet of clients
// picked with "ייבוא מקובץ" in the new-client sheet of the clients list is reviewed
// against the office's own clients and imported; the clients list then holds the
// new clients, the migration screen lists the import among the office's past
// imports, and its undo there takes them out of the list again.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"
#include "tests/TestClock.h"

#include "Core/FakeClock.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientImportLogic.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Core/ui/import/ImportModel.h"
#include "Desktop/Clients/MClientImportSheet.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// 28 December 2026, ten in the morning in Israel.
const QDateTime LAW_IMPORT_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

const QString FIRM = QStringLiteral("אופק נדל״ן בע״מ");
const QString PERSON = QStringLiteral("יעל ברגר");

bool listHolds(const QList<Client> &clients, const QString &name)
{
    return std::any_of(clients.cbegin(), clients.cend(), [&](const Client &c) { return c.name == name; });
}

// The open panel answers with the file, as if the user picked it.
struct PickedFile
{
    explicit PickedFile(const QString &path)
    {
        FilePanels::hooks().openFiles = [path](const QStringList &, bool) { return QStringList{path}; };
    }
    ~PickedFile() { FilePanels::hooks().openFiles = nullptr; }
};

} // namespace

class TestLawImportWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTest::setUp(); }
    void init() { DemoCalendar::set(LAW_IMPORT_DAY); }
    void cleanup() { DemoCalendar::clear(); }
    void sheetClientsJoinTheListAndLeaveOnUndo();
};

void TestLawImportWalk::sheetClientsJoinTheListAndLeaveOnUndo()
{
    useMemoryDefaults();
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);
    MRouter router;
    auto list = std::make_unique<MClientsList>(*app, router);
    QVERIFY(until([&] { return list->model().clients().has_value(); }));
    const QList<Client> before = list->shown();
    QVERIFY(!before.isEmpty());
    QVERIFY(!listHolds(before, FIRM) && !listHolds(before, PERSON));
    // One row is a client the office has, by its tax number.
    const Client &known = before.first();
    QVERIFY(!known.taxId.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("לקוחות המשרד.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("שם,ח.פ.,טלפון,דוא״ל\n%1,%2,,\n%3,514220011,03-6091234,office@ofek.co.il\n"
                                  "%4,,054-3322110,yael.berger@gmail.com\n")
                       .arg(known.name + QStringLiteral(" (ישן)"), known.taxId, FIRM, PERSON)
                       .toUtf8());
    }

    FakeClock clock;
    list->openNewClient();
    auto *sheet = qobject_cast<MNewClientSheet *>(list->newClientSheet());
    QVERIFY(sheet);
    QVERIFY(sheet->importButton());
    {
        PickedFile picked(path);
        sheet->importButton()->click();
    }
    QVERIFY(until([&] { return sheet->importState() && sheet->importState()->review.has_value(); }));
    QCOMPARE(ClientImport::newClients(sheet->importState()->review), 2);
    QCOMPARE(sheet->importState()->review->state.review.clientsExisting, 1);
    const QString batch = sheet->importState()->review->state.batch.id;
    MClientImportSheet *review = sheet->importSheet();
    QVERIFY(review && review->goButton());
    QCOMPARE(review->goButton()->title(), QStringLiteral("ייבוא 2 לקוחות"));

    // The import: the server's busy first step is tried again two seconds on.
    const QPointer<MNewClientSheet> open(sheet);
    review->goButton()->click();
    const auto steps = [&] {
        const QList<RecordedRequest> posts = f.server.requestsTo("POST", "/api/import/*");
        return std::count_if(posts.cbegin(), posts.cend(), [](const RecordedRequest &r) { return r.path().endsWith("/commit/step"); });
    };
    QVERIFY(until([&] { return steps() == 1; }));
    QVERIFY(TestClock::advance(clock, 2000ms)); // once the busy answer is read and the wait set
    QVERIFY(until([&] { return !open; }));
    QCOMPARE(steps(), 2);
    QCOMPARE(toastText(*app), QStringLiteral("נוספו 2 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));

    // The clients list, read again, holds the two new clients after the office's others.
    QVERIFY(until([&] { return listHolds(list->shown(), FIRM) && listHolds(list->shown(), PERSON); }));
    QCOMPARE(list->shown().size(), before.size() + 2);
    QVERIFY(f.server.waitForIdle());
    settle();

    // The migration screen lists the import among the office's past imports.
    ImportModel &import = AppStores::of(*app).feature<ImportModel>();
    import.start();
    const auto listed = [&](const QString &status) {
        const QList<ImportBatch> &past = import.history();
        return std::any_of(past.cbegin(), past.cend(), [&](const ImportBatch &b) { return b.id == batch && b.status == status; });
    };
    QVERIFY(until([&] { return listed(QStringLiteral("done")); }));
    const auto found = std::find_if(import.history().cbegin(), import.history().cend(),
                                    [&](const ImportBatch &b) { return b.id == batch; });
    QVERIFY(found->result);
    QCOMPARE(found->result->byKind.value(QStringLiteral("client")).created, 2);

    // Undone there: the clients list opened again no longer holds them.
    import.undo(batch);
    QVERIFY(until([&] { return listed(QStringLiteral("undone")) && !import.busy(); }));
    QVERIFY(f.server.waitForIdle());
    settle();
    list = std::make_unique<MClientsList>(*app, router);
    QVERIFY(until([&] { return list->model().clients().has_value(); }));
    QVERIFY(!listHolds(list->shown(), FIRM) && !listHolds(list->shown(), PERSON));
    QCOMPARE(list->shown().size(), before.size());
    QVERIFY(f.server.waitForIdle());
    settle();
}

PELVO_TEST_MAIN(TestLawImportWalk)
#include "tst_demowalk_lawimport.moc"
