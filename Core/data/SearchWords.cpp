/*
 * Finds extra search words for a title and tests a query against them. The JSON text passes
 * through parse() and then set(), which normalises it into one process-wide State; of() gathers
 * the words of the entries matching a title and caches them, and hit() looks for the query's forms
 * inside those words. The mutex is not recursive, so it is released before the source runs or
 * another function here that locks is called.
 */
#include "Core/data/SearchWords.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTextBoundaryFinder>

namespace SearchWords {
namespace {

// Without a value, `entries` means not read yet; an empty list means read and found empty. `cache`
// is keyed by normalised title and derived from `entries`, so both change under one lock.
struct State
{
    QMutex lock;
    std::optional<QList<Entry>> entries;
    QHash<QString, QStringList> cache;
    Internal::Source source;
};

State &state()
{
    static State s;
    return s;
}

std::optional<QString> readSource()
{
    // Copied under the lock but called after it is released: a slow source holds up no other
    // thread, and one that calls back into this namespace cannot deadlock.
    Internal::Source source;
    {
        State &s = state();
        QMutexLocker locker(&s.lock);
        source = s.source;
    }
    return source ? source() : I18n::bundled(QStringLiteral("search-words"));
}

// Words of one group, or nothing when the group is not an object of string arrays.
std::optional<QList<Entry>> group(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    QList<Entry> out;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One bad member rejects the whole group: {"a":["x"],"b":3} gives nothing, not the words
        // of "a". parse() then goes on with the next group.
        if (!it.value().isArray())
            return std::nullopt;
        Entry e{it.key(), {}};
        for (const QJsonValue &w : it.value().toArray()) {
            if (!w.isString())
                return std::nullopt;
            e.words.append(w.toString());
        }
        out.append(e);
    }
    return out;
}

// Counts what a reader sees as characters, not UTF-16 units: a letter with a combining mark is
// one. The finder returns -1 past the end, which stops the loop; empty text gives 0.
qsizetype characters(const QString &s)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype n = 0;
    while (finder.toNextBoundary() > 0)
        ++n;
    return n;
}

} // namespace

QString normalised(const QString &text)
{
    // Trimmed after searchBare(), so that blanks next to a removed mark go too. For " ab\t" start
    // is 1 and end 3, giving "ab"; text of blanks alone gives an empty string.
    const QString s = searchBare(text).toLower();
    qsizetype start = 0, end = s.size();
    while (start < end && (s.at(start) == u' ' || s.at(start) == u'\t'))
        ++start;
    while (end > start && (s.at(end - 1) == u' ' || s.at(end - 1) == u'\t'))
        --end;
    return s.mid(start, end - start);
}

QStringList unique(const QStringList &list)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &s : list)
        if (!seen.contains(s)) {
            seen.insert(s);
            out.append(s);
        }
    return out;
}

QList<Entry> parse(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonObject root = doc.object();

    QList<Entry> out;
    // Position in `out` of each term, so a term found in two groups becomes one entry with both
    // word lists. Terms are compared as written here; "Tea" and "tea" stay two entries, and of()
    // joins their words.
    QHash<QString, qsizetype> index;
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (it.key() == u"_")
            continue;
        const auto entries = group(it.value());
        if (!entries)
            continue;
        for (const Entry &e : *entries) {
            const auto at = index.constFind(e.term);
            if (at == index.cend()) {
                index.insert(e.term, out.size());
                out.append(e);
            } else {
                out[*at].words += e.words;
            }
        }
    }
    return out;
}

void set(const QList<Entry> &list)
{
    QList<Entry> fresh;
    fresh.reserve(list.size());
    for (const Entry &e : list) {
        QStringList words;
        words.reserve(e.words.size());
        for (const QString &w : e.words)
            words.append(normalised(w));
        // Repeats are removed after normalising, since "Tea" and "tea " become equal only then.
        fresh.append(Entry{normalised(e.term), unique(words)});
    }
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.entries = std::move(fresh);
    s.cache.clear();
}

QList<Entry> list()
{
    State &s = state();
    {
        QMutexLocker locker(&s.lock);
        if (s.entries)
            return *s.entries;
    }
    // A missing resource installs the empty list, so it is not looked for again.
    const auto json = readSource();
    set(json ? parse(*json) : QList<Entry>());
    // Looked up again under the lock, because reset() may have emptied the entries since set()
    // ran.
    QMutexLocker locker(&s.lock);
    return s.entries ? *s.entries : QList<Entry>();
}

QStringList of(const QString &title)
{
    const QString w = normalised(title);
    if (w.isEmpty())
        return {};
    const QList<Entry> entries = list();
    State &s = state();
    {
        QMutexLocker locker(&s.lock);
        if (const auto it = s.cache.constFind(w); it != s.cache.cend())
            return *it;
    }
    QStringList words;
    for (const Entry &e : entries) {
        // The term "=tea" matches the title "tea" but not "green tea", while "tea" matches both. A
        // lone "=" matches nothing, as w is not empty here, and an empty term is skipped.
        const bool whole = e.term.startsWith(u'=');
        if (whole ? w == QStringView(e.term).mid(1)
                  : !e.term.isEmpty() && searchContains(w, e.term, Qt::CaseSensitive))
            words += e.words;
    }
    words = unique(words);
    QMutexLocker locker(&s.lock);
    // An empty result is remembered too, so a title without words is not compared with every entry
    // again.
    s.cache.insert(w, words);
    return words;
}

bool hit(const QString &query, const QString &title)
{
    QStringList forms;
    for (const QString &q : searchQs(query)) {
        // Lower-cased because the installed words are, and the comparison below is case-sensitive.
        const QString form = q.toLower();
        if (characters(form) >= 2)
            forms.append(form);
    }
    // Comes before of(), so a query that is too short never causes the list to be read.
    if (forms.isEmpty())
        return false;
    for (const QString &word : of(title))
        for (const QString &form : forms)
            if (searchContains(word, form, Qt::CaseSensitive))
                return true;
    return false;
}

namespace Internal {
void reset(Source source)
{
    State &s = state();
    QMutexLocker locker(&s.lock);
    s.source = std::move(source);
    s.entries.reset();
    s.cache.clear();
}
} // namespace Internal

} // namespace SearchWords
