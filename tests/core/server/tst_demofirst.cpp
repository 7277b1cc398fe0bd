// The demo's first business "סטודיו גל" over real sockets, as the program meets it:
// a tax invoice issued for a receipt goes on from its type's series and is paid by
// the receipt; the lists, payments and files carry what the rest of its books hold.
#include "core/server/tst_demofirst_session.h"
#include "tests/TestMain.h"

#include <QUrl>

// The draft the program makes from a receipt's money not yet invoiced: one line
// priced with VAT, issued today.
void DemoFirstTest::receiptInvoiceFollowsItsSeriesAndIsPaid()
{
    FirstSession s;
    QVERIFY(s.start());
    const QList<QJsonObject> before = s.documents();
    QJsonObject receipt;
    for (const QJsonObject &d : before) {
        if (d.value("type").toString() == u"receipt" && d.value("status").toString() == u"issued"
            && demoAgorot(d.value("uninvoiced")) > 0)
            receipt = d;
    }
    QVERIFY(!receipt.isEmpty());
    const qint64 free = demoAgorot(receipt.value("uninvoiced"));
    const QString amount = demoAmount(free);
    const QJsonObject line{{"description", QStringLiteral("עבור קבלה")}, {"quantity", 1}, {"unitPrice", amount.toDouble()},
                           {"priceIncludesVat", true}, {"vatKind", "standard"}};
    const FirstAnswer made = s.call("POST", "/api/documents",
                                    QJsonObject{{"type", "tax_invoice"}, {"clientId", receipt.value("clientId")},
                                                {"basedOnId", receipt.value("id")}, {"currency", "ILS"},
                                                {"lines", QJsonArray{line}}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    const FirstAnswer next = s.call("GET", "/api/numbering/next?type=tax_invoice");
    const qint64 expected = firstTopNumber(before, QStringLiteral("tax_invoice")) + 1;
    QCOMPARE(next.json.value("nextNumber").toInteger(), expected);
    QCOMPARE(next.json.value("canSet").toBool(), false);
    const FirstAnswer issued =
        s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}});
    QCOMPARE(issued.status, 200);
    QCOMPARE(issued.json.value("document").toObject().value("number").toInteger(), expected);

    // Listed and read alike: numbered, its total the receipt's money, paid by it.
    const QJsonObject listed = s.document(QString::fromUtf8(id));
    const FirstAnswer read = s.call("GET", "/api/documents/" + id);
    for (const QJsonObject &d : {listed, read.json.value("document").toObject()}) {
        QCOMPARE(d.value("number").toInteger(), expected);
        QCOMPARE(demoAgorot(d.value("total")), free);
        QCOMPARE(demoAgorot(d.value("paidTotal")), free);
        const QJsonArray links = d.value("links").toArray();
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().toObject().value("id"), receipt.value("id"));
    }
    const QJsonObject paidBy = s.document(receipt.value("id").toString());
    QCOMPARE(demoAgorot(paidBy.value("uninvoiced")), 0);
    // The line's net and VAT make the invoice's total; its gross price times its
    // quantity is that total too.
    const QJsonObject shown = read.json.value("lines").toArray().first().toObject();
    QCOMPARE(demoAgorot(shown.value("net")) + demoAgorot(shown.value("vat")), free);
    QCOMPARE(demoAgorot(shown.value("grossUnitPrice")) * shown.value("quantity").toInteger(1), free);
    QCOMPARE(demoAgorot(shown.value("unitPrice")), demoAgorot(shown.value("net")));
    // The next one goes on after it.
    QCOMPARE(s.call("GET", "/api/numbering/next?type=tax_invoice").json.value("nextNumber").toInteger(), expected + 1);
}

