#pragma once

#include "Core/Decimal.h"

#include <QList>
#include <QString>

#include <optional>

// The records of the event-bookings area: its page (settings, totals, bookings,
// alerts) and the offer to switch the area on. The application model holds one
// of each for the current business and compares a new value with the held one
// before it notifies; nothing reads them from the server or writes them yet, so
// they have no JSON form.

struct EventSettings
{
    qint64 defaultDepositPct = 0;
    qint64 defaultBalanceDays = 0;
    QString defaultCancelClause;

    friend bool operator==(const EventSettings &, const EventSettings &) = default;
};

struct EventSummary
{
    Decimal totalBooked;
    Decimal totalCollected;
    Decimal totalOpen;
    Decimal totalOverdue;
    Decimal totalCosts;
    Decimal totalNet;
    qint64 activeCount = 0;
    qint64 attentionCount = 0;
    qint64 overdueCount = 0;
    qint64 depositWaitCount = 0;
    qint64 upcomingWeekCount = 0;

    friend bool operator==(const EventSummary &, const EventSummary &) = default;
};

// One booking. Identity: id.
struct EventRow
{
    QString id;
    QString clientId;
    QString clientName;
    QString clientPhone;
    QString clientEmail;
    QString clientTaxId;
    QString title;
    QString eventDate;
    QString eventDateDisplay;
    QString dayNum;
    QString monthShort;
    QString monthKey;
    QString monthLabel;
    QString venue;
    Decimal agreedTotal;
    Decimal extrasTotal;
    Decimal totalDeal;
    Decimal depositAmount;
    Decimal collectedTotal;
    Decimal openBalance;
    Decimal costsTotal;
    Decimal netProfit;
    qint64 profitMarginPct = 0;
    qint64 balanceDaysBefore = 0;
    QString balanceDueDate;
    bool isCorporate = false;
    bool cancelClauseOn = false;
    QString cancelClause;
    QString notes;
    QString status;
    QString stage;
    QString badgeKind;
    QString badgeText;
    std::optional<qint64> daysUntil;
    QString countdownText;
    bool depositPaid = false;
    qint64 progressPct = 0;
    qint64 extrasCount = 0;
    qint64 expensesCount = 0;
    bool itaNeeded = false;
    bool itaReady = false;
    bool itaMissingTaxId = false;
    QString depositText;
    QString balanceText;
    QString createdAt;

    friend bool operator==(const EventRow &, const EventRow &) = default;
};

// One alert about a booking. Identity: id().
struct EventAlert
{
    QString kind;
    QString eventId;
    QString title;
    QString text;
    Decimal amount;
    qint64 days = 0;

    // kind, ":" and eventId.
    QString id() const { return kind + u':' + eventId; }

    friend bool operator==(const EventAlert &, const EventAlert &) = default;
};

struct EventsPage
{
    bool on = false;
    EventSettings settings;
    EventSummary summary;
    QList<EventRow> events;
    QList<EventAlert> alerts;

    friend bool operator==(const EventsPage &, const EventsPage &) = default;
};

// The offer to switch the area on.
struct EventOffer
{
    QString clientId;
    QString clientName;
    qint64 docs = 0;
    QString kind;

    friend bool operator==(const EventOffer &, const EventOffer &) = default;
};
