/*
 * Works out what the lease pane may offer from a lease and the user's rights, without changing
 * either. lpOffers gathers the plain flags and calls the two switch functions, which return
 * nothing when the lease's document type has no such switch. LeaseSwitch::flip and lpMarkStep then
 * decide whether a press is passed on.
 */
#include "Core/ui/rentals/LeaseActions.h"

#include "Core/data/I18n.h"
#include "Core/ui/rentals/LeasePaneLogic.h"

std::optional<bool> LeaseSwitch::flip(bool to) const
{
    if (!enabled)
        return std::nullopt;
    return to;
}

namespace {

// An ended lease makes no monthly drafts and sends no reminders, whatever its
// switches held before: they show off and take no flips until it is reopened.
bool ended(const Rental &lease)
{
    // Both parts count: an inactive lease with an empty endedOn is not ended here, so its switches
    // keep their stored values, while lpOffers offers reopening on inactivity alone.
    return !lease.active && !lease.endedOn.isEmpty();
}

} // namespace

std::optional<LeaseSwitch> lpDraftSwitch(const Rental &lease, bool canDraft)
{
    if (lease.type == u"receipt")
        return std::nullopt;
    return LeaseSwitch{I18n::t(QStringLiteral("טיוטת {0} ב-{1} לחודש"), {I18n::t(lease.typeName), QString::number(lease.payDay)}),
                       lease.autoDraft && !ended(lease), canDraft && !ended(lease)};
}

std::optional<LeaseSwitch> lpRemindSwitch(const Rental &lease, bool canDraft, bool canEditClients)
{
    if (lease.type != u"tax_invoice" && lease.type != u"proforma")
        return std::nullopt;
    return LeaseSwitch{I18n::t(QStringLiteral("תזכורת לשוכר כשהתשלום מאחר")), lease.remind && !ended(lease),
                       canDraft && canEditClients && !ended(lease)};
}

MarkStep lpMarkStep(QStringView next, QStringView current, bool busy)
{
    // Busy is tested first, so while a mark is being sent even a press on the current state gives
    // Nothing, not Close.
    if (busy)
        return MarkStep::Nothing;
    return next == current ? MarkStep::Close : MarkStep::Send;
}

LeaseOffers lpOffers(const Rental &lease, const LeaseRights &rights)
{
    const bool draft = rights.draft;
    LeaseOffers o;
    o.monthAction = draft && monthAction(lease).has_value();
    o.reminder = rights.send && leaseReminder(lease).has_value();
    o.building = !lease.buildingId.isEmpty();
    o.makeBuilding = !o.building && draft && lease.active;
    o.pastEnd = draft && lease.pastEnd;
    o.addCharge = draft && lease.active;
    o.markMonth = draft;
    o.rentStep = draft && lease.active;
    o.editLease = draft;
    o.endLease = draft && lease.active;
    o.reopen = draft && !lease.active;
    o.files = draft;
    o.draftSwitch = lpDraftSwitch(lease, draft);
    o.remindSwitch = lpRemindSwitch(lease, draft, rights.editClients);
    return o;
}
