// The reading and joining of a receipt's photographed pages over real sockets against
// the test server, with time on a FakeClock: three reads at a time and the page cap,
// transient and final failures with their retries, follow-up reads and their limit,
// one page and several joined, join failures and "upload_gone", retry, without, and
// the owner stopping or leaving.

#include "Core/FakeClock.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpPagesModel.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"
#include "tests/TestClock.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/data/api/TaxSection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// Drives ExpPagesModel by its public calls and judges it by the requests reaching the test server
// and the state of its pages. A photo goes to READ, an answer with more set leads on to that
// upload's follow-up path, and several good pages are put together by JOIN before the joined
// signal. Rig holds the clock, server, app and model of a test and records that signal in Ready.
// Time moves only when a test advances the clock, so requests must come to rest and a wait must be
// set before each step.
const QByteArray READ = "/api/expenses/read";
// Follow-ups and joins live under one prefix; routes match a prefix only.
QByteArray moreOf(const QByteArray &upload)
{
    // The id is used as given, so a test passes it already encoded: "u%201" for the upload "u 1".
    return "/api/expense-uploads/" + upload + "/read";
}
const QByteArray JOIN = "/api/expense-uploads/join";

// The answer to a read or a follow-up. With more set the model is to ask again, under the upload
// of the first answer.
ScriptedReply reading(const QString &upload, bool more = false, int pages = 1)
{
    QJsonObject o{{"upload", upload}, {"pages", pages}, {"more", more}, {"documents", QJsonArray()}};
    return ScriptedReply::json(200, o);
}

// Names and bytes count from one while pages() counts from zero, so pages()[1] is "p2.jpg" with
// the bytes "photo-2".
QList<std::pair<QByteArray, QString>> photos(int n)
{
    QList<std::pair<QByteArray, QString>> list;
    for (int i = 1; i <= n; ++i)
        list.append({QByteArray("photo-") + QByteArray::number(i), QStringLiteral("p%1.jpg").arg(i)});
    return list;
}

// Keeps what the latest joined signal brought. The count is needed because a second signal would
// overwrite file and src unnoticed.
struct Ready
{
    int calls = 0;
    std::optional<ReceiptFile> file;
    ReceiptSrc src;
};

struct Rig
{
    // First, so it goes last: the work that sleeps on it ends with the store (its
    // waits cancelled) before the clock goes, rather than failing as its waits are
    // dropped with the clock.
    FakeClock clock;
    Fixture f;
    AppModel *app = nullptr;
    // Declared after the fixture, so it is released before the app it works on.
    ModelPtr<ExpPagesModel> job;
    Ready ready;

    // Must succeed before anything else is used, as app and job are null until then.
    bool start()
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        f.signedIn();
        app = &f.make();
        job.reset(new ExpPagesModel(*app));
        // The slot captures this, so a Rig must stay where it was started. With the model as
        // context the connection ends when the model does.
        QObject::connect(job.get(), &ExpPagesModel::joined, job.get(), [this](std::optional<ReceiptFile> file, ReceiptSrc src) {
            ++ready.calls;
            ready.file = std::move(file);
            ready.src = std::move(src);
        });
        return true;
    }

    // Each page's read answers the upload "u-<name>", and the join "joined".
    void answerReads()
    {
        // The upload is made from the name in the request, so each page gets its own answer in
        // whatever order the parallel reads arrive. Only READ is routed here; a test that joins
        // sets up JOIN itself.
        f.server.on("POST", READ, [](const RecordedRequest &r) {
            return reading(QStringLiteral("u-") + parsed(r.body).text("name"));
        });
    }

    int sent(const QByteArray &pattern) const { return f.count("POST", pattern); }

    // The join task looks at its pages every 0.15 s of the clock: time moves on in
    // those steps while the condition is awaited, each once what the step set going
    // (reads, answers) has come to rest, however long that
    // takes on a busy machine.
    bool ticking(const std::function<bool()> &condition, int steps = 400)
    {
        // The default 400 steps of 150 ms give the condition 60 s of the fake clock. It is checked
        // before each step, so one that already holds moves no time.
        for (int i = 0; i < steps; ++i) {
            if (!settle())
                return false;
            if (condition())
                return true;
            clock.advance(150ms);
        }
        // The last step has moved the clock since the condition was last looked at.
        return condition();
    }

    // The arrival index of the read of the page with this name, -1 without one.
    int readOf(const QString &name) const
    {
        // The index counts requests of every path, since it is handed to respond() and request().
        // For a page sent more than once it is that of the first read.
        const QList<RecordedRequest> all = f.server.requests();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].path() == READ && parsed(all[i].body).text("name") == name)
                return i;
        return -1;
    }

    // The read of the page once it has come to the server: an answer is given to a
    // read that went out, which on a busy machine may still be on its way.
    int sentRead(const QString &name) const
    {
        int index = -1;
        // Throwing ends the test here with the page's name, where an index of -1 would go on into
        // respond().
        if (!until([&] { return (index = readOf(name)) >= 0; }))
            throw std::runtime_error("the read of " + name.toStdString() + " never came: a hang");
        return index;
    }

    // Nothing more is on its way: tasks drained, the server idle.
    bool quiet()
    {
        // Tasks go first because one of them may still send a request, which the server is then
        // waited on to finish.
        Async::drain();
        return f.server.waitForIdle();
    }
};

} // namespace

class TestExpPagesModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeAtATimeInPageOrder();
    void pageCap();
    void retries_data();
    void retries();
    void followUps();
    void followUpLimit();
    void failedFollowUpSendsThePhotoAgain();
    void onePageNeedsNoJoin();
    void severalPagesJoined();
    void joinFailures_data();
    void joinFailures();
    void uploadGoneReadsAgain();
    void retryAndWithout();
    void withoutEverything();
    void finishGuards();
    void goneStopsNewWork();
    void demoAnswers();
};

void TestExpPagesModel::threeAtATimeInPageOrder()
{
    Rig rig;
    QVERIFY(rig.start());
    QList<ScriptedReply> held;
    // One held answer for each page keeps every read open until the test answers it, so the number
    // of reads under way stays under the test's control.
    for (int i = 0; i < 5; ++i)
        held.append(ScriptedReply::never());
    rig.f.server.queue("POST", READ, held);
    rig.job->add(photos(5));
    QVERIFY(until([&] { return rig.sent(READ) == 3; }));
    // Three reads have come; waiting for rest as well gives a wrongly sent fourth the time to show
    // itself.
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(READ), 3);
    QStringList names;
    for (const RecordedRequest &r : rig.f.server.requestsTo("POST", READ)) {
        const JObj body = parsed(r.body);
        names << body.text("name");
        QCOMPARE(body.boolean("all"), true);
        QCOMPARE(body.boolean("scanned"), false);
    }
    // The three reads go out in parallel, so their order of arrival is not fixed and only the set
    // of names is compared.
    names.sort();
    QCOMPARE(names, QStringList({"p1.jpg", "p2.jpg", "p3.jpg"}));
    QCOMPARE(parsed(rig.f.server.request(rig.readOf("p1.jpg")).body).text("file"),
             QString::fromLatin1(QByteArray("photo-1").toBase64()));

    // One answer frees one place, and the next page in order takes it: "p4.jpg" goes out while
    // "p5.jpg" still waits.
    QVERIFY(rig.f.server.respond(rig.sentRead("p2.jpg"), reading("u2")));
    QVERIFY(until([&] { return rig.sent(READ) == 4; }));
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(READ), 4);
    QVERIFY(rig.readOf("p4.jpg") >= 0);
    QCOMPARE(rig.readOf("p5.jpg"), -1);
    QVERIFY(rig.job->pages()[1]->done());
    QCOMPARE(rig.job->pages()[1]->file()->upload, QStringLiteral("u2"));
    QVERIFY(rig.f.server.respond(rig.sentRead("p1.jpg"), reading("u1")));
    QVERIFY(until([&] { return rig.sent(READ) == 5; }));
    // Arrival indexes grow with time, so this shows that the fifth page went out after the fourth.
    QVERIFY(rig.readOf("p5.jpg") > rig.readOf("p4.jpg"));
    // The reads still held are answered, so that the model ends with the test.
    for (const char *name : {"p3.jpg", "p4.jpg", "p5.jpg"})
        QVERIFY(rig.f.server.respond(rig.sentRead(QString::fromLatin1(name)), reading(QStringLiteral("u"))));
    QVERIFY(until([&] { return rig.job->pages().last()->done(); }));
}

