// The pages sheet's job over real sockets against the test server: each page's
// thumbnail made in the pool and shown as soon as it is made, the model's file
// handed to onReady, and the job's going.

#include "Core/FakeClock.h"
#include "Desktop/Expenses/ExpPagesJob.h"
#include "Desktop/Expenses/ExpThumb.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

const QByteArray PAGE_READ = "/api/expenses/read";

QByteArray jpeg(Qt::GlobalColor colour = Qt::darkCyan)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

struct JobRig
{
    Fixture f;
    FakeClock clock;
    std::unique_ptr<ExpPagesJob> job;
    int ready = 0;
    ReceiptSrc src;

    bool start()
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        f.signedIn();
        job = std::make_unique<ExpPagesJob>(f.make());
        job->onReady = [this](std::optional<ReceiptFile>, ReceiptSrc s, QString) {
            ++ready;
            src = std::move(s);
        };
        // Each page's read answers the upload "u-<name>".
        f.server.on("POST", PAGE_READ, [](const RecordedRequest &r) {
            const QString upload = QStringLiteral("u-") + parsed(r.body).text("name");
            QJsonObject o{{"upload", upload},
                          {"pages", 1},
                          {"more", false},
                          {"documents", QJsonArray()}};
            return ScriptedReply::json(200, o);
        });
        return true;
    }

    bool allDone() const
    {
        return std::all_of(job->model().pages().cbegin(), job->model().pages().cend(), [](const auto &p) { return p->done(); });
    }
};

} // namespace

class TestExpPagesJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageCapAndThumbnails();
    void eachThumbnailShowsWhenMade();
    void onePageHandedOver();
    void jobGoneCancelsItsRead();
};

void TestExpPagesJob::pageCapAndThumbnails()
{
    JobRig rig;
    QVERIFY(rig.start());
    QList<std::pair<QByteArray, QString>> many;
    for (int i = 1; i <= 35; ++i)
        many.append({QByteArray("photo-") + QByteArray::number(i), QStringLiteral("p%1.jpg").arg(i)});
    many[0].first = jpeg();
    rig.job->add(many);
    QCOMPARE(rig.job->model().pages().size(), ExpPagesJob::MAX_PAGES);
    // The thumbnails come from the pool.
    const auto first = rig.job->model().pages()[0];
    QVERIFY(rig.job->thumb(first).isNull());
    QVERIFY(until([&] { return !rig.job->thumb(first).isNull(); }));
    QVERIFY(rig.job->thumb(first).width() <= 140);
    QVERIFY(until([&] { return rig.allDone(); }));
    Async::drain();
    QVERIFY(rig.f.server.waitForIdle());
    QVERIFY(rig.job->thumb(rig.job->model().pages()[1]).isNull()); // no picture, still read
    QCOMPARE(rig.f.count("POST", PAGE_READ), 30);
}

void TestExpPagesJob::eachThumbnailShowsWhenMade()
{
    JobRig rig;
    QVERIFY(rig.start());
    // The second photo's thumbnail is held back until the end: the others show
    // meanwhile, each announced as it is made.
    const QByteArray held = jpeg(Qt::darkRed);
    auto gate = std::make_shared<QSemaphore>();
    const auto open = qScopeGuard([gate] { gate->release(100); });
    rig.job->makeThumb = [held, gate](const QByteArray &bytes) {
        if (bytes == held) {
            // Held, this pool thread lets the pool start another for the other
            // photos: on one core the pool has this one thread alone.
            QThreadPool::globalInstance()->releaseThread();
            gate->acquire();
            QThreadPool::globalInstance()->reserveThread();
        }
        return expThumb(bytes, 140);
    };
    QSignalSpy made(rig.job.get(), &ExpPagesJob::thumbMade);
    rig.job->add({{jpeg(), "a.jpg"}, {held, "b.jpg"}, {jpeg(Qt::yellow), "c.jpg"}});
    const QList<ExpPagesJob::Page> pages = rig.job->model().pages();
    const auto thumb = [&](int i) { return rig.job->thumb(pages[i]); };
    QVERIFY(until([&] { return !thumb(0).isNull() && !thumb(2).isNull(); }));
    QVERIFY(thumb(1).isNull());
    QCOMPARE(made.count(), 2);
    QVERIFY(thumb(0).pixelColor(10, 10).red() < 60); // each page its own photo
    QVERIFY(thumb(2).pixelColor(10, 10).red() > 200);
    gate->release();
    QVERIFY(until([&] { return !thumb(1).isNull(); }));
    QVERIFY(thumb(1).pixelColor(10, 10).red() > 100);
    QCOMPARE(made.last().first().toUuid(), pages[1]->id);
    QVERIFY(until([&] { return rig.allDone(); }));
}

void TestExpPagesJob::onePageHandedOver()
{
    JobRig rig;
    QVERIFY(rig.start());
    rig.job->add({{QByteArray("12345"), QStringLiteral("IMG_1.HEIC")}});
    rig.job->model().finish();
    QVERIFY(rig.job->model().busy());
    QVERIFY(until([&] {
        rig.clock.advance(150ms);
        return rig.ready == 1;
    }));
    QVERIFY(!rig.job->model().busy());
    QCOMPARE(rig.src.upload, QStringLiteral("u-IMG_1.HEIC"));
    QCOMPARE(rig.src.size, 5);
}

void TestExpPagesJob::jobGoneCancelsItsRead()
{
    // The sheet's owner drops the job while a read is on its way and a thumbnail is
    // being made: the read is cancelled, the model goes once it has ended, and the
    // thumbnail finds the job gone.
    JobRig rig;
    QVERIFY(rig.start());
    rig.f.server.queue("POST", PAGE_READ, {ScriptedReply::never()});
    auto gate = std::make_shared<QSemaphore>();
    const auto open = qScopeGuard([gate] { gate->release(100); });
    rig.job->makeThumb = [gate](const QByteArray &bytes) {
        gate->acquire();
        return expThumb(bytes, 140);
    };
    rig.job->add({{jpeg(), "a.jpg"}});
    const auto page = rig.job->model().pages().first();
    QVERIFY(until([&] { return rig.f.count("POST", PAGE_READ) == 1; }));
    const QPointer<ExpPagesModel> model(&rig.job->model());
    rig.job->model().stop();
    rig.job.reset();
    // The read is awaited to its end (a write to the transport); its answer comes
    // to a model that is going.
    const QList<RecordedRequest> sent = rig.f.server.requests();
    const auto read = std::find_if(sent.cbegin(), sent.cend(), [](const RecordedRequest &r) { return r.path() == PAGE_READ; });
    QVERIFY(read != sent.cend());
    QVERIFY(rig.f.server.respond(int(read - sent.cbegin()), ScriptedReply::json(200, QByteArray(R"({"upload":"u1"})"))));
    QVERIFY(until([&] { return model.isNull(); }));
    gate->release();
    QVERIFY(until([&] { return TaskScope::letGo() == 0; }));
    QVERIFY(!page->file());
    QCOMPARE(rig.ready, 0);
}

PELVO_TEST_MAIN(TestExpPagesJob)
#include "tst_exppagesjob.moc"
