/*
 * Feeds small JSON objects to the static of() readers of Reminders, ItaVerify and ClientStatement
 * and compares the results with records built by hand. The cases fix how loosely the readers take
 * their input: a number may come as text, a member of the wrong JSON type leaves its field at the
 * default, and a flag holds for JSON true alone. The invoiceLine rows then check the sentence made
 * from an invoice, in Hebrew and in English. The language is state shared through I18n, so the
 * test that switches it sets Hebrew again before it compares.
 */
#include "Core/data/I18n.h"
#include "Core/data/records/Reminders.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestReminders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reminders();
    void itaVerify();
    void invoiceLine_data();
    void invoiceLine();
    void statement();
};

void TestReminders::reminders()
{
    const Reminders none = Reminders::of(jobj("{}"));
    QCOMPARE(none, Reminders());
    // Records that compare equal must also hash alike, or a lookup in a hashed container would
    // miss them.
    QCOMPARE(qHash(none), qHash(Reminders()));

    // An empty object still counts as present, so vat holds a default VatDue. A text or a number
    // where an object belongs gives nullopt instead.
    const Reminders emptyVat = Reminders::of(jobj(R"({"vat":{},"ceiling":"120000","declaration":5})"));
    QCOMPARE(emptyVat.vat, std::optional<Reminders::VatDue>(Reminders::VatDue()));
    QCOMPARE(emptyVat.ceiling, std::nullopt);
    QCOMPARE(emptyVat.declaration, std::nullopt);

    // 2025.0 and "2024" both read as whole years, and "1800.50" equals 1800.5 because amounts
    // compare by value.
    const Reminders full = Reminders::of(jobj(R"({"vat":{"from":"2025-01-01","to":"2025-02-28","due":"2025-03-15",
        "dueOnline":"2025-03-23","amount":"1800.50"},"ceiling":{"year":2025.0,"turnover":"90000","ceiling":120000,
        "left":30000},"declaration":{"year":"2024","turnover":100000,"due":"2025-05-31"}})"));
    QCOMPARE(full.vat, std::optional<Reminders::VatDue>(
                           Reminders::VatDue{"2025-01-01", "2025-02-28", "2025-03-15", "2025-03-23", dec("1800.5")}));
    QCOMPARE(full.ceiling, std::optional<Reminders::Ceiling>(Reminders::Ceiling{2025, 90000, 120000, 30000}));
    QCOMPARE(full.declaration,
             std::optional<Reminders::Declaration>(Reminders::Declaration{2024, 100000, "2025-05-31"}));
    QVERIFY(!(full == none));
}

void TestReminders::itaVerify()
{
    QCOMPARE(ItaVerify::of(jobj("{}")), ItaVerify());
    // The reference stands beside "invoice", not inside it, so it must not reach the record.
    const ItaVerify noInvoice = ItaVerify::of(jobj(R"({"valid":true,"reference":"top level is not read"})"));
    QCOMPARE(noInvoice, (ItaVerify{true, "", "", std::nullopt, std::nullopt}));
    QCOMPARE(noInvoice.invoiceLine(), QString());

    // "valid" is a text here and reads as false, while the text "1000" is a good amount and "n/a"
    // gives none.
    const ItaVerify v = ItaVerify::of(jobj(R"({"valid":"true","invoice":{"reference":"12345",
        "invoiceDate":"2024-03-05T10:00:00Z","amountBeforeVat":"1000","vatAmount":"n/a"}})"));
    QCOMPARE(v, (ItaVerify{false, "12345", "2024-03-05T10:00:00Z", Decimal(1000), std::nullopt}));
    // A zero amount is present; only a missing or unreadable one is nullopt.
    QCOMPARE(ItaVerify::of(jobj(R"({"invoice":{"amountBeforeVat":0}})")).amountBeforeVat,
             std::optional<Decimal>(Decimal()));
}

Q_DECLARE_METATYPE(ItaVerify)

