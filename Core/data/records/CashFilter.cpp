/*
 * Turns the list's filter into a URL query. query() asks range() for the dates of the chosen
 * period, then passes them and the other selectors through one helper that drops blank values and
 * encodes the rest. Today is handed in by the caller, so the same filter and day give the same
 * text.
 */
#include "Core/data/records/CashFilter.h"

#include "Core/Text.h"

#include <QStringList>

#include <algorithm>

namespace {

// Form encoding of a query value: letters, digits, ".", "-", "*" and "_" stay,
// a space becomes "+", every other byte of the UTF-8 form is percent-escaped.
QString formEncode(const QString &value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // index outside the hex table.
        const auto b = static_cast<unsigned char>(ch);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.'
                           || b == '-' || b == '*' || b == '_';
        if (plain) {
            out += QChar(b);
        } else if (b == ' ') {
            out += u'+';
        } else {
            out += u'%';
            // High half first, then low: the letter "é" is the bytes C3 A9 and becomes "%C3%A9".
            out += QChar(hex[b >> 4]);
            out += QChar(hex[b & 0xF]);
        }
    }
    return out;
}

// Spaces and tabs, not line breaks.
bool isSpaceOrTab(QChar c)
{
    // A tab is a control character in Unicode, so the space category alone would miss it. That
    // category does cover the no-break space.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// Only "range" can give a last day; the other periods are open-ended. On 17 May, "month" starts on
// 1 May, "year" on 1 January and the fallback on 17 February.
std::pair<std::optional<QString>, std::optional<QString>> CashFilter::range(const LocalDate &today) const
{
    if (period == u"month")
        return {LocalDate(today.year(), today.monthValue(), 1).toString(), std::nullopt};
    if (period == u"6m")
        return {today.plusMonths(-6).toString(), std::nullopt};
    if (period == u"12m")
        return {today.plusMonths(-12).toString(), std::nullopt};
    if (period == u"year")
        return {LocalDate(today.year(), 1, 1).toString(), std::nullopt};
    if (period == u"range")
        return {from, to};
    if (period == u"all")
        return {std::nullopt, std::nullopt};
    return {today.plusMonths(-3).toString(), std::nullopt};
}

QString CashFilter::query(const LocalDate &today) const
{
    QStringList parts;
    const auto add = [&parts](QStringView key, const std::optional<QString> &value) {
        if (value && !isBlank(*value))
            parts.append(key + u'=' + formEncode(*value));
    };

    const auto [first, last] = range(today);
    add(u"from", first);
    add(u"to", last);
    if (!accounts.isEmpty()) {
        // A set has no fixed order; sorting gives equal filters the same query text. The joining
        // comma is escaped by add(), so ids a and b go out as "accounts=a%2Cb".
        QStringList ids(accounts.cbegin(), accounts.cend());
        std::sort(ids.begin(), ids.end());
        add(u"accounts", ids.join(u','));
    }
    add(u"status", status);
    add(u"class", cls);
    add(u"type", type);
    // add() skips a blank value but does not trim, so the outer spaces of a search must go first.
    add(u"q", trimSpacesAndTabs(q));
    return parts.join(u'&');
}
