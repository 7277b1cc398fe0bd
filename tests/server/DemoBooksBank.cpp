/*
 * Keeps the books' bank account and the bank's own lines telling one story. A line waits in
 * bankOpen until an entry takes it; bookWith() then moves it to bookedLines and writes its id into
 * the entry's bankTx, so it is counted either through the journal or through bankOpen. The public
 * calls run sync() before they touch these lists, while the seeding and matching helpers work on
 * the lists as they find them. Seeding fills bankOpen once from the documents and the advances
 * report, and matching pairs waiting lines with entries through the entry's source text.
 */
#include "tests/server/DemoBooks.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoReports.h"

#include <QDate>
#include <QJsonArray>

#include <algorithm>

// The bank's ledger and the bank tell one balance: the business account's balance
// today (DemoCash) is the books' bank, from its opening balance with everything
// booked since, and the bank lines not booked yet, those marked as needing no
// document among them (their money left or came all the same).
qint64 DemoBooks::bankBalance()
{
    // Must come before the loops, as it can change the journal they walk.
    sync();
    const QString today = demoToday().toString(Qt::ISODate);
    qint64 balance = 0;
    for (const Entry &e : std::as_const(journal)) {
        // Dates are yyyy-mm-dd text, so comparing them as strings orders them by day.
        if (e.date > today)
            continue;
        for (const Line &l : e.lines)
            if (l.account == u"a-bank")
                balance += l.debit - l.credit;
    }
    // Waiting lines carry signed amounts: a ledger of 10,000.00 with one waiting line of -250.00
    // gives 975000 agorot. Booking that line moves its amount from this loop to the one above.
    for (const QJsonObject &line : std::as_const(bankOpen))
        balance += demoAgorot(line.value("amount"));
    return balance;
}

qint64 DemoBooks::openingTotal() const
{
    // An opening entry counts only when dated 1 January of the first year; one of any other day is
    // passed over.
    const QString first = QDate(int(firstYear), 1, 1).toString(Qt::ISODate);
    qint64 total = 0;
    for (const Entry &e : journal)
        if (e.kind == u"opening" && e.date == first)
            for (const Line &l : e.lines)
                total += l.debit;
    return total;
}

namespace {

// What the bank writes for an entry's money: the payer or payee and its words.
void booksBankWords(const DemoBooks::Entry &e, const DemoDocs &docs, DemoBooks::BankMove &m)
{
    // The part before the colon picks the wording. An entry without a source gives an empty kind
    // and ends in the last branch, with its own details and reference.
    const QString kind = e.source.section(u':', 0, 0);
    if (kind == u"doc") {
        // "doc:" and "pay:" are both four characters long, hence mid(4). A document that is not
        // found becomes an empty object, which leaves the name empty and falls through to the
        // transfer wording.
        const QJsonObject *found = docs.documentById(e.source.mid(4));
        const QJsonObject d = found ? *found : QJsonObject();
        m.name = d.value("clientName").toString();
        QStringList methods;
        for (const QJsonValue &p : d.value("payments").toArray())
            methods.append(p.toObject().value("methodKey").toString());
        for (const QJsonValue &p : d.value("paymentMethods").toArray())
            methods.append(p.toString());
        // The order of the tests decides: money out is a refund whatever the methods say, and a
        // document paid by both cheque and credit reads as a cheque deposit.
        if (m.amount < 0) {
            m.description = QStringLiteral("החזר ללקוח");
        } else if (methods.contains(QStringLiteral("cheque"))) {
            m.name.clear(); // a deposit names no payer
            m.description = QStringLiteral("הפקדת שיק");
        } else if (methods.contains(QStringLiteral("credit"))) {
            m.description = QStringLiteral("זיכוי כרטיס אשראי");
        } else {
            m.description = QStringLiteral("העברה מבנק אחר");
        }
    } else if (kind == u"pay") {
        const QJsonObject *x = docs.expenseById(e.source.mid(4));
        m.name = x ? x->value("supplierName").toString() : QString();
        m.description = QStringLiteral("העברה לספק");
    } else if (kind == u"card") {
        m.name = QStringLiteral("כרטיס אשראי");
        m.description = QStringLiteral("חיוב כרטיס אשראי");
    } else if (kind == u"vat") {
        m.name = QStringLiteral("רשות המסים - מע״מ");
        m.description = m.amount < 0 ? QStringLiteral("תשלום מע״מ") : QStringLiteral("החזר מע״מ");
    } else if (kind == u"wages") {
        m.name = QStringLiteral("משכורות");
        m.description = QStringLiteral("העברה למשכורות");
    } else if (kind == u"102") {
        m.name = QStringLiteral("ניכויים - טופס 102");
        m.description = QStringLiteral("תשלום ניכויים");
    } else if (kind == u"funds") {
        m.name = QStringLiteral("קופות גמל");
        m.description = QStringLiteral("הפקדה לקופות הגמל");
    } else {
        m.name = e.details;
        m.description = e.reference;
    }
}

} // namespace

