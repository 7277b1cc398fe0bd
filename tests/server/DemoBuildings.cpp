/*
 * Answers the rentals routes of a test server from memory, for the landlord's business and for the
 * businesses listed as starting empty. installOn ties the routes to one shared DemoBuildings, and
 * each handler asks kept whose request it is, returning nullopt for any other business. Edits
 * gather per business in held, as changed and added leases, drafts, buildings and units. page
 * rebuilds the whole reply from the base data plus those edits, and lease lookups and both deletes
 * read that same page. Seeded buildings and units enter held through seed, which page runs.
 */
#include "tests/server/DemoBuildings.h"

#include "tests/server/DemoRentals.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>

#include <algorithm>
#include <memory>
#include <QRegularExpression>

namespace {

// The prefix is cut off by its length alone, without being compared, so it has to be the start of
// the route the handler serves. Empty parts are dropped: "/api/rentals/units/bg1-u2/" cut after
// "/api/rentals/" gives "units" and "bg1-u2".
QStringList bdSegments(const RecordedRequest &request, const char *prefix)
{
    return QString::fromUtf8(request.path().mid(qsizetype(qstrlen(prefix)))).split(u'/', Qt::SkipEmptyParts);
}

// These refusals share one code and differ by status and message. A clash of unit names has its
// own code, in bdNameRefused.
ScriptedReply bdRefused(int status, const QString &message)
{
    return ScriptedReply::error(status, QStringLiteral("refused"), message);
}

// The floor a unit of the two demo buildings stands on, by its name.
QString bdFloorOf(const QString &building, const QString &name)
{
    // The number is the last word of the name, and toInt gives 0 when that word isn't a number.
    const int n = name.section(u' ', -1).toInt();
    // Apartments stand four to a floor, counted from 1: number 12 gives 11 / 4 + 1 = 3 and number
    // 13 gives 12 / 4 + 1 = 4.
    if (building == u"bg1" && name.startsWith(u"דירה"))
        return QStringLiteral("קומה %1").arg((n - 1) / 4 + 1);
    // The hundreds of an office's number are its floor: 304 / 100 = 3.
    if (building == u"bg2" && name.startsWith(u"משרד"))
        return QStringLiteral("קומה %1").arg(n / 100);
    // Storage rooms, parking places and units of any other building end up on the ground floor.
    return QStringLiteral("קומת קרקע");
}

// A unit without a lease, which seed adds to the building with the matching id. A size of 0 leaves
// sizeM2 out of the unit.
struct BdVacant
{
    const char *building;
    const char16_t *name;
    const char *kind;
    int size;
};

const BdVacant VACANT[] = {
    {"bg1", u"דירה 13", "apartment", 78},
    {"bg1", u"מחסן 2", "storage", 0},
    {"bg2", u"משרד 304", "office", 60},
    {"bg2", u"חניה 13", "parking", 0},
};

struct BdExtra
{
    const char *id;
    const char16_t *name;
};

// Clients of the landlord without a lease (the first two wait as drafts).
const BdExtra EXTRA_CLIENTS[] = {
    {"cg-90", u"משה אלמוג"}, {"cg-91", u"נטע רביד"}, {"cg-95", u"יעל שמש"},
    {"cg-96", u"אריאל פז"},  {"cg-97", u"ליה כרמי"},
};

// Blank text counts as missing. So does a JSON number, because toString gives an empty string for
// a value that isn't one.
bool bdMissing(const QJsonObject &in, const char *key)
{
    return in.value(QLatin1String(key)).toString().trimmed().isEmpty();
}

// An unknown or empty type falls through to the tax invoice's name, the same type leaseOf assumes
// when the form has none.
QString bdTypeName(const QString &type)
{
    if (type == u"proforma")
        return QStringLiteral("חשבון עסקה");
    if (type == u"tax_receipt")
        return QStringLiteral("חשבונית מס קבלה");
    if (type == u"receipt")
        return QStringLiteral("קבלה");
    return QStringLiteral("חשבונית מס");
}

} // namespace

