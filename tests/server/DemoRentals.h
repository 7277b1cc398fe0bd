#pragma once

#include <QDate>
#include <QJsonObject>

// The landlord demo business "נכסי גפן": about forty leases in two buildings
// (flats, shops, offices) and a few outside them, paid, late, part-paid, by
// cheques, every two or three months, one ended and one past its end, with lease
// drafts still missing details; a few were brought into the system months after
// they began (their first tracked month "firstMonth", the year's months before it
// "before"). Built for the month of `today`, so the page always shows the current
// rent month. A lease's open balance is what its late months still owe.
QJsonObject demoLandlordRentals(const QDate &today);

// The client id of the tenant of the seeded lease at `lease`, one per tenant.
QString demoTenantId(int lease);

// After a write to a lease's months: its year's months, the page's month and the
// open balance follow them.
void demoLeaseSettle(QJsonObject &lease);

// Where each unpaid month of the lease stands on the day, one rule for the months
// the demo starts with and those the calendar brings: a month names its own cheque
// while it waits to be deposited, and waits on it rather than falling late; a month
// of a lease paid every few months that a cheque of an earlier month pays is paid
// once that cheque is deposited (its document the cheque's) and waits on it until
// then, and owes its rent itself once the cheque is back or gone; any other unpaid
// month waits until its pay day and is late after it, unless the landlord agreed to
// wait. A month marked by hand keeps its mark, late after its day when not paid.
void demoLeaseStanding(QJsonObject &lease, const QDate &today);

// The page's month totals and each building's, from its leases' entries for the
// page's month (as the rentals filter sums a filtered list): what they expect, what
// was paid, what is open and what is late.
void demoRentalsTotals(QJsonObject &page);

// The lease as every answer that carries it shows it on the day: with the days left
// before it ends when it ends soon, as the page's list counts them, and without them
// when it has no end date, has ended or goes on past its end.
QJsonObject demoLeaseShown(QJsonObject lease, const QDate &today);

// The page's alerts, read off its leases as they stand on the day, and the days
// left of each lease that ends soon (the "ending" leases the page filters by).
void demoRentalsAlerts(QJsonObject &page, const QDate &today);
