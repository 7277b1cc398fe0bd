// The watched folder's saved state, as a damaged or hostile defaults file may
// hold it: the waiting list reads whole or not at all and writes back the same,
// and a seen list of any length is bounded with every key let go still counting
// as seen.

#include "Desktop/Watch/FolderScan.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(FuzzSupport::bytesOf(data, size), &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const std::optional<QJsonValue> stored = doc.isArray() ? std::optional<QJsonValue>(doc.array()) : std::nullopt;
    const QList<FolderWaiting> waiting = FolderScan::waitingOf(stored);
    if (FolderScan::waitingOf(QJsonValue(FolderScan::waitingJson(waiting))) != waiting)
        std::abort();

    if (!doc.isArray())
        return 0;
    QSet<QString> seen;
    for (const QJsonValue &v : doc.array())
        if (v.isString())
            seen.insert(v.toString());
    const QSet<QString> before = seen;
    qint64 floor = -1;
    FolderScan::bound(seen, floor, 4);
    if (seen.size() > 4 || !before.contains(seen))
        std::abort();
    return 0;
}