// The hooks may be left unset: overlay, adopt and moreClients are tested before they are called,
// and without businessOf kept recognises no business, so none of these routes answers.
void DemoBuildings::installOn(TestServer &server, BusinessOf business, const QStringList &empty, LeaseOverlay overlay,
                              Adopt adopt, MoreClients more)
{
    // The routes own the part: it lives as long as the server keeps them.
    auto self = std::make_shared<DemoBuildings>();
    self->businessOf = std::move(business);
    self->empty = empty;
    self->overlay = std::move(overlay);
    self->adopt = std::move(adopt);
    self->moreClients = std::move(more);
    server.also("GET", "/api/rentals", [self](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // The landlord's page of another month is the seeded one's (tests/server/DemoClients.h).
        const std::optional<QString> business = self->kept(r);
        // Any query on the landlord's page leaves the request unanswered here, while a business
        // from the empty list gets its current page whatever the query says.
        if (!business || (!r.query().isEmpty() && *business == QLatin1String(DemoService::LANDLORD_BUSINESS)))
            return std::nullopt;
        return ScriptedReply::json(200, self->page(*business));
    });
    server.also("GET", "/api/rentals/*", [self](const RecordedRequest &r) { return self->read(r); });
    server.also("POST", "/api/rentals", [self](const RecordedRequest &r) { return self->create(r); });
    server.also("PUT", "/api/rentals/*", [self](const RecordedRequest &r) { return self->update(r); });
    server.also("POST", "/api/rentals/*", [self](const RecordedRequest &r) { return self->post(r); });
    server.also("DELETE", "/api/rentals/units/*", [self](const RecordedRequest &r) { return self->unit(r); });
    server.also("DELETE", "/api/rentals/drafts/*", [self](const RecordedRequest &r) { return self->dropDraft(r); });
}

namespace {

// A building's units are named each its own: a name another unit of the building
// has (blanks around it aside) is refused.
bool bdNameTaken(const QList<QJsonObject> &units, const QString &name, const QString &skipId = QString())
{
    const QString wanted = name.trimmed();
    // The unit with skipId is passed over, so saving a unit under the name it already has doesn't
    // clash with itself.
    return std::any_of(units.cbegin(), units.cend(), [&](const QJsonObject &u) {
        return u.value("id").toString() != skipId && u.value("name").toString().trimmed() == wanted;
    });
}

ScriptedReply bdNameRefused()
{
    return ScriptedReply::error(409, QStringLiteral("unit_name_taken"), QStringLiteral("כבר יש בבניין יחידה בשם הזה."));
}

} // namespace

// Gives the id of the business when this part keeps its rentals, else nullopt, which the handlers
// pass on as "no answer from here".
std::optional<QString> DemoBuildings::kept(const RecordedRequest &request) const
{
    const std::optional<QString> business = businessOf ? businessOf(request) : std::nullopt;
    if (!business || (*business != QLatin1String(DemoService::LANDLORD_BUSINESS) && !empty.contains(*business)))
        return std::nullopt;
    return business;
}

