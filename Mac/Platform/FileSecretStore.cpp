/*
 * Keeps string secrets in a hash that is filled from a JSON file at construction and written back
 * in full on each set(). Reads are answered from the hash and never touch the disk. One mutex
 * guards the hash, taken by get() and set() but not by the private helpers.
 */
#include "Mac/Platform/FileSecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

FileSecretStore::FileSecretStore(const QString &name)
    : FileSecretStore(AtPath{}, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/secrets/") + name + QStringLiteral(".json"))
{
}

FileSecretStore::FileSecretStore(AtPath, const QString &path) : file(path)
{
    load();
}

std::unique_ptr<FileSecretStore> FileSecretStore::atPath(const QString &path)
{
    // make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<FileSecretStore>(new FileSecretStore(AtPath{}, path));
}

// Runs only from the constructor, before another thread can know the object, so it takes no lock.
// A missing or unparsable file gives an empty store, and values that are not strings are skipped.
void FileSecretStore::load()
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(in.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            map.insert(it.key(), it.value().toString());
}

std::optional<QString> FileSecretStore::get(const QString &key)
{
    QMutexLocker hold(&lock);
    const auto it = map.constFind(key);
    return it == map.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

void FileSecretStore::set(const QString &key, const std::optional<QString> &value)
{
    // Held through write() as well, so two changes cannot reach the file in the wrong order.
    QMutexLocker hold(&lock);
    if (value)
        map.insert(key, *value);
    else
        map.remove(key);
    write(); // failures ignored: the value holds in memory
}

// The caller must already hold the lock. It must not be taken again here, since QMutex is not
// recursive and the thread would block itself.
bool FileSecretStore::write() const
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);

    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // Each early return below leaves the target alone: without commit(), the destructor discards
    // the temporary file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is the owner's alone before a byte is written to it.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}
