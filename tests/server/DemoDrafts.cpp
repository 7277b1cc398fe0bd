/*
 * Plays the server side of editing and issuing documents, keeping its state in memory in one Books
 * entry per business. install() wires the routes to handlers that receive the request and the
 * resolved business. Creating or saving a draft runs compute(), which rewrites its rows and
 * totals, and then publish(), which hands the listed form to a callback. Issuing checks everything
 * first, then takes a number, stamps the document, and reports mail and cancelled invoices.
 * Callbacks such as lockedUntil, lastNumber and creditRoom are optional, and the code tests each
 * before calling it.
 */
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"

#include "tests/server/DemoSending.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <cmath>

// The pattern gives only the method and prefix; the handlers split the rest of the path
// themselves. PUT therefore serves both a full save and "draft-state", and POST under a document's
// id leads to action(), which reads the verb after the id.
const DemoDrafts::Route DemoDrafts::ROUTES[] = {
    {"POST", "/api/documents", &DemoDrafts::create},
    {"GET", "/api/documents/*", &DemoDrafts::read},
    {"PUT", "/api/documents/*", &DemoDrafts::replace},
    {"DELETE", "/api/documents/*", &DemoDrafts::remove},
    {"POST", "/api/documents/*", &DemoDrafts::action},
    {"GET", "/api/numbering/next", &DemoDrafts::nextNumber},
    {"GET", "/api/exchange-rate", &DemoDrafts::exchangeRate},
    {"GET", "/api/items", &DemoDrafts::items},
    {"GET", "/api/business/names/for-client/*", &DemoDrafts::brandForClient},
};