// Built afresh from today's date on each call, so nothing written into the result lasts. Whatever
// must outlive a request belongs in held.
QJsonObject DemoBuildings::basePage(const QString &business) const
{
    if (business == QLatin1String(DemoService::LANDLORD_BUSINESS))
        return demoLandlordRentals(demoToday());
    const QDate today = demoToday();
    return QJsonObject{{"month", QJsonObject{{"period", QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM"))}}},
                       {"rentals", QJsonArray()},
                       {"buildings", QJsonArray()},
                       {"drafts", QJsonArray()}};
}

// Runs once for each business. The flag keeps later page calls from adding the buildings again and
// from bringing back units that were renamed or deleted since.
void DemoBuildings::seed(Held &h, const QJsonObject &base)
{
    if (h.seeded)
        return;
    h.seeded = true;
    QList<QJsonObject> &buildings = h.buildings;
    QHash<QString, QList<QJsonObject>> &units = h.units;
    for (const QJsonValue &v : base.value("buildings").toArray()) {
        QJsonObject b = v.toObject();
        const QString id = b.value("id").toString();
        // Units live apart in h.units, keyed by building id, and page puts the current list back
        // into the building.
        b.remove("units");
        buildings.append(b);
        QList<QJsonObject> list;
        for (const QJsonValue &rv : base.value("rentals").toArray()) {
            const QJsonObject r = rv.toObject();
            if (r.value("buildingId").toString() != id)
                continue;
            const QString name = r.value("unitName").toString();
            // An ended lease still yields its unit, but with an empty rentalId, so the unit counts
            // as vacant and can be deleted.
            list.append(QJsonObject{{"name", name},
                                    {"kind", r.value("kind").toString()},
                                    {"rentalId", r.value("active").toBool() ? r.value("id").toString() : QString()},
                                    {"floor", bdFloorOf(id, name)}});
        }
        for (const BdVacant &x : VACANT) {
            if (id != QLatin1String(x.building))
                continue;
            QJsonObject u{{"name", QString::fromUtf16(x.name)}, {"kind", x.kind}, {"rentalId", ""},
                          {"floor", bdFloorOf(id, QString::fromUtf16(x.name))}};
            if (x.size > 0)
                u.insert("sizeM2", QString::number(x.size));
            list.append(u);
        }
        // Ids follow the position in the full list, leased units first and vacant ones after: the
        // third unit of bg1 is "bg1-u3". They are given once, so deleting a unit doesn't renumber
        // the rest.
        for (int k = 0; k < list.size(); ++k)
            list[k].insert("id", QStringLiteral("%1-u%2").arg(id).arg(k + 1));
        units.insert(id, list);
    }
}

namespace {

// The place of a lease in the page's own order, most urgent first: a month late,
// then rent owed from before, then a month waiting, then paid, then ended.
int urgencyOf(const QJsonObject &lease)
{
    // The order of the tests decides the overlaps. An ended lease ranks 4 even with a debt, a late
    // month ranks 0 whatever is open, and a waiting month with an amount still open ranks 1 rather
    // than 2.
    if (!lease.value("active").toBool())
        return 4;
    const QString status = lease.value("month").toObject().value("status").toString();
    if (status == u"late")
        return 0;
    if (demoAgorot(lease.value("open")) > 0)
        return 1;
    if (status == u"wait" || status == u"draft")
        return 2;
    return 3;
}

// The page's leases in urgency order: among the late, the longest late and then
// the most owed first; otherwise as they were.
QJsonArray byUrgency(const QJsonArray &rentals)
{
    QList<QJsonObject> list;
    for (const QJsonValue &v : rentals)
        list.append(v.toObject());
    // A lease 20 days late that owes 100 comes before one 5 days late that owes 900; with equal
    // days the larger debt goes first. Leases of rank 1 are compared by debt alone. For equals the
    // comparison must return false, and the stable sort then keeps their order.
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int ua = urgencyOf(a);
        const int ub = urgencyOf(b);
        if (ua != ub)
            return ua < ub;
        if (ua == 0) {
            const qint64 la = a.value("month").toObject().value("lateDays").toInteger();
            const qint64 lb = b.value("month").toObject().value("lateDays").toInteger();
            if (la != lb)
                return la > lb;
        }
        if (ua <= 1)
            return demoAgorot(a.value("open")) > demoAgorot(b.value("open"));
        return false;
    });
    QJsonArray out;
    for (const QJsonObject &o : list)
        out.append(o);
    return out;
}

} // namespace

QJsonObject DemoBuildings::page(const QString &business)
{
    QJsonObject base = basePage(business);
    Held &h = held[business];
    seed(h, base);
    QJsonArray rentals;
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue &v : base.value("rentals").toArray()) {
        const QString id = v.toObject().value("id").toString();
        // A changed lease replaces the seeded one whole, and overlay is applied after it, so an
        // edit can't hide what overlay sets.
        QJsonObject r = h.changed.value(id, v.toObject());
        if (overlay)
            r = overlay(business, r);
        rentals.append(r);
        byId.insert(id, r);
    }
    for (const QJsonObject &r : h.added) {
        // A lease made here shows as the seeded ones do: its months, cheques and
        // balance as the leases keep them now.
        QJsonObject shown = h.changed.value(r.value("id").toString(), r);
        // Leases added here go through overlay only when adopt is set too, that is, when create
        // had handed them to adopt.
        if (overlay && adopt)
            shown = overlay(business, shown);
        rentals.append(shown);
        byId.insert(shown.value("id").toString(), shown);
    }
    QJsonArray draftList;
    // Seeded drafts come back with each new base, so a finished or deleted one stays away only
    // through doneDrafts.
    for (const QJsonValue &v : base.value("drafts").toArray()) {
        if (!h.doneDrafts.contains(v.toObject().value("id").toString()))
            draftList.append(v);
    }
    for (const QJsonObject &d : h.drafts) {
        if (!h.doneDrafts.contains(d.value("id").toString()))
            draftList.append(d);
    }
    QJsonArray buildingList;
    // b is a copy: the unit list and the rented count go into the reply and are not stored in
    // held.
    for (QJsonObject b : h.buildings) {
        const QList<QJsonObject> list = h.units.value(b.value("id").toString());
        QJsonArray unitArray;
        int rented = 0;
        for (const QJsonObject &u : list) {
            unitArray.append(u);
            // A unit counts as rented only while its rentalId names a lease on this page, so the
            // empty id of a vacant unit adds nothing.
            rented += byId.contains(u.value("rentalId").toString()) ? 1 : 0;
        }
        b.insert("units", unitArray);
        b.insert("rented", rented);
        buildingList.append(b);
    }
    // The page comes in urgency order, the list's default sort.
    rentals = byUrgency(rentals);
    // Each lease and draft names its tenant as the clients list does now.
    name(business, rentals);
    name(business, draftList);
    // The totals and alerts below are handed base alone, so the finished lists have to be in it
    // first.
    base.insert("rentals", rentals);
    base.insert("drafts", draftList);
    base.insert("buildings", buildingList);
    // The totals are the leases' as shown now, with every change made to them.
    demoRentalsTotals(base);
    demoRentalsAlerts(base, demoToday());
    return base;
}

