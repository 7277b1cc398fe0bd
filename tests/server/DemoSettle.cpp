/*
 * Works out and records the compensation settlement of percent cases, on JSON case objects in a
 * list owned elsewhere. Installing it keeps a pointer to that list, adds the money of one case
 * that will be refused, gives the percent cases their preview and registers one route. A settle
 * request goes from route to settle, which refreshes the preview, reads the case through the
 * caller's reading, then refuses or writes the moves, expenses, drafts and report entry and
 * refreshes once more. The preview is derived from the trust moves, so code that changes them has
 * to call refresh afterwards.
 */
#include "tests/server/DemoSettle.h"

#include "tests/server/DemoCases.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr double VAT_PERCENT = 18;

QString sum2(double value)
{
    return QString::number(value, 'f', 2);
}

// Rounds to whole hundredths, halves away from zero, so that a fee and its VAT are payable amounts
// before they are added or subtracted: 1234.567 becomes 1234.57.
double cents(double value)
{
    return std::round(value * 100) / 100;
}

// Reads an amount whether the JSON holds it as text or as a number; a missing value or text that
// is not a number counts as 0.
double num(const QJsonValue &v)
{
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

// Picks the deposits a settlement may still draw on. Once settle marks a deposit settled it no
// longer matches, which is what takes it out of the next preview.
bool compensationIn(const QJsonObject &mv)
{
    return mv.value("kind").toString() == u"deposit" && mv.value("purpose").toString() == u"compensation"
           && !mv.value("settled").toBool() && !mv.value("reversed").toBool();
}

} // namespace

// The list is kept by address and the handler holds a shared pointer to this object. So the list
// has to outlive the handler, and the object must already be owned by a shared_ptr when this runs,
// or shared_from_this throws.
void DemoSettle::install(TestServer &server, BusinessOf of, QList<QJsonObject> &list, Reading reading, const QString &lawBusiness,
                         SeedDraft seed)
{
    businessOf = std::move(of);
    cases = &list;
    read = std::move(reading);
    law = lawBusiness;
    seedDraft = std::move(seed);
    for (QJsonObject &c : *cases) {
        // Orit Nahum's compensation came in below the agreement's minimum fee.
        if (c.value("id").toString() == u"case-11") {
            // The balance, its split by purpose and the deposit tell the same 12,000. At 20 % the
            // fee would be 2,400, so the 15,000 minimum is used; with 2,700 VAT, for an office
            // that is not exempt, it comes to 17,700 and leaves the client at -5,700 before costs.
            c.insert("trustOn", true);
            c.insert("percentMin", "15000");
            c.insert("trust", "12000.00");
            c.insert("trustBy", QJsonObject{{"compensation", "12000.00"}});
            c.insert("trustMoves", QJsonArray{QJsonObject{
                                       {"id", "m-111"}, {"kind", "deposit"}, {"sign", 1}, {"amount", "12000.00"},
                                       {"date", demoToday().addDays(-6).toString(Qt::ISODate)},
                                       {"party", QStringLiteral("הכשרה חברה לביטוח")}, {"purpose", "compensation"},
                                       {"balance", "12000.00"}}});
            c.insert("agreementFile", QJsonObject{{"id", "f-agree-11"},
                                                  {"name", QStringLiteral("הסכם שכר טרחה - נחום.pdf")},
                                                  {"contentType", "application/pdf"},
                                                  {"size", 52110}});
        }
        refresh(c);
    }
    server.also("*", "/api/cases/*", [this, keep = shared_from_this()](const RecordedRequest &r) { return route(r); });
}

double DemoSettle::pendingOut(const QJsonObject &c, const QString &purpose)
{
    double out = 0;
    for (const QJsonValue &v : c.value("trustMoves").toArray()) {
        const QJsonObject mv = v.toObject();
        // A move that names no purpose counts as fees.
        if (mv.value("pending").toBool() && mv.value("purpose").toString(QStringLiteral("fees")) == purpose)
            out += num(mv.value("amount"));
    }
    return out;
}

