#include "tests/server/DemoBooks.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoMoney.h"

#include <QDate>

// The bank's ledger and the bank tell one balance: the business account's balance
// today (DemoCash) is the books' bank, from its opening balance with everything
// booked since, and the bank lines not booked yet, those marked as needing no
// document among them (their money left or came all the same).
qint64 DemoBooks::bankBalance()
{
    sync();
    const QString today = demoToday().toString(Qt::ISODate);
    qint64 balance = 0;
    for (const Entry &e : std::as_const(journal)) {
        if (e.date > today)
            continue;
        for (const Line &l : e.lines)
            if (l.account == u"a-bank")
                balance += l.debit - l.credit;
    }
    for (const QJsonObject &line : std::as_const(bankOpen))
        balance += demoAgorot(line.value("amount"));
    return balance;
}

qint64 DemoBooks::openingTotal() const
{
    const QString first = QDate(int(firstYear), 1, 1).toString(Qt::ISODate);
    qint64 total = 0;
    for (const Entry &e : journal)
        if (e.kind == u"opening" && e.date == first)
            for (const Line &l : e.lines)
                total += l.debit;
    return total;
}