void TestExpPagesModel::pageCap()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.answerReads();
    // Of 35 photos the first 30 are taken and the last five dropped; the result lists only the
    // pages taken.
    QCOMPARE(rig.job->add(photos(35)).size(), 30);
    QCOMPARE(rig.job->pages().size(), 30);
    QCOMPARE(rig.job->pages().last()->name, QStringLiteral("p30.jpg"));
    QVERIFY(until([&] {
        return std::all_of(rig.job->pages().cbegin(), rig.job->pages().cend(),
                           [](const auto &p) { return p->done(); });
    }));
    QCOMPARE(rig.sent(READ), 30);
    // A full model takes nothing more and sends nothing for it.
    QVERIFY(rig.job->add(photos(1)).isEmpty());
    QCOMPARE(rig.job->pages().size(), 30);
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(READ), 30);
}

void TestExpPagesModel::retries_data()
{
    QTest::addColumn<QList<ScriptedReply>>("answers");
    QTest::addColumn<int>("sends");
    // The text the page shows at the end. It must be empty after a success, even when earlier
    // tries had failed with a message.
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("read");
    const QString couldNot = QStringLiteral("לא הצלחנו לקרוא את הקובץ");
    QTest::newRow("503, 503, then read")
        << QList<ScriptedReply>{ScriptedReply::error(503, "busy", "עמוס"), ScriptedReply::error(503, "busy", "עמוס"),
                                reading("u1")}
        << 3 << "" << true;
    // A 400 is final and is not sent again. As the server gave no text, the page shows the
    // fallback.
    QTest::newRow("400 with no message: once")
        << QList<ScriptedReply>{ScriptedReply::error(400, "bad", "")} << 1 << couldNot << false;
    // Three sends are the limit, and the text that stays is that of the last refusal.
    QTest::newRow("429 three times")
        << QList<ScriptedReply>{ScriptedReply::error(429, "slow", "א"), ScriptedReply::error(429, "slow", "ב"),
                                ScriptedReply::error(429, "slow", "ג")}
        << 3 << "ג" << false;
    QTest::newRow("500, then read")
        << QList<ScriptedReply>{ScriptedReply::error(500, "oops", "תקלה"), reading("u1")} << 2 << "" << true;
    // An answer of 200 without an upload is a failure too, but one that is neither retried nor
    // worded.
    QTest::newRow("no upload in the answer: failed, no text")
        << QList<ScriptedReply>{ScriptedReply::json(200, QByteArray("{}"))} << 1 << "" << false;
}

void TestExpPagesModel::retries()
{
    QFETCH(QList<ScriptedReply>, answers);
    QFETCH(int, sends);
    QFETCH(QString, error);
    QFETCH(bool, read);
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.queue("POST", READ, answers);
    rig.job->add(photos(1));
    const auto page = rig.job->pages().first();
    // The wait grows with the attempt: 2 s after the first failure and 4 s after the second. Each
    // is tried one second short, at 1 s and 3 s, before the last second lets the photo go.
    for (int attempt = 1; attempt < sends; ++attempt) {
        // During the wait the page still runs and shows the failure.
        QVERIFY(until([&] { return !page->error().isEmpty(); }));
        QVERIFY(rig.quiet());
        QVERIFY(page->running());
        QVERIFY(!page->done());
        QCOMPARE(rig.sent(READ), attempt);
        // The clock may move only once this wait is set, or the time would pass before the wait
        // starts counting.
        QVERIFY(TestClock::waiting(rig.clock, std::chrono::seconds(2 * attempt)));
        rig.clock.advance(std::chrono::seconds(2 * attempt - 1)); // not yet
        QVERIFY(rig.quiet());
        QCOMPARE(rig.sent(READ), attempt);
        rig.clock.advance(1s);
        QVERIFY(until([&] { return rig.sent(READ) == attempt + 1; }));
    }
    QVERIFY(until([&] { return page->done(); }));
    QVERIFY(!page->running());
    QCOMPARE(page->error(), error);
    QCOMPARE(page->good(), read);
    // Longer than either wait, so a send too many would show up in the count below.
    rig.clock.advance(10s);
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(READ), sends);
    QCOMPARE(rig.job->bad().size(), read ? 0 : 1);
}