// The received payments are the payments of the issued receipts the documents list
// holds, one row each, and a receipt issued adds its own.
void DemoFirstTest::paymentsAreTheReceiptsPayments()
{
    FirstSession s;
    QVERIFY(s.start());
    const auto expected = [&s] {
        QStringList rows;
        qint64 sum = 0;
        for (const QJsonObject &d : s.documents()) {
            const QString type = d.value("type").toString();
            if (d.value("status").toString() != u"issued" || (type != u"receipt" && type != u"tax_receipt"))
                continue;
            const QJsonArray own = d.value("payments").toArray();
            for (qsizetype i = 0; i < std::max<qsizetype>(1, own.size()); ++i)
                rows.append(d.value("id").toString());
            sum += DemoDocs::inShekels(d, demoAgorot(d.value("paidTotal")));
        }
        return std::make_pair(rows, sum);
    };
    const auto listed = [&s] {
        const QJsonObject answer = s.call("GET", "/api/payments").json;
        QStringList rows;
        for (const QJsonValue &v : answer.value("payments").toArray())
            rows.append(v.toObject().value("documentId").toString());
        return std::make_pair(rows, demoAgorot(answer.value("total")));
    };
    const auto before = expected();
    QVERIFY(before.first.size() > 20);
    QCOMPARE(listed(), before);

    const QString today = demoToday().toString(Qt::ISODate);
    const FirstAnswer made = s.call(
        "POST", "/api/documents",
        QJsonObject{{"type", "receipt"}, {"clientId", "c-demo-5"},
                    {"payments", QJsonArray{QJsonObject{{"methodKey", "cash"}, {"amount", "300"}, {"paidDate", today}},
                                            QJsonObject{{"methodKey", "transfer"}, {"amount", "450.50"}, {"paidDate", today}}}}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    // A draft takes no money yet.
    QCOMPARE(listed(), before);
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", today}}).status, 200);
    const auto after = listed();
    QCOMPARE(after, expected());
    QCOMPARE(after.first.count(QString::fromUtf8(id)), 2);
    QCOMPARE(after.second, before.second + 75050);
}

// Renewing the tax authority's consent: asking for the consent page changes
// nothing, a return without the consent changes nothing, and the return page
// reached from a consent renews it, in the consent, the check and the catalog alike.
void DemoFirstTest::renewalConnectsOnlyOnceConsented()
{
    FirstSession s;
    QVERIFY(s.start());
    const auto consent = [&s] { return s.call("GET", "/api/ita/consent").json.value("consent").toObject(); };
    const auto catalogSays = [&s] { return s.call("GET", "/api/catalog").json.value("itaConnected").toBool(); };
    const QJsonObject before = consent();
    QVERIFY(before.value("connected").toBool());
    QVERIFY(before.value("warn").toBool());
    const bool listed = catalogSays();

    const FirstAnswer asked = s.call("POST", "/api/ita/connect");
    QCOMPARE(asked.status, 200);
    // The demo's own consent page, on the server itself; opened, nothing changes yet.
    const QString page = asked.json.value("url").toString();
    QVERIFY2(page.endsWith(u"/demo-ita/consent"), qPrintable(page));
    QVERIFY(s.call("GET", QUrl(page).path().toUtf8()).bytes.contains("/api/ita/callback?state=demo"));
    QCOMPARE(consent(), before);
    QCOMPARE(catalogSays(), listed);
    QCOMPARE(s.call("POST", "/api/ita/check").status, 200); // still the old consent

    // Come back refused: as it was.
    const FirstAnswer refused = s.call("GET", "/api/ita/callback?error=access_denied");
    QVERIFY(refused.bytes.contains("data-ita=\"denied\""));
    QCOMPARE(consent(), before);
    // A return page reached without a consent page handed out connects nothing.
    QVERIFY(s.call("GET", "/api/ita/callback").bytes.contains("data-ita=\"error\""));
    QCOMPARE(consent(), before);

    QCOMPARE(s.call("POST", "/api/ita/connect").status, 200);
    const FirstAnswer back = s.call("GET", "/api/ita/callback?code=demo");
    QVERIFY(back.bytes.contains("data-ita=\"ok\""));
    const QJsonObject after = consent();
    QVERIFY(after.value("connected").toBool());
    QVERIFY(!after.value("warn").toBool());
    QVERIFY(after.value("daysLeft").toInt() > before.value("daysLeft").toInt());
    QVERIFY(catalogSays());
}

// Whether the business is connected to the tax authority is one fact: the
// connection page's consent, the catalogue, the connection check, the allocation
// check and the allocation number of an invoice above the threshold all say the
// same, as it starts, once disconnected and once renewed.
void DemoFirstTest::taxAuthorityConnectionIsOneFact()
{
    FirstSession s;
    QVERIFY(s.start());
    const auto agree = [&s](bool expected) {
        const bool consent = s.call("GET", "/api/ita/consent").json.value("consent").toObject().value("connected").toBool();
        const bool catalog = s.call("GET", "/api/catalog").json.value("itaConnected").toBool();
        const bool check = s.call("POST", "/api/ita/check").status == 200;
        const bool verify = s.call("POST", "/api/ita/verify", QJsonObject{{"allocationNumber", "111111111"}}).status == 200;
        const QJsonObject line{{"description", QStringLiteral("בניית אתר")}, {"quantity", 1}, {"unitPrice", 24000},
                               {"vatKind", "standard"}};
        const FirstAnswer made = s.call("POST", "/api/documents",
                                        QJsonObject{{"type", "tax_invoice"}, {"clientId", "c-demo-5"}, {"currency", "ILS"},
                                                    {"lines", QJsonArray{line}}});
        const QByteArray id = made.json.value("id").toString().toUtf8();
        const FirstAnswer issued = s.call("POST", "/api/documents/" + id + "/issue",
                                          QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}});
        const bool numbered = !issued.json.value("document").toObject().value("allocationNumber").toString().isEmpty();
        const QList<bool> said{consent, catalog, check, verify, numbered};
        if (said != QList<bool>(said.size(), expected))
            qWarning() << "consent, catalogue, check, verify, number:" << said << "expected" << expected;
        return made.status == 201 && issued.status == 200 && said == QList<bool>(said.size(), expected);
    };
    QVERIFY(agree(true));
    QCOMPARE(s.call("POST", "/api/ita/disconnect").status, 200);
    QVERIFY(agree(false));
    QCOMPARE(s.call("POST", "/api/ita/connect").status, 200);
    QVERIFY(s.call("GET", "/api/ita/callback?code=demo").bytes.contains("data-ita=\"ok\""));
    QVERIFY(agree(true));
}

