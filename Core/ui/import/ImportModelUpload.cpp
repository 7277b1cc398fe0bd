// The uploads of the import: picked files in one form request, backups in one
// request or by the ranged upload to the storage address the server hands out,
// and the answer taken as a run or as an automatic plan. Every file is checked
// and opened in the thread pool (a regular file within its limit) and then sent
// as it is read from disk, never held whole.

#include "Core/data/api/ImportApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/import/ImportModel.h"

#include "Core/Clock.h"
#include "Core/LocalFile.h"
#include "Core/Text.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/BucketPut.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/import/ImportScreenTexts.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {

const QString READ_FAILED = QStringLiteral("לא הצלחנו לקרוא את הקובץ מהמכשיר. בחרו אותו שוב.");
const QString BACKUP_READ_FAILED = QStringLiteral("לא הצלחנו לקרוא את קובץ הגיבוי מהמכשיר. מתחילים שוב.");
const QString CUT_OFF = QStringLiteral("החיבור נקטע בזמן ההעלאה. בודקים את האינטרנט ומנסים שוב.");

using Named = std::vector<std::pair<QString, LocalFile::Opened>>;

// A file that failed its check: over its limit, said with the limit and the file's
// name (the page shows it as it is); any other way, as a file that cannot be read.
[[noreturn]] void refuse(const QString &name, LocalFile::Failure failure, qint64 limit)
{
    if (failure == LocalFile::Failure::tooLarge)
        throw ApiException(413, QStringLiteral("too_large"), ImportModel::tooLargeText(name, limit));
    throw std::runtime_error("unreadable");
}

// The opened files once more for each attempt of the request (a step-up prompt
// sends it again): the first attempt's body has taken its own descriptors.
Named again(const Named &files)
{
    Named out;
    for (const auto &[name, file] : files)
        out.emplace_back(name, file.again());
    return out;
}

} // namespace

QString ImportModel::tooLargeText(const QString &name, qint64 limit)
{
    return limit == MAX_BACKUP_BYTES ? I18n::fill(QStringLiteral("הקובץ {0} גדול מ-2GB"), {name})
                                     : I18n::fill(QStringLiteral("הקובץ {0} גדול מ-100MB"), {name});
}

Task<QString> ImportModel::copyIn(LocalFile::Opened file)
{
    const QString folder = copyFolder();
    auto source = std::make_shared<LocalFile::Opened>(std::move(file));
    // A cancelled job stops the copy between two pieces; the copy waits for it, so
    // no half-written copy is left to a pool thread.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const CancelRegistration stopCopy = Async::onCancel([stop] { stop->store(true); });
    auto copying = Async::runInPool(
        [source, folder, stop]() -> QString {
            if (folder.isEmpty() || !QDir().mkpath(folder))
                throw std::runtime_error("no folder");
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const QString target
                = QDir(folder).filePath(u"upload-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".zip");
            // Made empty first, readable by the user alone, then filled.
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw std::runtime_error("no copy");
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The checked file's bytes, as many as it had when it was checked.
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            qint64 at = 0;
            while (at < source->size()) {
                if (stop->load()) {
                    out.remove();
                    throw CancelledError();
                }
                const qint64 want = std::min<qint64>(chunk.size(), source->size() - at);
                const ssize_t n = ::pread(source->fd(), chunk.data(), size_t(want), off_t(at));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || out.write(chunk.constData(), n) != n) {
                    out.remove();
                    throw std::runtime_error("copy failed");
                }
                at += n;
            }
            if (!out.flush()) {
                out.remove();
                throw std::runtime_error("copy failed");
            }
            out.close();
            return target;
        },
        Async::OnCancel::KeepWaiting);
    QString made = co_await std::move(copying);
    if (Async::isCancelled()) {
        QFile::remove(made);
        throw CancelledError();
    }
    co_return made;
}

void ImportModel::upload(QString source, QString kind, QList<Picked> files, QString picked)
{
    if (busy_ || files.isEmpty())
        return;
    picking_ = std::move(picked);
    setBusy(true);
    setErr(std::nullopt);
    const quint64 g = gen;
    launch([this, source, kind, files, g] { return uploadJob(source, kind, files, g); });
}

