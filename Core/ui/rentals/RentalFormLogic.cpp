/*
 * Builds the starting values of a lease form from what was handed over, and turns typed values
 * into the copy to send. The functions keep no state; the one argument changed in place is the
 * hand-over given to rfStart(), whose slots are emptied as they are used. Number fields share one
 * cleaning step, so the check before a save and the copy sent read a typed amount alike. The first
 * month likewise follows one rule: rfNormalised() asks rfFirstMonth(), which asks rfFirstMonths().
 */
#include "Core/ui/rentals/RentalFormLogic.h"

#include "Core/LocalDate.h"
#include "Core/data/Money.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/rentals/RentLogic.h"

namespace {

QString rfPlain(const Decimal &d)
{
    return d.normalized().toString();
}

QString rfNoCommas(QStringView text)
{
    QString out = withoutDirectionMarks(text);
    out.remove(u',');
    // Trimming comes last, so that a blank a comma had shielded at the end goes too: "1,200 ,"
    // becomes "1200 " and then "1200".
    return RentalWords::trimBlanks(out);
}

} // namespace

QString rfKindType(QStringView kind, bool patur)
{
    // An empty kind counts as something other than an apartment, so callers fill in a default kind
    // before asking.
    return kind == u"apartment" || patur ? QStringLiteral("receipt") : QStringLiteral("tax_receipt");
}

bool rfKnownType(QStringView type)
{
    return type == u"tax_invoice" || type == u"proforma" || type == u"tax_receipt" || type == u"receipt";
}

bool rfTypeAllowed(QStringView type, bool patur)
{
    return rfKnownType(type) && !(patur && (type == u"tax_invoice" || type == u"tax_receipt"));
}

std::optional<Decimal> rfNumber(QStringView text)
{
    const QString clean = rfNoCommas(text);
    if (clean.isEmpty())
        return std::nullopt;
    return Decimal::strict(clean);
}

RentalFormStart rfEditStart(const Rental &lease)
{
    RentalFormStart start;
    start.base = lease;
    start.input = RentalInput::of(lease);
    // The first seven characters of a date such as "2024-03-15" are its month, "2024-03".
    start.input.firstMonth = lease.firstMonth.isEmpty() ? lease.countFrom.left(7) : lease.firstMonth;
    // A zero debt is shown as an empty field; rfNormalised() turns the empty field back into "0".
    start.input.openDebt = lease.openDebt.isZero() ? QString() : rfPlain(lease.openDebt);
    return start;
}

RentalFormStart rfStart(const QString &id, RentalsStore::HandOver &handOver, bool patur)
{
    // For an empty id a handed-over lease that has an id does not match, so the form goes on to a
    // draft or a new lease.
    if (handOver.edit && handOver.edit->id == id)
        return rfEditStart(*handOver.edit);
    RentalFormStart start;
    if (handOver.draft) {
        start.input = handOver.draft->data;
        handOver.draft.reset();
        if (!rfTypeAllowed(start.input.type, patur)) {
            // The default kind serves only to choose the type; the draft's own empty kind is left
            // as it was.
            const QString kind = start.input.kind.isEmpty() ? QStringLiteral("apartment") : start.input.kind;
            start.input.type = rfKindType(kind, patur);
        }
        return start;
    }
    RentalInput &in = start.input;
    // std::exchange empties the slot while reading it, so the next new lease does not inherit this
    // unit's values.
    const auto unitKind = std::exchange(handOver.unitKind, std::nullopt);
    in.kind = unitKind && !unitKind->kind.isEmpty() ? unitKind->kind : QStringLiteral("apartment");
    in.sizeM2 = unitKind && unitKind->size ? rfPlain(*unitKind->size) : QString();
    in.type = rfKindType(in.kind, patur);
    if (const auto unit = std::exchange(handOver.unit, std::nullopt)) {
        in.address = unit->address;
        in.description = unit->name;
        in.unitId = unit->id;
    }
    if (const auto offer = std::exchange(handOver.prefill, std::nullopt)) {
        in.clientId = offer->clientId;
        // A rent that does not parse, or is zero or less, leaves the field as it was rather than
        // putting a useless number in it.
        if (const auto rent = Decimal::strict(offer->rent); rent && rent->signum() > 0)
            in.rent = rfPlain(*rent);
        if (offer->payDay >= 1 && offer->payDay <= 31)
            in.payDay = offer->payDay;
        in.startsOn = offer->startsOn;
        // The type derived from the kind stays when the offer's is not allowed: with patur set, an
        // offered "tax_receipt" leaves "receipt".
        if (rfTypeAllowed(offer->type, patur))
            in.type = offer->type;
    }
    return start;
}

FirstMonths rfFirstMonths(const RentalInput &input, const std::optional<Rental> &base)
{
    FirstMonths offered = mtFirstMonths(input.startsOn);
    // The early return also protects the first() calls below, which need a non-empty list.
    if (!base || offered.months.isEmpty())
        return offered;
    const QString own = base->firstMonth.isEmpty() ? base->countFrom.left(7) : base->firstMonth;
    // Only a real month as the server writes them (YYYY-MM); the bound keeps the walk
    // finite.
    if (!YearMonth::parseOrNull(own) || own >= offered.months.first())
        return offered;
    QStringList before;
    // Comparing the texts orders the months because YYYY-MM has a fixed width. With "2023-11" as
    // the lease's own month and "2024-02" as the first one offered, this adds 2023-11, 2023-12 and
    // 2024-01; the preset stays as it was.
    for (QString p = own; p < offered.months.first() && before.size() < 1000; p = mtAddMonth(p, 1))
        before.append(p);
    offered.months = before + offered.months;
    return offered;
}

QString rfFirstMonth(const RentalInput &input, const std::optional<Rental> &base)
{
    const FirstMonths offered = rfFirstMonths(input, base);
    // A month chosen earlier can drop out of the list when the start date changes; the preset then
    // takes its place.
    return offered.months.contains(input.firstMonth) ? input.firstMonth : offered.preset;
}

bool rfCanSave(const RentalInput &input, bool editing)
{
    if (input.clientId.isEmpty())
        return false;
    if (!editing)
        return true;
    // Parsed with the same cleaning as the copy that is sent: "1,200" passes, while an empty
    // field, "0" or a word does not.
    const auto rent = rfNumber(input.rent);
    return !RentalWords::trimBlanks(input.address).isEmpty() && rent && rent->signum() > 0
           && !input.startsOn.isEmpty();
}

RentalInput rfNormalised(const RentalInput &input, const std::optional<Rental> &base)
{
    RentalInput out = input;
    out.rent = rfNoCommas(input.rent);
    out.guaranteeAmount = rfNoCommas(input.guaranteeAmount);
    out.address = RentalWords::trimBlanks(input.address);
    out.description = RentalWords::trimBlanks(input.description);
    out.guaranteeKind = RentalWords::trimBlanks(input.guaranteeKind);
    out.firstMonth = rfFirstMonth(input, base);
    out.openDebt = rfNoCommas(input.openDebt);
    // Tested after cleaning, so a field holding only blanks or commas also becomes "0".
    if (out.openDebt.isEmpty())
        out.openDebt = QStringLiteral("0");
    out.sizeM2 = rfNoCommas(input.sizeM2);
    return out;
}