// The VAT, advances and profit-and-loss reports take a document in dollars at its
// rate, as the documents list totals it: the sales of a range are its issued tax
// documents' amounts before VAT in shekels, a cancelled invoice with the credit note
// that cancelled it; one still being issued is not yet among them.
void DemoFirstTest::reportsCountOtherCurrenciesInShekels()
{
    FirstSession s;
    QVERIFY(s.start());
    const QString from = demoToday().addDays(-60).toString(Qt::ISODate);
    const QString to = demoToday().toString(Qt::ISODate);
    qint64 sales = 0, vat = 0;
    int foreign = 0, waiting = 0;
    for (const QJsonObject &d : s.documents()) {
        const QString type = d.value("type").toString();
        const QString status = d.value("status").toString();
        const QString date = d.value("issueDate").toString();
        waiting += date >= from && date <= to && d.value("allocationState").toString() == u"pending";
        if (date < from || date > to || (status != u"issued" && status != u"cancelled")
            || (type != u"tax_invoice" && type != u"tax_receipt" && type != u"credit_invoice"))
            continue;
        const qint64 sign = type == u"credit_invoice" ? -1 : 1;
        sales += sign * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
        vat += sign * DemoDocs::inShekels(d, demoAgorot(d.value("vatTotal")));
        foreign += d.value("currency").toString() != u"ILS";
    }
    QVERIFY(foreign > 0);
    const QByteArray range = "?from=" + from.toUtf8() + "&to=" + to.toUtf8();
    const QJsonObject report = s.call("GET", "/api/reports/vat" + range).json;
    const QJsonObject shown = report.value("sales").toObject();
    QCOMPARE(demoAgorot(shown.value("taxable")) + demoAgorot(shown.value("exempt")), sales);
    // A document still waiting for the authority's answer is counted as such, not yet in the sales.
    QVERIFY(waiting > 0);
    QCOMPARE(report.value("pending").toInt(), waiting);
    QCOMPARE(demoAgorot(shown.value("vat")), vat);
    QCOMPARE(demoAgorot(s.call("GET", "/api/reports/advance" + range).json.value("turnover")), sales);
    const QJsonObject pnl = s.call("GET", "/api/reports/pnl" + range).json;
    QCOMPARE(demoAgorot(pnl.value("sales")) + demoAgorot(pnl.value("credits")), sales);
}

void DemoFirstTest::yearEndIsTheYearsBooks_data()
{
    QTest::addColumn<int>("back");
    QTest::newRow("last year, whole") << 1;
}

// The year-end summary is the year's books: its income is the year's sales less its
// credits, its expenses the year's expenses and payroll, its profit, taxable income,
// sections and turnover those of the profit-and-loss and advances reports for the
// year; a year held only in part says where it starts; an expense saved in the year
// moves the summary by its amount.
void DemoFirstTest::yearEndIsTheYearsBooks()
{
    QFETCH(int, back);
    // A day in May: the books hold this year so far and last year whole, the years
    // the summary offers; the year before them it does not.
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const int year = demoToday().year() - back;
    const QByteArray from = QByteArray::number(year) + "-01-01";
    const QByteArray to = QByteArray::number(year) + "-12-31";
    const auto summary = [&] { return s.call("GET", "/api/year-end?year=" + QByteArray::number(year)).json; };
    const QJsonObject before = summary();
    QCOMPARE(before.value("year").toInt(), year);
    QCOMPARE(before.value("years").toArray(), (QJsonArray{demoToday().year(), demoToday().year() - 1}));
    // The same years as the books page lists; none before them.
    QCOMPARE(s.call("GET", "/api/year-end?year=" + QByteArray::number(demoToday().year() - 2)).status, 404);
    QSet<int> summaryYears, booksYears;
    for (const QJsonValue &v : before.value("years").toArray())
        summaryYears.insert(v.toInt());
    for (const QJsonValue &v : s.call("GET", "/api/books").json.value("years").toArray())
        booksYears.insert(v.toInt());
    QCOMPARE(summaryYears, booksYears);

    // The documents, expenses and payroll of the year, as their own lists give them.
    qint64 sales = 0;
    QString earliest = demoToday().toString(Qt::ISODate);
    for (const QJsonObject &d : s.documents()) {
        const QString type = d.value("type").toString();
        const QString status = d.value("status").toString();
        if (status != u"draft")
            earliest = std::min(earliest, d.value("issueDate").toString());
        if (!d.value("issueDate").toString().startsWith(QString::number(year)) || status == u"draft" || status == u"cancelled")
            continue;
        if (type == u"tax_invoice" || type == u"tax_receipt")
            sales += DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
        else if (type == u"credit_invoice")
            sales -= DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
    }
    const QJsonObject costs = s.call("GET", "/api/expenses?from=" + from + "&to=" + to).json;
    qint64 payroll = 0;
    for (const QJsonValue &v : s.call("GET", "/api/payroll").json.value("months").toArray())
        if (v.toObject().value("month").toString().startsWith(QString::number(year)))
            payroll += demoAgorot(v.toObject().value("cost"));
    QVERIFY(sales > 0);
    QCOMPARE(demoAgorot(before.value("income")), sales);
    // Equipment bought is an asset of the business, not an expense of the year.
    const QJsonObject full = s.call("GET", "/api/reports/pnl?from=" + from + "&to=" + to + "&share=full&by=code").json;
    QCOMPARE(demoAgorot(before.value("expenses")),
             demoAgorot(costs.value("totals").toObject().value("net")) - demoAgorot(full.value("assets")) + payroll);
    QCOMPARE(payroll > 0, back == 1);
    QCOMPARE(demoAgorot(before.value("profit")), sales - demoAgorot(before.value("expenses")));
    for (const QJsonValue &v : s.call("GET", "/api/expenses").json.value("expenses").toArray())
        earliest = std::min(earliest, v.toObject().value("date").toString());
    QCOMPARE(before.value("startsAt").toString(), earliest.startsWith(QString::number(year)) ? earliest : QString());

    // The reports of the same year say the same.
    const QJsonObject recognised = s.call("GET", "/api/reports/pnl?from=" + from + "&to=" + to).json;
    QCOMPARE(demoAgorot(before.value("profit")), demoAgorot(full.value("profit")));
    QCOMPARE(demoAgorot(before.value("taxable")), demoAgorot(recognised.value("profit")));
    QCOMPARE(demoAgorot(before.value("excess")), demoAgorot(recognised.value("profit")) - demoAgorot(full.value("profit")));
    QVERIFY(demoAgorot(before.value("excess")) > 0);
    const QJsonArray sections = before.value("sections").toArray();
    // One section per code, in the order the lines first name it, the sum of its
    // lines, its label naming each of them.
    QList<int> codes;
    QHash<int, std::pair<QStringList, qint64>> byCode;
    for (const QJsonValue &v : full.value("lines").toArray()) {
        const QString label = v.toObject().value("label").toString();
        const int code = label.section(u' ', 0, 0).toInt();
        if (!byCode.contains(code))
            codes.append(code);
        byCode[code].first.append(label.section(QStringLiteral(" · "), 1));
        byCode[code].second += demoAgorot(v.toObject().value("amount"));
    }
    QCOMPARE(sections.size(), codes.size() + 1);
    QCOMPARE(sections.first().toObject().value("code").toInt(), 1010);
    QCOMPARE(demoAgorot(sections.first().toObject().value("amount")), sales);
    qint64 spent = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QJsonObject section = sections.at(i + 1).toObject();
        QCOMPARE(section.value("code").toInt(), codes.at(i));
        for (const QString &name : byCode.value(codes.at(i)).first)
            QVERIFY2(section.value("label").toString().contains(name), qPrintable(name));
        QCOMPARE(demoAgorot(section.value("amount")), byCode.value(codes.at(i)).second);
        spent += demoAgorot(section.value("amount"));
    }
    QCOMPARE(spent, demoAgorot(before.value("expenses")));
    const qint64 turnover =
        demoAgorot(s.call("GET", "/api/reports/advance?from=" + from + "&to=" + to).json.value("turnover"));
    QCOMPARE(demoAgorot(before.value("turnover")), turnover);
    QCOMPARE(before.value("over").toBool(), turnover > 30000000);

    // A supplier's invoice saved in the year, without a document: its amount before
    // VAT goes into the expenses, and it is missing a document. The reported VAT
    // periods are locked, and no expense dated in them is saved: they are unlocked
    // first, as the report settings do.
    QCOMPARE(s.call("DELETE", "/api/reports/vat/lock").status, 200);
    const FirstAnswer saved = s.call("POST", "/api/expenses",
                                     QJsonObject{{"supplierName", QStringLiteral("אופיס דיפו")}, {"date", QString(QString::number(year) + "-06-15")},
                                                 {"total", "1180"}, {"vat", "180"}, {"categoryId", "office"}});
    QCOMPARE(saved.status, 200);
    const QJsonObject after = summary();
    QCOMPARE(demoAgorot(after.value("expenses")), demoAgorot(before.value("expenses")) + 100000);
    QCOMPARE(demoAgorot(after.value("profit")), demoAgorot(before.value("profit")) - 100000);
    QCOMPARE(demoAgorot(after.value("income")), sales);
    QCOMPARE(after.value("missing").toObject().value("noDocument").toInt(),
             before.value("missing").toObject().value("noDocument").toInt() + 1);
    QCOMPARE(after.value("missing").toObject().value("noSection").toInt(), 0);
}

