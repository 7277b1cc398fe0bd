#pragma once

#include "Core/data/records/Catalog.h"
#include "Core/data/records/Design.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The rules of the document settings screen that hold without a server: the
// accent colours offered, the length limits, the texts of a scope and when
// they need saving, the ready-made text added to a body, the bank fields' filters
// and the numbering sheet's parsing. Pure functions.
namespace DocSettings {

inline constexpr int SLOGAN_MAX = 80;
inline constexpr int TEXT_MAX = 600;
inline constexpr int BANK_CODE_MAX = 3;
inline constexpr int BANK_BRANCH_MAX = 4;
inline constexpr int BANK_ACCOUNT_MAX = 13;
inline constexpr int IBAN_MAX = 42;

// The accent colours offered, in order.
const QStringList &ACCENTS();

// The first n user-perceived characters (grapheme clusters) of a text.
QString clampGraphemes(const QString &text, int n);
int graphemeCount(const QString &text);

// The design entry's type of a scope: "all" is "" (every type), any other key itself.
QString scopeType(const QString &scope);
// The texts stored for a scope, exactly as stored; five empty texts when none.
DocText savedText(const Design &design, const QString &scope);
// The texts being edited, trimmed, with an empty type.
DocText typedText(const QString &body, const QString &footer, const QString &bodyEn, const QString &footerEn);
// Whether sending `typed` for a scope whose stored texts are `saved` changes
// anything (stored texts compared as stored, typed ones trimmed).
bool textsDiffer(const DocText &saved, const DocText &typed);
// Whether any stored entry holds an English text.
bool hasEnglish(const Design &design);
// The body with a ready-made text added on a line of its own (trailing white
// space of the body dropped); none when the result passes the limit.
std::optional<QString> withPreset(const QString &body, const QString &text);

// The scope options: "all" first, then every catalog type in catalog order.
QList<std::pair<QString, QString>> scopeOptions(const std::optional<Catalog> &catalog);

// A bank digit field: the number characters of the text, at most max of them.
QString bankDigits(const QString &text, int max);
// The bank details after an IBAN was committed; none when nothing changed.
std::optional<BankParts> committedIban(const BankParts &parts, const QString &typed);

// The numbering sheet: the digit count (a whole number 1…12, strictly parsed) and
// the first number (the number characters kept, read as a decimal; none when
// empty, not ASCII or too large).
std::optional<int> digitCount(const QString &text);
std::optional<qint64> firstNumber(const QString &text);

} // namespace DocSettings
