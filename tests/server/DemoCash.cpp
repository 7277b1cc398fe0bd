/*
 * Serves the bank side of a demo business over a test server: the account list, a filtered and
 * paged transaction list, its CSV export, match suggestions, and changes to one transaction. The
 * private account's rows are generated once in install() and kept in personal, while the business
 * account's rows are derived from the books' movements. settle() merges both into txs, with index
 * and moves beside it for lookup by id, and must run before anything reads them, so each route
 * calls it first. A change is written to personal, to the books through their hooks, or to marks,
 * depending on who holds the row, and settle() then runs again so the reply shows the result. The
 * hooks to the documents, expenses and books are tested before use, so an unset one leaves its
 * part empty.
 */
#include "tests/server/DemoCash.h"
#include "tests/server/DemoMoney.h"

#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoDocs.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <cmath>

namespace {

// One kind of debit on the private account. The texts are UTF-8 and are read with fromUtf8; base
// is a typical sum that install() varies from row to row.
struct CashParty
{
    const char *name;
    const char *description;
    int base; // shekels
};

// What the household spends from the private account, as the bank writes it.
const CashParty CASH_PARTIES[] = {
    {"חברת החשמל", "הוראת קבע", 640},
    {"בזק", "הוראת קבע", 189},
    {"עיריית תל אביב - ארנונה", "חיוב ארנונה", 1320},
    {"שופרסל דיל", "כרטיס אשראי", 410},
    {"פז חברת נפט", "כרטיס אשראי", 360},
    {"המחאה 5531", "שיק שנפרע", 2750},
    {"עמלת בנק", "עמלת ניהול חשבון", 38},
};

QDate cashToday()
{
    return demoToday();
}

// The short form of a document that a row carries under "document". settle() reads its "id" back
// to see whether the link still holds.
QJsonObject cashDocOf(const QString &id, const QString &type, const QString &typeName, const QString &number,
                      const QString &client)
{
    return QJsonObject{{"id", id}, {"type", type}, {"typeName", typeName}, {"numberText", number}, {"clientName", client}};
}

// The status a transaction falls under in the list's filter: in the books (a
// document, an expense record or an entry of theirs) is documented.
QString cashStatusOf(const QJsonObject &t)
{
    // The order decides: a row that is both linked and handled counts as documented. For the two
    // links the key's presence is enough, so a link that no longer holds has to be absent from the
    // row, not empty.
    if (t.contains("document") || t.contains("expense") || t.value("matched").toBool())
        return QStringLiteral("documented");
    if (t.value("handled").toBool())
        return QStringLiteral("handled");
    return QStringLiteral("need");
}

// Quotes a cell only when it holds a comma, a quote or a line feed, and doubles the quotes inside:
// a"b,c becomes "a""b,c". The doubling comes before the outer quotes are added, or those would be
// doubled too.
QString cashCsvCell(QString s)
{
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n')) {
        s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    return s;
}

// The text number wins; a numeric one is the fallback, so number 1042 with no text gives "1042".
// With neither, the result is an empty string.
QString cashNumberOf(const QJsonObject &d)
{
    const QString text = d.value("numberText").toString();
    return !text.isEmpty() ? text : d.value("number").isDouble() ? QString::number(d.value("number").toInteger()) : QString();
}

// Drafts and voided receipts fail the status test, so they are not offered as a match for money
// received.
bool cashReceipt(const QJsonObject &d)
{
    const QString type = d.value("type").toString();
    return d.value("status").toString() == u"issued" && (type == u"receipt" || type == u"tax_receipt");
}

} // namespace