void DemoFirstTest::sixOneOneOneFileCarriesTheSummary_data()
{
    QTest::addColumn<int>("back");
    QTest::newRow("this year") << 0;
    QTest::newRow("last year") << 1;
}

// The form 6111 file holds the figures the year-end page shows: the business and
// its settings, each section's amount in the page's order, the year's totals.
void DemoFirstTest::sixOneOneOneFileCarriesTheSummary()
{
    QFETCH(int, back);
    FirstSession s;
    QVERIFY(s.start());
    const int year = demoToday().year() - back;
    QCOMPARE(s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year}}).status, 409); // no settings yet
    QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "7410"}, {"kind", 3}}).status, 200);
    const QJsonObject summary = s.call("GET", "/api/year-end?year=" + QByteArray::number(year)).json;
    const QString taxId = s.call("GET", "/api/business").json.value("business").toObject().value("taxId").toString();
    QVERIFY(!taxId.isEmpty());
    const FirstAnswer file = s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year}});
    QCOMPARE(file.status, 200);
    bool crlf = false;
    const QList<QByteArray> lines = firstLines(file.bytes, &crlf);
    QVERIFY(crlf);
    const QJsonArray sections = summary.value("sections").toArray();
    QCOMPARE(lines.size(), sections.size() + 3);
    const auto whole = [](const QJsonValue &v) { return qRound64(v.toString().toDouble()); };
    const auto digits = [](qint64 shekels) -> QByteArray {
        return QByteArray(shekels < 0 ? "-" : "+") + QByteArray::number(std::abs(shekels)).rightJustified(12, '0');
    };
    const auto amount = [&](const QJsonValue &v) { return digits(whole(v)); };
    QCOMPARE(lines.first(), "A" + taxId.toLatin1().rightJustified(9, '0') + QByteArray::number(year) + "7410" + "03" + "00");
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QJsonObject section = sections.at(i).toObject();
        QCOMPARE(lines.at(i + 1),
                 "B" + QByteArray::number(section.value("code").toInt()).rightJustified(5, '0') + amount(section.value("amount")));
    }
    // The totals as the year-end page shows them: the profit and the taxable income
    // from the figures as rounded.
    const qint64 profit = whole(summary.value("income")) - whole(summary.value("expenses"));
    QCOMPARE(lines.at(sections.size() + 1), "T" + amount(summary.value("income")) + amount(summary.value("expenses"))
                                                + digits(profit) + digits(profit + whole(summary.value("excess"))));
    QCOMPARE(lines.last(), "Z" + QByteArray::number(lines.size()).rightJustified(5, '0'));
    QVERIFY(lines.at(1).contains(QByteArray::number(qRound64(sections.first().toObject().value("amount").toString().toDouble()))));
}

