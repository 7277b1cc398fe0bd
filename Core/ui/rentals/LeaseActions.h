#pragma once

#include "Core/data/models/Rental.h"

#include <QString>
#include <QStringView>

#include <optional>

// What the lease pane's switches and the month-mark sheet's buttons pass on,
// free of widgets.

// One switch row of the lease's contract block: its title, the stored value it
// shows and whether the user may flip it (drawn faint when not).
struct LeaseSwitch
{
    QString title; // translated
    bool on = false;
    bool enabled = false;

    // A flip of the switch to `to`: the value to set, once; nothing when the row
    // is not enabled (the switch goes on showing the stored value).
    std::optional<bool> flip(bool to) const;
    friend bool operator==(const LeaseSwitch &, const LeaseSwitch &) = default;
};

// The automatic monthly draft, for a lease whose document is not a receipt;
// the user must be allowed to make drafts.
std::optional<LeaseSwitch> lpDraftSwitch(const Rental &lease, bool canDraft);

// The late-payment reminder, for a lease billed by tax invoice or proforma; the
// user must be allowed both to make drafts and to edit clients.
std::optional<LeaseSwitch> lpRemindSwitch(const Rental &lease, bool canDraft, bool canEditClients);

// A status button of the month-mark sheet: nothing while a mark is being sent,
// a close when the month is in that state already, else the new state is sent.
enum class MarkStep { Nothing, Close, Send };
MarkStep lpMarkStep(QStringView next, QStringView current, bool busy);
