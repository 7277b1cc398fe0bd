// The import page over the demo server, driven through its widgets: the home with
// its boxes, a backup dropped as a real file URL read to its review, committed,
// its outcome and its undo from the past imports; files picked through the hooked
// open panel with a spreadsheet's kind; the credentials form refusing and then
// connecting; the plan over two businesses with its retry and VAT switch; the kept
// backup's sheet; pictures under <build>/shots/import/, the running reads and
// commits, the refused credentials, the spreadsheet step and the sheets among them.

#include "Core/data/api/ImportApi.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/import/ImportScreenTexts.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Import/ImportParts.h"
#include "Desktop/Import/MImport.h"
#include "Desktop/Import/MImportApi.h"
#include "Desktop/Import/MImportFile.h"
#include "Desktop/Import/MImportReview.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAccessible>
#include <QDropEvent>
#include <QFile>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace AppTest;

namespace {

// Hears the plan's trouble lines as a reader's bridge does: the words of each that
// shows as a notification (its showing is what a bridge speaks).
class TroubleEar : public QObject
{
public:
    QStringList told;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"autoError") {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(watched);
            if (face && face->role() == QAccessible::Notification)
                told.append(static_cast<MText *>(watched)->text());
        }
        return false;
    }
};

// The names the import screens show as they are, in any language: the file the
// user picked and the businesses the demo's backups hold.
const QStringList IMPORT_DATA = ViewkitTest::DEMO_DATA + QStringList{QStringLiteral("לקוחות 2024.xlsx"),
                                                                     QStringLiteral("סטודיו לוי בע״מ"),
                                                                     QStringLiteral("סטודיו לוי")};

QString made(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes = "PK\x03\x04 demo")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

QList<MGroupRow *> rowsOf(QWidget *root, const char *box)
{
    auto *b = root->findChild<MGroupBox *>(QString::fromLatin1(box));
    return b ? b->findChildren<MGroupRow *>() : QList<MGroupRow *>();
}

template<class W>
W *find(QWidget *root, const char *name)
{
    return root->findChild<W *>(QString::fromLatin1(name));
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void drop(QWidget *zone, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = zone->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &move);
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &event);
}

bool caseIs(const MImport &page, const QString &key)
{
    return until([&] { return page.shownCase() == key; });
}

