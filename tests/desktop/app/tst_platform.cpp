/*
 * Saving and picking files are tested with the system's panels replaced by functions, along with
 * the switching of Qt's own translations. The tests put their functions into the shared
 * MacFiles::hooks(), call save() or pick(), and compare the result with what is on disk and with
 * the model's toast. cleanup() empties the hooks after each test.
 */
#include "Desktop/Platform/MacFiles.h"
#include "Desktop/Platform/MacQtTranslations.h"
#include "desktop/app/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace AppTest;

// The save and open panels' writing and failure, and Qt's own texts in the
// interface language.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    // The hooks hold references to a test's locals and a pointer to its model, so they must not
    // outlive it. This runs after a failed test too.
    void cleanup() { MacFiles::hooks() = {}; }

    void saveWritesWhereChosen()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("דוח.pdf"));
        QString suggested;
        MacFiles::hooks().model = &m;
        // This stands in for the save panel: it receives the suggested name and returns the chosen
        // path, where an empty string means the user cancelled.
        MacFiles::hooks().saveAt = [&](const QString &name) { suggested = name; return target; };
        const auto saved = MacFiles::save("%PDF-1.7", QStringLiteral("דוח.pdf"));
        QCOMPARE(suggested, QStringLiteral("דוח.pdf"));
        QCOMPARE(saved, std::optional<QUrl>(QUrl::fromLocalFile(target)));
        QFile in(target);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("%PDF-1.7"));
        QVERIFY(!m.toast());

        // Cancelled: nothing, silently.
        MacFiles::hooks().saveAt = [](const QString &) { return QString(); };
        // Cancelling and failing both return nullopt. The toast is what tells them apart: none
        // here, one in the tests below.
        QCOMPARE(MacFiles::save("x", QStringLiteral("a.csv")), std::nullopt);
        QVERIFY(!m.toast());
    }

    void failedWriteTells()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QTemporaryDir dir;
        MacFiles::hooks().model = &m;
        // The folder "gone" is never made, so the write fails for any user, the superuser
        // included.
        MacFiles::hooks().saveAt = [&](const QString &) { return dir.filePath(QStringLiteral("gone/x.csv")); };
        QCOMPARE(MacFiles::save("new", QStringLiteral("x.csv")), std::nullopt);
        QCOMPARE(toastText(m), QStringLiteral("השמירה נכשלה"));
    }

    void failedWriteTellsAndKeepsTheTarget()
    {
        // Permission bits do not hold back the superuser, so the write below would succeed and the
        // test would fail for no reason.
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
        // 0500 lets the owner list and enter the folder but not add or replace entries. The old
        // file keeps its own mode, so the failure expected here comes from the folder.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0500) == 0);
        MacFiles::hooks().model = &m;
        MacFiles::hooks().saveAt = [&](const QString &) { return target; };
        QCOMPARE(MacFiles::save("new", QStringLiteral("old.csv")), std::nullopt);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        QCOMPARE(toastText(m), QStringLiteral("השמירה נכשלה"));
        QFile in(target);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("old"));
    }

    // Qt's own dialogs speak the interface language; the save panel opens in the
    // user's documents folder.
    void qtTextsAndSaveFolder()
    {
        QVERIFY(MacQtTranslations::use(QStringLiteral("he")));
        const QString hebrew = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QVERIFY2(hebrew.contains(QChar(0x05D1)), qPrintable(hebrew)); // "ביטול"
        QVERIFY(MacQtTranslations::use(QStringLiteral("ru")));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel"));
        // Qt's source texts are English, so there is nothing to load and the answer is false. The
        // Russian texts must still be gone, which the next line checks.
        QVERIFY(!MacQtTranslations::use(QStringLiteral("en")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(MacFiles::saveFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }

    void pickGivesFileUrls()
    {
        QStringList asked;
        MacFiles::hooks().openFiles = [&](const QStringList &types, bool many) {
            asked = types;
            return many ? QStringList{QStringLiteral("/a/x.zip"), QStringLiteral("/a/y.zip")} : QStringList();
        };
        QObject asker;
        // The optional separates a callback that never ran from one that ran with an empty list,
        // which is what a cancelled panel gives.
        std::optional<QList<QUrl>> got;
        const auto keep = [&](const QList<QUrl> &urls) { got = urls; };
        MacFiles::pick(&asker, {QStringLiteral("*.zip")}, true, keep);
        QCOMPARE(got, std::optional<QList<QUrl>>(QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/a/x.zip")),
                                                             QUrl::fromLocalFile(QStringLiteral("/a/y.zip"))}));
        QCOMPARE(asked, QStringList{QStringLiteral("*.zip")});
        // Without the reset, the two files of the first call would still be here if the second
        // never called back.
        got.reset();
        MacFiles::pick(&asker, {}, false, keep);
        QCOMPARE(got, std::optional<QList<QUrl>>(QList<QUrl>())); // cancelled
        MacFiles::hooks().openFiles = nullptr;
    }
};

PELVO_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