void TestExpPagesModel::followUps()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.queue("POST", READ, {reading("u 1", true, 1)});
    // The follow-ups name another upload and bring 2 and then 3 pages. The page keeps the upload
    // of its first answer and takes the page count and the more flag of the latest one.
    rig.f.server.queue("POST", moreOf("u%201"), {reading("ignored", true, 2), reading("ignored", false, 3)});
    rig.job->add(photos(1));
    const auto page = rig.job->pages().first();
    QVERIFY(until([&] { return page->done(); }));
    QCOMPARE(rig.sent(moreOf("u%201")), 2);
    QCOMPARE(page->file()->upload, QStringLiteral("u 1"));
    QCOMPARE(page->file()->pages, 3);
    QVERIFY(!page->file()->more);
}

void TestExpPagesModel::followUpLimit()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.queue("POST", READ, {reading("u1", true)});
    rig.f.server.on("POST", moreOf("u1"), reading("u1", true));
    rig.job->add(photos(1));
    const auto page = rig.job->pages().first();
    QVERIFY(until([&] { return page->done(); }));
    // After 60 follow-ups the model stops asking, though the server still says there is more. The
    // page counts as good and keeps what it has.
    QCOMPARE(rig.sent(moreOf("u1")), 60);
    QVERIFY(page->file()->more); // stored as it stands
    QVERIFY(page->good());
}

void TestExpPagesModel::failedFollowUpSendsThePhotoAgain()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.queue("POST", READ, {reading("u1", true), reading("u2")});
    rig.f.server.queue("POST", moreOf("u1"), {ScriptedReply::error(500, "oops", "תקלה")});
    rig.job->add(photos(1));
    const auto page = rig.job->pages().first();
    QVERIFY(until([&] { return page->error() == QStringLiteral("תקלה"); }));
    // The first reading is given up when its follow-up fails, so u1 is not left on the page while
    // the photo waits to be sent again.
    QVERIFY(!page->file());
    // The same 2 s that follow a failed first read.
    QVERIFY(TestClock::advance(rig.clock, 2s));
    QVERIFY(until([&] { return page->done(); }));
    QCOMPARE(rig.sent(READ), 2);
    QCOMPARE(page->file()->upload, QStringLiteral("u2"));
    QCOMPARE(page->error(), QString());
}

void TestExpPagesModel::onePageNeedsNoJoin()
{
    Rig rig;
    QVERIFY(rig.start());
    // The server counts 0 pages here, while the source handed over must still say 1.
    rig.f.server.queue("POST", READ, {reading("u1", false, 0)});
    rig.job->add({{QByteArray("12345"), QStringLiteral("IMG_1.HEIC")}});
    // Finishing may come before the page is read: the model is busy from here on and delivers once
    // the reading is there.
    rig.job->finish();
    QVERIFY(rig.job->busy());
    QVERIFY(rig.ticking([&] { return rig.ready.calls == 1; }));
    QVERIFY(!rig.job->busy());
    // A single page is delivered under its own upload and name, not as a PDF.
    QCOMPARE(rig.sent(JOIN), 0);
    QCOMPARE(rig.ready.file->upload, QStringLiteral("u1"));
    QCOMPARE(rig.ready.src.upload, QStringLiteral("u1"));
    QVERIFY(!rig.ready.src.pdf);
    QCOMPARE(rig.ready.src.name, QStringLiteral("IMG_1.HEIC"));
    QCOMPARE(rig.ready.src.pages, 1); // at least one
    QCOMPARE(rig.ready.src.size, 5);
}

