/*
 * Turns a business's recent searches into JSON text and back. Decoding is all or nothing: a single
 * malformed entry makes the whole text count as unreadable, and load then answers with an empty
 * record. Entries that are well formed but useless are dropped one by one in load instead. Since
 * keep and the two remove calls start from load and end in save, the next change also writes those
 * omissions back.
 */
#include "Core/ui/search/RecentSearch.h"

#include "Core/Text.h"
#include "Core/UserDefaults.h"
#include "Core/data/ClientSearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>

namespace {

QString keyOf(const QString &business)
{
    return QStringLiteral("recent_search:") + business;
}

// The record as stored; nothing when any member is missing or of another type.
std::optional<RecentSearchData> decode(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    if (!root.value(u"opened").isArray() || !root.value(u"qs").isArray())
        return std::nullopt;
    RecentSearchData record;
    for (const QJsonValue &v : root.value(u"opened").toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        // All four must be strings, though they may be empty here; load decides later which empty
        // ones matter. Members with other names are ignored and are lost at the next save.
        for (const char *name : {"k", "id", "t", "d"}) {
            if (!o.value(QLatin1String(name)).isString())
                return std::nullopt;
        }
        record.opened.append({o.value(u"k").toString(), o.value(u"id").toString(), o.value(u"t").toString(),
                              o.value(u"d").toString()});
    }
    for (const QJsonValue &v : root.value(u"qs").toArray()) {
        if (!v.isString())
            return std::nullopt;
        record.qs.append(v.toString());
    }
    return record;
}

// Counts what a reader sees as characters, not UTF-16 units: a letter followed by a combining
// accent has size 2 but counts as 1. Empty text gives 0, since the finder has no boundary to move
// to.
qsizetype characters(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

// Drops from the end, which is the oldest entry because keep prepends: six stored and one new make
// seven, and the seventh goes.
template<typename T>
void cut(QList<T> &list)
{
    if (list.size() > RecentSearch::LIMIT)
        list.resize(RecentSearch::LIMIT);
}

} // namespace

namespace RecentSearch {

RecentSearchData load(const UserDefaults &prefs, const QString &business)
{
    std::optional<RecentSearchData> read = decode(prefs.text(keyOf(business)).value_or(QString()));
    if (!read)
        return {};
    read->opened.removeIf([](const RecentOpen &o) { return o.k.isEmpty() || o.id.isEmpty(); });
    read->qs.removeIf([](const QString &q) { return isBlank(q); });
    return *read;
}

void save(UserDefaults &prefs, const QString &business, const RecentSearchData &record)
{
    QJsonArray opened;
    for (const RecentOpen &o : record.opened)
        opened.append(QJsonObject{{QStringLiteral("k"), o.k}, {QStringLiteral("id"), o.id}, {QStringLiteral("t"), o.t}, {QStringLiteral("d"), o.d}});
    const QJsonObject root{{QStringLiteral("opened"), opened}, {QStringLiteral("qs"), QJsonArray::fromStringList(record.qs)}};
    prefs.setText(keyOf(business), QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

void keep(UserDefaults &prefs, const QString &business, const std::optional<RecentOpen> &opened,
          const QString &query)
{
    RecentSearchData record = load(prefs, business);
    const QString q = query.trimmed();
    // A shorter query is not recorded, but the opened entry below still is.
    if (characters(q) >= 2) {
        const QString bare = searchBare(q);
        // Removing before prepending keeps one copy, in the newest spelling: after ab"c, searching
        // abc leaves only abc, at the front.
        record.qs.removeIf([&bare](const QString &stored) { return searchBare(stored) == bare; });
        record.qs.prepend(q);
        cut(record.qs);
    }
    if (opened) {
        // Title and detail are not compared, so a renamed entry is replaced by its current texts.
        record.opened.removeIf([&opened](const RecentOpen &o) { return o.k == opened->k && o.id == opened->id; });
        record.opened.prepend(*opened);
        cut(record.opened);
    }
    save(prefs, business, record);
}

void removeOpened(UserDefaults &prefs, const QString &business, const RecentOpen &opened)
{
    RecentSearchData record = load(prefs, business);
    record.opened.removeIf([&opened](const RecentOpen &o) { return o.k == opened.k && o.id == opened.id; });
    save(prefs, business, record);
}

void removeQuery(UserDefaults &prefs, const QString &business, const QString &query)
{
    RecentSearchData record = load(prefs, business);
    // Unlike keep, this compares quote marks too, so the caller passes the text as it was stored.
    record.qs.removeIf([&query](const QString &q) { return q == query; });
    save(prefs, business, record);
}

} // namespace RecentSearch