// The routes capture this object by pointer, so it must outlive their use by the server. Rows are
// appended to personal without clearing it first, so a second call would add the private account's
// rows, with the same ids, again.
void DemoCash::install(TestServer &server, BusinessOf of, QString biz)
{
    businessOf = std::move(of);
    business = std::move(biz);
    // A year of the private account, newest first: a few a week, a balance that
    // runs back. It starts with no link to any document of the business.
    quint32 seed = 20240101;
    // A small linear congruential generator that relies on unsigned 32-bit wraparound. The fixed
    // seed makes the draws repeat from run to run, and the high half is used because the low bits
    // of such a generator repeat quickly. Each call moves the shared seed, so adding or dropping a
    // draw changes all that is generated after it. n must not be zero.
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const QDate now = cashToday();
    // The balance after the newest row, 12500.75 in shekels. accounts() writes the same figure for
    // this account as a literal, so the two have to change together.
    qint64 balance = 1250075; // agorot
    // i runs from the newest row to the oldest. The power of 1.4 crowds rows towards today:
    // halfway through, 365 * 0.5^1.4 comes to 138 days ago rather than 182. The days never shrink
    // as i grows, which keeps personal sorted as the merge in settle() needs.
    for (int i = 0; i < PERSONAL_COUNT; ++i) {
        const CashParty &p = CASH_PARTIES[next(std::size(CASH_PARTIES))];
        // Denser lately, as the business account is.
        const int daysAgo = int(365 * std::pow(double(i) / PERSONAL_COUNT, 1.4));
        // The base sum in agorot, scaled by 70 to 129 percent, plus 0 to 99 agorot. A base of 640
        // gives from 448.00 to 826.59 shekels.
        const qint64 agorot = qint64(p.base) * 100 * (70 + qint64(next(60))) / 100 + next(100);
        QJsonObject t{{"id", QStringLiteral("tx-p%1").arg(i)},
                      {"date", now.addDays(-daysAgo).toString(Qt::ISODate)},
                      {"valueDate", now.addDays(-daysAgo).toString(Qt::ISODate)},
                      {"name", QString::fromUtf8(p.name)},
                      {"description", QString::fromUtf8(p.description)},
                      {"type", "debit"},
                      {"amount", demoAmount(agorot)},
                      {"currency", "ILS"},
                      {"accountId", "acc-2"},
                      {"reference", QString::number(400000 + i * 37)},
                      {"balance", demoAmount(balance)},
                      {"classification", next(4) == 0 ? "business" : "personal"}};
        // The next row is older, so its balance is the one before this debit: after a row showing
        // 12500.75 with a debit of 448.00, the next shows 12948.75.
        balance += agorot;
        if (next(8) == 0)
            t.insert("handled", true);
        personal.append(t);
    }

    // Settling in the route lets the handlers that only read stay const and still see the
    // documents and books as they are at this request.
    server.on("GET", "/api/bank/accounts", [this](const RecordedRequest &r) { settle(); return accounts(r); });
    server.on("GET", "/api/bank/transactions", [this](const RecordedRequest &r) { settle(); return page(r); });
    server.on("GET", "/api/bank/transactions.csv", [this](const RecordedRequest &r) { settle(); return csv(r); });
    server.on("GET", "/api/bank/transactions/*", [this](const RecordedRequest &r) { settle(); return suggest(r); });
    server.on("POST", "/api/bank/transactions/*", [this](const RecordedRequest &r) { settle(); return change(r); });
}

