#pragma once

// The first business's import from another program (included by tst_demofirst.cpp):
// what the review counts is what the commit writes, every list and report reads it,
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

QJsonObject importCommitted(FirstSession &s, const QByteArray &run)
{
    if (s.call("POST", "/api/import/" + run + "/commit", QJsonObject{{"inReports", true}}).status != 200)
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

void DemoFirstTest::importWritesWhatItsReviewCounts_data()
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
// doubled; the expenses are in their list, and the VAT and profit-and-loss reports
// of the period count both; the books, which start after the imported years, warn
// of them and keep the reports' profit. The undo takes out every record it wrote
// and puts the numbering back.
void DemoFirstTest::importWritesWhatItsReviewCounts()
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
    QCOMPARE(back.expensesNet, before.expensesNet);
    QCOMPARE(back.sales, before.sales);
    QCOMPARE(back.salesVat, before.salesVat);
    QCOMPARE(back.income, before.income);
    QCOMPARE(back.booksProfit, before.booksProfit);
    QCOMPARE(back.booksLate, before.booksLate);
    QCOMPARE(back.nextInvoice, before.nextInvoice);
}

// The same backup read again once written: its documents, clients and expenses are
// the ones the first run brought (duplicates, matched), so nothing is written twice;
// the one document whose number the backup holds twice is still the one left out.
void DemoFirstTest::importAgainWritesNothingTwice()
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
    QCOMPARE(s.documents().size(), held);
    QCOMPARE(s.call("GET", "/api/clients").json.value("clients").toArray().size(), clients);
}
