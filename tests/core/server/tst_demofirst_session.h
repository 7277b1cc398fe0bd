#pragma once

// The demo's first business over real sockets (tst_demofirst.cpp, and its books in
// tst_demofirst_books.h): the session, the archive and file readers, the test class.
#include "tests/DemoCalendar.h"
#include "tests/core/server/DemoSession.h"
#include "tests/StoredZip.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QHash>
#include <QSet>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>
#include <tuple>

using FirstAnswer = DemoAnswer;

// The demo signed in on its first business; the cookie stays in the manager's jar.
class FirstSession : public DemoSession
{
public:
    // One file in a multipart body, as the import's upload sends it.
    FirstAnswer upload(const QByteArray &target, const QString &fileName)
    {
        const QByteArray body = "--firstpart\r\nContent-Disposition: form-data; name=\"files\"; filename=\""
                                + fileName.toUtf8() + "\"\r\nContent-Type: application/zip\r\n\r\nPK\x05\x06" "demo\r\n--firstpart--\r\n";
        return send("POST", target, body, QByteArrayLiteral("multipart/form-data; boundary=firstpart"));
    }

    // Every document of the business, page after page, newest first.
    QList<QJsonObject> documents()
    {
        QList<QJsonObject> all;
        FirstAnswer page = call("GET", "/api/documents");
        for (;;) {
            for (const QJsonValue &v : page.json.value("documents").toArray())
                all.append(v.toObject());
            if (!page.json.value("more").toBool())
                return all;
            page = call("GET", "/api/documents?limit=120&before=" + page.json.value("next").toString().toUtf8());
        }
    }

    QJsonObject document(const QString &id)
    {
        for (const QJsonObject &d : documents())
            if (d.value("id").toString() == id)
                return d;
        return {};
    }

};

// The lines of a text file with CR LF line ends; false when a line ends otherwise.
inline QList<QByteArray> firstLines(const QByteArray &text, bool *crlf)
{
    *crlf = text.endsWith("\r\n") && text.count("\n") == text.count("\r\n");
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray &line : lines)
        line.chop(1);
    return lines;
}

// The books' accounts of a year: each one's balance on its natural side, in agorot.
inline QHash<QString, qint64> firstBookBalances(FirstSession &s, int year)
{
    QHash<QString, qint64> balances;
    for (const QJsonValue &v : s.call("GET", "/api/books/accounts?year=" + QByteArray::number(year)).json.value("accounts").toArray())
        balances.insert(v.toObject().value("id").toString(), demoAgorot(v.toObject().value("balance")));
    return balances;
}

// "a-clients +1180, i-sales +1000" as account: agorot.
inline QHash<QString, qint64> firstBookChanges(const QString &text)
{
    QHash<QString, qint64> changes;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pair = part.trimmed().split(u' ');
        changes.insert(pair.first(), qRound64(pair.last().toDouble() * 100));
    }
    return changes;
}

inline qint64 firstTopNumber(const QList<QJsonObject> &docs, const QString &type)
{
    qint64 top = 0;
    for (const QJsonObject &d : docs)
        if (d.value("type").toString() == type && d.value("status").toString() != u"draft")
            top = std::max<qint64>(top, d.value("number").toInteger());
    return top;
}


class DemoFirstTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptInvoiceFollowsItsSeriesAndIsPaid();
    void paymentsAreTheReceiptsPayments();
    void renewalConnectsOnlyOnceConsented();
    void taxAuthorityConnectionIsOneFact();
    void reportsCountOtherCurrenciesInShekels();
    void yearEndIsTheYearsBooks_data();
    void yearEndIsTheYearsBooks();
    void sixOneOneOneFileCarriesTheSummary_data();
    void sixOneOneOneFileCarriesTheSummary();
    void openFormatFilesHoldWhatTheSummaryCounts_data();
    void openFormatFilesHoldWhatTheSummaryCounts();
    void reportFilesCarryTheSheetsFigures_data();
    void reportFilesCarryTheSheetsFigures();
    void expensesPackageHoldsTheSheetsExpenses_data();
    void expensesPackageHoldsTheSheetsExpenses();
    void accountantsExpensesAreTheBusinesss();
    void expenseStaysInItsBusiness();
    void incomeByNameListsEveryNameWithIncome_data();
    void incomeByNameListsEveryNameWithIncome();
    void booksHoldTheBusinesssRecords_data();
    void booksHoldTheBusinesssRecords();
    void booksWarnOfWhatIsNotInThem_data();
    void booksWarnOfWhatIsNotInThem();
    void booksBankIsTheBanks_data();
    void booksBankIsTheBanks();
    void vatPaidIsTheVatReports_data();
    void vatPaidIsTheVatReports();
    void advancesPaidAreTheAdvanceReports_data() { vatPaidIsTheVatReports_data(); }
    void advancesPaidAreTheAdvanceReports();
};