// Rebuilds moves, txs and index from scratch; personal and marks are what lasts between calls.
// References and iterators into the rebuilt containers do not survive a call. Private rows whose
// document is gone or voided lose that link here, for good, so restoring the document later does
// not bring it back.
void DemoCash::settle()
{
    moves.clear();
    // The private account's links were taken as the documents were then.
    if (documentOf)
        for (QJsonObject &p : personal)
            if (p.value("document").isObject() && linkedDocument(p.value("document").toObject().value("id").toString()).isEmpty())
                p.remove("document");
    // Stays empty unless both books hooks are set, and then the list holds the private account
    // alone.
    QList<QJsonObject> own;
    if (booksMoves && booksBalance) {
        // The drafts started from a transaction, by its id.
        QHash<QString, QString> drafts;
        // Should two drafts name the same transaction, the later one in documents() replaces the
        // earlier.
        if (documents)
            for (const QJsonObject &d : documents())
                if (d.value("status").toString() == u"draft" && d.value("bankTxId").isString())
                    drafts.insert(d.value("bankTxId").toString(), d.value("id").toString());
        businessBalance = booksBalance();
        // Starts at the balance of today and walks back, so booksMoves() has to come newest first.
        // Amounts are signed: from 1000.00, a newest credit of 300.00 shows 1000.00 and the row
        // before it shows 700.00.
        qint64 balance = businessBalance;
        for (const DemoBooks::BankMove &m : booksMoves()) {
            own.append(rowOf(m, balance, drafts));
            balance -= m.amount;
            // Kept by id for change(), which tells a business row from a private one by whether it
            // is found here, and for linkedIds().
            moves.insert(m.id, m);
        }
    }
    // Both accounts, newest first; within a day, the business account's first.
    txs.clear();
    index.clear();
    // Both inputs must already be sorted by this same comparison. ISO dates order correctly as
    // plain strings, and on equal dates std::merge takes from the first range, which puts the
    // business rows ahead.
    std::merge(own.cbegin(), own.cend(), personal.cbegin(), personal.cend(), std::back_inserter(txs),
               [](const QJsonObject &l, const QJsonObject &r) { return l.value("date").toString() > r.value("date").toString(); });
    // Positions in txs, valid only until the next rebuild, so the two are always filled together.
    for (int i = 0; i < txs.size(); ++i)
        index.insert(txs.at(i).value("id").toString(), i);
}

// Builds a row in layers: the movement's own facts, then its links, then what the user has set,
// which comes last so that it overrides the defaults. balance is the one after this movement, and
// drafts maps a transaction id to the draft started from it.
QJsonObject DemoCash::rowOf(const DemoBooks::BankMove &m, qint64 balance, const QHash<QString, QString> &drafts) const
{
    // The amount is written without a sign and "type" carries the direction; a zero movement
    // counts as a credit.
    QJsonObject t{{"id", m.id},
                  {"date", m.date},
                  {"valueDate", m.date},
                  {"name", m.name},
                  {"description", m.description},
                  {"type", m.amount >= 0 ? "credit" : "debit"},
                  {"amount", demoAmount(std::abs(m.amount))},
                  {"currency", "ILS"},
                  {"accountId", "acc-1"},
                  {"reference", m.reference},
                  {"balance", demoAmount(balance)},
                  {"classification", "business"}};
    const bool booked = !m.entryId.isEmpty();
    QString documentId = m.documentId;
    QString expenseId = m.expenseId;
    // User marks live in two places: for a movement made by a books entry they are in marks, for a
    // line not booked yet they are on the line itself, where markLine puts them.
    const QJsonObject mark = booked ? marks.value(m.id) : m.line;
    // The key's presence counts, not its value. change() stores an empty string for an unlink, and
    // that empty string has to replace the entry's own id here, or the link would come back.
    if (booked) {
        if (mark.contains("document"))
            documentId = mark.value("document").toString();
        if (mark.contains("expense"))
            expenseId = mark.value("expense").toString();
    }
    // A voided or unknown document comes back empty and is not inserted, so the row falls back to
    // needing one.
    if (!documentId.isEmpty())
        if (const QJsonObject d = linkedDocument(documentId); !d.isEmpty())
            t.insert("document", d);
    // A document takes precedence; a business row never carries both links.
    if (!expenseId.isEmpty() && !t.contains("document"))
        if (const QJsonObject x = linkedExpense(expenseId); !x.isEmpty())
            t.insert("expense", x);
    // An entry of the books' own (the payroll's, the VAT's, a line booked to an
    // account) is in them: nothing more to do.
    if (booked && !t.contains("document") && !t.contains("expense") && m.documentId.isEmpty() && m.expenseId.isEmpty()) {
        // The test above also looks at the movement's own ids, so an entry that had a document
        // which was since voided or unlinked does not land here and needs a document again.
        t.insert("matched", true);
        t.insert("handled", true);
    }
    // Placed after the default above so that a mark of false can clear it. The status stays
    // documented in that case, since "matched" remains.
    if (mark.contains("handled"))
        t.insert("handled", mark.value("handled").toBool());
    if (mark.value("classification").isString())
        t.insert("classification", mark.value("classification"));
    if (!booked) {
        if (m.line.value("cheques").isArray())
            t.insert("cheques", m.line.value("cheques"));
        if (m.line.value("memo").isString())
            t.insert("details", m.line.value("memo"));
    }
    // A draft that names this transaction is preferred. Failing that, the draft id noted on an
    // unbooked line is used, but only while that document is still a draft: once issued or voided
    // it no longer counts as started work.
    QString draft = drafts.value(m.id);
    if (draft.isEmpty() && !booked && documentOf) {
        const QString started = m.line.value("draftId").toString();
        const std::optional<QJsonObject> d = started.isEmpty() ? std::nullopt : documentOf(started);
        if (d && d->value("status").toString() == u"draft")
            draft = started;
    }
    // Once a document is linked, the draft has nothing left to do for this row and is not shown.
    if (!draft.isEmpty() && !t.contains("document"))
        t.insert("draftId", draft);
    return t;
}

