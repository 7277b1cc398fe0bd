/*
 * Puts a small fixed table of extra charges onto the demo leases and answers requests to stop or
 * delete a charge or fetch its bill. The table reaches a lease while the rentals page is built;
 * install later seeds the billing documents and registers the handlers. Stops and deletions are
 * kept by charge id, apart from the leases, and are replayed over a fresh copy of the page
 * whenever a charge is looked up. The refusals and the returned lease therefore reflect earlier
 * requests. The handlers hold a pointer to the object, so it has to outlive their use.
 */
#include "tests/server/DemoRentalCharges.h"

#include "tests/server/DemoPages.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QUrl>

#include <cmath>

namespace {

const QString RC_PREFIX = QStringLiteral("/api/rentals/charges/");

// The texts may be empty but not null: `file` and `doc` are tested by reading their first
// character.
struct Extra
{
    // Also the source of the charge's and document's ids, so moving a charge to another lease
    // renames both.
    int lease; // its place among the demo leases
    const char *kind;
    const char *name;
    const char *amount;
    const char *share;
    const char *how; // "now": a separate document; "next": with the rent of `from`
    bool monthly;
    int from;      // months before this one that it starts from (or whose rent carries it)
    // Zero means stopped in this month, which is still billed, so a running charge needs a
    // negative value.
    int stop;      // months before this one that it stopped in; -1 while it runs
    const char *period;
    const char *file; // empty: no bill kept
    const char *doc;  // "", "draft" or "issued"
};

// A monthly municipal tax, a water bill stopped last month (its bill lost), an
// electricity bill on a separate draft document, one billed with last month's
// rent on an issued invoice, a shop's municipal tax and an office's water.
const Extra EXTRAS[] = {
    {0, "arnona", "ארנונה", "1240", "100", "next", true, 4, -1, "", "arnona-2026.pdf", ""},
    {1, "water", "מים", "320", "50", "next", true, 6, 1, "", "water-bill.pdf", ""},
    {4, "electricity", "חשמל", "486.20", "75", "now", false, 0, -1, "ספטמבר–אוקטובר", "electricity-bill.pdf", "draft"},
    {6, "electricity", "חשמל", "612", "66.67", "next", false, 1, -1, "יולי–אוגוסט", "hashmal.pdf", "issued"},
    {12, "arnona", "ארנונה", "3480", "100", "next", true, 2, -1, "", "", ""},
    {16, "water", "מים", "210", "100", "next", true, 3, 0, "", "mei-carmel.pdf", ""},
};

// Year-month text of fixed width sorts in time order ("2025-12" before "2026-01"). The month
// comparisons below are plain string comparisons and rely on this.
QString rcPeriod(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM"));
}

// The id comes from kind and lease alone, so two charges of one kind on the same lease would
// collide. Water on lease 1 gives "rcg-water-2" and electricity on lease 6 gives "rcg-elec-7"; the
// header's LOST_BILL and ISSUED_CHARGE repeat these ids and must change with the table.
QString rcId(const Extra &e)
{
    const QString kind = QString::fromLatin1(e.kind);
    return QStringLiteral("rcg-%1-%2").arg(kind == u"electricity" ? QStringLiteral("elec") : kind).arg(e.lease + 1);
}

// Shekels times a percentage is already a number of agorot, so it is rounded there and then
// divided by 100. 486.20 at 75 gives 36465 and "364.65"; 612 at 66.67 gives 40802.04, rounded to
// 40802, and "408.02".
QString rcDue(const Extra &e)
{
    const double due = std::round(QString::fromLatin1(e.amount).toDouble() * QString::fromLatin1(e.share).toDouble()) / 100.0;
    return QString::number(due, 'f', 2);
}

// Built afresh from the table row on each call, so the charge, its month row and the seeded
// document agree on id, status and amount. `thisMonth` must be the first of a month: two days are
// added to date the document on the 3rd. A draft has an empty number; the issued one on lease 6
// gets 30406.
QJsonObject rcDoc(const Extra &e, const QDate &thisMonth)
{
    const bool issued = QString::fromLatin1(e.doc) == u"issued";
    return QJsonObject{{"id", QStringLiteral("rcd-%1").arg(e.lease + 1)},
                       {"type", "tax_invoice"},
                       {"typeName", QStringLiteral("חשבונית מס")},
                       {"number", issued ? QString::number(30400 + e.lease) : QString()},
                       {"date", thisMonth.addMonths(-e.from).addDays(2).toString(Qt::ISODate)},
                       {"status", issued ? "issued" : "draft"},
                       {"amount", rcDue(e)}};
}

// Passes through demoLeaseShown, so the answer carries this month's rent and the days to the
// lease's end as the page's leases do.
QJsonObject rcLease(const QJsonObject &lease)
{
    return QJsonObject{{"rental", demoLeaseShown(lease, demoToday())}};
}

} // namespace

