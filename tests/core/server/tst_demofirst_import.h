#pragma once

// The first business's import from another program (part of tst_demofirstimport.cpp):
// what the review counts is what the commit writes (documents, clients, expenses and
// catalogue items), every list and report reads it,
// and the undo takes it all out again.

namespace {

// A run read to its review: its id and the review.
std::pair<QByteArray, QJsonObject> importReadToReview(FirstSession &s, const QString &file)
{
    const FirstAnswer started = s.upload("/api/import/upload?source=openformat", file);
    const QByteArray run = started.json.value("import").toObject().value("id").toString().toUtf8();
    QJsonObject state;
    for (int step = 0; step < 4 && !run.isEmpty(); ++step)
        state = s.call("POST", "/api/import/" + run + "/step").json;
    return {run, state.value("review").toObject()};
}

QJsonObject importCommitted(FirstSession &s, const QByteArray &run, bool inReports = true)
{
    if (s.call("POST", "/api/import/" + run + "/commit", QJsonObject{{"inReports", inReports}}).status != 200)
        return {};
    QJsonObject state;
    for (int step = 0; step < 2; ++step)
        state = s.call("POST", "/api/import/" + run + "/commit/step").json;
    return state.value("import").toObject();
}

QStringList importIdsOf(const QJsonArray &list)
{
    QStringList ids;
    for (const QJsonValue &v : list)
        ids.append(v.toObject().value("id").toString());
    return ids;
}

// What the lists and reports of the business show of a range of days.
struct ImportSeen
{
    QStringList documents;
    QStringList clients;
    QStringList expenses;
    QList<QJsonObject> items; // the catalogue's
    qint64 expensesNet = 0;
    qint64 sales = 0;      // the VAT report's taxable sales
    qint64 salesVat = 0;
    qint64 income = 0;     // the profit-and-loss report's sales less its credits
    qint64 booksLate = 0;  // records the books warn were added before their start
    qint64 booksProfit = 0;
    qint64 reportsProfit = 0; // the profit-and-loss report of the books' year
    qint64 nextInvoice = 0;

    static ImportSeen of(FirstSession &s, const QString &from, const QString &to)
    {
        ImportSeen seen;
        for (const QJsonObject &d : s.documents())
            seen.documents.append(d.value("id").toString());
        seen.clients = importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray());
        const QByteArray range = "from=" + from.toUtf8() + "&to=" + to.toUtf8();
        const QJsonObject costs = s.call("GET", "/api/expenses?" + range).json;
        seen.expenses = importIdsOf(costs.value("expenses").toArray());
        for (const QJsonValue &v : s.call("GET", "/api/items").json.value("items").toArray())
            seen.items.append(v.toObject());
        seen.expensesNet = demoAgorot(costs.value("totals").toObject().value("net"));
        const QJsonObject figures = s.call("GET", "/api/reports/vat?" + range).json;
        seen.sales = demoAgorot(figures.value("sales").toObject().value("taxable"));
        seen.salesVat = demoAgorot(figures.value("sales").toObject().value("vat"));
        const QJsonObject pnl = s.call("GET", "/api/reports/pnl?" + range + "&share=full").json;
        seen.income = demoAgorot(pnl.value("sales")) + demoAgorot(pnl.value("credits"));
        const QJsonObject books = s.call("GET", "/api/books").json;
        if (books.contains("year")) {
            seen.booksLate = books.value("late").toInteger();
            const QByteArray year = QByteArray::number(books.value("year").toInteger());
            seen.booksProfit = demoAgorot(s.call("GET", "/api/books/pnl?year=" + year).json.value("profit"));
            seen.reportsProfit = demoAgorot(
                s.call("GET", "/api/reports/pnl?from=" + year + "-01-01&to=" + year + "-12-31&share=full").json.value("profit"));
        }
        seen.nextInvoice = s.call("GET", "/api/numbering/next?type=tax_invoice").json.value("nextNumber").toInteger();
        return seen;
    }
};

} // namespace

