// The settings and the state in their own files: the state keys an earlier version
// kept in the config file move to the state file once, each value whole, and only
// after the state file is written; new writes go to the file of their kind; a
// state file that cannot be opened leaves the state where it was.

#include "Core/SplitUserDefaults.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened or parsed, or that holds no object, comes back as an empty object,
// just like one without keys.
QJsonObject objectIn(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

// QVERIFY returns only from the function it stands in: a failure here marks the test as failed,
// but the caller still goes on to its next line.
void writeObject(const QString &path, const QJsonObject &object)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(object).toJson());
}

// What an earlier version left in the config file: settings and state together.
QJsonObject earlierConfig()
{
    // Eleven keys, three settings and eight of state. The prefix does not decide the kind:
    // folder.path is a setting, while folder.seen is state. The values mix strings, a bool, a
    // number and arrays, one of them empty, so a move that changed a type would show.
    return QJsonObject{
        {u"lang"_s, u"he"_s},
        {u"menubar.on"_s, false},
        {u"folder.path"_s, u"/home/dana/חשבוניות"_s},
        {u"recent_clients"_s, u"c1,c2"_s},
        {u"client_freq:b1"_s, u"c1:3,c2:1"_s},
        {u"recent_search:b1"_s, QJsonArray{u"דנה"_s}},
        {u"scratch:d9"_s, u"{\"lines\":[]}"_s},
        {u"desk.closedSections"_s, QJsonArray{u"books"_s}},
        {u"folder.seen"_s, QJsonArray{u"a.pdf|1|2"_s}},
        {u"folder.seenFloor"_s, 1700000000},
        {u"folder.waiting"_s, QJsonArray{}},
    };
}

// Only the size of this list is used, to work out how many keys should move. A setting added to
// earlierConfig() belongs here too, and in the sorted list that earlierStateMovesOnce() compares
// with.
const QStringList SETTINGS{u"lang"_s, u"menubar.on"_s, u"folder.path"_s};

} // namespace

// Most tests write raw JSON to the two paths, open a store over them, flush it and read the files
// back with objectIn(), so they see which file holds a key and not just what the store answers.
// The last test needs no store and checks only the standard path.
class tst_SplitUserDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this by its name before each test function and each data row, so no files
    // carry over from one to the next.
    void init();
    void earlierStateMovesOnce();
    void newerStateStays();
    void writesGoToTheirFile();
    void unopenableStateFileLeavesTheStateInConfig();
    void statePathFollowsXdgStateHome_data();
    void statePathFollowsXdgStateHome();

private:
    // Each call builds new objects over the same two paths, config first and state second, so a
    // second call stands for the next run of the program.
    std::unique_ptr<SplitUserDefaults> open()
    {
        return std::make_unique<SplitUserDefaults>(std::make_shared<FileUserDefaults>(configPath()),
                                                   std::make_shared<FileUserDefaults>(statePath()));
    }
    QString configPath() const { return dir->filePath(u"config/Pelvo/defaults.json"_s); }
    QString statePath() const { return dir->filePath(u"state/Pelvo/state.json"_s); }
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_SplitUserDefaults::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void tst_SplitUserDefaults::earlierStateMovesOnce()
{
    const QJsonObject earlier = earlierConfig();
    writeObject(configPath(), earlier);
    // The second run starts from files already split, and the same checks must hold: nothing is
    // lost, doubled or moved back.
    for (int run = 0; run < 2; ++run) {
        auto store = open();
        // The user sees every value as before, whichever file now holds it.
        for (auto it = earlier.begin(); it != earlier.end(); ++it)
            QCOMPARE(store->value(it.key()), std::optional<QJsonValue>(it.value()));
        QCOMPARE(store->keys().size(), earlier.size());
        // The files are read directly below, so the store has to write out first.
        QVERIFY(store->flush());
        const QJsonObject config = objectIn(configPath());
        const QJsonObject state = objectIn(statePath());
        // QJsonObject gives its keys sorted, so the expected list is in that order and not in the
        // order of earlierConfig().
        QCOMPARE(QStringList(config.keys()), (QStringList{u"folder.path"_s, u"lang"_s, u"menubar.on"_s}));
        // 11 keys less 3 settings leaves 8.
        QCOMPARE(state.size(), earlier.size() - SETTINGS.size());
        for (auto it = state.begin(); it != state.end(); ++it) {
            QVERIFY2(SplitUserDefaults::isStateKey(it.key()), qPrintable(it.key()));
            QCOMPARE(it.value(), earlier.value(it.key()));
        }
    }
}

