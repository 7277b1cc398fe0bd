#pragma once

// The year end and the accountant over real sockets (part of tst_demoyearend.cpp): the
// year's package holds the year's files with the summary's figures and is kept as it
// was made, each business keeps its own form 6111 settings, and the Drive counts what
// it saved of each business.
#include "core/server/tst_demofirst_session.h"

namespace {

// A report CSV's figures by name.
QHash<QString, QString> yearEndCsv(const QByteArray &csv)
{
    QHash<QString, QString> figures;
    for (const QByteArray &row : csv.split('\n')) {
        const QString text = QString::fromUtf8(row).remove(QChar(0xFEFF)).trimmed();
        if (text.contains(u','))
            figures.insert(text.section(u',', 0, 0), text.section(u',', 1));
    }
    return figures;
}

// Every part of a year's package as of a moment: all their files by path, and each
// part's size; the parts asked for until the server has no more.
struct YearEndPackage
{
    QHash<QString, QByteArray> files;
    QList<qsizetype> sizes;
    bool repeated = false; // a file in two parts
};

YearEndPackage yearEndPackage(FirstSession &s, int year, const QString &asOf)
{
    YearEndPackage package;
    for (int part = 1; part < 100; ++part) {
        const FirstAnswer answer = s.call("POST", "/api/year-end/package",
                                          QJsonObject{{"year", year}, {"part", part}, {"asOf", asOf}});
        if (answer.status != 200)
            break;
        qsizetype size = 0;
        const QHash<QString, QByteArray> paths = storedZipPaths(answer.bytes);
        for (auto it = paths.begin(); it != paths.end(); ++it) {
            package.repeated = package.repeated || package.files.contains(it.key());
            package.files.insert(it.key(), it.value());
            size += it.value().size();
        }
        package.sizes.append(paths.size() == 1 ? -size : size); // a lone file may be larger than a part
    }
    return package;
}

// The parts of a package as they come, each as its bytes, until the server has no more.
QList<QByteArray> yearEndParts(FirstSession &s, int year, const QString &asOf)
{
    QList<QByteArray> parts;
    for (int part = 1; part < 100; ++part) {
        const FirstAnswer answer = s.call("POST", "/api/year-end/package",
                                          QJsonObject{{"year", year}, {"part", part}, {"asOf", asOf}});
        if (answer.status != 200)
            break;
        parts.append(answer.bytes);
    }
    return parts;
}

QHash<QString, QByteArray> yearEndFiles(const QList<QByteArray> &parts)
{
    QHash<QString, QByteArray> files;
    for (const QByteArray &part : parts)
        files.insert(storedZipPaths(part));
    return files;
}

qsizetype yearEndCount(const QHash<QString, QByteArray> &files, const QString &prefix)
{
    qsizetype n = 0;
    for (auto it = files.begin(); it != files.end(); ++it)
        n += it.key().startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

void DemoYearEndTest::yearEndPackageHoldsTheYearsFiles_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<int>("back");
    QTest::addColumn<bool>("books"); // the business keeps its books in the year
    QTest::newRow("the first business, last year") << QString::fromLatin1(DemoService::FIRST_BUSINESS) << 1 << true;
    QTest::newRow("the law office, last year") << QString::fromLatin1(DemoService::LAW_BUSINESS) << 1 << false;
}

// The year-end package for the accountant is the year's files of the business, in as
// many parts as the summary says, each part no larger than a part may be (unless a
// single file is) and no two of them small enough to be one: the profit and loss with
// the summary's income and profit, the income and advances reports, the VAT report of
// each of the year's periods, the form 6111 file as it downloads on its own, the
// expenses report's package of the year, and the books' trial balance and ledger where
// the business keeps them. Asked as of a day in the year, it holds the year up to it.
void DemoYearEndTest::yearEndPackageHoldsTheYearsFiles()
{
    QFETCH(QString, business);
    QFETCH(int, back);
    QFETCH(bool, books);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    if (business != QLatin1String(DemoService::FIRST_BUSINESS))
        QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
    QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "7410"}, {"kind", 3}}).status, 200);
    const int year = demoToday().year() - back;
    const QString y = QString::number(year);
    const QJsonObject summary = s.call("GET", "/api/year-end?year=" + y.toUtf8()).json;
    QCOMPARE(summary.value("year").toInt(), year);
    const int parts = summary.value("parts").toInt();
    QVERIFY(parts >= 1);

    const YearEndPackage package = yearEndPackage(s, year, summary.value("asOf").toString());
    QCOMPARE(package.sizes.size(), parts);
    QVERIFY(!package.repeated);
    for (qsizetype i = 0; i < package.sizes.size(); ++i) {
        QVERIFY2(package.sizes.at(i) <= DemoAccountant::PACKAGE_PART_BYTES, qPrintable(QString::number(i + 1)));
        if (i > 0)
            QVERIFY(std::abs(package.sizes.at(i - 1)) + std::abs(package.sizes.at(i)) > DemoAccountant::PACKAGE_PART_BYTES);
    }
    QCOMPARE(s.call("POST", "/api/year-end/package",
                    QJsonObject{{"year", year}, {"part", parts + 1}, {"asOf", summary.value("asOf")}})
                 .status,
             404);

    // The profit and loss of the year carries the summary's figures.
    const QHash<QString, QString> pnl = yearEndCsv(package.files.value(QStringLiteral("דוח רווח והפסד %1.csv").arg(y)));
    QCOMPARE(pnl.value("from"), y + QStringLiteral("-01-01"));
    QCOMPARE(pnl.value("to"), y + QStringLiteral("-12-31"));
    QCOMPARE(demoAgorot(pnl.value("sales")) + demoAgorot(pnl.value("credits")), demoAgorot(summary.value("income")));
    QCOMPARE(demoAgorot(pnl.value("profit")), demoAgorot(summary.value("profit")));
    for (const QString &name : {QStringLiteral("דוח רווח והפסד %1.pdf"), QStringLiteral("דוח הכנסות %1.pdf"),
                                QStringLiteral("דוח מקדמות %1.pdf")})
        QVERIFY2(package.files.value(name.arg(y)).startsWith("%PDF"), qPrintable(name));
    const FirstAnswer sixOneOneOne = s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year}});
    QCOMPARE(sixOneOneOne.status, 200);
    QCOMPARE(package.files.value(QStringLiteral("6111-%1.txt").arg(y)), sixOneOneOne.bytes);
    const int vatMonths = s.call("GET", "/api/report-settings").json.value("settings").toObject().value("vatMonths").toInt();
    QCOMPARE(yearEndCount(package.files, QStringLiteral("דוח מע״מ")), 12 / vatMonths);

    // The year's expense documents, as the expenses report counts them.
    const auto expenses = [&](const QString &to) {
        return s.call("GET", "/api/reports/expenses?from=" + y.toUtf8() + "-01-01&to=" + to.toUtf8()).json;
    };
    const auto rows = [](const YearEndPackage &p) {
        return qint64(p.files.value(QStringLiteral("הוצאות/report.csv")).count('\n') - 1);
    };
    const QJsonObject sheet = expenses(y + QStringLiteral("-12-31"));
    QCOMPARE(rows(package), sheet.value("count").toInteger());
    QCOMPARE(yearEndCount(package.files, QStringLiteral("הוצאות/originals/")), sheet.value("originals").toInteger());
    QVERIFY(package.files.value(QStringLiteral("הוצאות/report.pdf")).startsWith("%PDF"));

    // The books' files, as the books screen downloads them.
    const QString trial = QStringLiteral("מאזן בוחן %1.pdf").arg(y);
    const QString ledger = QStringLiteral("כרטסת %1.pdf").arg(y);
    QCOMPARE(package.files.contains(trial), books);
    QCOMPARE(package.files.contains(ledger), books);
    if (books) {
        QCOMPARE(package.files.value(trial), s.call("GET", "/api/books/trial.pdf?year=" + y.toUtf8()).bytes);
        QCOMPARE(package.files.value(ledger), s.call("GET", "/api/books/ledger.pdf?year=" + y.toUtf8()).bytes);
    }

    // As of the end of June: the first half of the year.
    const YearEndPackage half = yearEndPackage(s, year, y + QStringLiteral("-06-30T12:00:00Z"));
    QVERIFY(!half.sizes.isEmpty());
    QCOMPARE(yearEndCsv(half.files.value(QStringLiteral("דוח רווח והפסד %1.csv").arg(y))).value("to"), y + QStringLiteral("-06-30"));
    QCOMPARE(yearEndCount(half.files, QStringLiteral("דוח מע״מ")), 6 / vatMonths);
    QCOMPARE(rows(half), expenses(y + QStringLiteral("-06-30")).value("count").toInteger());
}

