#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Platform/QtTranslations.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace AppTest;

namespace {

// What save() answered the asker at once (as a hook answers), if anything.
std::optional<std::optional<QUrl>> savedBy(QObject *asker, const QByteArray &bytes, const QString &name)
{
    std::optional<std::optional<QUrl>> answer;
    FilePanels::save(asker, bytes, name, [&answer](const std::optional<QUrl> &at) { answer = at; });
    return answer;
}

} // namespace

// The save and open panels' writing and failure, their answer only to an asker
// still there, and Qt's own texts in the interface language.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { FilePanels::hooks() = {}; }

    // The panel's answer as the hook gives it: written where chosen, cancelled,
    // or a write that fails (a folder that is not there), which tells the user.
    void saveWritesWhereChosen_data()
    {
        QTest::addColumn<QString>("chosen"); // under a fresh folder; "" cancels
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("toast");
        QTest::newRow("written") << QStringLiteral("דוח.pdf") << true << QStringLiteral("<none>");
        QTest::newRow("cancelled") << QString() << false << QStringLiteral("<none>");
        QTest::newRow("no such folder") << QStringLiteral("gone/x.csv") << false << QStringLiteral("השמירה נכשלה");
    }
    void saveWritesWhereChosen()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, written);
        QFETCH(QString, toast);
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QTemporaryDir dir;
        const QString target = chosen.isEmpty() ? QString() : dir.filePath(chosen);
        QString suggested;
        FilePanels::hooks().model = &m;
        FilePanels::hooks().saveAt = [&](const QString &name) { suggested = name; return target; };
        QObject asker;
        const auto saved = savedBy(&asker, "%PDF-1.7", QStringLiteral("דוח.pdf"));
        QCOMPARE(suggested, QStringLiteral("דוח.pdf"));
        QVERIFY(saved); // answered
        QCOMPARE(*saved, written ? std::optional<QUrl>(QUrl::fromLocalFile(target)) : std::nullopt);
        QCOMPARE(toastText(m), toast);
        if (written) {
            QFile in(target);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QCOMPARE(in.readAll(), QByteArray("%PDF-1.7"));
        }
    }

    void failedWriteTellsAndKeepsTheTarget()
    {
        if (::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("old.csv"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0500) == 0);
        FilePanels::hooks().model = &m;
        FilePanels::hooks().saveAt = [&](const QString &) { return target; };
        QObject asker;
        const auto saved = savedBy(&asker, "new", QStringLiteral("old.csv"));
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QCOMPARE(saved, std::optional<std::optional<QUrl>>(std::nullopt));
        QCOMPARE(toastText(m), QStringLiteral("השמירה נכשלה"));
        QFile in(target);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("old"));
    }

    // A CSV file is written through the CSV writer's guard whatever made its
    // bytes, by its suggested name or the place chosen; any other file as it came.
    void csvWrittenGuarded_data()
    {
        QTest::addColumn<QString>("suggested"); // "" for a write into a chosen folder
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("guarded");
        QTest::newRow("a CSV") << QStringLiteral("pnl.csv") << QStringLiteral("pnl.csv") << true;
        QTest::newRow("a CSV saved under another name") << QStringLiteral("pnl.csv") << QStringLiteral("pnl.txt") << true;
        QTest::newRow("another file saved as a CSV") << QStringLiteral("pnl.txt") << QStringLiteral("PNL.CSV") << true;
        QTest::newRow("into a folder") << QString() << QStringLiteral("ספר.csv") << true;
        QTest::newRow("a text file") << QStringLiteral("pnl.txt") << QStringLiteral("pnl.txt") << false;
    }
    void csvWrittenGuarded()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, chosen);
        QFETCH(bool, guarded);
        QTemporaryDir dir;
        const QString target = dir.filePath(chosen);
        const QByteArray bytes = "a,b\n=2+3,@SUM(1+1)\n";
        if (suggested.isEmpty()) {
            QVERIFY(FilePanels::writeAtomically(bytes, target));
        } else {
            FilePanels::hooks().saveAt = [&](const QString &) { return target; };
            QObject asker;
            QVERIFY(savedBy(&asker, bytes, suggested));
        }
        QFile in(target);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), guarded ? QByteArray("\xEF\xBB\xBF" "a,b\r\n\"=\"\"=2+3\"\"\",\"=\"\"@SUM(1+1)\"\"\"") : bytes);
    }

    // The hook keeps the panel's rule: an asker that goes while it answers hears
    // nothing and nothing is written; one already gone is asked nothing. A task
    // awaiting the panel hears whether the file was written, and is cancelled
    // when its asker goes.
    void hookAnswersOnlyTheAsker_data()
    {
        QTest::addColumn<bool>("task");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("askerGoes");
        QTest::newRow("written") << false << false << false;
        QTest::newRow("asker gone meanwhile") << false << false << true;
        QTest::newRow("task, written") << true << false << false;
        QTest::newRow("task, cancelled") << true << true << false;
        QTest::newRow("task, asker gone meanwhile") << true << false << true;
    }
    void hookAnswersOnlyTheAsker()
    {
        QFETCH(bool, task);
        QFETCH(bool, cancel);
        QFETCH(bool, askerGoes);
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("x.csv"));
        auto *asker = new QObject;
        const QPointer<QObject> alive(asker);
        const auto unask = qScopeGuard([&alive] { delete alive.data(); });
        FilePanels::hooks().model = &m;
        FilePanels::hooks().saveAt = [&](const QString &) {
            if (askerGoes)
                delete asker;
            return cancel ? QString() : target;
        };
        const bool written = !cancel && !askerGoes;
        if (task) {
            Task<bool> saving = FilePanels::saving(asker, "x", QStringLiteral("x.csv"));
            if (askerGoes) {
                QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(saving)));
            } else {
                QCOMPARE(Async::waitFor(std::move(saving)), written);
            }
        } else {
            const auto saved = savedBy(asker, "x", QStringLiteral("x.csv"));
            QCOMPARE(saved.has_value(), !askerGoes);
        }
        QCOMPARE(QFile::exists(target), written);
        QCOMPARE(toastText(m), QStringLiteral("<none>"));

        // An asker already gone opens nothing; a task of it is cancelled.
        bool asked = false;
        FilePanels::hooks().saveAt = [&](const QString &) { asked = true; return target; };
        QVERIFY(!savedBy(nullptr, "x", QStringLiteral("x.csv")));
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(FilePanels::saving(nullptr, "x", QStringLiteral("x.csv"))));
        QVERIFY(!asked);
    }

    // The panel itself: it opens without a loop of its own over the asker's
    // window and writes what the user chose; an asker that goes, or a task that
    // awaits it and is dropped, takes it away, and an answer given to it then
    // writes nothing.
    void panelAnswersOnlyTheAsker_data()
    {
        QTest::addColumn<bool>("task");
        QTest::addColumn<int>("gone"); // 0: answered, 1: the asker goes, 2: the task is dropped
        QTest::newRow("answered") << false << 0;
        QTest::newRow("asker gone") << false << 1;
        QTest::newRow("task, answered") << true << 0;
        QTest::newRow("task, asker gone") << true << 1;
        QTest::newRow("task dropped") << true << 2;
    }
    void panelAnswersOnlyTheAsker()
    {
        QFETCH(bool, task);
        QFETCH(int, gone);
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        FilePanels::hooks().model = &m;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("panel.csv"));
        // The asker a part of its window, as a page is.
        QWidget window;
        window.resize(400, 300);
        auto *asker = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::optional<std::optional<QUrl>> saved;
        std::optional<Task<bool>> saving;
        if (task)
            saving = FilePanels::saving(asker, "panel", QStringLiteral("panel.csv"));
        else
            FilePanels::save(asker, "panel", QStringLiteral("panel.csv"), [&](const std::optional<QUrl> &at) { saved = at; });
        QPointer<QFileDialog> panel;
        QVERIFY(until([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *p = qobject_cast<QFileDialog *>(w); p && p->isVisible())
                    panel = p;
            }
            return panel != nullptr;
        }));
        QCOMPARE(panel->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(panel->parentWidget(), &window);
        // In the documents or home folder, offering the file's type first.
        QCOMPARE(panel->directory().absolutePath(), QDir(FilePanels::saveFolder()).absolutePath());
        QVERIFY2(panel->selectedNameFilter().contains(QStringLiteral("*.csv")), qPrintable(panel->selectedNameFilter()));
        QCOMPARE(panel->nameFilters().size(), 2); // and every file
        if (gone == 1)
            delete asker;
        else if (gone == 2)
            saving.reset();
        if (gone != 0)
            QVERIFY(!panel->isVisible());
        panel->selectFile(target);
        static_cast<QDialog *>(panel.data())->accept(); // the public slot, which the panel overrides
        QVERIFY(until([&] { return !panel; }));
        if (saving) {
            if (gone == 1) {
                QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(*saving)));
            } else {
                QVERIFY(Async::waitFor(std::move(*saving)));
            }
        }
        settle();
        QCOMPARE(QFile::exists(target), gone == 0);
        if (!task)
            QCOMPARE(saved, gone == 0 ? std::optional<std::optional<QUrl>>(QUrl::fromLocalFile(target)) : std::nullopt);
        QCOMPARE(toastText(m), QStringLiteral("<none>"));
    }

    // Qt's own dialogs speak the interface language (where the save panel opens:
    // saveFolderThereOrHome).
    void qtTextsAndSaveFolder()
    {
        QVERIFY(QtTranslations::use(QStringLiteral("he")));
        const QString hebrew = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QVERIFY2(hebrew.contains(QChar(0x05D1)), qPrintable(hebrew)); // "ביטול"
        QVERIFY(QtTranslations::use(QStringLiteral("ru")));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"));
        QVERIFY(!QtTranslations::use(QStringLiteral("en")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // The save panel's folder: the documents folder when it is there, else home,
    // never the process's working folder.
    void saveFolderThereOrHome()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(documents, home.path() + QStringLiteral("/Documents"));
        QCOMPARE(FilePanels::saveFolder(), QDir::homePath()); // named, but not there
        QCOMPARE(QDir::homePath(), home.path());
        QVERIFY(QDir().mkpath(documents));
        QCOMPARE(FilePanels::saveFolder(), documents);
    }

    void pickGivesFileUrls()
    {
        QStringList asked;
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) {
            asked = types;
            return many ? QStringList{QStringLiteral("/a/x.zip"), QStringLiteral("/a/y.zip")} : QStringList();
        };
        QObject asker;
        std::optional<QList<QUrl>> got;
        const auto keep = [&](const QList<QUrl> &urls) { got = urls; };
        FilePanels::pick(&asker, {QStringLiteral("*.zip")}, true, keep);
        QCOMPARE(got, std::optional<QList<QUrl>>(QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/a/x.zip")),
                                                             QUrl::fromLocalFile(QStringLiteral("/a/y.zip"))}));
        QCOMPARE(asked, QStringList{QStringLiteral("*.zip")});
        got.reset();
        FilePanels::pick(&asker, {}, false, keep);
        QCOMPARE(got, std::optional<QList<QUrl>>(QList<QUrl>())); // cancelled
        FilePanels::hooks().openFiles = nullptr;
    }
};

PELVO_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
