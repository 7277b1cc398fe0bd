#pragma once

#include "Core/data/records/Rental.h"

#include <QString>
#include <QStringView>

#include <optional>

// What the lease pane offers for a lease, and what its switches and the
// month-mark sheet's buttons pass on, free of widgets.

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
// the user must be allowed to make drafts. An ended lease shows both switches
// off and faint.
std::optional<LeaseSwitch> lpDraftSwitch(const Rental &lease, bool canDraft);

// The late-payment reminder, for a lease billed by tax invoice or proforma; the
// user must be allowed both to make drafts and to edit clients.
std::optional<LeaseSwitch> lpRemindSwitch(const Rental &lease, bool canDraft, bool canEditClients);

// The signed-in user's rights that the pane's offers depend on.
struct LeaseRights
{
    bool draft = false;       // "documents.draft": documents and changes of the lease
    bool send = false;        // "documents.send": the late-payment reminder
    bool editClients = false; // "clients.edit": with `draft`, the reminder switch
};

// The buttons, links and switches of the lease pane for one lease. Each one not
// offered is not shown at all; only the two switches are shown faint instead.
struct LeaseOffers
{
    // The rent block.
    bool monthAction = false;  // the month's action: issue, deposit, open its document
    bool reminder = false;     // "תזכורת", for a late month
    bool building = false;     // the button to the lease's building
    bool makeBuilding = false; // "הגדרה כבניין", for an active lease outside a building
    bool pastEnd = false;      // past its end: "חידוש החוזה" and "סיום השכירות"
    bool addCharge = false;    // "+ חיוב נוסף"
    bool markMonth = false;    // a month of the year box opens the mark sheet
    // The contract block.
    bool rentStep = false;     // "שינוי שכר דירה"
    bool editLease = false;    // "עריכת השכירות"
    bool endLease = false;     // "סיום השכירות", for an active lease
    bool reopen = false;       // "החזרת השכירות", for an ended one
    bool files = false;        // attaching and removing files
    std::optional<LeaseSwitch> draftSwitch;
    std::optional<LeaseSwitch> remindSwitch;
    friend bool operator==(const LeaseOffers &, const LeaseOffers &) = default;
};
LeaseOffers lpOffers(const Rental &lease, const LeaseRights &rights);

// A status button of the month-mark sheet: nothing while a mark is being sent,
// a close when the month is in that state already, else the new state is sent.
enum class MarkStep { Nothing, Close, Send };
MarkStep lpMarkStep(QStringView next, QStringView current, bool busy);