// The lease must already have its months with their statuses, because the charge rows are placed
// in those months and take their paid sum from them.
void addDemoRentalCharges(QJsonObject &lease, int index, const QDate &thisMonth)
{
    QJsonArray charges = lease.value("charges").toArray();
    QJsonArray months = lease.value("months").toArray();
    for (const Extra &e : EXTRAS) {
        if (e.lease != index)
            continue;
        const QString id = rcId(e);
        const QString from = rcPeriod(thisMonth.addMonths(-e.from));
        // An empty text stands for a charge that still runs.
        const QString until = e.stop < 0 ? QString() : rcPeriod(thisMonth.addMonths(-e.stop));
        const QString due = rcDue(e);
        QJsonObject charge{{"id", id},
                           {"kind", e.kind},
                           {"name", QString::fromUtf8(e.name)},
                           {"amount", e.amount},
                           {"share", e.share},
                           {"due", due},
                           {"periodText", QString::fromUtf8(e.period)},
                           {"how", e.how},
                           {"monthly", e.monthly},
                           {"month", from},
                           {"stoppedOn", until},
                           {"fileName", QString::fromUtf8(e.file)},
                           {"fileType", *e.file ? "application/pdf" : ""}};
        if (*e.doc)
            charge.insert("doc", rcDoc(e, thisMonth));
        charges.append(charge);
        for (int k = 0; k < months.size(); ++k) {
            QJsonObject m = months.at(k).toObject();
            const QString p = m.value("period").toString();
            // Both ends count. A monthly charge from 6 months back that stopped 1 month back has
            // rows in six months; a charge that is not monthly has one row, in its starting month.
            const bool billed = e.monthly ? p >= from && (until.isEmpty() || p <= until) : p == from;
            if (!billed)
                continue;
            const QString st = m.value("status").toString();
            // A charge is paid together with its month: "ok" and "slow" mean paid in full, and any
            // other status gives "0", even where part of the rent came in.
            QJsonObject row{{"id", id}, {"name", QString::fromUtf8(e.name)}, {"amount", due},
                            {"paid", st == u"ok" || st == u"slow" ? due : QStringLiteral("0")}};
            if (*e.doc)
                row.insert("doc", rcDoc(e, thisMonth));
            QJsonArray list = m.value("charges").toArray();
            list.append(row);
            m.insert("charges", list);
            // `m` is a copy, so the month has to be written back into the array.
            months[k] = m;
        }
    }
    // A lease without charges is left as it came, with no empty list added.
    if (!charges.isEmpty()) {
        lease.insert("charges", charges);
        lease.insert("months", months);
    }
}

QList<QJsonObject> demoRentalChargeDocs(const QDate &thisMonth)
{
    QList<QJsonObject> docs;
    for (const Extra &e : EXTRAS) {
        if (*e.doc)
            docs.append(rcDoc(e, thisMonth));
    }
    return docs;
}

