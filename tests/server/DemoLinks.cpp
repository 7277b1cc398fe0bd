/*
 * Answers the demo server's requests about how documents relate: linking open invoices with
 * receipts and undoing it, cancelling receipts, listing a client's delivery notes and starting
 * drafts over other documents' lines. Linking takes two calls, a dry run that stores a plan token
 * and a confirmation that brings it back. Both sides of a payment carry a link to the other, so
 * the link lists, the invoice's paidTotal and, for a tax invoice, the receipt's uninvoiced amount
 * have to move together. The first business's documents are changed in place through pointers into
 * the shared list, while receipts of the other businesses are changed through the draft store.
 */
#include "tests/server/DemoLinks.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoUninvoiced.h"
#include "tests/server/DemoUnpay.h"
#include "tests/server/DemoClock.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoPages.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace {

// "₪1,234.50", as the server words its sentences.
QString linksMoney(qint64 agorot)
{
    // Money is held in whole agorot and divided here for display alone; the C locale keeps the
    // wording independent of the machine's settings.
    return u"₪" + QLocale::c().toString(double(agorot) / 100, 'f', 2);
}

// A positive `back` goes into the past and a negative one into the future: linksToday(16) is
// sixteen days ago, linksToday(-14) is two weeks from now.
QString linksToday(qint64 back = 0)
{
    return demoToday().addDays(-back).toString(Qt::ISODate);
}

ScriptedReply linksOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

// The default 422 is for a request that is understood but breaks a rule of the documents; callers
// pass 401, 404 or 409 where the session, the id or the plan is the reason.
ScriptedReply linksRefusal(const QString &code, const QString &message, int status = 422)
{
    return ScriptedReply::error(status, code, message);
}

// Splits before decoding, so an encoded slash stays inside its segment:
// "/api/documents/a%2Fb/links/c" gives "a/b", "links", "c". The prefix is cut by length without
// being compared, so this is for handlers registered under that path.
QStringList linksSegments(const RecordedRequest &request)
{
    const QByteArray rest = request.path().mid(int(qstrlen("/api/documents/")));
    QStringList parts;
    for (const QByteArray &piece : rest.split('/'))
        parts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(piece)));
    return parts;
}

// Gives empty text for a missing key and also for a value that is not a string, which is why
// document numbers are read with toInt() elsewhere instead of through this helper.
QString linksText(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// What an issued payable document still waits for.
qint64 linksOpenOf(const QJsonObject &d)
{
    // A stated openAmount wins over the sum of the totals. Without one, a total of 236000 with
    // 100000 paid leaves 136000; a document paid beyond its total counts as 0 and never as
    // negative.
    if (d.contains(QStringLiteral("openAmount")))
        return std::max<qint64>(0, demoAgorot(d.value(QStringLiteral("openAmount"))));
    return std::max<qint64>(0, demoAgorot(d.value(QStringLiteral("total"))) - demoAgorot(d.value(QStringLiteral("paidTotal"))));
}

QString linksLabelOf(const QJsonObject &d)
{
    return linksText(d, "typeName") + u" | " + QString::number(d.value(QStringLiteral("number")).toInt());
}

// The short reference that a receipt and its minus receipt hold of each other, under `cancels` and
// `cancelledBy`. The number goes out as text here, though the document itself stores it as a
// number.
QJsonObject linksRefOf(const QJsonObject &d, qint64 amount)
{
    return QJsonObject{{"id", linksText(d, "id")},
                       {"typeName", linksText(d, "typeName")},
                       {"number", QString::number(d.value(QStringLiteral("number")).toInt())},
                       {"date", linksText(d, "issueDate")},
                       {"amount", demoAmount(amount)}};
}

// One side of a link: it describes the other document, so `type` is the type of `other` and not of
// the document that will hold the link. unlink() depends on that to tell a tax invoice from a
// payment demand, and on `manual` to know that the link may be removed by hand.
QJsonObject linksLinkTo(const QJsonObject &other, const QString &kind, qint64 amount)
{
    return QJsonObject{{"id", linksText(other, "id")},
                       {"type", linksText(other, "type")},
                       {"typeName", linksText(other, "typeName")},
                       {"number", QString::number(other.value(QStringLiteral("number")).toInt())},
                       {"currency", other.value(QStringLiteral("currency")).toString(QStringLiteral("ILS"))},
                       {"kind", kind},
                       {"amount", demoAmount(amount)},
                       {"manual", true}};
}

// A row of the plan. `open` is passed in because it means something different on each side: what
// an invoice still owes, or what a receipt still has free.
QJsonObject linksPlanDoc(const QJsonObject &d, qint64 open)
{
    return QJsonObject{{"id", linksText(d, "id")},
                       {"typeName", linksText(d, "typeName")},
                       {"number", QString::number(d.value(QStringLiteral("number")).toInt())},
                       {"date", linksText(d, "issueDate")},
                       {"open", demoAmount(open)}};
}

// Takes the list by value so that sorting leaves the caller's order alone. The same selection
// gives one key whatever order it was picked in: "b","a" and "a","b" both become "a,b".
QString linksIdsKey(QStringList ids)
{
    ids.sort();
    return ids.join(u',');
}

const QString LINKS_STALE = QStringLiteral("המסמכים השתנו מאז שהוכנה התוכנית. זו התוכנית המעודכנת: בדקו ואשרו שוב.");

} // namespace

