#pragma once

// What the first business's walk checks of its bank page: that the business
// account's movements are the books' bank, read as the program reads them (the
// bank page's list and accounts, the books' ledger and bank lines, the documents
// and expenses lists): its balance, each movement's document or expense record, a
// receipt issued in the program, a bank line booked in the books or linked on the
// bank page, and a day later.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkBooks.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/CashFilter.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "tests/DemoCalendar.h"

#include <QDate>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace WalkBank {

using namespace AppTest;

// The business account's movements on the bank page, newest first, every page.
inline QList<BankTx> businessMoves(AppModel &app)
{
    CashFilter all;
    all.period = QStringLiteral("all");
    all.accounts = {QStringLiteral("acc-1")};
    QList<BankTx> rows;
    for (;;) {
        const BankTxPage page = Async::waitFor(apiOf<BankApi>(app).bankTxPage(all, rows.size(), 200));
        rows += page.rows;
        if (page.rows.isEmpty() || rows.size() >= page.total)
            return rows;
    }
}

inline std::optional<BankTx> moveOf(const QList<BankTx> &rows, const QString &id)
{
    for (const BankTx &t : rows)
        if (t.id == id)
            return t;
    return std::nullopt;
}

// The books' bank lines not booked yet, every page.
inline QList<JObj> waitingLines(AppModel &app)
{
    QList<JObj> lines;
    for (qint64 offset = 0;;) {
        const JObj page = Async::waitFor(apiOf<BooksApi>(app).bookBank(offset));
        lines += page.objs("lines");
        if (!page.boolean("more"))
            return lines;
        offset = Records::integer(page, "next");
    }
}

inline std::optional<JObj> lineOf(const QList<JObj> &lines, const QString &id)
{
    for (const JObj &l : lines)
        if (l.text("id") == id)
            return l;
    return std::nullopt;
}

// The bank page's business account against the books: its newest balance is the
// books' bank with the lines not booked yet (the accounts' balance too), each row's
// balance follows from the one after it, and every movement linked names a
// document or expense record the business has, by its number.
inline void agrees(AppModel &app, const char *when)
{
    const QList<BankTx> rows = businessMoves(app);
    QVERIFY2(rows.size() > 100, when);
    WalkBooks::bankAgrees(app, when);
    if (QTest::currentTestFailed())
        return;
    std::optional<Decimal> account;
    for (const CashAccount &a : Async::waitFor(apiOf<BankApi>(app).bankAccounts()))
        if (a.id == u"acc-1")
            account = a.balance;
    QVERIFY2(account && rows.first().balance == account, when);
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const BankTx &t = rows.at(i);
        QVERIFY2(t.date >= rows.at(i + 1).date, qPrintable(t.id));
        QVERIFY2(t.balance && (t.credit ? *t.balance - t.amount : *t.balance + t.amount) == rows.at(i + 1).balance,
                 qPrintable(t.id));
    }
    QSet<QString> expenses;
    for (const Expense &x : Async::waitFor(apiOf<ExpensesApi>(app).expenses(std::nullopt, std::nullopt, 5000)).first)
        expenses.insert(x.id);
    int documented = 0;
    for (const BankTx &t : rows) {
        if (t.document) {
            std::optional<DocDetail> d;
            try {
                d = Async::waitFor(apiOf<DocsApi>(app).document(t.document->id));
            } catch (const ApiException &) {
            }
            QVERIFY2(d && d->doc.id == t.document->id, qPrintable(t.id + u' ' + t.document->id));
            QCOMPARE(t.document->numberText, QString::number(d->doc.number.value_or(-1)));
            QCOMPARE(t.document->clientName, d->doc.clientName);
            ++documented;
        }
        if (t.expense) {
            QVERIFY2(expenses.contains(t.expense->id), qPrintable(t.id + u' ' + t.expense->id));
            ++documented;
        }
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(documented > 50, when);
}

