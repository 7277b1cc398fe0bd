// The widget's reading of its data file: which state and language each kind of
// file gives, how figures and rows are read, and what a value of the wrong kind
// turns into.

#include "WidgetTestSupport.h"
#include "tests/HeldFifo.h"
#include "tests/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <atomic>
#include <future>
#include <limits>
#include <thread>

#include <unistd.h>

namespace {

// Pastes the given JSON in as the "data" of a Hebrew file and runs it through entryOf, so field
// reading can be checked without touching the disk. An entry without data comes back as an empty
// WidgetData, so this helper cannot tell "no data" from "data with nothing in it"; states() checks
// that difference.
WidgetData dataFrom(const QByteArray &dataJson)
{
    // The argument goes in as raw text, so it must be one complete JSON value. A malformed one
    // makes the whole document fail to parse, and the result is then an empty object, not an
    // error.
    const QByteArray file = "{\"lang\":\"he\",\"data\":" + dataJson + "}";
    const PelvoEntry e = WidgetSource::entryOf(QJsonDocument::fromJson(file).object(), QDateTime::currentDateTime());
    return e.data.value_or(WidgetData{});
}

// A row with just its id set, to match a file row that gives nothing but an id: the remaining
// fields must stay at their defaults for the comparison to hold.
WidgetRow rowWithId(const char *id)
{
    WidgetRow row;
    row.id = QString::fromLatin1(id);
    return row;
}

} // namespace

// Qt Test calls init() before each test function and again for each data row, so a file put by one
// row is not there for the next. The file tests put something at WidgetSource::path() and then
// look at what load(), file() or lang() makes of it; numbers() and figures() hand JSON straight to
// the reader.
class TestWidgetSource : public QObject
{
    Q_OBJECT

    std::unique_ptr<WidgetTest::DataHome> home;

private Q_SLOTS:
    void init()
    {
        // The new home is built before the assignment destroys the previous one, so for a moment
        // two of them exist and DataHome has to allow that.
        home = std::make_unique<WidgetTest::DataHome>();
        // A failed check here makes Qt Test skip the test function, so no test runs without a
        // valid home.
        QVERIFY(home->valid());
    }

    void states_data()
    {
        // Qt Test stores a bare literal as a QString, which suits the "lang" column. The file
        // contents have to be spelled QByteArray, or the cell's type would not match its column.
        QTest::addColumn<QByteArray>("file"); // "-": no file
        QTest::addColumn<WidgetState>("state");
        QTest::addColumn<QString>("lang");
        QTest::newRow("no file") << QByteArray("-") << WidgetState::loading << "he";
        // The closing brace is missing. The language stands in the part before the break, yet it
        // is not picked up: a file that does not parse gives the default "he".
        QTest::newRow("not JSON") << QByteArray("{\"lang\":\"en\"") << WidgetState::loading << "he";
        QTest::newRow("an array") << QByteArray("[{\"lang\":\"en\"}]") << WidgetState::loading << "he";
        QTest::newRow("empty file") << QByteArray("") << WidgetState::loading << "he";
        // The figures are there and well formed, but the signed-out flag is looked at first. The
        // language is still taken from the file.
        QTest::newRow("signed out wins over figures")
            << QByteArray(R"({"signedOut":true,"lang":"en","data":{"open":5}})") << WidgetState::signedOut << "en";
        // A false flag counts as no flag; with no data either, the entry is still loading.
        QTest::newRow("signed out false") << QByteArray(R"({"signedOut":false,"lang":"ar"})") << WidgetState::loading
                                          << "ar";
        QTest::newRow("data null") << QByteArray(R"({"lang":"ru","data":null})") << WidgetState::loading << "ru";
        QTest::newRow("data an array") << QByteArray(R"({"data":[1]})") << WidgetState::loading << "he";
        // An object under "data" is enough for the ok state, even with no field in it. Null and an
        // array, in the rows above, are not.
        QTest::newRow("empty data") << QByteArray(R"({"lang":"en","data":{}})") << WidgetState::ok << "en";
        QTest::newRow("lang a number") << QByteArray(R"({"lang":3,"data":{}})") << WidgetState::ok << "he";
        // The reader does not check the code against the known languages. It is T::tr that falls
        // back to the Hebrew key for such a code.
        QTest::newRow("lang of no table, unchanged") << QByteArray(R"({"lang":"fr"})") << WidgetState::loading << "fr";
        // The padding alone is MAX_BYTES long, so the whole file is over the limit. The JSON is
        // otherwise good and says "en" with data, so "he" and loading can come from the size
        // alone.
        QTest::newRow("over a megabyte")
            << QByteArray(R"({"lang":"en","data":{},"pad":")") + QByteArray(WidgetSource::MAX_BYTES, 'x') + "\"}"
            << WidgetState::loading << "he";
    }
    void states()
    {
        QFETCH(QByteArray, file);
        QFETCH(WidgetState, state);
        QFETCH(QString, lang);
        if (file != "-")
            QVERIFY(WidgetTest::put(file));
        // Taken before the load, so the check on the date holds even when both fall in the same
        // millisecond.
        const QDateTime before = QDateTime::currentDateTime();
        const PelvoEntry e = WidgetSource::load();
        QCOMPARE(e.state, state);
        QCOMPARE(e.lang, lang);
        // lang() is a separate call that looks at the file again, and it must agree with load()
        // for broken files too.
        QCOMPARE(WidgetSource::lang(), lang);
        // Data is present exactly when the state is ok; the dereference below relies on it.
        QCOMPARE(e.data.has_value(), state == WidgetState::ok);
        if (state == WidgetState::ok)
            QCOMPARE(*e.data, WidgetData{}); // no figure in the file: every field empty
        QVERIFY(e.date >= before); // the moment of reading, nothing from the file
    }

