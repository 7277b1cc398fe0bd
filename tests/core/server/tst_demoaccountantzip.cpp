// The accountant's monthly ZIP over real sockets, against each client's files as its
// page downloads them. It asks every one of the accountant's clients for each of its
// files, so it runs apart from the year end's other cases.

#include "core/server/tst_demofirst_session.h"
#include "tests/StoredZip.h"
#include "tests/TestMain.h"

#include <QSet>

class DemoAccountantZipTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accountantZipHoldsEachClientsFiles();
};

// The accountant's ZIP of a month comes in parts of 60 client files in the list's
// order: each client's folder holds that client's reports of the month (and the
// expenses archive of a business kept here), the same files its page downloads; the
// part that leaves a file out names it in its header and in its note, and holds the rest.
void DemoAccountantZipTest::accountantZipHoldsEachClientsFiles()
{
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const QJsonObject accountant{{"email", QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL)}, {"password", "x"}};
    QCOMPARE(s.call("POST", "/api/auth/login", accountant).status, 200);
    const QString month = demoToday().addMonths(-1).toString(QStringLiteral("yyyy-MM"));
    const QJsonArray clients = s.call("GET", "/api/accountant/files?month=" + month.toUtf8()).json.value("files").toArray();
    QCOMPARE(clients.size(), DemoAccountant::CLIENTS);
    const qsizetype parts = (clients.size() + 59) / 60;
    const auto downloaded = [&](const QString &id, const char *kind) {
        return s.call("POST", "/api/accountant/files/" + QUrl::toPercentEncoding(id) + "/file/" + kind,
                      QJsonObject{{"month", month}})
            .bytes;
    };
    for (qsizetype part = 1; part <= parts; ++part) {
        const FirstAnswer zip = s.call("POST", "/api/accountant/zip", QJsonObject{{"month", month}, {"part", int(part)}});
        QCOMPARE(zip.status, 200);
        const QHash<QString, QByteArray> paths = storedZipPaths(zip.bytes);
        QHash<QString, QSet<QByteArray>> folders;
        for (auto it = paths.begin(); it != paths.end(); ++it) {
            if (it.key().contains(u'/'))
                folders[it.key().section(u'/', 0, 0)].insert(it.value());
        }
        const QJsonArray left = QJsonDocument::fromJson(QByteArray::fromBase64(zip.headers.value("x-zip-left-out"))).array();
        QCOMPARE(!left.isEmpty(), part == DemoAccountant::PART_LEAVING_ONE_OUT);
        QHash<QString, int> leftIn;
        for (const QJsonValue &v : left) {
            const QString name = v.toObject().value("name").toString();
            QVERIFY2(!paths.contains(name), qPrintable(name));
            leftIn[name.section(u'/', 0, 0)] += 1;
            QVERIFY(QString::fromUtf8(paths.value(QStringLiteral("מה לא נכנס.txt")))
                        .contains(name + QStringLiteral(": ") + v.toObject().value("reason").toString()));
        }
        QSet<QString> names;
        for (qsizetype i = (part - 1) * 60; i < std::min<qsizetype>(part * 60, clients.size()); ++i) {
            const QJsonObject client = clients.at(i).toObject();
            const QString id = client.value("id").toString();
            const QString name = client.value("name").toString();
            names.insert(name);
            QSet<QByteArray> wanted{downloaded(id, "vat"), downloaded(id, "pnl")};
            if (const QByteArray expenses = downloaded(id, "expenses"); !storedZipPaths(expenses).isEmpty())
                wanted.insert(expenses);
            const QSet<QByteArray> held = folders.value(name);
            QVERIFY2(wanted.contains(held), qPrintable(name));
            QCOMPARE(held.size() + leftIn.value(name), wanted.size());
        }
        QCOMPARE(QSet<QString>(folders.keyBegin(), folders.keyEnd()), names);
        for (auto it = leftIn.begin(); it != leftIn.end(); ++it)
            QVERIFY2(names.contains(it.key()), qPrintable(it.key()));
    }
    QCOMPARE(s.call("POST", "/api/accountant/zip", QJsonObject{{"month", month}, {"part", int(parts + 1)}}).status, 404);
}

PELVO_TEST_GUILESS_MAIN(DemoAccountantZipTest)
#include "tst_demoaccountantzip.moc"
