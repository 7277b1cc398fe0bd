#include "Core/data/records/LawWords.h"

#include "Core/Text.h"

#include <QTextBoundaryFinder>

namespace LawWords {

QString monthOf(QStringView s)
{
    // Positions count user-perceived characters, so a letter with a mark or an
    // emoji before the month is one character, not two.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    std::array<qsizetype, 8> at{};
    for (std::size_t i = 1; i < at.size(); ++i) {
        at[i] = finder.toNextBoundary();
        if (at[i] < 0)
            return {}; // fewer than seven characters
    }
    const auto m = toIntOrNull(s.sliced(at[5], at[7] - at[5]));
    if (!m || *m < 1 || *m > 12)
        return {};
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
