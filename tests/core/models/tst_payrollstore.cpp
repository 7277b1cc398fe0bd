// The payroll upload answer, the editing state made from it, the month titles
// and the shared store's change signals.

#include "Core/data/api/PayrollStore.h"
#include "Core/data/models/PayrollFields.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

// Feeds JSON answers and month texts through the payroll parsers and compares what comes out, then
// drives a store and counts what it signals. The parsing slots are table driven: a _data slot
// fills the rows and its partner runs once for each, so a new case is usually one more row. Upload
// answers are flattened to one string first, which lets a single comparison cover a whole answer.
// The store tests build a local PayrollStore each, so the shared one stays untouched until
// sharedIsOne reads its starting state.
class TestPayrollStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upload_data();
    void upload();
    void monthRecordKinds_data();
    void monthRecordKinds();
    void monthName_data();
    void monthName();
    void startEdit();
    void startEditClosesOpenMonth();
    void changeSignals_data();
    void changeSignals();
    void sharedIsOne();
};

namespace {

// A compact picture of an upload answer: every field, in order.
QString shown(const PayrollUpload &u)
{
    // Filled amounts are listed in the order of KEYS, while the number printed before the brace is
    // the size of the whole map. So "11{gross=12500.5,netPaid=9800}" means eleven entries of which
    // two have text, and a key outside KEYS could show only as a higher count.
    QStringList amounts;
    for (const QString &key : PayrollFields::KEYS()) {
        if (!u.amounts.value(key).isEmpty())
            amounts.append(key + u'=' + u.amounts.value(key));
    }
    QStringList checks;
    for (const PayrollCheck &c : u.checks)
        checks.append(c.field + u':' + c.text);
    // The separators stay even when a field is empty, so a value that lands in the wrong field
    // changes the string. A false flag prints "-", which keeps it apart from an empty text.
    return QStringList{u.file.id, u.file.kind, u.file.name, u.file.type, u.read ? "read" : "-", u.kind, u.month,
                       QString::number(u.amounts.size()) + u'{' + amounts.join(u',') + u'}',
                       u.unsure.join(u','), checks.join(u','), u.existing ? "existing" : "-", u.readError,
                       u.employerTaxId, u.deductionsFile}
        .join(u'|');
}

PayrollMonth monthOf(const char *json)
{
    return PayrollMonth::of(jobj(json));
}

} // namespace

void TestPayrollStore::upload_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // Mixes good and bad entries: the number 12500.5 and the text "9800" both come out as text,
    // the amount under "net" is not listed, and the 4 in unsure and the "x" in checks are dropped
    // without losing their neighbours. "net" still stays in unsure, so that list is not limited to
    // the amount keys.
    QTest::newRow("full reading") << QByteArray(R"({"upload":{"id":"u1","name":"s.pdf","type":"application/pdf"},
        "read":{"kind":"summary","month":"2024-03","amounts":{"gross":12500.5,"netPaid":"9800","net":"1"},"unsure":["net",4,"tax"],
                "employerTaxId":"514", "deductionsFile":"9401"},
        "checks":[{"field":"net","text":"נמוך"},"x"],"existing":true,"readError":""})")
                                  << "u1|payslips|s.pdf|application/pdf|read|summary|2024-03|11{gross=12500.5,netPaid=9800}"
                                     "|net,tax|net:נמוך|existing||514|9401";
    // Checks, existing and readError are taken from the top level, but kind and month only from
    // inside "read": the "summary" and "2024-01" given here must not appear. Without a reading the
    // amounts map has no entries at all, not eleven empty ones.
    QTest::newRow("no reading: top level still counts")
        << QByteArray(R"({"upload":{"id":"u2"},"checks":[{"field":"gross","text":"t"}],"existing":true,
                          "readError":"לא זוהה","kind":"summary","month":"2024-01"})")
        << "u2|payslips|||-|||0{}||gross:t|existing|לא זוהה||";
    QTest::newRow("no upload object") << QByteArray(R"({"read":{"kind":"payslips"}})")
                                      << "|payslips|||read|payslips||0{}|||-|||";
    QTest::newRow("reading without amounts") << QByteArray(R"({"read":{"month":"2024-02","amounts":"x"}})")
                                             << "|payslips|||read||2024-02|0{}|||-|||";
    // A value of the wrong JSON type counts as absent: the text "true" does not set existing, and
    // an array in place of "read" is no reading.
    QTest::newRow("wrong kinds") << QByteArray(R"({"upload":"u","read":[1],"checks":{"a":1},"existing":"true",
                                                   "readError":5})")
                                 << "|payslips|||-|||0{}|||-|||";
}

void TestPayrollStore::upload()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // The kind passed in becomes the file's kind, apart from the kind the reading reports. The
    // first row shows both, "payslips" for the file and "summary" for the reading.
    QCOMPARE(shown(PayrollUpload::of(jobj(json), QStringLiteral("payslips"))), expected);
}

