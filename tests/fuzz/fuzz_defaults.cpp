// The defaults reader over any file contents: the store opens (setting a
// damaged file aside), and every key reads through each typed getter.

#include "Core/UserDefaults.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> folder;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("defaults.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        FileUserDefaults defaults(path, std::chrono::hours(1));
        for (const QString &key : defaults.keys()) {
            (void)defaults.text(key);
            (void)defaults.flag(key, true);
            (void)defaults.integer(key, -1);
            (void)defaults.textList(key);
        }
        (void)defaults.keysWithPrefix(QStringLiteral("a"));
    }
    // A damaged file was set aside: start the next input from an empty folder.
    QDir dir(folder->path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    return 0;
}
