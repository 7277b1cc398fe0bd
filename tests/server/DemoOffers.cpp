/*
 * Keeps, per business, whether the rentals area and the lawyers' area are switched on and whether
 * the offer of each was closed. One set of handlers serves both areas: a flag fixed when the
 * routes are registered chooses the hash to work on. What put() and close() store decides what
 * read() and decorate() report afterwards.
 */
#include "tests/server/DemoOffers.h"

#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

namespace {

ScriptedReply offersSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
}

} // namespace

void DemoOffers::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    // The second business is a lawyer who also lets flats: both areas are on.
    rentalAreas[QStringLiteral("b-demo-2")].on = true;
    caseAreas[QStringLiteral("b-demo-2")].on = true;
    // The law office works in the lawyers' area only.
    caseAreas[QStringLiteral("b-demo-4")].on = true;
    rentalAreas[QString::fromLatin1(DemoService::LANDLORD_BUSINESS)].on = true;
    // Registers three routes for each area, six in all. The flag is captured by value, so each
    // handler keeps its own area after the loop ends.
    for (const bool rentals : {true, false}) {
        const char *switchPath = rentals ? "/api/rentals/switch" : "/api/cases/switch";
        const char *closePath = rentals ? "/api/rentals/offer/close" : "/api/cases/offer/close";
        server.on("GET", switchPath, [this, rentals](const RecordedRequest &r) { return read(r, rentals); });
        server.on("PUT", switchPath, [this, rentals](const RecordedRequest &r) { return put(r, rentals); });
        server.on("POST", closePath, [this, rentals](const RecordedRequest &r) { return close(r, rentals); });
    }
}

// A business without an entry reads as a default Area, so both flags are false, and value() adds
// nothing to the hash.
void DemoOffers::decorate(const QString &business, QJsonObject &record) const
{
    record.insert("rentalsOn", rentalAreas.value(business).on);
    record.insert("lawyersOn", caseAreas.value(business).on);
}

// An empty object means there is nothing to offer, which read() tests for.
QJsonObject DemoOffers::offer(const QString &business, bool rentals) const
{
    if (business != QLatin1String(DemoService::FIRST_BUSINESS))
        return {};
    if (rentals) {
        return QJsonObject{{"clientId", "c-demo-12"},      {"clientName", QStringLiteral("יוסי אברהם")},
                           {"docs", 4},                    {"invoices", true},
                           {"rent", "4800"},               {"payDay", 1},
                           {"startsOn", "2026-09-01"},     {"type", "apartment"}};
    }
    return QJsonObject{{"clientId", "c-demo-8"}, {"clientName", QStringLiteral("משרד עו״ד לוי ושות׳")},
                       {"docs", 3},              {"kind", "invoices"},
                       {"feeKind", "hourly"},    {"rate", "450"}};
}

ScriptedReply DemoOffers::read(const RecordedRequest &request, bool rentals)
{
    const auto business = businessOf(request);
    if (!business)
        return offersSignedOut();
    const Area area = (rentals ? rentalAreas : caseAreas).value(*business);
    QJsonObject answer{{"on", area.on}};
    // An offer appears only while the area is off and the offer was not closed. Switching on and
    // off again brings it back; closing it does not.
    if (!area.on && !area.closed) {
        if (const QJsonObject o = offer(*business, rentals); !o.isEmpty())
            answer.insert("offer", o);
    }
    return ScriptedReply::json(200, answer);
}

ScriptedReply DemoOffers::put(const RecordedRequest &request, bool rentals)
{
    const auto business = businessOf(request);
    if (!business)
        return offersSignedOut();
    // This must stay a reference, or the change would be lost with a copy. A body without "on"
    // switches the area off.
    Area &area = (rentals ? rentalAreas : caseAreas)[*business];
    area.on = request.json().value("on").toBool();
    return ScriptedReply::json(200, QJsonObject{{"on", area.on}});
}

// Closing leaves the switch alone, so the area can still be turned on later.
ScriptedReply DemoOffers::close(const RecordedRequest &request, bool rentals)
{
    const auto business = businessOf(request);
    if (!business)
        return offersSignedOut();
    (rentals ? rentalAreas : caseAreas)[*business].closed = true;
    return ScriptedReply::json(200, QJsonObject());
}
