/*
 * Exercises the key-value settings store in its memory and file forms: typed reading and writing,
 * conversion between types, and what the file form does on disk. Changes are held in memory and
 * reach the file by a delayed background write, by flush() or by the destructor, so tests pick a
 * very long or very short delay to decide which of these can have written. Persistence is checked
 * by opening a second store on the same path. Each run of a test gets a fresh temporary folder
 * from init(), and nothing is shared between tests except the process-wide standard store and the
 * environment.
 */
#include "Core/UserDefaults.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives an empty array, whose first() is an undefined value and not an
// error.
QJsonValue jsonOf(const QByteArray &text)
{
    // A one-element array lets a bare scalar be written in the table.
    return QJsonDocument::fromJson("[" + text + "]").array().first();
}

// A missing file and an empty one both read as no bytes, so a test that must tell them apart
// checks for existence as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder must exist already, since opening a file does not create it. QVERIFY here leaves just
// this helper: the test is marked as failed, but its caller runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class tst_UserDefaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void typedValues_data();
    void typedValues();
    void conversions_data();
    void conversions();
    void presenceAndRemoval_data();
    void presenceAndRemoval();

    void valuesSurviveReopening();
    void destructorWritesPendingChanges();
    void backgroundWriteHappensWithoutFlush();
    void fileAndFolderAreOwnerOnly();
    void noTemporaryFilesLeft();
    void leftoversOfInterruptedWritesAreRemoved();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void unreadableFileIsLeftAlone();
    void failedWriteIsRetriedLater();
    void concurrentWritersLoseNothing();
    void standardPathFollowsXdgConfigHome();
    void standardStoreCanBeReplaced();

private:
    // The file lies one folder below the temporary one. That folder is not created here, so a
    // store has to make it on its first write.
    std::unique_ptr<QTemporaryDir> dir;
    QString file() const { return dir->filePath(u"Pelvo/defaults.json"_s); }
};

// Runs before each test function and each of its data rows. Assigning the new folder destroys the
// old object, which removes the previous folder with its contents.
void tst_UserDefaults::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Each typed setter's value comes back from its getter, from memory and from
// a file written and read again.
void tst_UserDefaults::typedValues_data()
{
    QTest::addColumn<bool>("onFile");
    for (const bool onFile : {false, true})
        QTest::newRow(onFile ? "file" : "memory") << onFile;
}

void tst_UserDefaults::typedValues()
{
    QFETCH(bool, onFile);
    // A failing QCOMPARE returns from this lambda only. The comparisons run unchanged against the
    // live store and the reopened one.
    const auto check = [](const UserDefaults &d) {
        QCOMPARE(d.text(u"server"_s), u"https://example.test/"_s);
        // Set from a null QString, it must come back as present but empty text. An absent key
        // would give an empty optional, which does not equal it.
        QCOMPARE(d.text(u"empty"_s), QString(u""_s));
        QCOMPARE(d.text(u"hebrew"_s), u"שלום \u2014 עולם"_s);
        QCOMPARE(d.flag(u"installed"_s), true);
        // The fallback is true, so false can only come from the stored value.
        QCOMPARE(d.flag(u"off"_s, true), false);
        QCOMPARE(d.integer(u"catalog_pct"_s), qint64(-3));
        // A double cannot hold this number and would round it to 9007199254740992, so this shows
        // that integers keep their full precision on the way through JSON.
        QCOMPARE(d.integer(u"big"_s), qint64(9007199254740993)); // 2^53 + 1
        QCOMPARE(d.integer(u"max"_s), std::numeric_limits<qint64>::max());
        QCOMPARE(d.integer(u"min"_s), std::numeric_limits<qint64>::min());
        // An empty entry and one with a comma must survive, which a list joined with commas could
        // not manage.
        QCOMPARE(d.textList(u"shopify_seen:b1"_s), (QStringList{u"a"_s, u""_s, u"c,d"_s}));
        // An empty list is a stored value and differs from an absent key.
        QCOMPARE(d.textList(u"none_seen"_s), QStringList());
        QCOMPARE(d.value(u"nav:a/b:c"_s), QJsonValue(QJsonObject{{u"tab"_s, 2}, {u"open"_s, true}}));
        QCOMPARE(d.keys().size(), 12);
    };
    const auto fill = [](UserDefaults &d) {
        d.setText(u"server"_s, u"https://example.test/"_s);
        d.setText(u"empty"_s, QString());
        d.setText(u"hebrew"_s, u"שלום \u2014 עולם"_s);
        d.setFlag(u"installed"_s, true);
        d.setFlag(u"off"_s, false);
        d.setInteger(u"catalog_pct"_s, -3);
        d.setInteger(u"big"_s, 9007199254740993);
        d.setInteger(u"max"_s, std::numeric_limits<qint64>::max());
        d.setInteger(u"min"_s, std::numeric_limits<qint64>::min());
        d.setTextList(u"shopify_seen:b1"_s, {u"a"_s, u""_s, u"c,d"_s});
        d.setTextList(u"none_seen"_s, {});
        d.setValue(u"nav:a/b:c"_s, QJsonObject{{u"tab"_s, 2}, {u"open"_s, true}});
    };

    if (!onFile) {
        MemoryUserDefaults d;
        fill(d);
        check(d);
        return;
    }
    {
        // The store is limited to this block, so it is closed before the file is opened again. The
        // check before flush() shows that reads do not wait for the disk.
        FileUserDefaults d(file());
        fill(d);
        check(d);
        QVERIFY(d.flush());
    }
    FileUserDefaults reopened(file());
    check(reopened);
}