DemoSettle::Fee DemoSettle::percentFee(const QJsonObject &c, double compensation)
{
    Fee taken;
    // Returns before the minimum is looked at; otherwise a case with no compensation would show
    // the minimum as its fee.
    if (compensation <= 0)
        return taken;
    taken.fee = cents(compensation * num(c.value("percent")) / 100);
    // The minimum replaces the percent when it is strictly more, and VAT is taken after that
    // choice. 25 % of 185,000 gives 46,250 and VAT of 8,325.
    if (const double minimum = num(c.value("percentMin")); minimum > taken.fee) {
        taken.fee = minimum;
        taken.minUsed = true;
    }
    taken.vat = c.value("patur").toBool() ? 0 : cents(taken.fee * VAT_PERCENT / 100);
    return taken;
}

DemoSettle::Fee DemoSettle::percentFeeLess(const QJsonObject &c, double compensation, double taken)
{
    Fee left = percentFee(c, compensation);
    // Half a hundredth or less counts as nothing taken, which leaves the fee, VAT and minimum flag
    // as percentFee gave them.
    if (taken <= 0.005)
        return left;
    // VAT is worked out again on what is left: with 20,000 taken of 46,250, 26,250 remains and its
    // VAT is 4,725.
    left.fee = std::max(0.0, cents(left.fee - taken));
    left.vat = c.value("patur").toBool() ? 0 : cents(left.fee * VAT_PERCENT / 100);
    return left;
}

// Rebuilds "settle" from the unsettled deposits and leaves cases of other fee kinds untouched.
void DemoSettle::refresh(QJsonObject &c)
{
    if (c.value("feeKind").toString() != u"percent")
        return;
    double compensation = 0;
    for (const QJsonValue &v : c.value("trustMoves").toArray()) {
        if (compensationIn(v.toObject()))
            compensation += num(v.toObject().value("amount"));
    }
    const QJsonObject old = c.value("settle").toObject();
    const bool patur = c.value("patur").toBool();
    const Fee taken = percentFee(c, compensation);
    const double fee = taken.fee;
    const double vat = taken.vat;
    const bool minUsed = taken.minUsed;
    // Without unsettled compensation the costs are not set off, so an idle or settled case shows
    // zeros and not a debt. With it, toClient may go below zero, and settle relies on that to
    // refuse a shortfall.
    const double costs = compensation > 0 ? num(c.value("costs")) : 0;
    const double toClient = compensation > 0 ? compensation - fee - vat - costs : 0;
    // What the last settlement left for the client, while the money is still held:
    // the fee and the costs it set off leave the trust only with their documents.
    const double held = num(c.value("trustBy").toObject().value("compensation"));
    const double setOff = pendingOut(c, QStringLiteral("compensation"));
    // What is held still includes new deposits and the pending set-offs, so both come off before
    // the rest is the client's. After 185,000 is settled with 54,575 set off and no costs, 185,000
    // - 0 - 54,575 leaves 130,425.
    const double transfer = old.contains("last") ? std::max(0.0, cents(held - compensation - setOff)) : 0;
    QJsonObject s{{"compensation", sum2(compensation)},
                  {"percent", c.value("percent").toString()},
                  {"fee", sum2(fee)},
                  {"minUsed", minUsed},
                  {"vatRate", patur ? QStringLiteral("0") : QString::number(VAT_PERCENT)},
                  {"vat", sum2(vat)},
                  {"costs", sum2(costs)},
                  {"toClient", sum2(toClient)},
                  {"transfer", sum2(transfer)}};
    // The object is built anew, so the last settlement has to be carried over by hand; without it
    // the transfer would drop to 0 at the next refresh.
    if (old.contains("last"))
        s.insert("last", old.value("last"));
    c.insert("settle", s);
}

