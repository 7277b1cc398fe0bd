/*
 * Answers the home screen's requests from two sources: a few fixed records written here (clients,
 * logos, one invoice) and sums worked out on each request from the documents and expenses that
 * DemoDocs holds. A request reaches its handler through the ROUTES table, or through the extra
 * logo route that install() adds. The handlers first ask for the session's business and answer 401
 * without one; the fixed records then go to the first business alone, while payments and suppliers
 * are worked out for whichever business asks. Nothing here changes stored data: the item handlers
 * named in ROUTES are defined in DemoHomeItems.cpp.
 */
#include "tests/server/DemoHome.h"
#include "tests/server/DemoClock.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QUrlQuery>

#include <algorithm>

// A new endpoint needs its row here and a handler of the Answer signature; install() does the
// rest. The wildcard item rows are PUT and DELETE while the bulk and from-invoice rows are POST,
// so one request cannot fit both kinds.
const DemoHome::Route DemoHome::ROUTES[] = {
    {"GET", "/api/allocation-only", &DemoHome::allocations},
    {"GET", "/api/reports/reminders", &DemoHome::reminders},
    {"GET", "/api/items", &DemoHome::items},
    {"POST", "/api/items", &DemoHome::createItem},
    {"PUT", "/api/items/*", &DemoHome::changeItem},
    {"DELETE", "/api/items/*", &DemoHome::deleteItem},
    {"POST", "/api/items/bulk", &DemoHome::bulkItems},
    {"POST", "/api/items/from-invoice", &DemoHome::itemsFromInvoice},
    {"GET", "/api/payments", &DemoHome::payments},
    {"GET", "/api/suppliers", &DemoHome::suppliers},
};

namespace {

ScriptedReply homeOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

ScriptedReply homeSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
}

// Counts backwards from the demo's today, so 4 gives the date four days ago. Going through
// demoToday() keeps the records at the same age whatever day the demo runs.
QString dayText(qint64 daysAgo)
{
    return demoToday().addDays(-daysAgo).toString(Qt::ISODate);
}

// Takes shekels, not agorot: 26000 becomes "26000.00". Sums kept in agorot must be divided by 100
// first, as suppliers() does.
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// A client without a logo has revision 0 and a null colour; the null colour is what makes logo()
// answer 404 for it.
struct DemoClient
{
    const char *id;
    const char *name;
    qint64 logo; // the logo's revision; 0: none
    const char *colour;
};

// Order matters: allocations() picks its client by position (HOME_CLIENTS[2]), so a row inserted
// above that one would put the invoice in another client's name.
const DemoClient HOME_CLIENTS[] = {
    {"c-demo-1", "לקוח הדגמה", 2, "blue"},
    {"c-demo-2", "לקוחה שנייה", 0, nullptr},
    {"c-demo-3", "מאפיית השכונה בע״מ", 1, "green"},
    {"c-demo-4", "דנה כהן - עיצוב פנים", 3, "orange"},
    {"c-demo-5", "גלבוע הנדסה", 0, nullptr},
};

// Small round logos, PNG.
QByteArray logoBytes(const QByteArray &colour)
{
    // Keyed by the colour names of HOME_CLIENTS. A colour missing here gives empty bytes rather
    // than an error, so a new colour needs its image added too.
    static const QHash<QByteArray, QByteArray> LOGOS = {
        {"blue", "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZ0lEQVR42u3X0Q0AEAxF0Q5jPXvaigGEoNo+8SS+7/miFXntpFzq7IZETTGncTVCG1ZBbse3EFbxZUQowDo+RXjFh4i/Ad7xDkEAAQSEA/gSQgDCv2NORDBDKcRYDrGYwKxmEMup5Wn0wI57CkkHgwAAAABJRU5ErkJggg=="},
        {"orange", "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZUlEQVR42u3XsQ0AIAhEUfZvHBkHMBIVgTOeifV/lYLIa0ebqHVLoqGY07gb4Q27ILfjW4io+DKiFBAdNxFZ8Snib0B2fEAQQAAB5QC+hBCA8u+YExHMUAoxlkMsJjCrGcRyGnk6POEixjfpjLAAAAAASUVORK5CYII="},
        {"green", "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZ0lEQVR42u3X0Q0AEAxF0Q5lE0vakgGEoNo+8SS+7/miFXntpJLr7IZETTGncTVCG1ZBbse3EFbxZUQowDo+RXjFh4i/Ad7xDkEAAQSEA/gSQgDCv2NORDBDKcRYDrGYwKxmEMup5WnfEhkDlhxf5wAAAABJRU5ErkJggg=="},
    };
    return QByteArray::fromBase64(LOGOS.value(colour));
}