void TestExpPagesModel::severalPagesJoined()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.answerReads();
    rig.f.server.on("POST", JOIN, ScriptedReply::json(200, QByteArray(R"({"upload":"j1","pages":2})")));
    // The sizes are added up for the joined file: 3 + 2 = 5 bytes.
    rig.job->add({{QByteArray("aaa"), QStringLiteral("IMG_1.HEIC")}, {QByteArray("bb"), QStringLiteral("IMG_2.HEIC")}});
    rig.job->finish();
    QVERIFY(rig.ticking([&] { return rig.ready.calls == 1; }));
    QCOMPARE(rig.sent(JOIN), 1);
    // The uploads are listed in page order, which the join needs because the reads may end in any
    // order.
    QCOMPARE(parsed(rig.f.server.requestsTo("POST", JOIN).first().body).strings("uploads"),
             QStringList({"u-IMG_1.HEIC", "u-IMG_2.HEIC"}));
    QCOMPARE(rig.ready.src.upload, QStringLiteral("j1"));
    QVERIFY(rig.ready.src.pdf);
    // The name is that of the first page with its ending replaced.
    QCOMPARE(rig.ready.src.name, QStringLiteral("IMG_1.pdf"));
    QCOMPARE(rig.ready.src.pages, 2);
    QCOMPARE(rig.ready.src.size, 5);
    QVERIFY(!rig.job->busy());
    QVERIFY(!rig.job->failed());
}

void TestExpPagesModel::joinFailures_data()
{
    QTest::addColumn<QList<ScriptedReply>>("answers");
    QTest::addColumn<int>("joins");
    QTest::addColumn<QString>("joinErr");
    // A 502 may pass, so the join is tried again up to three times, unlike the 422 below, which
    // ends it at once.
    const ScriptedReply bad = ScriptedReply::error(502, "gateway", "שער");
    QTest::newRow("502 three times, 3 s apart") << QList<ScriptedReply>{bad, bad, bad} << 3 << "שער";
    QTest::newRow("no message: ours") << QList<ScriptedReply>{ScriptedReply::error(502, "gateway", ""),
                                                              ScriptedReply::error(502, "gateway", ""),
                                                              ScriptedReply::error(502, "gateway", "")}
                                      << 3 << "לא הצלחנו לחבר את הצילומים";
    QTest::newRow("422: once") << QList<ScriptedReply>{ScriptedReply::error(422, "invalid", "קבצים לא מתאימים")}
                               << 1 << "קבצים לא מתאימים";
}

void TestExpPagesModel::joinFailures()
{
    QFETCH(QList<ScriptedReply>, answers);
    QFETCH(int, joins);
    QFETCH(QString, joinErr);
    Rig rig;
    QVERIFY(rig.start());
    rig.answerReads();
    rig.f.server.queue("POST", JOIN, answers);
    rig.job->add(photos(2));
    rig.job->finish();
    for (int i = 1; i <= joins; ++i) {
        QVERIFY(rig.ticking([&] { return rig.sent(JOIN) == i; }));
        // The 422 row has a single join and sets no wait, so there is nothing to step through.
        if (joins > 1) {
            // The 3 s wait follows every failure, the last one too.
            QVERIFY(rig.quiet());
            QVERIFY(rig.job->busy());
            QVERIFY(TestClock::waiting(rig.clock, 3s)); // the refusal read and the wait set
            // 2.9 s are not enough and the further 0.1 s completes the 3 s, after which the next
            // join goes out or, after the third, the error shows.
            rig.clock.advance(2900ms);
            QVERIFY(rig.quiet());
            QVERIFY(rig.job->busy());
            QCOMPARE(rig.sent(JOIN), i);
            rig.clock.advance(100ms);
        }
    }
    QVERIFY(rig.ticking([&] { return !rig.job->busy(); }));
    QCOMPARE(rig.job->joinErr(), joinErr);
    // failed() speaks of pages that could not be read. Here both pages are good and only the
    // joining went wrong, which joinErr() tells.
    QVERIFY(!rig.job->failed());
    QCOMPARE(rig.ready.calls, 0);
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(JOIN), joins);
    QCOMPARE(rig.sent(READ), 2);

    // Finishing again joins the same uploads without reading the pages again.
    rig.f.server.on("POST", JOIN, ScriptedReply::json(200, QByteArray(R"({"upload":"j"})")));
    rig.job->finish();
    // The old error is cleared as soon as finishing starts again, before any answer.
    QVERIFY(rig.job->joinErr().isEmpty());
    QVERIFY(rig.ticking([&] { return rig.ready.calls == 1; }));
    QCOMPARE(rig.sent(READ), 2);
}