    // A folder where the file should be, or a file that is gone again.
    void unreadablePlaces()
    {
        // mkpath makes a folder of the full file path, so the name exists but cannot be read as a
        // file.
        QVERIFY(QDir().mkpath(WidgetSource::path()));
        QCOMPARE(WidgetSource::load().state, WidgetState::loading);
        // The folder has to go before put() can write a file under the same name.
        QVERIFY(QDir(WidgetSource::path()).removeRecursively());
        QVERIFY(WidgetTest::put(R"({"lang":"en","data":{}})"));
        QCOMPARE(WidgetSource::load().state, WidgetState::ok);
        // The previous load gave "en" and ok. After the removal both are back at their defaults,
        // so nothing of an earlier good read is kept.
        WidgetTest::removeFile();
        const PelvoEntry gone = WidgetSource::load();
        QCOMPARE(gone.state, WidgetState::loading);
        QCOMPARE(gone.lang, QStringLiteral("he"));
        QVERIFY(!gone.data);
    }

    void strangersInItsPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a FIFO") << "fifo link";
        QTest::newRow("a link to a device") << "device link";
        QTest::newRow("a link, even to a good file") << "good link";
        QTest::newRow("a sparse file over the limit") << "sparse";
    }

    // What stands in the file's place and is no regular file of the application's
    // reads as no file, and at once: the reader never waits on it.
    void strangersInItsPlace()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(WidgetSource::folder()));
        const QString place = WidgetSource::path();
        // A good file saying "en" with data: had a link to it been followed, the entry would be ok
        // and "en", not loading and "he".
        const QString good = WidgetSource::folder() + QStringLiteral("/good.json");
        {
            QFile f(good);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"lang":"en","data":{}})");
        }
        // For the plain FIFO row the pipe itself stands in the file's place; in the other rows it
        // lies beside it and is used just by the link row.
        TestFiles::HeldFifo fifo(kind == u"fifo" ? place : WidgetSource::folder() + QStringLiteral("/pipe"));
        QVERIFY(fifo.made());
        if (kind == u"fifo link")
            QVERIFY(QFile::link(fifo.path(), place));
        else if (kind == u"device link")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), place));
        else if (kind == u"good link")
            QVERIFY(QFile::link(good, place));
        else if (kind == u"sparse") {
            // resize() sets the length without writing contents, so the file is one byte over the
            // limit at almost no cost on disk.
            QFile f(place);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(WidgetSource::MAX_BYTES + 1));
        }
        // The load runs on its own thread so that a blocked open shows as a timeout here. The
        // future's destructor waits for that thread, and as it is declared after the FIFO it is
        // destroyed first: the FIFO outlives the read.
        auto reading = std::async(std::launch::async, [] { return WidgetSource::load(); });
        QVERIFY(reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
        const PelvoEntry e = reading.get();
        QCOMPARE(e.state, WidgetState::loading);
        QCOMPARE(e.lang, QStringLiteral("he"));
        QVERIFY(!fifo.rescued());
    }

    // A FIFO put in the file's place over and over, between any look at the file
    // and its open, never holds the reader: every read ends, and the file read
    // whenever it is the file.
    void fifoSwappedInNeverHolds()
    {
        QVERIFY(QDir().mkpath(WidgetSource::folder()));
        const QString good = WidgetSource::folder() + QStringLiteral("/good.json");
        {
            QFile f(good);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"lang":"en","data":{}})");
        }
        TestFiles::HeldFifo fifo(WidgetSource::folder() + QStringLiteral("/pipe"), std::chrono::seconds(20));
        QVERIFY(fifo.made());
        // link() and rename() take native file names, not QString, hence the encoding.
        const QByteArray place = QFile::encodeName(WidgetSource::path());
        const QByteArray spare = QFile::encodeName(WidgetSource::folder() + QStringLiteral("/spare"));
        const QByteArray file = QFile::encodeName(good);
        const QByteArray pipe = QFile::encodeName(fifo.path());
        // One name of each in turn, put in place whole by a rename.
        const auto put = [&](const QByteArray &which) {
            // The hard link gives the source a second name and the rename moves that name over the
            // place in one step, so the place is never missing and the source stays. The two
            // sources must alternate: when spare and place are already the same file, rename()
            // does nothing and leaves spare behind, and the next link() would fail.
            return ::link(which.constData(), spare.constData()) == 0 && ::rename(spare.constData(), place.constData()) == 0;
        };
        QVERIFY(put(file));
        std::atomic<bool> stop{false};
        std::atomic<bool> swapped{true};
        // Nothing may return from the test between here and the join: QVERIFY returns on failure,
        // and destroying a thread that is still joinable ends the program. The outcomes are
        // therefore kept in variables and checked after the join. The stop flag is read once per
        // pair, so a finished run leaves the good file in place.
        std::thread swapper([&] {
            while (!stop.load())
                if (!put(pipe) || !put(file))
                    swapped.store(false);
        });
        auto reading = std::async(std::launch::async, [] {
            int read = 0;
            for (int i = 0; i < 4000; ++i)
                if (WidgetSource::file())
                    ++read;
            return read;
        });
        // The result is stored, not verified on the spot, because the swapper is still running.
        const bool ended = reading.wait_for(std::chrono::seconds(40)) == std::future_status::ready;
        stop.store(true);
        swapper.join();
        QVERIFY(swapped.load());
        QVERIFY(ended);
        QVERIFY(!fifo.rescued());
        // How many of the reads in the race found the file depends on the machine's load
        // (a busy one may find the name swapped at every look); once the race is over,
        // a reader finds the file.
        reading.get();
        // The swapper's last move left this same file in place, so the rename changes nothing and
        // spare stays behind. That makes this the last put() the test can do.
        QVERIFY(put(file));
        QVERIFY(WidgetSource::file());
    }

    void devFile()
    {
        // put() writes to the path in use at the moment, so this goes to the release file and the
        // "ar" one below to the dev file. Different languages show which one was read.
        QVERIFY(WidgetTest::put(R"({"lang":"en"})"));
        WidgetSource::useDev(true);
        QVERIFY(WidgetSource::path().endsWith(QStringLiteral("/Pelvo/Widget/widget-dev.json")));
        QCOMPARE(WidgetSource::lang(), QStringLiteral("he")); // the release file is not read
        QVERIFY(WidgetTest::put(R"({"lang":"ar"})"));
        QCOMPARE(WidgetSource::lang(), QStringLiteral("ar"));
        // The switch outlasts the test, so it is set back for the tests that follow. The release
        // file still says "en": the dev one did not overwrite it.
        WidgetSource::useDev(false);
        QCOMPARE(WidgetSource::path(), home->path() + QStringLiteral("/Pelvo/Widget/widget.json"));
        QCOMPARE(WidgetSource::lang(), QStringLiteral("en"));
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("value"); // one JSON value
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("count");
        const qint64 most = std::numeric_limits<qint64>::max();
        QTest::newRow("number") << QByteArray("1234.5") << 1234.5 << qint64(1234);
        QTest::newRow("text of a number") << QByteArray("\"1234.5\"") << 1234.5 << qint64(1234);
        // A text must be a number from end to end. This one gives 0, not 1 or 1234; blanks and a
        // currency sign spoil it in the same way.
        QTest::newRow("text with a thousands comma") << QByteArray("\"1,234\"") << 0.0 << qint64(0);
        QTest::newRow("text with a leading blank") << QByteArray("\" 12\"") << 0.0 << qint64(0);
        QTest::newRow("text with a trailing blank") << QByteArray("\"12 \"") << 0.0 << qint64(0);
        QTest::newRow("text with a shekel sign") << QByteArray("\"₪12\"") << 0.0 << qint64(0);
        QTest::newRow("empty text") << QByteArray("\"\"") << 0.0 << qint64(0);
        QTest::newRow("text with an exponent") << QByteArray("\"-1e3\"") << -1000.0 << qint64(-1000);
        // Text with a 0x prefix is read in base 16, so "0x10" is 16.
        QTest::newRow("hexadecimal text") << QByteArray("\"0x10\"") << 16.0 << qint64(16);
        QTest::newRow("true") << QByteArray("true") << 1.0 << qint64(1);
        QTest::newRow("false") << QByteArray("false") << 0.0 << qint64(0);
        QTest::newRow("null") << QByteArray("null") << 0.0 << qint64(0);
        QTest::newRow("array") << QByteArray("[3]") << 0.0 << qint64(0);
        QTest::newRow("object") << QByteArray("{\"v\":3}") << 0.0 << qint64(0);
        QTest::newRow("count cut toward zero") << QByteArray("2.9") << 2.9 << qint64(2);
        // Cutting drops the fraction: -2.9 becomes -2, where rounding down would give -3.
        QTest::newRow("negative count cut toward zero") << QByteArray("-2.9") << -2.9 << qint64(-2);
        QTest::newRow("count as text") << QByteArray("\"7\"") << 7.0 << qint64(7);
        // 1e30 is far past the largest 64-bit value, about 9.2e18, so the count stops at that
        // limit. Minus infinity stops at the lowest value in the same way.
        QTest::newRow("count beyond 64 bits") << QByteArray("1e30") << 1e30 << most;
        QTest::newRow("infinity as text") << QByteArray("\"-inf\"") << -std::numeric_limits<double>::infinity()
                                          << std::numeric_limits<qint64>::min();
        QTest::newRow("not a number as text, counted 0") << QByteArray("\"nan\"") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    }
    void numbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, number);
        QFETCH(qint64, count);
        // The value is wrapped in an array so that a lone number, text or null can be parsed as a
        // document, then taken out again.
        const QJsonValue v = QJsonDocument::fromJson("[" + value + "]").array().at(0);
        const double read = WidgetSource::num(v);
        // NaN is not equal to itself, so it gets a check of its own.
        if (std::isnan(number))
            QVERIFY(std::isnan(read));
        else
            QCOMPARE(read, number);
        QCOMPARE(WidgetSource::whole(v), count);
        // The figures of the file read their fields the same way.
        const WidgetData d = dataFrom("{\"open\":" + value + ",\"openCount\":" + value + "}");
        QCOMPARE(d.openCount, count);
    }

    void figures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<WidgetData>("expected");
        // "extra" and "x" are unknown keys and are passed over, and the second row's "2400" shows
        // that a number given as text works in rows too. In the expected rows the amount stands
        // before the due date, unlike in the JSON.
        QTest::newRow("every field")
            << QByteArray(R"({"businessId":"b-1","month":"2026-03","open":12480.5,"openCount":4,"lateCount":1,)"
                          R"("income":38650,"extra":[1],"oldest":[{"id":"d-1","name":"כרמל","dueDate":"2026-02-28",)"
                          R"("open":3510,"daysLate":15,"x":0},{"id":"d-2","name":"אורן","dueDate":"2026-03-20","open":"2400","daysLate":0}]})")
            << WidgetData{"b-1", "2026-03", 12480.5, 4, 1, 38650,
                          {WidgetRow{"d-1", "כרמל", 3510, "2026-02-28", 15}, WidgetRow{"d-2", "אורן", 2400, "2026-03-20", 0}}};
        // Numbers are accepted from text, but text is not made from numbers: 42 gives an empty
        // businessId, not "42". The row itself is kept, with its fields empty.
        QTest::newRow("texts given as numbers are empty")
            << QByteArray(R"({"businessId":42,"month":202603,"oldest":[{"id":7,"name":null,"dueDate":20260301}]})")
            << WidgetData{"", "", 0, 0, 0, 0, {WidgetRow{}}};
        // One bad element empties the whole list, including the good row before it, while the
        // figures outside the list stay: open is still 5.
        QTest::newRow("one element no object: no rows at all")
            << QByteArray(R"({"open":5,"oldest":[{"id":"d-1","name":"כרמל"},3]})") << WidgetData{"", "", 5, 0, 0, 0, {}};
        QTest::newRow("rows not a list") << QByteArray(R"({"oldest":{"id":"d-1"}})") << WidgetData{};
        // The ids run downwards, so sorting by id would show, and so would a limit on the number
        // of rows.
        QTest::newRow("five rows, all kept in order")
            << QByteArray(R"({"oldest":[{"id":"5"},{"id":"4"},{"id":"3"},{"id":"2"},{"id":"1"}]})")
            << WidgetData{"", "", 0, 0, 0, 0,
                          {rowWithId("5"), rowWithId("4"), rowWithId("3"), rowWithId("2"), rowWithId("1")}};
    }
    void figures()
    {
        QFETCH(QByteArray, data);
        QFETCH(WidgetData, expected);
        QCOMPARE(dataFrom(data), expected);
    }

    // The placeholder never reads the file; the preview reads only its language.
    void sampleEntries()
    {
        // Both values differ from what the placeholder gives, so reading either of them from the
        // file would be noticed.
        QVERIFY(WidgetTest::put(R"({"lang":"en","data":{"open":1}})"));
        const PelvoEntry placeholder = WidgetSource::placeholder();
        QCOMPARE(placeholder.lang, QStringLiteral("he"));
        QCOMPARE(placeholder.state, WidgetState::ok);
        QCOMPARE(*placeholder.data, WidgetData::sample());
        const PelvoEntry preview = WidgetSource::preview();
        QCOMPARE(preview.lang, QStringLiteral("en"));
        QCOMPARE(*preview.data, WidgetData::sample());
        WidgetTest::removeFile();
        QCOMPARE(WidgetSource::preview().lang, QStringLiteral("he"));

        // The sample's figures are fixed, so a change to them has to be made here as well.
        const WidgetData &s = WidgetData::sample();
        QCOMPARE(s.open, 65654.0);
        QCOMPARE(s.openCount, 2);
        QCOMPARE(s.lateCount, 1);
        QCOMPARE(s.income, 12400.0);
        QCOMPARE(s.oldest.size(), 2);
        QCOMPARE(s.oldest.at(0).open + s.oldest.at(1).open, 64484.0);
        QCOMPARE(s.oldest.at(0).daysLate, 13);
        QCOMPARE(s.oldest.at(1).dueDate, QStringLiteral("2026-11-24"));
    }
};

PELVO_TEST_MAIN(TestWidgetSource)
#include "tst_widgetsource.moc"