// Builds a document in the shape the lists read. Amounts come in as shekels and go out as
// two-decimal text; names are UTF-8 literals, hence fromUtf8.
QJsonObject document(const QString &id, const char *type, const char *typeName, const char *status, int number,
                     qint64 daysAgo, std::optional<qint64> dueIn, const DemoClient &client, double net,
                     double paid, const char *currency = "ILS", double rate = 1)
{
    // A receipt records money received and charges nothing, so its VAT and total are 0 and its sum
    // is in paidTotal. Other types add 18%: a net of 26000 gives VAT of 4680.00 and a total of
    // 30680.00.
    const double vat = QByteArray(type) == "receipt" ? 0 : net * 0.18;
    const double total = QByteArray(type) == "receipt" ? 0 : net + vat;
    QJsonObject o{{"id", id},
                  {"type", type},
                  {"typeName", QString::fromUtf8(typeName)},
                  {"status", status},
                  {"number", number},
                  {"numberText", QString::number(number)},
                  {"issueDate", dayText(daysAgo)},
                  {"clientId", client.id},
                  {"clientName", QString::fromUtf8(client.name)},
                  {"currency", currency},
                  {"currencyRate", QString::number(rate)},
                  {"subtotal", money(net)},
                  {"vatRate", QByteArray(type) == "receipt" ? "0" : "0.18"},
                  {"vatTotal", money(vat)},
                  {"total", money(total)},
                  {"paidTotal", money(paid)}};
    // Counted from today, not from the issue date: a document issued 4 days ago with dueIn 26
    // falls due 30 days after it was issued. Without dueIn the field is left out altogether.
    if (dueIn)
        o.insert("dueDate", demoToday().addDays(*dueIn).toString(Qt::ISODate));
    return o;
}


} // namespace

DemoHome::DemoHome(const DemoService &demo) : demo(demo) {}

// The handlers capture this object's pointer, so it must live for as long as the server may call
// them.
void DemoHome::install(TestServer &server)
{
    for (const Route &route : ROUTES) {
        const Answer answer = route.answer;
        server.on(route.method, route.pattern,
                  [this, answer](const RecordedRequest &request) { return (this->*answer)(request); });
    }
    // Other parts of the demo answer under "/api/clients/" too: this one takes the logos.
    server.also("GET", "/api/clients/*", [this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        // Returning nothing leaves the request to the other parts that answer under the same
        // pattern; an error reply here would take their client requests away from them.
        if (!request.path().endsWith("/logo"))
            return std::nullopt;
        return logo(request);
    });
}

std::optional<QString> DemoHome::businessOf(const RecordedRequest &request) const
{
    return demo.businessOf(request);
}

// False for a signed-out request too, since an empty optional never equals a value. Handlers
// therefore check the session separately to tell 401 from an empty answer.
bool DemoHome::inFirst(const RecordedRequest &request) const
{
    return businessOf(request) == QLatin1String(DemoService::FIRST_BUSINESS);
}

ScriptedReply DemoHome::logo(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    const QList<QByteArray> parts = request.path().split('/'); // "", "api", "clients", id, "logo"
    // The leading slash makes the first part empty, so a logo path has exactly five. The revision
    // in the query is not looked at: any revision gets the client's current image.
    if (parts.size() == 5 && parts[4] == "logo" && inFirst(request)) {
        for (const DemoClient &c : HOME_CLIENTS) {
            if (parts[3] == c.id && c.colour)
                return ScriptedReply::bytes(200, logoBytes(c.colour), "image/png");
        }
    }
    // One answer for an unknown client, a client without a logo and a business other than the
    // first.
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא."));
}

ScriptedReply DemoHome::allocations(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    // Other businesses get an empty list, not an error. The first gets one unpaid invoice,
    // 26000.00 before VAT and 30680.00 with it.
    QJsonArray list;
    if (inFirst(request))
        list.append(document("d-demo-alloc", "tax_invoice", "חשבונית מס", "issued", 1090, 4, 26, HOME_CLIENTS[2], 26000, 0));
    return homeOk(QJsonObject{{"items", list}});
}

ScriptedReply DemoHome::reminders(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return homeSignedOut();
    // The first business reminds of its next VAT payment, at what its VAT report says.
    if (!inFirst(request) || !nextVat)
        return homeOk(QJsonObject());
    // Reached only with nextVat set, as calling an empty std::function throws. Until it is set,
    // and for other businesses, the answer is an object without "vat".
    return homeOk(QJsonObject{{"vat", nextVat(*business)}});
}