void TestExpPagesModel::uploadGoneReadsAgain()
{
    Rig rig;
    QVERIFY(rig.start());
    int round = 0;
    // The round is part of the upload, so the first reading of a page gives "u0-p1.jpg" and a
    // reading after the refusal "u1-p1.jpg".
    rig.f.server.on("POST", READ, [&round](const RecordedRequest &r) {
        return reading(QStringLiteral("u%1-").arg(round) + parsed(r.body).text("name"));
    });
    // The queued refusal is used up by the first join; the second gets the standing answer set
    // below. The round changes before the refusal is sent, so the new reads already see 1.
    rig.f.server.queue("POST", JOIN, [&round](const RecordedRequest &) {
        round = 1;
        return ScriptedReply::error(410, "upload_gone", "הקובץ כבר לא אצלנו");
    });
    rig.f.server.on("POST", JOIN, ScriptedReply::json(200, QByteArray(R"({"upload":"j2"})")));
    rig.job->add(photos(4));
    rig.job->finish();
    QVERIFY(rig.ticking([&] { return rig.ready.calls == 1; }));
    // Four pages read twice make 8 reads, since one upload gone means that all the pages are read
    // again.
    QCOMPARE(rig.sent(READ), 8);
    QCOMPARE(rig.sent(JOIN), 2);
    // No upload of the first round may be left in the second join.
    QCOMPARE(parsed(rig.f.server.requestsTo("POST", JOIN).last().body).strings("uploads"),
             QStringList({"u1-p1.jpg", "u1-p2.jpg", "u1-p3.jpg", "u1-p4.jpg"}));
    QCOMPARE(rig.ready.src.upload, QStringLiteral("j2"));
}

void TestExpPagesModel::retryAndWithout()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.on("POST", READ, [](const RecordedRequest &r) {
        const QString name = parsed(r.body).text("name");
        // Two pages fail for good with a 400, so no retry wait comes into play.
        return name == u"p2.jpg" || name == u"p4.jpg" ? ScriptedReply::error(400, "bad", "לא ברור")
                                                       : reading(QStringLiteral("u-") + name);
    });
    rig.f.server.on("POST", JOIN, ScriptedReply::json(200, QByteArray(R"({"upload":"j"})")));
    rig.job->add(photos(4));
    rig.job->finish();
    QVERIFY(rig.ticking([&] { return !rig.job->busy(); }));
    // With a bad page the model stops before joining and leaves the choice between retry() and
    // without().
    QVERIFY(rig.job->failed());
    QCOMPARE(rig.job->joinErr(), QString());
    QCOMPARE(rig.job->bad().size(), 2);
    QCOMPARE(rig.sent(JOIN), 0);

    // Retry reads the two bad pages only, then joins all four.
    rig.f.server.on("POST", READ, [](const RecordedRequest &r) {
        return reading(QStringLiteral("u-") + parsed(r.body).text("name"));
    });
    rig.job->retry();
    QVERIFY(rig.job->busy());
    QVERIFY(!rig.job->failed());
    QVERIFY(rig.ticking([&] { return rig.ready.calls == 1; }));
    // Four first reads and two repeated ones make 6; the good pages keep their uploads.
    QCOMPARE(rig.sent(READ), 6);
    QCOMPARE(parsed(rig.f.server.requestsTo("POST", JOIN).first().body).strings("uploads").size(), 4);

    // Without: two of three pages failed; the one left is delivered alone.
    Rig other;
    QVERIFY(other.start());
    other.f.server.on("POST", READ, [](const RecordedRequest &r) {
        const QString name = parsed(r.body).text("name");
        return name == u"p1.jpg" ? reading("u-1") : ScriptedReply::error(400, "bad", "");
    });
    other.job->add(photos(3));
    other.job->finish();
    QVERIFY(other.ticking([&] { return other.job->failed(); }));
    // False means that pages are left and the work goes on. Dropping the two bad ones leaves one
    // page, which is delivered without a join.
    QVERIFY(!other.job->without());
    QCOMPARE(other.job->pages().size(), 1);
    QVERIFY(other.ticking([&] { return other.ready.calls == 1; }));
    QCOMPARE(other.ready.src.upload, QStringLiteral("u-1"));
}

