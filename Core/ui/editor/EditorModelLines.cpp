// The editor's estimate marks and the rent month's line, which spans the title and
// the lines.

#include "Core/ui/editor/EditorModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"

#include <algorithm>

// ---- Estimates and rent months ----

void EditorModel::estClear(const QString &kind, qint64 index)
{
    const QSet<QString> kept = estCleared(estimates_, kind, index);
    // Marks are stored only when the filtered set has a different size, so a call that drops
    // nothing doesn't reach setEstimates.
    if (kept.size() != estimates_.size())
        setEstimates(kept);
}

void EditorModel::estShift(const QString &kind, qint64 index)
{
    setEstimates(estShifted(estimates_, kind, index));
}

void EditorModel::setRentMonth(const QString &title, const Decimal &rent, bool inclVat, bool pick, qint64 months,
                               const QList<Decimal> &autoAmounts)
{
    static const QString RENT = QStringLiteral("שכר דירה");
    // An open line would compete with this rewrite, and a document that is no longer a draft must
    // not change, so both leave everything as it is.
    if (linesPart_.editLine() >= 0 || notDraft_)
        return;
    const auto isRent = [](const Line &l) { return l.description.startsWith(RENT); };
    const auto isEmpty = [](const Line &l) { return l.description.isEmpty() && l.unitPrice.isZero(); };
    // Without an explicit pick, the month is written only where it can't overwrite other work. The
    // trimmed title must be empty or start with the rent text, and either one line is already a
    // rent line or every line is empty. A draft with no lines passes, since all_of is true for an
    // empty list.
    if (!pick) {
        QString t = title_;
        while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'\t'))
            t.remove(0, 1);
        while (!t.isEmpty() && (t.back() == u' ' || t.back() == u'\t'))
            t.chop(1);
        const bool rentTitle = t.isEmpty() || t.startsWith(RENT);
        const bool rentLines = std::any_of(linesPart_.lines().cbegin(), linesPart_.lines().cend(), isRent)
                               || std::all_of(linesPart_.lines().cbegin(), linesPart_.lines().cend(), isEmpty);
        if (!rentTitle || !rentLines)
            return;
    }
    // Both loops share index, so a rent line anywhere wins over an empty line before it. If
    // neither is found, index stays -1 and a new line is appended below.
    qint64 index = -1;
    for (qint64 i = 0; i < linesPart_.lines().size() && index < 0; ++i) {
        if (isRent(linesPart_.lines().at(i)))
            index = i;
    }
    for (qint64 i = 0; i < linesPart_.lines().size() && index < 0; ++i) {
        if (isEmpty(linesPart_.lines().at(i)))
            index = i;
    }
    Line target;
    if (index >= 0) {
        target = linesPart_.lines().at(index);
    } else {
        target.description.clear();
        target.quantity = 1;
        target.vatKind = clientVat_.isEmpty() ? QStringLiteral("standard") : clientVat_;
    }
    // A match means the line still carries one of the automatic amounts, net or gross, so a pick
    // may replace it. Any other non-zero price is kept.
    bool match = false;
    if (pick) {
        for (const Decimal &a : autoAmounts) {
            if (target.unitPrice == a || (target.grossUnitPrice && *target.grossUnitPrice == a))
                match = true;
        }
    }
    if (title_ == title && target.description == RENT && !target.unitPrice.isZero() && !match)
        return;
    setTitle(title);
    // With rent 5000, months 3 and an unpriced line, the price becomes 5000 and the quantity 3.
    // With months 1 the quantity stays as it was, unless the price matched: then a line that had 3
    // goes back to 1.
    if (rent > Decimal(0) && (match || (target.unitPrice.isZero() && !target.grossUnitPrice))) {
        target.unitPrice = rent;
        target.grossUnitPrice = inclVat ? std::optional<Decimal>(rent) : std::nullopt;
        if (months >= 2 || match)
            target.quantity = months;
    }
    target.description = RENT;
    // The title is already set on the model, but the lines are changed only in this copy, which
    // goes to the server through rentSaveTask.
    QList<Line> copy = linesPart_.lines();
    if (index >= 0)
        copy[index] = target;
    else
        copy.append(target);
    // The captured pointer keeps the model alive until the detached save has ended.
    auto self = shared_from_this();
    app_.detached([self, copy] { return self->rentSaveTask(copy); });
}

Task<void> EditorModel::rentSaveTask(QList<Line> copy)
{
    auto pushing = pushOrToast(body(copy));
    const bool saved = co_await std::move(pushing);
    // After a failed push the scratch copy is not written here.
    if (!saved)
        co_return;
    saveScratch(false);
}

// ---- Credit notes ----