namespace {

ScriptedReply answer(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

ScriptedReply notFound()
{
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."));
}

// The path's segments after "/api/documents/" (or another prefix), decoded.
QStringList segmentsAfter(const RecordedRequest &request, const QByteArray &prefix)
{
    const QByteArray rest = request.path().mid(prefix.size());
    QStringList parts;
    // Splits before decoding, so an encoded slash stays inside its segment.
    // "/api/documents/dr-1/issue" gives "dr-1" and "issue".
    for (const QByteArray &piece : rest.split('/'))
        parts.append(QString::fromUtf8(QByteArray::fromPercentEncoding(piece)));
    return parts;
}

// The largest amount of a line or a payment the demo takes: ₪10 billion.
constexpr double DEMO_MAX_AMOUNT = 1e10;

// Money as the demo server keeps it: agorot in a double, written with two places.
double num(const QJsonValue &v)
{
    // Amounts arrive as JSON text or as numbers, and both are accepted. A missing value or
    // unreadable text becomes 0.
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

QString money2(double value)
{
    // Rounds to the nearest hundredth before writing, so 423.7288 becomes "423.73" and 500 becomes
    // "500.00".
    return QString::number(std::round(value * 100) / 100, 'f', 2);
}

// The demo keeps money in doubles, exact to the agora only well below 1e13: a
// body with a line or payment beyond its limit is refused, as a service refuses an
// amount it cannot keep, rather than answered with a rounded total.
bool beyondTheDemo(const QJsonObject &body)
{
    const auto beyond = [](const QJsonArray &rows, std::initializer_list<const char *> keys) {
        for (const QJsonValue &row : rows) {
            // Starts at 1 and skips missing or null keys, so a line without a quantity is measured
            // by its price alone. Sizes are compared without their sign, so a large negative
            // amount is refused as well. For example, 20,000,000 × 600 is 1.2e10, above the limit
            // of 1e10.
            double product = 1;
            for (const char *key : keys) {
                const QJsonValue v = row.toObject().value(QLatin1String(key));
                if (!v.isUndefined() && !v.isNull())
                    product *= std::abs(num(v));
            }
            // The finite check is needed on its own: a NaN product compares false with the limit
            // and would otherwise pass.
            if (!std::isfinite(product) || product > DEMO_MAX_AMOUNT)
                return true;
        }
        return false;
    };
    return beyond(body.value(QStringLiteral("lines")).toArray(), {"unitPrice", "quantity"})
           || beyond(body.value(QStringLiteral("payments")).toArray(), {"amount"});
}

ScriptedReply tooLarge()
{
    return ScriptedReply::error(422, QStringLiteral("amount_too_large"), QStringLiteral("הסכום גדול מהמותר."));
}

QString draftTypeName(const QString &key)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")},
        {QStringLiteral("receipt"), QStringLiteral("קבלה")},
        {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס קבלה")},
        {QStringLiteral("credit_invoice"), QStringLiteral("חשבונית זיכוי")},
        {QStringLiteral("quote"), QStringLiteral("הצעת מחיר")},
        {QStringLiteral("proforma"), QStringLiteral("חשבון עסקה")},
    };
    // A type outside the table is shown by its own key.
    return names.value(key, key);
}

QString today()
{
    return demoToday().toString(Qt::ISODate);
}

} // namespace

void DemoDrafts::install(TestServer &server, BusinessOf resolver)
{
    businessOf = std::move(resolver);
    for (const Route &route : ROUTES) {
        const Answer handler = route.answer;
        // The handlers capture this object, so it must stay alive and in place for as long as the
        // server can call them.
        server.on(route.method, route.pattern, [this, handler](const RecordedRequest &request) {
            // Without a resolver each request belongs to business "b1". A resolver that returns
            // nothing ends the request with 401 before the handler sees it.
            const std::optional<QString> business =
                businessOf ? businessOf(request) : std::optional<QString>(QStringLiteral("b1"));
            if (!business)
                return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר כדי להמשיך."));
            return (this->*handler)(request, *business);
        });
    }
    // Other parts of the demo answer under "/api/clients/" too: these take only a
    // client's last payment method and the save of its bank details.
    const auto mine = [this](Answer handler, bool (*ours)(const QStringList &)) {
        return [this, handler, ours](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            // The path is tested before the sign-in, so a request meant for another part is passed
            // on and not answered with 401 here.
            if (!ours(segmentsAfter(request, "/api/clients/")))
                return std::nullopt;
            const std::optional<QString> business =
                businessOf ? businessOf(request) : std::optional<QString>(QStringLiteral("b1"));
            if (!business)
                return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר כדי להמשיך."));
            return (this->*handler)(request, *business);
        };
    };
    server.also("GET", "/api/clients/*", mine(&DemoDrafts::clientPart, [](const QStringList &parts) {
                    return parts.size() == 2 && parts[1] == u"last-payment";
                }));
    server.also("PUT", "/api/clients/*", mine(&DemoDrafts::clientBank, [](const QStringList &parts) {
                    return parts.size() == 2 && parts[1] == u"bank";
                }));
}

// Stores a draft under the id in its document, replacing one with the same id. The totals are
// computed here, but nothing is published: make() does that afterwards, while seedDemo() leaves it
// out.
void DemoDrafts::seed(const QString &business, const QJsonObject &document, const QJsonArray &lines,
                      const QJsonArray &payments)
{
    Draft draft;
    draft.document = document;
    draft.lines = lines;
    draft.payments = payments;
    draft.document.insert(QStringLiteral("typeName"), draftTypeName(document.value(QStringLiteral("type")).toString()));
    compute(draft);
    books[business].drafts.insert(document.value(QStringLiteral("id")).toString(), draft);
}

// Edits the stored document in place and publishes it. compute() is not run, so a changed amount
// leaves the other totals as they were. For an unknown business or id the edit is not called.
void DemoDrafts::change(const QString &business, const QString &id, const std::function<void(QJsonObject &)> &edit)
{
    const auto kept = books.find(business);
    if (kept == books.end() || !kept->drafts.contains(id))
        return;
    edit(kept->drafts[id].document);
    publish(business, id);
}

// Like change(), but the edit also gets the payment rows. Totals are not recomputed here either,
// so an edit that alters payments has to set paidTotal itself.
void DemoDrafts::changeWithPayments(const QString &business, const QString &id,
                                    const std::function<void(QJsonObject &, QJsonArray &)> &edit)
{
    const auto kept = books.find(business);
    if (kept == books.end() || !kept->drafts.contains(id))
        return;
    Draft &draft = kept->drafts[id];
    edit(draft.document, draft.payments);
    publish(business, id);
}

void DemoDrafts::seedDemo(const QString &business)
{
    const QJsonObject quote{{"id", "d-demo-2"}, {"type", "quote"}, {"status", "draft"}, {"clientId", "c-demo-2"},
                            {"currency", "ILS"}, {"currencyRate", "1"}, {"lang", "he"},
                            {"title", QStringLiteral("עיצוב אתר")}, {"notes", ""}};
    // One unit at 500 makes a subtotal of 500.00. Quantity is a number and the price is text, and
    // num() reads both.
    const QJsonArray lines = {QJsonObject{{"description", QStringLiteral("עיצוב דף בית")}, {"quantity", 1},
                                          {"unitPrice", "500"}, {"discountPct", 0}, {"vatKind", "standard"}}};
    seed(business, quote, lines);
}

// Rewrites the draft's lines, payments and totals from what the caller supplied. It has to run
// after rows are replaced and before publishing, because listedOf() copies the stored figures
// without calculating.
void DemoDrafts::compute(Draft &draft)
{
    const double rate = QString::fromLatin1(VAT_RATE).toDouble();
    double subtotal = 0;
    double vatTotal = 0;
    QJsonArray lines;
    qint64 no = 0;
    for (const QJsonValue &value : draft.lines) {
        QJsonObject line = value.toObject();
        // A line without a vatKind is taxed at the standard rate, and a line of another kind at
        // zero.
        const bool standard = line.value(QStringLiteral("vatKind")).toString(QStringLiteral("standard")) == u"standard";
        const double lineRate = standard ? rate : 0;
        double unit = num(line.value(QStringLiteral("unitPrice")));
        const bool gross = line.value(QStringLiteral("priceIncludesVat")).toBool();
        const double grossUnit = unit;
        // Turns a price that includes VAT into a net unit price and keeps the original as
        // grossUnitPrice. The flag is then removed, so computing the stored line again does not
        // take the VAT out twice. The unit used below stays unrounded; only its stored text is
        // rounded. At a rate of 0.18, ten units at 500 give a net of 4237.29, where the rounded
        // 423.73 would give 4237.30.
        if (gross) {
            line.insert(QStringLiteral("grossUnitPrice"), line.value(QStringLiteral("unitPrice")));
            unit = unit / (1 + lineRate);
            line.insert(QStringLiteral("unitPrice"), money2(unit));
            line.remove(QStringLiteral("priceIncludesVat"));
        }
        const double qty = line.contains(QStringLiteral("quantity")) ? num(line.value(QStringLiteral("quantity"))) : 1;
        const double disc = num(line.value(QStringLiteral("discountPct")));
        // Three units at 200 with a 10 percent discount come to 540.00. For a gross price of 10 at
        // a rate of 0.18, the net is 8.47 and the VAT the remaining 1.53; taking 0.18 of the net
        // would give 1.52 and a total of 9.99.
        const double net = std::round(unit * qty * (1 - disc / 100) * 100) / 100;
        // A price that includes VAT is what the line comes to: its VAT is the rest of
        // it after the net, so the total never drifts an agora from the price.
        const double vat = gross ? std::round(grossUnit * qty * (1 - disc / 100) * 100) / 100 - net
                                 : std::round(net * lineRate * 100) / 100;
        line.insert(QStringLiteral("net"), money2(net));
        line.insert(QStringLiteral("vat"), money2(vat));
        line.insert(QStringLiteral("vatRate"), QString::number(lineRate));
        line.insert(QStringLiteral("lineNo"), ++no);
        // Adds the amounts already rounded per line, so the document's totals agree with the sum
        // of the lines shown.
        subtotal += net;
        vatTotal += vat;
        lines.append(line);
    }
    draft.lines = lines;
    double paid = 0;
    QJsonArray payments;
    no = 0;
    for (const QJsonValue &value : draft.payments) {
        QJsonObject payment = value.toObject();
        paid += num(payment.value(QStringLiteral("amount")));
        // The editor sends its rows without their names: the service names each by its
        // method (the tax a client withheld by its own name, no method of the catalog).
        const QString method = payment.value(QStringLiteral("methodKey")).toString();
        // The withholding name replaces whatever was sent. For other methods a name that came with
        // the row is kept, and a method unknown to demoMethodName() is left as it arrived.
        if (method == QLatin1String(DEMO_WITHHOLDING_METHOD)
            || (payment.value(QStringLiteral("methodName")).toString().isEmpty() && !demoMethodName(method).isEmpty()))
            payment.insert(QStringLiteral("methodName"), demoMethodName(method));
        payment.insert(QStringLiteral("lineNo"), ++no);
        payments.append(payment);
    }
    draft.payments = payments;
    QJsonObject &doc = draft.document;
    const bool hasLines = !draft.lines.isEmpty();
    // A document without lines, such as a plain receipt, is worth what was paid. With lines the
    // payments do not affect the total: lines of 1000 plus 180 VAT and a payment of 1000 give a
    // total of 1180.00 and a paidTotal of 1000.00.
    const double total = hasLines ? subtotal + vatTotal : paid;
    doc.insert(QStringLiteral("subtotal"), money2(subtotal));
    doc.insert(QStringLiteral("vatTotal"), money2(vatTotal));
    doc.insert(QStringLiteral("total"), money2(total));
    doc.insert(QStringLiteral("paidTotal"), money2(paid));
    doc.insert(QStringLiteral("vatRate"), QString::fromLatin1(VAT_RATE));
}

// Builds the form handed to the documents list: the document with its line descriptions, payment
// methods and link role added. It works on a copy, so none of these extra keys enter the stored
// draft.
QJsonObject DemoDrafts::listedOf(const Draft &draft)
{
    QJsonObject listed = draft.document;
    QJsonArray items;
    for (const QJsonValue &line : draft.lines)
        items.append(line.toObject().value(QStringLiteral("description")).toString());
    listed.insert(QStringLiteral("items"), items);
    QJsonArray methods;
    // Methods follow the order of the payments, and a repeated method is listed again. The key is
    // left out when there are no payments.
    for (const QJsonValue &payment : draft.payments)
        methods.append(payment.toObject().value(QStringLiteral("methodKey")).toString());
    if (!methods.isEmpty())
        listed.insert(QStringLiteral("paymentMethods"), methods);
    const QString type = draft.document.value(QStringLiteral("type")).toString();
    if (type == u"tax_invoice" || type == u"proforma")
        listed.insert(QStringLiteral("linkRole"), QStringLiteral("invoice"));
    else if (type == u"receipt" || type == u"tax_receipt")
        listed.insert(QStringLiteral("linkRole"), QStringLiteral("receipt"));
    // The document's page reads them (DemoSending).
    listed.insert(QStringLiteral("lines"), draft.lines);
    listed.insert(QStringLiteral("payments"), draft.payments);
    return listed;
}

std::optional<QJsonObject> DemoDrafts::listed(const QString &business, const QString &id) const
{
    const auto kept = books.constFind(business);
    if (kept == books.constEnd() || !kept->drafts.contains(id))
        return std::nullopt;
    return listedOf(kept->drafts.value(id));
}

// Tells the listener the current state of one document. Removal goes the same way: remove()
// deletes the draft first, the lookup here then finds nothing, and the listener receives nullopt
// for that id.
void DemoDrafts::publish(const QString &business, const QString &id) const
{
    if (!published)
        return;
    const auto found = books.value(business).drafts.constFind(id);
    if (found == books.value(business).drafts.constEnd())
        published(business, id, std::nullopt);
    else
        published(business, id, listedOf(*found));
}

ScriptedReply DemoDrafts::detailOf(const QString &business, const QString &id) const
{
    const auto found = books.value(business).drafts.constFind(id);
    if (found == books.value(business).drafts.constEnd())
        return notFound();
    const Draft &d = *found;
    // Works on a copy, so the client name and open amount added for the reply are not saved in the
    // draft.
    QJsonObject document = d.document;
    if (document.value(QStringLiteral("clientName")).toString().isEmpty() && listedClientName)
        document.insert(QStringLiteral("clientName"), listedClientName(business, id));
    QJsonArray related;
    // What the list knows about credits is split in two: openAmount goes into the document, while
    // related goes beside it in the body. A related key inside the document is removed, so the
    // reply carries it in one place.
    if (listedCredits) {
        const QJsonObject listed = listedCredits(business, id);
        related = listed.value(QStringLiteral("related")).toArray();
        if (listed.contains(QStringLiteral("openAmount")))
            document.insert(QStringLiteral("openAmount"), listed.value(QStringLiteral("openAmount")));
    }
    document.remove(QStringLiteral("related"));
    QJsonObject body{{"document", document}, {"lines", d.lines}, {"payments", d.payments}};
    if (!related.isEmpty())
        body.insert(QStringLiteral("related"), related);
    // The flag, not the content, decides, so a saved state that happens to be an empty object is
    // still returned.
    if (d.hasState)
        body.insert(QStringLiteral("draftState"), d.draftState);
    // The date limits belong to the business and the document's type, not to this draft. The last
    // issue date of that type becomes minIssueDate, and an entry in earliest adds the permission
    // to go further back.
    const QString type = d.document.value(QStringLiteral("type")).toString();
    const QString last = books.value(business).lastDates.value(type);
    if (!last.isEmpty())
        body.insert(QStringLiteral("minIssueDate"), last);
    if (const QString until = lockedUntil ? lockedUntil(business) : QString(); !until.isEmpty())
        body.insert(QStringLiteral("booksLockedUntil"), until);
    const QString earliest = books.value(business).earliest.value(type);
    if (!earliest.isEmpty()) {
        body.insert(QStringLiteral("canIssueEarlier"), true);
        body.insert(QStringLiteral("earlierMinIssueDate"), earliest);
    }
    return answer(body);
}

ScriptedReply DemoDrafts::create(const RecordedRequest &request, const QString &business)
{
    const QJsonObject body = request.json();
    // Checked before make(), so a refused body stores no draft and uses up no id.
    if (beyondTheDemo(body))
        return tooLarge();
    return ScriptedReply::json(201, QJsonObject{{"id", make(business, body)}});
}

QString DemoDrafts::make(const QString &business, const QJsonObject &body)
{
    Books &b = books[business];
    // The counter only goes up here, so deleting a draft does not free its id for a later one.
    const QString id = QStringLiteral("dr-%1").arg(++b.made);
    QJsonObject document{
        {"id", id},
        {"type", body.value(QStringLiteral("type")).toString(QStringLiteral("tax_invoice"))},
        {"status", "draft"},
        {"currency", body.value(QStringLiteral("currency")).toString(QStringLiteral("ILS"))},
        {"currencyRate", "1"},
        {"lang", body.value(QStringLiteral("lang")).toString(QStringLiteral("he"))},
        {"title", ""},
        {"notes", ""},
    };
    const QString clientId = body.value(QStringLiteral("clientId")).toString();
    if (!clientId.isEmpty())
        document.insert(QStringLiteral("clientId"), clientId);
    // The day's rate is set before the keys are copied, so a currencyRate sent as text in the body
    // overrides it. A dollar draft sent without one keeps "3.71".
    document.insert(QStringLiteral("currencyRate"), rateOf(document.value(QStringLiteral("currency")).toString()));
    // What the draft is made from (a transaction's payment, an invoice's lines) stays in it.
    for (const char *key : {"currencyRate", "title", "notes", "dueDate", "basedOnId", "bankTxId", "brandId",
                            "creditReason", "creditRef"}) {
        const QString k = QString::fromLatin1(key);
        // Only text and objects are taken over. A null or a number is ignored, and the default set
        // above stays.
        if (body.value(k).isString() || body.value(k).isObject())
            document.insert(k, body.value(k));
    }
    // A receipt for several invoices at once names them, in the order it pays them; a
    // tax invoice for a receipt's payments names the rows it is for; a credit note for
    // several invoices the invoices it credits.
    for (const char *key : {"receiptOf", "receiptPayments", "creditOf"}) {
        if (body.value(QLatin1String(key)).isArray())
            document.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    // seed() computes the totals before publish() runs, so the listener receives finished figures.
    seed(business, document, body.value(QStringLiteral("lines")).toArray(),
         body.value(QStringLiteral("payments")).toArray());
    publish(business, id);
    return id;
}

ScriptedReply DemoDrafts::read(const RecordedRequest &request, const QString &business)
{
    const QStringList parts = segmentsAfter(request, "/api/documents/");
    // Exactly one segment is accepted; a longer path under a document's id is answered as not
    // found.
    if (parts.size() != 1)
        return notFound();
    return detailOf(business, parts.first());
}

// Serves two requests: "draft-state" keeps the editor's state as it was sent, and the plain path
// replaces the draft's content.
ScriptedReply DemoDrafts::replace(const RecordedRequest &request, const QString &business)
{
    const QStringList parts = segmentsAfter(request, "/api/documents/");
    Books &b = books[business];
    auto found = b.drafts.find(parts.value(0));
    if (found == b.drafts.end())
        return notFound();
    Draft &d = *found;
    const QJsonObject body = request.json();
    // Handled before the status check, so this state is stored whatever the document's status. It
    // changes no listed field, so nothing is computed or published.
    if (parts.size() == 2 && parts[1] == u"draft-state") {
        d.draftState = body;
        d.hasState = true;
        return answer(QJsonObject{{"ok", true}});
    }
    if (d.document.value(QStringLiteral("status")).toString() != u"draft")
        return ScriptedReply::error(409, QStringLiteral("not_draft"), QStringLiteral("המסמך כבר הופק."));
    if (beyondTheDemo(body))
        return tooLarge();
    // A save replaces the whole draft: a key missing from the body is removed, so leaving out
    // dueDate clears it. The type is the exception and keeps its earlier value, because the type
    // name, numbering and date limits depend on it.
    for (const char *key : {"type", "clientId", "currency", "currencyRate", "title", "notes", "lang", "roundAgorot",
                            "payOnline", "issueDate", "dueDate", "basedOnId", "brandId", "creditReason", "creditRef"}) {
        const QString k = QString::fromLatin1(key);
        if (body.contains(k))
            d.document.insert(k, body.value(k));
        else if (k != u"type")
            d.document.remove(k);
    }
    // A draft in another currency without a rate of its own takes the day's.
    if (const QJsonValue rate = d.document.value(QStringLiteral("currencyRate")); !rate.isString() && !rate.isDouble())
        d.document.insert(QStringLiteral("currencyRate"), rateOf(d.document.value(QStringLiteral("currency")).toString()));
    // The type may have changed in the loop above, so its display name is looked up again. The
    // lines and payments are then replaced as a whole, and a body without them empties them.
    d.document.insert(QStringLiteral("typeName"), draftTypeName(d.document.value(QStringLiteral("type")).toString()));
    d.lines = body.value(QStringLiteral("lines")).toArray();
    d.payments = body.value(QStringLiteral("payments")).toArray();
    compute(d);
    publish(business, parts.value(0));
    return answer(QJsonObject{{"ok", true}});
}

ScriptedReply DemoDrafts::remove(const RecordedRequest &request, const QString &business)
{
    const QStringList parts = segmentsAfter(request, "/api/documents/");
    if (!books[business].drafts.remove(parts.value(0)))
        return notFound();
    publish(business, parts.value(0));
    return answer(QJsonObject{{"ok", true}});
}

ScriptedReply DemoDrafts::action(const RecordedRequest &request, const QString &business)
{
    const QStringList parts = segmentsAfter(request, "/api/documents/");
    const QString id = parts.value(0);
    const QString what = parts.value(1);
    // Ensures the document exists before the branches below use operator[], which would otherwise
    // create an empty draft under an unknown id.
    if (!books.value(business).drafts.contains(id))
        return notFound();
    if (what == u"issue")
        return issue(business, id, request.json());
    if (what == u"preview-pdf") {
        // A Hebrew page of the draft's type, as the document would be issued.
        return ScriptedReply::bytes(200, DemoSending::pdfOf(books.value(business).drafts.value(id).document),
                                    "application/pdf")
            .header("Content-Disposition", "attachment; filename=\"preview.pdf\"");
    }
    // The document stays in the books with a new status, so it can still be read and listed,
    // unlike after remove().
    if (what == u"cancel") {
        books[business].drafts[id].document.insert(QStringLiteral("status"), QStringLiteral("cancelled"));
        publish(business, id);
        return answer(QJsonObject{{"ok", true}});
    }
    return answer(QJsonObject{{"ok", true}}); // the PDF warm-up and the rest
}

// Issues a draft. The refusals come before the number is taken, so a refused request leaves no gap
// in the numbering and the draft unchanged. The caller must have checked that the id exists.
ScriptedReply DemoDrafts::issue(const QString &business, const QString &id, const QJsonObject &body)
{
    Books &b = books[business];
    Draft &d = b.drafts[id];
    QJsonObject &doc = d.document;
    if (doc.value(QStringLiteral("status")).toString() != u"draft")
        return ScriptedReply::error(409, QStringLiteral("not_draft"), QStringLiteral("המסמך כבר הופק."));
    const QString type = doc.value(QStringLiteral("type")).toString();
    const QString date = body.value(QStringLiteral("issueDate")).toString();
    // ISO dates sort as text, so plain string comparison works: "2026-01-31" comes before
    // "2026-02-01". Today is accepted, a later day is not.
    if (date.isEmpty() || date > today())
        return ScriptedReply::error(422, QStringLiteral("bad_date"), QStringLiteral("תאריך המסמך אינו תקין."));
    // A reported, locked VAT period takes no document.
    if (const QString until = lockedUntil ? lockedUntil(business) : QString(); !until.isEmpty() && date <= until)
        return ScriptedReply::error(409, QStringLiteral("books_locked"),
                                    QStringLiteral("הספרים נעולים עד %1: אי אפשר להפיק מסמך בתאריך הזה או לפניו.")
                                        .arg(QDate::fromString(until, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))));
    // A credit note takes back no more than its invoices have left to credit: the
    // income and the VAT they brought, never beyond.
    if (type == u"credit_invoice" && creditRoom) {
        // An empty result means no limit applies. The total is compared by size, so its sign does
        // not matter, and crediting exactly what is left is allowed.
        if (const std::optional<qint64> room = creditRoom(business, doc);
            room && std::llabs(demoAgorot(doc.value(QStringLiteral("total")))) > *room)
            return ScriptedReply::error(
                422, QStringLiteral("credit_too_large"),
                QStringLiteral("סכום הזיכוי גדול ממה שנותר לזכות בחשבונית: אפשר לזכות עד %1.")
                    .arg(doc.value(QStringLiteral("currency")).toString(QStringLiteral("ILS")) == u"ILS"
                             ? demoShekels(*room)
                             : demoAmount(*room) + u' ' + doc.value(QStringLiteral("currency")).toString()));
    }
    // Takes the number and moves the sequence on in one go: if 1001 is used here, 1002 is stored
    // as the next. The date is kept per type and comes back as minIssueDate in later replies.
    const qint64 number = numberFor(business, type);
    b.nextNumbers.insert(type, number + 1);
    b.lastDates.insert(type, date);
    doc.insert(QStringLiteral("status"), QStringLiteral("issued"));
    doc.insert(QStringLiteral("number"), number);
    doc.insert(QStringLiteral("numberText"), QString::number(number));
    doc.insert(QStringLiteral("issueDate"), date);
    // The threshold is compared with the subtotal, before VAT, and a subtotal equal to it gets no
    // number. The body can decline or postpone the allocation, and without a canAllocate callback
    // it is permitted.
    if (type == u"tax_invoice" && num(doc.value(QStringLiteral("subtotal"))) > ALLOCATION_THRESHOLD
        && !body.value(QStringLiteral("noAllocation")).toBool() && !body.value(QStringLiteral("allocateLater")).toBool()
        && (!canAllocate || canAllocate(business))) {
        // The counter is padded to nine digits, so a count of 1 gives "2026000000001".
        doc.insert(QStringLiteral("allocationNumber"), QStringLiteral("2026%1").arg(++b.allocations, 9, 10, QChar(u'0')));
    }
    const QString client = doc.value(QStringLiteral("clientId")).toString();
    // Remembers the method of the last payment row for this client, which clientPart() later
    // returns.
    if (!d.payments.isEmpty() && !client.isEmpty())
        b.lastMethods.insert(client, d.payments.last().toObject().value(QStringLiteral("methodKey")).toString());
    // The reply takes its copy of the document here, once number, date and allocation are set.
    // Changes the listener makes during publishing do not reach it.
    QJsonObject reply{{"document", doc}};
    if (body.value(QStringLiteral("sendEmail")).toBool()) {
        const QString to = body.value(QStringLiteral("emailTo")).toString();
        if (mailed)
            mailed(business, id, to);
        reply.insert(QStringLiteral("email"),
                     QJsonObject{{"status", "sent"}, {"message", QStringLiteral("נשלח אל %1").arg(to)}});
    }
    // The editor's saved state ends with the draft, so detailOf() stops returning it.
    d.hasState = false;
    publish(business, id);
    // A credit note for several invoices cancels them all itself when asked, and says
    // how that went: the program cancels only the one it is based on. (Read again: what
    // the publishing did may have moved the business's books.)
    const QJsonObject issued = books.value(business).drafts.value(id).document;
    // Needs at least two credited invoices as well as the request to cancel. With a single one
    // nothing is cancelled here and the reply has no "original".
    if (type == u"credit_invoice" && body.value(QStringLiteral("cancelOriginal")).toBool()
        && issued.value(QStringLiteral("creditOf")).toArray().size() >= 2 && cancelCredited) {
        if (const std::optional<QJsonObject> original = cancelCredited(business, issued))
            reply.insert(QStringLiteral("original"), *original);
    }
    return answer(reply);
}

// Sets the date limits for a type without issuing anything. An empty earliest date withdraws the
// permission to issue before the last date.
void DemoDrafts::setLastIssued(const QString &business, const QString &type, const QString &date,
                               const QString &earliest)
{
    Books &b = books[business];
    b.lastDates.insert(type, date);
    if (earliest.isEmpty())
        b.earliest.remove(type);
    else
        b.earliest.insert(type, earliest);
}

void DemoDrafts::setFirstNumber(const QString &business, const QString &type, qint64 next)
{
    Books &b = books[business];
    // Takes effect only while the type has no issue date and no number in use, and ignores zero
    // and negative values. A first number chosen earlier can still be replaced until then.
    if (next > 0 && !b.lastDates.contains(type) && (!lastNumber || lastNumber(business, type) == 0))
        b.nextNumbers.insert(type, next);
}

void DemoDrafts::continueAt(const QString &business, const QString &type, qint64 next)
{
    Books &b = books[business];
    // Moves the sequence forward but not back: with 1001 due next, asking for 500 keeps 1001 and
    // asking for 2000 gives 2000.
    b.nextNumbers.insert(type, std::max(next, numberFor(business, type)));
}

void DemoDrafts::resumeAt(const QString &business, const QString &type, qint64 next)
{
    // Stores the value even when it is lower than before. numberFor() still raises it above the
    // last number in use, so with 1040 used, resuming at 1001 yields 1041.
    books[business].nextNumbers.insert(type, next);
}

qint64 DemoDrafts::numberFor(const QString &business, const QString &type) const
{
    // Two sources are combined: the number stored here and the highest one lastNumber reports. The
    // larger result wins, so a document numbered elsewhere is not given the same number again.
    // With neither, the sequence starts at 1001.
    const qint64 used = lastNumber ? lastNumber(business, type) : 0;
    const auto kept = books.constFind(business);
    if (kept != books.constEnd() && kept->nextNumbers.contains(type))
        return std::max(kept->nextNumbers.value(type), used + 1);
    return used > 0 ? used + 1 : 1001;
}

bool DemoDrafts::firstOf(const QString &business, const QString &type) const
{
    // Looks up without operator[], so asking does not create books for the business. A stored next
    // number ends the "first" state even before a document is issued.
    const auto kept = books.constFind(business);
    const bool set = kept != books.constEnd() && kept->nextNumbers.contains(type);
    return !set && (!lastNumber || lastNumber(business, type) == 0);
}

ScriptedReply DemoDrafts::nextNumber(const RecordedRequest &request, const QString &business)
{
    const QString type = request.queryItem(QStringLiteral("type"));
    const Books &b = books[business];
    // The number is shown, not reserved: asking again gives the same answer until something moves
    // the sequence, and issue() works it out afresh.
    const qint64 number = numberFor(business, type);
    const bool first = firstOf(business, type);
    QJsonObject body{{"numberText", QString::number(number)}, {"nextNumber", number},
                     {"first", first}, {"canSet", first}};
    const QString last = b.lastDates.value(type);
    if (!last.isEmpty())
        body.insert(QStringLiteral("minIssueDate"), last);
    if (const QString until = lockedUntil ? lockedUntil(business) : QString(); !until.isEmpty())
        body.insert(QStringLiteral("booksLockedUntil"), until);
    const QString earliest = b.earliest.value(type);
    if (!earliest.isEmpty()) {
        body.insert(QStringLiteral("canIssueEarlier"), true);
        body.insert(QStringLiteral("earlierMinIssueDate"), earliest);
    }
    return answer(body);
}

const QHash<QString, QString> &DemoDrafts::rates()
{
    static const QHash<QString, QString> RATES = {{QStringLiteral("USD"), QStringLiteral("3.71")},
                                                  {QStringLiteral("EUR"), QStringLiteral("4.02")},
                                                  {QStringLiteral("GBP"), QStringLiteral("4.68")}};
    return RATES;
}

QString DemoDrafts::rateOf(const QString &currency)
{
    // Shekels are not in the table and get "1", as does an unknown currency, so a draft still
    // receives a rate.
    return rates().value(currency, QStringLiteral("1"));
}

ScriptedReply DemoDrafts::exchangeRate(const RecordedRequest &request, const QString &)
{
    const QString code = request.queryItem(QStringLiteral("currency"));
    // Stricter than rateOf(): a currency outside the table, shekels included, is answered with 404
    // and not with a rate of 1.
    if (!rates().contains(code))
        return ScriptedReply::error(404, QStringLiteral("no_rate"), QStringLiteral("אין שער יציג למטבע הזה."));
    return answer(QJsonObject{{"rate", rates().value(code)}, {"date", today()}});
}

ScriptedReply DemoDrafts::items(const RecordedRequest &, const QString &)
{
    // A fixed catalog, the same for each business. The second item carries both prices, 1500 net
    // and 1770 with VAT, while the first has just the net one.
    const QJsonArray list = {
        QJsonObject{{"id", FIRST_ITEM}, {"name", QStringLiteral("שעת עיצוב")}, {"sku", "D-1"}, {"unitPrice", "250"}},
        QJsonObject{{"id", "i-demo-2"}, {"name", QStringLiteral("לוגו")}, {"sku", "L-1"}, {"unitPrice", "1500"},
                    {"grossUnitPrice", "1770"}},
    };
    return answer(QJsonObject{{"items", list}});
}

ScriptedReply DemoDrafts::clientPart(const RecordedRequest &request, const QString &business)
{
    const QStringList parts = segmentsAfter(request, "/api/clients/");
    // A client without a recorded payment gets an empty method key, not an error. The filter in
    // install() already lets through just this path shape.
    if (parts.size() == 2 && parts[1] == u"last-payment")
        return answer(QJsonObject{{"methodKey", books[business].lastMethods.value(parts[0])}});
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הלקוח לא נמצא."));
}

ScriptedReply DemoDrafts::clientBank(const RecordedRequest &, const QString &)
{
    // Confirms the save without storing the details.
    return answer(QJsonObject{{"ok", true}});
}

ScriptedReply DemoDrafts::brandForClient(const RecordedRequest &, const QString &)
{
    // The request and the business are both ignored, so the answer is the same for each client.
    return answer(QJsonObject{{"brandId", ""}});
}