QList<DemoBooks::BankMove> DemoBooks::bankMoves()
{
    sync();
    const QString today = demoToday().toString(Qt::ISODate);
    QList<BankMove> moves;
    for (const Entry &e : std::as_const(journal)) {
        // A reversal and the entry it reverses are both skipped, each recognised by its own field,
        // so neither half shows up alone.
        if (e.date > today || e.kind == u"opening" || e.reverses != 0 || e.reversedBy != 0)
            continue;
        int n = 0;
        for (const Line &l : e.lines) {
            if (l.account != u"a-bank")
                continue;
            BankMove m;
            // The bank line's id comes first so that a movement keeps its id when booked: a
            // waiting line "bl-3" is "tx-bl-3" before and after. An entry with two bank lines and
            // source "doc:d-0303" gives "tx-doc-d-0303" and "tx-doc-d-0303-2".
            const QString key = !e.bankTx.isEmpty() ? e.bankTx.first()
                                : !e.source.isEmpty() ? QString(e.source).replace(u':', u'-')
                                                      : e.id;
            m.id = QStringLiteral("tx-") + key + (n > 0 ? QStringLiteral("-%1").arg(n + 1) : QString());
            m.date = e.date;
            m.amount = l.debit - l.credit;
            m.reference = e.reference;
            m.entryId = e.id;
            if (e.source.startsWith(u"doc:"))
                m.documentId = e.source.mid(4);
            else if (e.source.startsWith(u"pay:"))
                m.expenseId = e.source.mid(4);
            // Needs the amount set above, since its sign chooses between payment and refund
            // wording, and must run before the bank's own words replace the result.
            booksBankWords(e, docs, m);
            if (!e.bankTx.isEmpty()) {
                m.lineId = e.bankTx.first();
                // A line the bank sent keeps its day, amount and words.
                const auto sent = bookedLines.constFind(m.lineId);
                // Just the entry's first bank line takes over what the bank sent; a second one
                // keeps the entry's figures. A matched id with no record in bookedLines keeps the
                // derived words.
                if (n == 0 && sent != bookedLines.cend()) {
                    m.date = sent->value("date").toString();
                    m.amount = demoAgorot(sent->value("amount"));
                    m.name = sent->value("name").toString();
                    m.description = sent->value("details").toString();
                }
            }
            ++n;
            moves.append(m);
        }
    }
    for (const QJsonObject &line : std::as_const(bankOpen)) {
        BankMove m;
        m.lineId = line.value("id").toString();
        m.id = QStringLiteral("tx-") + m.lineId;
        m.date = line.value("date").toString();
        m.amount = demoAgorot(line.value("amount"));
        m.name = line.value("name").toString();
        m.description = line.value("details").toString();
        m.documentId = line.value("documentId").toString();
        m.expenseId = line.value("expenseId").toString();
        m.line = line;
        moves.append(m);
    }
    // Newest first; within a day, the later booked first.
    std::stable_sort(moves.begin(), moves.end(), [](const BankMove &l, const BankMove &r) { return l.date < r.date; });
    // Sorting upwards and then reversing also turns round the order within a day. Waiting lines
    // were appended last, so they come before booked ones of the same day; a plain descending
    // stable sort would put them after.
    std::reverse(moves.begin(), moves.end());
    return moves;
}

