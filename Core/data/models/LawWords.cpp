/*
 * Turns stored dates, purpose keys and hour counts into display text, giving an empty string where
 * a date or key has no wording.
 */
#include "Core/data/models/LawWords.h"

#include "Core/Text.h"

namespace LawWords {

QString monthOf(QStringView s)
{
    if (s.size() < 7)
        return {};
    const auto m = toIntOrNull(s.mid(5, 2));
    if (!m || *m < 1 || *m > 12)
        return {};
    // "2024-03-15" yields 3 and so MONTHS[2]; the range check above keeps the index within 0 to
    // 11.
    return MONTHS[std::size_t(*m - 1)].toString();
}

QString purposeName(QStringView key)
{
    return label(PURPOSES, key).value_or(QString());
}

QString hours(const std::optional<Decimal> &h)
{
    const QString text = h.value_or(Decimal()).normalized().toString();
    if (text.startsWith(u"0E") || text == u"-0")
        return QStringLiteral("0");
    return text;
}

} // namespace LawWords
