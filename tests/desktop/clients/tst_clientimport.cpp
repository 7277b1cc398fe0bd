// Importing clients from a spreadsheet in the new-client sheet, over the demo
// business on the loopback test server: a dropped CSV file to a committed import
// (the server's busy step tried again), another file and closing (each open batch
// cancelled), a refused sheet, an unreadable file, one over the limit, a declined
// prompt, an upload overtaken by a newer file, commit steps whose retries run out,
// and a step whose answer was lost after the server made the clients (the batch
// read). Pictures of the review in Hebrew and English, light and dark, under
// <build>/shots/clients/.

#include "Core/FakeClock.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Desktop/Clients/MClientImportSheet.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/RecordedRequest.h"
#include "tests/TestClock.h"

#include <QAccessible>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>

#include <algorithm>

using namespace AppTest;
using namespace std::chrono_literals;

namespace {

// Two new clients, one the demo already has (by name), one row without a name,
// and a column the import leaves out.
const QByteArray CLIENTS_CSV = "שם,ח.פ.,טלפון,דוא״ל,הערות\n"
                               "מאפיית הגליל בע״מ,514220011,04-6123456,office@galil-bakery.co.il,לקוח ותיק\n"
                               "סטודיו נועה,,052-7788990,noa@studio.co.il,\n"
                               ",515000017,03-1112222,,שורה בלי שם\n";

struct Rig
{
    QTemporaryDir dir;
    QWidget layer;
    MRouter router;
    QPointer<MNewClientSheet> sheet;
    int closed = 0;

    explicit Rig(AppModel &app)
    {
        layer.resize(800, 900);
        layer.show();
        sheet = new MNewClientSheet(app, router, QString(), false, true, [this] {
            ++closed;
            delete sheet.data();
        }, [](const Client &) {}, {}, &layer);
        sheet->show();
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
};

// A drag over the sheet and the drop of the files, as the window system sends them.
bool drop(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

bool reviewed(MNewClientSheet &sheet)
{
    return sheet.importState() && sheet.importState()->review.has_value();
}

QString toastOf(const AppModel &app)
{
    return app.toast() ? app.toast()->text : QString();
}

QStringList batchCalls(TestServer &server, const QString &what)
{
    QStringList out;
    for (const RecordedRequest &r : server.requestsTo("POST", "/api/import/*")) {
        const QString path = QString::fromUtf8(r.path());
        if (path.endsWith(u'/' + what))
            out.append(path.section(u'/', 3, 3));
    }
    return out;
}

struct PickHook
{
    explicit PickHook(std::function<QStringList()> answer)
    {
        FilePanels::hooks().openFiles = [answer = std::move(answer)](const QStringList &, bool) { return answer(); };
    }
    ~PickHook() { FilePanels::hooks().openFiles = nullptr; }
};

} // namespace

class TestClientImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void droppedFileToCommit()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        FakeClock clock;
        Rig rig(*app);
        MNewClientSheet &sheet = *rig.sheet;
        QVERIFY(sheet.importButton());
        const QString path = rig.file(QStringLiteral("לקוחות.csv"), CLIENTS_CSV);
        QVERIFY(!path.isEmpty());

        // The drag lights the sheet; the drop is accepted and the form gives way.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(sheet.rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&sheet, &enter);
        QVERIFY(sheet.dropping());
        QDragLeaveEvent leave;
        QApplication::sendEvent(&sheet, &leave);
        QVERIFY(!sheet.dropping());
        QVERIFY(drop(&sheet, {QUrl::fromLocalFile(path)}));
        QVERIFY(!sheet.dropping());
        QVERIFY(until([&] { return sheet.importSheet() != nullptr; }));
        QVERIFY(until([&] { return reviewed(sheet); }));
        MClientImportSheet *review = sheet.importSheet();
        QVERIFY(!sheet.isVisible());
        QVERIFY(review->isVisible());