// Gives the first fitting entry in journal order, as a pointer into the journal itself so the
// caller can write to it. The pointer holds only until the journal is next added to, removed from
// or reordered.
DemoBooks::Entry *DemoBooks::unmatchedBankEntry(const QString &source)
{
    const QString today = demoToday().toString(Qt::ISODate);
    for (Entry &e : journal) {
        if (e.source != source || e.date > today || e.reversedBy != 0 || !e.bankTx.isEmpty())
            continue;
        for (const Line &l : std::as_const(e.lines))
            if (l.account == u"a-bank")
                return &e;
    }
    return nullptr;
}

void DemoBooks::bookWith(qsizetype line, Entry &entry)
{
    // The id and the whole line are copied before removeAt() drops them. Removal shifts later
    // lines down by one, so a caller looping over bankOpen must stop afterwards or walk backwards.
    const QString id = bankOpen[line].value("id").toString();
    bookedLines.insert(id, bankOpen[line]);
    entry.bankTx.append(id);
    bankOpen.removeAt(line);
}

bool DemoBooks::linkBankLine(const QString &line, const QString &documentId, const QString &expenseId)
{
    sync();
    for (qsizetype i = 0; i < bankOpen.size(); ++i) {
        if (bankOpen[i].value("id").toString() != line)
            continue;
        // The document wins when both ids are given.
        const QString source = documentId.isEmpty() ? QStringLiteral("pay:") + expenseId : QStringLiteral("doc:") + documentId;
        if (Entry *e = unmatchedBankEntry(source)) {
            bookWith(i, *e);
            return true;
        }
        // A line carries one link at a time: linking a document takes an expense link away, and
        // the other way round.
        bankOpen[i].remove(documentId.isEmpty() ? "documentId" : "expenseId");
        bankOpen[i].insert(documentId.isEmpty() ? "expenseId" : "documentId", documentId.isEmpty() ? expenseId : documentId);
        return true;
    }
    return false;
}

bool DemoBooks::unlinkBankLine(const QString &line)
{
    sync();
    // Asked before unbank(), which changes the very entry this looks for. A line still waiting, or
    // an unknown id, gives false and nothing is undone.
    const bool booked = std::any_of(journal.cbegin(), journal.cend(), [&line](const Entry &e) { return e.bankTx.contains(line); });
    if (booked)
        unbank(line);
    return booked;
}

bool DemoBooks::markBankLine(const QString &line, const QJsonObject &marks)
{
    sync();
    for (QJsonObject &l : bankOpen) {
        if (l.value("id").toString() != line)
            continue;
        // Only these four keys are taken from the marks. A key left out keeps its value on the
        // line: {"handled": true, "documentId": null} sets the first, drops the link and leaves
        // "classification" alone.
        for (const char *key : {"handled", "classification", "documentId", "expenseId"}) {
            const QLatin1String k(key);
            if (!marks.contains(k))
                continue;
            if (marks.value(k).isNull())
                l.remove(k);
            else
                l.insert(k, marks.value(k));
        }
        return true;
    }
    return false;
}

