// The watched folder on a real temporary folder with the replaceable clock: files
// written, touched, renamed, linked and removed; the quiet period and its
// re-scan; the waiting and notice caps; keys surviving a new launch; sign-out,
// the right and the phase; adding and ignoring, with what the user is told; and
// the folder page driven through its widgets, drawn in Hebrew and English, light
// and dark.

#include "Core/FakeClock.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Watch/FolderWatch.h"
#include "Desktop/Watch/MFolder.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/desktop/LangCheck.h"
#include "tests/desktop/ViewkitTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelTest;

namespace {

// A fixed present in seconds since 1970. File times are set relative to it and the rig's clock
// starts on it, so ages don't depend on when the test runs.
constexpr double NOW = 1'700'000'000;

// A watch with its app, folder, store and recorded hooks. Call `start()` first, then `on()` for a
// baseline, then `write()` and `scan()`. The hooks capture `this`, so a rig must stay where it was
// built. `watch` is declared last and is therefore destroyed first, while the lists its hooks
// write to still exist.
struct Rig
{
    Fixture f;
    AppModel *app = nullptr;
    QTemporaryDir dir;
    // Shared with each watch that `make()` builds, which is how state carries over a simulated
    // launch.
    std::shared_ptr<MemoryUserDefaults> store = std::make_shared<MemoryUserDefaults>();
    // What the watch reads as the current time through its hook. Moving it changes how old files
    // look but fires no timer.
    double now = NOW;
    QStringList notified;      // keys, in posting order
    QList<QStringList> removed; // each removal call
    QStringList told;
    QStringList sent;
    // Stands in for the upload. When empty, a send succeeds at once.
    std::function<Task<void>(QString)> sender;
    std::unique_ptr<FolderWatch> watch;

    // Returns false if the folder or the fixture can't be set up. The user, the phase and the
    // stored path are in place before `make()`, so the watch finds them as it would at launch.
    // With `right` false the user lacks `expenses.edit`. The watch is not switched on here.
    bool start(bool right = true)
    {
        if (!dir.isValid() || !f.start())
            return false;
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        if (right)
            me.permissions = {QStringLiteral("expenses.edit")};
        AppModelTest::setMe(*app, me);
        AppModelTest::setPhase(*app, Phase::ready);
        store->setText(FolderWatch::KEY_PATH, dir.path());
        make();
        return true;
    }

    FolderWatch::Hooks hooks()
    {
        FolderWatch::Hooks h;
        h.notify = [this](const FolderWatch::Waiting &w, const QString &) { notified.append(w.key); };
        h.unnotify = [this](const QStringList &keys) { removed.append(keys); };
        h.tell = [this](const QString &text) { told.append(text); };
        // A plain function that returns a task, not a coroutine itself, so the path is recorded as
        // soon as the hook is called, whatever the upload does later.
        h.send = [this](QString path) -> Task<void> {
            sent.append(path);
            if (sender)
                return sender(path);
            // This coroutine captures nothing, so it doesn't matter that the lambda object is gone
            // once the task is returned.
            return []() -> Task<void> { co_return; }();
        };
        h.now = [this] { return now; };
        return h;
    }

    // Also plays a new launch: the new watch is built from the store before the old one is
    // destroyed. Pointers and references to the old watch or its lists are dead afterwards, so
    // copy what you need first.
    void make() { watch = std::make_unique<FolderWatch>(*app, store, hooks()); }

    // The listings run in the pool: each step waits for its own to be applied.
    bool settled() { return until([&] { return !watch->isListing(); }); }
    void scan()
    {
        watch->scan();
        QVERIFY(settled());
    }
    // Waits until the baseline listing is applied. Files written before this call count as seen,
    // and files written after it are new; without the wait, a file written next could slip into
    // the baseline.
    void on()
    {
        watch->setOn(true);
        QVERIFY(settled());
    }
    void choose(const QString &path)
    {
        watch->chosen(path);
        QVERIFY(settled());
    }