// Searches the built page, so the lease comes with its edits, the overlay and the tenant's current
// name. An empty object means there is no such lease, and the callers turn that into a 404.
QJsonObject DemoBuildings::lease(const QString &business, const QString &id)
{
    for (const QJsonValue &v : page(business).value("rentals").toArray()) {
        if (v.toObject().value("id").toString() == id)
            return v.toObject();
    }
    return {};
}

QString DemoBuildings::clientName(const QString &business, const QString &id)
{
    for (const QJsonValue &v : clients(business)) {
        if (v.toObject().value("id").toString() == id)
            return v.toObject().value("name").toString();
    }
    return {};
}

// A tenant with several leases is listed once, under the name in the first of them. The clients
// without a lease follow, with no check for repeated ids.
QList<QJsonObject> DemoBuildings::seededClients()
{
    QList<QJsonObject> out;
    QSet<QString> seen;
    for (const QJsonValue &v : demoLandlordRentals(demoToday()).value("rentals").toArray()) {
        const QJsonObject r = v.toObject();
        const QString id = r.value("clientId").toString();
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(QJsonObject{{"id", id}, {"name", r.value("clientName").toString()}});
        }
    }
    for (const BdExtra &e : EXTRA_CLIENTS)
        out.append(QJsonObject{{"id", e.id}, {"name", QString::fromUtf16(e.name)}});
    return out;
}

QJsonArray DemoBuildings::clients(const QString &business)
{
    QJsonArray out;
    const bool landlord = business == QLatin1String(DemoService::LANDLORD_BUSINESS);
    // moreClients, when set, replaces the seeded list for every business. Without it the landlord
    // has the seeded clients and the others have none.
    for (const QJsonObject &c : moreClients ? moreClients(business) : landlord ? seededClients() : QList<QJsonObject>())
        out.append(c);
    return out;
}

void DemoBuildings::name(const QString &business, QJsonArray &rows)
{
    QHash<QString, QString> names;
    for (const QJsonValue &v : clients(business))
        names.insert(v.toObject().value("id").toString(), v.toObject().value("name").toString());
    // toObject gives a copy, so a renamed row has to be written back. A row whose client isn't in
    // the list keeps the name it came with.
    for (qsizetype k = 0; k < rows.size(); ++k) {
        QJsonObject row = rows.at(k).toObject();
        if (const auto found = names.constFind(row.value("clientId").toString()); found != names.constEnd()) {
            row.insert("clientName", *found);
            rows[k] = row;
        }
    }
}