void DemoBooks::seedAdvanceLines()
{
    // Each period's advance goes to the tax authority on the VAT payment day after
    // it, at what the report then asks for; the books take it once the user books
    // the line (to the account the user's accountant keeps for advances).
    if (advanceLinesSeeded || !advanceDue || docs.documents().isEmpty())
        return;
    // Set only past the checks above, so a call made before there are documents or a report to ask
    // leaves the seeding for a later one.
    advanceLinesSeeded = true;
    const QDate today = demoToday();
    const int months = vatMonths ? vatMonths() : 2;
    // From last year's last period, paid in January, to the last one paid by today.
    for (QDate from = DemoReports::vatPeriod(QDate(int(thisYear) - 1, 12, 1), months).first;; from = from.addMonths(months)) {
        // The day before the next period starts: from 2026-01-01 with two months, this is
        // 2026-02-28.
        const QDate last = from.addMonths(months).addDays(-1);
        const QDate payDay = DemoReports::vatPayDay(last);
        // The loop's only way out, as its header has no condition; it relies on later periods
        // having later payment days.
        if (payDay > today)
            break;
        if (payDay.year() != int(thisYear))
            continue;
        const qint64 due = advanceDue(from.toString(Qt::ISODate), last.toString(Qt::ISODate));
        if (due <= 0)
            continue;
        const QString period = months == 2 ? QStringLiteral("%1-%2/%3").arg(from.month()).arg(last.month()).arg(last.year())
                                            : QStringLiteral("%1/%2").arg(last.month()).arg(last.year());
        // The id comes from the period's first month, so periods cannot share one:
        // November-December 2025 is "bl-adv-2025-11", labelled "11-12/2025". The amount is negated
        // because the money leaves the bank.
        bankOpen.append(QJsonObject{{"id", QString(QStringLiteral("bl-adv-") + from.toString(QStringLiteral("yyyy-MM")))},
                                    {"name", QStringLiteral("מס הכנסה")},
                                    {"details", QString(QStringLiteral("מקדמות מס · ") + period)},
                                    {"date", payDay.toString(Qt::ISODate)},
                                    {"bank", QStringLiteral("הפועלים 12-600-123456")},
                                    {"handled", false},
                                    {"amount", demoAmount(-due)}});
    }
}