void DemoFirstImportTest::importWritesWhatItsReviewCounts_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<bool>("books"); // the business keeps double-entry books
    QTest::newRow("the first business, with its books") << QString::fromLatin1(DemoService::FIRST_BUSINESS) << true;
    QTest::newRow("a business without documents") << QString::fromLatin1(DemoService::SECOND_BUSINESS) << false;
}

// A backup read, written and undone: each imported type's documents are the
// review's (its count, total, numbers and dates), marked as imported, in the
// documents list, the search, their client's page and their own page; the new
// clients are in the clients list once each and the clients already here are not
// doubled; the catalogue items are in the items list once each by name, those
// already here matched; the expenses are in their list, and the VAT and profit-and-loss reports
// of the period count both; the books, which start after the imported years, warn
// of them and keep the reports' profit. The undo takes out every record it wrote
// and puts the numbering back.
void DemoFirstImportTest::importWritesWhatItsReviewCounts()
{
    QFETCH(QString, business);
    QFETCH(bool, books);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    const auto [run, review] = importReadToReview(s, QStringLiteral("morning-2026.zip"));
    QVERIFY(!run.isEmpty());
    QString from, to;
    QHash<QString, QJsonObject> kinds;
    qint64 reviewed = 0;
    for (const QJsonValue &v : review.value("documents").toArray()) {
        const QJsonObject kind = v.toObject();
        if (kind.value("n").toInt() == 0)
            continue;
        kinds.insert(kind.value("type").toString(), kind);
        reviewed += kind.value("n").toInteger();
        from = from.isEmpty() ? kind.value("from").toString() : std::min(from, kind.value("from").toString());
        to = std::max(to, kind.value("to").toString());
    }
    QCOMPARE(QSet<QString>(kinds.keyBegin(), kinds.keyEnd()),
             (QSet<QString>{QStringLiteral("tax_invoice"), QStringLiteral("receipt"), QStringLiteral("credit_invoice")}));
    const QJsonObject counts = review.value("counts").toObject();
    QCOMPARE(counts.value("document").toInteger(), reviewed + review.value("numberConflicts").toInteger());
    // The imported years end before the books start.
    const QString booksStart = s.call("GET", "/api/books").json.value("started").toString();
    QVERIFY2(!books || to < booksStart, qPrintable(to + u' ' + booksStart));
    const ImportSeen before = ImportSeen::of(s, from, to);

    const QJsonObject done = importCommitted(s, run);
    QCOMPARE(done.value("status").toString(), QStringLiteral("done"));
    const QJsonObject byKind = done.value("result").toObject().value("byKind").toObject();
    QCOMPARE(byKind.value("document").toObject().value("created").toInteger(), reviewed);
    const ImportSeen after = ImportSeen::of(s, from, to);

    // The documents: the review's per type, marked as imported.
    QList<QJsonObject> added;
    const QSet<QString> had(before.documents.cbegin(), before.documents.cend());
    for (const QJsonObject &d : s.documents())
        if (!had.contains(d.value("id").toString()))
            added.append(d);
    QCOMPARE(qint64(added.size()), reviewed);
    QHash<QString, QJsonObject> oneOf; // a document of each type whose client is new
    qint64 sales = 0, salesVat = 0, income = 0;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        qint64 n = 0, total = 0;
        for (const QJsonObject &d : std::as_const(added)) {
            if (d.value("type").toString() != it.key())
                continue;
            ++n;
            total += demoAgorot(d.value("total"));
            const qint64 number = d.value("number").toInteger();
            QVERIFY(number >= it->value("minNumber").toInteger() && number <= it->value("maxNumber").toInteger());
            QVERIFY(d.value("issueDate").toString() >= it->value("from").toString());
            QVERIFY(d.value("issueDate").toString() <= it->value("to").toString());
            QCOMPARE(d.value("origin").toString(), QStringLiteral("imported"));
            const QJsonObject mark = d.value("imported").toObject();
            QCOMPARE(mark.value("source").toString(), QStringLiteral("greeninvoice"));
            QCOMPARE(mark.value("number").toString(), QString::number(number));
            QVERIFY(!mark.value("ref").toString().isEmpty() && !mark.value("sourceType").toString().isEmpty());
            QVERIFY(!d.value("items").toArray().isEmpty());
            QCOMPARE(demoAgorot(d.value("subtotal")) + demoAgorot(d.value("vatTotal")), demoAgorot(d.value("total")));
            const qint64 sign = it.key() == u"credit_invoice" ? -1 : it.key() == u"tax_invoice" ? 1 : 0;
            income += sign * demoAgorot(d.value("subtotal"));
            if (demoAgorot(d.value("vatTotal")) != 0)
                sales += sign * demoAgorot(d.value("subtotal"));
            salesVat += sign * demoAgorot(d.value("vatTotal"));
            if (!oneOf.contains(it.key()) && d.value("clientId").toString().startsWith(u"c-" + QString::fromUtf8(run)))
                oneOf.insert(it.key(), d);
        }
        QCOMPARE(n, it->value("n").toInteger());
        QCOMPARE(it.key() == u"credit_invoice" ? -total : total, qRound64(it->value("total").toDouble() * 100));
    }
    QCOMPARE(oneOf.size(), kinds.size());

    // Each found by its client's name, on its client's page, its client listed once.
    const QJsonArray clients = s.call("GET", "/api/clients").json.value("clients").toArray();
    for (const QJsonObject &d : std::as_const(oneOf)) {
        const QString client = d.value("clientId").toString();
        const QByteArray name = QUrl::toPercentEncoding(d.value("clientName").toString());
        QVERIFY(importIdsOf(s.call("GET", "/api/documents?q=" + name).json.value("documents").toArray())
                    .contains(d.value("id").toString()));
        QVERIFY(importIdsOf(s.call("GET", "/api/documents?clientId=" + client.toUtf8()).json.value("documents").toArray())
                    .contains(d.value("id").toString()));
        QCOMPARE(s.call("GET", "/api/clients/" + client.toUtf8()).json.value("client").toObject().value("name"),
                 d.value("clientName"));
        QCOMPARE(after.clients.count(client), 1);
        const QJsonObject page = s.call("GET", "/api/documents/" + d.value("id").toString().toUtf8()).json;
        QCOMPARE(page.value("document").toObject().value("imported"), d.value("imported"));
        QVERIFY(!page.value("lines").toArray().isEmpty());
    }
    // The clients: the new ones once each, the ones already here matched.
    const qint64 created = byKind.value("client").toObject().value("created").toInteger();
    QCOMPARE(byKind.value("client").toObject().value("matched").toInteger(), review.value("clientsExisting").toInteger());
    QCOMPARE(qint64(after.clients.size()), qint64(before.clients.size()) + created);
    QCOMPARE(QSet<QString>(after.clients.cbegin(), after.clients.cend()).size(), after.clients.size());
    QSet<QString> names;
    for (const QJsonValue &v : clients)
        names.insert(v.toObject().value("name").toString());
    QCOMPARE(names.size(), clients.size());
    // The expenses, in their list and its totals.
    QCOMPARE(qint64(after.expenses.size() - before.expenses.size()), counts.value("expense").toInteger());
    QCOMPARE(byKind.value("expense").toObject().value("created").toInteger(), counts.value("expense").toInteger());
    QVERIFY(after.expensesNet > before.expensesNet);
    // The catalogue items: the new ones added once each with a price, the ones
    // already here matched, as many in all as the review found.
    const QJsonObject items = byKind.value("item").toObject();
    QVERIFY(counts.value("item").toInteger() > 0);
    QCOMPARE(items.value("created").toInteger() + items.value("matched").toInteger(), counts.value("item").toInteger());
    QCOMPARE(items.value("matched").toInteger(), before.items.isEmpty() ? 0 : 2);
    QCOMPARE(after.items.mid(0, before.items.size()), before.items);
    QCOMPARE(after.items.size() - before.items.size(), items.value("created").toInteger());
    QSet<QString> itemNames;
    for (const QJsonObject &item : std::as_const(after.items)) {
        itemNames.insert(item.value("name").toString());
        QVERIFY2(demoAgorot(item.value("unitPrice")) > 0, qPrintable(item.value("name").toString()));
    }
    QCOMPARE(itemNames.size(), after.items.size());
    // The VAT report of the imported years counts the imported documents.
    QCOMPARE(after.sales - before.sales, sales);
    QCOMPARE(after.salesVat - before.salesVat, salesVat);
    QCOMPARE(after.income - before.income, income);
    QVERIFY(income > 0);
    // The books leave them out, warn of each one, and keep the reports' profit.
    QCOMPARE(after.booksLate - before.booksLate, books ? reviewed + counts.value("expense").toInteger() : 0);
    if (books) {
        QCOMPARE(after.booksProfit, before.booksProfit);
        QCOMPARE(after.booksProfit, after.reportsProfit);
    }
    // The series go on after the imported numbers.
    QCOMPARE(after.nextInvoice, kinds.value(QStringLiteral("tax_invoice")).value("maxNumber").toInteger() + 1);

    // Undone: as it was before, every list and figure.
    const FirstAnswer undone = s.call("POST", "/api/import/" + run + "/undo");
    QCOMPARE(undone.json.value("import").toObject().value("status").toString(), QStringLiteral("undone"));
    const ImportSeen back = ImportSeen::of(s, from, to);
    QCOMPARE(back.documents, before.documents);
    QCOMPARE(back.clients, before.clients);
    QCOMPARE(back.expenses, before.expenses);
    QCOMPARE(back.items, before.items);
    QCOMPARE(back.expensesNet, before.expensesNet);
    QCOMPARE(back.sales, before.sales);
    QCOMPARE(back.salesVat, before.salesVat);
    QCOMPARE(back.income, before.income);
    QCOMPARE(back.booksProfit, before.booksProfit);
    QCOMPARE(back.booksLate, before.booksLate);
    QCOMPARE(back.nextInvoice, before.nextInvoice);
}

