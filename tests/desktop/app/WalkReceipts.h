#pragma once

// What the first business's walk checks of a receipt undone: a receipt for one or
// two of a client's open invoices, cancelled by a minus receipt, voided or cancelled
// outright, and every figure that counts open money read before and after.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkClients.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/MinusPreview.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHash>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace WalkReceipts {

using namespace AppTest;

// A receipt for one or two of a client's open invoices, as the client's picked rows
// make it, pays them in order; cancelled by a minus receipt, voided or cancelled
// outright, it gives each back what it paid of it, and only that: every figure that
// counts open money (each invoice's open amount and status, home's and the widget's
// open charges, the client's debt in the list and on its page, the books' bank and
// clients' account) is what it was before the receipt, and an earlier receipt's
// payment stays.
inline void undoneRows()
{
    QTest::addColumn<int>("invoices");  // the client's open invoices the receipt is for
    QTest::addColumn<QString>("earlier"); // paid first of the first one by a receipt kept; empty: none
    QTest::addColumn<QString>("paid");    // empty: what they owe in full
    QTest::addColumn<QString>("undo");    // "minus", "void", "cancel"
    QTest::newRow("one in full, a minus receipt") << 1 << QString() << QString() << "minus";
    QTest::newRow("one in part, voided") << 1 << QString() << "150" << "void";
    QTest::newRow("one in full, cancelled") << 1 << QString() << QString() << "cancel";
    QTest::newRow("two, the first and part of the second, a minus receipt") << 2 << QString() << "sum-50" << "minus";
    QTest::newRow("two in full, voided") << 2 << QString() << QString() << "void";
    QTest::newRow("the rest of one paid in part before, a minus receipt") << 1 << "100" << QString() << "minus";
    QTest::newRow("one in part by two receipts, the second voided") << 1 << "100" << "50" << "void";
    QTest::newRow("two, the first paid in part before, cancelled") << 2 << "100" << QString() << "cancel";
}

