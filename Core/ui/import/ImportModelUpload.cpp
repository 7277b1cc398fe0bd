// The uploads of the import: picked files in one form request, backups whole or
// by the ranged upload to the storage address the server hands out, and the
// answer taken as a run or as an automatic plan.

#include "Core/ui/import/ImportModel.h"

#include "Core/Clock.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/BucketPut.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

#include <stdexcept>

namespace {

const QString READ_FAILED = QStringLiteral("לא הצלחנו לקרוא את הקובץ מהמכשיר. בחרו אותו שוב.");
const QString BACKUP_READ_FAILED = QStringLiteral("לא הצלחנו לקרוא את קובץ הגיבוי מהמכשיר. מתחילים שוב.");
const QString CUT_OFF = QStringLiteral("החיבור נקטע בזמן ההעלאה. בודקים את האינטרנט ומנסים שוב.");

// A file read whole; throws when it cannot be.
QByteArray readWhole(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("unreadable");
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error("unreadable");
    return bytes;
}

} // namespace

Task<QString> ImportModel::copyIn(QString file)
{
    const QString folder = copyFolder();
    auto copying = Async::runInPool(
        [file, folder]() -> QString {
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
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly)) {
                out.remove();
                throw std::runtime_error("unreadable");
            }
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(chunk.data(), chunk.size());
                if (n < 0 || (n > 0 && out.write(chunk.constData(), n) != n)) {
                    out.remove();
                    throw std::runtime_error("copy failed");
                }
                if (n == 0)
                    break;
            }
            out.close();
            return target;
        },
        Async::OnCancel::KeepWaiting);
    QString made = co_await std::move(copying);
    co_return made;
}

void ImportModel::upload(QString source, QString kind, QList<Picked> files)
{
    if (busy_ || files.isEmpty())
        return;
    setBusy(true);
    setErr(std::nullopt);
    const quint64 g = gen;
    launch([this, source, kind, files, g] { return uploadJob(source, kind, files, g); });
}

Task<void> ImportModel::uploadJob(QString source, QString kind, QList<Picked> files, quint64 g)
{
    try {
        if (source == u"openformat" && files.size() == 1 && files.first().name.toLower().endsWith(u".zip")) {
            const QString path = files.first().uri.toLocalFile();
            auto sizing = Async::runInPool([path] { return fileSize(path); });
            const qint64 size = co_await std::move(sizing);
            if (size > LARGE) {
                auto copying = copyIn(path);
                const QString copy = co_await std::move(copying);
                if (g != gen) {
                    QFile::remove(copy);
                    co_return;
                }
                setBusy(false);
                sendBackup(copy, files.first().name, true);
                co_return;
            }
        }
        QList<std::pair<QString, QString>> paths;
        for (const Picked &p : files)
            paths.append({p.name, p.uri.toLocalFile()});
        auto reading = Async::runInPool([paths] {
            QList<std::pair<QString, QByteArray>> out;
            for (const auto &[name, path] : paths)
                out.append({name, readWhole(path)});
            return out;
        });
        QList<std::pair<QString, QByteArray>> bytes = co_await std::move(reading);
        BixolApi *api = &app.apiClient();
        auto sending = app.grave([api, source, kind, bytes] { return api->importUploadAny(source, kind, bytes, QString()); });
        const ImportUploadOut out = co_await std::move(sending);
        if (g != gen)
            co_return;
        take(out);
        setBusy(false);
    } catch (const CancelledError &) {
        if (g == gen)
            setBusy(false);
    } catch (const ApiException &e) {
        if (g == gen) {
            setErr(userMessage(e));
            setBusy(false);
        }
    } catch (const StepDeclined &) {
        if (g == gen)
            setBusy(false);
    } catch (...) {
        if (g == gen) {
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
        auto sizing = Async::runInPool([file] { return fileSize(file); });
        const qint64 size = co_await std::move(sizing);
        ImportUploadOut out;
        if (size > LARGE) {
            auto sending = bucketUpload(file, name, g);
            out = co_await std::move(sending);
        } else {
            auto reading = Async::runInPool([file] { return readWhole(file); });
            const QByteArray bytes = co_await std::move(reading);
            BixolApi *api = &app.apiClient();
            QList<std::pair<QString, QByteArray>> one{{name, bytes}};
            auto sending = app.grave([api, one] {
                return api->importUploadAny(QStringLiteral("openformat"), QString(), one, QString());
            });
            out = co_await std::move(sending);
        }
        if (temp)
            dropCopy(file);
        ended();
        if (g == gen)
            take(out);
    } catch (const CancelledError &) {
        if (temp)
            dropCopy(file);
        ended();
    } catch (const ApiException &e) {
        if (g == gen)
            setErr(userMessage(e));
        keepCopy();
        ended();
    } catch (const StepDeclined &) {
        keepCopy();
        ended();
    } catch (...) {
        if (g == gen)
            setErr(BACKUP_READ_FAILED);
        if (temp)
            dropCopy(file);
        ended();
    }
}

Task<ImportUploadOut> ImportModel::bucketUpload(QString file, QString name, quint64 g)
{
    BixolApi *api = &app.apiClient();
    const qint64 size = fileSize(file);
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

void ImportModel::take(const ImportUploadOut &out)
{
    if (!out.autoPlan) {
        set(out.state);
        resume();
        return;
    }
    setState(std::nullopt);
    app.sessionStore().setImportId(biz(), std::nullopt);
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
        auto reading = app.apiClient().businesses();
        QList<BusinessRef> list = co_await std::move(reading);
        app.setBusinesses(std::move(list));
    } catch (...) {
        // The list stays as it was.
    }
}
