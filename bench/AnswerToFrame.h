#pragma once

#include "Core/Task.h"
#include "Core/ThreadPool.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/ContentCoding.h"
#include "MedianReporter.h"
#include "core/data/GzipFixture.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QLayout>
#include <QPaintDevice>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QWidget>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#if defined(HAVE_GLIB_POLL)
#include <glib.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A list from the server's answer to its painted page, as the user waits for it:
// the answer's body as it comes off the wire (compressed, as the transport asks
// for it) goes through the transport's own steps (the inflating, then the parse
// and the record's decoding: one job in the thread pool for a large answer, at
// once for a small one, as Http does), then the list's record is shown on its
// real page and painted. Each iteration's wall time is its time; beside it the
// longest stretch the main thread was busy on the way (MainThreadStretches: what
// its event loop does while the pool works counts too), which is what a user
// feels as a stalled window.
//
// The verdict is the median of every iteration under its key; the first opening
// as a user meets it every morning, in a process that has opened nothing before
// (fonts, glyphs, memory first touched), is judged apart (FreshOpening).
struct AnswerFrameTimes
{
    std::vector<double> total;
    std::vector<double> gui;
    qsizetype rows = 0;

    void add(benchmark::State &state, double seconds, double guiSeconds, qsizetype shown)
    {
        state.SetIterationTime(seconds);
        total.push_back(seconds);
        gui.push_back(guiSeconds);
        rows = shown;
    }
};

// What an iteration left to the pool (a replaced page is freed there) ends
// before the next one's answer is decoded there. Not by the pool's
// waitForDone(), which also ends its threads: the program's pool keeps them.
inline void poolAtRest()
{
    while (Async::jobsInPool() > 0)
        QThread::msleep(1);
}

// poolAtRest(), and what the iteration's end posted to the event loop sent
// first: a closed page's tasks end there, and only then start freeing what
// they held in the pool, which otherwise ran inside the next opening's time.
// Done when sending the posted events starts nothing more, twice running.
inline void loopAndPoolAtRest()
{
    for (int calm = 0; calm < 2;) {
        poolAtRest();
        QCoreApplication::sendPostedEvents();
        calm = Async::jobsInPool() > 0 ? 0 : calm + 1;
    }
}

inline std::map<std::string, AnswerFrameTimes> &answerFrameTimes()
{
    static std::map<std::string, AnswerFrameTimes> times;
    return times;
}

// The main thread's longest stretch of work while it is timed: from each time
// its event loop comes back from waiting (or the timing begins) to the next time
// it waits, what the loop dispatched in between included, which is what a user
// feels as a stalled window. Under GLib's loop (Qt's usual one) the waits are its
// polls; its aboutToBlock and awake signals come before and after each whole turn,
// the dispatch inside, so they would leave out the very work of the turn. Under
// another loop those signals mark the waits. One at a time, main thread only.
class MainThreadStretches
{
public:
    using Clock = std::chrono::steady_clock;

    MainThreadStretches()
    {
        QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
#if defined(HAVE_GLIB_POLL)
        if (loop->inherits("QEventDispatcherGlib")) {
            current() = this;
            context = g_main_context_default();
            wrapped = g_main_context_get_poll_func(context);
            g_main_context_set_poll_func(context, &MainThreadStretches::poll);
            return;
        }
#endif
        sleeps = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, [this] { waits(); });
        wakes = QObject::connect(loop, &QAbstractEventDispatcher::awake, [this] { woke(); });
    }
    ~MainThreadStretches()
    {
#if defined(HAVE_GLIB_POLL)
        if (context) {
            g_main_context_set_poll_func(context, wrapped);
            current() = nullptr;
        }
#endif
        QObject::disconnect(sleeps);
        QObject::disconnect(wakes);
    }
    MainThreadStretches(const MainThreadStretches &) = delete;
    MainThreadStretches &operator=(const MainThreadStretches &) = delete;

    void begin(Clock::time_point start)
    {
        since = start;
        longest = 0;
        timing = true;
    }
    // The longest stretch, the one going on up to `now` among them.
    double end(Clock::time_point now)
    {
        timing = false;
        return std::max(longest, seconds(now - since));
    }

private:
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
    void waits()
    {
        if (timing)
            longest = std::max(longest, seconds(Clock::now() - since));
    }
    void woke()
    {
        if (timing)
            since = Clock::now();
    }
