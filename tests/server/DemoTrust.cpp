#include "tests/server/DemoTrust.h"

#include "tests/server/DemoCases.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoPdf.h"
#include "tests/server/DemoSettle.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <QUrl>

namespace {

ScriptedReply unknownCase()
{
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התיק לא נמצא."));
}

// What money a purpose of the case may still give: what it holds, less what is set
// off against a fee document not issued yet (still here, but not to be taken).
double heldFor(const QJsonObject &c, const QString &purpose)
{
    const QJsonObject by = c.value("trustBy").toObject();
    const double kept = by.isEmpty() ? c.value("trust").toString().toDouble() : by.value(purpose).toString().toDouble();
    return kept - DemoSettle::pendingOut(c, purpose);
}

// Which way a movement moved the money: its sign, or when it has none, in for a
// deposit and out for any other kind.
int signOf(const QJsonObject &mv)
{
    const int sign = mv.value("sign").toInt();
    return sign != 0 ? (sign > 0 ? 1 : -1) : (mv.value("kind").toString() == u"deposit" ? 1 : -1);
}

// What a purpose of the case may give on a day: money cannot leave before it came,
// nor leave too little for what went out after that day. The least it held at the
// end of that day and after each later movement, what is set off aside.
double heldSince(const QJsonObject &c, const QString &purpose, const QString &day)
{
    const QJsonObject by = c.value("trustBy").toObject();
    double balance = by.isEmpty() ? c.value("trust").toString().toDouble() : by.value(purpose).toString().toDouble();
    double least = heldFor(c, purpose);
    QList<std::pair<QString, double>> later;
    for (const QJsonValue &v : c.value("trustMoves").toArray()) {
        const QJsonObject mv = v.toObject();
        if (mv.value("pending").toBool() || mv.value("date").toString() <= day
            || (!by.isEmpty() && mv.value("purpose").toString(QStringLiteral("fees")) != purpose))
            continue;
        later.append({mv.value("date").toString(), signOf(mv) * mv.value("amount").toString().toDouble()});
    }
    // Back from the newest: before each later movement the purpose held less what it moved.
    std::stable_sort(later.begin(), later.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[date, moved] : later) {
        balance -= moved;
        least = std::min(least, balance);
    }
    return least;
}

// A movement that would take more than that, refused with the balance as the
// program writes amounts: the shekel sign first, grouped, agorot only when there
// are some, opened by a left-to-right mark.
ScriptedReply shortOf(const QString &what, double held)
{
    const qint64 agorot = qRound64(held * 100);
    QString balance = demoShekels(agorot);
    if (agorot % 100 == 0)
        balance.chop(3);
    return ScriptedReply::error(409, QStringLiteral("balance"),
                                QStringLiteral("אין מספיק כסף בפיקדון %1 (יתרה %2).").arg(what, QChar(0x200E) + balance));
}

// The fees to bill set off whole: the fee's draft bills what makes them, the open
// hours, the ready milestones and the office's open costs, as a bill's draft does
// (DemoCases follows them with the draft). Marked as an offset's: should the draft
// go, their fee comes back with the offset, not a second time with them.
void holdForOffset(QJsonObject &c, const QString &docId)
{
    const auto hold = [&](const char *key, const char *state, bool officeOnly) {
        QJsonArray entries = c.value(QLatin1String(key)).toArray();
        for (int k = 0; k < entries.size(); ++k) {
            QJsonObject o = entries[k].toObject();
            if (o.value("state").toString() != QLatin1String(state) || !o.value("docId").toString().isEmpty()
                || (officeOnly && o.value("clientName").toBool()))
                continue;
            o.insert("state", "draft");
            o.insert("docId", docId);
            o.insert("byOffset", true);
            entries[k] = o;
        }
        c.insert(QLatin1String(key), entries);
    };
    hold("time", "open", false);
    hold("milestones", "ready", false);
    hold("expenses", "open", true);
}

} // namespace

void DemoTrust::releaseOffsetWork(QJsonObject &lcase, const QString &docId)
{
    for (const char *key : {"time", "milestones", "expenses"}) {
        QJsonArray entries = lcase.value(QLatin1String(key)).toArray();
        for (int k = 0; k < entries.size(); ++k) {
            QJsonObject o = entries[k].toObject();
            if (docId.isEmpty() || o.value("docId").toString() != docId || !o.value("byOffset").toBool())
                continue;
            o.remove("docId");
            o.remove("byOffset");
            o.insert("state", qstrcmp(key, "milestones") == 0 ? "ready" : "open");
            entries[k] = o;
        }
        lcase.insert(QLatin1String(key), entries);
    }
}