Task<void> ImportModel::uploadJob(QString source, QString kind, QList<Picked> files, quint64 g)
{
    try {
        // A single uniform-structure archive may go as a backup: its bound is the
        // ranged upload's.
        const bool archive
            = source == u"openformat" && files.size() == 1 && files.first().name.toLower().endsWith(u".zip");
        const qint64 limit = archive ? MAX_BACKUP_BYTES : MAX_FILE_BYTES;
        QStringList paths;
        for (const Picked &p : files)
            paths.append(p.uri.toLocalFile());
        auto opening = Async::runInPool([paths, limit] {
            std::vector<LocalFile::Opened> out;
            for (const QString &path : paths) {
                out.push_back(LocalFile::open(path, limit));
                if (out.back().failure)
                    break;
            }
            return out;
        });
        std::vector<LocalFile::Opened> opened = co_await std::move(opening);
        for (size_t i = 0; i < opened.size(); ++i)
            if (opened[i].failure)
                refuse(files.at(qsizetype(i)).name, *opened[i].failure, limit);
        if (archive && opened.front().size() > LARGE) {
            auto copying = copyIn(std::move(opened.front()));
            const QString copy = co_await std::move(copying);
            if (g != gen) {
                QFile::remove(copy);
                co_return;
            }
            setBusy(false);
            sendBackup(copy, files.first().name, true);
            co_return;
        }
        auto named = std::make_shared<Named>();
        for (size_t i = 0; i < opened.size(); ++i)
            named->emplace_back(files.at(qsizetype(i)).name, std::move(opened[i]));
        ImportApi *api = &apiOf<ImportApi>(app);
        auto sending = app.grave(
            [api, source, kind, named] { return api->importUploadFrom(source, kind, again(*named), QString()); });
        const ImportUploadOut out = co_await std::move(sending);
        if (g != gen)
            co_return;
        take(out);
        setBusy(false);
    } catch (...) {
        // A refusal in its words, a file that could not be read in this
        // program's; a cancellation or a declined prompt says nothing.
        const Failure failure = failureOf(std::current_exception());
        if (g == gen) {
            picking_.clear();
            if (failure.kind == Failure::Kind::api)
                setErr(failure.text);
            else if (failure.kind == Failure::Kind::other)
                setErr(READ_FAILED);
            setBusy(false);
        }
    }
}

void ImportModel::sendBackup(QString file, QString name, bool temp)
{
    if (busy_)
        return;
    if (unsent_ && *unsent_ == file) {
        // The copy goes on being held by this upload.
        unsent_ = std::nullopt;
        Q_EMIT unsentChanged();
    } else {
        setUnsent(std::nullopt);
    }
    setBusy(true);
    setErr(std::nullopt);
    setSending(0.0);
    const quint64 g = gen;
    launch([this, file, name, temp, g] { return backupJob(file, name, temp, g); });
}

Task<void> ImportModel::backupJob(QString file, QString name, bool temp, quint64 g)
{
    const auto ended = [this, g] {
        if (g == gen) {
            setBusy(false);
            setSending(std::nullopt);
        }
    };
    const auto keepCopy = [this, file, temp, g] {
        if (!temp)
            return;
        if (g == gen)
            setUnsent(file);
        else
            dropCopy(file);
    };
    try {
        auto opening = Async::runInPool([file] { return LocalFile::open(file, MAX_BACKUP_BYTES); });
        LocalFile::Opened opened = co_await std::move(opening);
        if (opened.failure)
            refuse(name, *opened.failure, MAX_BACKUP_BYTES);
        ImportUploadOut out;
        if (opened.size() > LARGE) {
            auto sending = bucketUpload(file, name, opened.size(), g);
            out = co_await std::move(sending);
        } else {
            auto one = std::make_shared<Named>();
            one->emplace_back(name, std::move(opened));
            ImportApi *api = &apiOf<ImportApi>(app);
            auto sending = app.grave([api, one] {
                return api->importUploadFrom(QStringLiteral("openformat"), QString(), again(*one), QString());
            });
            out = co_await std::move(sending);
        }
        if (temp)
            dropCopy(file);
        ended();
        if (g == gen)
            take(out);
    } catch (...) {
        // A refusal or a declined prompt keeps the copy for another try; a
        // cancellation or a file that could not be read lets it go.
        const Failure failure = failureOf(std::current_exception());
        if (failure.kind == Failure::Kind::api || failure.kind == Failure::Kind::declined) {
            if (failure.kind == Failure::Kind::api && g == gen)
                setErr(failure.text);
            keepCopy();
        } else {
            if (failure.kind == Failure::Kind::other && g == gen)
                setErr(BACKUP_READ_FAILED);
            if (temp)
                dropCopy(file);
        }
        ended();
    }
}

