// The demo's expense classes over real sockets: the classes page lists the classes
// the business's expenses are under, each with how many it holds; the expense
// sheet's class is the one the expense is listed by; a class renamed, or given
// another section, share or VAT share, moves the expenses list, the suppliers, the
// VAT report and the profit and loss together; a class deleted leaves its expenses
// without a class, counted then as lacking a form-6111 section.
#include "tests/DemoCalendar.h"
#include "tests/core/server/DemoSession.h"
#include "tests/TestMain.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

const QDateTime CLASSES_DAY(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);

class ClassesSession : public DemoSession
{
public:
    explicit ClassesSession(const QByteArray &business) : business(business) {}

    bool start() { return DemoSession::start(QString::fromLatin1(business)); }

    QList<QJsonObject> rows(const QByteArray &target, const char *key)
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : call("GET", target).json.value(QLatin1String(key)).toArray())
            out.append(v.toObject());
        return out;
    }

    QList<QJsonObject> classes() { return rows("/api/expense-categories", "categories"); }
    QList<QJsonObject> expenses() { return rows("/api/expenses", "expenses"); }

    QJsonObject classOf(const QString &id)
    {
        for (const QJsonObject &c : classes())
            if (c.value("id").toString() == id)
                return c;
        return {};
    }

    QJsonObject expense(const QString &id)
    {
        for (const QJsonObject &e : expenses())
            if (e.value("id").toString() == id)
                return e;
        return {};
    }

    // The month's profit-and-loss line of a class's name.
    QJsonObject pnlLine(const QString &label, const QByteArray &query = {})
    {
        for (const QJsonValue &v :
             call("GET", "/api/reports/pnl?from=2026-12-01&to=2026-12-31" + query).json.value("lines").toArray())
            if (v.toObject().value("label").toString().endsWith(label))
                return v.toObject();
        return {};
    }

    // A class written back with some of its fields changed, as the class sheet sends it.
    int change(const QString &id, const QJsonObject &changes)
    {
        QJsonObject c = classOf(id);
        QJsonObject body{{"name", c.value("name")},
                         {"taxCode", c.value("taxCode")},
                         {"taxShare", c.value("taxShare")},
                         {"vatShare", c.value("vatShare")}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            body.insert(it.key(), it.value());
        return call("PUT", "/api/expense-categories/" + id.toUtf8(), body).status;
    }

    QString save(const QString &classId, const char *total, const char *vat)
    {
        const QJsonObject paper{{"date", "2026-12-14"},
                                {"supplierName", "אופיס פלוס בע״מ"},
                                {"supplierTaxId", "514523647"},
                                {"reference", "2026-4410"},
                                {"description", ""},
                                {"categoryId", classId},
                                {"total", QString::fromLatin1(total)},
                                {"vat", QString::fromLatin1(vat)},
                                {"isAsset", false},
                                {"allocationNumber", ""},
                                {"saveItems", true}};
        return call("POST", "/api/expenses", paper).json.value("expense").toObject().value("id").toString();
    }

private:
    QByteArray business;
};

} // namespace

class DemoClassesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DemoCalendar::set(CLASSES_DAY); }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void classesAreWhatTheExpensesAreUnder_data();
    void classesAreWhatTheExpensesAreUnder();
    void classChangeMovesEveryFigure();
    void classDeletedLeavesItsExpensesWithout();
};

void DemoClassesTest::classesAreWhatTheExpensesAreUnder_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::newRow("first business") << QByteArray(DemoService::FIRST_BUSINESS);
    QTest::newRow("law office") << QByteArray(DemoService::LAW_BUSINESS);
    QTest::newRow("landlord") << QByteArray(DemoService::LANDLORD_BUSINESS);
}

// Every expense names a class of the page by its id and is listed by its name; the
// page counts them; the suppliers' main class is a class's name, never an id.
void DemoClassesTest::classesAreWhatTheExpensesAreUnder()
{
    QFETCH(QByteArray, business);
    ClassesSession s(business);
    QVERIFY(s.start());
    QHash<QString, QString> names;
    QSet<QString> shown;
    for (const QJsonObject &c : s.classes()) {
        names.insert(c.value("id").toString(), c.value("name").toString());
        QVERIFY2(!shown.contains(c.value("name").toString()), qPrintable(c.value("name").toString()));
        shown.insert(c.value("name").toString());
    }
    QVERIFY(names.size() >= 5);
    QHash<QString, int> counts;
    QSet<QString> payroll; // the payroll's records count under its salaries, no class of the page
    for (const QJsonObject &e : s.expenses()) {
        if (e.contains("payrollMonth")) {
            payroll.insert(e.value("supplierName").toString());
            continue;
        }
        const QString id = e.value("categoryId").toString();
        QVERIFY2(names.contains(id), qPrintable(e.value("id").toString() + u' ' + id));
        QCOMPARE(e.value("categoryName").toString(), names.value(id));
        ++counts[id];
    }
    for (const QJsonObject &c : s.classes())
        QCOMPARE(c.value("count").toInt(), counts.value(c.value("id").toString()));
    for (const QJsonObject &supplier : s.rows("/api/suppliers", "suppliers")) {
        const QString main = supplier.value("mainCategory").toString();
        if (payroll.contains(supplier.value("name").toString()))
            continue;
        QVERIFY2(main.isEmpty() || shown.contains(main), qPrintable(supplier.value("name").toString() + u' ' + main));
    }

    // A new expense under a class is counted there and listed by its name.
    const QString id = s.save(QStringLiteral("office"), "590.00", "90.00");
    QVERIFY(!id.isEmpty());
    QCOMPARE(s.expense(id).value("categoryName").toString(), names.value(QStringLiteral("office")));
    QCOMPARE(s.classOf(QStringLiteral("office")).value("count").toInt(), counts.value(QStringLiteral("office")) + 1);
}

