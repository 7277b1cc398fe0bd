#pragma once

// The first business's books over real sockets (part of tst_demofirst.cpp): they
// hold its records, warn of what they do not, their bank is the bank's and their
// VAT payments the VAT reports'.
#include "core/server/tst_demofirst_session.h"

void DemoFirstTest::booksHoldTheBusinesssRecords_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("lastYear");   // dated last year rather than today
    QTest::addColumn<QString>("changes"); // of the year's account balances, in shekels
    QTest::addColumn<QString>("profit");  // of the books' profit and loss of the year
    QTest::newRow("a tax invoice issued") << "invoice" << false << "a-clients 1180, i-sales 1000, l-vatout 180" << "1000";
    QTest::newRow("an invoice-receipt paid in cash and by transfer")
        << "invoiceReceipt" << false << "a-cash 500, a-bank 680, i-sales 1000, l-vatout 180" << "1000";
    QTest::newRow("a draft") << "draft" << false << "" << "0";
    // A credit note made from an invoice takes its amount off what the invoice waits
    // for, whether it cancels it or not: the clients account is square and nothing
    // waits beside it.
    QTest::newRow("an invoice credited in full") << "credited" << false << "" << "0";
    QTest::newRow("an invoice credited in full and cancelled") << "creditedCancelled" << false << "" << "0";
    // An expense record that says nothing of its payment was paid by transfer on its
    // day (by card for what a card pays): its supplier is paid at once.
    QTest::newRow("an expense") << "expense" << false << "x-office 1000, a-vatin 180, a-bank -1180" << "-1000";
    QTest::newRow("an expense of a supplier with an account")
        << "supplier" << false << "x-phone 500, a-vatin 90, a-bank -590" << "-500";
    QTest::newRow("a supplier's credit") << "expenseCredit" << false << "x-office -1000, a-vatin -180, a-bank 1180"
                                         << "1000";
    QTest::newRow("equipment") << "equipment" << false << "a-equip 1000, a-vatin 180, a-bank -1180" << "0";
    QTest::newRow("an invoice awaiting its allocation number")
        << "unallocated" << false << "x-office 30000, a-vatwait 5400, a-bank -35400" << "-30000";
    // Last year's VAT period was paid since: the VAT it claimed came back through
    // its payment, so only the net left the bank.
    QTest::newRow("an expense of last year") << "expense" << true << "x-office 1000, a-bank -1000" << "-1000";
    QTest::newRow("an invoice due next month") << "dueLater" << false << "x-office 1000, a-vatin 180, l-suppliers 1180"
                                               << "-1000";
    QTest::newRow("paid in cash") << "paidInCash" << false << "x-office 1000, a-vatin 180, a-cash -1180" << "-1000";
    QTest::newRow("paid by card, charged next month") << "paidByCard" << false << "x-office 1000, a-vatin 180, l-card 1180"
                                                      << "-1000";
    QTest::newRow("paid by card last year, charged since") << "paidByCard" << true << "x-office 1000, a-bank -1000"
                                                            << "-1000";
    QTest::newRow("an expense of a closed year") << "closedYear" << true << "" << "0";
}