// The form 6111 settings are the business's: another business's summary and file
// do not take them, and each keeps its own.
void DemoYearEndTest::yearEndSettingsStayInTheirBusiness()
{
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const QByteArray year = QByteArray::number(demoToday().year() - 1);
    const auto summary = [&] { return s.call("GET", "/api/year-end?year=" + year).json; };
    const auto open = [&](const char *business) {
        return s.call("POST", "/api/session/business", QJsonObject{{"businessId", QString::fromLatin1(business)}}).status;
    };
    QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "7410"}, {"kind", 3}}).status, 200);
    QCOMPARE(summary().value("problems").toArray().size(), 0);

    QCOMPARE(open(DemoService::LAW_BUSINESS), 200);
    QJsonObject other = summary();
    QCOMPARE(other.value("branch").toString(), QString());
    QCOMPARE(other.value("kind").toInt(), 0);
    QCOMPARE(other.value("problems").toArray().size(), 2);
    QCOMPARE(s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year.toInt()}}).status, 409);
    QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "6920"}, {"kind", 1}}).status, 200);
    other = summary();
    QCOMPARE(other.value("branch").toString(), QStringLiteral("6920"));
    QCOMPARE(other.value("kind").toInt(), 1);
    QVERIFY(s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year.toInt()}}).bytes.startsWith("A"));

    QCOMPARE(open(DemoService::FIRST_BUSINESS), 200);
    const QJsonObject own = summary();
    QCOMPARE(own.value("branch").toString(), QStringLiteral("7410"));
    QCOMPARE(own.value("kind").toInt(), 3);
    const FirstAnswer file = s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year.toInt()}});
    QCOMPARE(file.status, 200);
    QCOMPARE(file.bytes.mid(10, 10), year + "741003");
}