// The same backup read again once written: its documents, clients, expenses and
// catalogue items are the ones the first run brought (duplicates, matched), so
// nothing is written twice;
// the one document whose number the backup holds twice is still the one left out.
void DemoFirstImportTest::importAgainWritesNothingTwice()
{
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const auto [first, review] = importReadToReview(s, QStringLiteral("morning-2026.zip"));
    QCOMPARE(importCommitted(s, first).value("status").toString(), QStringLiteral("done"));
    const QJsonObject made = s.call("GET", "/api/import/" + first).json.value("import").toObject();
    const QJsonObject firstKinds = made.value("result").toObject().value("byKind").toObject();
    const qsizetype held = s.documents().size();
    const qsizetype clients = s.call("GET", "/api/clients").json.value("clients").toArray().size();
    const QJsonArray items = s.call("GET", "/api/items").json.value("items").toArray();
    QVERIFY(firstKinds.value("item").toObject().value("created").toInteger() > 0);

    const auto [again, second] = importReadToReview(s, QStringLiteral("morning-2026.zip"));
    QCOMPARE(second.value("counts").toObject(), review.value("counts").toObject());
    QCOMPARE(second.value("problems").toArray().size(), 1);
    const QJsonObject done = importCommitted(s, again);
    QCOMPARE(done.value("status").toString(), QStringLiteral("done"));
    const QJsonObject kinds = done.value("result").toObject().value("byKind").toObject();
    for (const char *kind : {"document", "expense"}) {
        QCOMPARE(kinds.value(QLatin1String(kind)).toObject().value("created").toInteger(), 0);
        QCOMPARE(kinds.value(QLatin1String(kind)).toObject().value("duplicate").toInteger(),
                 firstKinds.value(QLatin1String(kind)).toObject().value("created").toInteger());
    }
    QCOMPARE(kinds.value("client").toObject().value("created").toInteger(), 0);
    QCOMPARE(kinds.value("client").toObject().value("matched").toInteger(), review.value("counts").toObject().value("client").toInteger());
    QCOMPARE(kinds.value("item").toObject().value("created").toInteger(), 0);
    QCOMPARE(kinds.value("item").toObject().value("matched").toInteger(), review.value("counts").toObject().value("item").toInteger());
    QCOMPARE(s.documents().size(), held);
    QCOMPARE(s.call("GET", "/api/clients").json.value("clients").toArray().size(), clients);
    QCOMPARE(s.call("GET", "/api/items").json.value("items").toArray(), items);
}