// The three objects are kept as plain pointers and the handlers capture `this`, so all of them
// must outlive the server's use of the routes. The pointers are set before seed(), which already
// reads and adds documents.
void DemoLinks::install(TestServer &server, const DemoService &service, DemoDocs &documents, DemoDrafts &store)
{
    demo = &service;
    docs = &documents;
    drafts = &store;
    seed();
    server.on("POST", "/api/documents/link", [this](const RecordedRequest &r) { return link(r); });
    server.on("GET", "/api/documents/uninvoiced", [this](const RecordedRequest &r) { return uninvoiced(r); });
    // The wildcard handlers share their paths with other parts of the server, so they return no
    // answer for a path that is not theirs.
    server.also("GET", "/api/documents/*", [this](const RecordedRequest &r) { return read(r); });
    server.also("POST", "/api/documents/*", [this](const RecordedRequest &r) { return write(r); });
    server.also("DELETE", "/api/documents/*", [this](const RecordedRequest &r) { return unlink(r); });
    server.also("POST", "/api/documents", [this](const RecordedRequest &r) { return coveringDraft(r); });
}

void DemoLinks::seed()
{
    // Builds a document without adding it to the list. Its number comes from the documents already
    // listed, so two of the same type must be added one after the other, or both would get the
    // same number.
    const auto doc = [this](const char *id, const QString &type, const QString &typeName, const char *client,
                            const QString &clientName, qint64 back, qint64 total) {
        const bool receipt = type == u"receipt";
        // Invoice totals include 18% VAT and the net is worked back from them: 236000 gives 200000
        // net and 36000 VAT. A receipt carries no VAT, so its net is its whole total.
        const qint64 net = receipt ? total : total * 100 / 118;
        const qint64 number = nextNumber(type);
        QJsonObject d{{"id", QString::fromLatin1(id)},
                      {"type", type},
                      {"typeName", typeName},
                      {"status", "issued"},
                      {"number", number},
                      {"numberText", QString::number(number)},
                      {"issueDate", linksToday(back)},
                      {"clientId", QString::fromLatin1(client)},
                      {"clientName", clientName},
                      {"currency", "ILS"},
                      {"subtotal", demoAmount(net)},
                      {"vatTotal", demoAmount(total - net)},
                      {"vatRate", receipt ? "0" : "0.18"},
                      {"total", demoAmount(total)},
                      {"paidTotal", demoAmount(receipt ? total : 0)},
                      {"linkRole", receipt ? "receipt" : "invoice"}};
        if (receipt) {
            // The receipt starts with its full amount waiting for a tax invoice; linking it to one
            // takes that amount down.
            d.insert("uninvoiced", demoAmount(total));
            d.insert("paymentMethods", QJsonArray{"bank"});
        } else {
            // Due thirty days after the issue date: an invoice issued 16 days ago gets
            // linksToday(-14), a date two weeks ahead.
            d.insert("dueDate", linksToday(back - 30));
        }
        return d;
    };
    const QString invoice = QStringLiteral("חשבונית מס");
    const QString receipt = QStringLiteral("קבלה");
    const QString gilboa = QStringLiteral("גלבוע הנדסה");
    // One client gets invoices of 236000 and 118000 and a free receipt of 236000, which allows
    // both outcomes of a plan: the receipt closes the first invoice exactly, but leaves 118000
    // open when both invoices are picked.
    docs->add(doc(OPEN_INVOICE, QStringLiteral("tax_invoice"), invoice, LINK_CLIENT, gilboa, 16, 236000));
    docs->add(doc(SECOND_INVOICE, QStringLiteral("tax_invoice"), invoice, LINK_CLIENT, gilboa, 9, 118000));
    docs->add(doc(FREE_RECEIPT, QStringLiteral("receipt"), receipt, LINK_CLIENT, gilboa, 4, 236000));

    // An invoice and the receipt that paid it, linked by hand; the receipt was mailed.
    const QString levi = QStringLiteral("משרד עו״ד לוי ושות׳");
    // Both are built before either is added, which is fine for the numbering because their types
    // differ. The links come last, since each one copies the id and number of the other document.
    QJsonObject paid = doc(PAID_INVOICE, QStringLiteral("tax_invoice"), invoice, "c-demo-8", levi, 26, 177000);
    QJsonObject pays = doc(PAYING_RECEIPT, QStringLiteral("receipt"), receipt, "c-demo-8", levi, 6, 177000);
    // The state a confirmed link would leave: the invoice paid in full, nothing of the receipt
    // waiting for a tax invoice, and mirrored links of 177000 that unlink() can take apart.
    paid.insert("paidTotal", demoAmount(177000));
    pays.insert("uninvoiced", demoAmount(0));
    // The sent state is what makes minusPreview() answer `sentBefore` as true for this receipt.
    pays.insert("delivery", QJsonObject{{"state", "sent"}, {"channel", "email"}, {"recipient", "office@levi-law.example"}});
    paid.insert("links", QJsonArray{linksLinkTo(pays, QStringLiteral("paidBy"), 177000)});
    pays.insert("links", QJsonArray{linksLinkTo(paid, QStringLiteral("pays"), 177000)});
    docs->add(paid);
    docs->add(pays);

    // Three delivery notes of the bakery: two this month, one the month before.
    const QDate today = demoToday();
    const QDate monthStart(today.year(), today.month(), 1);
    const QString bakery = QStringLiteral("מאפיית השכונה בע״מ");
    const QString noteName = QStringLiteral("תעודת משלוח");
    const struct
    {
        const char *id;
        QDate date;
        QList<std::pair<QString, qint64>> lines; // description, unit price in agorot
    } notes[] = {
        {NOTE_TODAY, today, {{QStringLiteral("קמח מלא - שק 25 ק״ג"), 18000}, {QStringLiteral("שמרים טריים"), 4500}}},
        {NOTE_MONTH_START, monthStart, {{QStringLiteral("הובלה והתקנה"), 35000}}},
        {NOTE_LAST_MONTH, monthStart.addDays(-6), {{QStringLiteral("קמח מלא - שק 25 ק״ג"), 18000},
                                                   {QStringLiteral("סוכר - שק 10 ק״ג"), 9000},
                                                   {QStringLiteral("הובלה והתקנה"), 35000}}},
    };
    for (const auto &n : notes) {
        QJsonArray lines;
        qint64 net = 0;
        qint64 no = 0;
        for (const auto &[description, price] : n.lines) {
            lines.append(QJsonObject{{"lineNo", ++no},
                                     {"description", description},
                                     {"quantity", "1"},
                                     {"unitPrice", demoAmount(price)},
                                     {"discountPct", "0"},
                                     {"vatKind", "standard"},
                                     {"net", demoAmount(price)},
                                     {"vat", demoAmount(price * 18 / 100)}});
            net += price;
        }
        // The total is built from the lines so that the shared builder gets back to the same net:
        // 18000 + 4500 is 22500, with VAT 26550, and 26550 * 100 / 118 is 22500 again. The date
        // passed here is a placeholder, replaced on the next line.
        QJsonObject d = doc(n.id, QStringLiteral("delivery_note"), noteName, NOTES_CLIENT, bakery, 0, net + net * 18 / 100);
        d.insert("issueDate", n.date.toString(Qt::ISODate));
        d.remove("dueDate");
        // Without a link role plan() counts a delivery note neither as an invoice nor as a receipt
        // and lists it under `ignored`.
        d.remove("linkRole");
        d.insert("lines", lines);
        docs->add(d);
    }
}