void DemoYearEndTest::yearEndPackageIsKeptAsMade_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("change"); // what the books take after the package is made
    QTest::newRow("an invoice dated the year's last days, early in January") << QDate(2026, 1, 6) << QStringLiteral("invoice");
    QTest::newRow("a supplier's invoice of the year saved in May") << QDate(2026, 5, 12) << QStringLiteral("expense");
    QTest::newRow("the form 6111 settings saved again") << QDate(2026, 5, 12) << QStringLiteral("settings");
}

// A year-end package is kept as it was made: once the books change, every part asked
// with the summary's moment is still the part of the package the first one came
// from, while the summary read again offers a new package, made as of a later
// moment, which holds the change; the one made before stays to be had. Read again
// with nothing changed, the summary offers the same package.
void DemoYearEndTest::yearEndPackageIsKeptAsMade()
{
    QFETCH(QDate, day);
    QFETCH(QString, change);
    const DemoCalendar calendar(QDateTime(day, QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "7410"}, {"kind", 3}}).status, 200);
    const int year = demoToday().year() - 1;
    const QString y = QString::number(year);
    const auto summary = [&] { return s.call("GET", "/api/year-end?year=" + y.toUtf8()).json; };
    const QJsonObject made = summary();
    const QString asOf = made.value("asOf").toString();
    QVERIFY(!asOf.isEmpty());
    QCOMPARE(summary().value("asOf").toString(), asOf);
    const QList<QByteArray> before = yearEndParts(s, year, asOf);
    QCOMPARE(before.size(), made.value("parts").toInt());
    QVERIFY(!before.isEmpty());

    // The change, and where a new package shows it: a file of the package and what it
    // should hold now.
    const QString pnl = QStringLiteral("דוח רווח והפסד %1.csv").arg(y);
    const QString expenses = QStringLiteral("הוצאות/report.csv");
    const QString sixOneOneOne = QStringLiteral("6111-%1.txt").arg(y);
    const auto sales = [&](const QHash<QString, QByteArray> &files) {
        return demoAgorot(yearEndCsv(files.value(pnl)).value("sales"));
    };
    if (change == u"invoice") {
        // Last year's periods are reported and locked, and no document dated in them
        // is issued: unlocked first, as the report settings do.
        QCOMPARE(s.call("DELETE", "/api/reports/vat/lock").status, 200);
        const FirstAnswer client = s.call("POST", "/api/clients", QJsonObject{{"name", QStringLiteral("יעל ברגר")}});
        const QJsonObject line{{"description", QStringLiteral("עיצוב לוגו")}, {"quantity", 1}, {"unitPrice", 900},
                               {"vatKind", "standard"}};
        const FirstAnswer draft = s.call("POST", "/api/documents", QJsonObject{{"type", "tax_invoice"},
                                                                             {"clientId", client.json.value("id")},
                                                                             {"currency", "ILS"},
                                                                             {"lines", QJsonArray{line}}});
        QCOMPARE(draft.status, 201);
        QCOMPARE(s.call("POST", "/api/documents/" + draft.json.value("id").toString().toUtf8() + "/issue",
                        QJsonObject{{"issueDate", QString(y + QStringLiteral("-12-30"))}})
                     .status,
                 200);
    } else if (change == u"expense") {
        // Last year's periods are reported and locked, and no expense dated in them
        // is saved: unlocked first, as the report settings do.
        QCOMPARE(s.call("DELETE", "/api/reports/vat/lock").status, 200);
        QCOMPARE(s.call("POST", "/api/expenses",
                        QJsonObject{{"supplierName", QStringLiteral("אופיס דיפו")}, {"date", QString(y + QStringLiteral("-06-15"))},
                                    {"total", "1180"}, {"vat", "180"}, {"categoryId", "office"}})
                     .status,
                 200);
    } else {
        QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "6920"}, {"kind", 1}}).status, 200);
    }

    // The package made before the change, part by part as it was.
    QCOMPARE(yearEndParts(s, year, asOf), before);

    // A new package, as of a later moment, holds the change.
    const QJsonObject again = summary();
    const QString newAsOf = again.value("asOf").toString();
    QVERIFY2(newAsOf != asOf, qPrintable(newAsOf));
    QVERIFY(QDateTime::fromString(newAsOf, Qt::ISODateWithMs) > QDateTime::fromString(asOf, Qt::ISODateWithMs));
    const QList<QByteArray> after = yearEndParts(s, year, newAsOf);
    QCOMPARE(after.size(), again.value("parts").toInt());
    const QHash<QString, QByteArray> old = yearEndFiles(before);
    const QHash<QString, QByteArray> now = yearEndFiles(after);
    if (change == u"invoice") {
        QCOMPARE(sales(now), sales(old) + 90000);
    } else if (change == u"expense") {
        QCOMPARE(now.value(expenses).count('\n'), old.value(expenses).count('\n') + 1);
        QCOMPARE(sales(now), sales(old));
    } else {
        const FirstAnswer file = s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year}});
        QCOMPARE(file.status, 200);
        QCOMPARE(now.value(sixOneOneOne), file.bytes);
        QVERIFY(old.value(sixOneOneOne) != file.bytes);
    }
    // The one made before is still to be had, as it was.
    QCOMPARE(yearEndParts(s, year, asOf), before);
}