// Just the business given to install() has data. For another one, accounts() and page() answer
// with empty lists, while the remaining handlers answer 404.
bool DemoCash::mine(const RecordedRequest &request) const
{
    return businessOf(request) == business;
}

// An unknown id gives an empty object. Rows always carry fields, so callers can take isEmpty() to
// mean not found.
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
        // This account's balance and row count come from the last settle(), so they move with the
        // books; the private account's below are fixed.
        list.append(QJsonObject{{"id", "acc-1"}, {"bankCode", "12"}, {"branch", "600"}, {"accountNumber", "123456"},
                                {"nickname", "עסקי"}, {"bankName", "בנק הפועלים"}, {"kind", "business"},
                                {"balance", demoAmount(businessBalance)}, {"balanceDate", cashToday().toString(Qt::ISODate)},
                                {"lastImport", imported}, {"transactions", int(moves.size())}});
        list.append(QJsonObject{{"id", "acc-2"}, {"bankCode", "10"}, {"branch", "800"}, {"accountNumber", "654321"},
                                {"nickname", ""}, {"bankName", "בנק לאומי"}, {"kind", "personal"},
                                {"balance", "12500.75"}, {"lastImport", demoNow().addDays(-2).toString(Qt::ISODate)},
                                {"transactions", PERSONAL_COUNT}});
    }
    return ScriptedReply::json(200, QJsonObject{{"accounts", list}});
}
// The rows of txs that pass all the filters given, in the same order. An absent or empty parameter
// filters nothing, and a comma list such as status=need,handled passes a row that matches either
// value. page() and csv() share this, so the export agrees with the list.
QList<QJsonObject> DemoCash::filtered(const RecordedRequest &request) const
{
    QList<QJsonObject> out;
    if (!mine(request))
        return out;
    const QUrlQuery query(QString::fromUtf8(request.query()));
    // QUrlQuery leaves a plus sign as it is, while form encoding uses it for a space, so it is
    // turned into one here for searches of several words.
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
        // Both bounds are inclusive, and ISO dates compare correctly as strings.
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
        // A case-sensitive substring search; a hit in either the name or the description is
        // enough.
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
    // The sums and the count for each day cover the whole filtered list, not just the page
    // returned, so they stay the same while the user pages through.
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
    // A missing or unreadable limit parses as 0 and becomes 1, and 500 becomes 200. A negative
    // offset was raised to 0 above; one past the end gives no rows but still the full totals.
    const int limit = std::clamp(query.queryItemValue("limit").toInt(), 1, 200);
    QJsonArray rows;
    for (int i = offset; i < all.size() && i < offset + limit; ++i)
        rows.append(all.at(i));
    return ScriptedReply::json(200, QJsonObject{{"transactions", rows}, {"total", int(all.size())},
                                                {"credit", demoAmount(credit)}, {"debit", demoAmount(debit)}, {"days", days}});
}