// Returns a pointer into the list of the first business's documents, or null for an unknown id. It
// is good for editing in place, but adding a document may move the list's storage, so finish
// writing through it before any docs->add().
QJsonObject *DemoLinks::find(const QString &id)
{
    QJsonObject *found = nullptr;
    docs->change([&](QList<QJsonObject> &list) {
        for (QJsonObject &d : list) {
            if (d.value(QStringLiteral("id")).toString() == id) {
                found = &d;
                return;
            }
        }
    });
    return found;
}

// Repeats the payment fields in the draft store for documents that are kept there too, so that
// both copies tell the same story after a link or an unlink. Ids missing from either place are
// skipped.
void DemoLinks::keepLinked(const QStringList &ids)
{
    const QString business = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    for (const QString &id : ids) {
        const QJsonObject *listed = find(id);
        if (!listed || !drafts->listed(business, id))
            continue;
        const QJsonObject now = *listed;
        drafts->change(business, id, [&now](QJsonObject &d) {
            // A key absent from the listed document is not removed from the draft, so a field that
            // has to be cleared must be written as empty or zero instead of being dropped.
            for (const char *key : {"paidTotal", "links", "uninvoiced"}) {
                if (now.contains(QLatin1String(key)))
                    d.insert(QLatin1String(key), now.value(QLatin1String(key)));
            }
        });
    }
}

// Counts per type over the first business's list, starting at 1 when the type has no document yet.
// The number is not reserved: until the new document is added, a second call gives the same one.
qint64 DemoLinks::nextNumber(const QString &type) const
{
    qint64 top = 0;
    for (const QJsonObject &d : docs->documents()) {
        if (linksText(d, "type") == type)
            top = std::max<qint64>(top, d.value(QStringLiteral("number")).toInt());
    }
    return top + 1;
}