namespace {

// What the reports of a range count: the VAT report's sales and their VAT, the
// uniform-structure files' documents, the advances' turnover and the income.
struct ImportCounted
{
    qint64 sales = 0;
    qint64 salesVat = 0;
    qint64 filed = 0; // documents in the uniform-structure files
    qint64 turnover = 0;
    qint64 income = 0;

    static ImportCounted of(FirstSession &s, const QString &from, const QString &to)
    {
        ImportCounted c;
        const QByteArray range = "from=" + from.toUtf8() + "&to=" + to.toUtf8();
        const QJsonObject vat = s.call("GET", "/api/reports/vat?" + range).json;
        c.sales = demoAgorot(vat.value("sales").toObject().value("taxable"));
        c.salesVat = demoAgorot(vat.value("sales").toObject().value("vat"));
        const QJsonObject files = s.call("POST", "/api/export/openformat", QJsonObject{{"from", from}, {"to", to}}).json;
        for (const QJsonValue &t : files.value("documentTypes").toArray())
            c.filed += t.toObject().value("count").toInteger();
        c.turnover = demoAgorot(s.call("GET", "/api/reports/advance?" + range).json.value("turnover"));
        const QJsonObject pnl = s.call("GET", "/api/reports/pnl?" + range + "&share=full").json;
        c.income = demoAgorot(pnl.value("sales")) + demoAgorot(pnl.value("credits"));
        return c;
    }
};

} // namespace

