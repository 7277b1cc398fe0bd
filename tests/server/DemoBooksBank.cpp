#include "tests/server/DemoBooks.h"

#include "tests/server/DemoCash.h"
#include "tests/server/DemoMoney.h"

#include <QDate>

#include <algorithm>

// The bank's ledger and the bank tell one balance: the books' opening balance of
// the account is what, with everything booked since and the bank lines not yet
// booked, comes to the business account's balance today (DemoCash). The shift is
// the owner's capital's.
void DemoBooks::agreeWithBank()
{
    qint64 booked = 0;
    for (const Entry &e : std::as_const(journal)) {
        if (e.kind == u"opening")
            continue;
        for (const Line &l : e.lines)
            if (l.account == u"a-bank")
                booked += l.debit - l.credit;
    }
    qint64 unbooked = 0;
    for (const QJsonObject &line : std::as_const(bankOpen))
        if (!line.value("handled").toBool())
            unbooked += demoAgorot(line.value("amount"));
    Entry &opening = journal.first();
    for (Line &l : opening.lines) {
        if (l.account != u"a-bank")
            continue;
        // A balance below zero is an overdraft, on the credit side: an entry's
        // sides never hold negative amounts, or its "debit = credit" total turns
        // negative.
        const qint64 wanted = DemoCash::BUSINESS_BALANCE - unbooked - booked;
        const qint64 shift = wanted - (l.debit - l.credit);
        l.debit = std::max<qint64>(wanted, 0);
        l.credit = std::max<qint64>(-wanted, 0);
        for (Line &capital : opening.lines) {
            if (capital.account != u"e-capital")
                continue;
            const qint64 net = capital.credit - capital.debit + shift;
            capital.credit = std::max<qint64>(net, 0);
            capital.debit = std::max<qint64>(-net, 0);
        }
    }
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