void DemoFirstTest::openFormatFilesHoldWhatTheSummaryCounts_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<bool>("untaxed"); // a client without a tax id is invoiced in the range first
    QTest::addColumn<bool>("voids");   // one of the range's receipts is voided first
    QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS) << false << false;
    QTest::newRow("the first business, a receipt voided")
        << QString::fromLatin1(DemoService::FIRST_BUSINESS) << false << true;
    QTest::newRow("the first business, a client without a tax id invoiced")
        << QString::fromLatin1(DemoService::FIRST_BUSINESS) << true << false;
    QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS) << false << false;
    QTest::newRow("the landlord") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << false << false;
}

// The uniform-structure archive holds the records its summary counts: a document
// header for each issued document of the business's range as its documents list
// holds them, a line record for each of its lines, a payment record for each
// payment, the opening and closing records; the summary file counts the same, its
// cancelled documents are the list's, and it warns of the range's clients whose
// card has no tax id.
void DemoFirstTest::openFormatFilesHoldWhatTheSummaryCounts()
{
    QFETCH(QString, business);
    QFETCH(bool, untaxed);
    QFETCH(bool, voids);
    FirstSession s;
    QVERIFY(s.start());
    if (business != QLatin1String(DemoService::FIRST_BUSINESS))
        QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    if (untaxed) {
        const FirstAnswer client = s.call("POST", "/api/clients", QJsonObject{{"name", QStringLiteral("יוסי מזרחי")}});
        QCOMPARE(client.status, 201);
        const QJsonObject line{{"description", QStringLiteral("צילום אירוע")}, {"quantity", 1}, {"unitPrice", 800},
                               {"vatKind", "standard"}};
        const FirstAnswer made = s.call("POST", "/api/documents", QJsonObject{{"type", "tax_invoice"},
                                                                            {"clientId", client.json.value("id")},
                                                                            {"currency", "ILS"},
                                                                            {"lines", QJsonArray{line}}});
        QCOMPARE(made.status, 201);
        QCOMPARE(s.call("POST", "/api/documents/" + made.json.value("id").toString().toUtf8() + "/issue",
                        QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}})
                     .status,
                 200);
    }
    const QString from = demoToday().addMonths(-3).toString(Qt::ISODate);
    const QString to = demoToday().toString(Qt::ISODate);
    if (voids) {
        QString receipt;
        for (const QJsonObject &d : s.documents())
            if (receipt.isEmpty() && d.value("type").toString() == u"receipt" && d.value("status").toString() == u"issued"
                && d.value("issueDate").toString().left(10) >= from)
                receipt = d.value("id").toString();
        QVERIFY(!receipt.isEmpty());
        QCOMPARE(s.call("POST", "/api/documents/" + receipt.toUtf8() + "/void-receipt",
                        QJsonObject{{"reason", QStringLiteral("הופקה בטעות")}})
                     .status,
                 200);
    }
    const QJsonObject made = s.call("POST", "/api/export/openformat", QJsonObject{{"from", from}, {"to", to}}).json;
    const QHash<QString, QByteArray> files = storedZipFiles(QByteArray::fromBase64(made.value("zip").toString().toLatin1()));
    QCOMPARE(QSet<QString>(files.keyBegin(), files.keyEnd()), (QSet<QString>{QStringLiteral("INI.TXT"), QStringLiteral("BKMVDATA.TXT")}));
    bool crlf = false;
    const QList<QByteArray> data = firstLines(files.value(QStringLiteral("BKMVDATA.TXT")), &crlf);
    QVERIFY(crlf);
    QCOMPARE(qint64(data.size()), made.value("total").toInteger());
    QVERIFY(data.first().startsWith("A100"));
    QVERIFY(data.last().startsWith("Z900"));
    QVERIFY(data.last().endsWith(QByteArray::number(data.size()).rightJustified(15, '0')));
    QHash<QByteArray, qint64> counted;
    qint64 marked = 0; // document headers marked cancelled
    for (const QByteArray &line : data) {
        ++counted[line.left(4)];
        marked += line.startsWith("C100") && line.endsWith('1') ? 1 : 0;
    }
    const QList<QByteArray> ini = firstLines(files.value(QStringLiteral("INI.TXT")), &crlf);
    QVERIFY(crlf);
    QVERIFY(ini.first().endsWith(QByteArray::number(data.size()).rightJustified(15, '0')));
    const QJsonArray records = made.value("records").toArray();
    QCOMPARE(ini.size(), records.size() + 1);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject record = records.at(i).toObject();
        const QByteArray code = record.value("code").toString().toLatin1();
        QCOMPARE(counted.value(code), record.value("count").toInteger());
        QCOMPARE(ini.at(i + 1), code + QByteArray::number(record.value("count").toInteger()).rightJustified(15, '0'));
    }

    // The documents list's issued documents of the range, by type, and those of
    // them cancelled; the clients of the range the clients list knows no tax id of.
    QHash<QString, QString> taxIds;
    for (const QJsonValue &v : s.call("GET", "/api/clients").json.value("clients").toArray())
        taxIds.insert(v.toObject().value("id").toString(), v.toObject().value("taxId").toString());
    static const QSet<QString> CODED{"order", "delivery_note", "proforma", "tax_invoice", "tax_receipt",
                                     "credit_invoice", "receipt", "donation_receipt"};
    QHash<QString, qint64> listed;
    qint64 cancelled = 0;
    QSet<QString> withoutTaxId;
    for (const QJsonObject &d : s.documents()) {
        const QString status = d.value("status").toString();
        const QString date = d.value("issueDate").toString().left(10);
        const bool gone = status == u"cancelled" || status == u"void";
        if (date < from || date > to || (status != u"issued" && !gone) || !CODED.contains(d.value("type").toString()))
            continue;
        ++listed[d.value("type").toString()];
        cancelled += gone ? 1 : 0;
        if (taxIds.value(d.value("clientId").toString()).isEmpty())
            withoutTaxId.insert(d.value("clientId").toString());
    }
    qint64 byTypes = 0;
    qint64 inList = 0;
    for (const qint64 n : std::as_const(listed))
        inList += n;
    for (const QJsonValue &v : made.value("documentTypes").toArray())
        byTypes += v.toObject().value("count").toInteger();
    QVERIFY(inList > 0);
    QCOMPARE(byTypes, inList);
    QCOMPARE(counted.value("C100"), inList);
    QCOMPARE(made.value("voided").toInteger(), cancelled);
    QCOMPARE(marked, cancelled);
    QStringList warned;
    for (const QJsonValue &v : made.value("warnings").toArray())
        warned.append(v.toString());
    const QString tail = QStringLiteral("בלי מספר עוסק: השדה נשלח ריק, כפי שההוראה מתירה.");
    const QStringList expected = withoutTaxId.isEmpty() ? QStringList()
                                 : withoutTaxId.size() == 1
                                     ? QStringList{QStringLiteral("לקוח אחד בטווח ") + tail}
                                     : QStringList{QStringLiteral("%1 לקוחות בטווח ").arg(withoutTaxId.size()) + tail};
    QCOMPARE(warned, expected);
    // Every business's clients carry their tax numbers: only a client made without one is warned of.
    QCOMPARE(withoutTaxId.isEmpty(), !untaxed);
}