        // The upload: the file's bytes under its name; the review as the server counted.
        const QList<RecordedRequest> uploads = f.server.requestsTo("POST", "/api/import/upload");
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().queryItem(QStringLiteral("source")), QStringLiteral("sheet"));
        QCOMPARE(uploads.first().queryItem(QStringLiteral("kind")), QStringLiteral("clients"));
        QVERIFY(uploads.first().body.contains(CLIENTS_CSV));
        const ClientImportState state = *sheet.importState();
        QCOMPARE(state.name, QStringLiteral("לקוחות.csv"));
        QCOMPARE(ClientImport::newClients(state.review), 2);
        QCOMPARE(sheet.importOpen(), std::optional<QString>(state.review->state.batch.id));
        const QStringList texts = review->texts();
        QVERIFY(texts.contains(QStringLiteral("CSV")));
        QVERIFY(texts.contains(QStringLiteral("3 שורות")));
        QVERIFY(texts.contains(QStringLiteral("לקוחות חדשים")));
        QVERIFY(texts.contains(QStringLiteral("שורות בלי שם")));
        QVERIFY(texts.contains(QStringLiteral("טלפון")));
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return t.contains(u"\"הערות\""); }));
        QVERIFY(review->goButton());
        QCOMPARE(review->goButton()->title(), QStringLiteral("ייבוא 2 לקוחות"));

        // The commit: busy at once, a second press starts nothing; the server's busy
        // step is tried again after 2 s, then the clients are there.
        const ChangeLog changes(*app);
        review->goButton()->click();
        QVERIFY(sheet.importBusy());
        QCOMPARE(sheet.importSheet()->goButton()->title(), QStringLiteral("מייבאים…"));
        QVERIFY(sheet.importSheet()->otherButton()->disabled());
        sheet.commit();
        QVERIFY(until([&] { return f.server.requestsTo("POST", "/api/import/*").size() == 3; }));
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(batchCalls(f.server, QStringLiteral("commit")).size(), 1);
        QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), 1);
        QVERIFY(!sheet.importOpen()); // committed: closing no longer cancels
        QVERIFY(TestClock::waiting(clock, 2s)); // the busy step read and its wait set
        clock.advance(1999ms);
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), 1);
        clock.advance(1ms);
        QVERIFY(until([&] { return rig.closed == 1; }));
        QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), 2);
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1); // once the server made them
        QCOMPARE(toastOf(*app), QStringLiteral("נוספו 2 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
        QVERIFY(batchCalls(f.server, QStringLiteral("cancel")).isEmpty());
        QTRY_VERIFY(!rig.sheet);
        const QList<Client> all = Async::waitFor(apiOf<ClientsApi>(*app).clients());
        QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Client &c) { return c.name == u"סטודיו נועה"; }));
    }

    void anotherFileAndClosing()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Rig rig(*app);
        const QString first = rig.file(QStringLiteral("first.csv"), CLIENTS_CSV);
        const QString second = rig.file(QStringLiteral("second.csv"), "name,city\nגלריה תל אביב,תל אביב\n");
        QString next = first;
        PickHook hook([&] { return QStringList{next}; });

        QTest::mouseClick(rig.sheet->importButton(), Qt::LeftButton);
        QVERIFY(until([&] { return reviewed(*rig.sheet); }));
        const QString batch1 = *rig.sheet->importOpen();

        // Another file: the open batch is cancelled before the new one is read.
        next = second;
        rig.sheet->importSheet()->otherButton()->click();
        QVERIFY(until([&] { return reviewed(*rig.sheet) && rig.sheet->importState()->name == u"second.csv"; }));
        QCOMPARE(batchCalls(f.server, QStringLiteral("cancel")), QStringList{batch1});
        const QList<RecordedRequest> calls = f.server.requestsTo("POST", "/api/import/*");
        QVERIFY(calls.at(1).path().endsWith("/cancel"));
        QVERIFY(calls.at(2).path().startsWith("/api/import/upload"));
        const QString batch2 = *rig.sheet->importOpen();
        QVERIFY(batch2 != batch1);
        QCOMPARE(rig.sheet->importSheet()->goButton()->title(), QStringLiteral("ייבוא לקוח אחד"));
        QVERIFY(rig.sheet->importSheet()->texts().contains(QStringLiteral("שורה אחת")));
        // A Latin file name reads left to right in the Hebrew sheet, its extension after it.
        MText *shownName = nullptr;
        for (MText *t : rig.sheet->importSheet()->findChildren<MText *>())
            if (t->shown().contains(u"second"))
                shownName = t;
        QVERIFY(shownName);
        QTextLayout laid(shownName->shown(), shownName->textFont());
        QTextOption rtl;
        rtl.setTextDirection(Qt::RightToLeft);
        laid.setTextOption(rtl);
        laid.beginLayout();
        const QTextLine line = laid.createLine();
        laid.endLayout();
        const int dot = int(shownName->shown().indexOf(u'.'));
        const int start = int(shownName->shown().indexOf(u's'));
        // Measured after a letter: a cursor on a run's edge may stand on either side.
        QVERIFY2(line.cursorToX(dot + 1) > line.cursorToX(start + 1), qPrintable(shownName->shown()));

        // A cancelled choice changes nothing.
        next.clear();
        rig.sheet->importSheet()->otherButton()->click();
        QCOMPARE(*rig.sheet->importOpen(), batch2);

        // Escape on the review closes the whole sheet and cancels its batch.
        QTest::keyClick(rig.sheet->importSheet(), Qt::Key_Escape);
        QCOMPARE(rig.closed, 1);
        QVERIFY(until([&] { return batchCalls(f.server, QStringLiteral("cancel")).size() == 2; }));
        QCOMPARE(batchCalls(f.server, QStringLiteral("cancel")).last(), batch2);
        QVERIFY(batchCalls(f.server, QStringLiteral("commit")).isEmpty());
    }

    void failedReads()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Rig rig(*app);
        MNewClientSheet &sheet = *rig.sheet;

        // A spreadsheet the server cannot read: its words and the hint; no import button.
        const QString xlsx = rig.file(QStringLiteral("clients.xlsx"), QByteArrayLiteral("PK\x03\x04\0\0binary"));
        sheet.readFile(xlsx);
        QVERIFY(until([&] { return sheet.importState() && !sheet.importState()->reading; }));
        QCOMPARE(sheet.importState()->error, std::optional<QString>(QStringLiteral("לא הצלחנו לקרוא את הגיליון. שמרו אותו כ-CSV ונסו שוב.")));
        QVERIFY(!sheet.importOpen());
        QVERIFY(!sheet.importSheet()->goButton());
        // A reader is told of the refusal as it shows.
        const QList<MText *> shown = sheet.importSheet()->findChildren<MText *>();
        const auto refusal = std::find_if(shown.cbegin(), shown.cend(), [&](MText *t) {
            return t->isVisible() && t->text().contains(*sheet.importState()->error);
        });
        QVERIFY(refusal != shown.cend());
        QCOMPARE(QAccessible::queryAccessibleInterface(*refusal)->role(), QAccessible::Notification);
        QVERIFY(sheet.importSheet()->texts().contains(QStringLiteral("XLSX")));
        QVERIFY(sheet.importSheet()->texts().contains(
            clientShown(QStringLiteral("Excel (xlsx) או CSV, עם שורת כותרות כמו שם, ח.פ., טלפון, דוא״ל."))));

        // A file that cannot be read here never reaches the server.
        const int uploads = int(f.server.requestsTo("POST", "/api/import/upload").size());
        sheet.readFile(rig.dir.filePath(QStringLiteral("gone.csv")));
        QVERIFY(until([&] { return sheet.importState() && !sheet.importState()->reading; }));
        QCOMPARE(sheet.importState()->error, std::optional<QString>(QString::fromUtf16(ClientImport::UNREADABLE)));
        QCOMPARE(f.server.requestsTo("POST", "/api/import/upload").size(), uploads);

        // A file over the limit is refused by its size, the limit named, unread and unsent.
        const QString big = rig.file(QStringLiteral("big.csv"), "name\n");
        QVERIFY(QFile::resize(big, 62'914'561)); // sparse: nothing written out
        sheet.readFile(big);
        QVERIFY(until([&] { return sheet.importState() && !sheet.importState()->reading; }));
        QCOMPARE(sheet.importState()->error, std::optional<QString>(QStringLiteral("הקובץ גדול מ-60MB")));
        QCOMPARE(f.server.requestsTo("POST", "/api/import/upload").size(), uploads);

        // A transport failure: the transport's message.
        f.server.on("POST", "/api/import/upload", ScriptedReply::closeConnection());
        sheet.readFile(rig.file(QStringLiteral("c.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return sheet.importState() && !sheet.importState()->reading; }));
        QVERIFY(sheet.importState()->error);
        QVERIFY(*sheet.importState()->error != QString::fromUtf16(ClientImport::UNREADABLE));
        QCOMPARE(rig.closed, 0);

        // The user declines the password the upload asks for: the sheet closes.
        f.server.queue("POST", "/api/import/upload",
                       {ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה"))});
        sheet.readFile(rig.file(QStringLiteral("d.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
        app->pwAsk()->result.complete(false);
        QVERIFY(until([&] { return rig.closed == 1; }));
    }

    void overtakenUpload()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Rig rig(*app);
        MNewClientSheet &sheet = *rig.sheet;
        f.server.queue("POST", "/api/import/upload", {ScriptedReply::never()});
        sheet.readFile(rig.file(QStringLiteral("slow.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return f.server.requestsTo("POST", "/api/import/upload").size() == 1; }));
        const int slow = int(f.server.requests().size()) - 1;
        QVERIFY(sheet.importState()->reading);

        sheet.readFile(rig.file(QStringLiteral("fast.csv"), "name\nחנות הפינה\n"));
        QVERIFY(until([&] { return reviewed(sheet); }));
        QCOMPARE(sheet.importState()->name, QStringLiteral("fast.csv"));
        const QString fast = *sheet.importOpen();

        // The first answer arrives late: it is not shown and its batch is cancelled.
        const QJsonObject late{
            {"import", QJsonObject{{"id", "imp-late"}, {"status", "ready"}, {"counts", QJsonObject{{"client", 3}}}}},
            {"review", QJsonObject{{"counts", QJsonObject{{"client", 3}}}}},
            {"sheet", QJsonObject{{"columns", QJsonArray{QStringLiteral("שם")}}}}};
        QVERIFY(f.server.respond(slow, ScriptedReply::json(200, late)));
        QVERIFY(until([&] { return batchCalls(f.server, QStringLiteral("cancel")).contains(QStringLiteral("imp-late")); }));
        QCOMPARE(sheet.importState()->name, QStringLiteral("fast.csv"));
        QCOMPARE(*sheet.importOpen(), fast);

        // Closed while an upload runs: the sheet goes, and the late batch is cancelled.
        Rig other(*app);
        f.server.queue("POST", "/api/import/upload", {ScriptedReply::never()});
        other.sheet->readFile(other.file(QStringLiteral("x.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return f.server.requestsTo("POST", "/api/import/upload").size() == 3; }));
        const int pending = int(f.server.requests().size()) - 1;
        QTest::keyClick(other.sheet->importSheet(), Qt::Key_Escape);
        QCOMPARE(other.closed, 1);
        QTRY_VERIFY(!other.sheet);
        const QJsonObject gone{{"import", QJsonObject{{"id", "imp-gone"}, {"status", "ready"}}}};
        QVERIFY(f.server.respond(pending, ScriptedReply::json(200, gone)));
        QVERIFY(until([&] { return batchCalls(f.server, QStringLiteral("cancel")).contains(QStringLiteral("imp-gone")); }));
    }

    void retriesRunOut_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("done");
        QTest::newRow("four failures, then done") << 4 << true;
        QTest::newRow("eight in a row: stopped") << 8 << false;
    }
    void retriesRunOut()
    {
        QFETCH(int, failures);
        QFETCH(bool, done);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        FakeClock clock;
        Rig rig(*app);
        MNewClientSheet &sheet = *rig.sheet;
        sheet.readFile(rig.file(QStringLiteral("c.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return reviewed(sheet); }));
        const QString id = *sheet.importOpen();
        QList<ScriptedReply> faults;
        for (int i = 0; i < failures; ++i)
            faults.append(i % 2 ? ScriptedReply::error(502, QStringLiteral("http_502"), QStringLiteral("השרת עמוס."))
                                : ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת עמוס.")));
        // The demo's own busy step comes after these; then it finishes.
        f.server.queue("POST", QByteArray("/api/import/") + id.toUtf8() + "/commit/step", faults);
        QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), 0);
        sheet.commit();
        const QList<int> waits{2, 4, 6, 8, 10, 10, 10};
        for (int n = 0; n < std::min(failures, 7); ++n) {
            QVERIFY(until([&] { return batchCalls(f.server, QStringLiteral("step")).size() == n + 1; }));
            QVERIFY(f.server.waitForIdle());
            // The refusal read and its wait set on the clock: time moved before that
            // would count from the wrong moment.
            QVERIFY(TestClock::waiting(clock, std::chrono::seconds(waits[n])));
            clock.advance(std::chrono::seconds(waits[n]) - 1ms);
            QVERIFY(f.server.waitForIdle());
            QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), n + 1);
            clock.advance(1ms);
        }
        if (done) {
            // The demo's own "import_retry" is the fifth failure in a row: 10 s, then done.
            QVERIFY(until([&] { return batchCalls(f.server, QStringLiteral("step")).size() == failures + 1; }));
            QVERIFY(f.server.waitForIdle());
            // As above: the wait is set on the clock only once the refusal is read.
            QVERIFY(TestClock::advance(clock, 10s));
            QVERIFY(until([&] { return rig.closed == 1; }));
            QCOMPARE(toastOf(*app), QStringLiteral("נוספו 2 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
        } else {
            QVERIFY(until([&] { return !sheet.importBusy(); }));
            QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), 8);
            QCOMPARE(toastOf(*app), QStringLiteral("השרת עמוס."));
            QCOMPARE(rig.closed, 0);
            QVERIFY(!sheet.importOpen()); // left to the migration screen
            QVERIFY(reviewed(sheet));
            sheet.commit(); // nothing left to commit here
            QVERIFY(!sheet.importBusy());
            QCOMPARE(batchCalls(f.server, QStringLiteral("commit")).size(), 1);
        }
    }

    // The adding step reaches the server, which adds both clients, and its answer
    // is lost. The step is not sent again to a batch that is done (the server
    // would refuse it as no longer in progress and the import be reported failed):
    // the batch is read, and what it says is reported.
    void stepWhoseAnswerIsLost()
    {
        CutRelay relay;
        Fixture f;
        AppModel *app = readyDemoThrough(f, relay);
        QVERIFY(app);
        FakeClock clock;
        Rig rig(*app);
        MNewClientSheet &sheet = *rig.sheet;
        sheet.readFile(rig.file(QStringLiteral("c.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return reviewed(sheet); }));
        const QString id = *sheet.importOpen();
        const ChangeLog changes(*app);
        sheet.commit();
        // The demo's first step finds it busy; the second, 2 s later, adds the clients.
        QVERIFY(until([&] { return batchCalls(f.server, QStringLiteral("step")).size() == 1; }));
        QVERIFY(f.server.waitForIdle());
        QVERIFY(TestClock::waiting(clock, 2s));
        relay.cutNextWrite();
        clock.advance(2s);
        QVERIFY(until([&] { return rig.closed == 1; }));
        QCOMPARE(relay.cuts(), 1);
        QCOMPARE(batchCalls(f.server, QStringLiteral("step")).size(), 2);
        QVERIFY(!f.server.requestsTo("GET", QByteArray("/api/import/") + id.toUtf8()).isEmpty());
        QCOMPARE(toastOf(*app), QStringLiteral("נוספו 2 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
        QVERIFY(changes.count(ApiRoot::CLIENTS) >= 1); // the clients' lists read again
    }

    void refusedCommitKeepsTheBatch()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Rig rig(*app);
        MNewClientSheet &sheet = *rig.sheet;
        sheet.readFile(rig.file(QStringLiteral("c.csv"), CLIENTS_CSV));
        QVERIFY(until([&] { return reviewed(sheet); }));
        const QString id = *sheet.importOpen();
        f.server.queue("POST", QByteArray("/api/import/") + id.toUtf8() + "/commit",
                       {ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הייבוא נעול."))});
        sheet.commit();
        QVERIFY(until([&] { return !sheet.importBusy(); }));
        QCOMPARE(toastOf(*app), QStringLiteral("הייבוא נעול."));
        QCOMPARE(sheet.importOpen(), std::optional<QString>(id)); // can be tried again or cancelled
        // A commit that ends in another status: its error, and the review stays.
        f.server.queue("POST", QByteArray("/api/import/") + id.toUtf8() + "/commit",
                       {ScriptedReply::json(200, QJsonObject{{"import", QJsonObject{{"id", id},
                                                                                     {"status", "failed"},
                                                                                     {"error", "שורה 2 פגומה"}}}})});
        sheet.commit();
        QVERIFY(until([&] { return !sheet.importBusy(); }));
        QCOMPARE(toastOf(*app), QStringLiteral("שורה 2 פגומה"));
        QVERIFY(!sheet.importOpen());
        QCOMPARE(rig.closed, 0);
        QVERIFY(batchCalls(f.server, QStringLiteral("step")).isEmpty());
    }

    void refusedWithoutTheRight()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Me me = *app->me();
        me.permissions.remove(QStringLiteral("data.import"));
        AppModelTest::setMe(*app, me);
        Rig rig(*app);
        QVERIFY(!rig.sheet->importButton());
        const QString path = rig.file(QStringLiteral("c.csv"), CLIENTS_CSV);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(rig.sheet->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rig.sheet, &enter);
        QVERIFY(!rig.sheet->dropping());
        QVERIFY(!drop(rig.sheet, {QUrl::fromLocalFile(path)}));
        QVERIFY(f.server.waitForIdle());
        QVERIFY(!rig.sheet->importState());
        QVERIFY(f.server.requestsTo("POST", "/api/import/upload").isEmpty());

        // With the right, a drop without files is refused too.
        me.permissions.insert(QStringLiteral("data.import"));
        AppModelTest::setMe(*app, me);
        QVERIFY(!drop(rig.sheet, {}));
        QVERIFY(!rig.sheet->importState());
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            Rig rig(*app);
            rig.layer.resize(700, 760);
            // A file dragged over the form lights it with the dashed outline.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(rig.dir.filePath(QStringLiteral("x.csv")))});
            QDragEnterEvent enter(QPoint(350, 380), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(rig.sheet, &enter);
            QVERIFY(rig.sheet->dropping());
            QApplication::processEvents();
            QVERIFY(LookShots::grab(&rig.layer).save(ViewkitTest::shotsDir(QStringLiteral("clients"))
                                                         .filePath(u"newclient-drop-" + look.tag() + u".png")));
            QDragLeaveEvent leave;
            QApplication::sendEvent(rig.sheet, &leave);
            rig.sheet->readFile(rig.file(QStringLiteral("לקוחות.csv"), CLIENTS_CSV));
            QVERIFY(until([&] { return reviewed(*rig.sheet); }));
            QApplication::processEvents();
            QVERIFY(LookShots::grab(&rig.layer).save(
                ViewkitTest::shotsDir(QStringLiteral("clients")).filePath(u"clientimport-" + look.tag() + u".png")));
            rig.sheet->readFile(rig.file(QStringLiteral("רשימה.xlsx"), QByteArrayLiteral("PK\x03\x04\0\0bin")));
            QVERIFY(until([&] { return rig.sheet->importState()->error.has_value(); }));
            QApplication::processEvents();
            QVERIFY(LookShots::grab(&rig.layer).save(ViewkitTest::shotsDir(QStringLiteral("clients"))
                                                         .filePath(u"clientimport-failed-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestClientImport)
#include "tst_clientimport.moc"