void DemoFirstImportTest::importVatReportsFollowTheRunsChoice_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<bool>("committedIn"); // the commit's choice
    QTest::addColumn<int>("switchedTo");   // the past import's switch afterwards: -1 untouched
    QTest::addColumn<bool>("counted");     // the imported records count in the VAT reports
    QTest::addColumn<bool>("locked");      // the switch met a reported, locked period
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    const QString second = QString::fromLatin1(DemoService::SECOND_BUSINESS);
    QTest::newRow("left out on commit") << first << false << -1 << false << false;
    QTest::newRow("included on commit") << first << true << -1 << true << false;
    // The first business has locked its reported periods, the imported years with them.
    QTest::newRow("switched out within locked periods") << first << true << 0 << true << true;
    QTest::newRow("left out, switched in") << second << false << 1 << true << false;
    QTest::newRow("included, switched out") << second << true << 0 << false << false;
}

// The run's choice decides whether its documents and expenses enter the VAT report
// and the uniform-structure files, and the switch of a past import moves them, but
// for what lies in a locked period; the income and the advances' turnover count
// them either way.
void DemoFirstImportTest::importVatReportsFollowTheRunsChoice()
{
    QFETCH(QString, business);
    QFETCH(bool, committedIn);
    QFETCH(int, switchedTo);
    QFETCH(bool, counted);
    QFETCH(bool, locked);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    const auto [run, review] = importReadToReview(s, QStringLiteral("morning-2026.zip"));
    QVERIFY(!run.isEmpty());
    QString from, to;
    for (const QJsonValue &v : review.value("documents").toArray()) {
        if (v.toObject().value("n").toInt() == 0)
            continue;
        const QString first = v.toObject().value("from").toString();
        from = from.isEmpty() ? first : std::min(from, first);
        to = std::max(to, v.toObject().value("to").toString());
    }
    const QSet<QString> had = [&s] {
        QSet<QString> ids;
        for (const QJsonObject &d : s.documents())
            ids.insert(d.value("id").toString());
        return ids;
    }();
    const ImportCounted before = ImportCounted::of(s, from, to);
    QCOMPARE(importCommitted(s, run, committedIn).value("status").toString(), QStringLiteral("done"));
    if (switchedTo >= 0) {
        const FirstAnswer switched = s.call("POST", "/api/import/" + run + "/reports", QJsonObject{{"inReports", switchedTo == 1}});
        QCOMPARE(switched.json.value("inReports").toBool(), switchedTo == 1);
        QCOMPARE(switched.json.value("locked").toInteger() >= 1, locked);
    }
    qint64 sales = 0, salesVat = 0, income = 0, filed = 0;
    for (const QJsonObject &d : s.documents()) {
        if (had.contains(d.value("id").toString()))
            continue;
        QCOMPARE(d.value("inReports").toBool(), counted);
        const QString type = d.value("type").toString();
        const qint64 sign = type == u"credit_invoice" ? -1 : type == u"tax_invoice" ? 1 : 0;
        income += sign * demoAgorot(d.value("subtotal"));
        if (demoAgorot(d.value("vatTotal")) != 0)
            sales += sign * demoAgorot(d.value("subtotal"));
        salesVat += sign * demoAgorot(d.value("vatTotal"));
        ++filed;
    }
    QVERIFY(sales > 0 && filed > 0);
    const QByteArray range = "from=" + from.toUtf8() + "&to=" + to.toUtf8();
    for (const QJsonValue &x : s.call("GET", "/api/expenses?" + range).json.value("expenses").toArray())
        if (x.toObject().value("id").toString().startsWith(u"e-" + QString::fromUtf8(run)))
            QCOMPARE(x.toObject().value("inReports").toBool(), counted);
    const ImportCounted after = ImportCounted::of(s, from, to);
    QCOMPARE(after.sales - before.sales, counted ? sales : 0);
    QCOMPARE(after.salesVat - before.salesVat, counted ? salesVat : 0);
    QCOMPARE(after.filed - before.filed, counted ? filed : 0);
    QCOMPARE(after.turnover - before.turnover, sales);
    QCOMPARE(after.income - before.income, income);
    // The past import shows the choice in force.
    const QJsonObject batch = s.call("GET", "/api/import/" + run).json.value("import").toObject();
    QCOMPARE(batch.value("options").toObject().value("inReports").toBool(), switchedTo >= 0 ? switchedTo == 1 : committedIn);
}