// The books are the business's records: a tax document issued is one entry (its
// client on the clients account, net on sales, VAT on VAT out), a receipt's money
// goes to the till or the bank, a draft is in no entry, a credit note takes its
// invoice back; an expense record puts its net on its class's account (equipment
// on the equipment's), its VAT claimed on VAT in (or apart while its allocation
// number is missing) and pays its supplier as the record says (from the bank, the
// till or the card, whose month is charged from the bank the month after), or owes
// it until its due date; a closed year keeps what it was closed with. The books' profit is the reports' profit throughout, a closed year aside.
void DemoFirstTest::booksHoldTheBusinesssRecords()
{
    QFETCH(QString, write);
    QFETCH(bool, lastYear);
    QFETCH(QString, changes);
    QFETCH(QString, profit);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    // Last year's periods are reported and locked, and no expense dated in them is
    // saved: unlocked first, as the report settings do.
    if (lastYear)
        QCOMPARE(s.call("DELETE", "/api/reports/vat/lock").status, 200);
    const int year = demoToday().year() - (lastYear ? 1 : 0);
    const QString date = lastYear ? QDate(year, 6, 10).toString(Qt::ISODate) : demoToday().toString(Qt::ISODate);
    const QByteArray range = "from=" + QByteArray::number(year) + "-01-01&to=" + QByteArray::number(year) + "-12-31";
    const auto booksProfit = [&] {
        return demoAgorot(s.call("GET", "/api/books/pnl?year=" + QByteArray::number(year)).json.value("profit"));
    };
    const auto reportsProfit = [&] {
        return demoAgorot(s.call("GET", "/api/reports/pnl?" + range + "&share=full").json.value("profit"));
    };
    if (write == u"closedYear")
        QCOMPARE(s.call("POST", "/api/books/close", QJsonObject{{"year", year}}).status, 200);
    else
        QCOMPARE(booksProfit(), reportsProfit());
    const QHash<QString, qint64> before = firstBookBalances(s, year);
    const qint64 profitBefore = booksProfit();
    const qint64 reportedBefore = reportsProfit();

    const QJsonObject line{{"description", QStringLiteral("עיצוב לוגו")}, {"quantity", 1}, {"unitPrice", 1000}, {"vatKind", "standard"}};
    const auto document = [&](const QString &type, bool issue, const QJsonObject &more = {}) -> QByteArray {
        QJsonObject body{{"type", type}, {"clientId", "c-demo-4"}, {"currency", "ILS"}, {"lines", QJsonArray{line}}};
        for (auto it = more.begin(); it != more.end(); ++it)
            body.insert(it.key(), it.value());
        const FirstAnswer made = s.call("POST", "/api/documents", body);
        const QByteArray id = made.json.value("id").toString().toUtf8();
        if (issue && s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", date}}).status != 200)
            QTest::qFail(qPrintable(type + QStringLiteral(" not issued")), __FILE__, __LINE__);
        return id;
    };
    const auto expense = [&](const QString &supplier, const char *total, const char *vat, const QJsonObject &more = {}) {
        QJsonObject body{{"date", date}, {"supplierName", supplier}, {"reference", "4471"}, {"categoryId", "office"},
                         {"total", total}, {"vat", vat}};
        for (auto it = more.begin(); it != more.end(); ++it)
            body.insert(it.key(), it.value());
        QCOMPARE(s.call("POST", "/api/expenses", body).status, 200);
    };
    if (write == u"invoice") {
        document(QStringLiteral("tax_invoice"), true);
    } else if (write == u"invoiceReceipt") {
        document(QStringLiteral("tax_receipt"), true,
                 QJsonObject{{"payments", QJsonArray{QJsonObject{{"methodKey", "cash"}, {"amount", "500"}, {"paidDate", date}},
                                                     QJsonObject{{"methodKey", "transfer"}, {"amount", "680"}, {"paidDate", date}}}}});
    } else if (write == u"draft") {
        document(QStringLiteral("tax_invoice"), false);
    } else if (write == u"credited" || write == u"creditedCancelled") {
        const QByteArray invoice = document(QStringLiteral("tax_invoice"), true);
        const QByteArray credit =
            document(QStringLiteral("credit_invoice"), true, QJsonObject{{"basedOnId", QString::fromUtf8(invoice)}});
        if (write == u"creditedCancelled")
            QCOMPARE(s.call("POST", "/api/documents/" + invoice + "/cancel",
                            QJsonObject{{"creditDocumentId", QString::fromUtf8(credit)}})
                         .status,
                     200);
    } else if (write == u"expense" || write == u"closedYear") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180");
    } else if (write == u"dueLater") {
        const QString due = QDate::fromString(date, Qt::ISODate).addDays(30).toString(Qt::ISODate);
        expense(QStringLiteral("אופיס דיפו"), "1180", "180", QJsonObject{{"details", QJsonObject{{"dueDate", due}}}});
    } else if (write == u"paidInCash" || write == u"paidByCard") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180",
                QJsonObject{{"details", QJsonObject{{"paidBy", write == u"paidInCash" ? "cash" : "card"}}}});
    } else if (write == u"supplier") {
        expense(QStringLiteral("בזק"), "590", "90", QJsonObject{{"categoryId", "phone"}});
    } else if (write == u"expenseCredit") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180", QJsonObject{{"docKind", "credit"}});
    } else if (write == u"equipment") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180", QJsonObject{{"isAsset", true}});
    } else if (write == u"unallocated") {
        expense(QStringLiteral("אופיס דיפו"), "35400", "5400");
    }
    if (QTest::currentTestFailed())
        return;

    const QHash<QString, qint64> after = firstBookBalances(s, year);
    const QHash<QString, qint64> expected = firstBookChanges(changes);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(it.value() - before.value(it.key()) == expected.value(it.key()),
                 qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(demoAmount(it.value() - before.value(it.key())))));
    const qint64 moved = qRound64(profit.toDouble() * 100);
    QCOMPARE(booksProfit() - profitBefore, moved);
    const QJsonObject trial = s.call("GET", "/api/books/trial?year=" + QByteArray::number(year)).json;
    QVERIFY(trial.value("totals").toObject().value("balanced").toBool());
    // The reports count what is new whatever the books' years; the books' profit is
    // theirs but for a closed year's.
    if (write != u"closedYear")
        QCOMPARE(booksProfit(), reportsProfit());
    else
        QVERIFY(reportsProfit() != reportedBefore);
}