void tst_UserDefaults::conversions_data()
{
    QTest::addColumn<QByteArray>("stored"); // JSON; empty: absent
    QTest::addColumn<bool>("flag");         // read with fallback true
    QTest::addColumn<qint64>("integer");    // read with fallback 30
    QTest::addColumn<bool>("isText");
    QTest::addColumn<bool>("isList");

    QTest::newRow("absent") << QByteArray() << true << qint64(30) << false << false;
    QTest::newRow("false") << QByteArray("false") << false << qint64(0) << false << false;
    QTest::newRow("true") << QByteArray("true") << true << qint64(1) << false << false;
    QTest::newRow("zero") << QByteArray("0") << false << qint64(0) << false << false;
    QTest::newRow("250") << QByteArray("250") << true << qint64(250) << false << false;
    // Fractions are cut toward zero and not rounded: 3.9 gives 3, and -3.9 gives -3.
    QTest::newRow("fraction") << QByteArray("3.9") << true << qint64(3) << false << false;
    QTest::newRow("negative fraction") << QByteArray("-3.9") << true << qint64(-3) << false << false;
    // The flag is true because the stored number is not zero, although it reads as the integer 0.
    // The flag must therefore not be derived from the converted integer.
    QTest::newRow("below one") << QByteArray("0.5") << true << qint64(0) << false << false;
    // Numbers beyond the range are clamped to the nearest limit.
    QTest::newRow("huge") << QByteArray("1e30") << true << std::numeric_limits<qint64>::max() << false << false;
    // Words can decide a flag, but as integers they give 0, not the fallback of 30.
    QTest::newRow("text yes") << QByteArray("\"yes\"") << true << qint64(0) << true << false;
    QTest::newRow("text true") << QByteArray("\"true\"") << true << qint64(0) << true << false;
    QTest::newRow("text no") << QByteArray("\"no\"") << false << qint64(0) << true << false;
    // The integer is read from the front of the text: leading spaces are skipped and reading stops
    // at the first character that is no digit, so this gives -42. ::toIntOrNull is stricter and
    // rejects such text.
    QTest::newRow("text number") << QByteArray("\"  -42xyz\"") << true << qint64(-42) << true << false;
    QTest::newRow("text zeros") << QByteArray("\"007\"") << true << qint64(7) << true << false;
    QTest::newRow("text overflow") << QByteArray("\"99999999999999999999\"") << true
                                   << std::numeric_limits<qint64>::max() << true << false;
    QTest::newRow("text lowest") << QByteArray("\"-9223372036854775808\"") << true
                                 << std::numeric_limits<qint64>::min() << true << false;
    QTest::newRow("empty text") << QByteArray("\"\"") << false << qint64(0) << true << false;
    QTest::newRow("list of texts") << QByteArray("[\"a\",\"b\"]") << false << qint64(0) << false << true;
    // One entry that is not text disqualifies the whole list; the text entries are not picked out.
    QTest::newRow("mixed list") << QByteArray("[\"a\",1]") << false << qint64(0) << false << false;
    QTest::newRow("object") << QByteArray("{\"a\":1}") << false << qint64(0) << false << false;
}