#if defined(HAVE_GLIB_POLL)
    static MainThreadStretches *&current()
    {
        static MainThreadStretches *one = nullptr;
        return one;
    }
    static gint poll(GPollFD *fds, guint count, gint timeout)
    {
        MainThreadStretches *self = current();
        self->waits();
        const gint ready = self->wrapped(fds, count, timeout);
        self->woke();
        return ready;
    }
    GMainContext *context = nullptr;
    GPollFunc wrapped = nullptr;
#endif
    QMetaObject::Connection sleeps;
    QMetaObject::Connection wakes;
    Clock::time_point since;
    double longest = 0;
    bool timing = false;
};

// A first opening as a user meets it every morning: in a process of its own that
// has opened nothing before, started as the program starts (ProgramStart: its
// window painted, then its warm-ups), the list opened some seconds later
// (beforeOpening). The benchmark program runs itself again for it, RUNS
// times, each child with ENV naming the key and a filter that leaves it that
// benchmark alone; the child's first iteration under the key prints its times
// and ends the child (answerToFrame and openToFrame tell it, report()). The
// verdict is the median child's time over the frame, the goal two frames.
namespace FreshOpening {

constexpr int RUNS = 3;
constexpr const char *ENV = "PELVO_BENCH_FRESH";
constexpr double GOAL = 2.0;

inline bool inChild()
{
    return qEnvironmentVariableIsSet(ENV);
}

// What the process holds so far, in a child: its page faults (each a page or a huge
// page written for the first time, or a file's page read first) and its resident
// memory. Across an opening, their growth is the fresh memory the opening wrote.
struct Held
{
    long faults = 0;
    double residentMb = 0;
};

inline Held held()
{
    if (!inChild())
        return {};
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Held now{usage.ru_minflt + usage.ru_majflt, 0};
    if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        long resident = 0;
        if (std::fscanf(statm, "%ld %ld", &size, &resident) == 2)
            now.residentMb = double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
        std::fclose(statm);
    }
    return now;
}

// In the child started for `key`: its first iteration's times and what the process
// came to hold on the way (held() at its start given), and the end of it.
inline void report(const std::string &key, double total, double gui, const Held &from)
{
    if (qEnvironmentVariable(ENV).toStdString() != key)
        return;
    const Held to = held();
    std::printf("fresh-opening %s %.9f %.9f %ld %.3f\n", key.c_str(), total, gui, to.faults - from.faults,
                to.residentMb - from.residentMb);
    std::fflush(stdout);
    std::_Exit(0); // the child's servers and pages end with it
}

// How long the user looks at the started program before opening the list;
// PELVO_BENCH_PAUSE_MS sets another (0: the opening at once after the set-up).
constexpr int PAUSE_MS = 4000;

inline int pauseMs()
{
    bool given = false;
    const int ms = qEnvironmentVariableIntValue("PELVO_BENCH_PAUSE_MS", &given);
    return given && ms >= 0 ? ms : PAUSE_MS;
}

// In the child started for `key`, before its opening: the moment a user opens the
// list at, some seconds after the program started, and not at once after the
// child's own set-up (its sign-in, the answer's text made and gzipped). The heap's
// free pages are given back as the program gives them back once its network has
// been quiet for a moment (HeapTrim), then the event loop idles for the user's
// pause. Without it the opening wrote into memory the set-up had written and freed
// moments before, which costs less here than memory written for the first time: the
// system takes freed memory back within seconds. A pause, not a wait for an event:
// it stands for the user, nothing in the child ends it.
inline void beforeOpening(const std::string &key)
{
    if (qEnvironmentVariable(ENV).toStdString() != key)
        return;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // The loop sleeps until an event comes, the pause's end among them: a loop
    // given a time of its own to process events in would spin meanwhile.
    bool over = false;
    QTimer::singleShot(pauseMs(), QCoreApplication::instance(), [&over] { over = true; });
    while (!over)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}

struct Times
{
    std::vector<double> total;
    std::vector<double> gui;
    std::vector<double> faults;
    std::vector<double> grownMb;
};

inline Times measure(const std::string &key, const std::string &filter)
{
    Times times;
    const QByteArray mark = "fresh-opening " + QByteArray::fromStdString(key) + ' ';
    for (int run = 0; run < RUNS; ++run) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ENV), QString::fromStdString(key));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=") + QString::fromStdString(filter)});
        if (!child.waitForFinished(-1))
            continue;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (!line.startsWith(mark))
                continue;
            const QList<QByteArray> figures = line.mid(mark.size()).split(' ');
            if (figures.size() == 4) {
                times.total.push_back(figures[0].toDouble());
                times.gui.push_back(figures[1].toDouble());
                times.faults.push_back(figures[2].toDouble());
                times.grownMb.push_back(figures[3].toDouble());
            }
        }
    }
    return times;
}

} // namespace FreshOpening

