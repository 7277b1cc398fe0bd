#include "tests/server/DemoHome.h"

#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

const DemoHome::Route DemoHome::ROUTES[] = {
    {"GET", "/api/documents", &DemoHome::documents},
    {"GET", "/api/clients", &DemoHome::clients},
    {"GET", "/api/clients/*", &DemoHome::logo},
    {"GET", "/api/allocation-only", &DemoHome::allocations},
    {"GET", "/api/expenses", &DemoHome::expenses},
    {"GET", "/api/reports/reminders", &DemoHome::reminders},
    {"GET", "/api/items", &DemoHome::items},
    {"GET", "/api/payments", &DemoHome::payments},
    {"GET", "/api/suppliers", &DemoHome::suppliers},
    {"GET", "/api/bank/accounts", &DemoHome::bankAccounts},
    {"GET", "/api/bank/transactions", &DemoHome::bankTransactions},
    {"POST", "/api/bank/transactions/*", &DemoHome::bankChange},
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

QString dayText(qint64 daysAgo)
{
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

struct DemoClient
{
    const char *id;
    const char *name;
    qint64 logo; // the logo's revision; 0: none
    const char *colour;
};

const DemoClient CLIENTS[] = {
    {"c-demo-1", "לקוח הדגמה", 2, "blue"},
    {"c-demo-2", "לקוחה שנייה", 0, nullptr},
    {"c-demo-3", "גני הדר בע״מ", 1, "green"},
    {"c-demo-4", "Northwind Ltd", 3, "orange"},
    {"c-demo-5", "דפוס הגליל", 0, nullptr},
};

// Small round logos, PNG.
QByteArray logoBytes(const QByteArray &colour)
{
    static const QHash<QByteArray, QByteArray> LOGOS = {
        {"blue", "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZ0lEQVR42u3X0Q0AEAxF0Q5jPXvaigGEoNo+8SS+7/miFXntpFzq7IZETTGncTVCG1ZBbse3EFbxZUQowDo+RXjFh4i/Ad7xDkEAAQSEA/gSQgDCv2NORDBDKcRYDrGYwKxmEMup5Wn0wI57CkkHgwAAAABJRU5ErkJggg=="},
        {"orange", "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZUlEQVR42u3XsQ0AIAhEUfZvHBkHMBIVgTOeifV/lYLIa0ebqHVLoqGY07gb4Q27ILfjW4io+DKiFBAdNxFZ8Snib0B2fEAQQAAB5QC+hBCA8u+YExHMUAoxlkMsJjCrGcRyGnk6POEixjfpjLAAAAAASUVORK5CYII="},
        {"green", "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZ0lEQVR42u3X0Q0AEAxF0Q5lE0vakgGEoNo+8SS+7/miFXntpJLr7IZETTGncTVCG1ZBbse3EFbxZUQowDo+RXjFh4i/Ad7xDkEAAQSEA/gSQgDCv2NORDBDKcRYDrGYwKxmEMup5WnfEhkDlhxf5wAAAABJRU5ErkJggg=="},
    };
    return QByteArray::fromBase64(LOGOS.value(colour));
}

QJsonObject document(const QString &id, const char *type, const char *typeName, const char *status, int number,
                     qint64 daysAgo, std::optional<qint64> dueIn, const DemoClient &client, double net,
                     double paid, const char *currency = "ILS", double rate = 1)
{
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
                  {"vatTotal", money(vat)},
                  {"total", money(total)},
                  {"paidTotal", money(paid)}};
    if (dueIn)
        o.insert("dueDate", QDate::currentDate().addDays(*dueIn).toString(Qt::ISODate));
    return o;
}

QJsonArray firstBusinessDocuments()
{
    QJsonArray list;
    int number = 1001;
    // A monthly invoice per main client over fourteen months, most of them paid.
    for (int month = 13; month >= 0; --month) {
        const qint64 ago = month * 30 + 3;
        const DemoClient &a = CLIENTS[month % 2 == 0 ? 0 : 2];
        const double net = 2400 + (month * 370) % 1900;
        const bool open = month <= 1;
        list.append(document(QStringLiteral("d-demo-m%1").arg(month), "tax_invoice", "חשבונית מס", "issued",
                             number++, ago, 30 - ago, a, net, open ? 0 : net * 1.18));
        if (month % 3 == 0) {
            list.append(document(QStringLiteral("d-demo-r%1").arg(month), "receipt", "קבלה", "issued", number++,
                                 ago - 2, std::nullopt, CLIENTS[4], 0, 950 + month * 40));
        }
        if (month % 4 == 1) {
            list.append(document(QStringLiteral("d-demo-u%1").arg(month), "tax_invoice", "חשבונית מס", "issued",
                                 number++, ago - 5, 30 - ago, CLIENTS[3], 800 + month * 25, month > 2 ? 1300 : 0,
                                 "USD", 3.7));
        }
    }
    // Open and overdue charges, a credit note and the original two.
    list.append(document("d-demo-late", "tax_invoice", "חשבונית מס", "issued", number++, 75, -45, CLIENTS[2], 3100, 0));
    list.append(document("d-demo-late2", "proforma", "חשבון עסקה", "issued", number++, 40, -10, CLIENTS[4], 1500, 500));
    list.append(document("d-demo-credit", "credit_note", "חשבונית זיכוי", "issued", number++, 20, std::nullopt,
                         CLIENTS[0], 400, 0));
    list.append(document("d-demo-1", "tax_invoice", "חשבונית מס", "issued", number++, 12, 18, CLIENTS[0], 1000, 0));
    QJsonObject quote{{"id", "d-demo-2"},         {"type", "quote"},
                      {"typeName", "הצעת מחיר"}, {"status", "draft"},
                      {"clientId", "c-demo-2"},   {"clientName", QString::fromUtf8(CLIENTS[1].name)},
                      {"total", "500"}};
    list.append(quote);
    // Newest first, as the server lists them.
    QList<QJsonObject> sorted;
    for (const QJsonValue &v : std::as_const(list))
        sorted.append(v.toObject());
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject &x, const QJsonObject &y) {
        return x.value("issueDate").toString() > y.value("issueDate").toString();
    });
    QJsonArray out;
    for (const QJsonObject &o : std::as_const(sorted))
        out.append(o);
    return out;
}