ScriptedReply DemoCash::suggest(const RecordedRequest &request) const
{
    // The leading slash makes the first part empty, so /api/bank/transactions/tx-p3/suggest splits
    // into six parts with the id at position 4.
    const QList<QByteArray> parts = request.path().split('/');
    // /api/bank/transactions/<id>/suggest
    if (parts.size() != 6 || parts.at(5) != "suggest" || !mine(request))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    const QJsonObject t = tx(QString::fromUtf8(parts.at(4)));
    if (t.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    return ScriptedReply::json(200, suggestionsFor(t));
}

// Ids of documents and expenses already tied to a bank line or to a marked movement;
// suggestionsFor() leaves these out so one record is not offered twice.
QSet<QString> DemoCash::linkedIds() const
{
    QSet<QString> linked;
    for (const DemoBooks::BankMove &m : std::as_const(moves)) {
        if (!m.lineId.isEmpty()) {
            linked.insert(m.documentId);
            linked.insert(m.expenseId);
        }
    }
    for (const QJsonObject &mark : std::as_const(marks)) {
        linked.insert(mark.value("document").toString());
        linked.insert(mark.value("expense").toString());
    }
    // Absent fields and unlink marks both read as an empty string, which is no id.
    linked.remove(QString());
    return linked;
}

// Money in is matched to open invoices and receipts, money out to expense records. The four lists
// are present in every answer, empty where they do not apply, while "client" appears only when the
// payer was recognised.
QJsonObject DemoCash::suggestionsFor(const QJsonObject &t) const
{
    const qint64 amount = demoAgorot(t.value("amount"));
    QJsonObject out{{"invoices", QJsonArray()}, {"documents", QJsonArray()}, {"expenses", QJsonArray()},
                    {"partInvoices", QJsonArray()}};
    const QSet<QString> linked = linkedIds();
    if (t.value("type").toString() == u"credit") {
        const QString payer = t.value("name").toString().trimmed();
        // A payer whose name is no client's is left for the user to pick.
        const std::optional<QJsonObject> named = clientNamed ? clientNamed(payer) : std::nullopt;
        QString client;
        // A payer remembered under this exact name wins over a client who merely bears it. If
        // neither is found, client stays empty and the invoice search below is open to all
        // clients.
        if (payers.contains(payer)) {
            client = payers.value(payer);
            out.insert("client", QJsonObject{{"id", client}, {"name", payer}, {"why", "remembered"}});
        } else if (named) {
            client = named->value("id").toString();
            out.insert("client", QJsonObject{{"id", client}, {"name", named->value("name")}, {"why", "name"}});
        }
        // The business's open invoices: one the money pays whole (the payer's,
        // else anyone's), else the payer's it pays a part of, oldest first.
        QJsonArray whole;
        QJsonArray part;
        const QList<QJsonObject> all = documents ? documents() : QList<QJsonObject>();
        // Walks backwards to meet the oldest documents first, so the first full match kept is the
        // oldest invoice of that sum.
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            const QJsonObject &d = *it;
            // The bank amount is in agorot, so what is open on an invoice in another currency is
            // converted before the two are compared.
            const qint64 open = DemoDocs::inShekels(d, DemoDocs::openOf(d));
            if (open <= 0 || d.value("type").toString() != u"tax_invoice")
                continue;
            const QJsonObject invoice{{"id", d.value("id")}, {"type", d.value("type")}, {"typeName", d.value("typeName")},
                                      {"numberText", cashNumberOf(d)}, {"date", d.value("issueDate").toString().left(10)},
                                      {"total", demoAmount(DemoDocs::inShekels(d, demoAgorot(d.value("total"))))},
                                      {"open", demoAmount(open)}, {"clientId", d.value("clientId")},
                                      {"clientName", d.value("clientName")}};
            const bool payers = client.isEmpty() || d.value("clientId").toString() == client;
            // Takes an exact match in agorot. With a payment of 500.00 from a known client, their
            // invoice with 500.00 open goes to whole and another with 800.00 open goes to part,
            // which stops at three. With no known client, part stays empty.
            if (open == amount && payers)
                whole.append(invoice);
            else if (!client.isEmpty() && d.value("clientId").toString() == client && part.size() < 3)
                part.append(invoice);
        }
        // One full match is enough and hides the partial ones.
        if (!whole.isEmpty())
            out.insert("invoices", QJsonArray{whole.first()});
        else if (!client.isEmpty())
            out.insert("partInvoices", part);
        // Receipts no bank line is matched to: the payer's first, then the newest.
        QJsonArray receipts;
        QSet<QString> offered;
        // Adds a receipt unless it was offered already or is linked elsewhere. Both receipt loops
        // go through here, so the second can run over the whole list without repeating the
        // payer's. A plain receipt shows its total, a tax receipt what was paid on it.
        const auto offer = [&](const QJsonObject &r) {
            const QString id = r.value("id").toString();
            if (offered.contains(id) || linked.contains(id))
                return;
            offered.insert(id);
            const QString type = r.value("type").toString();
            receipts.append(QJsonObject{{"id", id}, {"type", type}, {"typeName", r.value("typeName")},
                                        {"numberText", cashNumberOf(r)}, {"date", r.value("issueDate").toString().left(10)},
                                        {"total", type == u"receipt" ? r.value("total") : r.value("paidTotal")},
                                        {"open", "0"}, {"clientName", r.value("clientName")}});
        };
        for (const QJsonObject &r : all)
            if (cashReceipt(r) && !client.isEmpty() && r.value("clientId").toString() == client && offered.size() < 2)
                offer(r);
        // The second loop's cap counts from here, so the payer's own receipts, two at most, do not
        // use up the room for the others. Skipped receipts do not count towards it either.
        const qsizetype own = offered.size();
        for (const QJsonObject &r : all)
            if (cashReceipt(r) && offered.size() < own + OWN_RECEIPTS_OFFERED)
                offer(r);
        out.insert("documents", receipts);
    } else if (expenses) {
        // Expense records no bank line is matched to: the payee's or of the sum first, newest first.
        const QList<QJsonObject> all = expenses();
        QJsonArray offered;
        // The first pass takes the likely records, the second fills what is left up to three. With
        // one record of the same sum and five others, that one comes first and the two newest of
        // the rest follow.
        for (int pass = 0; pass < 2 && offered.size() < 3; ++pass) {
            for (auto it = all.crbegin(); it != all.crend() && offered.size() < 3; ++it) {
                const QJsonObject &x = *it;
                const QString id = x.value("id").toString();
                // Records that carry a payroll month are left out of the offers.
                if (linked.contains(id) || x.contains("payrollMonth"))
                    continue;
                const bool like = x.value("supplierName").toString() == t.value("name").toString()
                                  || demoAgorot(x.value("total")) == amount;
                // Lets each record through in exactly one of the passes, so no duplicate check is
                // needed.
                if (like != (pass == 0))
                    continue;
                offered.append(QJsonObject{{"id", id}, {"date", x.value("date")}, {"supplierName", x.value("supplierName")},
                                           {"total", x.value("total")}});
            }
        }
        out.insert("expenses", offered);
    }
    return out;
}