Task<ImportUploadOut> ImportModel::bucketUpload(QString file, QString name, qint64 size, quint64 g)
{
    ImportApi *api = &apiOf<ImportApi>(app);
    auto starting = app.grave([api, name, size] { return api->importUploadStart(name, size); });
    const std::pair<QString, QString> started = co_await std::move(starting);
    const QString id = started.first;
    QString url = started.second;
    qint64 offset = 0;
    int retries = 0;
    const QPointer<ImportModel> self(this);
    const double whole = size < 2 ? 1.0 : double(size);
    for (;;) {
        bool sent = false;
        try {
            auto putting = BucketPut::put(url, file, offset, [self, whole, g](qint64 at) {
                // Progress may come from the transfer's own thread: applied on the main one.
                if (!self)
                    return;
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, at, whole, g] {
                        if (self && self->gen == g && self->sending_)
                            self->setSending(double(at) / whole);
                    },
                    Qt::QueuedConnection);
            });
            co_await std::move(putting);
            sent = true;
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            if (Async::isCancelled())
                throw CancelledError();
        }
        if (!sent) {
            if (retries == UPLOAD_RETRIES)
                throw ApiException(0, QStringLiteral("network"), CUT_OFF);
            const int waitS = std::min((retries + 1) * 2, 15);
            auto waiting = Async::sleep(std::chrono::seconds(waitS));
            co_await std::move(waiting);
            std::optional<UploadResume> where;
            try {
                auto asking = app.grave([api, id] { return api->importUploadResume(id); });
                where = co_await std::move(asking);
            } catch (const CancelledError &) {
                throw;
            } catch (...) {
                if (Async::isCancelled())
                    throw CancelledError();
            }
            ++retries;
            if (!where)
                continue;
            if (!where->complete) {
                url = where->uploadUrl;
                offset = where->have;
                continue;
            }
        }
        if (g == gen)
            setSending(1.0);
        auto closing = app.grave([api, id] { return api->importUploadDone(id); });
        ImportUploadOut out = co_await std::move(closing);
        co_return out;
    }
}

QString ImportModel::sourceName(const ImportState &state) const
{
    if (pickedRun_ && pickedRun_->first == state.batch.id && !isBlank(pickedRun_->second))
        return I18n::t(pickedRun_->second);
    return runSourceName(state);
}

void ImportModel::take(const ImportUploadOut &out)
{
    // The run an upload started is of the source the user picked for its files.
    if (!out.autoPlan && out.state && !picking_.isEmpty())
        pickedRun_ = std::pair{out.state->batch.id, picking_};
    picking_.clear();
    if (!out.autoPlan) {
        set(out.state);
        resume();
        return;
    }
    setState(std::nullopt);
    sessionOf(app).setImportId(biz(), std::nullopt);
    setAuto(out.autoPlan);
    saveAuto();
    followAuto();
    const quint64 g = gen;
    launch([this, g]() -> Task<void> {
        if (g == gen) {
            auto reading = readBusinesses();
            co_await std::move(reading);
        }
    });
}

Task<void> ImportModel::readBusinesses()
{
    try {
        auto reading = apiOf<SettingsApi>(app).businesses();
        QList<BusinessRef> list = co_await std::move(reading);
        AppModelWrites(app).setBusinesses(std::move(list));
    } catch (...) {
        // The list stays as it was.
    }
}