QJsonObject bankTx(int i)
{
    static const char *names[] = {"העברה מלקוח הדגמה", "חברת החשמל", "משכורת", "גני הדר בע״מ", "עמלת בנק",
                                  "Northwind Ltd", "ארנונה", "הפקדת שיק"};
    const bool credit = i % 3 != 1;
    return QJsonObject{{"id", QStringLiteral("tx-%1").arg(i)},
                       {"date", dayText(i / 2)},
                       {"name", QString::fromUtf8(names[i % 8])},
                       {"description", QStringLiteral("אסמכתא %1").arg(4100 + i)},
                       {"type", credit ? "credit" : "debit"},
                       {"amount", money(120 + (i * 173) % 4200)},
                       {"accountId", i % 2 ? "acc-1" : "acc-2"},
                       {"classification", "business"}};
}

constexpr int BANK_TXS = 120;

} // namespace

DemoHome::DemoHome(const DemoService &demo) : demo(demo) {}

void DemoHome::install(TestServer &server)
{
    for (const Route &route : ROUTES) {
        const Answer answer = route.answer;
        server.on(route.method, route.pattern,
                  [this, answer](const RecordedRequest &request) { return (this->*answer)(request); });
    }
}

std::optional<QString> DemoHome::businessOf(const RecordedRequest &request) const
{
    return demo.businessOf(request);
}

bool DemoHome::inFirst(const RecordedRequest &request) const
{
    return businessOf(request) == QLatin1String(DemoService::FIRST_BUSINESS);
}

