// The payroll upload answer, the month records and the month titles.

#include "Core/data/api/PayrollRecords.h"
#include "Core/data/records/PayrollFields.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// Rows for uploads state the whole decoded answer as one string built by shown(), while the month
// slots compare field by field.
class TestPayrollRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upload_data();
    void upload();
    void monthRecordKinds_data();
    void monthRecordKinds();
    void monthName_data();
    void monthName();
};

namespace {

// A compact picture of an upload answer: every field, in order.
QString shown(const PayrollUpload &u)
{
    // Only filled amounts are listed, in KEYS order, so the order of members in the JSON has no
    // effect on the picture.
    QStringList amounts;
    for (const QString &key : PayrollFields::KEYS()) {
        if (!u.amounts.value(key).isEmpty())
            amounts.append(key + u'=' + u.amounts.value(key));
    }
    QStringList checks;
    for (const PayrollCheck &c : u.checks)
        checks.append(c.field + u':' + c.text);
    // Fourteen parts are joined, and an empty one still leaves its bar, so a value that lands in
    // the wrong field changes the picture. The size before the brace tells a reading with blank
    // amounts, 11{}, from one with no amounts at all, 0{}.
    return QStringList{u.file.id, u.file.kind, u.file.name, u.file.type, u.read ? "read" : "-", u.kind, u.month,
                       QString::number(u.amounts.size()) + u'{' + amounts.join(u',') + u'}',
                       u.unsure.join(u','), checks.join(u','), u.existing ? "existing" : "-", u.readError,
                       u.employerTaxId, u.deductionsFile}
        .join(u'|');
}

} // namespace

void TestPayrollRecords::upload_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // Unknown names are treated differently by place: "net" is dropped from the amounts, as it is
    // no payroll key, but kept in unsure and in the checks. The 4 in unsure and the "x" in checks
    // have the wrong type and are skipped.
    QTest::newRow("full reading") << QByteArray(R"({"upload":{"id":"u1","name":"s.pdf","type":"application/pdf"},
        "read":{"kind":"summary","month":"2024-03","amounts":{"gross":12500.5,"netPaid":"9800","net":"1"},"unsure":["net",4,"tax"],
                "employerTaxId":"514", "deductionsFile":"9401"},
        "checks":[{"field":"net","text":"נמוך"},"x"],"existing":true,"readError":""})")
                                  << "u1|payslips|s.pdf|application/pdf|read|summary|2024-03|11{gross=12500.5,netPaid=9800}"
                                     "|net,tax|net:נמוך|existing||514|9401";
    // Checks, existing and readError sit beside the reading and survive without it. Kind and month
    // count only inside "read", so the ones at the top level are ignored.
    QTest::newRow("no reading: top level still counts")
        << QByteArray(R"({"upload":{"id":"u2"},"checks":[{"field":"gross","text":"t"}],"existing":true,
                          "readError":"לא זוהה","kind":"summary","month":"2024-01"})")
        << "u2|payslips|||-|||0{}||gross:t|existing|לא זוהה||";
    QTest::newRow("no upload object") << QByteArray(R"({"read":{"kind":"payslips"}})")
                                      << "|payslips|||read|payslips||0{}|||-|||";
    // Amounts that are no object give an empty map, not eleven blank entries.
    QTest::newRow("reading without amounts") << QByteArray(R"({"read":{"month":"2024-02","amounts":"x"}})")
                                             << "|payslips|||read||2024-02|0{}|||-|||";
    // A value of the wrong type falls back to its default instead of failing the whole answer; the
    // text "true" is not a true flag.
    QTest::newRow("wrong kinds") << QByteArray(R"({"upload":"u","read":[1],"checks":{"a":1},"existing":"true",
                                                   "readError":5})")
                                 << "|payslips|||-|||0{}|||-|||";
}

void TestPayrollRecords::upload()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // The kind passed in becomes the second part of the picture, the file's own kind. It is
    // separate from the kind that the reading reports, which is "summary" in the first row.
    QCOMPARE(shown(PayrollUpload::of(jobj(json), QStringLiteral("payslips"))), expected);
}

void TestPayrollRecords::monthRecordKinds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("fileCount");
    QTest::addColumn<bool>("remind");
    QTest::addColumn<QString>("due102");
    QTest::newRow("count as a string") << QByteArray(R"({"fileCount":"3","remind102":true,"due102":"12.5"})")
                                       << qint64(3) << true << "12.5";
    // A fraction is cut, not rounded, so 2.9 gives 2. The number 1 does not set the flag, and an
    // absent due102 reads as zero.
    QTest::newRow("flag as a number") << QByteArray(R"({"fileCount":2.9,"remind102":1})") << qint64(2) << false << "0";
    // The currency sign is not stripped here as PayrollFields::clean would do, so "₪5" is no
    // number and gives 0.
    QTest::newRow("unreadable texts") << QByteArray(R"({"fileCount":"three","remind102":"true","due102":"₪5"})")
                                      << qint64(0) << false << "0";
}

void TestPayrollRecords::monthRecordKinds()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, fileCount);
    QFETCH(bool, remind);
    QFETCH(QString, due102);
    const PayrollMonth m = PayrollMonth::of(jobj(json));
    QCOMPARE(m.fileCount, fileCount);
    QCOMPARE(m.remind102, remind);
    QCOMPARE(m.due102.toString(), due102);
    // No row carries amounts, yet a month record has an entry for each key, unlike an upload whose
    // reading lacks them.
    QCOMPARE(m.amounts.size(), PayrollFields::KEYS().size());
}

void TestPayrollRecords::monthName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("year"); // "" when the text is no month
    QTest::addColumn<int>("month");
    QTest::newRow("March") << "2024-03" << "2024" << 3;
    QTest::newRow("one digit") << "2024-3" << "2024" << 3;
    QTest::newRow("January") << "2025-01" << "2025" << 1;
    QTest::newRow("December") << "2025-12" << "2025" << 12;
    QTest::newRow("plus sign") << "2024-+7" << "2024" << 7;
    // The empty piece does not count, which leaves 2024 and 03 as the two pieces needed.
    QTest::newRow("empty piece between hyphens") << "2024--03" << "2024" << 3;
    QTest::newRow("13") << "2024-13" << "" << 0;
    QTest::newRow("00") << "2024-00" << "" << 0;
    QTest::newRow("no month") << "2024" << "" << 0;
    // A third piece makes the text invalid; it is not cut down to its year and month.
    QTest::newRow("a day too") << "2024-03-01" << "" << 0;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("letters") << "2024-ab" << "" << 0;
    // Split at the hyphens this has three pieces, 2024, a space and 3, so it cannot pass as a
    // month.
    QTest::newRow("minus sign") << "2024- -3" << "" << 0;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("2024-٠٣") << "" << 0;
    // The number fits no 64-bit integer; it must give no month rather than a wrapped value.
    QTest::newRow("huge number") << "2024-99999999999999999999" << "" << 0;
}

void TestPayrollRecords::monthName()
{
    QFETCH(QString, text);
    QFETCH(QString, year);
    QFETCH(int, month);
    const auto key = payrollMonthKey(text);
    QCOMPARE(key.has_value(), !year.isEmpty());
    // Rows without a month have an empty key, which must not be dereferenced; their month of 0 is
    // therefore never compared.
    if (key)
        QCOMPARE(*key, (PayrollMonthKey{year, month}));
}

PELVO_TEST_GUILESS_MAIN(TestPayrollRecords)
#include "tst_payrollrecords.moc"