void tst_UserDefaults::conversions()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, flag);
    QFETCH(qint64, integer);
    QFETCH(bool, isText);
    QFETCH(bool, isList);

    MemoryUserDefaults d;
    // Empty bytes stand for an absent key, so nothing is stored and the reads below give their
    // fallbacks.
    if (!stored.isEmpty()) {
        d.setValue(u"k"_s, jsonOf(stored));
        QVERIFY(d.contains(u"k"_s));
    }
    // A stored value of another type converts; only an absent key gives the fallback.
    QCOMPARE(d.flag(u"k"_s, true), flag);
    QCOMPARE(d.integer(u"k"_s, 30), integer);
    QCOMPARE(d.text(u"k"_s).has_value(), isText);
    QCOMPARE(d.textList(u"k"_s).has_value(), isList);
}

void tst_UserDefaults::presenceAndRemoval_data()
{
    // Borrows the "memory" and "file" rows, so a column added there must be fetched or ignored
    // here too.
    typedValues_data();
}

void tst_UserDefaults::presenceAndRemoval()
{
    QFETCH(bool, onFile);
    // Held through the base class, so that the same steps run against both kinds of store.
    std::unique_ptr<UserDefaults> store;
    if (onFile)
        store = std::make_unique<FileUserDefaults>(file());
    else
        store = std::make_unique<MemoryUserDefaults>();
    UserDefaults &d = *store;

    QVERIFY(!d.contains(u"installed"_s));
    d.setFlag(u"installed"_s, false);
    QVERIFY(d.contains(u"installed"_s)); // a stored false is present
    d.setInteger(u"zero"_s, 0);
    QVERIFY(d.contains(u"zero"_s));

    d.setText(u"scratch:doc/1"_s, u"{}"_s);
    d.setText(u"scratch:doc:2"_s, u"{}"_s);
    d.setText(u"nav:main"_s, u"x"_s);
    // This key equals the prefix searched for below and must count as a match.
    d.setText(u"nav:"_s, u"y"_s);
    // The keys come sorted, not in the order of insertion. "/" sorts before ":", which puts
    // "scratch:doc/1" ahead of "scratch:doc:2".
    QCOMPARE(d.keys(), (QStringList{u"installed"_s, u"nav:"_s, u"nav:main"_s, u"scratch:doc/1"_s,
                                    u"scratch:doc:2"_s, u"zero"_s}));
    QCOMPARE(d.keysWithPrefix(u"scratch:"), (QStringList{u"scratch:doc/1"_s, u"scratch:doc:2"_s}));

    // The list of keys is fetched once, before the first removal.
    for (const QString &key : d.keysWithPrefix(u"nav:"))
        d.remove(key);
    // Removing an absent key has no effect.
    d.remove(u"never-there"_s);
    QCOMPARE(d.keys(), (QStringList{u"installed"_s, u"scratch:doc/1"_s, u"scratch:doc:2"_s, u"zero"_s}));

    // Null is not a storable value: it removes, as the platform's nil did.
    d.setValue(u"zero"_s, QJsonValue());
    QVERIFY(!d.contains(u"zero"_s));
    QCOMPARE(d.integer(u"zero"_s, 7), qint64(7));

    if (onFile) {
        // flush() is called on the file type. The cast holds because onFile chose that type above.
        QVERIFY(static_cast<FileUserDefaults &>(d).flush());
        FileUserDefaults reopened(file());
        QCOMPARE(reopened.keys(), (QStringList{u"installed"_s, u"scratch:doc/1"_s, u"scratch:doc:2"_s}));
        QVERIFY(reopened.contains(u"installed"_s));
        // The fallback of true would show if the stored false had been lost on the way to the
        // file.
        QCOMPARE(reopened.flag(u"installed"_s, true), false);
    }
}