// The walk: the bank page and the books, a receipt issued, a bank line booked in
// the books and taken out, a line linked and one marked on the bank page, a day later.
inline void isTheBooks(AppModel &app, const QDateTime &startedAt)
{
    const auto back = qScopeGuard([&startedAt] { DemoCalendar::set(startedAt); });
    agrees(app, "as the demo starts");
    if (QTest::currentTestFailed())
        return;

    // A receipt issued in the program, paid by transfer today: a movement of its own,
    // linked to it by its number and client, the balance up by its amount.
    const QString today = israelToday().toString();
    const Decimal before = *businessMoves(app).first().balance;
    const QByteArray made = QStringLiteral(R"({"type":"receipt","clientId":"c-demo-6",
        "payments":[{"methodKey":"transfer","amount":"1234","paidDate":"%1"}]})").arg(today).toUtf8();
    const QString receipt = Async::waitFor(apiOf<DocsApi>(app).createDocument(*JsonParser::parse(made).asObj()));
    QVERIFY(!receipt.isEmpty());
    const QByteArray issue = QStringLiteral(R"({"issueDate":"%1"})").arg(today).toUtf8();
    Async::waitFor(issueDocument(apiOf<DocsApi>(app), receipt, *JsonParser::parse(issue).asObj()));
    const DocDetail issued = Async::waitFor(apiOf<DocsApi>(app).document(receipt));
    QCOMPARE(issued.doc.status, QStringLiteral("issued"));
    QList<BankTx> rows = businessMoves(app);
    const auto paid = std::find_if(rows.cbegin(), rows.cend(), [&](const BankTx &t) { return t.document && t.document->id == receipt; });
    QVERIFY(paid != rows.cend());
    QVERIFY(paid->credit);
    QCOMPARE(paid->amount, Decimal(1234));
    QCOMPARE(paid->date, today);
    QCOMPARE(paid->document->numberText, QString::number(*issued.doc.number));
    QCOMPARE(paid->document->clientName, issued.doc.clientName);
    QCOMPARE(*rows.first().balance, before + Decimal(1234));
    agrees(app, "with the receipt issued");
    if (QTest::currentTestFailed())
        return;

    // A bank line booked in the books is in them on the bank page; taken out of
    // them, it needs its document again.
    QList<JObj> lines = waitingLines(app);
    const auto fee = std::find_if(lines.cbegin(), lines.cend(), [](const JObj &l) {
        return !l.boolean("handled") && Records::decimal(l, "amount") < Decimal() && l.objs("cheques").isEmpty();
    });
    QVERIFY(fee != lines.cend());
    const QString line = fee->text("id");
    const QString move = QStringLiteral("tx-") + line;
    std::optional<BankTx> waiting = moveOf(rows, move);
    QVERIFY(waiting);
    QVERIFY(!waiting->handled && !waiting->document && !waiting->expense);
    Async::waitFor(apiOf<BooksApi>(app).bookBankBook(line, QStringLiteral("x-fees"), QString()));
    QVERIFY(!lineOf(waitingLines(app), line));
    rows = businessMoves(app);
    std::optional<BankTx> booked = moveOf(rows, move);
    QVERIFY(booked);
    QVERIFY(booked->matched && booked->handled);
    QCOMPARE(booked->amount, waiting->amount);
    QCOMPARE(booked->date, waiting->date);
    CashFilter documented;
    documented.period = QStringLiteral("all");
    documented.status = QStringLiteral("documented");
    documented.q = waiting->name.isEmpty() ? waiting->description : waiting->name;
    const BankTxPage found = Async::waitFor(apiOf<BankApi>(app).bankTxPage(documented, 0, 200));
    QVERIFY(moveOf(found.rows, move));
    agrees(app, "with a bank line booked");
    if (QTest::currentTestFailed())
        return;
    Async::waitFor(apiOf<BooksApi>(app).bookUnbank(line));
    QVERIFY(lineOf(waitingLines(app), line));
    booked = moveOf(businessMoves(app), move);
    QVERIFY(booked && !booked->matched && !booked->handled);

    // A client's transfer linked on the bank page to the receipt is that receipt's
    // money: booked with it in the books, one movement.
    rows = businessMoves(app);
    const auto transfer = std::find_if(rows.cbegin(), rows.cend(), [](const BankTx &t) {
        return t.credit && !t.document && !t.handled && !t.draftId && !t.name.isEmpty() && t.cheques.isEmpty();
    });
    QVERIFY(transfer != rows.cend());
    const QByteArray link = QStringLiteral(R"({"documentId":"%1"})").arg(receipt).toUtf8();
    const BankTx linked = Async::waitFor(apiOf<BankApi>(app).updateBankTx(transfer->id, *JsonParser::parse(link).asObj()));
    QVERIFY(linked.document && linked.document->id == receipt);
    QVERIFY(!lineOf(waitingLines(app), transfer->id.mid(3)));
    rows = businessMoves(app);
    QCOMPARE(std::count_if(rows.cbegin(), rows.cend(), [&](const BankTx &t) { return t.document && t.document->id == receipt; }), 1);
    agrees(app, "with a transfer linked");
    if (QTest::currentTestFailed())
        return;

    // A line marked on the bank page as needing no document is handled in the books' list.
    lines = waitingLines(app);
    const auto debit = std::find_if(rows.cbegin(), rows.cend(), [&](const BankTx &t) {
        return !t.credit && !t.handled && !t.expense && lineOf(lines, t.id.mid(3));
    });
    QVERIFY(debit != rows.cend());
    Async::waitFor(apiOf<BankApi>(app).updateBankTx(debit->id, *JsonParser::parse(QByteArray(R"({"handled":true})")).asObj()));
    const std::optional<JObj> marked = lineOf(waitingLines(app), debit->id.mid(3));
    QVERIFY(marked && marked->boolean("handled"));

    // A day later they still agree.
    DemoCalendar::set(startedAt.addDays(1));
    agrees(app, "a day later");
}

} // namespace WalkBank
