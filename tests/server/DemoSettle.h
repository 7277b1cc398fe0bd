#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TestServer;
struct RecordedRequest;

// The compensation settlement of the law office's percent cases, over the cases
// DemoCases keeps. Every percent case carries its preview under "settle", worked
// out from its own money: the compensation deposits not yet settled, the percent
// (or the agreement's minimum when it is more), VAT at 18 %, the costs to refund
// and what is left for the client; once settled, the last settlement and the
// client's share still held ("transfer").
//
//   POST /api/cases/<id>/settle   records the settlement, once per key: a tax
//                                 invoice draft for the fee and a receipt draft for
//                                 the costs are opened, the fee and the costs are
//                                 set off against the compensation money, pending
//                                 until their documents are issued, and a report
//                                 file is put on the case. Refused without a signed agreement
//                                 on record, without compensation to settle, and
//                                 on a case whose compensation does not cover the
//                                 fee, the VAT and the costs
//
// "case-4" (Yael Barak, 25 %) holds 185,000 of compensation and no agreement yet;
// "case-11" (Orit Nahum, 20 % with a 15,000 minimum) holds 12,000, keeps its
// agreement and is refused for the shortfall.
class DemoSettle : public std::enable_shared_from_this<DemoSettle>
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    // A case as the office reads it now: its documents as its documents list has them,
    // its figures as of today.
    using Reading = std::function<QJsonObject(const QJsonObject &lcase)>;
    using SeedDraft = std::function<void(const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                         const QJsonArray &payments)>;

    void install(TestServer &server, BusinessOf businessOf, QList<QJsonObject> &cases, Reading read, const QString &lawBusiness,
                 SeedDraft seedDraft);

    // Works the case's preview out again from its money (after a movement).
    static void refresh(QJsonObject &lcase);
    // The money of that purpose set off against documents not issued yet: still in
    // the trust, but no longer the client's to take.
    static double pendingOut(const QJsonObject &lcase, const QString &purpose);

    // The fee a percent case takes of compensation received: its percent of it, or the
    // agreement's minimum when that is more, and VAT on it unless the office is exempt.
    // Nothing of no compensation. The settlement and the case's bill both take it.
    struct Fee
    {
        double fee = 0;
        double vat = 0;
        bool minUsed = false;
    };
    static Fee percentFee(const QJsonObject &lcase, double compensation);
    // That fee less what the case's fee documents already took of the same
    // compensation (before VAT), never below nothing: compensation billed twice, or
    // billed and then settled, takes its fee once.
    static Fee percentFeeLess(const QJsonObject &lcase, double compensation, double taken);

private:
    std::optional<ScriptedReply> route(const RecordedRequest &request);
    ScriptedReply settle(int i, const RecordedRequest &request);

    BusinessOf businessOf;
    Reading read;
    QList<QJsonObject> *cases = nullptr;
    QString law;
    SeedDraft seedDraft;
    int nextId = 1;
};
