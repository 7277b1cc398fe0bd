#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Words an entry may be found by that its title does not hold: variants, related
// words, other languages. The list ships with the program as the resource
// "search-words" (JSON): groups that map a term (a piece of a title) to words; a
// term written with a leading "=" stands for a whole title. The list is read once,
// on first use; the words of each title are remembered. Any thread may ask.
namespace SearchWords {

struct Entry
{
    QString term;
    QStringList words;

    friend bool operator==(const Entry &, const Entry &) = default;
};

// Reads the resource format; an empty list on any failure. Groups of the wrong
// shape and the member "_" are passed over.
QList<Entry> parse(const QString &json);

// Normalises and installs a list, forgetting every remembered title.
void set(const QList<Entry> &list);

// The installed list, reading the resource on first use.
QList<Entry> list();

// The search words of a title, each once, in entry order.
QStringList of(const QString &title);

// Whether a form of the query (two characters or more) occurs inside one of the
// title's search words.
bool hit(const QString &query, const QString &title);

// The list without repeats, each text at its first place.
QStringList unique(const QStringList &list);

// Terms, words and titles are compared in this form: without quote marks, lower
// case, without spaces and tabs at either end.
QString normalised(const QString &text);

namespace Internal {
// Forgets the installed list and reads it from source on next use; tests use it
// to stand for a missing or different resource.
using Source = std::function<std::optional<QString>()>;
void reset(Source source);
} // namespace Internal

} // namespace SearchWords