void DemoYearEndTest::driveCountsWhatItSaved_data()
{
    QTest::addColumn<QString>("business");
    QTest::newRow("the first business, connected from the start") << QString::fromLatin1(DemoService::FIRST_BUSINESS);
    QTest::newRow("the law office, connected now") << QString::fromLatin1(DemoService::LAW_BUSINESS);
}

// The Drive counts what it saved of the business: every document issued while it is
// connected (a draft is not), the reports saved to it on request, and the month
// before's three reports when a month starts; another business's count does not move.
void DemoYearEndTest::driveCountsWhatItSaved()
{
    QFETCH(QString, business);
    const bool first = business == QLatin1String(DemoService::FIRST_BUSINESS);
    const QDateTime start(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);
    const DemoCalendar day(start);
    FirstSession s;
    QVERIFY(s.start());
    const auto done = [&] { return s.call("GET", "/api/drive").json.value("drive").toObject().value("done").toInteger(-1); };
    const qint64 firstsBefore = done();
    QVERIFY(firstsBefore > 0);
    if (!first) {
        QCOMPARE(s.call("POST", "/api/session/business", QJsonObject{{"businessId", business}}).status, 200);
        QCOMPARE(s.call("POST", "/api/drive/connect").status, 200);
        QCOMPARE(done(), 0); // the documents issued before it connected are not in it
    }
    const qint64 before = done();

    const FirstAnswer client = s.call("POST", "/api/clients", QJsonObject{{"name", QStringLiteral("מיכל אברהם")}});
    QVERIFY(!client.json.value("id").toString().isEmpty());
    const QJsonObject line{{"description", QStringLiteral("ייעוץ")}, {"quantity", 1}, {"unitPrice", 900}, {"vatKind", "standard"}};
    const FirstAnswer made = s.call("POST", "/api/documents", QJsonObject{{"type", "tax_invoice"},
                                                                        {"clientId", client.json.value("id")},
                                                                        {"currency", "ILS"},
                                                                        {"lines", QJsonArray{line}}});
    QCOMPARE(made.status, 201);
    QCOMPARE(done(), before);
    QCOMPARE(s.call("POST", "/api/documents/" + made.json.value("id").toString().toUtf8() + "/issue",
                    QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}})
                 .status,
             200);
    QCOMPARE(done(), before + 1);
    const FirstAnswer saved = s.call("POST", "/api/drive/reports",
                                     QJsonObject{{"kind", "income"}, {"period", demoToday().toString(QStringLiteral("yyyy-MM"))},
                                                 {"months", 1}});
    QCOMPARE(saved.json.value("files").toArray().first().toObject().value("status").toString(), QStringLiteral("done"));
    QCOMPARE(done(), before + 2);
    // A save the Drive refuses is counted as failed, with its words, and not as saved.
    const QJsonObject stateBefore = s.call("GET", "/api/drive").json.value("drive").toObject();
    const FirstAnswer refused = s.call("POST", "/api/drive/reports",
                                       QJsonObject{{"kind", "expense"}, {"period", demoToday().toString(QStringLiteral("yyyy-MM"))},
                                                   {"months", 1}});
    const QJsonObject failedFile = refused.json.value("files").toArray().first().toObject();
    QCOMPARE(failedFile.value("status").toString(), QStringLiteral("failed"));
    const QJsonObject state = s.call("GET", "/api/drive").json.value("drive").toObject();
    QCOMPARE(state.value("failed").toInteger(), stateBefore.value("failed").toInteger() + 1);
    QCOMPARE(state.value("lastError").toString(), failedFile.value("error").toString());
    QCOMPARE(done(), before + 2);
    DemoCalendar::set(start.addMonths(1));
    QCOMPARE(done(), before + 5);
    DemoCalendar::set(start);

    if (!first) {
        QCOMPARE(s.call("POST", "/api/session/business",
                        QJsonObject{{"businessId", QString::fromLatin1(DemoService::FIRST_BUSINESS)}})
                     .status,
                 200);
        QCOMPARE(done(), firstsBefore);
    }
}

void DemoYearEndTest::addOnsDidNothingLaterThanNow_data()
{
    QTest::addColumn<QTime>("at");
    QTest::newRow("early in the morning") << QTime(4, 30);
    QTest::newRow("later in the day") << QTime(11, 0);
}

// What the add-ons tell of their work, the Drive's last save and an AI
// connection's last use, is never later than the moment they are read.
void DemoYearEndTest::addOnsDidNothingLaterThanNow()
{
    QFETCH(QTime, at);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), at, Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QStringList stamps{s.call("GET", "/api/drive").json.value("drive").toObject().value("lastUploadAt").toString()};
    for (const QJsonValue &v : s.call("GET", "/api/ai/connections").json.value("connections").toArray())
        if (v.toObject().contains("lastUsedAt"))
            stamps.append(v.toObject().value("lastUsedAt").toString());
    QCOMPARE(stamps.size(), 2);
    for (const QString &stamp : std::as_const(stamps)) {
        const QDateTime done = QDateTime::fromString(stamp, Qt::ISODate);
        QVERIFY2(done.isValid() && done <= demoNow() && done > demoNow().addDays(-1), qPrintable(stamp));
    }
}