void DemoTrust::install(TestServer &server, BusinessOf of, QList<QJsonObject> &list, Reading reading, const QString &lawBusiness)
{
    businessOf = std::move(of);
    cases = &list;
    read = std::move(reading);
    law = lawBusiness;
    // Avi Mizrahi's case keeps its signed fee agreement.
    if (const int i = indexOf(QStringLiteral("case-5")); i >= 0)
        (*cases)[i].insert("agreementFile", QJsonObject{{"id", "f-agree-5"}, {"name", QStringLiteral("הסכם שכר טרחה חתום - מזרחי.pdf")},
                                                         {"contentType", "application/pdf"}, {"size", 48211}});
    server.also("*", "/api/cases/*", [this, keep = shared_from_this()](const RecordedRequest &r) { return caseRoute(r); });
    // A movement cancelled by a counter entry, and a deposit's confirmation.
    server.also("*", "/api/case-trust/*", [this, keep = shared_from_this()](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (!office(r))
            return std::nullopt;
        const QStringList parts = QString::fromUtf8(r.path().mid(int(qstrlen("/api/case-trust/")))).split(u'/');
        const QString id = QUrl::fromPercentEncoding(parts.value(0).toUtf8());
        const QString method = QString::fromLatin1(r.method);
        if (parts.size() != 2 || (method != u"POST" && method != u"GET"))
            return std::nullopt;
        for (QJsonObject &c : *cases) {
            QJsonArray moves = c.value("trustMoves").toArray();
            for (int k = 0; k < moves.size(); ++k) {
                QJsonObject mv = moves[k].toObject();
                if (mv.value("id").toString() != id)
                    continue;
                if (method == u"GET" && parts[1] == u"ack") {
                    if (mv.value("kind").toString() != u"deposit")
                        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין אישור לתנועה."));
                    return ScriptedReply::bytes(200, ackPdf(c, mv), "application/pdf");
                }
                if (method != u"POST" || parts[1] != u"reverse")
                    return std::nullopt;
                if (mv.value("reversed").toBool())
                    return ScriptedReply::error(409, QStringLiteral("reversed"), QStringLiteral("התנועה כבר בוטלה."));
                if (mv.value("pending").toBool())
                    return ScriptedReply::error(409, QStringLiteral("pending"),
                                                QStringLiteral("הקיזוז מתבטל עם הטיוטה שלו."));
                const int sign = mv.value("sign").toInt() >= 0 ? -1 : 1;
                const double amount = mv.value("amount").toString().toDouble();
                const QString purpose = mv.value("purpose").toString(QStringLiteral("fees"));
                // Cancelling money that came in takes it out again: only while the
                // case still holds it, or the trust would lend it other clients' money.
                if (sign < 0 && amount > heldFor(c, purpose) + 0.001)
                    return shortOf(QStringLiteral("לביטול ההפקדה"), std::max(0.0, heldFor(c, purpose)));
                const double total = c.value("trust").toString().toDouble() + sign * amount;
                QJsonObject by = c.value("trustBy").toObject();
                by.insert(purpose, QString::number(by.value(purpose).toString().toDouble() + sign * amount, 'f', 2));
                c.insert("trustBy", by);
                c.insert("trust", QString::number(total, 'f', 2));
                mv.insert("reversed", true);
                moves[k] = mv;
                moves.prepend(QJsonObject{{"id", QStringLiteral("m-rev-%1").arg(nextId++)}, {"kind", "reverse"},
                                          {"sign", sign}, {"amount", mv.value("amount")},
                                          {"date", demoToday().toString(Qt::ISODate)},
                                          {"note", r.json().value("reason")}, {"purpose", purpose},
                                          {"reverses", id}, {"reversesKind", mv.value("kind")},
                                          {"reversesDate", mv.value("date")},
                                          {"balance", QString::number(total, 'f', 2)}});
                c.insert("trustMoves", moves);
                return ScriptedReply::json(200, QJsonObject{{"case", read(c)}});
            }
        }
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    });
}