void DemoFirstTest::booksWarnOfWhatIsNotInThem_data()
{
    QTest::addColumn<QStringList>("expenses"); // "date supplier [tax id]", the date "before" (the start) or "year"
    QTest::addColumn<qint64>("late");
    QTest::addColumn<QString>("lateFirst");
    QTest::addColumn<QStringList>("untaxed"); // suppliers the year's warning gains
    QTest::newRow("nothing added") << QStringList() << qint64(0) << QString() << QStringList();
    QTest::newRow("an expense dated before the start")
        << QStringList{"before אופיס-דיפו 513457854"} << qint64(1) << QStringLiteral("הוצאה 4471 של אופיס דיפו")
        << QStringList();
    QTest::newRow("two dated before the start")
        << QStringList{"before אופיס-דיפו 513457854", "before דפוס-הגליל"} << qint64(2) << QString() << QStringList();
    QTest::newRow("the year's, from a supplier without a tax id")
        << QStringList{"year דפוס-הגליל"} << qint64(0) << QString() << QStringList{QStringLiteral("דפוס הגליל")};
    QTest::newRow("the year's, from a supplier with one")
        << QStringList{"year דפוס-הגליל 515889012"} << qint64(0) << QString() << QStringList();
    QTest::newRow("a supplier with a tax id on one of the year's records")
        << QStringList{"year דפוס-הגליל", "year דפוס-הגליל 515889012"} << qint64(0) << QString() << QStringList();
}

// The books' overview warns of what its books do not hold: the records dated
// before the books' start that came after it, and the suppliers of the year's
// expense records (as the expenses list holds them) that carry no tax id.
void DemoFirstTest::booksWarnOfWhatIsNotInThem()
{
    QFETCH(QStringList, expenses);
    QFETCH(qint64, late);
    QFETCH(QString, lateFirst);
    QFETCH(QStringList, untaxed);
    FirstSession s;
    QVERIFY(s.start());
    // A paper dated before the books started lies in a reported, locked VAT period,
    // where no expense is saved: unlocked first, as the report settings do.
    if (expenses.join(u' ').contains(QStringLiteral("before")))
        QCOMPARE(s.call("DELETE", "/api/reports/vat/lock").status, 200);
    const int year = demoToday().year();
    const QByteArray y = QByteArray::number(year);
    const QJsonObject books = s.call("GET", "/api/books?year=" + y).json;
    const int started = QDate::fromString(books.value("started").toString(), Qt::ISODate).year();
    QVERIFY(started > 0 && started <= year);
    for (const QString &e : expenses) {
        const QStringList parts = e.split(u' ');
        const QString date = parts[0] == u"before" ? QDate(started - 1, 6, 10).toString(Qt::ISODate)
                                                   : demoToday().toString(Qt::ISODate);
        QJsonObject body{{"date", date}, {"supplierName", QString(parts[1]).replace(u'-', u' ')}, {"reference", "4471"},
                         {"categoryId", "office"}, {"total", "1180"}, {"vat", "180"}};
        if (parts.size() > 2)
            body.insert("supplierTaxId", parts[2]);
        QCOMPARE(s.call("POST", "/api/expenses", body).status, 200);
    }
    // The year's suppliers none of whose records carries a tax id, as the expenses list has them.
    QSet<QString> named, known;
    for (const QJsonValue &v : s.call("GET", "/api/expenses?from=" + y + "-01-01&to=" + y + "-12-31").json.value("expenses").toArray()) {
        const QJsonObject x = v.toObject();
        if (x.contains("payrollMonth"))
            continue;
        named.insert(x.value("supplierName").toString());
        if (!x.value("supplierTaxId").toString().isEmpty())
            known.insert(x.value("supplierName").toString());
    }
    const QJsonObject after = s.call("GET", "/api/books?year=" + y).json;
    QCOMPARE(after.value("late").toInteger(), late);
    if (late == 1)
        QCOMPARE(after.value("lateFirst").toString(), lateFirst);
    QStringList noTax;
    for (const QJsonValue &v : after.value("noTax").toArray())
        noTax.append(v.toString());
    QCOMPARE(QSet<QString>(noTax.cbegin(), noTax.cend()), named - known);
    QCOMPARE(noTax.size(), (named - known).size());
    for (const QString &name : untaxed)
        QVERIFY2(noTax.contains(name) && !books.value("noTax").toArray().contains(name), qPrintable(name));
    // What the overview warned of before, it still does: a record added elsewhere takes nothing away.
    for (const QJsonValue &v : books.value("noTax").toArray())
        QVERIFY2(noTax.contains(v.toString()), qPrintable(v.toString()));
}

