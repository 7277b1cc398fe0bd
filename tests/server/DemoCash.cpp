#include "tests/server/DemoCash.h"
#include "tests/server/DemoMoney.h"

#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"
#include "tests/server/DemoClock.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <cmath>

namespace {

struct CashParty
{
    const char *name;
    const char *description;
    bool credit;
    int base; // shekels
};

// Who pays the business and whom it pays, as the bank writes them.
const CashParty CASH_PARTIES[] = {
    {"העברה מלקוח הדגמה", "העברה בנקאית", true, 4800},
    {"מאפיית השכונה בע״מ", "זיכוי מהעברה", true, 2350},
    {"דנה כהן - עיצוב פנים", "העברה מבנק אחר", true, 6100},
    {"גלבוע הנדסה", "תשלום חשבונית", true, 11800},
    {"", "הפקדת שיק", true, 3200},
    {"חברת החשמל", "הוראת קבע", false, 640},
    {"בזק", "הוראת קבע", false, 189},
    {"עיריית תל אביב - ארנונה", "חיוב ארנונה", false, 1320},
    {"שופרסל דיל", "כרטיס אשראי", false, 410},
    {"משכורות", "העברה למשכורות", false, 15200},
    {"מס הכנסה", "מקדמות מס", false, 2100},
    {"עמלת בנק", "עמלת ניהול חשבון", false, 38},
    {"פז חברת נפט", "כרטיס אשראי", false, 360},
    {"המחאה 5531", "שיק שנפרע", false, 2750},
};

QDate cashToday()
{
    return demoToday();
}

QJsonObject cashDocOf(const QString &id, const QString &type, const QString &typeName, const QString &number,
                  const QString &client)
{
    return QJsonObject{{"id", id}, {"type", type}, {"typeName", typeName}, {"numberText", number}, {"clientName", client}};
}

// The status a transaction falls under in the list's filter.
QString cashStatusOf(const QJsonObject &t)
{
    if (t.contains("document") || t.contains("expense"))
        return QStringLiteral("documented");
    if (t.value("handled").toBool())
        return QStringLiteral("handled");
    return QStringLiteral("need");
}

QString cashCsvCell(QString s)
{
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n')) {
        s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    return s;
}

} // namespace

void DemoCash::install(TestServer &server, BusinessOf of, QString biz)
{
    businessOf = std::move(of);
    business = std::move(biz);
    // A year of transactions, newest first: a few a day, a balance that runs back.
    quint32 seed = 20240101;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const QDate now = cashToday();
    qint64 balance1 = BUSINESS_BALANCE; // agorot
    qint64 balance2 = 1250075;
    bool sealedCheque = true;
    for (int i = 0; i < COUNT; ++i) {
        const CashParty &p = CASH_PARTIES[next(std::size(CASH_PARTIES))];
        // Denser lately: the last three months hold well over two pages.
        const int daysAgo = int(365 * std::pow(double(i) / COUNT, 1.6));
        const QString id = QStringLiteral("tx-%1").arg(i);
        const bool first = next(3) != 0;
        const qint64 agorot = qint64(p.base) * 100 * (70 + qint64(next(60))) / 100 + next(100);
        qint64 &balance = first ? balance1 : balance2;
        QJsonObject t{{"id", id},
                      {"date", now.addDays(-daysAgo).toString(Qt::ISODate)},
                      {"valueDate", now.addDays(-daysAgo + 1).toString(Qt::ISODate)},
                      {"name", QString::fromUtf8(p.name)},
                      {"description", QString::fromUtf8(p.description)},
                      {"type", p.credit ? "credit" : "debit"},
                      {"amount", demoAmount(agorot)},
                      {"currency", "ILS"},
                      {"accountId", first ? "acc-1" : "acc-2"},
                      {"reference", QString::number(400000 + i * 37)},
                      {"balance", demoAmount(balance)},
                      {"classification", "business"}};
        balance -= p.credit ? agorot : -agorot;
        if (p.credit)
            t.insert("contra", QJsonObject{{"bank", "11"}, {"branch", QString(QStringLiteral("0") + QString::number(100 + i % 80))},
                                           {"account", QString::number(300000 + i * 13)}});
        const quint32 roll = next(10);
        if (p.credit && roll < 4) {
            t.insert("document", cashDocOf(QStringLiteral("rc-%1").arg(i), "receipt", "קבלה",
                                       QString::number(2000 + i), QString::fromUtf8(p.name)));
        } else if (!p.credit && roll < 4 && p.base > 100) {
            t.insert("expense", QJsonObject{{"id", QStringLiteral("ex-%1").arg(i)}, {"supplierName", QString::fromUtf8(p.name)},
                                            {"total", demoAmount(agorot)}, {"date", t.value("date")}});
        } else if (roll == 4) {
            t.insert("handled", true);
        } else if (roll == 5 && !p.credit) {
            t.insert("classification", "personal");
        } else if (roll == 6 && p.credit) {
            t.insert("draftId", QString(QStringLiteral("dr-bank-") + QString::number(i)));
        }
        if (QByteArray(p.description) == "הפקדת שיק") {
            QJsonArray cheques;
            const int n = 1 + int(next(3));
            for (int c = 0; c < n; ++c) {
                QJsonObject cheque{{"id", QStringLiteral("ch-%1-%2").arg(i).arg(c)},
                                   {"number", QString::number(10040 + i + c)},
                                   {"bank", "12"}, {"branch", "612"}, {"account", QString(QStringLiteral("22") + QString::number(1000 + i))},
                                   {"picture", c < 2}};
                if (n == 1)
                    cheque.insert("amount", t.value("amount"));
                if (sealedCheque && c == 0) { // its details came sealed for other devices
                    cheque = QJsonObject{{"id", cheque.value("id")}, {"picture", true}, {"sealed", "demo-sealed-part"}};
                    sealedCheque = false;
                }
                cheques.append(cheque);
            }
            t.insert("cheques", cheques);
        }
        if (i == 7)
            t.insert("details", "לטובת פרויקט השיפוץ · ת.ז. 012345678");
        index.insert(id, int(txs.size()));
        txs.append(t);
    }

    server.on("GET", "/api/bank/accounts", [this](const RecordedRequest &r) { settle(); return accounts(r); });
    server.on("GET", "/api/bank/transactions", [this](const RecordedRequest &r) { settle(); return page(r); });
    server.on("GET", "/api/bank/transactions.csv", [this](const RecordedRequest &r) { settle(); return csv(r); });
    server.on("GET", "/api/bank/transactions/*", [this](const RecordedRequest &r) { settle(); return suggest(r); });
    server.on("POST", "/api/bank/transactions/*", [this](const RecordedRequest &r) { settle(); return change(r); });
}