// Counts business transactions, both ends of the range included, that still need a document and
// have no draft started. It settles by itself because it is called outside the routes' own
// settling. Private account rows count too when they are classified as business.
qint64 DemoCash::openWithin(const QDate &from, const QDate &to)
{
    settle();
    qint64 open = 0;
    for (const QJsonObject &t : std::as_const(txs)) {
        const QDate date = QDate::fromString(t.value("date").toString(), Qt::ISODate);
        // The whole condition is a bool, so it adds 1 or 0.
        open += date >= from && date <= to && cashStatusOf(t) == u"need" && !t.contains("draftId")
                && t.value("classification").toString() == u"business";
    }
    return open;
}

// The same count narrowed to money received, so for one range it cannot exceed what openWithin()
// gives.
qint64 DemoCash::unbilledWithin(const QDate &from, const QDate &to)
{
    settle();
    qint64 open = 0;
    for (const QJsonObject &t : std::as_const(txs)) {
        const QDate date = QDate::fromString(t.value("date").toString(), Qt::ISODate);
        open += date >= from && date <= to && cashStatusOf(t) == u"need" && !t.contains("draftId")
                && t.value("classification").toString() == u"business" && t.value("type").toString() == u"credit";
    }
    return open;
}

// Returns an empty object for an unknown or voided document, or with no hook set. settle(),
// rowOf() and change() all read empty as no valid link.
QJsonObject DemoCash::linkedDocument(const QString &id) const
{
    const std::optional<QJsonObject> own = documentOf ? documentOf(id) : std::nullopt;
    // A voided document documents nothing: a line linked to it needs one again.
    if (!own || own->value("status").toString() == u"void")
        return QJsonObject();
    return cashDocOf(id, own->value("type").toString(), own->value("typeName").toString(), cashNumberOf(*own),
                     own->value("clientName").toString());
}