// Lays a submitted form over r and returns the result. Fields the form doesn't cover, such as id,
// active and months, stay as they were in r, but most form fields are overwritten even when
// absent: a missing address becomes an empty string and a missing payDay becomes 1. The caller
// therefore has to send the full form, not just the changed fields.
QJsonObject DemoBuildings::leaseOf(const QString &business, const QJsonObject &in, QJsonObject r)
{
    const QString type = in.value("type").toString(QStringLiteral("tax_invoice"));
    const QString rent = in.value("rent").toString();
    for (const char *key : {"clientId", "address", "kind", "payMethod", "startsOn", "endsOn", "guaranteeKind", "type",
                            "firstMonth"})
        r.insert(QLatin1String(key), in.value(QLatin1String(key)).toString());
    r.insert("clientName", clientName(business, in.value("clientId").toString()));
    r.insert("description", in.value("description").toString());
    // The description doubles as the unit's name. When create finds the chosen unit, it puts that
    // unit's own name in place of this one.
    if (!in.value("description").toString().isEmpty())
        r.insert("unitName", in.value("description").toString());
    r.insert("rent", rent);
    r.insert("monthAmount", rent);
    r.insert("rentIncludesVat", in.value("rentIncludesVat").toBool());
    r.insert("payDay", in.value("payDay").toInt(1));
    r.insert("payEvery", in.value("payEvery").toInt(1));
    r.insert("autoDraft", in.value("autoDraft").toBool());
    r.insert("remind", in.value("remind").toBool());
    r.insert("typeName", bdTypeName(type));
    r.insert("openDebt", in.value("openDebt").toString(QStringLiteral("0")));
    // An empty guaranteeAmount replaces the old one, since it is still a string, whereas an empty
    // sizeM2 leaves the old size in place.
    if (in.value("guaranteeAmount").isString())
        r.insert("guaranteeAmount", in.value("guaranteeAmount").toString());
    if (!in.value("sizeM2").toString().isEmpty())
        r.insert("sizeM2", in.value("sizeM2").toString());
    return r;
}

std::optional<ScriptedReply> DemoBuildings::read(const RecordedRequest &request)
{
    const QStringList parts = bdSegments(request, "/api/rentals/");
    const std::optional<QString> business = kept(request);
    // "switch" is not taken for a lease id, so such a path gets no answer here instead of a 404.
    if (!business || parts.size() != 1 || parts[0] == u"switch")
        return std::nullopt;
    const QJsonObject r = lease(*business, parts[0]);
    if (r.isEmpty())
        return bdRefused(404, QStringLiteral("השכירות לא נמצאה."));
    return ScriptedReply::json(200, QJsonObject{{"rental", demoLeaseShown(r, demoToday())}});
}

