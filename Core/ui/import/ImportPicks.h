#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// One file the user picked for an import: where it is and the name shown for it
// (the import screen shows the last part of the path). A set holds each pick once.
struct Picked
{
    QUrl uri;
    QString name;

    friend bool operator==(const Picked &, const Picked &) = default;
};

inline size_t qHash(const Picked &p, size_t seed = 0) noexcept
{
    return qHashMulti(seed, p.uri, p.name);
}

// What a spreadsheet may hold, as the import screen's menu "מה יש בקובץ" offers it:
// (key, Hebrew label); the empty key lets the server tell.
const QList<std::pair<QString, QString>> &sheetKinds();
// The label of a kind's key; nothing for a key not in the list.
std::optional<QString> sheetKindLabel(const QString &key);