void TestPayrollStore::monthRecordKinds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("fileCount");
    QTest::addColumn<bool>("remind");
    QTest::addColumn<QString>("due102");
    QTest::newRow("count as a string") << QByteArray(R"({"fileCount":"3","remind102":true,"due102":"12.5"})")
                                       << qint64(3) << true << "12.5";
    // A fractional count is cut, not rounded, so 2.9 gives 2. Only a JSON true sets the flag, so 1
    // leaves it false, and the missing due102 reads as "0".
    QTest::newRow("flag as a number") << QByteArray(R"({"fileCount":2.9,"remind102":1})") << qint64(2) << false << "0";
    QTest::newRow("unreadable texts") << QByteArray(R"({"fileCount":"three","remind102":"true","due102":"₪5"})")
                                      << qint64(0) << false << "0";
}

void TestPayrollStore::monthRecordKinds()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, fileCount);
    QFETCH(bool, remind);
    QFETCH(QString, due102);
    const PayrollMonth m = PayrollMonth::of(jobj(json));
    QCOMPARE(m.fileCount, fileCount);
    QCOMPARE(m.remind102, remind);
    QCOMPARE(m.due102.toString(), due102);
    // A month has an entry for each key even when its JSON names no amounts, unlike an upload
    // without a reading.
    QCOMPARE(m.amounts.size(), PayrollFields::KEYS().size());
}

void TestPayrollStore::monthName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("March") << "2024-03" << "מרץ 2024";
    QTest::newRow("one digit") << "2024-3" << "מרץ 2024";
    QTest::newRow("January") << "2025-01" << "ינואר 2025";
    QTest::newRow("December") << "2025-12" << "דצמבר 2025";
    QTest::newRow("plus sign") << "2024-+7" << "יולי 2024";
    // Empty pieces are skipped, so this still counts as two pieces, a year and a month.
    QTest::newRow("empty piece between hyphens") << "2024--03" << "מרץ 2024";
    QTest::newRow("13") << "2024-13" << "";
    QTest::newRow("00") << "2024-00" << "";
    QTest::newRow("no month") << "2024" << "";
    QTest::newRow("a day too") << "2024-03-01" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters") << "2024-ab" << "";
    // The minus is itself a hyphen, so splitting gives "2024", a space and "3": three pieces,
    // refused just as a full date is.
    QTest::newRow("minus sign") << "2024- -3" << "";
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("2024-٠٣") << "";
    // Twenty digits do not fit even a 64-bit integer, so the conversion has to fail and not wrap
    // round to some valid month.
    QTest::newRow("huge number") << "2024-99999999999999999999" << "";
}

void TestPayrollStore::monthName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(payrollMonthName(text), name);
}

void TestPayrollStore::startEdit()
{
    PayrollStore store;
    const PayrollUpload u = PayrollUpload::of(
        jobj(R"({"upload":{"id":"f9","name":"a.pdf","type":"application/pdf"},
                 "read":{"kind":"summary","month":"2024-05","amounts":{"gross":"1000"},"unsure":["gross"],
                         "employerTaxId":"5","deductionsFile":"94"},
                 "checks":[{"field":"gross","text":"t"}],"existing":true,"readError":"r"})"),
        QStringLiteral("summary"));
    store.startEdit(u);
    QVERIFY(store.edit());
    // A copy, because the later startEdit calls replace the store's state and this key is compared
    // with the next one.
    const PayrollEdit first = *store.edit();
    QCOMPARE(first.month, "2024-05");
    QVERIFY(!first.monthLocked);
    QCOMPARE(first.amounts.size(), 11);
    QCOMPARE(first.amounts.value("gross"), "1000");
    // The answer names only gross, yet the editing state holds an entry for each key, the others
    // empty.
    for (const QString &key : PayrollFields::KEYS()) {
        QVERIFY(first.amounts.contains(key));
        if (key != u"gross")
            QCOMPARE(first.amounts.value(key), QString());
    }
    QCOMPARE(first.unsure, QStringList{"gross"});
    QCOMPARE(first.checks.size(), 1);
    QCOMPARE(first.kind, "summary");
    QVERIFY(first.existing);
    QCOMPARE(first.readError, "r");
    QCOMPARE(first.uploads.size(), 1);
    QCOMPARE(first.uploads.first(), (PayrollFile{"f9", "summary", "a.pdf", "application/pdf"}));
    // Nothing in the answer mentions a reminder, so this is the state's own starting value.
    QVERIFY(first.remind);
    QCOMPARE(first.employerTaxId, "5");
    QCOMPARE(first.deductionsFile, "94");
    QVERIFY(first.miss.isEmpty());
    // Three characters of "pr-" and sixteen uppercase hex digits make 19.
    QCOMPARE(first.key.size(), 19);
    QVERIFY(first.key.startsWith("pr-"));
    for (QChar c : first.key.mid(3))
        QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), qPrintable(first.key));

    // The same upload started again is a new editing state with a key of its own.
    store.startEdit(u);
    QVERIFY(store.edit()->key != first.key);

    // Without a reading nothing is unsure, whatever the answer said.
    PayrollUpload unread = u;
    // The copy still lists gross as unsure, so only the read flag can empty the list.
    unread.read = false;
    store.startEdit(unread);
    QVERIFY(store.edit()->unsure.isEmpty());
}

