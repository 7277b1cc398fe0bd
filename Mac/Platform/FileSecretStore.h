#pragma once

#include "Core/data/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

// A secret store in one file of its own: a JSON object of strings, the whole
// store kept in memory and the whole file rewritten on every change. The file is
// created readable and writable by its owner only (0600), in a folder only the
// owner may enter (0700), and replaced atomically, so a failed write leaves the
// previous file. Failures are silent: the new value still holds in memory.
//
// The program keeps its secrets in the desktop's secret service and builds none
// of these; it exists for a desktop without one.
class FileSecretStore : public SecretStore
{
public:
    // The file "<name>.json" in the program's data folder ("secrets" below it).
    explicit FileSecretStore(const QString &name);
    // A store at an explicit path (tests). An existing file is read at once.
    static std::unique_ptr<FileSecretStore> atPath(const QString &path);

    std::optional<QString> get(const QString &key) override;
    void set(const QString &key, const std::optional<QString> &value) override;

    QString path() const { return file; }

private:
    struct AtPath
    {
    };
    FileSecretStore(AtPath, const QString &path);
    void load();
    bool write() const;

    QString file;
    QMutex lock;
    QHash<QString, QString> map;
};