    // A file with content and a modification time relative to NOW.
    QString write(const QString &name, const QByteArray &bytes = "%PDF-1.4 x", double age = 60)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.flush(); // before the time is set: a later write would move it
        // Qt sets the time through the open file, so this comes before `close()`. The default age
        // of 60 s is well past the quiet period; pass 1 for a file still being written.
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(qint64((NOW - age) * 1000)),
                         QFileDevice::FileModificationTime);
        file.close();
        return path;
    }

    QStringList waitingNames() const
    {
        QStringList out;
        for (const auto &w : watch->waiting())
            out.append(QFileInfo(w.path).fileName());
        return out;
    }
};

// Builds a listing entry without touching the disk; `modified` is in seconds.
FolderEntry entry(const QString &name, qint64 size, double modified)
{
    return FolderEntry{name, size, modified};
}

} // namespace

Q_DECLARE_METATYPE(FolderEntry)

class TestFolderWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tests compare messages with Hebrew text, so Hebrew is the language they start in, and
    // `shots()` puts it back when it is done.
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    // A key is the name, the size and the time in whole seconds, joined by bars. The time is cut
    // towards zero, not rounded: 99.7 gives 99 and -1.5 gives -1. A bar in the name isn't escaped,
    // so a key has to be read from its end.
    void keysNameOneVersion()
    {
        QCOMPARE(entry("a.pdf", 120, 99.7).key(), QStringLiteral("a.pdf|120|99"));
        QCOMPARE(entry("a.pdf", 0, 0).key(), QStringLiteral("a.pdf|0|0"));
        QCOMPARE(entry("x|y.pdf", 5, -1.5).key(), QStringLiteral("x|y.pdf|5|-1"));
    }

    void selection_data()
    {
        QTest::addColumn<FolderEntry>("file");
        QTest::addColumn<bool>("seen");
        // `ready` is how many files are offered now, 0 or 1 here; `later` says that a file is
        // still too fresh and another scan is needed.
        QTest::addColumn<int>("ready");
        QTest::addColumn<bool>("later");
        QTest::newRow("pdf, still") << entry("a.pdf", 10, NOW - 60) << false << 1 << false;
        QTest::newRow("capital extension") << entry("B.PDF", 10, NOW - 60) << false << 1 << false;
        QTest::newRow("each photo kind") << entry("c.TiFf", 10, NOW - 60) << false << 1 << false;
        QTest::newRow("heic") << entry("d.heic", 10, NOW - 60) << false << 1 << false;
        QTest::newRow("just written") << entry("a.pdf", 10, NOW - 1) << false << 0 << true;
        // The limit itself counts as quiet: at 3 s old the file is ready, while at 1 s it has to
        // wait.
        QTest::newRow("exactly quiet") << entry("a.pdf", 10, NOW - 3) << false << 1 << false;
        // A time of 0 makes the file look very old, so it is offered without waiting.
        QTest::newRow("no date") << entry("a.pdf", 10, 0) << false << 1 << false;
        // An empty file asks for no re-scan either. Once it is filled, its size and so its key
        // change, and it is judged afresh.
        QTest::newRow("empty") << entry("a.pdf", 0, NOW - 60) << false << 0 << false;
        QTest::newRow("hidden") << entry(".a.pdf", 10, NOW - 60) << false << 0 << false;
        QTest::newRow("document") << entry("a.docx", 10, NOW - 60) << false << 0 << false;
        QTest::newRow("svg image") << entry("a.svg", 10, NOW - 60) << false << 0 << false;
        QTest::newRow("no extension") << entry("pdf", 10, NOW - 60) << false << 0 << false;
        QTest::newRow("seen") << entry("a.pdf", 10, NOW - 60) << true << 0 << false;
        // Being seen wins over being fresh: a known key must not keep asking for re-scans.
        QTest::newRow("seen, writing") << entry("a.pdf", 10, NOW - 1) << true << 0 << false;
    }
    void selection()
    {
        QFETCH(FolderEntry, file);
        QFETCH(bool, seen);
        QFETCH(int, ready);
        QFETCH(bool, later);
        const QSet<QString> keys = seen ? QSet<QString>{file.key()} : QSet<QString>{};
        const FolderScan::Fresh got = FolderScan::fresh({file}, keys, NOW, FolderWatch::QUIET_S);
        QCOMPARE(got.ready.size(), ready);
        QCOMPARE(got.later, later);
    }

    // At most `most` keys stay, the newest; the floor rises to cover the rest.
    void boundKeepsTheNewest_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<qint64>("floorBefore");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<qint64>("floorAfter");
        QTest::newRow("within") << QStringList{"a|1|10", "b|1|20"} << qint64(-1) << QStringList{"a|1|10", "b|1|20"}
                                << qint64(-1);
        QTest::newRow("oldest go") << QStringList{"a|1|10", "b|1|20", "c|1|30", "d|1|40"} << qint64(-1)
                                   << QStringList{"b|1|20", "c|1|30", "d|1|40"} << qint64(10);
        // With room for 3, the cut falls between two files of time 30. Keeping one would be
        // arbitrary, so both go and the floor becomes 30, leaving two keys instead of three.
        QTest::newRow("a tie at the cut goes whole")
            << QStringList{"a|1|10", "b|1|30", "c|1|30", "d|1|40", "e|1|50"} << qint64(-1)
            << QStringList{"d|1|40", "e|1|50"} << qint64(30);
        // The dropped key has time 10, below the floor of 15 already reached, so the floor stays
        // at 15.
        QTest::newRow("floor never falls") << QStringList{"a|1|10", "b|1|20", "c|1|30", "d|1|40"} << qint64(15)
                                           << QStringList{"b|1|20", "c|1|30", "d|1|40"} << qint64(15);
        // The time is taken after the last bar: `x|y.pdf|1|5` has time 5, is the oldest and goes.
        QTest::newRow("names with bars") << QStringList{"x|y.pdf|1|5", "z.pdf|1|50", "q.pdf|1|60", "r.pdf|1|70"}
                                         << qint64(-1) << QStringList{"z.pdf|1|50", "q.pdf|1|60", "r.pdf|1|70"} << qint64(5);
    }

    void boundKeepsTheNewest()
    {
        QFETCH(QStringList, keys);
        QFETCH(qint64, floorBefore);
        QFETCH(QStringList, kept);
        QFETCH(qint64, floorAfter);
        QSet<QString> seen(keys.begin(), keys.end());
        qint64 floor = floorBefore;
        FolderScan::bound(seen, floor, 3);
        QCOMPARE(seen, QSet<QString>(kept.begin(), kept.end()));
        QCOMPARE(floor, floorAfter);
        // What was let go still counts as seen.
        for (const QString &key : keys) {
            // Read from the end, the last part is the time and the one before it the size; what is
            // left is joined again, so `x|y.pdf` keeps its bar. The comparison below proves that
            // the split lost nothing.
            const QStringList parts = key.split(u'|');
            const FolderEntry e{parts.mid(0, parts.size() - 2).join(u'|'), parts[parts.size() - 2].toLongLong(),
                                parts.last().toDouble()};
            QCOMPARE(e.key(), key);
            QVERIFY(FolderScan::fresh({e}, seen, NOW, 0, floor).ready.isEmpty());
        }
    }

    // A folder of many files: listed in the pool (a scan returns before its
    // listing is applied), with the remembered keys bounded in memory and in the
    // defaults; a file arriving later is still offered.
    void manyFilesListedApartAndBounded()
    {
        Rig r;
        QVERIFY(r.start());
        // Enough files to go over the cap, so keys have to be let go.
        const int many = int(FolderWatch::MAX_SEEN) + 40;
        // Each file is one second older than the one before, from a day old upwards. No two times
        // tie, and the whole set is far older than the file that arrives later.
        for (int i = 0; i < many; ++i)
            r.write(QStringLiteral("old-%1.pdf").arg(i, 5, 10, QLatin1Char('0')), "%PDF-1.4 x", 86400 + i);
        r.on();
        QVERIFY(r.watch->seen().size() <= FolderWatch::MAX_SEEN);
        QVERIFY(r.store->textList(FolderWatch::KEY_SEEN).value_or(QStringList()).size() <= FolderWatch::MAX_SEEN);
        QVERIFY(r.watch->seenFloor() > 0);

        r.write(QStringLiteral("new.pdf"));
        r.watch->scan();
        // Keep any wait out of the lines between `scan()` and these two checks, or the listing may
        // be applied before they look.
        QVERIFY(r.watch->isListing());
        QVERIFY(r.watch->waiting().isEmpty()); // not yet: the listing is in the pool
        QVERIFY(r.settled());
        // At 60 s old the new file lies above the floor, while the files let go are at least a day
        // old and stay below it.
        QCOMPARE(r.waitingNames(), QStringList{"new.pdf"});
        QVERIFY(r.watch->seen().size() <= FolderWatch::MAX_SEEN);

        // Across a launch, the floor still holds the files let go.
        r.make();
        QCOMPARE(r.watch->seenFloor(), r.store->value(FolderWatch::KEY_FLOOR)->toDouble());
        // The new launch lists the folder again. The stored floor keeps the forgotten old files
        // out, and the stored waiting list already holds the new one, so it appears once.
        r.watch->run();
        QVERIFY(r.settled());
        QCOMPARE(r.waitingNames(), QStringList{"new.pdf"});
    }

    void switchOnTakesABaselineAndOffersNewFiles()
    {
        // Declared before the rig so that it outlives the watch and its re-scan timer.
        FakeClock clock;
        Rig r;
        QVERIFY(r.start());
        r.write("old.pdf");
        r.on();
        QVERIFY(r.watch->watching());
        QVERIFY(r.watch->waiting().isEmpty());
        QCOMPARE(r.store->flag(FolderWatch::KEY_ON), true);

        // A file still being written waits for the quiet period; the re-scan offers it.
        r.write("new.pdf", "%PDF-1.7 new", 1);
        r.scan();
        QVERIFY(r.watch->waiting().isEmpty());
        // Two clocks move here. The rig's time takes the file from 1 s to 3 s old, and the fake
        // clock then fires the re-scan. In the other order the re-scan could still find the file
        // too fresh.
        r.now += 2;
        clock.advance(std::chrono::milliseconds(FolderWatch::AGAIN_MS));
        QVERIFY(until([&] { return !r.watch->waiting().isEmpty(); }));
        QCOMPARE(r.waitingNames(), QStringList{"new.pdf"});
        QCOMPARE(r.notified.size(), 1);
        QCOMPARE(r.watch->waiting()[0].path, r.dir.filePath("new.pdf"));

        // Not offered twice; renamed, it is a new version and is offered again.
        r.scan();
        QCOMPARE(r.watch->waiting().size(), 1);
        QVERIFY(QFile::rename(r.dir.filePath("new.pdf"), r.dir.filePath("renamed.pdf")));
        r.scan();
        // The row for the old name stays although its file is gone from the folder; the new name
        // is added after it.
        QCOMPARE(r.waitingNames(), (QStringList{"new.pdf", "renamed.pdf"}));

        // Touching the old file makes it a new version too.
        r.write("old.pdf", "%PDF-1.4 x", 30);
        // The bytes are the same, so the size is too. The key differs in its time alone, which
        // moved from 60 to 30 seconds before `NOW`.
        r.scan();
        QCOMPARE(r.watch->waiting().size(), 3);
    }

    void linksFoldersAndOtherFilesAreNeverOffered()
    {
        Rig r;
        QVERIFY(r.start());
        r.on();
        // Placed beside the watched folder, not in it, with the process id in its name so that
        // parallel runs don't collide.
        const QString outside = QDir(r.dir.path()).filePath("../outside-" + QString::number(QCoreApplication::applicationPid()) + ".pdf");
        {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 secret");
        }
        // The link has a fitting name and leads to a PDF with content, so being a link is what has
        // to keep it out. The folder below likewise has a fitting name.
        QVERIFY(QFile::link(outside, r.dir.filePath("link.pdf")));
        QVERIFY(QDir(r.dir.path()).mkdir("folder.pdf"));
        r.write(".hidden.pdf");
        r.write("empty.pdf", "");
        r.write("notes.docx", "PK");
        r.write("real.PDF");
        r.scan();
        // The one ordinary file proves that the scan took effect; an empty list could also mean
        // that nothing was listed.
        QCOMPARE(r.waitingNames(), QStringList{"real.PDF"});
        // The temporary folder's own clean-up doesn't reach this file.
        QFile::remove(outside);
    }

    void leavingAndComingBackOffersAgain()
    {
        Rig r;
        QVERIFY(r.start());
        r.on();
        const QString path = r.write("a.pdf");
        r.scan();
        // Ignoring takes away the row and its notice but keeps the key, so the next scan stays
        // silent about the file.
        r.watch->drop(r.watch->waiting()[0]);
        QVERIFY(r.watch->waiting().isEmpty());
        QCOMPARE(r.removed.last(), QStringList{r.notified[0]});
        r.scan();
        QVERIFY(r.watch->waiting().isEmpty()); // ignored stays seen
        // Read before the file is removed, so that it can come back with the same name, size and
        // time. Its key is then identical, `a.pdf|10|1699999940`, and it can be offered again just
        // because the key was forgotten.
        const QByteArray bytes = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(QFile::remove(path));
        r.scan();
        QVERIFY(r.watch->seen().isEmpty()); // forgotten once it left
        r.write("a.pdf", bytes);
        r.scan();
        QCOMPARE(r.waitingNames(), QStringList{"a.pdf"});
    }

    void capsOnNoticesAndWaiting()
    {
        Rig r;
        QVERIFY(r.start());
        r.on();
        for (int i = 0; i < 6; ++i)
            r.write(QStringLiteral("f%1.pdf").arg(i));
        r.scan();
        QCOMPARE(r.watch->waiting().size(), 6);
        // The cap on notices is separate from the one on rows: the six files all wait, but the
        // later ones get no notice.
        QCOMPARE(r.notified.size(), FolderWatch::MAX_NOTICES);
        QCOMPARE(r.notified.first(), r.watch->waiting()[0].key);

        for (int i = 6; i < 60; ++i)
            r.write(QStringLiteral("g%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        r.scan();
        QCOMPARE(r.watch->waiting().size(), FolderWatch::MAX_WAITING);
        // The files beyond the cap were marked seen: room made later does not bring them.
        r.watch->drop(r.watch->waiting()[0]);
        r.scan();
        QCOMPARE(r.watch->waiting().size(), FolderWatch::MAX_WAITING - 1);
        // The 6 files and the 54 after them are all remembered, including those that never got a
        // row.
        QCOMPARE(r.watch->seen().size(), 60);
    }

    void stateSurvivesALaunch()
    {
        Rig r;
        QVERIFY(r.start());
        r.on();
        r.write("a.pdf");
        r.scan();
        // A copy, because `make()` destroys the watch that owns the list.
        const auto before = r.watch->waiting();
        r.make();
        QCOMPARE(r.watch->waiting(), before);
        QVERIFY(r.watch->isOn());
        QCOMPARE(r.watch->path(), r.dir.path());
        QVERIFY(r.watch->seen().contains(before[0].key));

        // A stored list that does not decode is dropped; a seen list of another kind reads empty.
        r.store->setValue(FolderWatch::KEY_WAITING, QJsonArray{QJsonObject{{"key", 1}}});
        r.store->setValue(FolderWatch::KEY_SEEN, QJsonValue(QStringLiteral("x")));
        // Both bad values are read while the watch is built, and neither may stop it from
        // starting.
        r.make();
        QVERIFY(r.watch->waiting().isEmpty());
        QVERIFY(r.watch->seen().isEmpty());
    }

    void nothingRunsWithoutTheRightOrOutsideReady()
    {
        {
            Rig r;
            QVERIFY(r.start(false));
            r.on();
            QVERIFY(!r.watch->watching());
            r.write("a.pdf");
            // The tick never runs either: nothing is offered.
            QVERIFY(r.watch->waiting().isEmpty());
        }
        // The right is present this time, and the phase changes after the switch went on. Neither
        // a direct scan nor `run()` may then offer the file.
        Rig r;
        QVERIFY(r.start());
        r.on();
        AppModelTest::setPhase(*r.app, Phase::signedOut);
        r.write("a.pdf");
        r.scan();
        r.watch->run();
        QVERIFY(!r.watch->watching());
        QVERIFY(r.watch->waiting().isEmpty());
    }

    void signOutAndChoosingClearTheWatch()
    {
        Rig r;
        QVERIFY(r.start());
        r.on();
        r.write("a.pdf");
        r.write("b.pdf");
        r.scan();
        QCOMPARE(r.watch->waiting().size(), 2);

        // Choosing a folder, even the same one, empties the list and its notices.
        r.choose(r.dir.path());
        QVERIFY(r.watch->waiting().isEmpty());
        // The two keys go in a single removal call, not one call each.
        QCOMPARE(r.removed.last().size(), 2);
        r.scan();
        QVERIFY(r.watch->waiting().isEmpty()); // the baseline holds them

        r.write("c.pdf");
        r.scan();
        r.watch->signedOut();
        QVERIFY(!r.watch->watching());
        QVERIFY(!r.watch->isOn());
        QVERIFY(r.watch->waiting().isEmpty());
        QVERIFY(r.watch->seen().isEmpty());
        // The default passed is true, so false can only come from a stored value. The switch is
        // written as off, whereas the path and the seen keys are removed outright.
        QCOMPARE(r.store->flag(FolderWatch::KEY_ON, true), false);
        QVERIFY(!r.store->contains(FolderWatch::KEY_PATH));
        QVERIFY(!r.store->contains(FolderWatch::KEY_SEEN));
        // `c.pdf` was the one file waiting at sign-out, so its notice alone is taken back.
        QCOMPARE(r.removed.last(), QStringList{r.notified.last()});
    }

    void unreadableFolderIsAProblemUntilListedAgain()
    {
        Rig r;
        QVERIFY(r.start());
        r.on();
        r.write("a.pdf");
        r.scan();
        const QString moved = r.dir.path() + QStringLiteral("-gone");
        QVERIFY(QDir().rename(r.dir.path(), moved));
        r.scan();
        QVERIFY(r.watch->problem());
        // A failed listing must not be taken for an empty folder. That would forget the seen keys,
        // and files already handled would be offered again once the folder is back.
        QCOMPARE(r.watch->waiting().size(), 1); // nothing else changes
        QVERIFY(!r.watch->seen().isEmpty());
        // Moving the folder back also lets the temporary folder delete itself under its own path.
        QVERIFY(QDir().rename(moved, r.dir.path()));
        r.scan();
        QVERIFY(!r.watch->problem());
    }

    void addingTellsTheOutcome_data()
    {
        QTest::addColumn<int>("outcome"); // 0 sent, 1 refused, 2 other failure
        QTest::addColumn<QString>("told");
        QTest::newRow("sent") << 0 << "הקובץ נשלח לקריאה";
        // A refusal shows the message carried by the `ApiException` as it is; another exception,
        // like the `socket` one, gives the general text about the connection.
        QTest::newRow("refused") << 1 << "הקובץ גדול מדי";
        QTest::newRow("connection") << 2 << "לא הצלחנו לשלוח ל-Pelvo. בדקו את החיבור ושלחו שוב.";
    }
    void addingTellsTheOutcome()
    {
        QFETCH(int, outcome);
        QFETCH(QString, told);
        Rig r;
        QVERIFY(r.start());
        // The coroutine reads `outcome` from the lambda after it was suspended, so the lambda must
        // live that long. `r.sender` holds it; don't replace it while a send is under way.
        r.sender = [outcome](QString) -> Task<void> {
            // Suspends the upload so that `add()` returns first, which is what the check that the
            // row goes at once relies on.
            co_await Async::sleep(std::chrono::milliseconds(1));
            if (outcome == 1)
                throw ApiException(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מדי"));
            if (outcome == 2)
                throw std::runtime_error("socket");
        };
        r.on();
        r.write("a.pdf");
        r.scan();
        // A copy, since `add()` takes the row out of the list and the key and path are needed
        // afterwards.
        const auto w = r.watch->waiting()[0];
        r.watch->add(w);
        // The row goes at once, before the upload ends.
        QVERIFY(r.watch->waiting().isEmpty());
        QVERIFY(!r.watch->waitingFor(w.key));
        QVERIFY(until([&] { return !r.told.isEmpty(); }));
        QCOMPARE(r.told, QStringList{told});
        QCOMPARE(r.sent, QStringList{w.path});
        // The file stays where it was, and is not offered again.
        QVERIFY(QFile::exists(w.path));
        // The key stays seen in each of the three outcomes, so a failed upload doesn't bring the
        // row back either.
        r.scan();
        QVERIFY(r.watch->waiting().isEmpty());
    }

    void pageFollowsTheWatch()
    {
        Rig r;
        QVERIFY(r.start());
        // Keeps a reference to the current watch, so `r.make()` must not be called while the page
        // is alive. Declared after the rig, the page is destroyed before it.
        MFolder page(*r.app, MRouter::shared(), *r.watch);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        r.write("before.pdf");
        QTest::mouseClick(page.toggle(), Qt::LeftButton);
        QVERIFY(r.watch->isOn());
        // The click starts the baseline listing and returns; the files below must be written after
        // it is applied to count as new.
        QVERIFY(r.settled());
        QVERIFY(page.waitingCard()->isHidden()); // files already there are not listed
        r.write("invoice-2024-11.pdf");
        r.write("receipt.jpg", "\xFF\xD8\xFF");
        r.scan();
        QVERIFY(!page.waitingCard()->isHidden());
        QCOMPARE(page.addButtons().size(), 2);
        QTest::mouseClick(page.addButtons()[0], Qt::LeftButton);
        // No wait comes before this check: the page has to drop the row within the click itself.
        QCOMPARE(page.addButtons().size(), 1);
        QCOMPARE(r.watch->waiting().size(), 1);
        // Switching off empties the waiting list as well, and the card goes with it.
        QTest::mouseClick(page.toggle(), Qt::LeftButton);
        QVERIFY(!r.watch->isOn());
        QVERIFY(page.waitingCard()->isHidden());
        QVERIFY(r.watch->waiting().isEmpty());
        QVERIFY(page.accessText()->isHidden());
    }

    void pathShowsHomeAsTilde()
    {
        Rig r;
        QVERIFY(r.start());
        // The watch isn't switched on by this test; choosing is enough to set the path, list the
        // folder and find the problem.
        r.choose(QDir::homePath() + QStringLiteral("/Downloads/חשבוניות"));
        QCOMPARE(r.watch->shownPath(), QStringLiteral("~/Downloads/חשבוניות"));
        QCOMPARE(r.watch->folderName(), QStringLiteral("חשבוניות"));
        QVERIFY(r.watch->problem()); // no such folder here
    }

    void shots()
    {
        // The files dropped in the folder are the user's, named as they are.
        const QString hebrewFile = QStringLiteral("חשבונית מס 2024-1187 אופיס פלוס.pdf");
        // Collected over the four pictures and reported together, so a fault in one language
        // doesn't hide those in the next.
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (bool dark : {false, true}) {
                // Language and appearance are set before the page is built, so its texts and
                // colours start out right.
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                Rig r;
                QVERIFY(r.start());
                QWidget host;
                host.resize(900, 620);
                ViewkitTest::pageHost(host);
                // The host widget owns the page once it is the parent. The host is declared after
                // the rig, so the page is gone before the watch it refers to.
                auto *page = new MFolder(*r.app, MRouter::shared(), *r.watch);
                page->setParent(&host);
                page->setGeometry(host.rect());
                host.show();
                QVERIFY(QTest::qWaitForWindowExposed(&host));
                r.on();
                r.write(hebrewFile);
                r.write(QStringLiteral("receipt-super-pharm-november-2024-branch-tel-aviv-long-name.jpg"), "\xFF\xD8\xFF");
                r.write(QStringLiteral("IMG_4521.HEIC"));
                r.scan();
                QVERIFY(ViewkitTest::atRest());
                const QDir shots = ViewkitTest::shotsDir(QStringLiteral("folderwatch"));
                const QImage image = host.grab().toImage();
                QVERIFY(image.save(ViewkitTest::shotFile(shots, QStringLiteral("folder"), lang, dark)));
                // A blank or half-drawn page would have too few colours to pass.
                QVERIFY(ViewkitTest::sampledColours(image) > 4);
                // The Hebrew file name is passed as an exception, since it is the user's own text
                // and belongs on the English page too.
                faults.append(ViewkitTest::hebrewReport(&host, lang, QStringLiteral("folder"), {hebrewFile}));
            }
        }
        ViewkitTest::useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        // Reports without a fault are empty strings. Left in, they would make the list look like
        // four faults.
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestFolderWatch)
#include "tst_folderwatch.moc"
