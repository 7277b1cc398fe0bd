// The demo law office's case work: hours and costs written by hand, files kept
// on a case, the client's private link, bills that open drafts, the details'
// switches and the office's lawyers; the clients the cases name.

#include "tests/server/DemoCases.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoSettle.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

ScriptedReply workRefused(const QString &text)
{
    return ScriptedReply::error(422, QStringLiteral("invalid"), text);
}

// Pairs of id and name. The first row is also what workerName falls back to.
const char16_t *const LAWYERS[][2] = {
    {u"u-law-1", u"עו״ד שחר"}, {u"u-law-2", u"עו״ד נועה בן דוד"}, {u"u-law-3", u"עו״ד איתי רז"}};

// An empty or unknown id gets the first lawyer's name, so a time entry is written with a name even
// when the request sends no worker.
QString workerName(const QString &id)
{
    for (const auto &l : LAWYERS) {
        if (id == QString::fromUtf16(l[0]))
            return QString::fromUtf16(l[1]);
    }
    return QString::fromUtf16(LAWYERS[0][1]);
}

// A percent case's fee of the compensation the sheet sends. Not given when none is
// sent, when the case's fee is not a percent, or when only costs are refunded; bad
// for an amount that is not a number of 0 or more.
struct PercentBill
{
    // Both flags stay false when the bill has no percent part. When bad is set, given is set as
    // well and fee keeps its defaults, so bad has to be checked before the fee is used.
    bool given = false;
    bool bad = false;
    DemoSettle::Fee fee;
};

// The last argument is what earlier documents already took of the percent fee; it goes to
// percentFeeLess together with the compensation.
PercentBill percentBill(const QJsonObject &lcase, const QJsonObject &body, const QString &mode, double taken)
{
    PercentBill bill;
    // The amount is expected as a JSON string: a JSON number reads as empty text here and counts
    // as no compensation sent.
    const QString text = body.value("compensation").toString().trimmed();
    if (text.isEmpty() || mode == u"costs" || lcase.value("feeKind").toString() != u"percent")
        return bill;
    bool ok = false;
    const double compensation = std::round(text.toDouble(&ok) * 100) / 100;
    bill.given = true;
    bill.bad = !ok || !std::isfinite(compensation) || compensation < 0;
    if (!bill.bad)
        bill.fee = DemoSettle::percentFeeLess(lcase, compensation, taken);
    return bill;
}

// The fee's line of a percent case: the percent of the compensation, or the agreement's minimum.
QJsonObject percentLine(const QJsonObject &lcase, const DemoSettle::Fee &fee)
{
    // The title names the percent only when the percent set the fee; when the agreement's minimum
    // was used, naming it would not explain the amount on the line.
    const QString title = fee.minUsed ? QStringLiteral("שכר טרחה (מינימום לפי ההסכם)")
                                      : QStringLiteral("שכר טרחה (%1% מהפיצוי)").arg(lcase.value("percent").toString());
    // The unit price is the fee before VAT, unlike the hours line in bill, which is marked as
    // including it. A fee with no VAT makes the line exempt.
    return QJsonObject{{"description", title}, {"quantity", 1}, {"unitPrice", QString::number(fee.fee, 'f', 2)},
                       {"discountPct", 0}, {"vatKind", fee.vat > 0 ? "standard" : "exempt"}};
}

} // namespace

// Made from the position alone, so the same index gives the same number each time: 1 gives prefix
// 053 and 1235678. The prefix digit runs from 2 to 8 and then repeats, while the rest keeps
// growing.
QString DemoCases::clientPhone(int i)
{
    return QStringLiteral("05%1-%2").arg(2 + i % 7).arg(1234567 + 1111 * i);
}

