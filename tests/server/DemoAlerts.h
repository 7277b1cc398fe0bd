#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DemoInbox;
class TestServer;
struct RecordedRequest;

// What the demo's alerts centre shows, per business, in Hebrew:
//
//   GET  /api/pelvo-notices              the service's notices (the first business:
//                                        two, one with a link to the help pages)
//   POST /api/pelvo-notices/<id>/close   the notice goes for good
//   GET  /api/alerts/opened              which alerts were opened ("all", "marks")
//   POST /api/alerts/opened              records "items" (key, at) and "all"
//   POST /api/alerts/seen                "mail": the waiting invoices were seen
//   GET  /api/cases                      the lawyers' page of a business that keeps no
//                                        cases (the law office's is DemoCases'): the
//                                        second business has the area on, and nothing
//                                        in it to alert about
//
// The alerts about cases and leases are no figures of their own: they are read off
// the cases page and the rentals page as those are answered, so an alert says what
// the page beside it says, and a payment that clears a case or a month clears its
// alert at the next read.
class DemoAlerts
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf, DemoInbox &inbox);

    // The alerts of a cases page ("cases" as read today, with their "sum"): one for
    // each late case, its days and late amount as its row shows them, and the
    // month's reminder of the cases with fees or costs still to bill, their amounts
    // as the page sums them.
    static QJsonArray caseAlerts(const QJsonObject &page, const QDate &today);
    // The alerts of a rentals page ("rentals" as read today): each tenant's cheque
    // due to be deposited, each lease paid by cheques with one cheque left to
    // deposit while it runs on after the months that cheque pays, each late month
    // with what it still owes, each lease ending within LEASE_ENDING_DAYS and each
    // one past its end.
    static QJsonArray rentalAlerts(const QJsonObject &page, const QDate &today);
    // The days before its end within which a lease is told as ending.
    static constexpr int LEASE_ENDING_DAYS = 60;
    // The days left of a lease still running, when it ends within LEASE_ENDING_DAYS.
    static std::optional<int> endsInDays(const QJsonObject &lease, const QDate &today);

private:
    struct Opened
    {
        QString all = QStringLiteral("2024-01-01T00:00:00Z");
        QJsonObject marks;
    };

    ScriptedReply notices(const RecordedRequest &request);
    ScriptedReply closeNotice(const RecordedRequest &request);
    ScriptedReply opened(const RecordedRequest &request);
    ScriptedReply open(const RecordedRequest &request);
    ScriptedReply seen(const RecordedRequest &request);
    ScriptedReply cases(const RecordedRequest &request) const;
    QList<QJsonObject> &noticesOf(const QString &business);

    BusinessOf businessOf;
    DemoInbox *inbox = nullptr;
    QHash<QString, QList<QJsonObject>> notes;
    QHash<QString, Opened> openedOf;
};
