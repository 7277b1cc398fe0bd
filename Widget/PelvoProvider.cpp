#include "PelvoProvider.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A rename shows as a change of the folder and of the file at once.
constexpr int SETTLE_MS = 50;

} // namespace

PelvoProvider::PelvoProvider(QObject *parent) : QObject(parent), settle(new QTimer(this))
{
    last.date = QDateTime::currentDateTime();
    settle->setSingleShot(true);
    settle->setInterval(SETTLE_MS);
    connect(settle, &QTimer::timeout, this, &PelvoProvider::read);
    connect(&watcher, &QFileSystemWatcher::fileChanged, settle, qOverload<>(&QTimer::start));
    connect(&watcher, &QFileSystemWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
    connect(&reading, &QFutureWatcherBase::finished, this, &PelvoProvider::finished);
    setTimer(new QTimer);
}

// A read under way finishes on its worker alone; its result then goes nowhere.
PelvoProvider::~PelvoProvider() = default;

void PelvoProvider::setTimer(QTimer *replacement)
{
    delete reload;
    reload = replacement;
    reload->setParent(this);
    reload->setSingleShot(true);
    reload->setInterval(RELOAD_MS);
    connect(reload, &QTimer::timeout, this, &PelvoProvider::read);
}

void PelvoProvider::start()
{
    arm();
    read();
}

void PelvoProvider::read()
{
    if (busy) {
        again = true;
        return;
    }
    busy = true;
    reading.setFuture(QtConcurrent::run([] { return WidgetSource::load(); }));
}

void PelvoProvider::finished()
{
    const PelvoEntry entry = reading.result();
    busy = false;
    arm();
    reload->start(RELOAD_MS);
    if (again) {
        again = false;
        read();
    }
    // The moment of the read aside, an entry like the last needs no new view.
    PelvoEntry undated = entry;
    undated.date = last.date;
    const bool changed = !(undated == last);
    last = entry;
    if (changed)
        Q_EMIT entryChanged(last);
    Q_EMIT readDone();
}

void PelvoProvider::arm()
{
    const QString file = WidgetSource::path();
    QString dir = QFileInfo(file).absolutePath();
    // Before the application's first write there may be no folder yet.
    while (!QFileInfo(dir).isDir()) {
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir)
            break;
        dir = up;
    }
    QStringList wanted{dir};
    if (QFileInfo(file).isFile())
        wanted.append(file);
    // Set again every time: after a rename the old watch follows the old file.
    const QStringList now = watched();
    if (!now.isEmpty())
        watcher.removePaths(now);
    watcher.addPaths(wanted);
}

QStringList PelvoProvider::watched() const
{
    return watcher.directories() + watcher.files();
}