void tst_UserDefaults::valuesSurviveReopening()
{
    {
        FileUserDefaults d(file());
        QVERIFY(d.persists());
        QVERIFY(d.keys().isEmpty()); // no file yet
        d.setText(u"lang"_s, u"he"_s);
        // A slash is an ordinary character in a key and does not open a group, as it would in
        // QSettings.
        d.setText(u"a/b"_s, u"slash"_s);
        d.setText(u"group/key"_s, u"not a group"_s);
        d.setText(u"client_freq:42"_s, u"7:3,9:1"_s);
        QVERIFY(d.flush());
    }
    {
        FileUserDefaults d(file());
        QCOMPARE(d.text(u"lang"_s), u"he"_s);
        QCOMPARE(d.text(u"a/b"_s), u"slash"_s);
        QCOMPARE(d.text(u"group/key"_s), u"not a group"_s);
        QCOMPARE(d.text(u"client_freq:42"_s), u"7:3,9:1"_s);
        d.remove(u"lang"_s);
        // There is no flush() here: the removal and the change reach the file when the store is
        // destroyed at the end of the block.
        d.setText(u"a/b"_s, u"changed"_s);
    }
    FileUserDefaults d(file());
    QVERIFY(!d.contains(u"lang"_s));
    QCOMPARE(d.text(u"a/b"_s), u"changed"_s);
    // Four keys were written and "lang" was removed, which leaves three.
    QCOMPARE(d.keys().size(), 3);
}

void tst_UserDefaults::destructorWritesPendingChanges()
{
    {
        // A long delay: only the destructor can have written it.
        FileUserDefaults d(file(), std::chrono::hours(1));
        d.setFlag(u"installed"_s, true);
    }
    QCOMPARE(FileUserDefaults(file()).flag(u"installed"_s), true);
}

void tst_UserDefaults::backgroundWriteHappensWithoutFlush()
{
    FileUserDefaults d(file(), std::chrono::milliseconds(10));
    d.setText(u"theme"_s, u"dark"_s);
    // Polls until the text appears or the macro's time limit runs out. Until the first write there
    // is no file, which readAll() reports as no bytes.
    QTRY_VERIFY(readAll(file()).contains("dark"));
    const QJsonObject onDisk = QJsonDocument::fromJson(readAll(file())).object();
    QCOMPARE(onDisk.value(u"theme"_s).toString(), u"dark"_s);
}

void tst_UserDefaults::fileAndFolderAreOwnerOnly()
{
    FileUserDefaults d(file());
    d.setText(u"email"_s, u"a@b.test"_s);
    QVERIFY(d.flush());
    const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerDir = ownerFile | QFileDevice::ExeOwner;
    // Qt also reports the rights of the current user as separate bits. The mask drops those, so
    // that only owner, group and others are compared.
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(file()).permissions() & mask, ownerFile);
    // The folder was made by the store, so its rights are checked too. The owner needs the execute
    // bit to enter it.
    QCOMPARE(QFileInfo(QFileInfo(file()).absolutePath()).permissions() & mask, ownerDir);

    // An existing file with wider rights is narrowed by the next write.
    QFile::setPermissions(file(), ownerFile | QFileDevice::ReadOther);
    // The value differs from the stored one, so there is a change to write. The rights are
    // narrowed as part of that write and not when the file is opened.
    d.setText(u"email"_s, u"c@d.test"_s);
    QVERIFY(d.flush());
    QCOMPARE(QFileInfo(file()).permissions() & mask, ownerFile);
}

void tst_UserDefaults::noTemporaryFilesLeft()
{
    // The short delay lets background writes mix with the explicit ones, at i = 0, 10, 20, 30 and
    // 40, so both ways of writing are tested for leftovers.
    FileUserDefaults d(file(), std::chrono::milliseconds(1));
    for (int i = 0; i < 50; ++i) {
        d.setInteger(u"n"_s, i);
        if (i % 10 == 0)
            QVERIFY(d.flush());
    }
    QVERIFY(d.flush());
    // Hidden files are listed as well, so a temporary file whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"defaults.json"_s});
    QCOMPARE(FileUserDefaults(file()).integer(u"n"_s), qint64(49));
}

