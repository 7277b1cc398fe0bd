/*
 * Derives what a document's rent card shows from the card and the lease inside it. docCardMonth()
 * finds the ledger row with the card's period, and both the title and the list of target months
 * ask it whether the document pays the opening debt. Periods are YYYY-MM texts, so sorting and
 * comparing them as text follows time.
 */
#include "Core/ui/rentals/RentDocLogic.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/rentals/RentLogic.h"

#include <algorithm>

namespace {

// The month after a YYYY-MM text; none when it cannot be read (the range ends).
std::optional<QString> nextMonth(const QString &period)
{
    if (period.size() < 7)
        return std::nullopt;
    bool okYear = false;
    bool okMonth = false;
    const int year = period.left(4).toInt(&okYear);
    const int month = period.mid(5, 2).toInt(&okMonth);
    if (!okYear || !okMonth)
        return std::nullopt;
    // The month counts from 1, so this sum is already the zero-based index of the following month:
    // 2025-12 gives 24312, which splits into year 2026 and month 0 + 1, "2026-01".
    const int total = year * 12 + month;
    return QString::asprintf("%04d-%02d", total / 12, total % 12 + 1);
}

} // namespace

QString rentDebtTitle(const Rental &x)
{
    const QString first = x.firstMonth.isEmpty() ? x.countFrom.left(7) : x.firstMonth;
    if (first.size() < 7)
        return I18n::t(QStringLiteral("חוב קודם"));
    return I18n::t(QStringLiteral("חוב מלפני {0}"), {I18n::t(RentalWords::monthOnly(first)) + u' ' + first.left(4)});
}

std::optional<RentalMonth> docCardMonth(const RentalDocCard &c)
{
    if (!c.rental)
        return std::nullopt;
    for (const RentalMonth &m : c.rental->months) {
        if (m.period == c.period)
            return m;
    }
    return std::nullopt;
}

QString docCardTitle(const RentalDocCard &c)
{
    const std::optional<RentalMonth> m = docCardMonth(c);
    if (m && m->kind == u"debt" && c.rental)
        return rentDebtTitle(*c.rental);
    QString title = I18n::t(QStringLiteral("שכר דירה"));
    if (!c.period.isEmpty())
        title += u" · " + RentalWords::spanLong(c.period, m ? m->until : QString());
    return title;
}

std::optional<DocCardTag> docCardTag(const RentalMonth &m)
{
    // An overpaid month counts as paid too. Below the full amount, 3000 paid of 5000 reads as 2000
    // missing, while nothing paid gives no tag.
    if (m.paid >= m.amount)
        return DocCardTag{I18n::t(QStringLiteral("שולם")), false, true};
    if (m.paid.signum() > 0)
        return DocCardTag{I18n::t(QStringLiteral("חסרים {0}"), {rtMoney(m.amount - m.paid)}), m.status == u"late", false};
    return std::nullopt;
}

QStringList docMoveMonths(const RentalDocCard &c)
{
    if (!c.rental)
        return {};
    const Rental &x = *c.rental;
    QStringList tracked;
    for (const RentalMonth &m : x.months) {
        if (m.kind != u"debt" && !m.marked)
            tracked.append(m.period);
    }
    std::sort(tracked.begin(), tracked.end());
    const QString start = x.countFrom.left(7);
    QStringList earlier;
    if (!start.isEmpty())
        std::copy_if(tracked.begin(), tracked.end(), std::back_inserter(earlier), [&](const QString &p) { return p < start; });
    const std::optional<RentalMonth> own = docCardMonth(c);
    const bool debt = own && own->kind == u"debt";
    QString first;
    for (const QString &p : tracked) {
        if (start.isEmpty() || !(p < start)) {
            first = p;
            break;
        }
    }
    if (first.isEmpty()) {
        // Reached when no tracked month lies at or after the start. A debt document then starts at
        // the counted month, or gets no range if earlier is empty too; another document starts at
        // its own period when it has one.
        if (debt)
            first = earlier.isEmpty() ? QString() : start;
        else
            first = c.period.isEmpty() && !earlier.isEmpty() ? start : c.period;
    }
    const QString last = tracked.isEmpty() ? first : tracked.last();
    // Taking the later of the two matters when all tracked months precede the start. With first
    // 2025-01 and last 2025-04 the range ends at 2025-07, seven months in all.
    const QString end = mtAddMonth(std::max(first, last), 3);
    QStringList range;
    if (!first.isEmpty() && !(end < first)) {
        std::optional<QString> p = first;
        while (p && !(end < *p)) {
            range.append(*p);
            p = nextMonth(*p);
        }
    }
    return earlier + range;
}