QList<QJsonObject> DemoCases::seededClients() const
{
    QList<QJsonObject> out;
    QSet<QString> seen;
    // Walked by index because the phone comes from the position of the client's first case. A
    // client with cases at 0 and 3 is listed once, with the name and phone of case 0; cases
    // without a client id are skipped.
    for (int i = 0; i < cases.size(); ++i) {
        const QJsonObject &c = cases.at(i);
        const QString id = c.value("clientId").toString();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        out.append(QJsonObject{{"id", id}, {"name", c.value("clientName")}, {"phone", clientPhone(i)}});
    }
    // A client whose case is still to open, and one the office no longer works for.
    out.append(QJsonObject{{"id", "c-law-new"}, {"name", QStringLiteral("עיריית חולון")}});
    out.append(QJsonObject{{"id", "c-law-old"}, {"name", QStringLiteral("ליאור שגיא")}, {"status", "archived"}});
    return out;
}

// Cases hold their own copy of the client's name, so a rename has to be written into each case of
// that client.
void DemoCases::renameClient(const QString &clientId, const QString &name)
{
    for (QJsonObject &c : cases) {
        if (c.value("clientId").toString() == clientId)
            c.insert("clientName", name);
    }
}

QSet<QString> DemoCases::clientIds() const
{
    QSet<QString> ids;
    for (const QJsonObject &c : cases)
        ids.insert(c.value("clientId").toString());
    return ids;
}

void DemoCases::installWork(TestServer &server)
{
    // Answers with the list that workerName reads, so the name offered for an id is the one a new
    // time entry gets.
    server.also("GET", "/api/cases/lawyers", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (businessOf(r) != QLatin1String(LAW_BUSINESS))
            return std::nullopt;
        QJsonArray list;
        for (const auto &l : LAWYERS)
            list.append(QJsonObject{{"id", QString::fromUtf16(l[0])}, {"name", QString::fromUtf16(l[1])}});
        return ScriptedReply::json(200, QJsonObject{{"lawyers", list}});
    });
    server.also("DELETE", "/api/case-files/*",
                [this](const RecordedRequest &r) { return removeEntry(r, "/api/case-files/", "files"); });
}

// i is the position of the case in cases, negative when there is none. A PUT for a missing case is
// answered with 404 here, while the two-part paths return nothing and leave the request to other
// handlers.
std::optional<ScriptedReply> DemoCases::workRoute(const RecordedRequest &request, const QString &id, int i,
                                                  const QStringList &parts)
{
    const QString method = QString::fromLatin1(request.method);
    if (parts.size() == 1 && method == u"PUT")
        return i < 0 ? std::optional(ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התיק לא נמצא.")))
                     : std::optional(saveDetails(request, i));
    if (parts.size() != 2 || i < 0)
        return std::nullopt;
    const QString what = parts[1];
    if (method == u"POST" && what == u"time")
        return addTime(request, i);
    if (method == u"POST" && what == u"expenses")
        return addCost(request, i);
    if (method == u"POST" && what == u"files")
        return addFile(request, i);
    if (method == u"POST" && what == u"bill")
        return bill(request, i);
    if (what == u"link" && method == u"POST") {
        // This one case is always refused, before anything is changed, which gives the demo a link
        // request that fails.
        if (id == u"case-13")
            return workRefused(QStringLiteral("לא ניתן ליצור קישור לתיק הזה."));
        // The expiry follows the demo's clock, while the token below takes the real one. The
        // counter at the token's end still changes when two links are made within the same
        // millisecond. The case keeps just the expiry, not the token.
        const QString until = demoNow().addDays(30).toString(Qt::ISODate);
        cases[i].insert("linkUntil", until);
        const QString token = QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000007, 36) + QString::number(nextId++);
        return ScriptedReply::json(200, QJsonObject{{"url", QString(QStringLiteral("https://pelvo.example/c/") + token)}, {"until", until}});
    }
    if (what == u"link" && method == u"DELETE") {
        // Emptied rather than removed: an empty linkUntil stands for no link.
        cases[i].insert("linkUntil", QString());
        return ScriptedReply::json(200, reply(id));
    }
    return std::nullopt;
}