ScriptedReply DemoHome::documents(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        const QString client = QUrlQuery(QString::fromUtf8(request.query())).queryItemValue("clientId");
        for (const QJsonValue &v : firstBusinessDocuments()) {
            if (client.isEmpty() || v.toObject().value("clientId").toString() == client)
                list.append(v);
        }
    }
    return homeOk(QJsonObject{{"documents", list}, {"more", false}, {"next", ""}});
}

ScriptedReply DemoHome::clients(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        qint64 number = 1;
        for (const DemoClient &c : CLIENTS) {
            QJsonObject o{{"id", c.id}, {"number", number++}, {"name", QString::fromUtf8(c.name)}, {"logo", c.logo}};
            if (QByteArray(c.id) == "c-demo-1")
                o.insert("email", "client@example.com");
            list.append(o);
        }
    }
    return homeOk(QJsonObject{{"clients", list}});
}

ScriptedReply DemoHome::logo(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    const QList<QByteArray> parts = request.path().split('/'); // "", "api", "clients", id, "logo"
    if (parts.size() == 5 && parts[4] == "logo" && inFirst(request)) {
        for (const DemoClient &c : CLIENTS) {
            if (parts[3] == c.id && c.colour)
                return ScriptedReply::bytes(200, logoBytes(c.colour), "image/png");
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא."));
}

ScriptedReply DemoHome::allocations(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request))
        list.append(document("d-demo-alloc", "tax_invoice", "חשבונית מס", "issued", 1090, 4, 26, CLIENTS[2], 26000, 0));
    return homeOk(QJsonObject{{"items", list}});
}

ScriptedReply DemoHome::expenses(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        static const char *suppliers[] = {"חברת החשמל", "משרד ורד", "דלק בע״מ", "בזק"};
        for (int i = 0; i < 24; ++i) {
            const double net = 180 + (i * 97) % 900;
            list.append(QJsonObject{{"id", QStringLiteral("e-demo-%1").arg(i)},
                                    {"date", dayText(i * 15 + 1)},
                                    {"supplierName", QString::fromUtf8(suppliers[i % 4])},
                                    {"net", money(net)},
                                    {"vat", money(net * 0.18)},
                                    {"vatClaimed", money(net * 0.18)},
                                    {"total", money(net * 1.18)}});
        }
        const QString limit = QUrlQuery(QString::fromUtf8(request.query())).queryItemValue("limit");
        if (!limit.isEmpty()) {
            while (list.size() > limit.toInt())
                list.removeLast();
        }
    }
    return homeOk(QJsonObject{{"expenses", list}, {"totals", QJsonObject()}});
}

ScriptedReply DemoHome::reminders(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    if (!inFirst(request))
        return homeOk(QJsonObject());
    const QDate today = QDate::currentDate();
    const QDate from = QDate(today.year(), today.month(), 1).addMonths(-2);
    const QDate to = QDate(today.year(), today.month(), 1).addDays(-1);
    return homeOk(QJsonObject{{"vat", QJsonObject{{"from", from.toString(Qt::ISODate)},
                                                  {"to", to.toString(Qt::ISODate)},
                                                  {"due", QDate(today.year(), today.month(), 15).toString(Qt::ISODate)},
                                                  {"dueOnline", QDate(today.year(), today.month(), 23).toString(Qt::ISODate)},
                                                  {"amount", "4210.50"}}}});
}

ScriptedReply DemoHome::items(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        list.append(QJsonObject{{"id", "i-1"}, {"name", "ייעוץ שיווקי"}, {"sku", "CON-1"}, {"unitPrice", "600"}});
        list.append(QJsonObject{{"id", "i-2"}, {"name", "צילום מוצרים"}, {"description", "יום צילום בסטודיו"}, {"unitPrice", "1800"}});
        list.append(QJsonObject{{"id", "i-3"}, {"name", "תחזוקה חודשית"}, {"sku", "MNT"}, {"unitPrice", "4200"}});
    }
    return homeOk(QJsonObject{{"items", list}});
}