void DemoFirstImportTest::importedClientsAreTheBusinesssClients_data()
{
    QTest::addColumn<QString>("business");
    QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS);
    QTest::newRow("the landlord") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
    QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS);
}

// Whichever business the import writes into, the clients it brought are in that
// business's clients list once each, beside its tenants or its cases' clients, and
// their documents in its documents list, its search and the client's own list; the
// undo takes them out of every one.
void DemoFirstImportTest::importedClientsAreTheBusinesssClients()
{
    QFETCH(QString, business);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    const QStringList clientsBefore = importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray());
    const auto [run, review] = importReadToReview(s, QStringLiteral("morning-2026.zip"));
    QVERIFY(!run.isEmpty());
    const QJsonObject done = importCommitted(s, run);
    QCOMPARE(done.value("status").toString(), QStringLiteral("done"));
    const qint64 created = done.value("result").toObject().value("byKind").toObject().value("client").toObject().value("created").toInteger();
    QVERIFY(created > 0);
    const QStringList clients = importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray());
    QCOMPARE(qint64(clients.size()), qint64(clientsBefore.size()) + created);
    for (const QString &id : clientsBefore)
        QCOMPARE(clients.count(id), 1);
    // A document of a client the import brought, in every list that shows it.
    const QString newClient = u"c-" + QString::fromUtf8(run);
    QJsonObject doc;
    for (const QJsonObject &d : s.documents())
        if (doc.isEmpty() && d.value("clientId").toString().startsWith(newClient))
            doc = d;
    QVERIFY(!doc.isEmpty());
    const QString client = doc.value("clientId").toString();
    QCOMPARE(clients.count(client), 1);
    const QByteArray name = QUrl::toPercentEncoding(doc.value("clientName").toString());
    QVERIFY(importIdsOf(s.call("GET", "/api/documents?q=" + name).json.value("documents").toArray()).contains(doc.value("id").toString()));
    QVERIFY(importIdsOf(s.call("GET", "/api/documents?clientId=" + client.toUtf8()).json.value("documents").toArray())
                .contains(doc.value("id").toString()));
    QCOMPARE(s.call("GET", "/api/clients/" + client.toUtf8()).json.value("client").toObject().value("name"), doc.value("clientName"));

    QCOMPARE(s.call("POST", "/api/import/" + run + "/undo").status, 200);
    QCOMPARE(importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray()), clientsBefore);
    QVERIFY(!importIdsOf(s.call("GET", "/api/documents?q=" + name).json.value("documents").toArray()).contains(doc.value("id").toString()));
    for (const QJsonObject &d : s.documents())
        QVERIFY(d.value("id").toString() != doc.value("id").toString());
}

