#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo's module offers: the first business issues rent invoices to one client
// and fee invoices to another, so the server offers it the rentals area and the
// lawyers' area; the second business has both areas on. Switching an area on, and closing an offer, hold for the rest of
// the server's run; the business record tells whether each area is on.
class DemoOffers
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);
    // Adds "rentalsOn" and "lawyersOn" to a business record.
    void decorate(const QString &business, QJsonObject &record) const;

private:
    struct Area {
        bool on = false;
        bool closed = false;
    };
    ScriptedReply read(const RecordedRequest &request, bool rentals);
    ScriptedReply put(const RecordedRequest &request, bool rentals);
    ScriptedReply close(const RecordedRequest &request, bool rentals);
    QJsonObject offer(const QString &business, bool rentals) const;

    BusinessOf businessOf;
    QHash<QString, Area> rentalAreas;
    QHash<QString, Area> caseAreas;
};