// The row's receipt made, issued and undone in the demo's first business, as
// undoneRows() tells it.
inline void undoneGivesBack(AppModel &app)
{
    QFETCH(int, invoices);
    QFETCH(QString, earlier);
    QFETCH(QString, paid);
    QFETCH(QString, undo);
    ApiCore &api = apiCoreOf(app);
    const LocalDate today = israelToday();

    // A client with as many open invoices in shekels as the row pays, each owing
    // more than the row's parts.
    QHash<QString, QList<Doc>> open;
    QString client;
    for (const Doc &d : Async::waitFor(api.client<DocsApi>().olderDocuments(QStringLiteral("p0"))).items) {
        const QString of = d.clientId.value_or(QString());
        if (d.type != u"tax_invoice" || d.status != u"issued" || d.currency != u"ILS" || openAmountOf(d) <= Decimal(300)
            || of.isEmpty())
            continue;
        open[of].append(d);
        if (client.isEmpty() && open[of].size() == invoices)
            client = of;
    }
    QVERIFY(!client.isEmpty());
    QList<Doc> picked = open.value(client);
    picked.resize(invoices);

    const auto figures = [&] {
        QStringList shown;
        const QList<Doc> mine = Async::waitFor(api.client<DocsApi>().documents(client)).items;
        for (const Doc &p : std::as_const(picked)) {
            const auto at = std::find_if(mine.cbegin(), mine.cend(), [&](const Doc &d) { return d.id == p.id; });
            shown << (at == mine.cend() ? QStringLiteral("absent")
                                        : openAmountOf(*at).toString() + u' ' + statusOf(*at, today).text);
        }
        QList<Doc> issued;
        for (const Doc &d : mine) {
            if (d.status != u"draft")
                issued.append(d);
        }
        shown << QStringLiteral("page ") + WalkClients::openOf(issued).toString();
        for (const Client &c : Async::waitFor(api.client<ClientsApi>().clientsAll())) {
            if (c.id == client)
                shown << QStringLiteral("list ") + c.openTotal.value_or(Decimal(-1)).toString();
        }
        const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
        const Catalog catalog = Async::waitFor(api.client<SettingsApi>().catalog());
        shown << QStringLiteral("home ")
                     + HomeFigures::of(docs.items, std::nullopt, 1, true, HomeRules::signsOf(catalog), today, false, false)
                           .openSum.toString();
        shown << QStringLiteral("widget ")
                     + Async::waitFor(api.client<HomeApi>().widgetSummary()).dec("open").value_or(Decimal(-1)).toString();
        // The books take the money in the bank from the clients' account.
        for (const QString &account : {QStringLiteral("a-bank"), QStringLiteral("a-clients")}) {
            shown << account + u' '
                         + Records::decimal(Async::waitFor(api.client<BooksApi>().bookLedger(account, today.year())), "closing").toString();
        }
        return shown;
    };
    // A receipt for the picked rows, the money received by transfer today.
    const auto receive = [&](const QList<Doc> &rows, const QString &amount) -> QString {
        QList<std::pair<QString, Json>> body = DocsListActions::receiptBody(rows, QStringLiteral("transfer"), today).entries();
        if (!amount.isEmpty()) {
            body.removeIf([](const std::pair<QString, Json> &e) { return e.first == u"payments"; });
            body.append({QStringLiteral("payments"),
                         JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", amount}, {"paidDate", today.toString()}})}).toJson()});
        }
        const QString made = Async::waitFor(api.client<DocsApi>().createDocument(JObj(body)));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(api.client<DocsApi>(), made, obj({{"issueDate", today.toString()}})));
        return issued.doc.status == u"issued" ? made : QString();
    };
    const QString first = earlier.isEmpty() ? QString() : receive(picked.mid(0, 1), earlier);
    QVERIFY(earlier.isEmpty() || !first.isEmpty());
    const QStringList before = figures();

    // The rows as the client's page shows them now, what the earlier receipt left.
    QList<Doc> rows;
    Decimal owed;
    for (const Doc &p : std::as_const(picked)) {
        for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents(client)).items) {
            if (d.id == p.id) {
                rows.append(d);
                owed += openAmountOf(d);
            }
        }
    }
    QCOMPARE(rows.size(), picked.size());
    const QString money = paid == u"sum-50" ? (owed - Decimal(50)).toString() : paid;
    const QString id = receive(rows, money);
    QVERIFY(!id.isEmpty());
    const Decimal received = Async::waitFor(api.client<DocsApi>().document(id)).doc.paidTotal;
    QVERIFY2(received == (money.isEmpty() ? owed : *Decimal::strict(money)), qPrintable(received.toString()));
    const QStringList paying = figures();
    QVERIFY2(paying.filter(QStringLiteral("widget ")) != before.filter(QStringLiteral("widget ")), qPrintable(paying.join(u" · ")));

    if (undo == u"minus") {
        const MinusPreview preview = Async::waitFor(api.client<DocsApi>().minusReceiptPreview(id));
        QCOMPARE(preview.invoices.size(), qsizetype(invoices));
        Async::waitFor(api.client<DocsApi>().minusReceipt(id, QStringLiteral("התשלום הוחזר ללקוח"), false));
    } else if (undo == u"void") {
        Async::waitFor(api.client<DocsApi>().voidReceipt(id, QStringLiteral("נרשמה בטעות")));
    } else {
        Async::waitFor(api.client<DocsApi>().cancel(id, QString()));
    }
    QCOMPARE(figures(), before);
    // The invoices no longer name the receipt; the earlier one's link stays.
    for (const Doc &p : std::as_const(picked)) {
        const QList<DocLink> links = Async::waitFor(api.client<DocsApi>().document(p.id)).doc.links;
        QVERIFY(std::none_of(links.cbegin(), links.cend(), [&](const DocLink &l) { return l.id == id; }));
        if (!first.isEmpty() && p.id == picked.first().id)
            QVERIFY(std::any_of(links.cbegin(), links.cend(), [&](const DocLink &l) { return l.id == first; }));
    }
    const QList<Client> clients = Async::waitFor(api.client<ClientsApi>().clientsAll());
    const QString wrong = WalkClients::ownDocuments(api, clients);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The document's page says what the issue's toast said of its mail: sent to the
// address the toast names, or not sent yet when no address was given.
inline void pageSaysItWasSent(AppModel &app, MRouter &router, const QString &made, const QString &mailTo)
{
    QVERIFY(app.toast().has_value());
    QCOMPARE(app.toast()->text.contains(mailTo), true);
    MDocPage issuedPage(app, router, MScreen::doc(made));
    issuedPage.resize(1200, 900);
    issuedPage.show();
    QVERIFY(until([&] { return issuedPage.model().detail().has_value(); }));
    const DocDetail &shown = *issuedPage.model().detail();
    QCOMPARE(DocPageRules::clientDelivery(shown),
             mailTo.isEmpty() ? QStringLiteral("עוד לא נשלח") : QStringLiteral("נשלח"));
    if (!mailTo.isEmpty())
        QCOMPARE(shown.deliveries.last().recipient, mailTo);
}

} // namespace WalkReceipts