void DemoCash::settle()
{
    if (!booksBalance)
        return;
    const qint64 agorot = booksBalance();
    const qint64 shift = agorot - businessBalance;
    if (shift == 0)
        return;
    businessBalance = agorot;
    for (QJsonObject &t : txs)
        if (t.value("accountId").toString() == u"acc-1")
            t.insert("balance", demoAmount(demoAgorot(t.value("balance")) + shift));
}

bool DemoCash::mine(const RecordedRequest &request) const
{
    return businessOf(request) == business;
}

QJsonObject DemoCash::tx(const QString &id) const
{
    const int i = index.value(id, -1);
    return i < 0 ? QJsonObject() : txs.at(i);
}

ScriptedReply DemoCash::accounts(const RecordedRequest &request) const
{
    if (!businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    QJsonArray list;
    if (mine(request)) {
        const QString imported = demoNow().addSecs(-3 * 3600).toString(Qt::ISODate);
        list.append(QJsonObject{{"id", "acc-1"}, {"bankCode", "12"}, {"branch", "600"}, {"accountNumber", "123456"},
                                {"nickname", "עסקי"}, {"bankName", "בנק הפועלים"}, {"kind", "business"},
                                {"balance", demoAmount(businessBalance)}, {"balanceDate", cashToday().toString(Qt::ISODate)},
                                {"lastImport", imported}, {"transactions", COUNT * 2 / 3}});
        list.append(QJsonObject{{"id", "acc-2"}, {"bankCode", "10"}, {"branch", "800"}, {"accountNumber", "654321"},
                                {"nickname", ""}, {"bankName", "בנק לאומי"}, {"kind", "personal"},
                                {"balance", "12500.75"}, {"lastImport", demoNow().addDays(-2).toString(Qt::ISODate)},
                                {"transactions", COUNT / 3}});
    }
    return ScriptedReply::json(200, QJsonObject{{"accounts", list}});
}

QList<QJsonObject> DemoCash::filtered(const RecordedRequest &request) const
{
    QList<QJsonObject> out;
    if (!mine(request))
        return out;
    const QUrlQuery query(QString::fromUtf8(request.query()));
    const auto value = [&query](const char *key) {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).replace(u'+', u' ');
    };
    const QString from = value("from");
    const QString to = value("to");
    const QStringList accounts = value("accounts").split(u',', Qt::SkipEmptyParts);
    const QStringList status = value("status").split(u',', Qt::SkipEmptyParts);
    const QString cls = value("class");
    const QString type = value("type");
    const QString q = value("q");
    for (const QJsonObject &t : txs) {
        const QString date = t.value("date").toString();
        if ((!from.isEmpty() && date < from) || (!to.isEmpty() && date > to))
            continue;
        if (!accounts.isEmpty() && !accounts.contains(t.value("accountId").toString()))
            continue;
        if (!status.isEmpty() && !status.contains(cashStatusOf(t)))
            continue;
        if (!cls.isEmpty() && t.value("classification").toString() != cls)
            continue;
        if (!type.isEmpty() && t.value("type").toString() != type)
            continue;
        if (!q.isEmpty() && !t.value("name").toString().contains(q) && !t.value("description").toString().contains(q))
            continue;
        out.append(t);
    }
    return out;
}