// A class renamed, its section and shares changed: its expenses, the suppliers, the
// VAT report and the profit and loss all follow.
void DemoClassesTest::classChangeMovesEveryFigure()
{
    ClassesSession s(DemoService::FIRST_BUSINESS);
    QVERIFY(s.start());
    const QString office = QStringLiteral("office");
    const QString before = s.classOf(office).value("name").toString();
    QCOMPARE(before, QStringLiteral("ציוד משרדי"));
    const QByteArray month = "?from=2026-12-01&to=2026-12-31";
    const qint64 claimedBefore = demoAgorot(s.call("GET", "/api/reports/vat" + month).json.value("inputs").toObject().value("otherVat"));
    const qint64 costBefore = demoAgorot(s.pnlLine(before).value("full"));

    // Half its VAT deducted, 80% recognised, another section, another name.
    QCOMPARE(s.change(office, QJsonObject{{"name", "ציוד והדפסות"},
                                          {"vatShare", "50"},
                                          {"taxShare", "80"},
                                          {"taxCode", 3900}}),
             200);
    const QString renamed = QStringLiteral("ציוד והדפסות");
    for (const QJsonObject &e : s.expenses())
        if (e.value("categoryId").toString() == office)
            QCOMPARE(e.value("categoryName").toString(), renamed);
    for (const QJsonObject &supplier : s.rows("/api/suppliers", "suppliers"))
        QVERIFY(supplier.value("mainCategory").toString() != before);
    QVERIFY(s.pnlLine(before).isEmpty());

    const QString id = s.save(office, "1180.00", "180.00");
    const QJsonObject saved = s.expense(id);
    QCOMPARE(saved.value("vatDeductible").toString(), QStringLiteral("90.00"));
    const qint64 claimed = demoAgorot(s.call("GET", "/api/reports/vat" + month).json.value("inputs").toObject().value("otherVat"));
    QCOMPARE(claimed - claimedBefore, 9000);
    // What it cost is before VAT with the VAT it does not deduct; 80% of it recognised.
    const QJsonObject line = s.pnlLine(renamed);
    QCOMPARE(demoAgorot(line.value("full")) - costBefore, 109000);
    QCOMPARE(line.value("share").toString(), QStringLiteral("80"));
    QCOMPARE(demoAgorot(line.value("amount")), demoAgorot(line.value("full")) * 80 / 100);
    QVERIFY(s.pnlLine(QStringLiteral("3900 · ") + renamed, "&by=code").contains("label"));
}

void DemoClassesTest::classDeletedLeavesItsExpensesWithout()
{
    ClassesSession s(DemoService::FIRST_BUSINESS);
    QVERIFY(s.start());
    const QString travel = QStringLiteral("travel");
    QStringList held;
    for (const QJsonObject &e : s.expenses())
        if (e.value("categoryId").toString() == travel)
            held.append(e.value("id").toString());
    QVERIFY(!held.isEmpty());
    QCOMPARE(s.classOf(travel).value("count").toInt(), held.size());
    const int year = CLASSES_DAY.date().year() - 1;
    const auto noSection = [&] {
        return s.call("GET", "/api/year-end?year=" + QByteArray::number(year))
            .json.value("missing")
            .toObject()
            .value("noSection")
            .toInt();
    };
    const int before = noSection();

    QCOMPARE(s.call("DELETE", "/api/expense-categories/" + travel.toUtf8()).status, 200);
    QVERIFY(s.classOf(travel).isEmpty());
    int lastYear = 0;
    for (const QJsonObject &e : s.expenses()) {
        if (!held.contains(e.value("id").toString()))
            continue;
        QCOMPARE(e.value("categoryId").toString(), QString());
        QCOMPARE(e.value("categoryName").toString(), QString());
        lastYear += e.value("date").toString().startsWith(QString::number(year));
    }
    QVERIFY(lastYear > 0);
    QCOMPARE(noSection(), before + lastYear);

    // A class added by its name alone holds nothing, and goes as it came.
    QCOMPARE(s.call("POST", "/api/expense-categories",
                    QJsonObject{{"name", "פרסום"}, {"taxCode", QJsonValue()}, {"taxShare", QJsonValue()}, {"vatShare", QJsonValue()}})
                 .status,
             201);
    QString made;
    for (const QJsonObject &c : s.classes())
        if (c.value("name").toString() == u"פרסום")
            made = c.value("id").toString();
    QVERIFY(!made.isEmpty());
    QCOMPARE(s.classOf(made).value("count").toInt(), 0);
    QCOMPARE(s.call("DELETE", "/api/expense-categories/" + made.toUtf8()).status, 200);
    QVERIFY(s.classOf(made).isEmpty());
}

PELVO_TEST_GUILESS_MAIN(DemoClassesTest)
#include "tst_democlasses.moc"