void DemoFirstTest::booksBankIsTheBanks_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("early in the year") << QDate(2026, 1, 3);
    QTest::newRow("in spring") << QDate(2026, 5, 12);
    QTest::newRow("at the end of the year") << QDate(2026, 12, 28);
}

// The bank lines the books list for booking, every page of them.
inline QList<QJsonObject> firstBankLines(FirstSession &s)
{
    QList<QJsonObject> all;
    FirstAnswer lines = s.call("GET", "/api/books/bank");
    for (;;) {
        for (const QJsonValue &v : lines.json.value("lines").toArray())
            all.append(v.toObject());
        if (!lines.json.value("more").toBool())
            return all;
        lines = s.call("GET", "/api/books/bank?offset=" + QByteArray::number(lines.json.value("next").toInteger()));
    }
}

// The books' bank is the bank's, its lines listed by day: with the bank lines not in the books yet (those
// marked as needing no document too: their money moved all the same), it comes to
// the balance the bank page shows, and the books started with money in the bank
// rather than an overdraft, on any day of the year.
void DemoFirstTest::booksBankIsTheBanks()
{
    QFETCH(QDate, today);
    const DemoCalendar day(QDateTime(today, QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    qint64 opening = 0;
    for (const QJsonValue &v : s.call("GET", "/api/books/start").json.value("lines").toArray())
        if (v.toObject().value("accountId").toString() == u"a-bank")
            opening += qRound64((v.toObject().value("debit").toDouble() - v.toObject().value("credit").toDouble()) * 100);
    QVERIFY2(opening > 0, qPrintable(demoAmount(opening)));
    const qint64 books = firstBookBalances(s, today.year()).value(QStringLiteral("a-bank"));
    qint64 waiting = 0;
    QDate before;
    for (const QJsonObject &line : firstBankLines(s)) {
        waiting += demoAgorot(line.value("amount"));
        // Listed by day, the earliest first, across the pages.
        const QDate on = QDate::fromString(line.value("date").toString(), Qt::ISODate);
        QVERIFY2(on.isValid() && (before.isNull() || before <= on),
                 qPrintable(before.toString(Qt::ISODate) + u" then " + line.value("date").toString()));
        before = on;
    }
    qint64 bank = -1;
    for (const QJsonValue &v : s.call("GET", "/api/bank/accounts").json.value("accounts").toArray())
        if (v.toObject().value("id").toString() == u"acc-1")
            bank = demoAgorot(v.toObject().value("balance"));
    QCOMPARE(demoAmount(books + waiting), demoAmount(bank));
    QVERIFY2(books > 0, qPrintable(demoAmount(books)));
}

void DemoFirstTest::vatPaidIsTheVatReports_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("early in the year") << QDate(2026, 1, 3);
    QTest::newRow("on a payment day") << QDate(2026, 3, 15);
    QTest::newRow("the day before one") << QDate(2026, 5, 14);
    QTest::newRow("at the end of the year") << QDate(2026, 12, 28);
}

// Each two-month VAT period is paid from the bank on the 15th of the month after it,
// once that day has come, at what its VAT report comes to; the books' VAT on sales
// then holds only the periods not paid yet, and home reminds of the first of them at
// its report's figure.
void DemoFirstTest::vatPaidIsTheVatReports()
{
    QFETCH(QDate, today);
    const DemoCalendar day(QDateTime(today, QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QHash<QString, qint64> paid; // day: what left the bank for VAT
    for (int year : {today.year() - 1, today.year()})
        for (const QJsonValue &v : s.call("GET", "/api/books/ledger/a-bank?year=" + QByteArray::number(year)).json.value("rows").toArray()) {
            const QJsonObject row = v.toObject();
            if (row.value("details").toString().contains(QStringLiteral("מע״מ ·")))
                paid[row.value("date").toString()] += demoAgorot(row.value("credit")) - demoAgorot(row.value("debit"));
        }
    const auto report = [&](const QDate &from, const QDate &to) {
        return s.call("GET", "/api/reports/vat?from=" + from.toString(Qt::ISODate).toUtf8() + "&to="
                                 + to.toString(Qt::ISODate).toUtf8()).json;
    };
    qint64 unpaidSales = 0;
    QDate firstUnpaid;
    int payments = 0;
    for (QDate from(today.year() - 1, 1, 1); from <= today; from = from.addMonths(2)) {
        const QDate to = from.addMonths(2).addDays(-1);
        const QDate payDay = to.addDays(15);
        const QJsonObject vat = report(from, to);
        const QString label = from.toString(Qt::ISODate);
        if (payDay <= today) {
            QVERIFY2(demoAgorot(vat.value("due")) != 0, qPrintable(label));
            QCOMPARE(demoAmount(paid.value(payDay.toString(Qt::ISODate))), vat.value("due").toString());
            ++payments;
        } else {
            unpaidSales += demoAgorot(vat.value("sales").toObject().value("vat"));
            if (!firstUnpaid.isValid())
                firstUnpaid = from;
        }
    }
    QCOMPARE(paid.size(), payments);
    QCOMPARE(demoAmount(firstBookBalances(s, today.year()).value(QStringLiteral("l-vatout"))), demoAmount(unpaidSales));

    const QJsonObject reminder = s.call("GET", "/api/reports/reminders").json.value("vat").toObject();
    const QDate to = firstUnpaid.addMonths(2).addDays(-1);
    QCOMPARE(reminder.value("from").toString(), firstUnpaid.toString(Qt::ISODate));
    QCOMPARE(reminder.value("to").toString(), to.toString(Qt::ISODate));
    QCOMPARE(reminder.value("due").toString(), to.addDays(15).toString(Qt::ISODate));
    QCOMPARE(reminder.value("amount").toString(), report(firstUnpaid, to).value("due").toString());
}

// Each period's income-tax advance leaves the bank on its VAT payment day, once
// that day has come this year, at what its advances report asks for: a bank line
// the books list for booking, and the bank page's movement of the same day and sum.
void DemoFirstTest::advancesPaidAreTheAdvanceReports()
{
    QFETCH(QDate, today);
    const DemoCalendar day(QDateTime(today, QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const QString tax = QStringLiteral("מקדמות מס");
    QMap<QString, QString> books, bank; // day: what left the bank for advances
    for (const QJsonObject &line : firstBankLines(s))
        if (line.value("details").toString().startsWith(tax))
            books.insert(line.value("date").toString(), demoAmount(-demoAgorot(line.value("amount"))));
    for (const QJsonValue &v : s.call("GET", "/api/bank/transactions?accounts=acc-1&limit=200&q=" + QUrl::toPercentEncoding(tax)).json.value("transactions").toArray())
        if (v.toObject().value("description").toString().startsWith(tax))
            bank.insert(v.toObject().value("date").toString(), v.toObject().value("amount").toString());
    QMap<QString, QString> asked;
    for (QDate from(today.year() - 1, 11, 1); from <= today; from = from.addMonths(2)) {
        const QDate to = from.addMonths(2).addDays(-1);
        const QDate payDay = to.addDays(15);
        if (payDay > today || payDay.year() != today.year())
            continue;
        const QJsonObject report = s.call("GET", "/api/reports/advance?from=" + from.toString(Qt::ISODate).toUtf8() + "&to="
                                                     + to.toString(Qt::ISODate).toUtf8()).json;
        QVERIFY2(demoAgorot(report.value("due")) > 0, qPrintable(from.toString(Qt::ISODate)));
        asked.insert(payDay.toString(Qt::ISODate), report.value("due").toString());
    }
    QCOMPARE(books, asked);
    QCOMPARE(bank, asked);
}
