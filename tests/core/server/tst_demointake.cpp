// The demo's received papers over real sockets: each business has its own, from the
// suppliers of its own trade that its expenses list has, and a paper saved there
// becomes an expense of that business alone, its waiting count one lower and every
// other business's count and expenses as they were.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

const char *const INTAKE_BUSINESSES[] = {DemoService::FIRST_BUSINESS, DemoService::LAW_BUSINESS,
                                         DemoService::LANDLORD_BUSINESS};

// The demo signed in; its cookie stays in the manager's jar, and `enter` moves
// the session to another business.
class IntakeSession : public DemoSession
{
public:
    // The papers of the business entered, not yet saved.
    QList<QJsonObject> waitingPapers()
    {
        QList<QJsonObject> open;
        for (const QJsonValue &g : call("GET", "/api/expenses/mail").json.value("mails").toArray())
            for (const QJsonValue &item : g.toObject().value("items").toArray())
                if (item.toObject().value("state").toString() != u"saved")
                    open.append(item.toObject());
        return open;
    }

    // What each business's mailbox tells as waiting, and how many expenses it lists.
    struct Figures
    {
        int waiting = 0;
        qsizetype expenses = 0;
        bool operator==(const Figures &o) const { return waiting == o.waiting && expenses == o.expenses; }
    };
    QHash<QString, Figures> figures()
    {
        QHash<QString, Figures> all;
        for (const char *business : INTAKE_BUSINESSES) {
            if (!enter(QString::fromLatin1(business)))
                return {};
            all.insert(QString::fromLatin1(business),
                       Figures{call("GET", "/api/expenses/mailbox").json.value("waiting").toInt(),
                               call("GET", "/api/expenses").json.value("expenses").toArray().size()});
        }
        return all;
    }

};

QSet<QString> intakeSuppliers(const QList<QJsonObject> &papers)
{
    QSet<QString> names;
    for (const QJsonObject &p : papers) {
        const QString name = p.value("doc").toObject().value("supplierName").toString();
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

} // namespace

class DemoIntakeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC)); }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void eachBusinessSavesItsOwnPapers_data();
    void eachBusinessSavesItsOwnPapers();
};

void DemoIntakeTest::eachBusinessSavesItsOwnPapers_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QStringList>("suppliers"); // of the papers waiting, read from them
    QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS)
                                        << QStringList{"חברת החשמל", "מאפיית אנג׳ל", "אופיס דיפו", "KSP מחשבים"};
    QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS)
                                    << QStringList{"הנהלת בתי המשפט", "נבו הוצאה לאור בע״מ", "מסר שליחויות בע״מ"};
    QTest::newRow("the landlord") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS)
                                  << QStringList{"אינסטלציה גולן", "חברת החשמל לישראל", "עיריית חיפה"};
}

void DemoIntakeTest::eachBusinessSavesItsOwnPapers()
{
    QFETCH(QString, business);
    QFETCH(QStringList, suppliers);
    IntakeSession s;
    QVERIFY(s.start());
    const QHash<QString, IntakeSession::Figures> before = s.figures();
    QCOMPARE(before.size(), qsizetype(std::size(INTAKE_BUSINESSES)));

    QVERIFY(s.enter(business));
    const QList<QJsonObject> papers = s.waitingPapers();
    QCOMPARE(intakeSuppliers(papers), QSet<QString>(suppliers.cbegin(), suppliers.cend()));
    QCOMPARE(before.value(business).waiting, int(papers.size()));
    QSet<QString> listed;
    for (const QJsonValue &e : s.call("GET", "/api/expenses").json.value("expenses").toArray())
        listed.insert(e.toObject().value("supplierName").toString());
    // Each paper's supplier is one of the business's expenses list.
    for (const QString &name : suppliers)
        QVERIFY2(listed.contains(name), qPrintable(name));

    // The first paper read whole (its supplier and date found) saved as an expense.
    const auto ready = std::find_if(papers.cbegin(), papers.cend(), [](const QJsonObject &p) {
        const QJsonObject doc = p.value("doc").toObject();
        return !doc.value("supplierName").toString().isEmpty() && !doc.value("date").toString().isEmpty()
               && !doc.contains("notInvoice");
    });
    QVERIFY(ready != papers.cend());
    const QJsonObject doc = ready->value("doc").toObject();
    QJsonObject body{{"mailItem", ready->value("id")}, {"saveKey", QString(u"save-" + ready->value("id").toString())}};
    for (const char *key : {"supplierName", "supplierTaxId", "date", "reference", "total", "vat"})
        body.insert(QLatin1String(key), doc.value(QLatin1String(key)));
    const DemoAnswer saved = s.call("POST", "/api/expenses", body);
    QCOMPARE(saved.status, 200);
    const QString expenseId = saved.json.value("expense").toObject().value("id").toString();
    QVERIFY(!expenseId.isEmpty());

    // The paper is saved with its expense, one fewer waits, and the expense is in
    // this business's list.
    QCOMPARE(s.waitingPapers().size(), papers.size() - 1);
    const QHash<QString, IntakeSession::Figures> after = s.figures();
    for (const char *other : INTAKE_BUSINESSES) {
        const QString id = QString::fromLatin1(other);
        if (id == business) {
            QCOMPARE(after.value(id).waiting, before.value(id).waiting - 1);
            QCOMPARE(after.value(id).expenses, before.value(id).expenses + 1);
        } else {
            QVERIFY2(after.value(id) == before.value(id), qPrintable(id));
        }
    }
    QVERIFY(s.enter(business));
    bool found = false;
    for (const QJsonValue &e : s.call("GET", "/api/expenses").json.value("expenses").toArray()) {
        const QJsonObject x = e.toObject();
        if (x.value("id").toString() == expenseId) {
            found = true;
            QCOMPARE(x.value("supplierName"), doc.value("supplierName"));
            QCOMPARE(x.value("reference"), doc.value("reference"));
        }
    }
    QVERIFY(found);
}

PELVO_TEST_GUILESS_MAIN(DemoIntakeTest)
#include "tst_demointake.moc"
