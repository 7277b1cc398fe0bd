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

// After a write to a lease's months: its year's months, the page's month and the
// open balance follow them.
void demoLeaseSettle(QJsonObject &lease);

// The page's month totals and each building's, from its leases' entries for the
// page's month (as the rentals filter sums a filtered list): what they expect, what
// was paid, what is open and what is late.
void demoRentalsTotals(QJsonObject &page);