bool DemoTrust::office(const RecordedRequest &request) const
{
    return businessOf(request) == law;
}

int DemoTrust::indexOf(const QString &caseId) const
{
    for (int i = 0; i < cases->size(); ++i) {
        if ((*cases)[i].value("id").toString() == caseId)
            return i;
    }
    return -1;
}

std::optional<ScriptedReply> DemoTrust::caseRoute(const RecordedRequest &request)
{
    if (!office(request))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(request.path().mid(int(qstrlen("/api/cases/")))).split(u'/');
    const QString head = QUrl::fromPercentEncoding(parts.value(0).toUtf8());
    const QString method = QString::fromLatin1(request.method);
    if (method == u"GET" && parts.size() == 1 && head == u"register") {
        if (request.queryItem(QStringLiteral("format")) == u"csv")
            return ScriptedReply::bytes(200, registerCsv(), "text/csv; charset=utf-8");
        return ScriptedReply::json(200, registerJson());
    }
    if (method == u"POST" && parts.size() == 1 && head == u"trust-check")
        return trustCheck(request.json());
    if (method == u"PUT" && parts.size() == 1 && head == u"trust-account") {
        const QJsonObject body = request.json();
        account = QJsonObject{{"bank", body.value("bank")}, {"bankName", QString()}, {"branch", body.value("branch")},
                              {"account", body.value("account")}};
        return ScriptedReply::json(200, QJsonObject{{"account", account}});
    }
    if (method == u"POST" && parts.size() == 2 && parts[1] == u"trust") {
        const int i = indexOf(head);
        return i < 0 ? unknownCase() : move(i, request.json());
    }
    // The client's statement of the case's money; a case the office has none for
    // (an unknown one, Avi Mizrahi's) is the case work's to refuse.
    if (method == u"GET" && parts.size() == 2 && parts[1] == u"trust-statement") {
        const int i = indexOf(head);
        if (i < 0 || head == u"case-5")
            return std::nullopt;
        return ScriptedReply::bytes(200, statementPdf(read((*cases)[i])), "application/pdf");
    }
    // The signed fee agreement; the case's other files are the case work's.
    if (method == u"POST" && parts.size() == 2 && parts[1] == u"files"
        && request.queryItem(QStringLiteral("role")) == u"agreement") {
        const int i = indexOf(head);
        return i < 0 ? unknownCase() : upload(i, request);
    }
    return std::nullopt;
}