void DemoBooks::seedClientLines()
{
    // Clients who paid an open invoice lately, by transfer or by cheques, the
    // receipt not written yet: one line a client, for its newest open invoice of
    // the last three months, whole or in part; a client with a receipt started (a
    // draft) paid what the draft says.
    if (clientLinesSeeded || docs.documents().isEmpty())
        return;
    clientLinesSeeded = true;
    const QDate today = demoToday();
    // The first fitting draft of a client, in the documents' order, is kept; drafts already tied
    // to a bank transaction or without a positive total do not count.
    QHash<QString, QJsonObject> started;
    for (const QJsonObject &d : docs.documents()) {
        const QString type = d.value("type").toString();
        if (d.value("status").toString() == u"draft" && (type == u"receipt" || type == u"tax_receipt")
            && !d.contains("bankTxId") && demoAgorot(d.value("total")) > 0 && !started.contains(d.value("clientId").toString()))
            started.insert(d.value("clientId").toString(), d);
    }
    enum Way { whole, part, cheques, sealedCheque };
    // Taken in turn by the number of lines made so far, so the demo shows each way of paying; from
    // the ninth line on, payments are whole.
    static constexpr Way WAYS[] = {whole, whole, part, cheques, whole, sealedCheque, part, whole};
    QSet<QString> paid;
    int n = 0;
    for (const QJsonObject &d : docs.documents()) {
        const QString client = d.value("clientId").toString();
        const QDate issued = QDate::fromString(d.value("issueDate").toString().left(10), Qt::ISODate);
        if (d.value("type").toString() != u"tax_invoice" || d.value("currency").toString(QStringLiteral("ILS")) != u"ILS"
            || DemoDocs::openOf(d) <= 0 || client.isEmpty() || paid.contains(client) || !issued.isValid()
            || issued > today || issued < today.addMonths(-3))
            continue;
        // Marked only once an invoice has passed the checks, so a client whose first invoice is
        // closed or too old can still be taken for a later one.
        paid.insert(client);
        const Way way = n < int(std::size(WAYS)) ? WAYS[n] : whole;
        // Counts the lines already waiting: with four there, this is "bl-5". Each pass appends its
        // line, so ids within this loop differ.
        const QString id = QStringLiteral("bl-%1").arg(bankOpen.size() + 1);
        const QJsonObject draft = started.value(client);
        // A draft's total replaces the open amount whatever the way. For a part payment, the
        // integer division drops the remainder: 123456 agorot / 200 = 617, times 100 = 61700, or
        // 617.00.
        qint64 amount = DemoDocs::openOf(d);
        if (!draft.isEmpty())
            amount = demoAgorot(draft.value("total"));
        else if (way == part)
            amount = amount / 200 * 100; // half, in whole shekels
        // Aims at 2, 4, 6... days ago, but at least five days after issue and not past today. An
        // invoice issued four days ago would give tomorrow, so today is used.
        const QDate day = std::min(today, std::max(issued.addDays(5), today.addDays(-2 - 2 * n)));
        QJsonObject line{{"id", id},
                         {"name", d.value("clientName").toString()},
                         {"details", QStringLiteral("העברה מבנק אחר")},
                         {"date", day.toString(Qt::ISODate)},
                         {"bank", QStringLiteral("הפועלים 12-600-123456")},
                         {"handled", false},
                         {"amount", demoAmount(amount)}};
        if (!draft.isEmpty())
            line.insert("draftId", draft.value("id"));
        if (way == part && n == 2)
            line.insert("memo", QStringLiteral("לטובת פרויקט השיפוץ · ת.ז. 012345678"));
        if (way == cheques || way == sealedCheque) {
            // A deposit names no payer; its cheques do, the bank's pictures of them
            // beside (the details of one came sealed for other devices).
            line.insert("name", QString());
            line.insert("details", QStringLiteral("הפקדת שיקים"));
            QJsonArray list;
            const int count = way == cheques ? 3 : 1;
            for (int c = 0; c < count; ++c) {
                const QString cheque = QStringLiteral("ch-%1-%2").arg(id).arg(c + 1);
                if (way == sealedCheque) {
                    list.append(QJsonObject{{"id", cheque}, {"picture", true}, {"sealed", "demo-sealed-part"}});
                    continue;
                }
                // The last cheque takes the rounding rest so that the three add up to the deposit:
                // 100000 agorot split into 33333, 33333 and 33334.
                const qint64 each = amount / count;
                list.append(QJsonObject{{"id", cheque},
                                        {"number", QString::number(10040 + 10 * n + c)},
                                        {"bank", "12"},
                                        {"branch", "612"},
                                        {"account", QStringLiteral("22%1").arg(1000 + 7 * n)},
                                        {"amount", demoAmount(c + 1 == count ? amount - each * (count - 1) : each)},
                                        {"picture", c < 2}});
            }
            line.insert("cheques", list);
        }
        bankOpen.append(line);
        // Counts lines made, not documents looked at, so skipped invoices do not use up a way of
        // paying.
        ++n;
    }
}

void DemoBooks::dropVoidLinks()
{
    for (QJsonObject &line : bankOpen) {
        if (!line.value("documentId").isString())
            continue;
        // Only a document found and void loses its link; an id the documents do not know stays on
        // the line.
        const QJsonObject *d = docs.documentById(line.value("documentId").toString());
        if (d && d->value("status").toString() == u"void")
            line.remove("documentId");
    }
}

void DemoBooks::matchIssuedLines()
{
    // A receipt issued from a bank line's transaction is that line's money.
    QHash<QString, QString> issuedFor; // bank page's transaction id -> document
    // Should two issued documents name the same transaction, the later one in the documents' order
    // is kept.
    for (const QJsonObject &d : docs.documents())
        if (d.value("status").toString() == u"issued" && d.value("bankTxId").isString())
            issuedFor.insert(d.value("bankTxId").toString(), d.value("id").toString());
    if (issuedFor.isEmpty())
        return;
    // Runs backwards because bookWith() removes the line at i, which leaves the lower indexes
    // still to visit unchanged.
    for (qsizetype i = bankOpen.size() - 1; i >= 0; --i) {
        const QString document = issuedFor.value(QStringLiteral("tx-") + bankOpen[i].value("id").toString());
        if (document.isEmpty())
            continue;
        // With no unmatched entry for the document, the line simply keeps waiting and a later call
        // can match it.
        if (Entry *e = unmatchedBankEntry(QStringLiteral("doc:") + document))
            bookWith(i, *e);
    }
}