ScriptedReply DemoCash::page(const RecordedRequest &request) const
{
    if (!businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    const QList<QJsonObject> all = filtered(request);
    const QUrlQuery query(QString::fromUtf8(request.query()));
    qint64 credit = 0;
    qint64 debit = 0;
    QJsonObject days;
    for (const QJsonObject &t : all) {
        const qint64 agorot = demoAgorot(t.value("amount"));
        (t.value("type").toString() == u"credit" ? credit : debit) += agorot;
        const QString day = t.value("date").toString();
        days.insert(day, days.value(day).toInt() + 1);
    }
    const int offset = std::max(0, query.queryItemValue("offset").toInt());
    const int limit = std::clamp(query.queryItemValue("limit").toInt(), 1, 200);
    QJsonArray rows;
    for (int i = offset; i < all.size() && i < offset + limit; ++i)
        rows.append(all.at(i));
    return ScriptedReply::json(200, QJsonObject{{"transactions", rows}, {"total", int(all.size())},
                                                {"credit", demoAmount(credit)}, {"debit", demoAmount(debit)}, {"days", days}});
}

ScriptedReply DemoCash::suggest(const RecordedRequest &request) const
{
    const QList<QByteArray> parts = request.path().split('/');
    // /api/bank/transactions/<id>/suggest
    if (parts.size() != 6 || parts.at(5) != "suggest" || !mine(request))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    const QJsonObject t = tx(QString::fromUtf8(parts.at(4)));
    if (t.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    return ScriptedReply::json(200, suggestionsFor(t));
}

QJsonObject DemoCash::suggestionsFor(const QJsonObject &t) const
{
    const QString amount = t.value("amount").toString();
    const QString date = t.value("date").toString();
    const QString client = t.value("name").toString().isEmpty() ? QStringLiteral("לקוח הדגמה") : t.value("name").toString();
    QJsonObject out{{"invoices", QJsonArray()}, {"documents", QJsonArray()}, {"expenses", QJsonArray()},
                    {"partInvoices", QJsonArray()}};
    const int n = index.value(t.value("id").toString());
    if (t.value("type").toString() == u"credit") {
        const QString payer = t.value("name").toString().trimmed();
        // A payer whose name is no client's is left for the user to pick.
        const std::optional<QJsonObject> named = clientNamed ? clientNamed(payer) : std::nullopt;
        if (payers.contains(payer))
            out.insert("client", QJsonObject{{"id", payers.value(payer)}, {"name", payer}, {"why", "remembered"}});
        else if (named)
            out.insert("client", QJsonObject{{"id", named->value("id")}, {"name", named->value("name")}, {"why", "name"}});
        const QString invoiceClient = named ? named->value("id").toString() : QStringLiteral("c-demo-1");
        const QString invoiceName = named ? named->value("name").toString() : client;
        const QJsonObject invoice{{"id", QStringLiteral("inv-bank-%1").arg(n)}, {"type", "tax_invoice"},
                                  {"typeName", "חשבונית מס"}, {"numberText", QString::number(1100 + n)},
                                  {"date", QDate::fromString(date, Qt::ISODate).addDays(-12).toString(Qt::ISODate)},
                                  {"total", amount}, {"open", amount}, {"clientId", invoiceClient},
                                  {"clientName", invoiceName}};
        if (n % 3 == 0) {
            out.insert("invoices", QJsonArray{invoice});
        } else if (n % 3 == 1) {
            QJsonObject a = invoice;
            a.insert("total", demoAmount(qRound64(amount.toDouble() * 250)));
            QJsonObject b = a;
            b.insert("id", QStringLiteral("inv-bank-%1b").arg(n));
            b.insert("numberText", QString::number(1300 + n));
            b.remove("date");
            out.insert("partInvoices", n % 2 ? QJsonArray{a} : QJsonArray{a, b});
        }
        QJsonArray documents{QJsonObject{{"id", QStringLiteral("rc-link-%1").arg(n)}, {"type", "receipt"},
                                         {"typeName", "קבלה"}, {"numberText", QString::number(3100 + n)},
                                         {"date", date}, {"total", amount}, {"open", "0"}, {"clientName", client}}};
        for (const QJsonObject &r : ownReceipts()) {
            documents.append(QJsonObject{{"id", r.value("id")}, {"type", r.value("type")}, {"typeName", r.value("typeName")},
                                         {"numberText", QString::number(r.value("number").toInteger())},
                                         {"date", r.value("issueDate")}, {"total", r.value("paidTotal")}, {"open", "0"},
                                         {"clientName", r.value("clientName")}});
        }
        out.insert("documents", documents);
    } else if (n % 2 == 0) {
        out.insert("expenses", QJsonArray{QJsonObject{{"id", QStringLiteral("ex-link-%1").arg(n)}, {"date", date},
                                                      {"supplierName", t.value("name").toString()}, {"total", amount}}});
    }
    return out;
}

qint64 DemoCash::openWithin(const QDate &from, const QDate &to) const
{
    qint64 open = 0;
    for (const QJsonObject &t : txs) {
        const QDate date = QDate::fromString(t.value("date").toString(), Qt::ISODate);
        open += date >= from && date <= to && !t.contains("document") && !t.contains("expense") && !t.contains("draftId")
                && !t.value("handled").toBool() && t.value("classification").toString() == u"business";
    }
    return open;
}

QList<QJsonObject> DemoCash::ownReceipts() const
{
    QList<QJsonObject> out;
    if (!receipts)
        return out;
    QSet<QString> linked;
    for (const QJsonObject &t : txs)
        linked.insert(t.value("document").toObject().value("id").toString());
    for (const QJsonObject &r : receipts()) {
        if (out.size() == OWN_RECEIPTS_OFFERED)
            break;
        if (!linked.contains(r.value("id").toString()))
            out.append(r);
    }
    return out;
}

QJsonObject DemoCash::linkedDocument(const QJsonObject &t, const QString &id) const
{
    if (documentOf) {
        if (const std::optional<QJsonObject> own = documentOf(id)) {
            QString number = own->value("numberText").toString();
            if (number.isEmpty() && own->value("number").isDouble())
                number = QString::number(own->value("number").toInteger());
            return cashDocOf(id, own->value("type").toString(), own->value("typeName").toString(), number,
                             own->value("clientName").toString());
        }
    }
    const QJsonObject offered = suggestionsFor(t);
    for (const char *list : {"documents", "invoices", "partInvoices"}) {
        for (const QJsonValue &v : offered.value(QLatin1String(list)).toArray()) {
            const QJsonObject d = v.toObject();
            if (d.value("id").toString() == id)
                return cashDocOf(id, d.value("type").toString(), d.value("typeName").toString(),
                                 d.value("numberText").toString(), d.value("clientName").toString());
        }
    }
    return QJsonObject();
}

ScriptedReply DemoCash::change(const RecordedRequest &request)
{
    const QString id = QString::fromUtf8(request.path().mid(QByteArray("/api/bank/transactions/").size()));
    const int i = index.value(id, -1);
    if (!mine(request) || i < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    QJsonObject t = txs.at(i);
    if (t.value("name").toString().contains(QStringLiteral("נעול")))
        return ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התנועה נעולה לשינויים."));
    const QJsonObject body = request.json();
    for (auto it = body.begin(); it != body.end(); ++it) {
        const QString key = it.key();
        if (key == u"documentId") {
            if (it.value().isNull()) {
                t.remove("document");
            } else {
                const QJsonObject doc = linkedDocument(t, it.value().toString());
                if (doc.isEmpty())
                    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המסמך לא נמצא."));
                t.insert("document", doc);
            }
        } else if (key == u"expenseId") {
            if (it.value().isNull())
                t.remove("expense");
            else
                t.insert("expense", QJsonObject{{"id", it.value().toString()}, {"supplierName", t.value("name")},
                                                {"total", t.value("amount")}, {"date", t.value("date")}});
        } else if (key == u"handled" || key == u"classification") {
            t.insert(key, it.value());
        }
    }
    txs[i] = t;
    return ScriptedReply::json(200, QJsonObject{{"transaction", t}});
}

ScriptedReply DemoCash::csv(const RecordedRequest &request) const
{
    if (!mine(request))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין תנועות."));
    QStringList lines{QStringLiteral("תאריך,שם,תיאור,זכות,חובה,חשבון")};
    for (const QJsonObject &t : filtered(request)) {
        const bool credit = t.value("type").toString() == u"credit";
        lines.append(QStringList{t.value("date").toString(), cashCsvCell(t.value("name").toString()),
                                 cashCsvCell(t.value("description").toString()),
                                 credit ? t.value("amount").toString() : QString(),
                                 credit ? QString() : t.value("amount").toString(), t.value("accountId").toString()}
                         .join(u','));
    }
    const QByteArray name = "bank-" + cashToday().toString(Qt::ISODate).toLatin1() + ".csv";
    return ScriptedReply::bytes(200, QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8(),
                                "text/csv; charset=utf-8")
        .header("Content-Disposition", "attachment; filename=\"" + name + "\"");
}