QJsonObject DemoCash::linkedExpense(const QString &id) const
{
    const std::optional<QJsonObject> x = expenseOf ? expenseOf(id) : std::nullopt;
    if (!x)
        return QJsonObject();
    return QJsonObject{{"id", id}, {"supplierName", x->value("supplierName")}, {"total", x->value("total")},
                       {"date", x->value("date")}};
}

// Checks the whole request first, then writes to whichever place holds the row, then settles and
// answers with the row as it now stands. In the body, an absent key leaves a field alone, a null
// link removes it and a string link replaces it.
ScriptedReply DemoCash::change(const RecordedRequest &request)
{
    // All that follows the prefix is taken as the id, so a path with a further segment finds no
    // row and gets a 404.
    const QString id = QString::fromUtf8(request.path().mid(QByteArray("/api/bank/transactions/").size()));
    const QJsonObject t = tx(id);
    if (!mine(request) || t.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    // Rows whose name contains this word refuse any change, before the body is even read.
    if (t.value("name").toString().contains(QStringLiteral("נעול")))
        return ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התנועה נעולה לשינויים."));
    const QJsonObject body = request.json();
    // Everything is checked before anything changes.
    for (const char *key : {"documentId", "expenseId"}) {
        // Just string ids need to exist; null is an unlink and has nothing to look up.
        const QJsonValue v = body.value(QLatin1String(key));
        if (!v.isString())
            continue;
        const bool found = QByteArray(key) == "documentId" ? !linkedDocument(v.toString()).isEmpty()
                                                           : !linkedExpense(v.toString()).isEmpty();
        if (!found)
            return ScriptedReply::error(404, QStringLiteral("not_found"),
                                        QByteArray(key) == "documentId" ? QStringLiteral("המסמך לא נמצא.")
                                                                        : QStringLiteral("ההוצאה לא נמצאה."));
    }
    // An iterator into moves, which settle() clears, so it must not be used after the settle()
    // call near the end.
    const auto m = moves.constFind(id);
    if (m == moves.cend()) {
        // The private account's, kept here: a link names a record the business has.
        for (QJsonObject &p : personal) {
            if (p.value("id").toString() != id)
                continue;
            for (const char *key : {"handled", "classification"})
                if (body.contains(QLatin1String(key)))
                    p.insert(QLatin1String(key), body.value(QLatin1String(key)));
            // The old link goes in both cases. The new one was found by the check above, so an
            // empty object is not stored here.
            if (body.contains("documentId")) {
                p.remove("document");
                if (body.value("documentId").isString())
                    p.insert("document", linkedDocument(body.value("documentId").toString()));
            }
            if (body.contains("expenseId")) {
                p.remove("expense");
                if (body.value("expenseId").isString())
                    p.insert("expense", linkedExpense(body.value("expenseId").toString()));
            }
        }
    } else if (m->entryId.isEmpty()) {
        // A line the books do not hold yet: their change.
        const QString line = m->lineId;
        QJsonObject lineMarks;
        for (const char *key : {"handled", "classification"})
            if (body.contains(QLatin1String(key)))
                lineMarks.insert(QLatin1String(key), body.value(QLatin1String(key)));
        // Strings go to the books through linkLine at once, one link per call with the other id
        // left empty. Nulls are gathered with the other marks instead, to be sent together by the
        // single markLine call below.
        for (const char *key : {"documentId", "expenseId"}) {
            const QJsonValue v = body.value(QLatin1String(key));
            if (v.isNull())
                lineMarks.insert(QLatin1String(key), QJsonValue::Null);
            else if (v.isString() && linkLine)
                linkLine(line, QByteArray(key) == "documentId" ? v.toString() : QString(),
                         QByteArray(key) == "expenseId" ? v.toString() : QString());
        }
        if (markLine && !lineMarks.isEmpty())
            markLine(line, lineMarks);
    } else {
        // A movement the books' entries make.
        QJsonObject &mark = marks[id];
        // Keys other than the four handled here are ignored.
        for (auto it = body.begin(); it != body.end(); ++it) {
            const QString key = it.key();
            if (key == u"documentId" || key == u"expenseId") {
                // A bank line booked with an entry is unlinked in the books too.
                if (it.value().isNull() && !m->lineId.isEmpty() && unlinkLine && unlinkLine(m->lineId))
                    continue;
                // An unlink that the books did not take is kept as an empty string rather than by
                // removing the key, because rowOf() would then show the entry's own link again.
                mark.insert(key == u"documentId" ? QStringLiteral("document") : QStringLiteral("expense"),
                            it.value().isString() ? it.value() : QJsonValue(QString()));
            } else if (key == u"handled" || key == u"classification") {
                mark.insert(key, it.value());
            }
        }
    }
    // Needed before the reply: txs still holds the row as it was. The row is then looked up anew
    // by id, and a 404 is given if none carries it any more.
    settle();
    const QJsonObject changed = tx(id);
    if (changed.isEmpty())
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה."));
    return ScriptedReply::json(200, QJsonObject{{"transaction", changed}});
}
// Exports the filtered list without paging, so the offset and limit of a request have no effect
// here.
ScriptedReply DemoCash::csv(const RecordedRequest &request) const
{
    if (!mine(request))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין תנועות."));
    QStringList lines{QStringLiteral("תאריך,שם,תיאור,זכות,חובה,חשבון")};
    for (const QJsonObject &t : filtered(request)) {
        const bool credit = t.value("type").toString() == u"credit";
        // The sum goes in the fourth column for a credit and the fifth for a debit, and the other
        // stays empty so the columns line up with the heading. The free texts pass through
        // cashCsvCell() because they may hold commas or quotes.
        lines.append(QStringList{t.value("date").toString(), cashCsvCell(t.value("name").toString()),
                                 cashCsvCell(t.value("description").toString()),
                                 credit ? t.value("amount").toString() : QString(),
                                 credit ? QString() : t.value("amount").toString(), t.value("accountId").toString()}
                         .join(u','));
    }
    const QByteArray name = "bank-" + cashToday().toString(Qt::ISODate).toLatin1() + ".csv";
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding; without it the Hebrew text may show garbled.
    return ScriptedReply::bytes(200, QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8(),
                                "text/csv; charset=utf-8")
        .header("Content-Disposition", "attachment; filename=\"" + name + "\"");
}
