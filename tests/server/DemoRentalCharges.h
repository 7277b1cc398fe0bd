#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The landlord's extra charges beyond the cheque leases': municipal tax, water
// and electricity, monthly running and stopped, alone and with a month's rent,
// tenant shares below 100, bills kept as small PDFs (one of them lost on the
// server) and billing documents in draft and issued. A charge is stopped or
// deleted for the rest of the server's run, and the answer is the lease; a
// charge already stopped cannot be stopped again, and one billed on an issued
// document cannot be deleted.
class DemoRentalCharges
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    // The landlord's rentals page as the other parts have changed it.
    using Page = std::function<QJsonObject()>;
    // Puts a charge's document in place so that its page opens (a draft among the
    // business's documents).
    using SeedDoc = std::function<void(const QString &business, const QJsonObject &doc, const QJsonArray &lines)>;

    void install(TestServer &server, BusinessOf businessOf, Page page, SeedDoc seed);
    // The rentals page and one lease with the stops and deletions made here.
    QJsonObject overlay(QJsonObject page) const;
    QJsonObject apply(QJsonObject lease) const;

    // The charge whose bill file the server has lost.
    static constexpr const char *LOST_BILL = "rcg-water-2";
    // A charge billed on an issued document: its deletion is refused.
    static constexpr const char *ISSUED_CHARGE = "rcg-elec-7";

private:
    std::optional<ScriptedReply> write(const RecordedRequest &request, bool stopping);
    std::optional<ScriptedReply> file(const RecordedRequest &request);
    // The lease holding the charge, as shown now, and the charge.
    std::optional<std::pair<QJsonObject, QJsonObject>> find(const QString &chargeId) const;
    QString chargeIdOf(const RecordedRequest &request) const;

    BusinessOf businessOf;
    Page page;
    QHash<QString, QString> stopped; // charge id → the month it stopped
    QSet<QString> deleted;
};

// Adds the extra charges (and their rows in the months) to the demo leases that
// carry them; `index` picks the lease. Used by the rentals page (tests/server/DemoRentals.cpp).
void addDemoRentalCharges(QJsonObject &lease, int index, const QDate &thisMonth);
// The documents those charges were billed on, for the demo's documents.
QList<QJsonObject> demoRentalChargeDocs(const QDate &thisMonth);