// The coding of the body the server sends for the JSON text (codedAnswer).
inline const QByteArray &answerCoding()
{
    static const QByteArray coding("gzip");
    return coding;
}

// The body the server sends for the JSON text: gzipped, as a server answering
// "Accept-Encoding: gzip, deflate" does.
inline QByteArray codedAnswer(const QByteArray &json)
{
    return GzipFixture::gzipOf(json);
}

// show(record) builds the page from the record and paints its first frame,
// answering how many rows it shows; `after` runs untimed after each iteration
// (closing the page and what the event loop does then). Register the benchmark
// with ->UseManualTime().
template<class Decode, class Show, class After>
void answerToFrame(benchmark::State &state, const std::string &key, const QByteArray &answer, Decode decode, Show show,
                   After after)
{
    using Record = AnswerDecode::RecordOf<Decode>;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(decode);
    const QByteArray coded = codedAnswer(answer);
    const QByteArray &coding = answerCoding();
    constexpr qint64 MAX_BYTES = qint64(1) << 30;
    AnswerFrameTimes &times = answerFrameTimes()[key];
    double guiSum = 0;
    double poolSum = 0;
    MainThreadStretches stretches;
    FreshOpening::beforeOpening(key);
    for (auto _ : state) {
        const FreshOpening::Held heldFrom = FreshOpening::held();
        const Clock::time_point start = Clock::now();
        stretches.begin(start);
        AnswerDecode::Ahead ahead{decoder, std::nullopt};
        auto inflating = AnswerDecode::inflated(coded, coding, MAX_BYTES, 200, &ahead);
        ContentCoding::Decoded body = Async::waitFor(std::move(inflating));
        AnswerDecode::Record record;
        if (ahead.outcome) {
            record = std::move(ahead.outcome->record);
        } else if (body.bytes.size() >= AnswerDecode::POOL_BYTES) {
            auto decoding = AnswerDecode::inPool(std::move(body.bytes), 200, decoder);
            AnswerDecode::Outcome outcome = Async::waitFor(std::move(decoding));
            record = std::move(outcome.record);
        } else {
            record = AnswerDecode::run(body.bytes, 200, decoder).record;
        }
        const qsizetype rows = show(AnswerDecode::take<Record>(record));
        const Clock::time_point painted = Clock::now();
        const double total = seconds(painted - start);
        const double gui = stretches.end(painted);
        FreshOpening::report(key, total, gui, heldFrom);
        times.add(state, total, gui, rows);
        guiSum += gui;
        poolSum += total - gui;
        after();
        poolAtRest();
    }
    if (state.iterations() > 0) {
        state.counters["gui_ms"] = 1000 * guiSum / double(state.iterations());
        // Not on the main thread: the inflating, the parse and the decoding in the pool.
        state.counters["pool_ms"] = 1000 * poolSum / double(state.iterations());
    }
    state.counters["rows"] = double(times.rows);
}

