#pragma once

#include <QDate>
#include <QJsonObject>

// The landlord demo business "נכסי גפן": about forty leases in two buildings
// (flats, shops, offices) and a few outside them, paid, late, part-paid, by
// cheques, every two or three months, one ended and one past its end, with lease
// drafts still missing details. Built for the month of `today`, so the page always
// shows the current rent month.
QJsonObject demoLandlordRentals(const QDate &today);