// A run killed during a write leaves its whole copy beside the file; the next
// start removes exactly those, nothing else that lies there.
void tst_UserDefaults::leftoversOfInterruptedWritesAreRemoved()
{
    const QString folder = QFileInfo(file()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    writeAll(file(), R"({"lang":"en"})");
    // The name that qualifies is the store's own file name, ".writing-" and exactly 16 lowercase
    // hex digits.
    const QString leftover = u"defaults.json.writing-0123456789abcdef"_s;
    writeAll(dir->filePath(u"Pelvo/"_s + leftover), R"({"lang":"ru"})");
    // Its contents are cut short, yet it is removed like the complete copy above: the name
    // decides, not the contents.
    writeAll(dir->filePath(u"Pelvo/defaults.json.writing-00000000000000aa"_s), "{");
    // Near misses that must stay: another suffix, capital letters, 4 digits, 17 digits and another
    // file's name. Loosening the name pattern would delete one of these.
    const QStringList kept{
        u"defaults.json.backup"_s,
        u"defaults.json.damaged-20260101-000000"_s,
        u"defaults.json.writing-0123456789ABCDEF"_s,
        u"defaults.json.writing-0123"_s,
        u"defaults.json.writing-0123456789abcdef0"_s,
        u"other.json.writing-0123456789abcdef"_s,
    };
    for (const QString &name : kept)
        writeAll(dir->filePath(u"Pelvo/"_s + name), "mine");
    // A link of that name is not a file of ours, nor what it points at.
    writeAll(dir->filePath(u"elsewhere"_s), "theirs");
    QVERIFY(QFile::link(dir->filePath(u"elsewhere"_s), dir->filePath(u"Pelvo/defaults.json.writing-1111111111111111"_s)));
    // A folder with a matching name stays too, since only regular files are removed.
    QVERIFY(QDir().mkpath(dir->filePath(u"Pelvo/defaults.json.writing-2222222222222222"_s)));

    FileUserDefaults d(file());
    // The leftover says "ru", so this also shows that an interrupted copy is never taken for the
    // current settings.
    QCOMPARE(d.text(u"lang"_s), u"en"_s);
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = kept + QStringList{u"defaults.json"_s, u"defaults.json.writing-1111111111111111"_s,
                                              u"defaults.json.writing-2222222222222222"_s};
    // The directory listing has an order of its own, so both lists are sorted the same way before
    // they are compared.
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    // The link's target must be untouched as well, not just the link.
    QCOMPARE(readAll(dir->filePath(u"elsewhere"_s)), QByteArray("theirs"));
    for (const QString &name : kept)
        QCOMPARE(readAll(dir->filePath(u"Pelvo/"_s + name)), QByteArray("mine"));
}

void tst_UserDefaults::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("truncated") << QByteArray("{\"lang\": \"he\", \"ser");
    // A file that exists but is empty counts as damaged, while a missing file is a normal first
    // start.
    QTest::newRow("empty") << QByteArray();
    // This is valid JSON, but the top level has to be an object.
    QTest::newRow("array") << QByteArray("[1, 2]");
    // The length is given because the bytes begin with a zero, where a C string would end.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
}

void tst_UserDefaults::damagedFileIsSetAside()
{
    QFETCH(QByteArray, contents);
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    writeAll(file(), contents);

    // Kept outside the block, because the path is needed again after the first store has closed.
    QString aside;
    {
        // Must stand before the constructor that prints the warning. If the warning never comes,
        // Qt Test fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"damaged"_s));
        FileUserDefaults d(file());
        QVERIFY(d.keys().isEmpty());
        // The store stays usable: with the bad file out of the way, it can write a new one.
        QVERIFY(d.persists());
        aside = d.damagedCopy();
        QVERIFY(!aside.isEmpty());
        QVERIFY(aside.startsWith(file() + u".damaged-"_s));
        QCOMPARE(readAll(aside), contents); // kept as it was
        // The file was moved and not copied, so its old path is free.
        QVERIFY(!QFileInfo::exists(file()));

        d.setText(u"lang"_s, u"en"_s);
        QVERIFY(d.flush());
    }
    FileUserDefaults d(file());
    QCOMPARE(d.text(u"lang"_s), u"en"_s);
    // The copy is reported only by the store that set it aside, not by later ones.
    QVERIFY(d.damagedCopy().isEmpty());
    QCOMPARE(readAll(aside), contents);

    // A second damaged file in the same second gets a name of its own.
    writeAll(file(), contents);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"damaged"_s));
    FileUserDefaults again(file());
    QVERIFY(!again.damagedCopy().isEmpty());
    // The names carry a time, and both can fall in the same second. Reusing the name would
    // overwrite the first copy, which is compared once more below.
    QVERIFY(again.damagedCopy() != aside);
    QCOMPARE(readAll(aside), contents);
}