void DemoFirstImportTest::importPastRunIsWhatTheBusinessHolds_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<bool>("brought"); // the business holds documents an earlier run brought
    QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS) << true;
    QTest::newRow("a business without documents") << QString::fromLatin1(DemoService::SECOND_BUSINESS) << false;
    QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS) << false;
}

// The past import the business starts with reports what its lists hold: the
// documents marked with its source, as many as it created, their clients matched
// among the business's own; undone, they leave the documents list and the VAT
// report. A business that holds no such documents lists no such run.
void DemoFirstImportTest::importPastRunIsWhatTheBusinessHolds()
{
    QFETCH(QString, business);
    QFETCH(bool, brought);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    QJsonObject done;
    for (const QJsonValue &v : s.call("GET", "/api/import").json.value("imports").toArray())
        if (v.toObject().value("status").toString() == u"done")
            done = v.toObject();
    QList<QJsonObject> marked;
    for (const QJsonObject &d : s.documents())
        if (d.value("origin").toString() == u"imported"
            && d.value("imported").toObject().value("source").toString() == done.value("source").toString(QStringLiteral("icount")))
            marked.append(d);
    QCOMPARE(!done.isEmpty(), brought);
    QCOMPARE(!marked.isEmpty(), brought);
    if (!brought)
        return;
    const QJsonObject byKind = done.value("result").toObject().value("byKind").toObject();
    QCOMPARE(byKind.value("document").toObject().value("created").toInteger(), qint64(marked.size()));
    QCOMPARE(byKind.value("expense").toObject().value("created").toInteger(), 0);
    QCOMPARE(byKind.value("client").toObject().value("created").toInteger(), 0);
    const QStringList clients = importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray());
    QSet<QString> payers;
    for (const QJsonObject &d : std::as_const(marked)) {
        payers.insert(d.value("clientId").toString());
        QVERIFY(clients.contains(d.value("clientId").toString()));
    }
    QCOMPARE(byKind.value("client").toObject().value("matched").toInteger(), qint64(payers.size()));
    QVERIFY(done.value("options").toObject().value("inReports").toBool());
    // Its VAT, as the report of the documents' days has it, goes with it.
    QString from = marked.first().value("issueDate").toString(), to = from;
    qint64 vat = 0;
    for (const QJsonObject &d : std::as_const(marked)) {
        from = std::min(from, d.value("issueDate").toString());
        to = std::max(to, d.value("issueDate").toString());
        vat += demoAgorot(d.value("vatTotal"));
    }
    const QByteArray range = "/api/reports/vat?from=" + from.toUtf8() + "&to=" + to.toUtf8();
    const qint64 salesVat = demoAgorot(s.call("GET", range).json.value("sales").toObject().value("vat"));

    const QByteArray run = done.value("id").toString().toUtf8();
    QCOMPARE(s.call("POST", "/api/import/" + run + "/undo").json.value("import").toObject().value("status").toString(),
             QStringLiteral("undone"));
    QStringList left;
    for (const QJsonObject &d : s.documents())
        left.append(d.value("id").toString());
    for (const QJsonObject &d : std::as_const(marked))
        QVERIFY(!left.contains(d.value("id").toString()));
    QCOMPARE(demoAgorot(s.call("GET", range).json.value("sales").toObject().value("vat")), salesVat - vat);
    QCOMPARE(importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray()), clients);
}

