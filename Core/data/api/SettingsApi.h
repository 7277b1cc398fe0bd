#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Business;
struct BusinessRef;
struct Catalog;
struct InactiveBusiness;
struct Suggestions;

// The business: the user's businesses and the session's choice among them, the
// open business's settings, its catalogue and suggestions, opening, setting up,
// leaving and deactivating one, and its change mark. Writes under
// "/api/businesses" and "/api/session" forget every remembered answer; those
// under "/api/business" only the answers under "/api/business".
class SettingsApi : public ApiArea, public ApiPeeks<SettingsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Businesses (Core/data/api/ApiBusiness.cpp) ----

    Task<QList<BusinessRef>> businesses();
    Task<QList<InactiveBusiness>> inactiveBusinesses();
    Task<void> activateBusiness(QString id);
    Task<void> selectBusiness(QString id);
    Task<QString> starterBusiness(); // the new business's id
    Task<std::optional<QString>> changes(); // the change mark; nothing for a 404
    Task<Business> setLicensedFrom(QString from); // MissingInResponse without "business"
    Task<Business> setSampleOff(bool off);        // likewise

    // ---- Opening a business (Core/data/api/ApiOpening.cpp) ----

    // The open business; MissingInResponse without "business" (also for the update).
    Task<Business> business();
    Task<Business> updateBusiness(JObj body);
    Task<void> setupBusiness(JObj body); // the legal details a new business still lacks
    Task<void> createBusiness(QString legalName, QString tradeName, QString taxId, QString entityType);
    Task<void> deactivateBusiness();
    Task<void> leaveBusiness(); // the user's membership of the open business
    Task<Catalog> catalog();
    Task<Suggestions> businessSuggestions();
    Task<QStringList> recentClients(); // ids, the latest first; useClient adds one
};