namespace {

QString sum(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

QString DemoTrust::openOffsetDraft(QJsonObject &c, double amount)
{
    const QString docId = QStringLiteral("d-off-%1").arg(nextId++);
    // The draft the editor opens: the fee, VAT included, paid from the trust.
    if (seedDraft)
        seedDraft(law,
                  QJsonObject{{"id", docId}, {"type", "tax_receipt"}, {"status", "draft"},
                              {"clientId", c.value("clientId")}, {"clientName", c.value("clientName")},
                              {"currency", "ILS"}, {"currencyRate", "1"}, {"lang", "he"},
                              {"title", c.value("name")}, {"notes", ""}},
                  QJsonArray{QJsonObject{{"description", QStringLiteral("שכר טרחה - קיזוז מהפיקדון")}, {"quantity", 1},
                                         {"unitPrice", sum(amount)}, {"priceIncludesVat", true},
                                         {"discountPct", 0}, {"vatKind", "standard"}}},
                  QJsonArray{QJsonObject{{"methodKey", "other"}, {"methodName", QStringLiteral("אחר")},
                                         {"amount", sum(amount)}, {"paidDate", demoToday().toString(Qt::ISODate)}}});
    QJsonArray docs = c.value("documents").toArray();
    docs.append(QJsonObject{{"id", docId}, {"type", "tax_receipt"}, {"typeName", QStringLiteral("חשבונית מס קבלה")},
                            {"status", "draft"}, {"total", sum(amount)}, {"open", "0"}});
    c.insert("documents", docs);
    return docId;
}

QString DemoTrust::openOffsetReceipt(QJsonObject &c, const QList<std::pair<QJsonObject, double>> &paid)
{
    const QString docId = QStringLiteral("d-off-%1").arg(nextId++);
    // A receipt for the documents it pays, as the documents' own receipts name them:
    // issued, it pays each in this order up to what it still owes.
    QJsonArray lines;
    QJsonArray of;
    double total = 0;
    for (const auto &[doc, amount] : paid) {
        lines.append(QJsonObject{{"description", QStringLiteral("תשלום מהפיקדון: %1 %2")
                                                     .arg(doc.value("typeName").toString(), doc.value("number").toString())},
                                 {"quantity", 1}, {"unitPrice", sum(amount)}, {"discountPct", 0}, {"vatKind", "exempt"}});
        of.append(doc.value("id"));
        total += amount;
    }
    if (seedDraft)
        seedDraft(law,
                  QJsonObject{{"id", docId}, {"type", "receipt"}, {"status", "draft"},
                              {"clientId", c.value("clientId")}, {"clientName", c.value("clientName")},
                              {"currency", "ILS"}, {"currencyRate", "1"}, {"lang", "he"},
                              {"title", c.value("name")}, {"notes", ""}, {"receiptOf", of}},
                  lines,
                  QJsonArray{QJsonObject{{"methodKey", "other"}, {"methodName", QStringLiteral("אחר")},
                                         {"amount", sum(total)}, {"paidDate", demoToday().toString(Qt::ISODate)}}});
    QJsonArray docs = c.value("documents").toArray();
    docs.append(QJsonObject{{"id", docId}, {"type", "receipt"}, {"typeName", QStringLiteral("קבלה")},
                            {"status", "draft"}, {"total", sum(total)}, {"open", "0"}});
    c.insert("documents", docs);
    return docId;
}

ScriptedReply DemoTrust::move(int i, const QJsonObject &body)
{
    QJsonObject &c = (*cases)[i];
    const QString caseId = c.value("id").toString();
    const QString kind = body.value("kind").toString();
    QJsonObject by = c.value("trustBy").toObject();
    const QJsonObject now = read(c);
    const double fees = now.value("unbilled").toString().toDouble() + now.value("waiting").toString().toDouble();
    const QString purpose = kind == u"offset" || kind == u"fee" ? QStringLiteral("fees")
                                                                : body.value("purpose").toString(QStringLiteral("fees"));
    const double kept = by.isEmpty() ? c.value("trust").toString().toDouble() : by.value(purpose).toString().toDouble();
    const double held = heldFor(c, purpose);
    double amount = body.value("amount").toString().toDouble();
    if (kind == u"offset") {
        if (!c.contains("agreementFile"))
            return ScriptedReply::error(409, QStringLiteral("no_agreement"),
                                        QStringLiteral("לקיזוז צריך את הסכם שכר הטרחה החתום."));
        if (!body.contains("amount"))
            amount = fees;
    }
    if (amount <= 0)
        return ScriptedReply::error(422, QStringLiteral("amount"), QStringLiteral("הסכום צריך להיות גדול מאפס."));
    const int sign = kind == u"deposit" ? 1 : -1;
    const QString movedOn = body.value("movedOn").toString(demoToday().toString(Qt::ISODate));
    // A set-off leaves the trust when its document is issued, on that day.
    const double free = kind == u"offset" ? held : std::max(0.0, heldSince(c, purpose, movedOn));
    if (sign < 0 && amount > free + 0.001)
        return shortOf(QStringLiteral("לתנועה הזאת"), free);
    QJsonObject reply;
    // An offset pays first what the case's issued documents still wait for (their
    // tax invoices hold that fee's VAT already: a receipt pays them), and what is
    // left of it is fee no document holds yet, on a tax invoice-receipt.
    QList<std::pair<QJsonObject, double>> paid;
    double paysOpen = 0;
    if (kind == u"offset") {
        for (const QJsonValue &v : now.value("documents").toArray()) {
            const QJsonObject d = v.toObject();
            const double open = d.value("open").toString().toDouble();
            const double take = std::min(open, amount - paysOpen);
            if (d.value("status").toString() != u"issued" || take < 0.005)
                continue;
            paid.append({d, take});
            paysOpen += take;
        }
    }
    const double feePart = amount - paysOpen;
    struct Offset
    {
        QString doc;
        double amount;
        bool paysOpen;
    };
    QList<Offset> offsets;
    if (kind == u"offset" && feePart >= 0.005) {
        offsets.append({openOffsetDraft(c, feePart), feePart, false});
        if (feePart + 0.005 >= c.value("unbilled").toString().toDouble())
            holdForOffset(c, offsets.last().doc);
    }
    if (!paid.isEmpty())
        offsets.append({openOffsetReceipt(c, paid), paysOpen, true});
    const QString offsetDoc = offsets.isEmpty() ? QString() : offsets.first().doc;
    if (!offsetDoc.isEmpty()) {
        QJsonArray made;
        for (const Offset &o : offsets)
            made.append(QJsonObject{{"id", o.doc}});
        reply.insert("documents", made);
        if (body.value("notify").toBool()) {
            if (caseId == u"case-5")
                reply.insert("notifyError", QStringLiteral("פירוט הקיזוז לא נשלח: ללקוח אין כתובת מייל."));
            else
                reply.insert("notified", QStringLiteral("sent"));
        }
    }
    // An offset waits for its draft: the fee leaves the trust once the draft is
    // issued, and the offset goes with the draft (DemoCases::followDocuments).
    const bool pending = !offsetDoc.isEmpty();
    const double total = c.value("trust").toString().toDouble() + (pending ? 0 : sign * amount);
    c.insert("trust", sum(total));
    if (!pending) {
        by.insert(purpose, sum(kept + sign * amount));
        c.insert("trustBy", by);
    }
    QJsonArray moves = c.value("trustMoves").toArray();
    QJsonObject made{{"id", QStringLiteral("m-new-%1").arg(nextId++)},
                     {"kind", kind},
                     {"sign", sign},
                     {"amount", sum(amount)},
                     {"date", movedOn},
                     {"party", body.value("party").toString(c.value("clientName").toString())},
                     {"reference", body.value("reference")},
                     {"note", body.value("note")},
                     {"purpose", purpose},
                     {"balance", sum(total)}};
    if (!pending) {
        // In its day's place: above every movement of its day or before (newest first),
        // and each later movement's balance holds it too.
        qsizetype at = 0;
        double after = total;
        for (; at < moves.size(); ++at) {
            QJsonObject later = moves[at].toObject();
            if (later.value("pending").toBool())
                continue;
            if (later.value("date").toString() <= movedOn)
                break;
            after -= signOf(later) * later.value("amount").toString().toDouble();
            later.insert("balance", sum(later.value("balance").toString().toDouble() + sign * amount));
            moves[at] = later;
        }
        made.insert("balance", sum(after));
        moves.insert(at, made);
    }
    // One set-off per draft, each waiting for its own document.
    for (const Offset &o : offsets) {
        QJsonObject one = made;
        if (&o != &offsets.first())
            one.insert("id", QStringLiteral("m-new-%1").arg(nextId++));
        one.insert("amount", sum(o.amount));
        one.insert("docId", o.doc);
        one.insert("pending", true);
        if (o.paysOpen)
            one.insert("paysOpen", true);
        moves.prepend(one);
    }
    c.insert("trustMoves", moves);
    if (kind == u"offset") {
        c.insert("unbilled", sum(std::max(0.0, c.value("unbilled").toString().toDouble() - feePart)));
    }
    DemoSettle::refresh(c); // a percent case's share still to pay over follows its money
    reply.insert("case", read(c));
    return ScriptedReply::json(200, reply);
}

std::optional<ScriptedReply> DemoTrust::remove(QJsonObject &c, const QString &moveId)
{
    QJsonArray moves = c.value("trustMoves").toArray();
    qsizetype at = -1;
    for (qsizetype k = 0; k < moves.size(); ++k)
        if (moves[k].toObject().value("id").toString() == moveId)
            at = k;
    if (at < 0)
        return std::nullopt;
    const QJsonObject mv = moves[at].toObject();
    const QString kind = mv.value("kind").toString();
    // A set-off and a refund of costs go with their documents only.
    if (kind == u"offset" || kind == u"costs")
        return ScriptedReply::error(409, QStringLiteral("document"), QStringLiteral("הקיזוז מתבטל עם המסמך שלו."));
    const double amount = mv.value("amount").toString().toDouble();
    const QString purpose = mv.value("purpose").toString(QStringLiteral("fees"));
    // Money that came in leaves every day from its own on: the case must have held
    // it all along, or what went out after would have been paid from nothing.
    const int sign = signOf(mv);
    const double free = std::max(0.0, heldSince(c, purpose, mv.value("date").toString()));
    if (sign > 0 && !mv.value("reversed").toBool() && amount > free + 0.001)
        return shortOf(QStringLiteral("למחיקת התנועה"), free);
    // A cancelled movement goes with its counter entry; a counter entry deleted leaves
    // the movement it cancelled standing again.
    QSet<QString> gone{moveId};
    for (const QJsonValue &v : moves)
        if (v.toObject().value("reverses").toString() == moveId)
            gone.insert(v.toObject().value("id").toString());
    double trust = c.value("trust").toString().toDouble();
    QJsonObject by = c.value("trustBy").toObject();
    QJsonArray kept;
    // Oldest first, each balance what the case held after it without what is gone.
    double moved = 0;
    for (qsizetype k = moves.size() - 1; k >= 0; --k) {
        QJsonObject o = moves[k].toObject();
        if (gone.contains(o.value("id").toString())) {
            if (!o.value("pending").toBool()) {
                const double out = signOf(o) * o.value("amount").toString().toDouble();
                moved += out;
                trust -= out;
                const QString p = o.value("purpose").toString(QStringLiteral("fees"));
                if (!by.isEmpty())
                    by.insert(p, sum(by.value(p).toString().toDouble() - out));
            }
            continue;
        }
        if (o.value("id").toString() == mv.value("reverses").toString())
            o.remove("reversed");
        if (!o.value("pending").toBool() && moved != 0)
            o.insert("balance", sum(o.value("balance").toString().toDouble() - moved));
        kept.prepend(o);
    }
    c.insert("trustMoves", kept);
    c.insert("trust", sum(trust));
    if (!by.isEmpty())
        c.insert("trustBy", by);
    DemoSettle::refresh(c);
    return std::nullopt;
}

ScriptedReply DemoTrust::upload(int i, const RecordedRequest &request)
{
    QJsonObject &c = (*cases)[i];
    const QString name = request.queryItem(QStringLiteral("name"));
    if (request.body.isEmpty())
        return ScriptedReply::error(422, QStringLiteral("empty"), QStringLiteral("הקובץ ריק."));
    const QJsonObject file{{"id", QStringLiteral("f-up-%1").arg(nextId++)},
                           {"name", name},
                           {"contentType", QString::fromLatin1(request.header("Content-Type"))},
                           {"size", request.body.size()}};
    QJsonArray files = c.value("files").toArray();
    files.append(file);
    c.insert("files", files);
    if (request.queryItem(QStringLiteral("role")) == u"agreement")
        c.insert("agreementFile", file);
    return ScriptedReply::json(201, QJsonObject{{"file", file}});
}

namespace {

const char16_t *const OFFICE = u"שחר ושות׳ עורכי דין";

QString kindName(const QString &kind)
{
    static const QHash<QString, QString> NAMES{
        {QStringLiteral("deposit"), QStringLiteral("הפקדה")},
        {QStringLiteral("third"), QStringLiteral("העברה לצד ג׳")},
        {QStringLiteral("refund"), QStringLiteral("החזר ללקוח")},
        {QStringLiteral("fee"), QStringLiteral("אגרה או הוצאה")},
        {QStringLiteral("offset"), QStringLiteral("קיזוז שכר טרחה")},
        {QStringLiteral("costs"), QStringLiteral("החזר אגרות והוצאות")},
        {QStringLiteral("reverse"), QStringLiteral("ביטול ברישום נגדי")}};
    return NAMES.value(kind, kind);
}

QString purposeName(const QString &purpose)
{
    if (purpose == u"deal")
        return QStringLiteral("נאמנות לעסקה");
    if (purpose == u"compensation")
        return QStringLiteral("פיצויים עבור הלקוח");
    return QStringLiteral("לשכר טרחה ולהוצאות");
}

QString day(const QJsonValue &date)
{
    const QDate d = QDate::fromString(date.toString(), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

QString shekels(const QJsonValue &amount)
{
    return demoShekels(demoAgorot(amount));
}

// The client and the case as its papers name them: its name and, when it has one,
// its court number.
void caseRows(DemoPdf &pdf, const QJsonObject &c)
{
    pdf.row(QStringLiteral("לקוח"), c.value("clientName").toString());
    pdf.row(QStringLiteral("תיק"), c.value("name").toString());
    if (const QString number = c.value("caseNumber").toString(); !number.isEmpty())
        pdf.row(QStringLiteral("מספר תיק"), number);
}

} // namespace

void DemoTrust::accountRows(DemoPdf &pdf) const
{
    pdf.heading(QStringLiteral("חשבון הנאמנות"));
    if (account.isEmpty()) {
        pdf.line(QStringLiteral("עוד לא נכתב חשבון הנאמנות של המשרד"));
        return;
    }
    const QString bankName = account.value("bankName").toString();
    pdf.row(QStringLiteral("בנק"), bankName.isEmpty() ? account.value("bank").toString() : bankName);
    pdf.row(QStringLiteral("סניף"), account.value("branch").toString());
    pdf.row(QStringLiteral("חשבון"), account.value("account").toString());
}

QByteArray DemoTrust::ackPdf(const QJsonObject &c, const QJsonObject &mv) const
{
    // Money the office holds for its client: a confirmation of the deposit, neither
    // a receipt for income nor a tax document, so it carries no VAT.
    DemoPdf pdf;
    pdf.title(QStringLiteral("אישור הפקדה"));
    pdf.line(QString::fromUtf16(OFFICE));
    pdf.row(QStringLiteral("התקבל מ"), mv.value("party").toString(c.value("clientName").toString()));
    caseRows(pdf, c);
    pdf.row(QStringLiteral("תאריך"), day(mv.value("date")));
    if (const QString ref = mv.value("reference").toString(); !ref.isEmpty())
        pdf.row(QStringLiteral("אסמכתא"), ref);
    pdf.row(QStringLiteral("מטרת הכסף"), purposeName(mv.value("purpose").toString()));
    pdf.row(QStringLiteral("סכום ההפקדה"), shekels(mv.value("amount")), true);
    accountRows(pdf);
    pdf.note(QStringLiteral("הכסף מוחזק בנאמנות עבור הלקוח: אינו הכנסה של המשרד ואינו חייב במע״מ."));
    return pdf.finish();
}

QByteArray DemoTrust::statementPdf(const QJsonObject &c) const
{
    DemoPdf pdf;
    pdf.title(QStringLiteral("דף חשבון פיקדון"));
    pdf.line(QString::fromUtf16(OFFICE));
    caseRows(pdf, c);
    pdf.heading(QStringLiteral("תנועות"));
    // Oldest first, as a statement reads; a set-off whose document is still a draft
    // has not moved yet.
    const QJsonArray moves = c.value("trustMoves").toArray();
    for (qsizetype k = moves.size() - 1; k >= 0; --k) {
        const QJsonObject mv = moves[k].toObject();
        if (mv.value("pending").toBool())
            continue;
        const int sign = mv.value("sign").toInt();
        const bool in = sign > 0 || (sign == 0 && mv.value("kind").toString() == u"deposit");
        QString what = kindName(mv.value("kind").toString());
        if (const QString party = mv.value("party").toString(); !party.isEmpty() && mv.value("kind").toString() != u"reverse")
            what += QStringLiteral(" · ") + party;
        pdf.row(day(mv.value("date")) + QStringLiteral(" · ") + what,
                QString(in ? u'+' : u'-') + shekels(mv.value("amount")) + QStringLiteral(" · יתרה ")
                    + shekels(mv.value("balance")));
    }
    if (moves.isEmpty())
        pdf.line(QStringLiteral("עוד אין תנועות"));
    const QJsonObject by = c.value("trustBy").toObject();
    for (const char *purpose : {"fees", "deal", "compensation"}) {
        if (by.contains(QLatin1String(purpose)) && demoAgorot(by.value(QLatin1String(purpose))) != 0)
            pdf.row(purposeName(QString::fromLatin1(purpose)), shekels(by.value(QLatin1String(purpose))));
    }
    pdf.row(QStringLiteral("יתרה בנאמנות"), shekels(c.value("trust")), true);
    accountRows(pdf);
    pdf.note(QStringLiteral("רישום בלבד: הכסף בחשבון הנאמנות בבנק, אינו הכנסה של המשרד ואינו חייב במע״מ."));
    return pdf.finish();
}

QJsonObject DemoTrust::registerJson() const
{
    struct Line
    {
        QString date;
        QJsonObject row;
    };
    QList<Line> lines;
    QJsonArray byCase;
    double total = 0;
    for (const QJsonObject &c : *cases) {
        const QJsonArray moves = c.value("trustMoves").toArray();
        if (moves.isEmpty())
            continue;
        // A case keeps its movements newest first; the register lists them as they came.
        for (qsizetype k = moves.size() - 1; k >= 0; --k) {
            const QJsonObject mv = moves[k].toObject();
            QJsonObject row{{"date", mv.value("date")}, {"caseId", c.value("id")}, {"caseName", c.value("name")},
                            {"clientName", c.value("clientName")}, {"kind", mv.value("kind")},
                            {"amount", mv.value("amount")}, {"party", mv.value("party")},
                            {"reference", mv.value("reference")}, {"balance", mv.value("balance")},
                            {"sign", mv.value("sign")}};
            if (mv.value("pending").toBool())
                row.insert("pending", true);
            lines.append({mv.value("date").toString(), row});
        }
        total += c.value("trust").toString().toDouble();
        byCase.append(QJsonObject{{"caseId", c.value("id")}, {"caseName", c.value("name")},
                                  {"clientName", c.value("clientName")}, {"total", c.value("trust")},
                                  {"by", c.value("trustBy")}});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.date < b.date; });
    QJsonArray rows;
    for (const Line &l : lines)
        rows.append(l.row);
    const QDate first = demoToday().addMonths(-1);
    const QString month = first.toString(QStringLiteral("yyyy-MM"));
    const QString until = QDate(first.year(), first.month(), first.daysInMonth()).toString(Qt::ISODate);
    // The bank's balance on the month's last day holds only what moved up to that day.
    double held = 0;
    for (const QJsonObject &c : *cases) {
        for (const QJsonValue &v : c.value("trustMoves").toArray()) {
            const QJsonObject mv = v.toObject();
            if (mv.value("date").toString() > until || mv.value("pending").toBool())
                continue;
            const int sign = mv.value("sign").toInt();
            held += (sign != 0 ? sign : (mv.value("kind").toString() == u"deposit" ? 1 : -1))
                    * mv.value("amount").toString().toDouble();
        }
    }
    QJsonObject check{{"month", month}, {"until", until}, {"casesTotal", QString::number(held, 'f', 2)}};
    if (marked.value("month").toString() == month)
        check.insert("marked", QJsonObject{{"asOf", marked.value("asOf")}, {"bankBalance", marked.value("bankBalance")},
                                           {"casesTotal", marked.value("casesTotal")}});
    QJsonObject out{{"rows", rows}, {"total", QString::number(total, 'f', 2)}, {"byCase", byCase}, {"check", check}};
    if (!account.isEmpty())
        out.insert("account", account);
    return out;
}

QByteArray DemoTrust::registerCsv() const
{
    QByteArray out = "\xEF\xBB\xBF" + QStringLiteral("תאריך,תיק,לקוח,סוג,סכום,יתרה\n").toUtf8();
    for (const QJsonValue &v : registerJson().value("rows").toArray()) {
        const QJsonObject r = v.toObject();
        if (r.value("pending").toBool())
            continue; // not moved yet: its document is still a draft
        QStringList cells;
        for (const char *k : {"date", "caseName", "clientName", "kind", "amount", "balance"})
            cells.append(u'"' + r.value(QLatin1String(k)).toString().replace(u'"', QStringLiteral("\"\"")) + u'"');
        out += cells.join(u',').toUtf8() + '\n';
    }
    return out;
}

ScriptedReply DemoTrust::trustCheck(const QJsonObject &body)
{
    const QJsonObject book = registerJson();
    const QJsonObject check = book.value("check").toObject();
    if (body.value("month") != check.value("month"))
        return ScriptedReply::error(409, QStringLiteral("month"), QStringLiteral("אפשר להתאים רק את החודש שמחכה להתאמה."));
    const double bank = body.value("bankBalance").toString().toDouble();
    const double cases = check.value("casesTotal").toString().toDouble();
    if (body.value("bankBalance").toString().isEmpty() || std::abs(bank - cases) > 0.001)
        return ScriptedReply::error(409, QStringLiteral("differs"), QStringLiteral("היתרה בבנק לא תואמת את הספר."));
    marked = QJsonObject{{"month", check.value("month")}, {"asOf", check.value("until")},
                         {"bankBalance", body.value("bankBalance")}, {"casesTotal", check.value("casesTotal")}};
    return ScriptedReply::json(200, registerJson());
}