void TestPayrollStore::startEditClosesOpenMonth()
{
    PayrollStore store;
    // Set before the spies exist, so its own signal is not counted below.
    store.setMonth(monthOf(R"({"id":"p1","month":"2024-03"})"));
    QSignalSpy months(&store, &PayrollStore::monthChanged);
    QSignalSpy edits(&store, &PayrollStore::editChanged);
    store.startEdit(PayrollUpload::of(jobj("{}"), "summary"));
    QVERIFY(!store.month());
    QCOMPARE(months.count(), 1);
    QCOMPARE(edits.count(), 1);
    // No month open: only the editing state is told.
    store.startEdit(PayrollUpload::of(jobj("{}"), "summary"));
    // The month was already absent, so clearing it again is no change and the count stays at 1.
    QCOMPARE(months.count(), 1);
    QCOMPARE(edits.count(), 2);
}

// Each row writes the first value, then the second, and counts the signals of
// the second write alone.
void TestPayrollStore::changeSignals_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("told");
    // Values: 0 absent, 1 a month or list, 2 an equal copy of 1, 3 a different one.
    QTest::newRow("month: equal value") << "month" << 1 << 2 << 0;
    QTest::newRow("month: different value") << "month" << 1 << 3 << 1;
    QTest::newRow("month: both absent") << "month" << 0 << 0 << 0;
    QTest::newRow("month: cleared") << "month" << 1 << 0 << 1;
    QTest::newRow("list: equal lists") << "list" << 1 << 2 << 0;
    QTest::newRow("list: different lists") << "list" << 1 << 3 << 1;
    QTest::newRow("list: both absent") << "list" << 0 << 0 << 0;
    // Value 4 is a list that is present but empty. It differs from an absent one, so going from 0
    // to 4 is told.
    QTest::newRow("list: absent to empty") << "list" << 0 << 4 << 1;
    // Unlike month, list and pick, the editing state is told on each write, even when the value is
    // equal or absent both times.
    QTest::newRow("edit: same state again") << "edit" << 1 << 1 << 1;
    QTest::newRow("edit: absent again") << "edit" << 0 << 0 << 1;
    QTest::newRow("pick: same") << "pick" << 1 << 1 << 0;
    QTest::newRow("pick: other") << "pick" << 1 << 3 << 1;
}

void TestPayrollStore::changeSignals()
{
    QFETCH(QString, property);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, told);
    PayrollStore store;
    const auto month = [](int v) -> std::optional<PayrollMonth> {
        if (v == 0)
            return std::nullopt;
        // Values 1 and 2 are parsed separately from the same JSON, so the equal rows hold only if
        // the store compares contents.
        return monthOf(v == 3 ? R"({"id":"p1","month":"2024-03","gross":"2"})" : R"({"id":"p1","month":"2024-03"})");
    };
    const auto list = [&month](int v) -> std::optional<QList<PayrollMonth>> {
        if (v == 0)
            return std::nullopt;
        if (v == 4)
            return QList<PayrollMonth>{};
        // Value 3 differs only in the second month, so comparing sizes or first entries would miss
        // it.
        return QList<PayrollMonth>{*month(1), *month(v == 3 ? 3 : 1)};
    };
    const auto edit = [](int v) -> std::optional<PayrollEdit> {
        if (v == 0)
            return std::nullopt;
        PayrollEdit e;
        // A fixed key keeps two states equal, so the signal expected for the second write cannot
        // come from a difference.
        e.key = QStringLiteral("pr-1");
        return e;
    };
    const auto write = [&](int v) {
        if (property == u"month")
            store.setMonth(month(v));
        else if (property == u"list")
            store.setList(list(v));
        else if (property == u"edit")
            store.setEdit(edit(v));
        else
            store.setPick(v == 3 ? QStringLiteral("payslips") : QStringLiteral("summary"));
    };
    write(first);
    QSignalSpy m(&store, &PayrollStore::monthChanged);
    QSignalSpy l(&store, &PayrollStore::listChanged);
    QSignalSpy e(&store, &PayrollStore::editChanged);
    QSignalSpy p(&store, &PayrollStore::pickChanged);
    write(second);
    // The sum over all four signals catches one sent for a property that was not written; the last
    // check then pins the count to the written one.
    QCOMPARE(m.count() + l.count() + e.count() + p.count(), told);
    const QSignalSpy &own = property == u"month" ? m : property == u"list" ? l : property == u"edit" ? e : p;
    QCOMPARE(own.count(), told);
}

void TestPayrollStore::sharedIsOne()
{
    QCOMPARE(&PayrollStore::shared(), &PayrollStore::shared());
    QCOMPARE(PayrollStore::shared().pick(), "summary");
    // Holds because the other tests here write only to stores of their own; a test that changed
    // the shared store would break this.
    QVERIFY(!PayrollStore::shared().edit() && !PayrollStore::shared().month() && !PayrollStore::shared().list());
}

PELVO_TEST_GUILESS_MAIN(TestPayrollStore)
#include "tst_payrollstore.moc"