// `seed` may be empty, and then no documents are put in place. The page callback is called again
// for each charge lookup, so it should return the page as it stands at that moment.
void DemoRentalCharges::install(TestServer &server, BusinessOf of, Page current, SeedDoc seed)
{
    businessOf = std::move(of);
    page = std::move(current);
    if (seed) {
        const QDate today = demoToday();
        const QDate thisMonth(today.year(), today.month(), 1);
        // Leases are in table order on this page, so a row's lease number indexes the array
        // directly to find the client's name.
        const QJsonArray leases = demoLandlordRentals(today).value("rentals").toArray();
        for (const Extra &e : EXTRAS) {
            if (!*e.doc)
                continue;
            const QJsonObject d = rcDoc(e, thisMonth);
            QJsonObject doc{{"id", d.value("id")},
                            {"type", "tax_invoice"},
                            {"status", d.value("status")},
                            {"clientId", demoTenantId(e.lease)},
                            {"clientName", leases.at(e.lease).toObject().value("clientName")},
                            {"currency", "ILS"},
                            {"currencyRate", "1"},
                            {"lang", "he"},
                            {"title", QString(QString::fromUtf8(e.name) + u' ' + QString::fromUtf8(e.period))},
                            {"notes", ""}};
            // A draft has no number, and the field is left out instead of being sent empty.
            if (!d.value("number").toString().isEmpty())
                doc.insert("number", d.value("number"));
            // The price is the tenant's share, not the whole bill, and is marked as already
            // including VAT.
            const QJsonArray lines{QJsonObject{{"description", QString::fromUtf8(e.name)},
                                               {"quantity", 1},
                                               {"unitPrice", rcDue(e)},
                                               {"priceIncludesVat", true},
                                               {"discountPct", 0},
                                               {"vatKind", "standard"}}};
            seed(QString::fromLatin1(DemoService::LANDLORD_BUSINESS), doc, lines);
        }
    }
    server.also("POST", "/api/rentals/*",
                [this](const RecordedRequest &r) -> std::optional<ScriptedReply> { return write(r, true); });
    server.also("DELETE", "/api/rentals/*",
                [this](const RecordedRequest &r) -> std::optional<ScriptedReply> { return write(r, false); });
    server.also("GET", "/api/rentals/*", [this](const RecordedRequest &r) { return file(r); });
}

// With nothing stopped or deleted the page goes back unchanged; otherwise each lease passes
// through apply.
QJsonObject DemoRentalCharges::overlay(QJsonObject p) const
{
    if (stopped.isEmpty() && deleted.isEmpty())
        return p;
    QJsonArray list = p.value("rentals").toArray();
    for (int i = 0; i < list.size(); ++i)
        list[i] = apply(list.at(i).toObject());
    p.insert("rentals", list);
    return p;
}

// Takes a copy, so the caller's lease keeps its rows. Applying it twice gives the same result,
// which write depends on.
QJsonObject DemoRentalCharges::apply(QJsonObject lease) const
{
    if (stopped.isEmpty() && deleted.isEmpty())
        return lease;
    QJsonArray charges = lease.value("charges").toArray();
    // For a deleted charge the value is an empty text, which marks all its month rows for removal.
    QHash<QString, QString> until; // of the stopped charges here: their month rows end there
    // Goes backwards because removeAt shifts the later entries down.
    for (int k = charges.size() - 1; k >= 0; --k) {
        QJsonObject c = charges.at(k).toObject();
        const QString id = c.value("id").toString();
        // Tested before the stops, so a charge first stopped and then deleted disappears.
        if (deleted.contains(id)) {
            charges.removeAt(k);
            until.insert(id, QString());
        } else if (stopped.contains(id)) {
            c.insert("stoppedOn", stopped.value(id));
            charges[k] = c;
            until.insert(id, stopped.value(id));
        }
    }
    if (until.isEmpty())
        return lease;
    lease.insert("charges", charges);
    QJsonArray months = lease.value("months").toArray();
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        const QString period = m.value("period").toString();
        QJsonArray rows = m.value("charges").toArray();
        for (int j = rows.size() - 1; j >= 0; --j) {
            const QString id = rows.at(j).toObject().value("id").toString();
            // The month of the stop keeps its row: a charge stopped in "2026-05" loses "2026-06"
            // and later. A deleted charge loses its rows in past months too.
            if (until.contains(id) && (until.value(id).isEmpty() || period > until.value(id)))
                rows.removeAt(j);
        }
        m.insert("charges", rows);
        months[k] = m;
    }
    lease.insert("months", months);
    return lease;
}

