#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The rentals of the landlord business (b-demo-gefen) and of the businesses that
// start with none (the studio, once its rentals are turned on), each business's
// kept apart. The landlord's two buildings get their units, on floors, a few of
// them vacant; in any of them leases are created (a draft naming exactly what of
// the address, the rent and the start date is missing, a lease otherwise),
// completed from a draft and changed, and drafts deleted; a lease's address
// becomes a building; new buildings, added, changed and deleted units (a rented
// unit is not deleted). The rentals page shows what was written, each tenant
// named as the business's clients list names it now:
//
//   GET    /api/rentals                     the page, with this part's changes
//   GET    /api/rentals/<id>                one lease
//   POST   /api/rentals                     {RentalInput} → {"draft"} or {"rental"}
//   PUT    /api/rentals/<id>                {RentalInput} → {"rental"}
//   DELETE /api/rentals/drafts/<id>         a draft
//   POST   /api/rentals/<id>/building       {"name","units","unit"} → {"buildingId"}
//   POST   /api/rentals/buildings           {"name","address","units"} → {"buildingId"}
//   POST   /api/rentals/buildings/<id>/units {"name","kind","sizeM2","floor"}
//   PUT    /api/rentals/units/<id>          {"name","kind","sizeM2","floor"}
//   DELETE /api/rentals/units/<id>          refused with 409 for a rented unit
//
// Other businesses fall through to the parts installed before. Handlers run on
// the server's thread.
class DemoBuildings
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    // Installed after the demo's clients and rentals parts, over their routes, for
    // the landlord and the businesses of `empty`, which start with no leases and no
    // buildings; the part made here lives with the server's routes.
    // What another part of the demo changed in a business's lease (its months, the
    // landlord's tenant cheques and charges), laid over each lease the page and the
    // reads show.
    using LeaseOverlay = std::function<QJsonObject(const QString &business, QJsonObject lease)>;
    // Where a lease made here is kept with the business's other leases (its months,
    // documents and cheques, tests/server/DemoLeases.h); answers the lease as kept.
    using Adopt = std::function<QJsonObject(const QString &business, QJsonObject lease)>;
    // The business's clients as its clients list holds them now (tests/server/DemoClients.h):
    // a lease and a draft name their tenant from there.
    using MoreClients = std::function<QList<QJsonObject>(const QString &business)>;
    static void installOn(TestServer &server, BusinessOf businessOf, const QStringList &empty, LeaseOverlay overlay = {},
                          Adopt adopt = {}, MoreClients more = {});

    // A business's rentals page with this part's changes.
    QJsonObject page(const QString &business);
    // The clients the seeded leases name (one per tenant) and five waiting for a
    // lease: what the landlord's clients list starts with.
    static QList<QJsonObject> seededClients();

private:
    // The business of the request when this part keeps its rentals.
    std::optional<QString> kept(const RecordedRequest &request) const;
    // One business's rentals as written here.
    struct Held
    {
        bool seeded = false;
        QList<QJsonObject> buildings;              // their meta, units in `units`
        QHash<QString, QList<QJsonObject>> units;  // building id → its units
        QHash<QString, QJsonObject> changed;       // lease id → the lease as written
        QList<QJsonObject> added;                  // leases created here (kept by `adopt` when given)
        QList<QJsonObject> drafts;                 // drafts created here
        QSet<QString> doneDrafts;                  // drafts completed into a lease, or deleted
    };
    // The page the business starts with: the landlord's seeded one, or an empty one.
    QJsonObject basePage(const QString &business) const;
    void seed(Held &held, const QJsonObject &base);
    QJsonObject lease(const QString &business, const QString &id);
    QJsonObject leaseOf(const QString &business, const QJsonObject &input, QJsonObject lease);
    QString clientName(const QString &business, const QString &id);
    QJsonArray clients(const QString &business);
    // Rows naming a client (leases, drafts) with the client's name now.
    void name(const QString &business, QJsonArray &rows);

    std::optional<ScriptedReply> create(const RecordedRequest &request);
    std::optional<ScriptedReply> update(const RecordedRequest &request);
    std::optional<ScriptedReply> read(const RecordedRequest &request);
    std::optional<ScriptedReply> post(const RecordedRequest &request);
    std::optional<ScriptedReply> unit(const RecordedRequest &request);
    std::optional<ScriptedReply> dropDraft(const RecordedRequest &request);

    BusinessOf businessOf;
    QStringList empty; // the businesses kept here beside the landlord
    LeaseOverlay overlay;
    Adopt adopt;
    MoreClients moreClients;
    QHash<QString, Held> held; // business → its rentals
    int next = 1;
};
