#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class UserDefaults;

// One thing opened from a search: its kind ("p" a page or other destination,
// whose id and title are its Hebrew title; "c" a client; "d" a document), its id,
// and its title and detail line as they read when it was opened.
struct RecentOpen
{
    QString k;
    QString id;
    QString t;
    QString d;

    friend bool operator==(const RecentOpen &, const RecentOpen &) = default;
};

// What a business's search remembers: what was opened and what was searched,
// newest first.
struct RecentSearchData
{
    QList<RecentOpen> opened;
    QStringList qs;

    friend bool operator==(const RecentSearchData &, const RecentSearchData &) = default;
};

// The recent searches of each business, kept as JSON text in the user defaults
// under "recent_search:" and the business id ("" when no business is open). Nothing
// is held in memory: each call reads the record, changes it and writes it back.
// Main thread only.
namespace RecentSearch {

inline constexpr qsizetype LIMIT = 6; // entries each list keeps

// The stored record; anything unreadable is the empty record. Entries without a
// kind or id and blank queries are left out.
RecentSearchData load(const UserDefaults &prefs, const QString &business);
void save(UserDefaults &prefs, const QString &business, const RecentSearchData &record);
// Records a search: the query trimmed, when it has two characters or more, goes
// first (replacing the stored ones equal to it without quote marks); what was
// opened, when given, goes first (replacing the stored ones of its kind and id).
// Each list keeps its newest six. Always writes the record back.
void keep(UserDefaults &prefs, const QString &business, const std::optional<RecentOpen> &opened,
          const QString &query);
// Forgets every opened entry of that kind and id.
void removeOpened(UserDefaults &prefs, const QString &business, const RecentOpen &opened);
// Forgets every stored query exactly equal to the text.
void removeQuery(UserDefaults &prefs, const QString &business, const QString &query);

} // namespace RecentSearch