// Flattens the receipts into one row per payment, and in the same pass sums them by method to find
// the one that brought in the most.
ScriptedReply DemoHome::payments(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return homeSignedOut();
    // Every payment the business's receipts took, newest first: a receipt issued
    // here has its own payments, an older one took its total by the method it names.
    static const QHash<QString, QString> METHODS{{QStringLiteral("transfer"), QStringLiteral("העברה בנקאית")},
                                                 {QStringLiteral("bank"), QStringLiteral("העברה בנקאית")},
                                                 {QStringLiteral("credit"), QStringLiteral("כרטיס אשראי")},
                                                 {QStringLiteral("cash"), QStringLiteral("מזומן")},
                                                 {QStringLiteral("cheque"), QStringLiteral("צ׳ק")},
                                                 {QStringLiteral("bit"), QStringLiteral("ביט")}};
    QJsonArray list;
    // Sums are whole agorot in shekel value, so that payments in different currencies can be added
    // without rounding drift.
    qint64 total = 0;
    QHash<QString, qint64> byMethod;
    QStringList methodOrder;
    for (const QJsonObject &d : demo.documents().documentsOf(*business)) {
        const QString type = d.value("type").toString();
        // An invoice-receipt a credit note cancelled was paid all the same.
        if ((d.value("status").toString() != u"issued" && !DemoDocs::creditedAfterPaid(d))
            || (type != u"receipt" && type != u"tax_receipt"))
            continue;
        QJsonArray paid = d.value("payments").toArray();
        // The payment made up here has just a method and an amount, so its row below takes the
        // method's name from METHODS and its date from the document's issue date.
        if (paid.isEmpty())
            paid.append(QJsonObject{{"methodKey", d.value("paymentMethods").toArray().at(0).toString()},
                                    {"amount", d.value("paidTotal")}});
        for (const QJsonValue &v : paid) {
            const QJsonObject p = v.toObject();
            const QString method = p.value("methodKey").toString();
            const qint64 agorot = demoAgorot(p.value("amount"));
            // The row shows both amounts, in the document's currency and in shekels; only the
            // shekel one goes into the sums.
            const qint64 ils = DemoDocs::inShekels(d, agorot);
            QJsonObject row{{"documentId", d.value("id")},
                            {"typeName", d.value("typeName")},
                            {"number", QString::number(d.value("number").toInteger())},
                            {"clientName", d.value("clientName")},
                            {"methodKey", method},
                            {"methodName", p.value("methodName").toString(METHODS.value(method, method))},
                            {"paidDate", p.value("paidDate").toString(d.value("issueDate").toString())},
                            {"amount", demoAmount(agorot)},
                            {"currency", d.value("currency").toString(QStringLiteral("ILS"))},
                            {"amountIls", demoAmount(ils)}};
            // Copied only when the payment has them, so a cash row carries no empty bank or cheque
            // fields.
            for (const char *key : {"bankCode", "branchCode", "accountNumber", "chequeNumber"})
                if (p.contains(QLatin1String(key)))
                    row.insert(QLatin1String(key), p.value(QLatin1String(key)));
            list.append(row);
            total += ils;
            // Must come before the sum below: byMethod[method] creates the key, after which the
            // method would never enter methodOrder.
            if (!byMethod.contains(method))
                methodOrder.append(method);
            byMethod[method] += ils;
        }
    }
    // Walks the methods in the order they were met, as a QHash has no stable order, and replaces
    // the leader only on a larger sum. With 300 by transfer met first and 300 in cash after it,
    // transfer stays. No payments leave it empty.
    QString top;
    for (const QString &method : methodOrder)
        if (top.isEmpty() || byMethod.value(method) > byMethod.value(top))
            top = method;
    return homeOk(QJsonObject{{"payments", list}, {"total", demoAmount(total)}, {"topMethod", top}});
}

ScriptedReply DemoHome::suppliers(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return homeSignedOut();
    // The suppliers of the business's expenses: how many, how much before VAT, and
    // the class most of their expenses fall under.
    struct Sum
    {
        qint64 count = 0;
        qint64 net = 0;
        QString taxId;
        QHash<QString, int> classes;
        QHash<QString, QString> classNames; // by class id, as its expenses are listed
    };
    // A QMap so that the suppliers come out sorted by name. The name is the whole key: two
    // spellings make two suppliers.
    QMap<QString, Sum> sums;
    for (const QJsonObject &e : demo.documents().expensesOf(*business)) {
        Sum &sum = sums[e.value("supplierName").toString()];
        ++sum.count;
        sum.net += demoAgorot(e.value("net"));
        // The first tax number found stays, even if a later expense of that supplier carries
        // another.
        if (sum.taxId.isEmpty())
            sum.taxId = e.value("supplierTaxId").toString();
        ++sum.classes[e.value("categoryId").toString()];
        sum.classNames.insert(e.value("categoryId").toString(), e.value("categoryName").toString());
    }
    QJsonArray list;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        // Expenses without a supplier name were gathered under the empty key, which is no supplier
        // to list.
        if (it.key().isEmpty())
            continue;
        // Picks the class by number of expenses, not by money: three small expenses outweigh two
        // large ones.
        QString top;
        for (auto c = it->classes.cbegin(); c != it->classes.cend(); ++c)
            if (top.isEmpty() || c.value() > it->classes.value(top))
                top = c.key();
        // The net goes from agorot back to shekels for money(): 118050 becomes "1180.50".
        list.append(QJsonObject{{"name", it.key()}, {"taxId", it->taxId}, {"count", it->count},
                                {"net", money(it->net / 100.0)}, {"categoryId", top},
                                {"mainCategory", it->classNames.value(top)}});
    }
    return homeOk(QJsonObject{{"suppliers", list}});
}