void TestReminders::invoiceLine_data()
{
    QTest::addColumn<ItaVerify>("verify");
    QTest::addColumn<QString>("line");
    // The left-to-right mark is invisible but part of the result: it stands before each amount, in
    // English lines too.
    const QString lrm = QStringLiteral("\u200E");
    const auto amount = [](const char *text) { return std::optional<Decimal>(dec(text)); };

    QTest::newRow("everything") << ItaVerify{true, "12345", "2024-03-05T10:00:00Z", amount("1000"), amount("170")}
                                << QStringLiteral("חשבונית | 12345 מ־05/03/2024: ") + lrm
                                       + QStringLiteral("₪1,000.00 לפני מע״מ, מע״מ ") + lrm + QStringLiteral("₪170.00.");
    // Only a date written year first is read. This one is dropped, and the reference still makes a
    // line.
    QTest::newRow("day-first date is left out") << ItaVerify{true, "12345", "05/03/2024", std::nullopt, std::nullopt}
                                                << QStringLiteral("חשבונית | 12345.");
    QTest::newRow("date alone") << ItaVerify{true, "", "2024-03-05", std::nullopt, std::nullopt}
                                << QStringLiteral("מ־05/03/2024.");
    QTest::newRow("amount alone") << ItaVerify{true, "", "", amount("99.5"), std::nullopt}
                                  << lrm + QStringLiteral("₪99.50 לפני מע״מ.");
    // VAT is told only after an amount before VAT, so alone it gives no line.
    QTest::newRow("vat without amount") << ItaVerify{true, "", "", std::nullopt, amount("17")} << QString();
    // Rounding is to two decimals, -1234.567 to -1,234.57, with the minus before the currency
    // sign.
    QTest::newRow("negative amount") << ItaVerify{true, "7", "", amount("-1234.567"), std::nullopt}
                                     << QStringLiteral("חשבונית | 7: ") + lrm + QStringLiteral("-₪1,234.57 לפני מע״מ.");
    QTest::newRow("short date") << ItaVerify{true, "", "2024-3-5", std::nullopt, std::nullopt} << QString();
    // In English every piece reads in English, the amounts and numbers kept.
    QTest::newRow("en everything") << ItaVerify{true, "12345", "2024-03-05T10:00:00Z", amount("1000"), amount("170")}
                                   << QStringLiteral("Invoice | 12345 from 05/03/2024: ") + lrm
                                          + QStringLiteral("₪1,000.00 before VAT, VAT ") + lrm + QStringLiteral("₪170.00.");
    QTest::newRow("en reference") << ItaVerify{true, "7", "", std::nullopt, std::nullopt} << QStringLiteral("Invoice | 7.");
    QTest::newRow("en date alone") << ItaVerify{true, "", "2024-03-05", std::nullopt, std::nullopt}
                                   << QStringLiteral("from 05/03/2024.");
    QTest::newRow("en amount alone") << ItaVerify{true, "", "", amount("99.5"), std::nullopt}
                                     << lrm + QStringLiteral("₪99.50 before VAT.");
}

void TestReminders::invoiceLine()
{
    QFETCH(ItaVerify, verify);
    QFETCH(QString, line);
    // The row's name picks the language: a new English row must start with "en ".
    I18n::use(QString::fromLatin1(QTest::currentDataTag()).startsWith(u"en ") ? QStringLiteral("en") : QStringLiteral("he"));
    const QString got = verify.invoiceLine();
    // A failing QCOMPARE returns at once, so Hebrew is set again first; otherwise later rows would
    // start in English.
    I18n::use(QStringLiteral("he"));
    QCOMPARE(got, line);
}

void TestReminders::statement()
{
    QCOMPARE(ClientStatement::of(jobj("{}")), ClientStatement());
    // Five elements give three items, since "x" and null are skipped. 4.8 days become 4, the
    // number 1001 is not a text and reads empty, and a currency that is empty or not a text
    // becomes ILS.
    const ClientStatement s = ClientStatement::of(jobj(R"({"clientName":"רון","email":"r@x.example","phone":"050",
        "items":[{"id":"d-2","typeName":"חשבונית","number":"1002","date":"2025-02-01","dueDate":"2025-03-01",
                  "currency":"USD","open":"100.5","daysLate":4.8},
                 "x",null,
                 {"id":"d-1","number":1001,"currency":"","open":50,"daysLate":-3},
                 {"id":"d-3","currency":5}],
        "total":"1000","payable":true})"));
    QCOMPARE(s.clientName, QStringLiteral("רון"));
    QCOMPARE(s.items.size(), 3);
    QCOMPARE(s.items.at(0), (ClientStatement::Item{"d-2", "חשבונית", "1002", "2025-02-01", "2025-03-01", "USD",
                                                   dec("100.5"), 4}));
    QCOMPARE(s.items.at(1), (ClientStatement::Item{"d-1", "", "", "", "", "ILS", 50, -3}));
    QCOMPARE(s.items.at(2).currency, QStringLiteral("ILS"));
    QCOMPARE(s.total, Decimal(1000));
    QVERIFY(s.payable);
    QVERIFY(!ClientStatement::of(jobj(R"({"payable":"true"})")).payable);
}

PELVO_TEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