ScriptedReply DemoCases::addTime(const RecordedRequest &request, int i)
{
    const QJsonObject body = request.json();
    const QString caseId = cases[i].value("id").toString();
    // Text that is not a number reads as 0 and is refused together with zero and negative hours.
    const double hours = body.value("hours").toString().toDouble();
    if (hours <= 0)
        return workRefused(QStringLiteral("יש לכתוב כמה שעות."));
    // Rounded up to the case's six-minute units.
    const double billed = std::ceil(hours * 10 - 1e-9) / 10;
    const double rate = cases[i].value("rate").toString().toDouble();
    const QString id = QStringLiteral("t-hand-%1").arg(nextId++);
    const QString who = body.value("workerId").toString();
    QJsonArray time = cases[i].value("time").toArray();
    // New entries go to the front of the list. The state open, with no docId, is what bill and
    // markBilled look for when they collect hours.
    time.prepend(QJsonObject{{"id", id},
                             {"date", body.value("date").toString(demoToday().toString(Qt::ISODate))},
                             {"hours", QString::number(billed, 'f', 1)},
                             {"rate", cases[i].value("rate").toString()},
                             {"amount", QString::number(rate * billed, 'f', 2)},
                             {"description", body.value("description").toString()},
                             {"state", "open"},
                             {"workerId", who},
                             {"worker", workerName(who)}});
    cases[i].insert("time", time);
    // The fee is updated before reply is called, so the answer is made from the case with the new
    // entry already in it.
    addFee(i, rate * billed);
    return ScriptedReply::json(200, reply(caseId));
}

ScriptedReply DemoCases::addCost(const RecordedRequest &request, int i)
{
    const QJsonObject body = request.json();
    const QString caseId = cases[i].value("id").toString();
    // Parsed for the check and for the totals; the entry itself keeps the text as sent.
    const double amount = body.value("amount").toString().toDouble();
    if (amount <= 0)
        return workRefused(QStringLiteral("יש לכתוב סכום."));
    const QString id = QStringLiteral("x-hand-%1").arg(nextId++);
    QJsonArray costs = cases[i].value("expenses").toArray();
    // The clientName flag decides later which draft takes the cost: bill puts it on the receipt
    // when true and on the fee document when false.
    costs.append(QJsonObject{{"id", id},
                             {"kind", body.value("kind").toString()},
                             {"description", body.value("description").toString()},
                             {"amount", body.value("amount").toString()},
                             {"date", body.value("spentOn").toString()},
                             {"clientName", body.value("clientName").toBool()},
                             {"state", "open"},
                             {"voucher", body.value("voucher").toString()}});
    cases[i].insert("expenses", costs);
    // In the client's name it waits for a receipt; in the office's it joins the fee, with VAT.
    if (body.value("clientName").toBool())
        addCosts(i, amount);
    else
        addFee(i, amount);
    // The new cost's id goes back with the case, so a file can then be sent for it through the
    // expense parameter of addFile.
    QJsonObject answer = reply(caseId);
    answer.insert("expenseId", id);
    return ScriptedReply::json(200, answer);
}

ScriptedReply DemoCases::addFile(const RecordedRequest &request, int i)
{
    // The name and the cost come in the query because the request body is the file itself. Its
    // bytes are not kept in the case, just their count.
    const QString name = request.queryItem(QStringLiteral("name"));
    if (name.isEmpty())
        return workRefused(QStringLiteral("חסר שם לקובץ."));
    // Any file whose name starts with this word is refused, which lets an upload failure be
    // produced on purpose.
    if (name.startsWith(u"refuse"))
        return workRefused(QStringLiteral("השרת לא קיבל את הקובץ."));
    const QString expense = request.queryItem(QStringLiteral("expense"));
    const QJsonObject file{{"id", QStringLiteral("f-up-%1").arg(nextId++)},
                           {"name", name},
                           {"contentType", QString::fromLatin1(request.header("content-type"))},
                           {"size", qint64(request.body.size())},
                           {"expenseId", expense}};
    QJsonArray files = cases[i].value("files").toArray();
    files.append(file);
    cases[i].insert("files", files);
    // The link is kept on both sides: the file names its cost, and the cost gets the file's id. A
    // second file for the same cost replaces that id, and an unknown cost id changes no cost
    // though the file is still listed.
    if (!expense.isEmpty()) {
        QJsonArray costs = cases[i].value("expenses").toArray();
        for (int c = 0; c < costs.size(); ++c) {
            // Reading from a JSON array gives a copy, so the changed cost goes back into the array
            // and the array back into the case; without both steps the link would be lost.
            QJsonObject o = costs[c].toObject();
            if (o.value("id").toString() == expense) {
                o.insert("fileId", file.value("id"));
                costs[c] = o;
            }
        }
        cases[i].insert("expenses", costs);
    }
    return ScriptedReply::json(200, QJsonObject{{"file", file}});
}