std::optional<ScriptedReply> DemoSettle::route(const RecordedRequest &request)
{
    if (businessOf(request) != law)
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(request.path().mid(int(qstrlen("/api/cases/")))).split(u'/');
    if (request.method != "POST" || parts.size() != 2 || parts[1] != u"settle")
        return std::nullopt;
    // Decoded after the split, so an encoded slash in the id cannot add a path part.
    const QString id = QUrl::fromPercentEncoding(parts[0].toUtf8());
    for (int i = 0; i < cases->size(); ++i) {
        if ((*cases)[i].value("id").toString() == id)
            return settle(i, request);
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התיק לא נמצא."));
}

ScriptedReply DemoSettle::settle(int i, const RecordedRequest &request)
{
    QJsonObject &c = (*cases)[i];
    // Refreshed first, so that the reading starts from the moves as they stand. The figures taken
    // from it stay fixed below while the case itself is changed.
    refresh(c);
    // As the case reads: less the fee its bills already took of the compensation.
    const QJsonObject s = read(c).value("settle").toObject();
    const double compensation = num(s.value("compensation"));
    const double fee = num(s.value("fee"));
    const double vat = num(s.value("vat"));
    const double costs = num(s.value("costs"));
    const double toClient = num(s.value("toClient"));
    // The refusals come before a number is taken or money is moved, so a refused request leaves
    // nothing but a refreshed preview.
    if (c.value("feeKind").toString() != u"percent" || compensation <= 0)
        return ScriptedReply::error(409, QStringLiteral("nothing_to_settle"), QStringLiteral("אין בתיק פיצויים להתחשבנות."));
    if (!c.contains("agreementFile"))
        return ScriptedReply::error(409, QStringLiteral("no_agreement"),
                                    QStringLiteral("להתחשבנות צריך את הסכם שכר הטרחה החתום."));
    if (toClient < 0)
        return ScriptedReply::error(409, QStringLiteral("shortfall"),
                                    QStringLiteral("הפיצויים אינם מכסים את שכר הטרחה וההוצאות. יש לעדכן את ההסכם "
                                                   "עם הלקוח לפני ההתחשבנות."));
    const QString today = demoToday().toString(Qt::ISODate);
    const QString business = businessOf(request).value_or(QString());
    const int n = nextId++;
    // Number 1 is the fee's document and 2 the costs'. The moves below use these ids before the
    // documents exist, and the loop over made has to reach the same numbers in the same order.
    const auto docIdOf = [n](int k) { return QStringLiteral("d-set-%1-%2").arg(n).arg(k); };
    // The compensation is settled: the fee with its VAT and the costs are set off
    // against it, each waiting for its document. They leave the trust when it is
    // issued, and go with its draft (DemoCases::followDocuments).
    QJsonArray moves = c.value("trustMoves").toArray();
    for (int k = 0; k < moves.size(); ++k) {
        QJsonObject mv = moves[k].toObject();
        if (compensationIn(mv)) {
            mv.insert("settled", true);
            moves[k] = mv;
        }
    }
    // Nothing leaves the trust yet, so the pending moves show the balance unchanged.
    const QString trust = sum2(num(c.value("trust")));
    const auto out = [&](const char *kind, const QString &party, double amount, const QString &docId) {
        moves.prepend(QJsonObject{{"id", QStringLiteral("m-set-%1-%2").arg(n).arg(QLatin1String(kind))},
                                  {"kind", kind}, {"sign", -1}, {"amount", sum2(amount)}, {"date", today},
                                  {"party", party}, {"purpose", "compensation"}, {"settled", true},
                                  {"docId", docId}, {"pending", true}, {"balance", trust}});
    };
    out("offset", QStringLiteral("שכר טרחה ומע״מ"), fee + vat, docIdOf(1));
    if (costs > 0)
        out("costs", QStringLiteral("החזר אגרות והוצאות"), costs, docIdOf(2));
    c.insert("trustMoves", moves);
    // The costs the client owed are paid from the compensation.
    QJsonArray expenses = c.value("expenses").toArray();
    for (int k = 0; k < expenses.size(); ++k) {
        QJsonObject e = expenses[k].toObject();
        // clientName is read as a flag here, so text under that key would count as false.
        if (e.value("clientName").toBool() && e.value("state").toString() == u"open") {
            e.insert("state", "trust");
            expenses[k] = e;
        }
    }
    c.insert("expenses", expenses);
    // Cleared so that a refresh after new compensation does not take the same costs twice; the
    // local costs still hold the old figure for the receipt.
    c.insert("costs", "0");
    // The drafts: the fee as a tax invoice, the costs as a receipt.
    struct Made
    {
        const char *type;
        QString typeName;
        QString title;
        double amount;
        const char *vat;
    };
    // The line carries the fee before VAT with priceIncludesVat false, while the list entry
    // further down adds the VAT: 46,250 in the draft's line, 54,575 as the listed total.
    QList<Made> made{{"tax_invoice", QStringLiteral("חשבונית מס"),
                      QStringLiteral("שכר טרחה מהפיצויים - %1").arg(c.value("name").toString()), fee, "standard"}};
    if (costs > 0)
        made.append({"receipt", QStringLiteral("קבלה"), QStringLiteral("החזר אגרות והוצאות"), costs, "exempt"});
    QJsonArray docs;
    QJsonArray listed = c.value("documents").toArray();
    QString feeDocId;
    for (const Made &m : made) {
        const QString docId = docIdOf(int(docs.size()) + 1);
        if (feeDocId.isEmpty())
            feeDocId = docId;
        const QJsonObject doc{{"id", docId},          {"type", m.type},      {"status", "draft"},
                              {"clientId", c.value("clientId")}, {"currency", "ILS"}, {"currencyRate", "1"},
                              {"lang", "he"},         {"title", c.value("name")}, {"notes", ""}};
        const QJsonArray lines{QJsonObject{{"description", m.title}, {"quantity", 1}, {"unitPrice", sum2(m.amount)},
                                           {"priceIncludesVat", false}, {"discountPct", 0}, {"vatKind", m.vat}}};
        // The costs' receipt records what the compensation held in trust paid for them.
        const QJsonArray payments = QLatin1String(m.type) == u"receipt"
                                        ? QJsonArray{QJsonObject{{"methodKey", "other"}, {"methodName", QStringLiteral("אחר")},
                                                                 {"amount", sum2(m.amount)}, {"paidDate", today}}}
                                        : QJsonArray();
        if (seedDraft)
            seedDraft(business, doc, lines, payments);
        docs.append(QJsonObject{{"id", docId}});
        const double total = QLatin1String(m.vat) == u"standard" ? m.amount + vat : m.amount;
        listed.append(QJsonObject{{"id", docId}, {"type", m.type}, {"typeName", m.typeName}, {"number", ""},
                                  {"date", today}, {"status", "draft"}, {"total", sum2(total)}, {"open", "0"}});
    }
    c.insert("documents", listed);
    const QString reportId = QStringLiteral("f-settle-%1").arg(n);
    QJsonArray files = c.value("files").toArray();
    files.append(QJsonObject{{"id", reportId},
                             {"name", QStringLiteral("דו״ח התחשבנות - %1.pdf").arg(c.value("name").toString())},
                             {"contentType", "application/pdf"},
                             {"size", 51200}});
    c.insert("files", files);
    QJsonObject settled = s;
    // Stored before the last refresh, which rebuilds the other figures from the now settled moves
    // and keeps this entry. Its presence is what makes that refresh show the client's share as
    // transfer.
    settled.insert("last", QJsonObject{{"id", QStringLiteral("st-%1").arg(n)},
                                       {"date", today},
                                       {"compensation", sum2(compensation)},
                                       {"percent", s.value("percent")},
                                       {"fee", sum2(fee)},
                                       {"vat", sum2(vat)},
                                       {"costs", sum2(costs)},
                                       {"toClient", sum2(toClient)},
                                       {"feeDocId", feeDocId},
                                       {"reportFileId", reportId}});
    c.insert("settle", settled);
    refresh(c);
    return ScriptedReply::json(200, QJsonObject{{"documents", docs}, {"reportFileId", reportId}, {"case", read(c)}});
}