void tst_SplitUserDefaults::newerStateStays()
{
    writeObject(configPath(), earlierConfig());
    // The key is now in both files, "c1,c2" in config and "c7" here. The state file's value wins,
    // and the config copy goes without overwriting it.
    writeObject(statePath(), QJsonObject{{u"recent_clients"_s, u"c7"_s}});
    auto store = open();
    QCOMPARE(store->text(u"recent_clients"_s), std::optional<QString>(u"c7"_s));
    QVERIFY(store->flush());
    QVERIFY(!objectIn(configPath()).contains(u"recent_clients"_s));
    QCOMPARE(objectIn(statePath()).value(u"recent_clients"_s).toString(), u"c7"_s);
}

void tst_SplitUserDefaults::writesGoToTheirFile()
{
    {
        // Neither file nor its folder exists yet, so a flush that succeeds has also made the
        // folders. The inner scope ends this store before the next one opens, which therefore has
        // only the files to read from.
        auto store = open();
        store->setText(u"theme"_s, u"dark"_s);
        store->setText(u"scratch:d1"_s, u"{}"_s);
        store->setText(u"client_freq:b2"_s, u"c3:1"_s);
        store->setTextList(u"desk.closedSections"_s, {u"reports"_s});
        QVERIFY(store->flush());
    }
    QCOMPARE(QStringList(objectIn(configPath()).keys()), QStringList{u"theme"_s});
    QCOMPARE(QStringList(objectIn(statePath()).keys()),
             (QStringList{u"client_freq:b2"_s, u"desk.closedSections"_s, u"scratch:d1"_s}));
    auto again = open();
    QCOMPARE(again->text(u"scratch:d1"_s), std::optional<QString>(u"{}"_s));
    again->remove(u"scratch:d1"_s);
    QVERIFY(again->flush());
    QVERIFY(!objectIn(statePath()).contains(u"scratch:d1"_s));
}

void tst_SplitUserDefaults::unopenableStateFileLeavesTheStateInConfig()
{
    writeObject(configPath(), earlierConfig());
    // A folder cannot be opened for writing even by root, whom file permissions would not stop.
    QVERIFY(QDir().mkpath(statePath())); // a folder where the file would be
    {
        auto store = open();
        QCOMPARE(store->text(u"recent_clients"_s), std::optional<QString>(u"c1,c2"_s));
        store->setText(u"recent_clients"_s, u"c2,c1"_s);
        // The flush still succeeds, because the changed state key is written to the config file
        // instead.
        QVERIFY(store->flush());
    }
    const QJsonObject config = objectIn(configPath());
    // Still all eleven keys: none was taken out of config when there was nowhere to move it.
    QCOMPARE(config.size(), earlierConfig().size());
    QCOMPARE(config.value(u"recent_clients"_s).toString(), u"c2,c1"_s);
}

void tst_SplitUserDefaults::statePathFollowsXdgStateHome_data()
{
    QTest::addColumn<QString>("variable"); // "-" unset
    QTest::addColumn<QString>("folder");   // "~" the home folder
    QTest::newRow("set") << u"/srv/dana/state"_s << u"/srv/dana/state"_s;
    QTest::newRow("unset") << u"-"_s << u"~/.local/state"_s;
    // A relative value is passed over and gives the same path as an unset one.
    QTest::newRow("relative") << u"state"_s << u"~/.local/state"_s;
}

void tst_SplitUserDefaults::statePathFollowsXdgStateHome()
{
    QFETCH(QString, variable);
    QFETCH(QString, folder);
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    // Runs on every way out, a failed QCOMPARE included, so the changed variable does not reach
    // the next row. A null old value means it was unset, and it is unset again rather than set to
    // empty.
    const auto restore = qScopeGuard([&] {
        if (old.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", old);
    });
    if (variable == u"-"_s)
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", variable.toUtf8());
    // With a home of /home/u, "~/.local/state" makes the expected path
    // /home/u/.local/state/Pelvo/state.json. The "set" row has no "~" and stays as it is.
    folder.replace(u"~"_s, QDir::homePath());
    QCOMPARE(SplitUserDefaults::standardStatePath(), folder + u"/Pelvo/state.json"_s);
}

PELVO_TEST_GUILESS_MAIN(tst_SplitUserDefaults)
#include "tst_splituserdefaults.moc"