// The id is cut at the first slash before percent-decoding, so an encoded slash stays inside it.
// "/api/rentals/charges/rcg-elec-5/stop" gives "rcg-elec-5".
QString DemoRentalCharges::chargeIdOf(const RecordedRequest &request) const
{
    const QString path = QString::fromUtf8(request.path());
    if (!path.startsWith(RC_PREFIX))
        return QString();
    return QUrl::fromPercentEncoding(path.mid(RC_PREFIX.size()).section(u'/', 0, 0).toUtf8());
}

// Searches the page with the changes applied: a deleted charge is not found, and one stopped
// earlier comes back with its `stoppedOn` filled.
std::optional<std::pair<QJsonObject, QJsonObject>> DemoRentalCharges::find(const QString &chargeId) const
{
    for (const QJsonValue &v : overlay(page()).value("rentals").toArray()) {
        const QJsonObject lease = v.toObject();
        for (const QJsonValue &c : lease.value("charges").toArray()) {
            if (c.toObject().value("id").toString() == chargeId)
                return std::pair{lease, c.toObject()};
        }
    }
    return std::nullopt;
}

std::optional<ScriptedReply> DemoRentalCharges::write(const RecordedRequest &request, bool stopping)
{
    if (businessOf(request) != QLatin1String(DemoService::LANDLORD_BUSINESS))
        return std::nullopt;
    // Means something only once the prefix is confirmed in `asked`; until then it may be a slice
    // of some other path.
    const QString rest = QString::fromUtf8(request.path()).mid(RC_PREFIX.size());
    // A stop is exactly "<id>/stop" and a deletion a bare id, so deeper paths are not taken.
    const bool asked = request.path().startsWith(RC_PREFIX.toUtf8())
                       && (stopping ? rest.endsWith(u"/stop") && rest.count(u'/') == 1 : !rest.contains(u'/'));
    if (!asked || rest == u"read")
        return std::nullopt;
    const QString id = chargeIdOf(request);
    const auto found = find(id);
    if (!found)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("החיוב לא נמצא."));
    const QJsonObject &charge = found->second;
    if (stopping) {
        if (!charge.value("monthly").toBool())
            return ScriptedReply::error(409, QStringLiteral("not_monthly"), QStringLiteral("רק חיוב חודשי אפשר להפסיק."));
        if (!charge.value("stoppedOn").toString().isEmpty())
            return ScriptedReply::error(409, QStringLiteral("already_stopped"), QStringLiteral("החיוב כבר הופסק."));
        // Stops in the current month, whose row therefore stays on the lease.
        stopped.insert(id, rcPeriod(demoToday()));
    } else {
        // Only an issued document blocks the deletion; a charge on a draft can be deleted.
        if (charge.value("doc").toObject().value("status").toString() == u"issued")
            return ScriptedReply::error(409, QStringLiteral("charge_billed"),
                                        QStringLiteral("החיוב כבר נכלל בחשבונית שהופקה, ואי אפשר למחוק אותו."));
        deleted.insert(id);
    }
    // The lease was found before this change was recorded, so it goes through apply again to show
    // it.
    return ScriptedReply::json(200, rcLease(apply(found->first)));
}

std::optional<ScriptedReply> DemoRentalCharges::file(const RecordedRequest &request)
{
    const QString rest = QString::fromUtf8(request.path()).mid(RC_PREFIX.size());
    if (businessOf(request) != QLatin1String(DemoService::LANDLORD_BUSINESS)
        || !request.path().startsWith(RC_PREFIX.toUtf8()) || !rest.endsWith(u"/file") || rest.count(u'/') != 1)
        return std::nullopt;
    const QString id = chargeIdOf(request);
    const auto found = find(id);
    const QString name = found ? found->second.value("fileName").toString() : QString();
    // An unknown charge, one with no bill and the lost bill give the same answer, though the lost
    // one still shows its file name on the lease.
    if (name.isEmpty() || id == QLatin1String(LOST_BILL))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הקובץ לא נמצא."));
    // No bill is stored: the PDF is made on request from the charge's name.
    return ScriptedReply::bytes(200, DemoPages::samplePdf(found->second.value("name").toString()), "application/pdf");
}
