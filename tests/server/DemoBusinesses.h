#pragma once

#include <QList>
#include <QString>

// The demo's businesses: who owns each, its names and its kind of dealer.
struct DemoBusiness
{
    const char *id;
    QString legalName;
    QString tradeName;
    QString taxId;
    QString entityType;
    QString activity;
    bool inactiveFirst = false; // listed and opened once reactivated; never the accountant's
};

const QList<DemoBusiness> &demoBusinesses();
// Null for an id of no demo business.
const DemoBusiness *businessById(const QString &id);