// Turns what waits on the case into drafts. Mode costs makes just the receipt for the client's
// costs, demand just a payment demand for the fee, and another mode makes both where there is
// something to bill. Every refusal comes before the first draft is made, so a refused request
// leaves the case unchanged.
ScriptedReply DemoCases::bill(const RecordedRequest &request, int i)
{
    const QJsonObject body = request.json();
    const QString mode = body.value("mode").toString();
    const QString caseId = cases[i].value("id").toString();
    const QString client = cases[i].value("clientId").toString();
    const auto business = businessOf(request).value_or(QString());
    const double vatRate = QString::fromLatin1(DemoDrafts::VAT_RATE).toDouble();
    const auto cents = [](double v) { return std::round(v * 100) / 100; };
    // A reference into the stored case: the inserts below change the case itself.
    QJsonObject &c = cases[i];

    // What waits to be billed: the fee (hours, ready milestones and the office's
    // costs, VAT included) and the client's costs, refunded without VAT.
    QJsonArray officeLines;
    QJsonArray clientLines;
    double officeNet = 0;
    double officeVat = 0;
    double clientTotal = 0;
    for (const QJsonValue &v : c.value("expenses").toArray()) {
        const QJsonObject o = v.toObject();
        // Costs already on a draft have another state and are passed over, so they are not billed
        // twice.
        if (o.value("state").toString() != u"open")
            continue;
        const double amount = o.value("amount").toString().toDouble();
        QString label = o.value("description").toString();
        if (!o.value("voucher").toString().isEmpty())
            label += QStringLiteral(" · שובר ") + o.value("voucher").toString();
        if (o.value("clientName").toBool()) {
            clientTotal += amount;
            clientLines.append(QJsonObject{{"description", label}, {"quantity", 1}, {"unitPrice", o.value("amount")},
                                           {"discountPct", 0}, {"vatKind", "exempt"}});
        } else {
            officeNet += amount;
            // VAT is rounded for each cost separately, and the sum of the rounded amounts is what
            // gets subtracted from the unbilled fee below.
            officeVat += cents(amount * vatRate);
            officeLines.append(QJsonObject{{"description", label}, {"quantity", 1}, {"unitPrice", o.value("amount")},
                                           {"discountPct", 0}, {"vatKind", "standard"}});
        }
    }
    double hours = 0;
    for (const QJsonValue &v : c.value("time").toArray()) {
        // Only what no draft holds: a held entry is billed by its own draft.
        const QJsonObject t = v.toObject();
        // These hours serve the line's title alone; the price comes from the unbilled total.
        if (t.value("state").toString() == u"open" && t.value("docId").toString().isEmpty())
            hours += t.value("hours").toString().toDouble();
    }
    const double unbilled = c.value("unbilled").toString().toDouble();
    // A percent case billed for compensation received takes its percent of it; else
    // the hours' and milestones' part of the fee, as the editor computes a price that
    // includes VAT.
    const PercentBill percent = percentBill(c, body, mode, percentTaken(c, held(), true));
    if (percent.bad)
        return workRefused(QStringLiteral("סכום הפיצוי צריך להיות מספר, אפס או יותר."));
    // The unbilled total includes the office's costs with their VAT, so they are taken out to
    // leave the hours and milestones. With a VAT rate of 0.18, 1298 unbilled and one office cost
    // of 100, this leaves 1298 - 100 - 18 = 1180, which is 1000 net and 180 VAT, and the total
    // comes back to 1298.
    const double feeGross = percent.given ? 0 : std::max(0.0, cents(unbilled - officeNet - officeVat));
    const double feeNet = percent.given ? percent.fee.fee : cents(feeGross / (1 + vatRate));
    const double feeVat = percent.given ? percent.fee.vat : cents(feeNet * vatRate);
    const double feeTotal = feeNet + feeVat + officeNet + officeVat;
    // Half an agora is the threshold here and below, so a remainder left by floating-point
    // arithmetic does not produce a document or a line of 0.00.
    const bool fee = mode != u"costs" && feeTotal > 0.005;
    const bool refund = mode != u"demand" && clientTotal > 0.005;
    if (!fee && !refund)
        return workRefused(QStringLiteral("אין בתיק מה לחייב."));

    // With no fee to bill the limit passed is 0, so a withheld amount sent in mode paid is refused
    // instead of being dropped.
    const std::optional<double> withholding = withheldOf(body, mode, fee ? feeTotal : 0);
    if (!withholding)
        return workRefused(QStringLiteral("הניכוי במקור צריך להיות סכום שאינו עולה על שכר הטרחה."));
    const QString paidDate = body.value("paidDate").toString(demoToday().toString(Qt::ISODate));
    const QString method = body.value("methodKey").toString(QStringLiteral("transfer"));
    const auto payment = [&](double amount, double withheld = 0) {
        static const char16_t *const NAMES[][2] = {{u"transfer", u"העברה בנקאית"}, {u"cheque", u"המחאה"},
                                                   {u"cash", u"מזומן"},          {u"card", u"כרטיס אשראי"},
                                                   {u"other", u"אחר"}};
        // Starts as the last row's name, which a method missing from the table keeps. The row
        // written still carries the method key as sent.
        QString name = QString::fromUtf16(NAMES[4][1]);
        for (const auto &n : NAMES) {
            if (method == QString::fromUtf16(n[0]))
                name = QString::fromUtf16(n[1]);
        }
        // What the client withheld at source is its own row: the fee is paid in full
        // by the money and the tax together.
        QJsonArray rows;
        // A payment of 1180 with 50 withheld gives rows of 1130.00 and 50.00, which add up to the
        // document's total. If everything was withheld, the tax row stands alone.
        if (amount - withheld > 0.005)
            rows.append(QJsonObject{{"methodKey", method}, {"methodName", name},
                                    {"amount", QString::number(amount - withheld, 'f', 2)}, {"paidDate", paidDate}});
        if (withheld > 0.005)
            rows.append(QJsonObject{{"methodKey", DEMO_WITHHOLDING_METHOD}, {"methodName", demoWithholdingName()},
                                    {"amount", QString::number(withheld, 'f', 2)}, {"paidDate", paidDate}});
        return rows;
    };
    QJsonArray docs;
    QJsonArray listed = c.value("documents").toArray();
    // Makes one draft: hands it to seedDraft when that is set, notes its id for the answer and
    // adds a row to the case's documents. The row has an empty number, and it reaches the case
    // only when listed is written back near the end.
    const auto make = [&](const char *type, const QString &typeName, const QJsonArray &lines, double total,
                          const QJsonArray &payments, const QString &notes) {
        const QString id = QStringLiteral("d-bill-%1").arg(nextId++);
        const QJsonObject doc{{"id", id},          {"type", type},       {"status", "draft"}, {"clientId", client},
                              {"clientName", c.value("clientName")}, {"currency", "ILS"}, {"currencyRate", "1"},
                              {"lang", "he"},      {"title", c.value("name")}, {"notes", notes}};
        if (seedDraft)
            seedDraft(business, doc, lines, payments);
        docs.append(QJsonObject{{"id", id}});
        listed.append(QJsonObject{{"id", id},     {"type", type},       {"typeName", typeName},
                                  {"number", ""}, {"date", demoToday().toString(Qt::ISODate)},
                                  {"status", "draft"}, {"total", QString::number(total, 'f', 2)}, {"open", "0"}});
        return id;
    };

    QString feeDoc;
    if (fee) {
        QJsonArray lines;
        // The percent line and the hours line exclude each other, since feeGross is 0 whenever
        // compensation was given. The office's costs follow whichever is there.
        if (percent.given && percent.fee.fee > 0.005)
            lines.append(percentLine(c, percent.fee));
        if (feeGross > 0.005) {
            const QString title = hours > 0 ? QStringLiteral("שכר טרחה (%1 שעות)").arg(QString::number(hours, 'g', 6)) : QStringLiteral("שכר טרחה");
            lines.append(QJsonObject{{"description", title}, {"quantity", 1}, {"unitPrice", QString::number(feeGross, 'f', 2)},
                                     {"priceIncludesVat", true}, {"discountPct", 0}, {"vatKind", "standard"}});
        }
        for (const QJsonValue &l : officeLines)
            lines.append(l);
        // A demand lists the costs to refund in its notes; they are receipted once paid.
        QString notes;
        // Without this note the client would not see these costs on the demand, because no receipt
        // is made in this mode and they stay open on the case.
        if (mode == u"demand" && clientTotal > 0.005) {
            QStringList parts;
            for (const QJsonValue &l : clientLines)
                parts.append(l.toObject().value("description").toString() + QStringLiteral(": ₪")
                             + l.toObject().value("unitPrice").toString());
            notes = QStringLiteral("נספח החזר אגרות (ללא מע״מ): ") + parts.join(QStringLiteral("; "));
        }
        const bool demand = mode == u"demand";
        // A demand is a proforma with no payment rows; otherwise the fee is taken as paid and the
        // document carries its payments, the withheld tax among them.
        feeDoc = make(demand ? "proforma" : "tax_receipt",
                      demand ? QStringLiteral("חשבון עסקה") : QStringLiteral("חשבונית מס קבלה"), lines, feeTotal,
                      demand ? QJsonArray() : payment(feeTotal, *withholding), notes);
    }
    QString receiptDoc;
    // The client's costs get a receipt of their own, apart from the fee, and nothing is withheld
    // from it.
    if (refund)
        receiptDoc = make("receipt", QStringLiteral("קבלה"), clientLines, clientTotal, payment(clientTotal), QString());

    // What the drafts took is theirs now: it is not billed again.
    markBilled(i, feeDoc, receiptDoc);
    // Remembered with its document so that percentTaken can subtract this fee from the next
    // percent bill for as long as the document stands.
    if (!feeDoc.isEmpty() && percent.given && percent.fee.fee > 0.005) {
        QJsonArray taken = c.value("percentBills").toArray();
        taken.append(QJsonObject{{"docId", feeDoc}, {"fee", QString::number(percent.fee.fee, 'f', 2)}});
        c.insert("percentBills", taken);
    }
    // Takes the receipted amount back out of what addCost added for costs in the client's name.
    if (refund)
        addCosts(i, -clientTotal);
    c.insert("documents", listed);
    // A late case stays late: a new draft does not hide that an earlier bill is overdue.
    if (c.value("status").toString() != u"late")
        c.insert("status", "draft");
    QJsonObject answer = reply(caseId);
    // Under this key the answer carries just the ids of the drafts made now, not the case's whole
    // list.
    answer.insert("documents", docs);
    return ScriptedReply::json(200, answer);
}