// Makes a lease, or a draft when the address, rent or start date is missing. A client is required
// for both, and its absence is refused before anything is stored.
std::optional<ScriptedReply> DemoBuildings::create(const RecordedRequest &request)
{
    const std::optional<QString> business = kept(request);
    if (!business)
        return std::nullopt;
    Held &h = held[*business];
    const QJsonObject in = request.json();
    const QString client = in.value("clientId").toString();
    if (client.isEmpty())
        return bdRefused(400, QStringLiteral("יש לבחור שוכר."));
    QJsonArray missing;
    for (const char *key : {"address", "rent", "startsOn"}) {
        if (bdMissing(in, key))
            missing.append(QLatin1String(key));
    }
    if (!in.value("draftId").toString().isEmpty())
        h.doneDrafts.insert(in.value("draftId").toString());
    if (!missing.isEmpty()) {
        const QString id = in.value("draftId").toString().isEmpty() ? QStringLiteral("rdn-%1").arg(next++)
                                                                     : in.value("draftId").toString();
        // page hides the ids in doneDrafts, and a draftId was added there just above, so it has to
        // come out again for the saved draft to show.
        h.doneDrafts.remove(id);
        h.drafts.removeIf([&](const QJsonObject &d) { return d.value("id").toString() == id; });
        const QJsonObject draft{{"id", id}, {"clientId", client}, {"clientName", clientName(*business, client)},
                                {"missing", missing}, {"data", in}};
        h.drafts.append(draft);
        return ScriptedReply::json(201, QJsonObject{{"draft", draft}});
    }
    // The lease's months start where the form says: its first month to bill, else the
    // month it starts, and run to this month; the page's month is there only once the
    // lease has begun.
    const QDate thisMonth(demoToday().year(), demoToday().month(), 1);
    // With firstMonth "2024-03" this parses "2024-03-01". An empty firstMonth leaves "-01", which
    // is no valid date, so the month of startsOn is tried next. If that fails too, or the month
    // lies more than 24 months back, billing starts this month.
    QDate first = QDate::fromString(in.value("firstMonth").toString() + u"-01", Qt::ISODate);
    if (!first.isValid())
        first = QDate::fromString(in.value("startsOn").toString().left(7) + u"-01", Qt::ISODate);
    if (!first.isValid() || first < thisMonth.addMonths(-24))
        first = thisMonth;
    QJsonArray months, year;
    // The upper bound gives at least one month. If it is May, a first month of March yields March,
    // April and May, while a first month of August yields August alone.
    for (QDate month = first; month <= std::max(first, thisMonth); month = month.addMonths(1)) {
        const QString period = month.toString(QStringLiteral("yyyy-MM"));
        // The pay day of a short month is its last, as the months the lease runs into.
        const int day = std::clamp(in.value("payDay").toInt(1), 1, month.daysInMonth());
        months.append(QJsonObject{{"period", period},
                                  {"due", QDate(month.year(), month.month(), day).toString(Qt::ISODate)},
                                  {"amount", in.value("rent").toString()},
                                  {"paid", "0"},
                                  {"status", "wait"}});
        year.append(QJsonObject{{"period", period}, {"status", "wait"}});
    }
    QJsonObject r{{"id", QStringLiteral("rgn-%1").arg(next++)}, {"active", true}, {"open", "0"},
                  {"months", months}, {"year", year}};
    // When the lease has begun, the loop ended at the current month, so the last entry is the one
    // the page shows as its month.
    if (first <= thisMonth)
        r.insert("month", months.last());
    r = leaseOf(*business, in, r);
    const QString unitId = in.value("unitId").toString();
    // Runs after leaseOf so that the unit's name wins over the description. The unit and the lease
    // are linked both ways here: page counts rented units by rentalId, and the lease carries
    // buildingId. An id that matches no unit leaves the lease without a building.
    for (auto it = h.units.begin(); it != h.units.end() && !unitId.isEmpty(); ++it) {
        for (QJsonObject &u : it.value()) {
            if (u.value("id").toString() == unitId) {
                u.insert("rentalId", r.value("id").toString());
                r.insert("buildingId", it.key());
                r.insert("unitName", u.value("name").toString());
            }
        }
    }
    // adopt gets the lease with its building and unit already set, and what it returns is the
    // lease that is stored. Applying overlay here makes the reply agree with what page shows
    // later.
    if (adopt) {
        r = adopt(*business, r);
        if (overlay)
            r = overlay(*business, r);
    }
    h.added.append(r);
    return ScriptedReply::json(201, QJsonObject{{"rental", demoLeaseShown(r, demoToday())}});
}

// Serves two paths: "units/" with an id edits a unit, and a single id edits a lease. Unit ids are
// searched in all buildings of the business.
std::optional<ScriptedReply> DemoBuildings::update(const RecordedRequest &request)
{
    const std::optional<QString> business = kept(request);
    if (!business)
        return std::nullopt;
    Held &h = held[*business];
    const QStringList parts = bdSegments(request, "/api/rentals/");
    const QJsonObject in = request.json();
    if (parts.size() == 2 && parts[0] == u"units") {
        for (QList<QJsonObject> &list : h.units) {
            for (QJsonObject &u : list) {
                if (u.value("id").toString() != parts[1])
                    continue;
                if (bdNameTaken(list, in.value("name").toString(), parts[1]))
                    return bdNameRefused();
                for (const char *key : {"name", "kind", "floor"})
                    u.insert(QLatin1String(key), in.value(QLatin1String(key)).toString());
                // An empty size removes the field. Otherwise it must be plain digits with an
                // optional fraction: "78" and "78.5" pass, "78." and "-3" are refused.
                const QString size = in.value("sizeM2").toString();
                if (size.isEmpty())
                    u.remove("sizeM2");
                else if (!QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)?$")).match(size).hasMatch())
                    return bdRefused(400, QStringLiteral("הגודל צריך להיות מספר."));
                else
                    u.insert("sizeM2", size);
                return ScriptedReply::json(200, QJsonObject{{"ok", true}});
            }
        }
        return bdRefused(404, QStringLiteral("היחידה לא נמצאה."));
    }
    if (parts.size() != 1 || parts[0] == u"switch")
        return std::nullopt;
    // The form goes over the lease as the page shows it now, so earlier edits and its months carry
    // over. The result is kept in changed, which page consults for seeded and added leases alike.
    const QJsonObject old = lease(*business, parts[0]);
    if (old.isEmpty())
        return bdRefused(404, QStringLiteral("השכירות לא נמצאה."));
    const QJsonObject r = leaseOf(*business, in, old);
    h.changed.insert(parts[0], r);
    return ScriptedReply::json(200, QJsonObject{{"rental", demoLeaseShown(r, demoToday())}});
}