void DemoFirstTest::reportFilesCarryTheSheetsFigures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("options");
    QTest::newRow("VAT") << "vat" << "";
    QTest::newRow("advances") << "advance" << "";
    QTest::newRow("expenses") << "expenses" << "";
    QTest::newRow("profit and loss by section, in full") << "pnl" << "by=code&share=full";
}

// A report saved as CSV holds every figure its sheet shows for the same period and
// options; its PDF is set in the embedded Hebrew font.
void DemoFirstTest::reportFilesCarryTheSheetsFigures()
{
    QFETCH(QString, key);
    QFETCH(QString, options);
    FirstSession s;
    QVERIFY(s.start());
    const QString from = demoToday().addMonths(-2).toString(QStringLiteral("yyyy-MM-01"));
    const QString to = demoToday().toString(Qt::ISODate);
    QJsonObject body{{"from", from}, {"to", to}, {"format", "csv"}};
    for (const QString &pair : options.split(u'&', Qt::SkipEmptyParts))
        body.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    const QJsonObject sheet =
        s.call("GET", "/api/reports/" + key.toUtf8() + "?from=" + from.toUtf8() + "&to=" + to.toUtf8()
                          + (options.isEmpty() ? QByteArray() : "&" + options.toUtf8()))
            .json;
    QVERIFY(!sheet.isEmpty());
    const FirstAnswer csv = s.call("POST", "/api/reports/file/" + key.toUtf8(), body);
    QCOMPARE(csv.status, 200);
    const QString text = QString::fromUtf8(csv.bytes);
    QStringList shown;
    const std::function<void(const QString &, const QJsonValue &)> walk = [&](const QString &name, const QJsonValue &v) {
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                walk(name.isEmpty() ? it.key() : name + u'.' + it.key(), it.value());
        } else if (v.isArray()) {
            for (qsizetype i = 0; i < v.toArray().size(); ++i)
                walk(name + u'.' + QString::number(i + 1), v.toArray().at(i));
        } else if (v.isString() && !name.isEmpty() && name != u"from" && name != u"to") {
            shown.append(name + u',' + (v.toString().contains(u',') ? u'"' + v.toString() + u'"' : v.toString()));
        }
    };
    walk(QString(), sheet);
    QVERIFY(shown.size() >= 3);
    for (const QString &row : shown)
        QVERIFY2(text.contains(u'\n' + row + u'\n'), qPrintable(row));
    body.insert("format", "pdf");
    const FirstAnswer pdf = s.call("POST", "/api/reports/file/" + key.toUtf8(), body);
    QCOMPARE(pdf.status, 200);
    // Set in the embedded Hebrew font, its glyphs read back through its own map (the
    // program's walk reads the figures and labels off the page).
    QVERIFY(pdf.bytes.startsWith("%PDF"));
    for (const char *part : {"/FontFile2", "/Encoding /Identity-H", "/ToUnicode", "/CIDToGIDMap /Identity"})
        QVERIFY2(pdf.bytes.contains(part), part);
    QVERIFY(!pdf.bytes.contains("/Helvetica"));
}