// Adds up the percent fees earlier documents took and still hold. With one bill of 3000 standing
// and one of 2000 voided the answer is 3000; a last settlement whose fee document stands adds its
// own fee when withSettlement is true.
double DemoCases::percentTaken(const QJsonObject &c, const Held &books, bool withSettlement) const
{
    // A fee document takes its share while it stands: a draft deleted, or a document
    // voided, cancelled or credited, gives it back.
    const auto stands = [&books](const QString &id) {
        // A document missing from the books counts as deleted, and one with an entry in creditOf
        // as credited; neither holds its share any longer.
        const auto held = books.byId.constFind(id);
        if (held == books.byId.cend() || books.creditOf.contains(id))
            return false;
        const QString status = held->value("status").toString();
        return status != u"cancelled" && status != u"voided";
    };
    double taken = 0;
    for (const QJsonValue &v : c.value("percentBills").toArray()) {
        if (stands(v.toObject().value("docId").toString()))
            taken += v.toObject().value("fee").toString().toDouble();
    }
    const QJsonObject last = c.value("settle").toObject().value("last").toObject();
    if (withSettlement && !last.isEmpty() && stands(last.value("feeDocId").toString()))
        taken += last.value("fee").toString().toDouble();
    return taken;
}

// Zero means nothing is withheld, while an empty optional means the amount is refused, so callers
// must tell the two apart. For a fee of 1180 the text 1180 is accepted and 1180.01 is refused, as
// are negative amounts and text that is not a number.
std::optional<double> DemoCases::withheldOf(const QJsonObject &body, const QString &mode, double fee)
{
    // Tax is withheld from a fee paid: the sheet sends the amount whatever the mode,
    // and only a payment of the fee carries it.
    const QString text = body.value("withholding").toString().trimmed();
    if (text.isEmpty() || mode != u"paid")
        return 0.0;
    bool ok = false;
    const double amount = std::round(text.toDouble(&ok) * 100) / 100;
    if (!ok || !std::isfinite(amount) || amount < 0 || amount > fee + 0.005)
        return std::nullopt;
    return amount;
}