// The automatic plan over two businesses: each item, once done, has written its
// run's records into its own business (its documents and new clients there, as
// many as its run reports) and none into the other's.
void DemoFirstImportTest::importPlanWritesEachItemsBusiness()
{
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", first}}).status, 200);
    const QJsonArray items = s.upload("/api/import/upload?source=openformat", QStringLiteral("two-businesses.zip"))
                                 .json.value("auto").toObject().value("items").toArray();
    QCOMPARE(items.size(), 2);
    const auto step = [&](const QJsonObject &more) {
        QJsonObject body{{"items", items}, {"step", true}};
        for (auto it = more.begin(); it != more.end(); ++it)
            body.insert(it.key(), it.value());
        return s.call("POST", "/api/import/auto", body).json.value("items").toArray();
    };
    QJsonArray states;
    for (int k = 0; k < 4; ++k)
        states = step({});
    QCOMPARE(states.at(0).toObject().value("state").toObject().value("status").toString(), QStringLiteral("done"));
    QCOMPARE(states.at(1).toObject().value("state").toObject().value("status").toString(), QStringLiteral("failed"));
    step({{"retry", "ap-2"}, {"step", false}});
    for (int k = 0; k < 4; ++k)
        states = step({});
    QCOMPARE(states.at(1).toObject().value("state").toObject().value("status").toString(), QStringLiteral("done"));

    QHash<QString, QStringList> held; // by business: the ids of its documents
    for (const QJsonValue &v : items) {
        const QString business = v.toObject().value("business").toString();
        QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
        for (const QJsonObject &d : s.documents())
            held[business].append(d.value("id").toString());
        held[business].append(importIdsOf(s.call("GET", "/api/clients").json.value("clients").toArray()));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString business = items.at(i).toObject().value("business").toString();
        const QString other = items.at(1 - i).toObject().value("business").toString();
        const QString run = items.at(i).toObject().value("import").toString();
        QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
        const QJsonObject byKind = s.call("GET", "/api/import/" + run.toUtf8())
                                       .json.value("import").toObject().value("result").toObject().value("byKind").toObject();
        const auto of = [&](const QString &in, const char *prefix) {
            const QString start = QLatin1String(prefix) + run + u'-';
            return qint64(std::count_if(held[in].cbegin(), held[in].cend(), [&](const QString &id) { return id.startsWith(start); }));
        };
        const qint64 documents = byKind.value("document").toObject().value("created").toInteger();
        QVERIFY(documents > 0);
        QCOMPARE(of(business, "d-"), documents);
        QCOMPARE(of(business, "c-"), byKind.value("client").toObject().value("created").toInteger());
        QCOMPARE(of(other, "d-") + of(other, "c-"), 0);
        QCOMPARE(states.at(i).toObject().value("state").toObject().value("counts").toObject().value("document").toInteger(),
                 documents + byKind.value("document").toObject().value("duplicate").toInteger()
                     + s.call("GET", "/api/import/" + run.toUtf8()).json.value("review").toObject().value("numberConflicts").toInteger());
    }
}