void TestExpPagesModel::withoutEverything()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.on("POST", READ, ScriptedReply::error(400, "bad", ""));
    rig.job->add(photos(2));
    rig.job->finish();
    QVERIFY(rig.ticking([&] { return rig.job->failed(); }));
    // True means that nothing is left to deliver, and the model is back in its idle state at once.
    QVERIFY(rig.job->without());
    QVERIFY(rig.job->pages().isEmpty());
    QVERIFY(!rig.job->failed());
    QVERIFY(!rig.job->busy());
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(JOIN), 0);
}

void TestExpPagesModel::finishGuards()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.job->finish(); // no pages
    QVERIFY(!rig.job->busy());
    // Holding the read keeps the first join task waiting, so that the second call to finish()
    // meets it still running.
    rig.f.server.queue("POST", READ, {ScriptedReply::never()});
    rig.job->add(photos(1));
    rig.job->finish();
    rig.job->finish(); // one join task only
    QVERIFY(rig.job->busy());
    QVERIFY(until([&] { return rig.readOf("p1.jpg") >= 0; }));
    QVERIFY(rig.f.server.respond(rig.sentRead("p1.jpg"), reading("u1")));
    QVERIFY(rig.ticking([&] { return rig.ready.calls == 1; }));
    // One second covers several of the 0.15 s looks, so a second join task would have sent its own
    // signal by now.
    rig.clock.advance(1s);
    QVERIFY(rig.quiet());
    QCOMPARE(rig.ready.calls, 1);
}

void TestExpPagesModel::goneStopsNewWork()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.f.server.queue("POST", READ,
                       {ScriptedReply::never(), ScriptedReply::never(), ScriptedReply::never()});
    rig.job->add(photos(5));
    rig.job->finish();
    QVERIFY(until([&] { return rig.sent(READ) == 3; }));
    // At this point three reads are out, two pages wait for a place and the join waits for all of
    // them.
    rig.job->stop();
    QVERIFY(rig.f.server.respond(rig.sentRead("p1.jpg"), reading("u1")));
    QVERIFY(rig.f.server.respond(rig.sentRead("p2.jpg"), ScriptedReply::error(503, "busy", "עמוס")));
    QVERIFY(rig.f.server.respond(rig.sentRead("p3.jpg"), reading("u3")));
    const auto &pages = rig.job->pages();
    // Reads already sent are still taken to their end after the stop, and their answers show on
    // their pages.
    QVERIFY(until([&] { return pages[0]->done() && pages[1]->done() && pages[2]->done(); }));
    QCOMPARE(pages[1]->error(), QStringLiteral("עמוס")); // no retry wait once gone
    rig.clock.advance(10s);
    QVERIFY(rig.quiet());
    QCOMPARE(rig.sent(READ), 3);
    // The places freed by the three answers are not given to the remaining pages.
    QVERIFY(!pages[3]->running());
    QVERIFY(!pages[4]->running());
    QCOMPARE(rig.ready.calls, 0);
    QCOMPARE(rig.sent(JOIN), 0);

    // The owner drops the model while a read is on its way, another waits to be sent
    // again and the join waits: all are cancelled, the model goes once they have
    // ended, and nothing is sent again.
    Rig dropped;
    QVERIFY(dropped.start());
    dropped.f.server.on("POST", READ, [](const RecordedRequest &r) {
        return parsed(r.body).text("name") == u"p1.jpg" ? ScriptedReply::never()
                                                        : ScriptedReply::error(503, "busy", "עמוס");
    });
    dropped.job->add(photos(2));
    dropped.job->finish();
    // Held apart from the model, so that the pages can still be looked at after it has gone.
    const auto first = dropped.job->pages()[0];
    const auto second = dropped.job->pages()[1];
    QVERIFY(until([&] { return !second->error().isEmpty(); })); // in its retry wait
    // The index is fetched before the model is dropped, to be sure that this read really was on
    // its way.
    const int firstRead = dropped.sentRead(QStringLiteral("p1.jpg")); // on its way
    const QPointer<ExpPagesModel> model(dropped.job.get());
    // Only gives the model up; it lives on until its read has ended, which the QPointer shows by
    // turning null.
    dropped.job.reset();
    // A read is a write to the transport: awaited to its end, its answer comes to a
    // model that is going and shows on no page.
    QVERIFY(dropped.f.server.respond(firstRead, reading("u1")));
    QVERIFY(until([&] { return model.isNull(); }));
    dropped.clock.advance(10s);
    QVERIFY(dropped.quiet());
    // One read for each page: the second, cancelled in its wait, is never sent again and never
    // counts as done.
    QCOMPARE(dropped.sent(READ), 2);
    QVERIFY(!first->file());
    QVERIFY(!second->done());
    QCOMPARE(dropped.ready.calls, 0);
}