// Something at the path that cannot be opened (a folder stands in for a file
// without read rights, which the test may be running with) is not replaced.
void tst_UserDefaults::unreadableFileIsLeftAlone()
{
    // Makes a folder at the very path where the store expects its file, so that opening it for
    // reading fails.
    QVERIFY(QDir().mkpath(file()));
    writeAll(file() + u"/inside"_s, "kept");
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot read"_s));
        FileUserDefaults d(file());
        QVERIFY(!d.persists());
        d.setText(u"lang"_s, u"en"_s); // kept in memory
        QCOMPARE(d.text(u"lang"_s), u"en"_s);
        // flush() reports that nothing was saved. The block then ends, so the destructor too is
        // shown to leave the folder alone.
        QVERIFY(!d.flush());
    }
    QVERIFY(QFileInfo(file()).isDir());
    QCOMPARE(readAll(file() + u"/inside"_s), QByteArray("kept"));
}

void tst_UserDefaults::failedWriteIsRetriedLater()
{
    // With an hour's delay the background write stays out of the way, and only the flush() calls
    // below can succeed or fail.
    FileUserDefaults d(file(), std::chrono::hours(1));
    d.setText(u"a"_s, u"1"_s);
    QVERIFY(d.flush());

    // A folder in the file's place makes the write fail.
    QVERIFY(QFile::remove(file()));
    QVERIFY(QDir().mkpath(file()));
    // The change is made while the path is blocked, so it exists in memory only.
    d.setText(u"b"_s, u"2"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot write"_s));
    QVERIFY(!d.flush());
    QVERIFY(QDir(file()).removeRecursively());

    // Nothing changed since, yet the next flush still writes everything.
    QVERIFY(d.flush());
    FileUserDefaults reopened(file());
    QCOMPARE(reopened.text(u"b"_s), u"2"_s);
    // "a" was on disk once, but that file has been removed. Its return shows that a write puts out
    // the full contents and not just the latest change.
    QCOMPARE(reopened.text(u"a"_s), u"1"_s);
}

void tst_UserDefaults::concurrentWritersLoseNothing()
{
    constexpr int threads = 6;
    constexpr int perThread = 200;
    {
        // The short delay makes background writes run while the workers change the store.
        FileUserDefaults d(file(), std::chrono::milliseconds(1));
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&d, t] {
                for (int i = 0; i < perThread; ++i) {
                    const QString key = u"t%1:k%2"_s.arg(t).arg(i);
                    d.setInteger(key, i);
                    // The threads all overwrite this one key, while their numbered keys never
                    // collide.
                    d.setText(u"shared"_s, key);
                    (void)d.keys();
                    if (i % 50 == 0)
                        d.flush();
                    // Removes every third key, from k0 to k198, while other threads write and
                    // list.
                    if (i % 3 == 0)
                        d.remove(key);
                }
            });
        }
        // The workers hold a reference to the store, so they must be joined before the block ends
        // and destroys it.
        for (auto &w : workers)
            w.join();
    }
    FileUserDefaults d(file());
    // Multiples of 3 below 200 number (200 + 2) / 3 = 67, so each thread leaves 133 keys. Six
    // threads leave 798, and the shared key makes 799.
    QCOMPARE(d.keys().size(), threads * (perThread - (perThread + 2) / 3) + 1);
    QCOMPARE(d.integer(u"t3:k199"_s), qint64(199));
    // 198 is divisible by 3, so this key was removed, while 199 above is not and stays.
    QVERIFY(!d.contains(u"t3:k198"_s));
}

void tst_UserDefaults::standardPathFollowsXdgConfigHome()
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->path()));
    const QString path = FileUserDefaults::standardPath();
    // A null array means that the variable was not set, which differs from set but empty. It is
    // restored before the comparison, because a failing QCOMPARE leaves the function and later
    // tests would see the changed value.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(path, dir->path() + u"/Pelvo/defaults.json"_s);
}

void tst_UserDefaults::standardStoreCanBeReplaced()
{
    // The test keeps its own reference, so it can look into the store directly and see what was
    // written through standard().
    auto memory = std::make_shared<MemoryUserDefaults>();
    UserDefaults::setStandard(memory);
    UserDefaults::standard()->setText(u"menubar.on"_s, u"1"_s);
    QCOMPARE(memory->text(u"menubar.on"_s), u"1"_s);
    QCOMPARE(UserDefaults::standard().get(), memory.get());
    // Takes this test's store out of the process-wide slot again.
    UserDefaults::setStandard(nullptr);
}

PELVO_TEST_GUILESS_MAIN(tst_UserDefaults)
#include "tst_userdefaults.moc"