// "<what> from the answer to its painted page / 16 ms frame: median 0.80x of 40 (goal <= 1.0x: met);
// the longest stretch of the main thread's work on the way: median 0.50x (goal <= 1.0x: met)"
// and, given the filter that leaves the benchmark of `key` alone, its first opening
// in a fresh process (FreshOpening):
// "<what> …, the first opening in a fresh process / 16 ms frame: median 1.80x of 3 (goal <= 2.0x: met);
// the longest stretch of the main thread's work on the way: median 1.10x; its page faults on the way: median 1500,
// its resident memory grown by 29.0 MB"
inline void printAnswerVerdict(const char *what, const std::string &key, double goalSeconds = 0.016,
                               const char *from = "from the answer", const std::string &fresh = std::string())
{
    if (FreshOpening::inChild())
        return;
    const auto found = answerFrameTimes().find(key);
    if (found == answerFrameTimes().end() || found->second.total.empty())
        return;
    const AnswerFrameTimes &t = found->second;
    const double total = MedianReporter::medianOf(t.total) / goalSeconds;
    const double gui = MedianReporter::medianOf(t.gui) / goalSeconds;
    std::printf("%s %s to its painted page / 16 ms frame: median %.2fx of %zu (goal <= 1.0x: %s); the longest "
                "stretch of the main thread's work on the way: median %.2fx (goal <= 1.0x: %s)\n",
                what, from, total, t.total.size(), total <= 1.0 ? "met" : "MISSED", gui, gui <= 1.0 ? "met" : "MISSED");
    if (fresh.empty())
        return;
    std::fflush(stdout);
    const FreshOpening::Times first = FreshOpening::measure(key, fresh);
    if (first.total.empty()) {
        std::printf("%s %s to its painted page, the first opening in a fresh process: not measured (goal <= %.1fx: "
                    "MISSED)\n",
                    what, from, FreshOpening::GOAL);
        return;
    }
    const double firstTotal = MedianReporter::medianOf(first.total) / goalSeconds;
    std::printf("%s %s to its painted page, the first opening in a fresh process / 16 ms frame: median %.2fx of %zu "
                "(goal <= %.1fx: %s); the longest stretch of the main thread's work on the way: median %.2fx; its page "
                "faults on the way: median %.0f, its resident memory grown by %.1f MB\n",
                what, from, firstTotal, first.total.size(), FreshOpening::GOAL,
                firstTotal <= FreshOpening::GOAL ? "met" : "MISSED", MedianReporter::medianOf(first.gui) / goalSeconds,
                MedianReporter::medianOf(first.faults), MedianReporter::medianOf(first.grownMb));
}

// A page opened from what the program already holds (the recent answers), to its
// painted frame: open() makes the page, which may hand work to the thread pool;
// the event loop runs until ready() says the page holds its rows; paint() lays it
// out and paints it, answering how many rows it shows; `after` runs untimed. The
// main thread's stretches are told as MainThreadStretches tells them. Judged and
// printed as answerToFrame's (printAnswerVerdict).
template<class Open, class Ready, class Paint, class After>
void openToFrame(benchmark::State &state, const std::string &key, Open open, Ready ready, Paint paint, After after)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    AnswerFrameTimes &times = answerFrameTimes()[key];
    MainThreadStretches stretches;
    double guiSum = 0;
    FreshOpening::beforeOpening(key);
    for (auto _ : state) {
        const FreshOpening::Held heldFrom = FreshOpening::held();
        const Clock::time_point start = Clock::now();
        stretches.begin(start);
        open();
        while (!ready())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qsizetype rows = paint();
        const Clock::time_point painted = Clock::now();
        const double gui = stretches.end(painted);
        FreshOpening::report(key, seconds(painted - start), gui, heldFrom);
        times.add(state, seconds(painted - start), gui, rows);
        guiSum += gui;
        after();
        loopAndPoolAtRest();
    }
    if (state.iterations() > 0)
        state.counters["gui_ms"] = 1000 * guiSum / double(state.iterations());
    state.counters["rows"] = double(times.rows);
}

// The image a page is painted into, as the program's window holds it when the
// user opens a page: painted by the window's first frame already, so that its
// memory is not touched for the first time inside the timing.
inline QImage windowFrame(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    return frame;
}

// A page laid out as the event loop would lay it out before its first frame,
// then painted into `frame`.
inline void paintPage(QWidget &page, QPaintDevice *frame)
{
    if (page.layout())
        page.layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page.render(frame);
}

// A page closed, and what its going posted run: after an iteration, untimed.
template<class W>
void closePage(std::unique_ptr<W> &page)
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

// openToFrame() for one real page: make() gives a fresh page each iteration,
// sized to `frame`; the event loop runs until ready(page); the page is laid out
// and painted (paintPage), rows(page) telling how many rows it shows; then it is
// closed, untimed (closePage), and `after` runs, untimed too.
template<class Make, class Ready, class Rows, class After>
void pageToFrame(benchmark::State &state, const std::string &key, QImage &frame, Make make, Ready ready, Rows rows,
                 After after)
{
    decltype(make()) page;
    openToFrame(
        state, key,
        [&] {
            page = make();
            page->resize(frame.size());
        },
        [&] { return ready(*page); },
        [&] {
            paintPage(*page, &frame);
            return qsizetype(rows(*page));
        },
        [&] {
            closePage(page);
            after();
        });
}

template<class Make, class Ready, class Rows>
void pageToFrame(benchmark::State &state, const std::string &key, QImage &frame, Make make, Ready ready, Rows rows)
{
    pageToFrame(state, key, frame, make, ready, rows, [] {});
}
