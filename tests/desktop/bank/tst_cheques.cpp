// The bank page's windows over the demo business on the loopback test server: the
// cheque cards and their enlarged sheet, the new document from a transaction
// (search, types, the remembered payer, one creation, a refused one), the bank
// backup import (archives dropped as real drop events, the hooked open panel, the
// bookmark's drag data, the note for a server the script is not taken from, one
// import at a time across window and page, the bank lock, a failure midway), and
// pictures under <build>/shots/cheques/.

#include "Core/Clock.h"
#include "Core/FakeClock.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/records/CashFilter.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/bank/BankRules.h"
#include "Desktop/Bank/BankBackupWindow.h"
#include "Desktop/Bank/BankDocWindow.h"
#include "Desktop/Bank/BankLayers.h"
#include "Desktop/Bank/BankWidgets.h"
#include "Desktop/Bank/ChequeViews.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "Core/ui/bank/BankBackup.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace AppTest;

namespace {

const QByteArray IMPORT = "/api/bank/import";
const QByteArray KEYS = "/api/bank/keys";

QList<BankTx> demoTxs(AppModel &app)
{
    CashFilter all;
    all.period = QStringLiteral("all");
    return Async::waitFor(apiOf<BankApi>(app).bankTxPage(all, 0, 200)).rows;
}

BankTx firstTx(const QList<BankTx> &rows, const std::function<bool(const BankTx &)> &test)
{
    for (const BankTx &t : rows) {
        if (test(t))
            return t;
    }
    return {};
}

BankCheque chequeOf(const QString &id, bool picture, bool sealed = false)
{
    BankCheque c;
    c.id = id;
    c.number = QStringLiteral("10077");
    c.bank = QStringLiteral("12");
    c.branch = QStringLiteral("612");
    c.account = QStringLiteral("221077");
    c.amount = Decimal(3200);
    c.picture = picture;
    c.sealed = sealed;
    return c;
}

int requestsTo(Fixture &f, const QByteArray &method, const QByteArray &path)
{
    return int(f.server.requestsTo(method, path).size());
}

// The file names of the archives the server received, in order.
QStringList importedNames(Fixture &f)
{
    QStringList names;
    for (const RecordedRequest &r : f.server.requestsTo("POST", IMPORT)) {
        const QByteArray body = r.body;
        const int at = body.indexOf("filename=\"") + 10;
        names.append(QString::fromUtf8(body.mid(at, body.indexOf('"', at) - at)));
    }
    return names;
}

// Files in a temporary folder; a ZIP is a few bytes that start like one.
QList<QUrl> filesIn(const QTemporaryDir &dir, const QStringList &names)
{
    QList<QUrl> urls;
    for (const QString &n : names) {
        QFile file(dir.filePath(n));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("PK\x03\x04") + n.toUtf8());
        urls.append(QUrl::fromLocalFile(file.fileName()));
    }
    return urls;
}

// Drags the files over the widget and drops them, as the window system does.
void dropOn(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// A host for the windows, as the bank page is.
struct Host
{
    QWidget widget;
    Host()
    {
        widget.resize(1100, 820);
        widget.show();
    }
};

struct Backup
{
    Host host;
    int closed = 0;
    int done = 0;
    BankBackupWindow *w;
    Backup(AppModel &app)
    {
        w = new BankBackupWindow(app, [this] { ++closed; }, [this] { ++done; }, &host.widget);
        w->show();
    }
};

} // namespace