void DemoFirstTest::expensesPackageHoldsTheSheetsExpenses_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::newRow("every supplier") << QString();
    QTest::newRow("one supplier") << QStringLiteral("בזק");
}

// The expenses report's package holds the expenses its sheet counts for the same
// period and supplier: a CSV row each, at the sheet's total, and their originals.
void DemoFirstTest::expensesPackageHoldsTheSheetsExpenses()
{
    QFETCH(QString, supplier);
    FirstSession s;
    QVERIFY(s.start());
    const QString from = demoToday().addMonths(-2).toString(QStringLiteral("yyyy-MM-01"));
    const QString to = demoToday().toString(Qt::ISODate);
    const QByteArray asked = "?from=" + from.toUtf8() + "&to=" + to.toUtf8()
                             + (supplier.isEmpty() ? QByteArray() : "&supplier=" + QUrl::toPercentEncoding(supplier));
    const QJsonObject sheet = s.call("GET", "/api/reports/expenses" + asked).json;
    QVERIFY(sheet.value("count").toInteger() > 0);
    QJsonObject body{{"from", from}, {"to", to}, {"package", true}};
    if (!supplier.isEmpty())
        body.insert("supplier", supplier);
    const FirstAnswer package = s.call("POST", "/api/reports/file/expenses", body);
    QCOMPARE(package.status, 200);
    const QHash<QString, QByteArray> files = storedZipFiles(package.bytes);
    QList<QByteArray> rows = files.value(QStringLiteral("report.csv")).split('\n');
    rows.removeAll(QByteArray());
    QVERIFY(!rows.isEmpty());
    rows.removeFirst(); // the names of the columns
    qint64 total = 0;
    for (const QByteArray &row : std::as_const(rows)) {
        if (!supplier.isEmpty())
            QVERIFY2(row.contains(QByteArray("," + supplier.toUtf8() + ",")), row.constData());
        total += qRound64(row.mid(row.lastIndexOf(',') + 1).toDouble() * 100);
    }
    QCOMPARE(qint64(rows.size()), sheet.value("count").toInteger());
    QCOMPARE(total, demoAgorot(sheet.value("total")));
    QCOMPARE(qint64(files.size() - 2), sheet.value("originals").toInteger());
    QVERIFY(files.value(QStringLiteral("report.pdf")).startsWith("%PDF"));
}

// The accountant's expenses archive of the business's last month is the business's
// own expenses package of that month: the same rows of its expenses, the same originals.
void DemoFirstTest::accountantsExpensesAreTheBusinesss()
{
    FirstSession s;
    QVERIFY(s.start());
    const QDate first = QDate(demoToday().year(), demoToday().month(), 1).addMonths(-1);
    const QJsonObject body{{"from", first.toString(Qt::ISODate)},
                           {"to", first.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                           {"package", true}};
    const FirstAnswer own = s.call("POST", "/api/reports/file/expenses", body);
    QCOMPARE(own.status, 200);
    const QHash<QString, QByteArray> owned = storedZipFiles(own.bytes);
    QVERIFY(owned.value(QStringLiteral("report.csv")).count('\n') > 1);
    const QJsonObject accountant{{"email", QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL)}, {"password", "x"}};
    QCOMPARE(s.call("POST", "/api/auth/login", accountant).status, 200);
    const QByteArray file = "/api/accountant/files/cf-" + QByteArray(DemoService::FIRST_BUSINESS) + "/file/expenses";
    const FirstAnswer archive = s.call("POST", file, QJsonObject{{"month", first.toString(QStringLiteral("yyyy-MM"))}});
    QCOMPARE(archive.status, 200);
    const QHash<QString, QByteArray> files = storedZipFiles(archive.bytes);
    QCOMPARE(files.value(QStringLiteral("report.csv")), owned.value(QStringLiteral("report.csv")));
    QCOMPARE(QSet<QString>(files.keyBegin(), files.keyEnd()), QSet<QString>(owned.keyBegin(), owned.keyEnd()));
}