// The gate for requests that serve the first business alone. No session gives 401; another
// business gets the same 404 as an unknown id, which does not reveal that the document exists. An
// empty result means the request may go on.
std::optional<ScriptedReply> DemoLinks::refusedUser(const RecordedRequest &request) const
{
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return linksRefusal(QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."), 401);
    if (*business != QLatin1String(DemoService::FIRST_BUSINESS))
        return linksRefusal(QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."), 404);
    return std::nullopt;
}

// ---- Linking ----

ScriptedReply DemoLinks::link(const RecordedRequest &request)
{
    if (const auto refused = refusedUser(request))
        return *refused;
    const QJsonObject body = request.json();
    QStringList ids;
    for (const QJsonValue &v : body.value(QStringLiteral("ids")).toArray())
        ids.append(v.toString());
    // A dry run changes no document and answers with a plan; any other request is taken as a
    // confirmation and must bring the token of that plan.
    if (body.value(QStringLiteral("dryRun")).toBool())
        return plan(ids);
    return confirm(ids, body.value(QStringLiteral("token")).toString());
}

// Works out what linking the picked documents would do and stores a token for it. One unknown id
// or a second client refuses the whole selection, while a document that merely cannot take part is
// listed as ignored.
ScriptedReply DemoLinks::plan(const QStringList &ids)
{
    QList<const QJsonObject *> picked;
    for (const QString &id : ids) {
        const QJsonObject *d = find(id);
        if (!d)
            return linksRefusal(QStringLiteral("not_found"), QStringLiteral("אחד המסמכים לא נמצא."), 404);
        picked.append(d);
    }
    // Has to come before the client check, which reads the first picked document.
    if (picked.isEmpty())
        return linksRefusal(QStringLiteral("nothing_to_link"), QStringLiteral("לא נבחרו מסמכים לקישור."));
    const QString client = linksText(*picked.first(), "clientId");
    for (const QJsonObject *d : picked) {
        if (linksText(*d, "clientId") != client)
            return linksRefusal(QStringLiteral("not_same_client"), QStringLiteral("אפשר לקשר רק מסמכים של אותו לקוח."));
    }
    QJsonArray invoices, receipts, ignored;
    qint64 invoicesTotal = 0, receiptsTotal = 0;
    for (const QJsonObject *d : picked) {
        const bool issued = linksText(*d, "status") == u"issued";
        // confirm() sorts the documents by these same conditions. A change to one side has to be
        // made in the other as well, or the user would approve a plan that is not the one carried
        // out.
        if (issued && linksText(*d, "linkRole") == u"invoice" && linksOpenOf(*d) > 0) {
            invoices.append(linksPlanDoc(*d, linksOpenOf(*d)));
            invoicesTotal += linksOpenOf(*d);
        } else if (issued && linksText(*d, "linkRole") == u"receipt" && demoUnapplied(*d) > 0) {
            const qint64 free = demoUnapplied(*d);
            receipts.append(linksPlanDoc(*d, free));
            receiptsTotal += free;
        } else {
            ignored.append(linksText(*d, "id"));
        }
    }
    if (invoices.isEmpty() || receipts.isEmpty())
        return linksRefusal(QStringLiteral("nothing_to_link"),
                            QStringLiteral("בין המסמכים שנבחרו אין חשבונית פתוחה וקבלה שאפשר לקשר ביניהן."));
    // Compares the sums of the two sides. Invoices of 236000 and 118000 against a receipt of
    // 236000 give 354000 to 236000: not all closes, 118000 is named as staying open, and `warn` is
    // set.
    const bool closesAll = receiptsTotal >= invoicesTotal;
    QString outcome;
    if (receiptsTotal == invoicesTotal)
        outcome = QStringLiteral("החשבוניות ייסגרו במלואן, והקבלות ייחשבו כמשולמות עליהן.");
    else if (closesAll)
        outcome = QStringLiteral("החשבוניות ייסגרו במלואן. יתרה של %1 מהקבלות תישאר פנויה לחשבונית הבאה.")
                      .arg(linksMoney(receiptsTotal - invoicesTotal));
    else
        outcome = QStringLiteral("הקבלות יכסו רק חלק מהחשבוניות: יתרה של %1 תישאר פתוחה.")
                      .arg(linksMoney(invoicesTotal - receiptsTotal));
    const QString token = QStringLiteral("plan-%1").arg(++plans);
    // Planning the same selection again replaces its token, so a confirmation of the older plan is
    // then refused.
    newest.insert(linksIdsKey(ids), token);
    const QJsonArray groups{
        QJsonObject{{"kind", "invoices"},
                    {"title", invoices.size() == 1 ? QStringLiteral("חשבונית") : QStringLiteral("חשבוניות")},
                    {"docs", invoices},
                    {"total", demoAmount(invoicesTotal)}},
        QJsonObject{{"kind", "receipts"},
                    {"title", receipts.size() == 1 ? QStringLiteral("קבלה") : QStringLiteral("קבלות")},
                    {"docs", receipts},
                    {"total", demoAmount(receiptsTotal)}},
    };
    return linksOk(QJsonObject{
        {"plan", QJsonObject{{"token", token},
                             {"clientName", linksText(*picked.first(), "clientName")},
                             {"currency", picked.first()->value(QStringLiteral("currency")).toString(QStringLiteral("ILS"))},
                             {"invoices", invoices},
                             {"receipts", receipts},
                             {"invoicesTotal", demoAmount(invoicesTotal)},
                             {"receiptsTotal", demoAmount(receiptsTotal)},
                             {"closesAll", closesAll},
                             {"action", closesAll ? QStringLiteral("קישור וסגירה") : QStringLiteral("קישור")},
                             {"outcome", outcome},
                             {"ignored", ignored},
                             {"groups", groups},
                             {"warn", !closesAll}}}});
}

// Carries out a plan. The documents are looked up and measured again here instead of being read
// from the plan, which is stored as a token alone.
ScriptedReply DemoLinks::confirm(const QStringList &ids, const QString &token)
{
    const QString key = linksIdsKey(ids);
    // The first confirmation of a run meets documents that changed meanwhile.
    if (staleOnce || newest.value(key) != token) {
        staleOnce = false;
        // Forgetting the token means that the refused plan cannot be sent again as it is; the
        // client has to ask for a new dry run, which the message tells the user to check.
        newest.remove(key);
        return linksRefusal(QStringLiteral("link_changed"), LINKS_STALE, 409);
    }
    // A plan's token is good for one confirmation, so sending the same request twice does not link
    // the documents twice.
    newest.remove(key);
    QList<QJsonObject *> invoices, receipts;
    for (const QString &id : ids) {
        QJsonObject *d = find(id);
        if (!d || linksText(*d, "status") != u"issued")
            continue;
        if (linksText(*d, "linkRole") == u"invoice" && linksOpenOf(*d) > 0)
            invoices.append(d);
        else if (linksText(*d, "linkRole") == u"receipt" && demoUnapplied(*d) > 0)
            receipts.append(d);
    }
    bool allClosed = true;
    for (QJsonObject *inv : invoices) {
        for (QJsonObject *rcp : receipts) {
            // Each pair is measured as the earlier pairs left it. An invoice open for 236000 that
            // meets receipts with 100000 and then 200000 free takes 100000 from the first and
            // 136000 from the second. Pairs with nothing to give or take get no link, which keeps
            // links of zero out of the lists.
            const qint64 part = std::min(linksOpenOf(*inv), demoUnapplied(*rcp));
            if (part <= 0)
                continue;
            inv->insert("paidTotal", demoAmount(demoAgorot(inv->value(QStringLiteral("paidTotal"))) + part));
            // A payment demand is paid, yet the money still waits for its tax invoice.
            if (linksText(*inv, "type") == u"tax_invoice")
                demoInvoiceUninvoiced(*rcp, part);
            // A QJsonArray read from an object is a copy, so the longer list has to be put back.
            // The same part is written on both documents, and unlink() later reads each side's own
            // amount to undo it.
            QJsonArray invLinks = inv->value(QStringLiteral("links")).toArray();
            invLinks.append(linksLinkTo(*rcp, QStringLiteral("paidBy"), part));
            inv->insert("links", invLinks);
            QJsonArray rcpLinks = rcp->value(QStringLiteral("links")).toArray();
            rcpLinks.append(linksLinkTo(*inv, QStringLiteral("pays"), part));
            rcp->insert("links", rcpLinks);
        }
        // Decides the wording of the toast: one invoice left with an open amount is enough for the
        // shorter text, which does not claim that the invoices were closed.
        allClosed = allClosed && linksOpenOf(*inv) == 0;
    }
    keepLinked(ids);
    return linksOk(QJsonObject{
        {"toast", allClosed ? QStringLiteral("המסמכים קושרו והחשבוניות נסגרו") : QStringLiteral("המסמכים קושרו")}});
}

// Expects <id>/links/<other id>, in either order: the invoice or the receipt may come first,
// because the links are dropped from both documents and the kind of each link tells which amount
// to give back.
std::optional<ScriptedReply> DemoLinks::unlink(const RecordedRequest &request)
{
    const QStringList parts = linksSegments(request);
    if (parts.size() != 3 || parts[1] != u"links")
        return std::nullopt;
    if (const auto refused = refusedUser(request))
        return refused;
    QJsonObject *one = find(parts[0]);
    QJsonObject *other = find(parts[2]);
    if (!one || !other)
        return linksRefusal(QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."), 404);
    // Drops the hand-made links between the two and gives the money back to its sides.
    bool found = false;
    const auto drop = [&found](QJsonObject &from, const QString &to) {
        QJsonArray kept;
        for (const QJsonValue &v : from.value(QStringLiteral("links")).toArray()) {
            const QJsonObject l = v.toObject();
            // Links that are not marked manual stay, even when they point to the same document.
            if (linksText(l, "id") == to && l.value(QStringLiteral("manual")).toBool()) {
                found = true;
                // The invoice's side: its paid total goes down by the link's amount. For the
                // seeded pair 177000 - 177000 is 0, so the whole invoice is open again.
                if (linksText(l, "kind") == u"paidBy")
                    from.insert("paidTotal",
                                demoAmount(demoAgorot(from.value(QStringLiteral("paidTotal"))) - demoAgorot(l.value(QStringLiteral("amount")))));
                // What a tax invoice took waits for one again; a demand's part only
                // leaves the links.
                if (linksText(l, "kind") == u"pays" && linksText(l, "type") == u"tax_invoice")
                    from.insert("uninvoiced", demoAmount(demoUninvoiced(from) + demoAgorot(l.value(QStringLiteral("amount")))));
                continue;
            }
            kept.append(v);
        }
        // Written back even when nothing is left. keepLinked() copies only keys that are present,
        // so removing the key would leave the old links in the draft store.
        from.insert("links", kept);
    };
    drop(*one, parts[2]);
    drop(*other, parts[0]);
    // Can be asked only after both sides were searched. Without a matching link neither side's
    // amounts were touched, so the refusal has nothing to undo.
    if (!found)
        return linksRefusal(QStringLiteral("not_linked"), QStringLiteral("אין קישור ידני בין המסמכים."));
    keepLinked({parts[0], parts[2]});
    return linksOk(QJsonObject{{"toast", QStringLiteral("הקישור בוטל")}});
}

// ---- Receipts ----

std::optional<ScriptedReply> DemoLinks::read(const RecordedRequest &request)
{
    const QStringList parts = linksSegments(request);
    const bool preview = parts.size() == 2 && parts[1] == u"minus-receipt";
    const bool mine = parts.size() == 1 && made.contains(parts[0]);
    if (!preview && !mine)
        return std::nullopt;
    // Every other business's receipts are its editor's: cancelled there by a minus
    // receipt as the first business's are.
    if (const std::optional<QString> own = editorsBusiness(request); preview && own)
        return minusPreview(*own, parts[0]);
    if (const auto refused = refusedUser(request))
        return refused;
    if (preview)
        return minusPreview(QString::fromLatin1(DemoService::FIRST_BUSINESS), parts[0]);
    // The lookup is not checked for null because an id enters `made` only after its document was
    // added to the list; keep that order wherever `made` grows.
    return linksOk(QJsonObject{{"document", *find(parts[0])}, {"lines", QJsonArray()}, {"payments", QJsonArray()}});
}

// Dispatches the actions of <id>/<action>. Voiding and minus receipts work for every signed-in
// business, the donation cancel and the PDF for the first one; a request without a session falls
// through both checks for other businesses and gets its 401 from refusedUser().
std::optional<ScriptedReply> DemoLinks::write(const RecordedRequest &request)
{
    const QStringList parts = linksSegments(request);
    if (parts.size() != 2)
        return std::nullopt;
    const QString &what = parts[1];
    const bool ours = what == u"minus-receipt" || what == u"donation-cancel" || what == u"void-receipt"
                      || (what == u"view-pdf" && made.contains(parts[0]));
    if (!ours)
        return std::nullopt;
    // Every other business's receipts are its editor's drafts: voided there or
    // cancelled by a minus receipt, giving back what they paid (the invoices, a
    // landlord's months) as the first business's do.
    if (const std::optional<QString> own = editorsBusiness(request); own && what == u"void-receipt")
        return voidReceipt(*own, parts[0], request.json());
    if (const std::optional<QString> own = editorsBusiness(request); own && what == u"minus-receipt")
        return minusIssue(*own, parts[0], request.json());
    if (const auto refused = refusedUser(request))
        return refused;
    if (what == u"view-pdf") {
        const QJsonObject *d = find(parts[0]);
        return ScriptedReply::bytes(200, DemoPages::samplePdf(linksLabelOf(*d)), "application/pdf");
    }
    const QJsonObject body = request.json();
    if (what == u"minus-receipt")
        return minusIssue(QString::fromLatin1(DemoService::FIRST_BUSINESS), parts[0], body);
    if (what == u"donation-cancel")
        return donationCancel(parts[0], body);
    return voidReceipt(QString::fromLatin1(DemoService::FIRST_BUSINESS), parts[0], body);
}

// Empty both for the first business and for a request without a session, so an empty result does
// not mean that the user may go on: callers follow it with refusedUser().
std::optional<QString> DemoLinks::editorsBusiness(const RecordedRequest &request) const
{
    // Named by the session, not listed here: a business added to the demo undoes its
    // receipts as the others do.
    const std::optional<QString> business = demo->businessOf(request);
    if (business && *business != QLatin1String(DemoService::FIRST_BUSINESS))
        return business;
    return std::nullopt;
}

// A copy of the document as it stands now, for reading; changes to it reach no store. For other
// businesses the draft store is asked first, so its version wins over a generated document with
// the same id.
std::optional<QJsonObject> DemoLinks::held(const QString &business, const QString &id)
{
    if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
        const QJsonObject *d = find(id);
        return d ? std::optional<QJsonObject>(*d) : std::nullopt;
    }
    if (std::optional<QJsonObject> d = drafts->listed(business, id))
        return d;
    for (const QJsonObject &d : docs->documentsOf(business)) {
        if (linksText(d, "id") == id)
            return d;
    }
    return std::nullopt;
}

// Shows what cancelling the receipt would do and changes nothing. A receipt that cannot be
// cancelled is answered with 200 and a `refused` message for the dialog to show, and only an
// unknown id is an error.
ScriptedReply DemoLinks::minusPreview(const QString &business, const QString &id)
{
    const std::optional<QJsonObject> receipt = held(business, id);
    if (!receipt)
        return linksRefusal(QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."), 404);
    const auto refused = [](const QString &message) { return linksOk(QJsonObject{{"refused", QJsonObject{{"message", message}}}}); };
    // The test on paidTotal also keeps out minus receipts: they share the type and the issued
    // status, but what they paid is negative.
    if (linksText(*receipt, "type") != u"receipt" || demoAgorot(receipt->value(QStringLiteral("paidTotal"))) <= 0)
        return refused(QStringLiteral("אפשר לבטל בקבלה במינוס רק קבלה שהופקה."));
    if (linksText(*receipt, "status") != u"issued" || receipt->contains(QStringLiteral("cancelledBy")))
        return refused(QStringLiteral("הקבלה כבר בוטלה."));
    QJsonArray invoices;
    for (const QJsonValue &v : receipt->value(QStringLiteral("links")).toArray()) {
        const QJsonObject l = v.toObject();
        if (linksText(l, "kind") != u"pays")
            continue;
        const std::optional<QJsonObject> inv = held(business, linksText(l, "id"));
        // An invoice that can no longer be found is left out of the preview instead of failing it.
        if (!inv)
            continue;
        QJsonArray paidBy;
        for (const QJsonValue &p : inv->value(QStringLiteral("links")).toArray()) {
            const QJsonObject other = p.toObject();
            if (linksText(other, "kind") == u"paidBy" && linksText(other, "id") != id)
                paidBy.append(QString(linksText(other, "typeName") + u" | " + linksText(other, "number")));
        }
        // `openAfter` adds the receipt's part to what is open today: for the seeded pair 0 +
        // 177000. `paidBy` names the other receipts on the invoice, which keep paying it.
        invoices.append(QJsonObject{{"id", linksText(*inv, "id")},
                                    {"typeName", linksText(*inv, "typeName")},
                                    {"number", QString::number(inv->value(QStringLiteral("number")).toInt())},
                                    {"currency", inv->value(QStringLiteral("currency")).toString(QStringLiteral("ILS"))},
                                    {"openAfter", demoAmount(linksOpenOf(*inv) + demoAgorot(l.value(QStringLiteral("amount"))))},
                                    {"paidBy", paidBy}});
    }
    const QString client = linksText(*receipt, "clientId");
    const bool sentBefore = receipt->value(QStringLiteral("delivery")).toObject().value(QStringLiteral("state")).toString() == u"sent";
    return linksOk(QJsonObject{{"invoices", invoices},
                               {"sendTo", QJsonArray{QStringLiteral("accounts@%1.example").arg(client)}},
                               {"sentBefore", sentBefore}});
}

// Issues a receipt that takes back the whole of another one and cancels the original. The checks
// are repeated here because a request may arrive without a preview or after the receipt changed.
ScriptedReply DemoLinks::minusIssue(const QString &business, const QString &id, const QJsonObject &body)
{
    const std::optional<QJsonObject> receipt = held(business, id);
    if (!receipt)
        return linksRefusal(QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."), 404);
    if (linksText(*receipt, "type") != u"receipt" || linksText(*receipt, "status") != u"issued"
        || demoAgorot(receipt->value(QStringLiteral("paidTotal"))) <= 0)
        return linksRefusal(QStringLiteral("not_cancellable"), QStringLiteral("אי אפשר לבטל את הקבלה הזו."));
    const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
    if (reason.isEmpty())
        return linksRefusal(QStringLiteral("reason_required"), QStringLiteral("כתבו למה הקבלה מתבטלת."));
    const bool first = business == QLatin1String(DemoService::FIRST_BUSINESS);
    const qint64 amount = demoAgorot(receipt->value(QStringLiteral("paidTotal")));
    // Copied before the original is marked, so the minus receipt keeps the issued status.
    // `receipt` is a copy as well, which lets keepMinus() read the original payments after the
    // cancellation.
    QJsonObject minus = *receipt;
    const QString minusId = QStringLiteral("d-minus-%1").arg(++madeCount);
    minus.insert("id", minusId);
    // The two stores number their receipts separately: the first business counts over its list,
    // the others ask the draft store for the next number of their series.
    const qint64 minusNumber = first ? nextNumber(QStringLiteral("receipt")) : drafts->upcoming(business, QStringLiteral("receipt"));
    minus.insert("number", minusNumber);
    minus.insert("numberText", QString::number(minusNumber));
    minus.insert("issueDate", linksToday());
    minus.insert("paidTotal", demoAmount(-amount));
    minus.insert("uninvoiced", demoAmount(0));
    minus.insert("creditReason", reason);
    minus.insert("cancels", linksRefOf(*receipt, amount));
    // The copied links and delivery belong to the original. Left in place, the minus receipt would
    // appear to pay the same invoices and to have been mailed already.
    minus.remove("links");
    minus.remove("delivery");
    // Taken after the id, number and date were replaced, so that the original points at the new
    // document and not at itself.
    const QJsonObject cancelledBy = linksRefOf(minus, amount);
    cancelReceipt(business, id, [&](QJsonObject &d) {
        d.insert("status", "cancelled");
        d.insert("voidReason", reason);
        d.insert("cancelledBy", cancelledBy);
    });
    if (first) {
        docs->add(minus);
        made.insert(minusId);
    } else {
        minus = keepMinus(business, minus, *receipt, amount);
    }
    QJsonObject answer{{"document", minus}};
    // Nothing is mailed from here; the answer just reports the address as sent to.
    if (body.value(QStringLiteral("send")).toBool())
        answer.insert("email", QJsonObject{{"status", "sent"}, {"to", QStringLiteral("accounts@%1.example").arg(linksText(minus, "clientId"))}});
    return linksOk(answer);
}

QJsonObject DemoLinks::keepMinus(const QString &business, QJsonObject minus, const QJsonObject &receipt, qint64 amount)
{
    // Kept with the business's other documents, in its receipts' series: each row
    // gives back a row of the receipt, and it pays nothing itself.
    QJsonArray back;
    for (const QJsonValue &v : receipt.value(QStringLiteral("payments")).toArray()) {
        QJsonObject p = v.toObject();
        // A row of 50000 becomes -50000, so the rows together undo the original payments. The keys
        // removed below tie a row to its place and its invoice in the original and do not hold for
        // the new one.
        p.insert("amount", demoAmount(-demoAgorot(p.value(QStringLiteral("amount")))));
        for (const char *key : {"lineNo", "covered", "invoicedBy"})
            p.remove(QLatin1String(key));
        back.append(p);
    }
    for (const char *key : {"basedOnId", "receiptOf", "lines", "payments", "items", "paymentMethods"})
        minus.remove(QLatin1String(key));
    const QString id = linksText(minus, "id");
    // The number was looked up earlier without being taken, so the series is moved past it: after
    // minus receipt 12 the next receipt is 13.
    drafts->continueAt(business, QStringLiteral("receipt"), minus.value(QStringLiteral("number")).toInteger() + 1);
    drafts->seed(business, minus, {}, back);
    // Set after seeding, so that the negative totals stand whatever the seeding itself wrote for
    // the document.
    drafts->change(business, id, [amount](QJsonObject &d) {
        d.insert("total", demoAmount(-amount));
        d.insert("paidTotal", demoAmount(-amount));
    });
    return drafts->listed(business, id).value_or(minus);
}

// Cancels a donation receipt by a document of a type of its own, with its own number series,
// instead of a minus receipt. The two name each other through `basedOnId` and `cancelDocId`.
ScriptedReply DemoLinks::donationCancel(const QString &id, const QJsonObject &body)
{
    QJsonObject *receipt = find(id);
    if (!receipt)
        return linksRefusal(QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."), 404);
    if (linksText(*receipt, "type") != u"donation_receipt" || linksText(*receipt, "status") != u"issued")
        return linksRefusal(QStringLiteral("not_cancellable"), QStringLiteral("אפשר לבטל כאן רק קבלה על תרומה שהופקה."));
    const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
    if (reason.isEmpty())
        return linksRefusal(QStringLiteral("reason_required"), QStringLiteral("כתבו למה הקבלה מתבטלת."));
    // Copied while the receipt is still issued, so the cancelling document gets that status and
    // not the cancelled one.
    QJsonObject cancel = *receipt;
    const QString cancelId = QStringLiteral("d-dcancel-%1").arg(++madeCount);
    cancel.insert("id", cancelId);
    cancel.insert("type", "donation_cancel");
    cancel.insert("typeName", QStringLiteral("ביטול קבלה על תרומה"));
    const qint64 cancelNumber = nextNumber(QStringLiteral("donation_cancel"));
    cancel.insert("number", cancelNumber);
    cancel.insert("numberText", QString::number(cancelNumber));
    cancel.insert("issueDate", linksToday());
    cancel.insert("paidTotal", demoAmount(-demoAgorot(receipt->value(QStringLiteral("paidTotal")))));
    cancel.insert("basedOnId", id);
    cancel.insert("creditReason", reason);
    cancel.insert("donation", QJsonObject{{"state", "pending"}});
    // These writes go through the pointer from find() and therefore come before docs->add() below,
    // which may move the list.
    receipt->insert("status", "cancelled");
    receipt->insert("voidReason", reason);
    receipt->insert("cancelDocId", cancelId);
    docs->add(cancel);
    made.insert(cancelId);
    return linksOk(QJsonObject{{"document", cancel}});
}

// Voids a receipt in place, with no document made against it. Unlike the two cancellations above,
// it accepts an empty reason.
ScriptedReply DemoLinks::voidReceipt(const QString &business, const QString &id, const QJsonObject &body)
{
    std::optional<QJsonObject> held = drafts->listed(business, id);
    // For the first business the listed document decides over the copy in the draft store. The
    // local `held` hides the method of the same name inside this function.
    if (const QJsonObject *d = business == QLatin1String(DemoService::FIRST_BUSINESS) ? find(id) : nullptr)
        held = *d;
    if (!held)
        return linksRefusal(QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."), 404);
    if (linksText(*held, "type") != u"receipt" || linksText(*held, "status") != u"issued")
        return linksRefusal(QStringLiteral("not_cancellable"), QStringLiteral("אי אפשר לבטל את הקבלה הזו."));
    const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
    cancelReceipt(business, id, [&](QJsonObject &d) {
        d.insert("status", "void");
        d.insert("voidReason", reason);
    });
    return linksOk(QJsonObject{});
}

// The common end of voiding and cancelling: gives back what the receipt paid, then lets `mark`
// write the status and reason that the caller wants. A receipt kept in the draft store is changed
// there, even for the first business, and the rest below is for those that are in the shared list
// alone.
void DemoLinks::cancelReceipt(const QString &business, const QString &id, const std::function<void(QJsonObject &)> &mark)
{
    if (drafts->listed(business, id) || business != QLatin1String(DemoService::FIRST_BUSINESS)) {
        // One the editor issued is its draft: published cancelled, it gives back what
        // it paid there, as a cancel from the editor does.
        drafts->change(business, id, mark);
        return;
    }
    QJsonObject *receipt = find(id);
    if (!receipt)
        return;
    // The invoices the receipt paid open again, each by what it paid of it.
    const QJsonArray links = receipt->value(QStringLiteral("links")).toArray();
    for (const QJsonValue &v : links) {
        const QJsonObject l = v.toObject();
        if (QJsonObject *inv = linksText(l, "kind") == u"pays" ? find(linksText(l, "id")) : nullptr)
            demoUnpay(*inv, id, demoAgorot(l.value(QStringLiteral("amount"))));
    }
    // Looked up again because the loop went through the list in the meantime. The links go last:
    // they were needed to know what to give back, and without them the receipt no longer counts as
    // paying those invoices.
    receipt = find(id);
    mark(*receipt);
    receipt->remove("links");
}

// ---- Delivery notes ----

ScriptedReply DemoLinks::uninvoiced(const RecordedRequest &request)
{
    if (const auto refused = refusedUser(request))
        return *refused;
    const QString client = request.queryItem(QStringLiteral("client"));
    QJsonArray notes;
    // Oldest first, as the server lists them.
    const QList<QJsonObject> &all = docs->documents();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        const QJsonObject &d = *it;
        if (linksText(d, "type") != u"delivery_note" || linksText(d, "status") != u"issued" || linksText(d, "clientId") != client)
            continue;
        QJsonArray lines = d.value(QStringLiteral("lines")).toArray();
        if (lines.isEmpty()) {
            // The generated notes name their items only: one line each, sharing the net.
            const QJsonArray items = d.value(QStringLiteral("items")).toArray();
            const qint64 net = demoAgorot(d.value(QStringLiteral("subtotal")));
            qint64 no = 0;
            for (const QJsonValue &item : items) {
                // Whole-number division, so a remainder is dropped: a subtotal of 10000 over three
                // items gives lines of 3333 with VAT 599, together 9999. A note with neither lines
                // nor items goes out with an empty list.
                const qint64 price = items.isEmpty() ? 0 : net / items.size();
                lines.append(QJsonObject{{"lineNo", ++no},
                                         {"description", item.toString()},
                                         {"quantity", "1"},
                                         {"unitPrice", demoAmount(price)},
                                         {"discountPct", "0"},
                                         {"vatKind", "standard"},
                                         {"net", demoAmount(price)},
                                         {"vat", demoAmount(price * 18 / 100)}});
            }
        }
        notes.append(QJsonObject{{"id", linksText(d, "id")},
                                 {"type", linksText(d, "type")},
                                 {"number", QString::number(d.value(QStringLiteral("number")).toInt())},
                                 {"date", linksText(d, "issueDate")},
                                 {"total", d.value(QStringLiteral("total"))},
                                 {"lines", lines}});
    }
    return linksOk(QJsonObject{{"documents", notes}});
}

// ---- Drafts over other documents' lines ----

std::optional<ScriptedReply> DemoLinks::coveringDraft(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    if (!body.contains(QStringLiteral("coverLines")))
        return std::nullopt;
    if (const auto refused = refusedUser(request))
        return refused;
    const QString id = QStringLiteral("dr-cover-%1").arg(++draftCount);
    QJsonObject document{{"id", id},
                         {"type", body.value(QStringLiteral("type")).toString(QStringLiteral("tax_invoice"))},
                         {"status", "draft"},
                         {"currency", body.value(QStringLiteral("currency")).toString(QStringLiteral("ILS"))},
                         {"currencyRate", "1"},
                         {"lang", body.value(QStringLiteral("lang")).toString(QStringLiteral("he"))},
                         {"title", body.value(QStringLiteral("title")).toString()},
                         {"notes", body.value(QStringLiteral("notes")).toString()}};
    // Copied only when sent, so that a draft does not hold an empty client or base document that
    // the request never named.
    for (const char *key : {"clientId", "basedOnId", "roundAgorot", "brandId"}) {
        if (body.contains(QLatin1String(key)))
            document.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    drafts->seed(QString::fromLatin1(DemoService::FIRST_BUSINESS), document, body.value(QStringLiteral("lines")).toArray());
    // Answers the id alone, with 201 for a created document; the client reads the draft itself by
    // that id.
    return ScriptedReply::json(201, QJsonObject{{"id", id}});
}
