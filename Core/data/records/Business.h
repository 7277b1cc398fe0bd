#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Catalog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One extra trading name of the business (several names under one dealer
// number). Identified by id.
struct BrandName
{
    QString id;
    QString name;
    QString nameEn;
    Address address;
    QString phone;
    QString email;
    QString bank;          // the bank details of this name as one text
    QString logoId;
    bool hidden = false;   // left out of the pickers
    QString removedNote;   // the server's Hebrew line on a removed name still in use
    BankParts bankParts;
    QStringList removedUses; // the phrases naming where a removed name is still used

    static BrandName of(const JObj &o);

    // The line shown beside a removed name that is still in use: removedNote in
    // Hebrew, otherwise the places of removedUses translated and joined, unless
    // some part finds no translation.
    QString removedLine() const;

    friend bool operator==(const BrandName &, const BrandName &) = default;
};
size_t qHash(const BrandName &n, size_t seed = 0) noexcept;

// The business the user has open. Identified by id.
struct Business
{
    QString id;
    QString legalName;
    QString tradeName;
    QString taxId;
    QString entityType; // "osek_murshe", "osek_patur", "company", "amuta", "partnership"
    Decimal vatRate;
    Address address;
    QString phone;
    QString email;
    bool detailsPending = false;
    QString activity;
    QString nameEn;
    bool pricesIncludeVat = false;
    std::optional<QString> dueResetAt;   // never blank when present
    bool roundAgorot = false;
    std::optional<QString> licensedFrom; // never blank when present
    QList<BrandName> names;
    bool sampleOff = false;
    bool rentalsOn = false;
    bool lawyersOn = false;
    bool clinicsOn = false;
    bool eventsOn = false;

    // The "business" member of an answer.
    static Business of(const JObj &o);

    // The trading names that are not hidden, in stored order.
    QList<BrandName> shownNames() const;
    // The first trading name with this id, hidden ones included.
    std::optional<BrandName> nameOf(QStringView id) const;

    friend bool operator==(const Business &, const Business &) = default;
};
size_t qHash(const Business &b, size_t seed = 0) noexcept;

// The business name as printed on one document (a document's "brand").
struct BrandView
{
    QString brandId;
    QString name;
    QString nameEn;
    QString legalName;
    Address address;
    QString phone;
    QString email;
    QString bank;
    QString logoId;

    static BrandView of(const JObj &o);

    friend bool operator==(const BrandView &, const BrandView &) = default;
};
size_t qHash(const BrandView &v, size_t seed = 0) noexcept;

// One entry of the signed-in user's owner-copy list.
struct OwnerCopyType
{
    QString key;
    QString name;
    bool on = false;

    // The object elements of the user's "ownerCopyTypes" array, in order.
    static QList<OwnerCopyType> list(const JObj &user);

    friend bool operator==(const OwnerCopyType &, const OwnerCopyType &) = default;
};
size_t qHash(const OwnerCopyType &t, size_t seed = 0) noexcept;

// One business the user may enter (the business picker).
struct BusinessRef
{
    QString id;
    QString legalName;
    QString tradeName;
    QString roleName;
    QString roleKey;
    QString taxId;

    friend bool operator==(const BusinessRef &, const BusinessRef &) = default;
};
size_t qHash(const BusinessRef &r, size_t seed = 0) noexcept;

// A business of the user that is no longer active. Identified by id.
struct InactiveBusiness
{
    QString id;
    QString legalName;
    QString tradeName;
    QString taxId;

    friend bool operator==(const InactiveBusiness &, const InactiveBusiness &) = default;
};
size_t qHash(const InactiveBusiness &b, size_t seed = 0) noexcept;

// ---- Labels and checks of the business-details forms and document texts ----

// The label printed before the business number, by exact entity type.
QString docBizIdLabel(QStringView entityType);
// The label of a typed tax number, by its characters as typed.
QString taxIdLabelFor(QStringView taxId);
// The label of a client's tax number: by the client's kind (a private person's ID
// number, a foreign client's identifier), else by the number (taxIdLabelFor).
QString clientTaxIdLabel(QStringView kind, QStringView taxId);
// The display form of an Israeli phone number ("050-123-4567", or
// "+972 50-123-4567" for lang "en"); anything it cannot read comes back as given.
QString phoneText(const QString &phone, QStringView lang);
// The error of a business activity longer than 200 characters once runs of
// white space are collapsed; none when it fits.
std::optional<QString> activityError(QStringView activity);
