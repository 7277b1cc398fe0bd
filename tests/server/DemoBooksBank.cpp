#include "tests/server/DemoBooks.h"

#include "tests/server/DemoCash.h"
#include "tests/server/DemoMoney.h"

#include <QDate>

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
        const qint64 wanted = DemoCash::BUSINESS_BALANCE - unbooked - booked;
        const qint64 shift = wanted - l.debit;
        l.debit = wanted;
        for (Line &capital : opening.lines)
            if (capital.account == u"e-capital")
                capital.credit += shift;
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