class TestCheques : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bank page's movements are the demo's books of a day: the client transfers,
    // deposits and drafts its cases pick stand on that day's open invoices.
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(QDateTime(QDate(2026, 12, 28), QTime(10, 0), Qt::UTC));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void init()
    {
        useLang(QStringLiteral("he"));
        BankMemory::client().clear();
        BankLayers::running() = false;
        BankBackupWindow::trustHook() = nullptr;
        FilePanels::hooks() = {};
    }

    void chequeCards()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        BankTx t;
        t.id = QStringLiteral("tx-c");
        t.date = QStringLiteral("2025-03-07");
        t.credit = true;
        Host host;
        auto *grid = new QGridLayout(&host.widget);
        auto *withPicture = new ChequeCard(*app, t, chequeOf("ch-a", true));
        auto *sealed = new ChequeCard(*app, t, chequeOf("ch-sealed", true, true));
        auto *none = new ChequeCard(*app, t, chequeOf("ch-none", false));
        f.server.queue("GET", "/api/bank/cheques/ch-broken/image",
                       {ScriptedReply::error(500, QStringLiteral("server_error"), QStringLiteral("תקלה"))});
        auto *broken = new ChequeCard(*app, t, chequeOf("ch-broken", true));
        grid->addWidget(withPicture, 0, 0);
        grid->addWidget(sealed, 0, 1);
        grid->addWidget(none, 1, 0);
        grid->addWidget(broken, 1, 1);
        QTRY_VERIFY(withPicture->picture().has_value());
        QVERIFY(f.server.waitForIdle());
        // Only the unsealed cheques with a picture are asked for.
        QCOMPARE(requestsTo(f, "GET", "/api/bank/cheques/ch-a/image"), 1);
        QCOMPARE(requestsTo(f, "GET", "/api/bank/cheques/ch-broken/image"), 1);
        QCOMPARE(requestsTo(f, "GET", "/api/bank/cheques/*"), 2);
        QVERIFY(!broken->picture());
        QVERIFY(broken->isEnabled()); // a failed picture still opens the sheet
        QVERIFY(sealed->isEnabled());
        QVERIFY(!none->isEnabled());
        QCOMPARE(withPicture->numberLine(), QStringLiteral("שיק 10077 · ") + money(Decimal(3200), u"ILS"));
        QCOMPARE(withPicture->accountLine(), QStringLiteral("12-612-221077"));

        // No number, no amount, no bank details.
        BankCheque bare = chequeOf("ch-bare", false);
        bare.number = QStringLiteral("  ");
        bare.amount.reset();
        bare.bank = bare.branch = bare.account = QString();
        ChequeCard plain(*app, t, bare);
        QCOMPARE(plain.numberLine(), QStringLiteral("שיק"));
        QCOMPARE(plain.accountLine(), QString());
        QCOMPARE(ChequeBig::details(t, bare), QStringList{QStringLiteral("הופקד 07/03/2025")});
        BankTx paid = t;
        paid.credit = false;
        paid.date = QStringLiteral("לא תאריך");
        QCOMPARE(ChequeBig::details(paid, chequeOf("x", true)),
                 (QStringList{"בנק 12", "סניף 612", "חשבון 221077", "נפרע —"}));

        // A click opens the sheet with the picture; Escape closes it.
        QTest::mouseClick(withPicture, Qt::LeftButton);
        QVERIFY(withPicture->bigView());
        QVERIFY(withPicture->bigView()->findChild<QWidget *>(QStringLiteral("amount")));
        QTest::keyClick(withPicture->bigView(), Qt::Key_Escape);
        QTRY_VERIFY(!withPicture->bigView());
        // The sealed cheque's sheet opens without a picture and without a request.
        QTest::mouseClick(sealed, Qt::LeftButton);
        QVERIFY(sealed->bigView());
        auto *big = qobject_cast<ChequeBig *>(sealed->bigView());
        QCOMPARE(big->card()->layoutDirection(), Qt::RightToLeft);
        big->closeButton()->click();
        QTRY_VERIFY(!sealed->bigView());
        QTest::mouseClick(none, Qt::LeftButton);
        QVERIFY(!none->bigView());
        QCOMPARE(requestsTo(f, "GET", "/api/bank/cheques/*"), 2);
        // In English the sheet reads left to right.
        useLang(QStringLiteral("en"));
        QTest::mouseClick(broken, Qt::LeftButton);
        QCOMPARE(qobject_cast<ChequeBig *>(broken->bigView())->card()->layoutDirection(), Qt::LeftToRight);
    }

    void documentWindow()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QList<BankTx> rows = demoTxs(*app);
        const BankTx t = firstTx(rows, [](const BankTx &x) { return x.credit && !x.name.trimmed().isEmpty() && !x.document; });
        QVERIFY(!t.id.isEmpty());
        MRouter router;
        Host host;
        int closed = 0;
        auto *w = new BankDocWindow(*app, router, t, QStringLiteral("tax_receipt"), std::nullopt, std::nullopt,
                                    [&] { ++closed; }, &host.widget);
        w->show();
        // The suggestion is asked for and adopted: picked, first, with its reason.
        QTRY_VERIFY(w->chosen().has_value());
        // The payer's name is a client's: that client is the one offered.
        const QList<Client> offered = w->shown();
        const auto match = std::find_if(offered.cbegin(), offered.cend(),
                                        [&](const Client &c) { return c.name == t.name.trimmed(); });
        QVERIFY(match != offered.cend());
        const QString named = match->id;
        QCOMPARE(*w->chosen(), named);
        QVERIFY(w->shown().size() > 3);
        QCOMPARE(w->shown().first().id, named);
        QVERIFY(w->clientRow(named)->isChecked());
        QCOMPARE(w->clientRow(named)->findChild<MText *>(QStringLiteral("why"))->text(),
                 QStringLiteral("השם תואם למשלם"));
        QVERIFY(w->typeButton("tax_receipt")->isChecked());
        QVERIFY(w->typeButton("receipt"));
        QVERIFY(w->rememberRow()->isVisibleTo(w));

        // The search narrows the list as it is typed; nothing found says so.
        const int all = int(w->shown().size());
        QString other;
        for (const Client &c : w->shown()) {
            if (!c.name.contains(QRegularExpression(QStringLiteral("[\"'׳״]"))))
                other = c.name;
        }
        QVERIFY(!other.isEmpty());
        w->search()->field()->insert(other); // as typed
        QVERIFY(w->shown().size() < all);
        const QList<Client> found = w->shown();
        QVERIFY(std::any_of(found.cbegin(), found.cend(), [&](const Client &c) { return c.name == other; }));
        QVERIFY(w->clientRow(w->shown().first().id));
        w->search()->setText(QStringLiteral("שום לקוח כזה"));
        QVERIFY(w->shown().isEmpty());
        QCOMPARE(w->emptyText(), QStringLiteral("לא נמצאו לקוחות."));
        w->search()->setText(QStringLiteral("   "));
        QVERIFY(w->shown().size() > 3);

        // The type can be changed; the hint follows it.
        QTest::mouseClick(w->typeButton("receipt"), Qt::LeftButton);
        QCOMPARE(w->type(), QStringLiteral("receipt"));
        QVERIFY(w->typeButton("receipt")->isChecked());
        QVERIFY(w->hint().contains(QStringLiteral("קבלה")));

        // A refused creation: the message shows, the window stays as it was.
        f.server.queue("POST", "/api/documents",
                       {ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("אי אפשר להפיק עכשיו."))});
        const int rememberedBefore = requestsTo(f, "PUT", "/api/bank/payers");
        w->continueButton()->click();
        w->continueButton()->click(); // a second press while busy does nothing
        QTRY_VERIFY(!w->busy());
        QCOMPARE(app->toast()->text, QStringLiteral("אי אפשר להפיק עכשיו."));
        QCOMPARE(closed, 0);
        QCOMPARE(requestsTo(f, "PUT", "/api/bank/payers"), rememberedBefore + 1);
        QCOMPARE(BankMemory::client().value(t.id), named); // kept before the call

        // The retry remembers the payer again and makes one draft, then opens it.
        const int created = requestsTo(f, "POST", "/api/documents");
        w->continueButton()->click();
        QTRY_VERIFY(closed == 1);
        QCOMPARE(requestsTo(f, "POST", "/api/documents"), created + 1);
        const QJsonObject body = f.server.requestsTo("POST", "/api/documents").last().json();
        QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
        QCOMPARE(body.value("clientId").toString(), named);
        QCOMPARE(body.value("bankTxId").toString(), t.id);
        const QJsonObject payer = f.server.requestsTo("PUT", "/api/bank/payers").last().json();
        QCOMPARE(payer.value("name").toString(), t.name);
        QCOMPARE(payer.value("clientId").toString(), named);
        QCOMPARE(router.current().top().kind(), MScreen::Kind::editor);

        // Reopened for the same transaction: the remembered payer is suggested as
        // such, the last pick comes first, and no remember call is made again.
        Host again;
        const std::optional<QString> chosen = BankMemory::client().value(t.id);
        auto *w2 = new BankDocWindow(*app, router, t, QStringLiteral("receipt"), std::nullopt, chosen, [] {},
                                     &again.widget);
        w2->show();
        QTRY_VERIFY(w2->suggested().has_value());
        QCOMPARE(w2->suggested()->why, QStringLiteral("remembered"));
        QCOMPARE(*w2->chosen(), named);
        const int remembered = requestsTo(f, "PUT", "/api/bank/payers");
        w2->go();
        QTRY_VERIFY(!w2 || !w2->busy());
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(requestsTo(f, "PUT", "/api/bank/payers"), remembered);

        // A sealed transaction, or the switch off, makes no remember call; a blank
        // payer hides the row.
        struct Case
        {
            const char *name;
            bool sealed;
            bool flip;
            QString payer;
        };
        const Case cases[] = {{"sealed", true, false, t.name}, {"switched off", false, true, t.name},
                              {"blank payer", false, false, QStringLiteral(" ")}};
        for (const Case &c : cases) {
            BankTx x = t;
            x.id = t.id + QStringLiteral("-") + QString::fromLatin1(c.name);
            x.sealed = c.sealed;
            x.name = c.payer;
            Host h;
            auto *w3 = new BankDocWindow(*app, router, x, QStringLiteral("receipt"),
                                         SuggestClient{"c-demo-1", "", "name"}, named, [] {},
                                         &h.widget);
            w3->show();
            QCOMPARE(w3->rememberRow()->isVisibleTo(w3), !x.name.trimmed().isEmpty());
            if (c.flip) {
                QTest::mouseClick(w3->rememberRow(), Qt::LeftButton);
                QVERIFY(!w3->keep());
            }
            const int before = requestsTo(f, "PUT", "/api/bank/payers");
            const int docs = requestsTo(f, "POST", "/api/documents");
            w3->go();
            QTRY_VERIFY(requestsTo(f, "POST", "/api/documents") == docs + 1);
            QVERIFY(f.server.waitForIdle());
            QVERIFY2(requestsTo(f, "PUT", "/api/bank/payers") == before, c.name);
        }
    }

    void backupScript()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        {
            // The test server is not the build's production server: nothing is
            // fetched and the window says the button did not load.
            Backup b(*app);
            QTRY_VERIFY(b.w->failed());
            QVERIFY(b.w->failedNote()->isVisibleTo(b.w));
            QVERIFY(!b.w->href());
            QCOMPARE(requestsTo(f, "GET", "/bank-hapoalim.js"), 0);
            std::unique_ptr<QMimeData> empty(BankBackupWindow::dragData(b.w->href()));
            QVERIFY(empty->formats().isEmpty());
        }
        QVERIFY(!BankBackupWindow::trusted(f.server.baseUrl()));
        QVERIFY(BankBackupWindow::trusted(QStringLiteral("https://app.pelvo.co.il")));
        QVERIFY(!BankBackupWindow::trusted(QStringLiteral("http://app.pelvo.co.il")));
        QVERIFY(!BankBackupWindow::trusted(QStringLiteral("https://app.pelvo.co.il.evil.example")));
        QVERIFY(!BankBackupWindow::trusted(QStringLiteral("https://app.pelvo.co.il:8443")));

        // Trusted: the script arrives and the bookmark carries the link and its title.
        BankBackupWindow::trustHook() = [&f](const QString &server) { return server == f.server.baseUrl(); };
        const auto untrust = qScopeGuard([] { BankBackupWindow::trustHook() = nullptr; });
        {
            Backup b(*app);
            QTRY_VERIFY(b.w->href().has_value());
            QVERIFY(!b.w->failed());
            QVERIFY(!b.w->failedNote()->isVisibleTo(b.w));
            const QString link = b.w->href()->toString(QUrl::FullyEncoded);
            QVERIFY2(link.startsWith(QStringLiteral("javascript:(function()")), qPrintable(link));
            std::unique_ptr<QMimeData> data(BankBackupWindow::dragData(b.w->href()));
            QCOMPARE(data->data("text/uri-list"), link.toUtf8() + "\r\n");
            QCOMPARE(data->text(), link);
            const QByteArray moz = data->data("text/x-moz-url");
            const QString mozText = QString::fromUtf16(reinterpret_cast<const char16_t *>(moz.constData()), moz.size() / 2);
            QCOMPARE(mozText, link + QStringLiteral("\n⤓ גיבוי מהפועלים"));
            // A click only explains.
            b.w->bookmarkButton()->click();
            QCOMPARE(app->toast()->text,
                     QStringLiteral("גוררים את הכפתור לסרגל הסימניות, ולוחצים עליו מתוך האתר של הבנק כשמחוברים"));
        }
        {
            // The server has no script: the note.
            f.server.queue("GET", "/bank-hapoalim.js",
                           {ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא"))});
            Backup b(*app);
            QTRY_VERIFY(b.w->failed());
            QVERIFY(b.w->failedNote()->isVisibleTo(b.w));
        }
    }

    // The backup window keeps the words of its steps whole in every language: the
    // first step's words beside the bookmark button wrap rather than being cut.
    void backupStepsWhole()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en"), QStringLiteral("ru")}) {
            useLang(lang);
            Backup b(*app);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(I18n::lang(), lang);
            const QString fault = ViewkitTest::layoutReport(b.w, lang);
            if (!fault.isEmpty())
                faults.append(fault);
        }
        useLang(QStringLiteral("he"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void backupDrops()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QTemporaryDir dir;
        Backup b(*app);
        FakeClock clock;
        Clock *before = Clock::setCurrent(&clock);
        const auto restore = qScopeGuard([before] { Clock::setCurrent(before); });

        // Two archives and a PDF: nothing is sent, the zone says what it takes.
        dropOn(b.w->dropZone(), filesIn(dir, {"a.zip", "b.ZIP", "c.pdf"}));
        QCOMPARE(b.w->say(), I18n::t(QStringLiteral("כאן גוררים את קובץ ה-ZIP מהגיבוי של בנק הפועלים.")));
        QVERIFY(!b.w->busyText());
        clock.advance(std::chrono::milliseconds(2000));
        // A second refusal 2 s later is cleared by the first wait, 1.2 s after it.
        dropOn(b.w->dropZone(), filesIn(dir, {"d.txt"}));
        QVERIFY(b.w->say());
        clock.advance(std::chrono::milliseconds(1200));
        QVERIFY(!b.w->say());
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(requestsTo(f, "GET", KEYS), 0);
        QCOMPARE(requestsTo(f, "POST", IMPORT), 0);

        // The demo's lock is on: nothing is sent and the window stays for another try.
        dropOn(b.w->dropZone(), filesIn(dir, {"x.zip"}));
        QTRY_VERIFY(!b.w->busyText() && requestsTo(f, "GET", KEYS) == 1);
        QCOMPARE(app->toast()->text, QStringLiteral("המחשב הזה עוד לא אושר לפתוח את פרטי הבנק."));
        QCOMPARE(requestsTo(f, "POST", IMPORT), 0);
        QCOMPARE(b.done, 0);
        QVERIFY(!BankLayers::running());

        // Lock off (and a lock check that fails counts as off): the archives go by
        // name, one at a time, and the totals show once.
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, QByteArray(R"({"enabled":"true"})"))});
        dropOn(b.w->dropZone(), filesIn(dir, {"b-10.zip", "b-2.zip", "B-1.zip"}));
        QVERIFY(b.w->busyText());
        QTRY_VERIFY(b.done == 1);
        QCOMPARE(importedNames(f), (QStringList{"B-1.zip", "b-2.zip", "b-10.zip"}));
        QVERIFY(!b.w->busyText());
        QVERIFY(app->toast()->text.contains(QStringLiteral("תנועות חדשות")));
        QVERIFY(!BankLayers::running());

        // The open panel, hooked: cancelled changes nothing; chosen files go the same way.
        QStringList asked;
        QList<QUrl> chosen;
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) -> QStringList {
            asked = types;
            if (!many)
                return {};
            QStringList paths;
            for (const QUrl &u : chosen)
                paths.append(u.toLocalFile());
            return paths;
        };
        b.w->pick();
        QCOMPARE(asked, QStringList{"*.zip"});
        QVERIFY(!b.w->busyText());
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, QByteArray(R"({"enabled":false})"))});
        chosen = filesIn(dir, {"picked.zip"});
        QTest::mouseClick(b.w->dropZone(), Qt::LeftButton);
        QTRY_VERIFY(b.done == 2);
        QCOMPARE(importedNames(f).last(), QStringLiteral("picked.zip"));
    }

    void uploadRules()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QTemporaryDir dir;
        const QByteArray off = R"({"enabled":false})";

        // Progress before each file, account errors shown and passed over, the
        // last one replaced by the totals.
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, off)});
        f.server.queue("POST", IMPORT,
                       {ScriptedReply::json(200, QByteArray(R"({"added":2,"cheques":{"added":1},"accounts":[{"error":"  "},{"error":"חשבון זר"}]})")),
                        ScriptedReply::json(200, QByteArray(R"({"added":"1","cheques":3})")),
                        ScriptedReply::json(200, QByteArray(R"({"accounts":[{"error":"עוד חשבון"}]})"))});
        QList<std::pair<int, int>> steps;
        QStringList toasts;
        const QMetaObject::Connection watch = QObject::connect(app, &AppModel::toastChanged, app, [&] {
            if (app->toast())
                toasts.append(app->toast()->text);
        });
        const auto unwatch = qScopeGuard([watch] { QObject::disconnect(watch); });
        std::optional<bool> result;
        BankBackupWindow::upload(filesIn(dir, {"3.zip", "1.zip", "2.zip"}), *app,
                                 [&](int i, int n) { steps.append({i, n}); }, [&](bool ok) { result = ok; });
        QVERIFY(BankLayers::running());
        QTRY_VERIFY(result.has_value());
        QVERIFY(*result);
        QVERIFY(!BankLayers::running());
        QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
        QCOMPARE(toasts, (QStringList{"חשבון זר", "עוד חשבון", "נקלטו 3 תנועות חדשות · שיק אחד"}));

        // A failure on the second of three: the third is not sent, the server's
        // words show, and a new upload is taken afterwards.
        toasts.clear();
        const int sent = requestsTo(f, "POST", IMPORT);
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, off)});
        f.server.queue("POST", IMPORT,
                       {ScriptedReply::json(200, QByteArray(R"({"added":4})")),
                        ScriptedReply::error(422, QStringLiteral("bad_zip"), QStringLiteral("הקובץ אינו גיבוי."))});
        result.reset();
        BankBackupWindow::upload(filesIn(dir, {"a1.zip", "a2.zip", "a3.zip"}), *app, {}, [&](bool ok) { result = ok; });
        QTRY_VERIFY(result.has_value());
        QVERIFY(!*result);
        QCOMPARE(requestsTo(f, "POST", IMPORT), sent + 2);
        QCOMPARE(toasts, QStringList{"הקובץ אינו גיבוי."});
        QVERIFY(!BankLayers::running());
        // A file that cannot be read (missing, or a FIFO named like an archive,
        // whose open would wait for good): said so, at once, nothing sent.
        const QString fifo = dir.filePath(QStringLiteral("fifo.zip"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &name : {QStringLiteral("missing.zip"), QStringLiteral("fifo.zip")}) {
            result.reset();
            f.server.queue("GET", KEYS, {ScriptedReply::json(200, off)});
            BankBackupWindow::upload({QUrl::fromLocalFile(dir.filePath(name))}, *app, {}, [&](bool ok) { result = ok; });
            QTRY_VERIFY(result.has_value());
            QVERIFY(!*result);
            QCOMPARE(app->toast()->text, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        }
        // One over the limit: refused by its size, unread, naming the limit.
        const QString huge = dir.filePath(QStringLiteral("huge.zip"));
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(BankBackup::MAX_FILE_BYTES + 1)); // sparse: no blocks written
        }
        result.reset();
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, off)});
        BankBackupWindow::upload({QUrl::fromLocalFile(huge)}, *app, {}, [&](bool ok) { result = ok; });
        QTRY_VERIFY(result.has_value());
        QVERIFY(!*result);
        QCOMPARE(app->toast()->text, QStringLiteral("הקובץ huge.zip גדול מ-100MB"));
        useLang(QStringLiteral("en"));
        QCOMPARE(I18n::t(app->toast()->text), QStringLiteral("The file huge.zip is larger than 100MB"));
        useLang(QStringLiteral("he"));
        QCOMPARE(requestsTo(f, "POST", IMPORT), sent + 2);

        // A large archive goes as it is read and arrives whole, byte for byte.
        QByteArray large(12 * 1024 * 1024 + 5, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char((i * 13 + i / 997) & 0xFF);
        {
            QFile file(dir.filePath(QStringLiteral("large.zip")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(large), large.size());
        }
        result.reset();
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, off)});
        f.server.queue("POST", IMPORT, {ScriptedReply::json(200, QByteArray(R"({"added":1})"))});
        BankBackupWindow::upload({QUrl::fromLocalFile(dir.filePath(QStringLiteral("large.zip")))}, *app, {},
                                 [&](bool ok) { result = ok; });
        QTRY_VERIFY(result.has_value());
        QVERIFY(*result);
        QCOMPARE(requestsTo(f, "POST", IMPORT), sent + 3);
        const QByteArray body = f.server.requestsTo("POST", IMPORT).last().body;
        const qsizetype start = body.indexOf("\r\n\r\n") + 4;
        QVERIFY(start >= 4);
        QVERIFY(body.mid(start, large.size()) == large);
        QVERIFY(body.mid(start + large.size()).startsWith("\r\n--"));

        // One import at a time across the page and the window: while the page's
        // drop is sending, the window's offer flashes and is dropped.
        MRouter router;
        MBank page(*app, router);
        page.resize(1200, 760);
        page.show();
        QTRY_VERIFY(page.model().loaded());
        f.server.queue("GET", KEYS, {ScriptedReply::json(200, off).after(800)});
        const int imports = requestsTo(f, "POST", IMPORT);
        QVERIFY(page.dropUrls(filesIn(dir, {"page.zip"})));
        QVERIFY(BankLayers::running());
        Backup b(*app);
        dropOn(b.w->dropZone(), filesIn(dir, {"window.zip"}));
        QVERIFY(!b.w->busyText());
        QTRY_VERIFY(!BankLayers::running());
        QVERIFY(f.server.waitForIdle());
        QCOMPARE(requestsTo(f, "POST", IMPORT), imports + 1);
        QCOMPARE(importedNames(f).last(), QStringLiteral("page.zip"));
    }

    void widgets()
    {
        // The search field: the hint until the first letter, the ring on focus,
        // a click on the padding puts the caret in.
        Host host;
        QString typed;
        auto *field = new ReportSearchField(QStringLiteral("חיפוש"), [&](const QString &t) { typed = t; }, &host.widget);
        auto *other = new QLineEdit(&host.widget);
        other->move(0, 100);
        field->resize(300, 42);
        field->show();
        other->show();
        host.widget.activateWindow();
        QVERIFY(field->hintShown());
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, 21));
        QTRY_VERIFY(field->focused());
        field->field()->insert(QStringLiteral("א"));
        QCOMPARE(typed, QStringLiteral("א"));
        QVERIFY(!field->hintShown());
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        QVERIFY(field->hintShown());
        other->setFocus();
        QTRY_VERIFY(!field->focused());

        // The segments: an unknown value leaves all off; the chosen one calls again.
        QStringList picks;
        BankSeg seg({{"a", "עסקי"}, {"b", "פרטי"}}, QStringLiteral("zz"), [&](const QString &v) { picks.append(v); });
        seg.segment("b")->click();
        seg.segment("b")->click();
        QCOMPARE(picks, (QStringList{"b", "b"}));

        // The empty state without the right to import has no button.
        BankEmptyBoxes view(false, [] {});
        QVERIFY(!view.importButton());
        int opened = 0;
        BankEmptyBoxes editable(true, [&] { ++opened; });
        editable.importButton()->click();
        QCOMPARE(opened, 1);
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        BankBackupWindow::trustHook() = [](const QString &) { return true; };
        const auto untrust = qScopeGuard([] { BankBackupWindow::trustHook() = nullptr; });
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("cheques"));
        const QList<BankTx> rows = demoTxs(*app);
        const BankTx credit = firstTx(rows, [](const BankTx &x) { return x.credit && !x.name.trimmed().isEmpty() && !x.document; });
        const BankTx deposit = firstTx(rows, [](const BankTx &x) {
            return x.cheques.size() >= 2 && !x.cheques.first().sealed && x.cheques.first().picture;
        });
        QVERIFY(!deposit.id.isEmpty());
        // A picture in a language other than Hebrew shows no Hebrew but the server's
        // names: the payers, the clients and the demo's own.
        QStringList data = ViewkitTest::DEMO_DATA;
        for (const BankTx &t : rows)
            data << t.name.trimmed() << t.description.trimmed();
        QStringList faults;
        const auto take = [&](QWidget *root, const QString &name) {
            const QString file = dir.filePath(name);
            QVERIFY(LookShots::grab(root).save(file));
            const QString words = ViewkitTest::hebrewReport(root, I18n::lang(), file, data);
            if (!words.isEmpty())
                faults.append(words);
        };
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            MRouter router;
            {
                Host host;
                auto *w = new BankDocWindow(*app, router, credit, QStringLiteral("tax_receipt"), std::nullopt,
                                            std::nullopt, [] {}, &host.widget);
                w->show();
                QTRY_VERIFY(w->chosen().has_value());
                QVERIFY(f.server.waitForIdle());
                QCOMPARE(I18n::lang(), look.lang);
                for (const Client &c : w->shown())
                    data << c.name;
                take(&host.widget, u"document-" + look.tag() + u".png");
            }
            {
                Backup b(*app);
                QTRY_VERIFY(b.w->href().has_value());
                take(&b.host.widget, u"backup-" + look.tag() + u".png");
            }
            {
                Host host;
                auto *grid = new QGridLayout(&host.widget);
                QList<ChequeCard *> cards;
                for (int i = 0; i < deposit.cheques.size(); ++i) {
                    cards.append(new ChequeCard(*app, deposit, deposit.cheques.at(i)));
                    grid->addWidget(cards.last(), 0, i);
                }
                grid->setRowStretch(1, 1);
                const auto loaded = [&] {
                    for (ChequeCard *c : cards) {
                        if (c->picture())
                            return true;
                    }
                    return false;
                };
                QTRY_VERIFY(loaded());
                take(&host.widget, u"cheques-" + look.tag() + u".png");
                QTest::mouseClick(cards.first(), Qt::LeftButton);
                take(&host.widget, u"cheque-big-" + look.tag() + u".png");
            }
        }
        LookShots::apply(LookShots::LOOKS.first());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestCheques)
#include "tst_cheques.moc"