ScriptedReply DemoHome::payments(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        list.append(QJsonObject{{"documentId", "d-demo-r0"}, {"typeName", "קבלה"}, {"number", "1003"},
                                {"clientName", QString::fromUtf8(CLIENTS[4].name)}, {"methodKey", "transfer"},
                                {"methodName", "העברה בנקאית"}, {"paidDate", dayText(1)}, {"amount", "950"}, {"amountIls", "950"}});
        list.append(QJsonObject{{"documentId", "d-demo-r3"}, {"typeName", "קבלה"}, {"number", "1010"},
                                {"clientName", QString::fromUtf8(CLIENTS[4].name)}, {"methodKey", "bit"},
                                {"methodName", "ביט"}, {"paidDate", dayText(91)}, {"amount", "1070"}, {"amountIls", "1070"}});
    }
    return homeOk(QJsonObject{{"payments", list}, {"total", inFirst(request) ? "2020" : "0"}, {"topMethod", "transfer"}});
}

ScriptedReply DemoHome::suppliers(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        list.append(QJsonObject{{"name", "חברת החשמל"}, {"count", 6}, {"net", "3120"}});
        list.append(QJsonObject{{"name", "משרד ורד"}, {"count", 6}, {"net", "4870"}});
        list.append(QJsonObject{{"name", "בזק"}, {"count", 6}, {"net", "1260"}});
    }
    return homeOk(QJsonObject{{"suppliers", list}});
}

ScriptedReply DemoHome::bankAccounts(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    QJsonArray list;
    if (inFirst(request)) {
        list.append(QJsonObject{{"id", "acc-1"}, {"bankCode", "12"}, {"branch", "600"}, {"accountNumber", "123456"},
                                {"nickname", "עסקי"}, {"businessOnly", true}, {"transactions", BANK_TXS / 2}});
        list.append(QJsonObject{{"id", "acc-2"}, {"bankCode", "10"}, {"branch", "800"}, {"accountNumber", "654321"},
                                {"nickname", "משותף"}, {"transactions", BANK_TXS / 2}});
    }
    return homeOk(QJsonObject{{"accounts", list}});
}

ScriptedReply DemoHome::bankTransactions(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    const QUrlQuery query(QString::fromUtf8(request.query()));
    QList<QJsonObject> all;
    if (inFirst(request)) {
        const QString q = query.queryItemValue("q", QUrl::FullyDecoded);
        for (int i = 0; i < BANK_TXS; ++i) {
            QJsonObject tx = changedTx.value(QStringLiteral("tx-%1").arg(i), bankTx(i));
            if (q.isEmpty() || tx.value("name").toString().contains(q) || tx.value("description").toString().contains(q))
                all.append(tx);
        }
    }
    double credit = 0;
    double debit = 0;
    QJsonObject days;
    for (const QJsonObject &tx : std::as_const(all)) {
        (tx.value("type").toString() == "credit" ? credit : debit) += tx.value("amount").toString().toDouble();
        const QString day = tx.value("date").toString();
        days.insert(day, days.value(day).toInt() + 1);
    }
    const int offset = std::max(0, query.queryItemValue("offset").toInt());
    const int limit = std::max(1, query.queryItemValue("limit").toInt());
    QJsonArray rows;
    for (int i = offset; i < all.size() && i < offset + limit; ++i)
        rows.append(all[i]);
    return homeOk(QJsonObject{{"transactions", rows}, {"total", int(all.size())}, {"credit", money(credit)},
                              {"debit", money(debit)}, {"days", days}});
}

ScriptedReply DemoHome::bankChange(const RecordedRequest &request)
{
    if (!businessOf(request))
        return homeSignedOut();
    const QString id = QString::fromUtf8(request.path().mid(QByteArray("/api/bank/transactions/").size()));
    const int index = id.startsWith("tx-") ? id.mid(3).toInt() : -1;
    if (!inFirst(request) || index < 0 || index >= BANK_TXS)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    QJsonObject tx = changedTx.value(id, bankTx(index));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    for (auto it = body.begin(); it != body.end(); ++it)
        tx.insert(it.key(), it.value());
    changedTx.insert(id, tx);
    return homeOk(QJsonObject{{"transaction", tx}});
}
