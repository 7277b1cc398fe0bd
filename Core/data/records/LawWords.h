#pragma once

#include "Core/Decimal.h"
#include "Core/data/DateTexts.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The fixed wording and choice lists of the lawyers' area, so that every screen
// uses the same keys (the values the server stores) and the same Hebrew texts.
// Texts come back untranslated: the screens translate what they show.
namespace LawWords {

struct Entry
{
    QStringView key;
    QStringView label;
};

// Month names, January first; read through monthOf().
inline constexpr const std::array<QStringView, 12> &MONTHS = MONTHS_LONG;

// Fields of practice offered by the case form; the chosen label itself is stored.
inline constexpr std::array<QStringView, 9> FIELDS{
    u"ליטיגציה", u"מקרקעין", u"מסחרי", u"נזיקין", u"משפחה", u"עבודה", u"פלילי", u"צוואות וירושות", u"אחר",
};

// Fee kinds.
inline constexpr std::array<Entry, 4> KINDS{{
    {u"hourly", u"שעתי"},
    {u"retainer", u"ריטיינר"},
    {u"milestones", u"אבני דרך"},
    {u"percent", u"מותנה בתוצאה"},
}};

// Billing units of recorded time, in minutes.
inline constexpr std::array<int, 5> UNITS{1, 6, 15, 30, 60};

// Kinds of court fee or expense.
inline constexpr std::array<Entry, 5> COSTS{{
    {u"court", u"אגרת בימ״ש"},
    {u"registry", u"טאבו / רשמים"},
    {u"courier", u"שליחות"},
    {u"appraiser", u"שמאי"},
    {u"other", u"אחר"},
}};

// Payment methods of the billing sheet.
inline constexpr std::array<Entry, 5> METHODS{{
    {u"transfer", u"העברה בנקאית"},
    {u"cheque", u"המחאה"},
    {u"cash", u"מזומן"},
    {u"card", u"כרטיס אשראי"},
    {u"other", u"אחר"},
}};

// Purposes of client money held in trust, full labels.
inline constexpr std::array<Entry, 3> PURPOSES{{
    {u"fees", u"לשכר טרחה ולהוצאות"},
    {u"deal", u"נאמנות לעסקה"},
    {u"compensation", u"פיצויים עבור הלקוח"},
}};

// The same purposes, short labels (the register's breakdown per case).
inline constexpr std::array<Entry, 3> PURPOSE_SHORT{{
    {u"fees", u"לשכר טרחה ולהוצאות"},
    {u"deal", u"לעסקה"},
    {u"compensation", u"פיצויים"},
}};

// Names of the kinds of trust movement.
inline constexpr std::array<Entry, 7> TRUST{{
    {u"deposit", u"הפקדה"},
    {u"third", u"העברה לצד ג׳"},
    {u"refund", u"החזר ללקוח"},
    {u"fee", u"אגרה או הוצאה"},
    {u"offset", u"קיזוז שכר טרחה"},
    {u"costs", u"החזר אגרות והוצאות"},
    {u"reverse", u"ביטול ברישום נגדי"},
}};

// The title of the action that cancels a trust line of a kind. Only these four
// kinds can be cancelled that way.
inline constexpr std::array<Entry, 4> TRUST_UNDO{{
    {u"deposit", u"ביטול הפקדה"},
    {u"third", u"ביטול העברה לצד ג׳"},
    {u"refund", u"ביטול החזר ללקוח"},
    {u"fee", u"ביטול אגרה או הוצאה"},
}};

// The note of a counter entry about the line it cancels, by that line's kind;
// the caller fills {0} with the cancelled line's date.
inline constexpr std::array<Entry, 4> TRUST_OF{{
    {u"deposit", u"נגד ההפקדה של {0}"},
    {u"third", u"נגד ההעברה של {0}"},
    {u"refund", u"נגד ההחזר של {0}"},
    {u"fee", u"נגד האגרה של {0}"},
}};

// The label of a key in one of the tables above (exact comparison), or nothing.
template<std::size_t N>
std::optional<QString> label(const std::array<Entry, N> &table, QStringView key)
{
    for (const Entry &e : table)
        if (e.key == key)
            return e.label.toString();
    return std::nullopt;
}

// The month name of a date text (its 6th and 7th user-perceived characters);
// empty when there is none.
QString monthOf(QStringView s);

// The full label of a trust purpose; empty for a key outside PURPOSES.
QString purposeName(QStringView key);

// A number of hours for display: compacted, plain notation; none counts as 0.
QString hours(const std::optional<Decimal> &h);

} // namespace LawWords