// Serves three paths: a new building, a new unit in a building, and a building made around an
// existing lease.
std::optional<ScriptedReply> DemoBuildings::post(const RecordedRequest &request)
{
    const std::optional<QString> business = kept(request);
    if (!business)
        return std::nullopt;
    page(*business); // seeds the buildings
    Held &h = held[*business];
    QList<QJsonObject> &buildings = h.buildings;
    QHash<QString, QList<QJsonObject>> &units = h.units;
    const QStringList parts = bdSegments(request, "/api/rentals/");
    const QJsonObject in = request.json();
    if (parts.size() == 1 && parts[0] == u"buildings") {
        const QString id = QStringLiteral("bgn-%1").arg(next++);
        const QString address = in.value("address").toString();
        if (address.isEmpty())
            return bdRefused(400, QStringLiteral("חסרה כתובת."));
        buildings.append(QJsonObject{{"id", id}, {"name", in.value("name").toString()}, {"address", address},
                                     {"expected", "0"}, {"received", "0"}, {"open", "0"}, {"late", "0"},
                                     {"lateCount", 0}});
        QList<QJsonObject> list;
        for (const QJsonValue &v : in.value("units").toArray()) {
            QJsonObject u = v.toObject();
            if (bdNameTaken(list, u.value("name").toString()))
                return bdNameRefused();
            // Ids count from 1 in the order sent, so the second unit of "bgn-5" is "bgn-5-u2".
            u.insert("id", QStringLiteral("%1-u%2").arg(id).arg(list.size() + 1));
            u.insert("rentalId", "");
            list.append(u);
        }
        units.insert(id, list);
        return ScriptedReply::json(201, QJsonObject{{"buildingId", id}});
    }
    if (parts.size() == 3 && parts[0] == u"buildings" && parts[2] == u"units") {
        // Checked before the lookup with [], which would insert an empty list for an unknown
        // building.
        if (!units.contains(parts[1]))
            return bdRefused(404, QStringLiteral("הבניין לא נמצא."));
        QList<QJsonObject> &list = units[parts[1]];
        // The number comes from the shared counter and not from the list's size. The list shrinks
        // when a unit is deleted, so a position could repeat an id, and the "-n" keeps these apart
        // from the "-u" ids.
        QJsonObject u{{"id", QStringLiteral("%1-n%2").arg(parts[1]).arg(next++)},
                      {"name", in.value("name").toString()},
                      {"kind", in.value("kind").toString()},
                      {"floor", in.value("floor").toString()},
                      {"rentalId", ""}};
        if (u.value("name").toString().isEmpty())
            return bdRefused(400, QStringLiteral("חסר שם ליחידה."));
        if (bdNameTaken(list, u.value("name").toString()))
            return bdNameRefused();
        if (!in.value("sizeM2").toString().isEmpty())
            u.insert("sizeM2", in.value("sizeM2").toString());
        list.append(u);
        return ScriptedReply::json(201, QJsonObject{{"ok", true}});
    }
    if (parts.size() == 2 && parts[1] == u"building") {
        QJsonObject r = lease(*business, parts[0]);
        if (r.isEmpty())
            return bdRefused(404, QStringLiteral("השכירות לא נמצאה."));
        // A missing, zero or negative count becomes 1, since the lease's own unit is there in any
        // case.
        const int count = std::max(1, in.value("units").toInt());
        if (count > 200)
            return bdRefused(400, QStringLiteral("אפשר עד 200 יחידות."));
        const QString id = QStringLiteral("bgn-%1").arg(next++);
        const QString mine = in.value("unit").toString();
        buildings.append(QJsonObject{{"id", id}, {"name", in.value("name").toString()},
                                     {"address", r.value("address").toString()}, {"expected", r.value("rent")},
                                     {"received", "0"}, {"open", "0"}, {"late", "0"}, {"lateCount", 0}});
        // The first unit is the one the lease already rents, so it takes the lease's id and kind.
        QList<QJsonObject> list{QJsonObject{{"id", QString(id + u"-u1")}, {"name", mine}, {"kind", r.value("kind").toString()},
                                            {"rentalId", parts[0]}, {"floor", ""}}};
        // k counts the units made and n the numbers tried, so a name equal to the lease's own unit
        // is skipped without losing a unit. With count 3 and the own unit numbered 2, number 1
        // becomes u2, 2 is skipped and 3 becomes u3.
        for (int k = 1, n = 1; k < count; ++n) {
            const QString name = QStringLiteral("דירה %1").arg(n);
            if (name == mine)
                continue;
            list.append(QJsonObject{{"id", QStringLiteral("%1-u%2").arg(id).arg(k + 1)}, {"name", name},
                                    {"kind", "apartment"}, {"rentalId", ""}, {"floor", ""}});
            ++k;
        }
        units.insert(id, list);
        // r came from the page and is a copy, so the lease moves into the building only once it is
        // stored in changed.
        r.insert("buildingId", id);
        r.insert("unitName", mine);
        h.changed.insert(parts[0], r);
        return ScriptedReply::json(201, QJsonObject{{"buildingId", id}});
    }
    // Any other POST path gets no answer from here.
    return std::nullopt;
}