// Moves what the new drafts took out of reach of the next bill. An empty id means that draft was
// not made, and the items it would have held stay as they are.
void DemoCases::markBilled(int i, const QString &feeDoc, const QString &receiptDoc)
{
    QJsonObject &c = cases[i];
    if (!feeDoc.isEmpty()) {
        QJsonArray time = c.value("time").toArray();
        for (int k = 0; k < time.size(); ++k) {
            QJsonObject t = time[k].toObject();
            // The same test bill uses to count hours, so the entries marked are the ones named in
            // the title; an open entry that already has a docId belongs to another draft.
            if (t.value("state").toString() == u"open" && t.value("docId").toString().isEmpty()) {
                t.insert("state", "draft"); // billed once its document is issued
                t.insert("docId", feeDoc);
                time[k] = t;
            }
        }
        c.insert("time", time);
        QJsonArray steps = c.value("milestones").toArray();
        for (int k = 0; k < steps.size(); ++k) {
            QJsonObject s = steps[k].toObject();
            // Milestones in another state, such as future, are left for a later bill.
            if (s.value("state").toString() == u"ready") {
                s.insert("state", "draft");
                s.insert("docId", feeDoc);
                steps[k] = s;
            }
        }
        c.insert("milestones", steps);
        // The fee document took the whole unbilled amount, so counting starts again from zero.
        c.insert("unbilled", "0.00");
    }
    QJsonArray costs = c.value("expenses").toArray();
    for (int k = 0; k < costs.size(); ++k) {
        QJsonObject o = costs[k].toObject();
        if (o.value("state").toString() != u"open")
            continue;
        // Each cost follows the document that lists it. After a demand the client's costs stay
        // open because there is no receipt, and after a bill for costs alone the office's costs
        // stay open.
        const QString doc = o.value("clientName").toBool() ? receiptDoc : feeDoc;
        if (doc.isEmpty())
            continue;
        o.insert("state", "draft");
        o.insert("docId", doc);
        costs[k] = o;
    }
    c.insert("expenses", costs);
}

ScriptedReply DemoCases::saveDetails(const RecordedRequest &request, int i)
{
    const QJsonObject body = request.json();
    if (body.value("name").toString().trimmed().isEmpty())
        return workRefused(QStringLiteral("לתיק צריך שם."));
    // A switch the body leaves out keeps its value here, unlike in writeCase, where a missing key
    // is removed.
    for (const char *flag : {"remind", "trustOn", "pageTrust"}) {
        if (body.contains(QLatin1String(flag)))
            cases[i].insert(QLatin1String(flag), body.value(QLatin1String(flag)).toBool());
    }
    return ScriptedReply::json(200, reply(cases[i].value("id").toString()));
}