QStringList shownTexts(QWidget *root)
{
    QStringList out;
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root->window()))
            out.append(t->shown());
    }
    return out;
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    void cleanupTestCase() { FilePanels::hooks() = {}; }

    // The home: the three backup products, the other sources, the past imports
    // (done in green) and the kept backup.
    void home()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 900);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        QVERIFY(until([&] { return !rowsOf(&page, "historyBox").isEmpty() && !rowsOf(&page, "backupsKept").isEmpty(); }));
        QCOMPARE(rowsOf(&page, "backupsBox").size(), 3);
        QStringList sources;
        for (MGroupRow *r : rowsOf(&page, "sourcesBox"))
            sources.append(r->titleText()->shown());
        QCOMPARE(sources, (QStringList{QStringLiteral("קובץ במבנה אחיד"), QStringLiteral("Excel / CSV"),
                                       QStringLiteral("iCount"), QStringLiteral("רווחית")}));
        const QList<MGroupRow *> past = rowsOf(&page, "historyBox");
        QCOMPARE(past.size(), 2);
        QCOMPARE(past.first()->titleText()->shown(), QStringLiteral("iCount"));
        QVERIFY(past.first()->chipView());
        QVERIFY(page.model().onScreen());
        page.hide();
        QVERIFY(!page.model().onScreen());
    }

    // A source read through its sign-in details says on its row what its form then
    // asks for: an API key only where the form asks for one.
    void credentialRowsSayWhatTheFormAsks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 900);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        QVERIFY(until([&] { return rowsOf(&page, "sourcesBox").size() == 4; }));
        QStringList faults;
        for (const QString &source : {QStringLiteral("icount"), QStringLiteral("rivhit")}) {
            const auto src = std::find_if(page.model().sources()->cbegin(), page.model().sources()->cend(),
                                          [&](const ImportSource &s) { return s.source == source; });
            QVERIFY(src != page.model().sources()->cend());
            QString line;
            for (MGroupRow *r : rowsOf(&page, "sourcesBox"))
                if (r->titleText()->shown() == src->name && r->subText())
                    line = r->subText()->shown();
            page.setPick(source);
            QVERIFY(caseIs(page, u"api:" + source));
            auto *form = qobject_cast<MImportApi *>(page.shown());
            QVERIFY(form);
            bool asksKey = false;
            for (const ImportField &field : src->fields)
                asksKey = asksKey || field.label.contains(QStringLiteral("API"));
            if (line.contains(QStringLiteral("API")) != asksKey)
                faults.append(source + u": \"" + line + u"\"");
            page.setPick(std::nullopt);
            QVERIFY(caseIs(page, QStringLiteral("home")));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The way back from a source's step, a backup's, a spreadsheet's and one read
    // through its sign-in details, draws its arrow apart from its words: a
    // reader hears the words alone, where the arrow written into them was said
    // as a symbol.
    void theWayBackSaysItsWordsAlone()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 900);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        QVERIFY(until([&] { return rowsOf(&page, "sourcesBox").size() == 4; }));
        for (const auto &[pick, shown] : {std::pair{"greeninvoice-backup", "file:greeninvoice-backup"},
                                          std::pair{"sheet", "file:sheet"}, std::pair{"icount", "api:icount"}}) {
            page.setPick(QString::fromLatin1(pick));
            QVERIFY2(caseIs(page, QString::fromLatin1(shown)), pick);
            auto *back = page.shown()->findChild<MBtn *>(QStringLiteral("otherSource"));
            QVERIFY2(back, pick);
            QVERIFY2(back->backArrow(), pick);
            QCOMPARE(QAccessible::queryAccessibleInterface(back)->text(QAccessible::Name), QStringLiteral("מקור אחר"));
            page.setPick(std::nullopt);
            QVERIFY(caseIs(page, QStringLiteral("home")));
        }
    }

    // A backup dropped on the drop zone is read to its review; the review commits
    // with the choices made; the outcome shows what was made; the run is undone
    // from the past imports through its confirmation.
    void backupReviewCommitUndo()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 1400);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        click(rowsOf(&page, "backupsBox").at(1));
        QVERIFY(caseIs(page, QStringLiteral("file:greeninvoice-backup")));
        QVERIFY(page.frame()->back());
        auto *step = qobject_cast<MImportFile *>(page.shown());
        QVERIFY(step);
        QTemporaryDir dir;
        const QString one = made(dir, QStringLiteral("morning-2024.zip"));
        const QString two = made(dir, QStringLiteral("other.zip"));
        drop(step->dropZone(), {QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
        QCOMPARE(step->files().size(), 1);
        QCOMPARE(step->files().first().name, QStringLiteral("morning-2024.zip"));
        // Another file dropped while the first is read replaces the name shown and
        // the error, and starts no second upload.
        QVERIFY(page.model().busy());
        int panels = 0;
        FilePanels::hooks().openFiles = [&](const QStringList &, bool) {
            ++panels;
            return QStringList();
        };
        click(step->dropZone()); // no panel while the first file is read
        FilePanels::hooks() = {};
        QCOMPARE(panels, 0);
        page.model().setErr(QStringLiteral("קודם"));
        drop(step->dropZone(), {QUrl::fromLocalFile(two)});
        QCOMPARE(step->files().size(), 1);
        QCOMPARE(step->files().first().name, QStringLiteral("other.zip"));
        QVERIFY(!page.model().err());
        const QList<MText *> zoneTexts = step->dropZone()->findChildren<MText *>();
        QVERIFY(std::any_of(zoneTexts.cbegin(), zoneTexts.cend(), [](MText *t) { return t->text() == u"other.zip"; }));
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        const QList<RecordedRequest> posts = f.server.requestsTo("POST", "/api/import/*");
        QCOMPARE(std::count_if(posts.cbegin(), posts.cend(), [](const RecordedRequest &r) { return r.path().startsWith("/api/import/upload"); }), 1);
        QVERIFY(!page.pick()); // a new run forgets the picked source
        auto *review = qobject_cast<MImportReview *>(page.shown());
        QVERIFY(review);
        QVERIFY(until([&] { return review->isVisible(); })); // shown once the layout has placed it
        const QStringList texts = shownTexts(review);
        // The kind the backup holds but the import leaves out is named, not coded.
        QVERIFY2(texts.filter(QStringLiteral("price_list")).isEmpty(), qPrintable(texts.filter(QStringLiteral("price")).join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("לא ייובא: מחירון")), qPrintable(texts.join(u'|')));
        // Its warning compares the backup's number with this business's own.
        const QString own = BusinessStore::of(*app).business()->taxId;
        QVERIFY(!own.isEmpty());
        QVERIFY2(texts.filter(QStringLiteral("ממספר העסק כאן (") + own + u')').size() == 1, qPrintable(texts.join(u'|')));
        QVERIFY(find<QWidget>(review, "taxIdWarning"));
        // Drawn in red, and told to a reader as it shows.
        QCOMPARE(QAccessible::queryAccessibleInterface(find<QWidget>(review, "taxIdWarning"))->role(),
                 QAccessible::Notification);
        QVERIFY(review->businessCheck());
        // Beside the warning that its number differs, the choice that would overwrite
        // the business's details starts unticked: left alone, it sends no.
        QVERIFY(!review->businessCheck()->isOn());
        QVERIFY(!review->useBusiness());
        click(review->reportsCheck());
        click(review->importButton());
        QVERIFY(caseIs(page, QStringLiteral("state:done")));
        const QJsonObject body = f.server.requestsTo("POST", "/api/import/*").last().json();
        Q_UNUSED(body);
        bool committed = false;
        for (const RecordedRequest &r : f.server.requestsTo("POST", "/api/import/*")) {
            if (r.path().endsWith("/commit")) {
                QCOMPARE(r.json().value("inReports").toBool(), true);
                QCOMPARE(r.json().value("useBusinessDetails").toBool(), false);
                committed = true;
            }
        }
        QVERIFY(committed);
        QVERIFY(find<QWidget>(&page, "kind:client"));
        QVERIFY(!find<QWidget>(&page, "kind:warning"));
        auto *problems = find<MImportExpander>(&page, "problems");
        QVERIFY(problems && !problems->isOpen());
        click(problems->button());
        QVERIFY(problems->isOpen());
        click(find<MBtn>(&page, "startOver"));
        QVERIFY(caseIs(page, QStringLiteral("home")));
        QVERIFY(until([&] { return rowsOf(&page, "historyBox").size() == 3; }));
        click(rowsOf(&page, "historyBox").first());
        QVERIFY(until([&] { return page.sheet() && page.sheet()->objectName() == u"historySheet"; }));
        // The run's counts read as its row writes them, in thousands.
        QVERIFY(shownTexts(rowsOf(&page, "historyBox").first()).filter(QStringLiteral("1,244 מסמכים")).size() == 1);
        QVERIFY2(shownTexts(page.sheet()).contains(QStringLiteral("1,244")), qPrintable(shownTexts(page.sheet()).join(u'|')));
        click(find<MBtn>(page.sheet(), "undoButton"));
        QVERIFY(until([&] { return page.sheet() && page.sheet()->objectName() == u"confirmSheet"; }));
        click(find<MBtn>(page.sheet(), "confirmYes"));
        QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הייבוא בוטל")); }));
        QVERIFY(until([&] {
            const auto h = page.model().history();
            return !h.isEmpty() && h.first().status == u"undone";
        }));
    }

    // Spreadsheets picked through the open panel, with their kind; the read sends
    // the kind; the credentials form refuses wrong ones with the server's words and
    // connects with the right ones.
    // A run the server ends as failed says its reason on the result, and a reader is
    // told of it as it shows.
    void failedRunIsTold()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 1400);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        click(rowsOf(&page, "backupsBox").at(1));
        QVERIFY(caseIs(page, QStringLiteral("file:greeninvoice-backup")));
        auto *step = qobject_cast<MImportFile *>(page.shown());
        QVERIFY(step);
        QTemporaryDir dir;
        drop(step->dropZone(), {QUrl::fromLocalFile(made(dir, QStringLiteral("morning-2024.zip")))});
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        auto *review = qobject_cast<MImportReview *>(page.shown());
        QVERIFY(review);
        // The run's commit, and any step after it, ends as failed.
        f.server.also("POST", "/api/import/*", [](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (!r.path().endsWith("/commit") && !r.path().endsWith("/commit/step"))
                return std::nullopt;
            const QString id = QString::fromUtf8(r.path()).section(u'/', 3, 3);
            return ScriptedReply::json(200, QJsonObject{{"import", QJsonObject{{"id", id},
                                                                               {"status", "failed"},
                                                                               {"error", QStringLiteral("הגיבוי פגום")}}}});
        });
        click(review->importButton());
        QWidget *line = nullptr;
        QVERIFY2(until([&] {
            const QList<MText *> shown = page.findChildren<MText *>();
            const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                         [](MText *t) { return t->isVisible() && t->text() == u"הגיבוי פגום"; });
            line = it == shown.cend() ? nullptr : *it;
            return line != nullptr;
        }), qPrintable(page.shownCase() + u' ' + shownTexts(&page).join(u'|')));
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Notification);
    }

    void pickedFilesAndCredentials()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QTemporaryDir dir;
        const QString sheet = made(dir, QStringLiteral("פריטים.csv"), "name,price\nכיסא,120\n");
        QStringList asked;
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) {
            asked = types;
            return many ? QStringList{sheet} : QStringList();
        };
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 1000);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        page.setPick(QStringLiteral("sheet"));
        QVERIFY(caseIs(page, QStringLiteral("file:sheet")));
        auto *step = qobject_cast<MImportFile *>(page.shown());
        QVERIFY(step->readButton()->disabled());
        click(find<MBtn>(step, "chooseFiles"));
        QCOMPARE(asked, QStringList{QStringLiteral("*.xlsx *.xlsm *.csv")});
        QCOMPARE(step->pickedText()->shown(), QStringLiteral("פריטים.csv"));
        step->kindMenu()->optionsMenu();
        step->setKind(QStringLiteral("items"));
        QCOMPARE(step->kindMenu()->currentText(), QStringLiteral("פריטים"));
        click(step->readButton());
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        QCOMPARE(f.server.requestsTo("POST", "/api/import/upload").last().queryItem(QStringLiteral("kind")),
                 QStringLiteral("items"));
        page.model().reset();
        QVERIFY(caseIs(page, QStringLiteral("home")));

        page.setPick(QStringLiteral("icount"));
        QVERIFY(caseIs(page, QStringLiteral("api:icount")));
        auto *form = qobject_cast<MImportApi *>(page.shown());
        QVERIFY(form);
        QCOMPARE(form->fields().size(), 2);
        QVERIFY(form->fields().at(1)->secure());
        QVERIFY(form->connectButton()->disabled());
        ViewkitTest::typeText(form->fields().at(0)->edit(), QStringLiteral("dana@studio.co.il"));
        QVERIFY(form->connectButton()->disabled());
        ViewkitTest::typeText(form->fields().at(1)->edit(), QStringLiteral("wrong"));
        QVERIFY(until([&] { return !form->connectButton()->disabled(); }));
        click(form->connectButton());
        QVERIFY(until([&] { return form->errorText()->isVisibleTo(form) && !page.model().busy(); }));
        QVERIFY(form->errorText()->shown().contains(u"פרטי החיבור"));
        form->fields().at(1)->edit()->selectAll();
        ViewkitTest::typeText(form->fields().at(1)->edit(), QStringLiteral("demo1234"));
        click(form->connectButton());
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        QVERIFY(page.model().values().isEmpty()); // the typed secret is gone
    }

    // A backup of two businesses: the plan runs, the held item shows its retry, the
    // finished item its VAT choice and the way to its business; the retry and the
    // switch reach the server; the plan is closed.
    void planOverTwoBusinesses()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 1400);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        page.setPick(QStringLiteral("ezcount-backup"));
        auto *step = qobject_cast<MImportFile *>(page.shown());
        QVERIFY(step);
        // Heard as a reader's bridge hears the page: the notifications that show.
        TroubleEar ear;
        qApp->installEventFilter(&ear);
        QTemporaryDir dir;
        step->take({QUrl::fromLocalFile(made(dir, QStringLiteral("ezcount-backup.zip")))});
        QVERIFY(caseIs(page, QStringLiteral("auto")));
        QVERIFY(until([&] { return page.model().autoPlan() && page.model().autoPlan()->finished; }));
        QVERIFY(until([&] { return find<MBtn>(&page, "autoRetry") && find<QWidget>(&page, "vatYes"); }));
        QVERIFY(!find<MBtn>(find<QWidget>(&page, "autoRow0"), "autoSwitch")); // the business the user is in
        click(find<MImportChoice>(&page, "vatYes"));
        // The item's years lie in the first business's reported, locked periods.
        QVERIFY(until([&] {
            return toastIs(*app, QStringLiteral("המסמכים וההוצאות שיובאו נכנסו לדוחות המע״מ, חוץ ממה שבתקופה שדווחה ונעולה"));
        }));
        QVERIFY(until([&] { return page.model().autoPlan()->items[0].inReports; }));
        // The held item's reason was told to a reader as it showed, once: not again
        // each time the plan was drawn anew as its runs moved on.
        QCOMPARE(ear.told, QStringList{QStringLiteral("חסרים בגיבוי המסמכים של שנת 2023")});
        click(find<MBtn>(&page, "autoRetry"));
        QVERIFY(until([&] { return !page.model().autoPlan()->items[1].held; }));
        QVERIFY2(until([&] { return page.model().autoPlan()->items[1].status == u"done"; }),
                 qPrintable(page.model().autoPlan()->items[1].status + u' ' + QString::number(f.count("POST", "/api/import/auto"))
                            + (page.model().autoLooping() ? u" looping" : u" idle")));
        QVERIFY(until([&] { return find<MBtn>(find<QWidget>(&page, "autoRow1"), "autoSwitch") != nullptr; }));
        click(find<MBtn>(&page, "autoFinish"));
        QVERIFY(caseIs(page, QStringLiteral("home")));
        QVERIFY(!page.model().autoPlan());
    }

    // A plan that ends while its page is away says so in a toast; its "הצגה" takes
    // the active tab to the import page.
    void planToastShowsThePage()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MRoot root(*app, router);
        root.resize(1280, 860);
        root.show();
        auto *shell = qobject_cast<MShell *>(root.screenView());
        QVERIFY(shell);
        QTemporaryDir dir;
        const QUrl file = QUrl::fromLocalFile(made(dir, QStringLiteral("ezcount-backup.zip")));
        ImportModel &model = AppStores::of(*app).feature<ImportModel>();
        QVERIFY(!model.onScreen());
        model.upload(QStringLiteral("ezcount-backup"), QString(), {Picked{file, QStringLiteral("ezcount-backup.zip")}});
        QVERIFY(until([&] { return model.autoPlan() && model.autoPlan()->finished; }));
        QVERIFY(until([&] { return root.toastView()->toast() && root.toastView()->toast()->action == u"הצגה"; }));
        QVERIFY(until([&] { return root.toastView()->actionButton()->isVisible(); }));
        QTest::mouseClick(root.toastView()->actionButton(), Qt::LeftButton);
        QVERIFY(until([&] {
            MScreenView *view = shell->screenOf(router.active());
            return view && qobject_cast<MImport *>(view->current());
        }));
        QVERIFY(!model.openAsk());
        QCOMPARE(router.tabs().size(), 1);
    }

    // A backup over 24 MiB goes by the ranged upload to the demo server itself: the
    // first transfer breaks off, the upload resumes from where the storage stands,
    // and the run is read to its review; the store's copy is gone after.
    void largeBackupResumes()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("morning-big.zip"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(ImportModel::LARGE + 4096));
        }
        QTemporaryDir copies;
        MRouter router;
        MImport page(*app, router);
        page.model().setCopyFolder(copies.path());
        page.resize(1200, 1000);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        page.setPick(QStringLiteral("greeninvoice-backup"));
        qobject_cast<MImportFile *>(page.shown())->take({QUrl::fromLocalFile(big)});
        QVERIFY(caseIs(page, QStringLiteral("sending")));
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        const QList<RecordedRequest> puts = f.server.requestsTo("PUT", "/demo-bucket/*");
        QCOMPARE(puts.size(), 2);
        QVERIFY(!puts.first().hasHeader("Content-Range"));
        const QByteArray size = QByteArray::number(ImportModel::LARGE + 4096);
        QCOMPARE(puts.last().header("Content-Range"),
                 "bytes " + QByteArray::number((ImportModel::LARGE + 4096) / 2) + "-"
                     + QByteArray::number(ImportModel::LARGE + 4095) + "/" + size);
        QCOMPARE(QDir(copies.path()).entryList(QDir::Files), QStringList());
        page.model().setCopyFolder(QString());
    }

    // A backup's run is of the product it came from: the past imports name it. Its
    // review names the source the user picked for it, whatever its file is called.
    void pastRunNamesTheSourceOfItsUpload_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("review");
        QTest::newRow("SUMIT") << "sumit-backup" << "sumit-full-2026.zip" << "sumit" << "SUMIT" << "SUMIT";
        QTest::newRow("morning") << "greeninvoice-backup" << "gibui-2026.zip" << "greeninvoice"
                                 << "חשבונית ירוקה (morning)" << "חשבונית ירוקה (morning)";
        QTest::newRow("SUMIT, a file of another name") << "sumit-backup" << "gibui-2026.zip" << "greeninvoice"
                                                       << "חשבונית ירוקה (morning)" << "SUMIT";
    }
    void pastRunNamesTheSourceOfItsUpload()
    {
        QFETCH(QString, pick);
        QFETCH(QString, file);
        QFETCH(QString, source);
        QFETCH(QString, label);
        QFETCH(QString, review);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 1000);
        page.show();
        QVERIFY(caseIs(page, QStringLiteral("home")));
        page.setPick(pick);
        QTemporaryDir dir;
        qobject_cast<MImportFile *>(page.shown())->take({QUrl::fromLocalFile(made(dir, file))});
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        auto *shown = qobject_cast<MImportReview *>(page.shown());
        QVERIFY(shown);
        QVERIFY(until([&] { return shown->isVisible(); })); // shown once the layout has placed it
        const QStringList texts = shownTexts(shown);
        QVERIFY2(texts.contains(QStringLiteral("מה נמצא ב") + review), qPrintable(texts.join(u'|')));
        const QList<ImportBatch> past = Async::waitFor(apiOf<ImportApi>(*app).importHistory());
        QVERIFY(!past.isEmpty());
        QCOMPARE(past.first().source, source); // the newest run
        QCOMPARE(importName(past.first().source), label);
    }

    // A kept backup's sheet imports it again, or asks before it is deleted.
    // A kind's dates and numbers, laid out as the review lays out its line, read
    // first to last from the left in either language.
    void reviewRangesReadFirstToLast_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Hebrew") << "he";
        QTest::newRow("English") << "en";
    }
    void reviewRangesReadFirstToLast()
    {
        QFETCH(QString, lang);
        useLang(lang);
        ReviewDocs d;
        d.type = QStringLiteral("credit_invoice");
        d.from = QStringLiteral("2024-12-28");
        d.to = QStringLiteral("2026-12-23");
        d.minNumber = 30001;
        d.maxNumber = 30022;
        const QString line = reviewDocDates(d);
        QTextLayout layout(line, QApplication::font());
        QTextOption option;
        option.setTextDirection(lang == u"he" ? Qt::RightToLeft : Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine row = layout.createLine();
        row.setLineWidth(2000);
        layout.endLayout();
        // Inside a run, away from its ends, a cursor stands where its characters are drawn.
        const auto leftOf = [&](const QString &part) { return row.cursorToX(int(line.indexOf(part)) + 2); };
        QVERIFY(leftOf(QStringLiteral("28/12/2024")) < leftOf(QStringLiteral("23/12/2026")));
        QVERIFY(leftOf(QStringLiteral("30001")) < leftOf(QStringLiteral("30022")));
        useLang(QStringLiteral("he"));
    }

    void keptBackupSheet()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MImport page(*app, router);
        page.resize(1200, 1000);
        page.show();
        QVERIFY(until([&] { return !rowsOf(&page, "backupsKept").isEmpty(); }));
        click(rowsOf(&page, "backupsKept").first());
        QVERIFY(until([&] { return page.sheet() && page.sheet()->objectName() == u"backupSheet"; }));
        click(find<MBtn>(page.sheet(), "dropBackup"));
        QVERIFY(until([&] { return page.sheet() && page.sheet()->objectName() == u"confirmSheet"; }));
        click(find<MBtn>(page.sheet(), "confirmNo"));
        QVERIFY(until([&] { return !page.sheet(); }));
        page.setOpened(u"b:" + page.model().backups().first().id);
        QVERIFY(page.sheet());
        click(find<MBtn>(page.sheet(), "importAgain"));
        QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
        QVERIFY(!page.sheet());
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("import"));
        QStringList faults;
        QTemporaryDir dir;
        const QString zip = made(dir, QStringLiteral("morning.zip"));
        ViewkitTest::LayoutAllow allow;
        allow.trailing = [](const QWidget *w) {
            return qobject_cast<const MGroupBox *>(w) != nullptr || qobject_cast<const MGroupRow *>(w) != nullptr;
        };
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                MRouter router;
                MImport page(*app, router);
                page.resize(1200, 1500);
                page.show();
                const auto shoot = [&](const QString &name) {
                    QVERIFY(ViewkitTest::atRest());
                    const QString file = ViewkitTest::shotFile(out, name, lang, dark);
                    QVERIFY(page.grab().toImage().save(file));
                    // A sheet is checked by itself: the page under its scrim is the page's own shot.
                    QWidget *root = page.sheet() ? static_cast<QWidget *>(page.sheet()) : &page;
                    const QString report = ViewkitTest::layoutReport(root, file, allow);
                    if (!report.isEmpty())
                        faults.append(report);
                    const QString hebrew = ViewkitTest::hebrewReport(root, lang, file, IMPORT_DATA);
                    if (!hebrew.isEmpty())
                        faults.append(hebrew);
                };
                QVERIFY(until([&] { return page.shownCase() == u"home" && !rowsOf(&page, "historyBox").isEmpty(); }));
                shoot(QStringLiteral("import-home"));
                page.setPick(QStringLiteral("greeninvoice-backup"));
                shoot(QStringLiteral("import-backup"));
                page.setPick(QStringLiteral("icount"));
                shoot(QStringLiteral("import-api"));
                page.setPick(QStringLiteral("greeninvoice-backup"));
                qobject_cast<MImportFile *>(page.shown())->take({QUrl::fromLocalFile(zip)});
                QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
                shoot(QStringLiteral("import-review"));
                page.model().commit(true, true);
                QVERIFY(caseIs(page, QStringLiteral("state:done")));
                shoot(QStringLiteral("import-done"));
                // The demo's run leaves one row out: counted as one.
                const QString oneLeft = lang == u"he" ? QStringLiteral("שורה אחת שלא יובאה, והסיבה")
                                                      : QStringLiteral("1 row not imported, and why");
                const QList<ViewkitTest::DrawnText> done = ViewkitTest::drawnTexts(&page);
                QVERIFY(std::any_of(done.cbegin(), done.cend(),
                                    [&](const ViewkitTest::DrawnText &t) { return t.text.trimmed() == oneLeft; }));
                page.model().reset();
                page.setPick(QStringLiteral("ezcount-backup"));
                qobject_cast<MImportFile *>(page.shown())->take({QUrl::fromLocalFile(made(dir, QStringLiteral("ezcount.zip")))});
                QVERIFY(until([&] { return page.model().autoPlan() && page.model().autoPlan()->finished; }));
                shoot(QStringLiteral("import-plan"));
                page.model().finishAuto();
                QVERIFY(until([&] { return page.shownCase() == u"home"; }));
                page.setOpened(u"h:" + page.model().history().first().id);
                shoot(QStringLiteral("import-sheet"));
                page.setOpened(std::nullopt);
            }
        }
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The screens between the ones above: a run being read and being committed
    // (the server holding its next step), the credentials form with its error
    // line, the spreadsheet step with a file and its kind (and the kinds' menu
    // open), the kept backup's sheet and the confirmation over it.
    void runAndSheetShots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // While set, the server holds the run's next step unanswered.
        auto hold = std::make_shared<std::atomic_bool>(false);
        f.server.also("POST", "/api/import/*", [hold](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (*hold && r.path().endsWith("/step"))
                return ScriptedReply::never();
            return std::nullopt;
        });
        // Answers the held steps once their pictures are taken: the loops that sent
        // them are gone, and a held request keeps its connection from the next ones.
        const auto release = [&] {
            *hold = false;
            for (int i = 0; i < f.server.requestCount(); ++i)
                f.server.respond(i, ScriptedReply::error(503, QStringLiteral("busy"), QStringLiteral("עסוק")));
        };
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("import"));
        QStringList faults;
        QTemporaryDir dir;
        const QString zip = made(dir, QStringLiteral("morning.zip"));
        const QString sheetFile = made(dir, QStringLiteral("לקוחות 2024.xlsx"), "PK\x03\x04 sheet");
        FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList{sheetFile}; };
        ViewkitTest::LayoutAllow allow;
        allow.trailing = [](const QWidget *w) {
            return qobject_cast<const MGroupBox *>(w) != nullptr || qobject_cast<const MGroupRow *>(w) != nullptr;
        };
        // A running step's title ends with its own ellipsis ("מייבאים…"): written so, not cut.
        allow.mayCut = [](const QString &, const QWidget *w) {
            const auto *t = qobject_cast<const MText *>(w);
            return t && t->shown().endsWith(QChar(0x2026));
        };
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                MRouter router;
                MImport page(*app, router);
                page.resize(1200, 1300);
                page.show();
                const auto shoot = [&](const QString &name, QWidget *root) {
                    QVERIFY(ViewkitTest::atRest());
                    const QString file = ViewkitTest::shotFile(out, name, lang, dark);
                    QVERIFY(page.grab().toImage().save(file));
                    const QString report = ViewkitTest::layoutReport(root, file, allow);
                    if (!report.isEmpty())
                        faults.append(report);
                    const QString hebrew = ViewkitTest::hebrewReport(root, lang, file, IMPORT_DATA);
                    if (!hebrew.isEmpty())
                        faults.append(hebrew);
                };
                QVERIFY(until([&] { return page.shownCase() == u"home" && !rowsOf(&page, "backupsKept").isEmpty(); }));

                // Reading, held after the upload's answer.
                *hold = true;
                page.setPick(QStringLiteral("greeninvoice-backup"));
                qobject_cast<MImportFile *>(page.shown())->take({QUrl::fromLocalFile(zip)});
                QVERIFY(caseIs(page, QStringLiteral("state:reading")));
                QVERIFY(until([&] { return find<QWidget>(&page, "readingCard") != nullptr; }));
                shoot(QStringLiteral("import-reading"), &page);
                // Let it read to its review, then hold the commit's steps.
                page.model().reset();
                release();
                QVERIFY(caseIs(page, QStringLiteral("home")));
                page.setPick(QStringLiteral("greeninvoice-backup"));
                qobject_cast<MImportFile *>(page.shown())->take({QUrl::fromLocalFile(zip)});
                QVERIFY(until([&] { return page.shownCase().startsWith(u"review:"); }));
                *hold = true;
                page.model().commit(true, true);
                QVERIFY(caseIs(page, QStringLiteral("state:committing")));
                QVERIFY(until([&] { return find<QWidget>(&page, "committingCard") != nullptr; }));
                shoot(QStringLiteral("import-committing"), &page);
                page.model().reset();
                release();
                QVERIFY(caseIs(page, QStringLiteral("home")));

                // The credentials refused: the error line under the form.
                page.setPick(QStringLiteral("icount"));
                auto *form = qobject_cast<MImportApi *>(page.shown());
                QVERIFY(form);
                // The refused values stay typed for the next look's form: typed over.
                for (const auto &[field, text] : {std::pair{0, QStringLiteral("dana@studio.co.il")}, std::pair{1, QStringLiteral("wrong")}}) {
                    form->fields().at(field)->edit()->selectAll();
                    ViewkitTest::typeText(form->fields().at(field)->edit(), text);
                }
                QVERIFY(until([&] { return !form->connectButton()->disabled(); }));
                click(form->connectButton());
                QVERIFY(until([&] { return form->errorText()->isVisibleTo(form) && !page.model().busy(); }));
                QCOMPARE(form->fields().at(0)->edit()->text(), QStringLiteral("dana@studio.co.il"));
                // The way back to the home draws its arrow before its words, on the
                // reading direction's leading side.
                QVERIFY(form->backButton()->backArrow());
                QCOMPARE(form->backButton()->iconRect().center().x() > form->backButton()->titleRect().center().x(),
                         lang == u"he");
                shoot(QStringLiteral("import-api-error"), &page);
                page.model().setErr(std::nullopt);

                // A spreadsheet picked, its kind chosen; then the kinds' menu.
                page.setPick(QStringLiteral("sheet"));
                auto *step = qobject_cast<MImportFile *>(page.shown());
                QVERIFY(step);
                click(find<MBtn>(step, "chooseFiles"));
                step->setKind(QStringLiteral("clients"));
                QVERIFY(!step->readButton()->disabled());
                shoot(QStringLiteral("import-sheet-file"), &page);
                QMenu *kinds = step->kindMenu()->optionsMenu();
                QVERIFY(kinds && !kinds->actions().isEmpty());
                kinds->popup(step->kindMenu()->mapToGlobal(QPoint(0, step->kindMenu()->height())));
                QVERIFY(until([&] { return kinds->isVisible(); }));
                QVERIFY(kinds->grab().toImage().save(ViewkitTest::shotFile(out, QStringLiteral("import-sheet-kinds"), lang, dark)));
                kinds->hide();
                page.setPick(std::nullopt);
                QVERIFY(caseIs(page, QStringLiteral("home")));

                // The kept backup's sheet, and the question before it is deleted.
                page.setOpened(u"b:" + page.model().backups().first().id);
                QVERIFY(page.sheet() && page.sheet()->objectName() == u"backupSheet");
                shoot(QStringLiteral("import-backup-sheet"), page.sheet());
                click(find<MBtn>(page.sheet(), "dropBackup"));
                QVERIFY(until([&] { return page.sheet() && page.sheet()->objectName() == u"confirmSheet"; }));
                shoot(QStringLiteral("import-confirm"), page.sheet());
                click(find<MBtn>(page.sheet(), "confirmNo"));
                QVERIFY(until([&] { return !page.sheet(); }));
            }
        }
        FilePanels::hooks() = {};
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestImport)
#include "tst_import.moc"
