#pragma once

// A FIFO for the test of a reader that must never wait on one. Should the code
// under test block in its open or its read (on the main thread, the window would
// hang), a writer lets it go once the grace is over, so the test fails on what
// it checks instead of hanging, and rescued() tells that it had to.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestFiles {

class HeldFifo
{
public:
    explicit HeldFifo(QString path, std::chrono::seconds grace = std::chrono::seconds(30))
        : path_(std::move(path)), made_(::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0),
          watcher([this, grace] { watch(grace); })
    {}

    ~HeldFifo()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (watcher.joinable())
            watcher.join();
    }

    HeldFifo(const HeldFifo &) = delete;
    HeldFifo &operator=(const HeldFifo &) = delete;

    bool made() const { return made_; }
    const QString &path() const { return path_; }
    // A reader was found waiting on the FIFO and had to be let go.
    bool rescued() const { return rescued_.load(); }

private:
    void watch(std::chrono::seconds grace)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (wake.wait_for(lock, grace, [this] { return stop; }))
            return;
        // Over the grace: whoever holds the FIFO open for reading is let go, again
        // and again, until the test ends. Opening the write end succeeds only while
        // a reader has it open.
        const QByteArray where = QFile::encodeName(path_);
        while (!stop) {
            const int fd = ::open(where.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                rescued_.store(true);
                ::close(fd);
            }
            wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop; });
        }
    }

    const QString path_;
    const bool made_;
    std::atomic<bool> rescued_{false};
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread watcher; // last: starts once the rest is made
};

// A file of `size` bytes that takes no room on the disk: a picker's limit, passed
// by a byte, costs the test nothing.
inline bool sparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// Two files a picker refuses unread, in the folder given, each with the words the
// user is told: one a byte over the limit (by its size, the limit named) and a
// FIFO named like a picture (never held open).
struct RefusedPicks
{
    RefusedPicks(const QString &folder, qint64 limit, const QString &tooLarge, const QString &unreadable)
        : big(folder + QStringLiteral("/big.png")), fifo(folder + QStringLiteral("/pipe.png")),
          made(sparseFile(big, limit + 1) && fifo.made()),
          rows{{big, tooLarge}, {fifo.path(), unreadable}}
    {}

    const QString big;
    HeldFifo fifo;
    const bool made;
    const std::vector<std::pair<QString, QString>> rows; // the file, what is said
};

} // namespace TestFiles