// An expense the law office saves is the law office's: its list and its expenses
// report hold it, the first business's do not, and an expense of one business can
// be neither changed nor removed from another.
void DemoFirstTest::expenseStaysInItsBusiness()
{
    FirstSession s;
    QVERIFY(s.start());
    const QString today = demoToday().toString(Qt::ISODate);
    const QByteArray within = "?from=" + today.toUtf8() + "&to=" + today.toUtf8();
    const auto count = [&](const QByteArray &path) {
        const QJsonObject a = s.call("GET", path + within).json;
        return a.contains("expenses") ? qint64(a.value("expenses").toArray().size()) : a.value("count").toInteger();
    };
    const qint64 firstListed = count("/api/expenses");
    const qint64 firstReported = count("/api/reports/expenses");
    const QString firstsOwn = s.call("GET", "/api/expenses").json.value("expenses").toArray().first().toObject().value("id").toString();
    QVERIFY(!firstsOwn.isEmpty());

    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", QString::fromLatin1(DemoService::LAW_BUSINESS)}}).status, 200);
    // The office's own costs of the day, before its new one.
    const qint64 lawListed = count("/api/expenses");
    const qint64 lawReported = count("/api/reports/expenses");
    const qint64 lawTotal = demoAgorot(s.call("GET", "/api/reports/expenses" + within).json.value("total"));
    const FirstAnswer saved = s.call("POST", "/api/expenses", QJsonObject{{"supplierName", QStringLiteral("דואר ישראל")},
                                                                         {"date", today},
                                                                         {"total", "236.00"},
                                                                         {"description", QStringLiteral("משלוח כתבי בי-דין")}});
    QCOMPARE(saved.status, 200);
    const QString id = saved.json.value("expense").toObject().value("id").toString();
    QCOMPARE(count("/api/expenses"), lawListed + 1);
    QCOMPARE(count("/api/reports/expenses"), lawReported + 1);
    QCOMPARE(demoAgorot(s.call("GET", "/api/reports/expenses" + within).json.value("total")), lawTotal + 23600);
    QCOMPARE(s.call("PUT", "/api/expenses/" + firstsOwn.toUtf8(), QJsonObject{{"supplierName", "x"}, {"date", today}, {"total", "1"}}).status, 404);
    QCOMPARE(s.call("DELETE", "/api/expenses/" + firstsOwn.toUtf8()).status, 404);

    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", QString::fromLatin1(DemoService::FIRST_BUSINESS)}}).status, 200);
    QCOMPARE(count("/api/expenses"), firstListed);
    QCOMPARE(count("/api/reports/expenses"), firstReported);
    QCOMPARE(s.call("DELETE", "/api/expenses/" + id.toUtf8()).status, 404);
    bool kept = false;
    for (const QJsonValue &v : s.call("GET", "/api/expenses").json.value("expenses").toArray())
        kept = kept || v.toObject().value("id").toString() == firstsOwn;
    QVERIFY(kept);
}

void DemoFirstTest::incomeByNameListsEveryNameWithIncome_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("brand"); // "+" for a name the user adds first
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    QTest::newRow("the business's own name") << first << QString();
    QTest::newRow("a trading name") << first << QStringLiteral("bn-photo");
    QTest::newRow("a hidden name") << first << QStringLiteral("bn-old");
    QTest::newRow("a name the studio adds") << first << QStringLiteral("+");
    QTest::newRow("the landlord's own name") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << QString();
    QTest::newRow("a name the landlord adds") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << QStringLiteral("+");
    QTest::newRow("the law office's own name") << QString::fromLatin1(DemoService::LAW_BUSINESS) << QString();
}

// An invoice issued this month under one of the business's names: the month's
// income by name rises by its amount before VAT on that name's row, and the rows
// still add up to the total, a hidden name's among them. Only the studio trades
// under seeded names; every business's own row carries its own trading name.
void DemoFirstTest::incomeByNameListsEveryNameWithIncome()
{
    QFETCH(QString, business);
    QFETCH(QString, brand);
    FirstSession s;
    QVERIFY(s.start());
    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    const QJsonObject held = s.call("GET", "/api/business").json.value("business").toObject();
    const bool first = business == QLatin1String(DemoService::FIRST_BUSINESS);
    QCOMPARE(held.value("names").toArray().isEmpty(), !first);
    if (brand == u"+") {
        const FirstAnswer named = s.call("POST", "/api/business/names", QJsonObject{{"name", QStringLiteral("הסניף בחיפה")}});
        QCOMPARE(named.status, 200);
        brand = named.json.value("id").toString();
    }
    const QByteArray month = demoToday().toString(QStringLiteral("yyyy-MM")).toLatin1();
    const auto byName = [&] {
        const FirstAnswer read = s.call("GET", "/api/reports/income-by-name?from=" + month + "&to=" + month);
        QHash<QString, qint64> rows;
        QHash<QString, QString> titles;
        qint64 sum = 0;
        for (const QJsonValue &v : read.json.value("names").toArray()) {
            rows.insert(v.toObject().value("brandId").toString(), demoAgorot(v.toObject().value("income")));
            titles.insert(v.toObject().value("brandId").toString(), v.toObject().value("name").toString());
            sum += demoAgorot(v.toObject().value("income"));
        }
        return std::make_tuple(rows, sum, demoAgorot(read.json.value("total")), titles);
    };
    const auto [rowsBefore, sumBefore, totalBefore, titlesBefore] = byName();
    QCOMPARE(sumBefore, totalBefore);
    const QString own = held.value("tradeName").toString();
    QCOMPARE(titlesBefore.value(QString()), own.isEmpty() ? held.value("legalName").toString() : own);

    const QJsonArray clients = s.call("GET", "/api/clients").json.value("clients").toArray();
    QVERIFY(!clients.isEmpty());
    const QJsonObject line{{"description", QStringLiteral("צילום מוצרים")}, {"quantity", 2}, {"unitPrice", 1250},
                           {"vatKind", "standard"}};
    const FirstAnswer made = s.call("POST", "/api/documents",
                                    QJsonObject{{"type", "tax_invoice"},
                                                {"clientId", clients.first().toObject().value("id").toString()},
                                                {"currency", "ILS"},
                                                {"brandId", brand},
                                                {"lines", QJsonArray{line}}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    const QJsonObject when{{"issueDate", demoToday().toString(Qt::ISODate)}};
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/issue", when).status, 200);

    const auto [rows, sum, total, titles] = byName();
    QCOMPARE(total, totalBefore + 250000);
    QCOMPARE(sum, total);
    QVERIFY2(rows.contains(brand), qPrintable(QStringList(rows.keys()).join(u',')));
    QCOMPARE(rows.value(brand), rowsBefore.value(brand) + 250000);
}

#include "core/server/tst_demofirst_books.h"

PELVO_TEST_GUILESS_MAIN(DemoFirstTest)