void TestExpPagesModel::demoAnswers()
{
    // The demo business: a long file read with follow-ups and joined with another
    // page; categories under their form-6111 sections; item ideas added.
    Fixture f;
    useMemoryDefaults();
    QVERIFY(f.startDemo());
    AppModel &app = f.make();
    QVERIFY(outcomeOf(app.demoLogin()).isEmpty());
    QVERIFY(until([&] { return app.phase() == Phase::ready; }));

    // Made before the job, so it outlives the job and the waits that run on it.
    FakeClock clock;
    ModelPtr<ExpPagesModel> job(new ExpPagesModel(app));
    int ready = 0;
    ReceiptSrc src;
    std::optional<ReceiptFile> joined;
    QObject::connect(job.get(), &ExpPagesModel::joined, job.get(), [&](std::optional<ReceiptFile> file, ReceiptSrc s) {
        ++ready;
        joined = file;
        src = s;
    });
    job->add({{QByteArray("page one"), QStringLiteral("long-invoice.jpg")}, {QByteArray("page two"), QStringLiteral("p2.jpg")}});
    job->finish();
    QVERIFY(until([&] {
        // Each look at the condition moves time on by one step of the join task, which would
        // otherwise never look at its pages.
        clock.advance(150ms);
        return ready == 1;
    }));
    QVERIFY(src.pdf);
    QCOMPARE(src.name, QStringLiteral("long-invoice.pdf"));
    QCOMPARE(joined->pages, 2);
    const ReceiptFile &first = *job->pages().first()->file();
    QVERIFY(!first.more); // followed to its end
    QCOMPARE(first.docs.first().read.supplierName, QStringLiteral("אופיס פלוס בע״מ"));
    QVERIFY(first.docs.first().read.items.size() >= 4);

    ApiCore &api = apiCoreOf(app);
    const QList<TaxSection> sections = Async::waitFor(api.client<ExpensesApi>().taxSections());
    QVERIFY(std::any_of(sections.cbegin(), sections.cend(), [](const TaxSection &s) { return s.group == 0; }));
    // The counts are compared with this one, so the test does not depend on how many categories
    // the demo starts with.
    const qsizetype before = Async::waitFor(api.client<ExpensesApi>().expenseCategories()).size();
    QVERIFY(before > 0);
    // Without an id the category is added as a new one, and it comes last in the list, where the
    // checks and the deletion below pick it up.
    Async::waitFor(api.client<ExpensesApi>().saveExpenseCategory(std::nullopt, obj({{"name", u"פרסום"}, {"taxCode", qint64(3545)},
                                                              {"taxShare", u"100"}, {"vatShare", u"100"}})));
    QList<ExpenseCategory> cats = Async::waitFor(api.client<ExpensesApi>().expenseCategories());
    QCOMPARE(cats.size(), before + 1);
    QCOMPARE(cats.last().taxCode, 3545);
    Async::waitFor(api.client<ExpensesApi>().deleteExpenseCategory(cats.last().id));
    QCOMPARE(Async::waitFor(api.client<ExpensesApi>().expenseCategories()).size(), before);

    const ItemIdeas ideas = Async::waitFor(api.client<ItemsApi>().suggestItems());
    QVERIFY(!ideas.activity.isEmpty());
    QVERIFY(ideas.names.size() > 8);
    // The result is the number of items added. An idea that has become an item is no longer
    // suggested.
    QCOMPARE(Async::waitFor(api.client<ItemsApi>().addItems({ideas.names.first()})), 1);
    QVERIFY(!Async::waitFor(api.client<ItemsApi>().suggestItems()).names.contains(ideas.names.first()));
}

PELVO_TEST_MAIN(TestExpPagesModel)
#include "tst_exppagesmodel.moc"
