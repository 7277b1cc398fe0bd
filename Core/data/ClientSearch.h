#pragma once

#include "Core/data/records/Client.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The matching every search box and client picker shares: a typed query in its
// search form, the same query re-typed in the other keyboard layout (Hebrew keys
// pressed while the English layout was on, or the reverse), whether a client
// answers a query, and which clients a list shows. All are pure functions, safe
// on any thread.

// The text without the quote marks people type inconsistently: gershayim (״),
// double quote, geresh (׳) and apostrophe. A mark that carries a combining mark
// is a different character and stays. Nothing else changes.
QString searchBare(const QString &s);

// The text as it would read had it been typed in the other layout (English keys
// to Hebrew letters or back), lower-cased first; "" when the text mixes Hebrew and
// Latin letters, has neither, or fewer than two of its characters re-type.
QString kbAlt(const QString &s);

// At most two forms to look for: the query without quote marks, then its
// re-typing when that differs; both trimmed, empty ones left out.
QStringList searchQs(const QString &q);

// The decimal digits of the text (of any script, up to U+FFFF), in order and
// unchanged.
QString freqDigitsOnly(const QString &s);

// Whether text contains part, comparing whole characters (a base letter does not
// match the same letter carrying points or accents) and canonically equivalent
// forms as equal; with Qt::CaseInsensitive, letter case by Unicode case folding.
bool searchContains(QStringView text, QStringView part, Qt::CaseSensitivity cs);

// One part to look for in many texts, put in the compared form once: in(text)
// answers as searchContains(text, part, cs).
class SearchForm
{
public:
    SearchForm(QStringView part, Qt::CaseSensitivity cs);
    bool in(QStringView text) const;
    // A text in the form in() compares it, made once for a text searched again
    // on every keystroke: inCompared(compared(text, cs)) answers as in(text).
    static QString compared(QStringView text, Qt::CaseSensitivity cs);
    bool inCompared(QStringView compared) const;

private:
    QString needle;
    Qt::CaseSensitivity cs;
};

// Whether the client answers the query: a form of it occurs in one of the
// client's fields, or the query holds three digits or more that occur among the
// digits of a field (so "050-123" finds 0501234567). An empty query matches.
bool clientMatches(const Client &client, const QString &q);

// A client's searched fields in the form the query below compares them, made once for
// a list that is searched again on every keystroke: the fields' compared forms and
// their digits, each joined by a control character (a query holding that
// character is matched against the client itself).
struct ClientTexts
{
    QString folded;
    QString digits;
    static ClientTexts of(const Client &client);
};

// The query of clientMatches read once, for a list: its forms in the compared
// form and its digits, worked out when made rather than for every client.
//
//   const ClientQuery query(q);
//   for (const Client &c : clients) if (query.matches(c)) …
class ClientQuery
{
public:
    explicit ClientQuery(const QString &q);
    bool matches(const Client &client) const;
    // The same answer from the client's texts made once (texts = ClientTexts::of(client)).
    bool matches(const Client &client, const ClientTexts &texts) const;

private:
    QStringList needles; // empty: every client matches
    QString digits;
};

// The clients a list shows, not-archived first, each group in input order. A
// blank query shows the clients that are not archived, plus the one whose id is
// keep (a picker's chosen client that has been archived since).
QList<Client> visibleClients(const QList<Client> &clients, const QString &query,
                             const std::optional<QString> &keep = std::nullopt);

// The initial of a name for avatars: its first letter or digit, upper-cased
// (possibly more than one character: "ß" gives "SS"); "" when there is none.
QString firstLetter(const QString &name);