std::optional<ScriptedReply> DemoBuildings::unit(const RecordedRequest &request)
{
    const std::optional<QString> business = kept(request);
    if (!business)
        return std::nullopt;
    const QStringList parts = bdSegments(request, "/api/rentals/units/");
    // Building the page first also seeds the units, so a delete works even as the first request
    // for the business.
    const QJsonObject shown = page(*business);
    QSet<QString> leases;
    for (const QJsonValue &v : shown.value("rentals").toArray())
        leases.insert(v.toObject().value("id").toString());
    for (QList<QJsonObject> &list : held[*business].units) {
        for (qsizetype k = 0; k < list.size(); ++k) {
            if (parts.size() != 1 || list[k].value("id").toString() != parts[0])
                continue;
            // Any lease on the page blocks the delete. A rentalId that names no lease there, the
            // empty one included, does not.
            if (leases.contains(list[k].value("rentalId").toString()))
                return bdRefused(409, QStringLiteral("אי אפשר למחוק יחידה מושכרת."));
            list.removeAt(k);
            // Returning at once matters: the removal shifts the later units down, and the loop
            // must not go on with the old index.
            return ScriptedReply::json(200, QJsonObject{{"ok", true}});
        }
    }
    return bdRefused(404, QStringLiteral("היחידה לא נמצאה."));
}

std::optional<ScriptedReply> DemoBuildings::dropDraft(const RecordedRequest &request)
{
    const std::optional<QString> business = kept(request);
    if (!business)
        return std::nullopt;
    const QStringList parts = bdSegments(request, "/api/rentals/drafts/");
    bool found = false;
    // Looks in the page's drafts, which hold both seeded and saved ones without those already
    // done, so deleting a draft twice gives a 404. A match also proves there is exactly one path
    // part, which the use of parts[0] below relies on.
    for (const QJsonValue &v : page(*business).value("drafts").toArray())
        found = found || (parts.size() == 1 && v.toObject().value("id").toString() == parts[0]);
    if (!found)
        return bdRefused(404, QStringLiteral("הטיוטה לא נמצאה."));
    Held &h = held[*business];
    // Removing it from h.drafts covers only drafts saved here.
    h.drafts.removeIf([&](const QJsonObject &d) { return d.value("id").toString() == parts[0]; });
    h.doneDrafts.insert(parts[0]); // a seeded draft leaves the page
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}
