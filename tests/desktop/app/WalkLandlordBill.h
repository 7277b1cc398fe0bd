#pragma once

// The landlord walk's receipts from bills: one lease's month, its bill and what a
// receipt from it leaves them. Included by tst_demowalk_landlordreceipts.cpp and
// tst_demowalk_landlordpicked.cpp, after the walk's demo and helpers.

#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocsListActions.h"
#include "desktop/app/tst_demowalk_landlord_books.h"

namespace LandlordWalk {

// One lease's month of the rentals page and its bill, as a receipt made from the
// bill leaves them.
struct BillWalk
{
    // A lease made in the rental form this month with an opening debt ahead of its
    // months; its id, or nothing when the form refused it.
    static QString formLeaseInDebt(CaseDemo &demo)
    {
        RentalInput in;
        in.clientId = QStringLiteral("cg-97");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4100");
        in.kind = QStringLiteral("apartment");
        in.startsOn = QStringLiteral("2026-12-01");
        in.endsOn = QStringLiteral("2028-01-01");
        in.openDebt = QStringLiteral("3500");
        const RentalSaved saved = Async::waitFor(demo.api().client<RentalsApi>().createRental(in));
        return saved.rental ? saved.rental->id : QString();
    }

    CaseDemo &demo;
    QString id;     // the lease
    QString period; // its month
    QString today;
    QString bill = {};
    bool debt = false; // the lease's opening debt, ahead of its months

    Rental lease()
    {
        for (const Rental &r : demo.page().rentals) {
            if (r.id == id)
                return r;
        }
        return Rental();
    }

    RentalMonth month(const Rental &r) const
    {
        for (const RentalMonth &m : r.months) {
            if (m.period == period && (m.kind == u"debt") == debt)
                return m;
        }
        return RentalMonth();
    }

    // The month's issued document of the type (dated `date`, unless empty).
    QString docOf(const Rental &r, const QString &type, const QString &date) const
    {
        QString found;
        for (const RentalDoc &d : month(r).docs) {
            if (d.type == type && d.status == u"issued" && (date.isEmpty() || d.date == date))
                found = d.id;
        }
        return found;
    }

    // Empty when the month was paid `part` of its rent: paid once all of it is,
    // else late, on the lease and its year strip, its bill open for the rest.
    QString standsPaid(const Rental &r, const Decimal &part)
    {
        const RentalMonth m = month(r);
        QString strip;
        for (const auto &[at, status] : r.year) {
            if (at == period)
                strip = status;
        }
        const QString want = m.amount > part ? QStringLiteral("late") : QStringLiteral("ok");
        if (debt)
            strip = want; // the opening debt has no cell in the year
        if (lwMoney(m.paid) != lwMoney(part) || m.status != want || strip != want)
            return r.clientName + u' ' + lwMoney(m.paid) + u' ' + m.status + u' ' + strip;
        const Decimal open = openAmountOf(Async::waitFor(demo.api().client<DocsApi>().document(bill)).doc);
        if (lwMoney(open) != lwMoney(m.amount - part))
            return QStringLiteral("the bill is open for ") + lwMoney(open);
        return QString();
    }

    // The tax invoice made from the receipt for what it holds beyond the bills, as
    // its row makes it, issued: paid by the receipt, which has nothing left to invoice.
    void restInvoiced(const DocDetail &receipt, const Decimal &rest, const Rental &x)
    {
        QCOMPARE(lwMoney(receipt.doc.uninvoiced.value_or(Decimal(-1))), lwMoney(rest));
        const QString restId = Async::waitFor(demo.api().client<DocsApi>().createDocument(receiptInvoiceDraft(receipt, {})));
        const DocsApi::Issued made = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), restId, obj({{"issueDate", today}})));
        QCOMPARE(made.doc.status, QStringLiteral("issued"));
        const DocDetail invoice = Async::waitFor(demo.api().client<DocsApi>().document(restId));
        QCOMPARE(lwMoney(invoice.doc.total), lwMoney(rest));
        QCOMPARE(lwMoney(openAmountOf(invoice.doc)), lwMoney(Decimal(0)));
        QVERIFY(!canInvoiceReceipt(Async::waitFor(demo.api().client<DocsApi>().document(receipt.doc.id)).doc, std::nullopt));
        foundEverywhere(demo, restId, x.clientName, x.clientId);
    }
};

} // namespace LandlordWalk
