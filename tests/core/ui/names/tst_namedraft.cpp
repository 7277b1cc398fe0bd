// The trading-name form's record: the body create and update send, the form's
// length limits, how a stored name fills it, and what the two "as in the main
// business" buttons copy.

#include "Core/data/records/Business.h"
#include "Core/data/records/Design.h"
#include "Core/ui/names/NameDraft.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

// Fills NameDraft values through their setters or from a stored BrandName and compares what comes
// out with exact expected values, with no server or model involved. The helpers sameContact,
// sameBank and mainName are called directly on hand-built records. QTest finds the rows of a test
// by the slot's name with _data added, so the two names have to change together.
class TestNameDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void body_data();
    void body();
    void limits();
    void fillFromStored();
    void contactCopy_data();
    void contactCopy();
    void bankCopy();
    void mainNameOf();
};

void TestNameDraft::body_data()
{
    // body() reads the nine strings by position, so a row needs all nine in this order.
    QTest::addColumn<QStringList>("fields"); // name, nameEn, addr, phone, email, code, branch, account, iban
    QTest::addColumn<QString>("json");
    QTest::newRow("empty fields are sent empty")
        << QStringList{"סטודיו", "", "", "", "", "", "", "", ""}
        << R"({"name":"סטודיו","nameEn":"","address":{"street":"","city":"","zip":"","country":""},"phone":"","email":"","bankParts":{"code":"","branch":"","account":"","iban":""}})";
    // The blanks stand before, after or on both sides, and one is a newline. Only the ends are
    // cut: the space inside the two-word name stays.
    QTest::newRow("every text trimmed")
        << QStringList{"  סטודיו גלים \n", " Galim ", " הרצל 1, תל אביב ", " 03-5551234 ", " a@b.co ", " 12", "600 ", " 1 ",
                       " IL62 "}
        << R"({"name":"סטודיו גלים","nameEn":"Galim","address":{"street":"הרצל 1, תל אביב","city":"","zip":"","country":""},"phone":"03-5551234","email":"a@b.co","bankParts":{"code":"12","branch":"600","account":"1","iban":"IL62"}})";
}

void TestNameDraft::body()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, json);
    NameDraft d;
    d.setName(fields[0]);
    d.setNameEn(fields[1]);
    // The form holds the address as a single line, which is why the JSON carries it whole as the
    // street and leaves city, zip and country empty.
    d.setAddr(fields[2]);
    d.phone = fields[3];
    d.email = fields[4];
    d.bank = BankParts{fields[5], fields[6], fields[7], fields[8]};
    // Comparing the text also pins the order of the keys and that empty ones are still written.
    QCOMPARE(QString::fromUtf8(d.json().description()), json);
    // The form keeps what was typed, spaces and all.
    QCOMPARE(d.name, fields[0]);
}

void TestNameDraft::limits()
{
    NameDraft d;
    // Each text is longer than its limit: 150 and 130 letters are cut to 120, and 250 to 200. The
    // phone is a plain member with no setter, so its 300 digits stay.
    d.setName(QString(150, u'א'));
    d.setNameEn(QString(130, u'a'));
    d.setAddr(QString(250, u'ב'));
    d.phone = QString(300, u'1');
    QCOMPARE(d.name.size(), 120);
    QCOMPARE(d.nameEn.size(), 120);
    QCOMPARE(d.addr.size(), 200);
    QCOMPARE(d.phone.size(), 300);
    // Whether a draft can be saved depends on the trimmed name: three blanks leave nothing, while
    // a letter between blanks is enough.
    d.setName(QStringLiteral("   "));
    QVERIFY(!d.savable());
    d.setName(QStringLiteral(" א "));
    QVERIFY(d.savable());
}

void TestNameDraft::fillFromStored()
{
    BrandName n;
    n.name = QStringLiteral("דפוס גלים");
    n.nameEn = QStringLiteral("Galim Print");
    n.address = Address{QStringLiteral("המלאכה 8"), QStringLiteral("חולון"), QStringLiteral("5852208"), QStringLiteral("IL")};
    n.phone = QStringLiteral("03-5559876");
    n.email = QStringLiteral("print@galim.co.il");
    n.bankParts = BankParts{QStringLiteral("10"), QStringLiteral("912"), QStringLiteral("22113344"), QString()};
    const NameDraft d = NameDraft::of(n);
    // Street and city are joined by a comma, the zip follows after a space, and the country IL is
    // left out of the line.
    QCOMPARE(d.addr, QStringLiteral("המלאכה 8, חולון 5852208"));
    // The next save sends that one line as the street.
    QVERIFY(QString::fromUtf8(d.json().description()).contains(u"\"address\":{\"street\":\"המלאכה 8, חולון 5852208\",\"city\":\"\",\"zip\":\"\",\"country\":\"\"}"));
    QCOMPARE(d.bank, n.bankParts);
    QCOMPARE(d.nameEn, n.nameEn);
}

void TestNameDraft::contactCopy_data()
{
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("offered");
    QTest::newRow("all three") << "הרצל 1" << "03-1" << "a@b.co" << true;
    QTest::newRow("a phone alone copies empties too") << "" << "03-1" << "" << true;
    QTest::newRow("nothing to copy") << "" << "" << "" << false;
}

void TestNameDraft::contactCopy()
{
    QFETCH(QString, street);
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(bool, offered);
    Business b;
    b.address.street = street;
    b.phone = phone;
    b.email = email;
    // No value means the button has nothing to copy, so the fields are looked at only when there
    // is one.
    const auto c = sameContact(b);
    QCOMPARE(c.has_value(), offered);
    if (c) {
        QCOMPARE(c->addr, street);
        QCOMPARE(c->phone, phone);
        QCOMPARE(c->email, email);
    }
    // With no business at all there is nothing to offer either.
    QVERIFY(!sameContact(std::nullopt));
}

void TestNameDraft::bankCopy()
{
    Design d;
    QVERIFY(!sameBank(d));
    d.bankParts.iban = QStringLiteral(" "); // a part of blanks is not empty
    QVERIFY(sameBank(d));
    d.bankParts = BankParts{QStringLiteral("12"), QStringLiteral("600"), QStringLiteral("345678"), QString()};
    QCOMPARE(*sameBank(d), d.bankParts);
}

void TestNameDraft::mainNameOf()
{
    Business b;
    b.legalName = QStringLiteral("גלים בע״מ");
    // A trade name of blanks counts as missing, so the legal name is used instead.
    b.tradeName = QStringLiteral("  ");
    QCOMPARE(mainName(b), b.legalName);
    b.tradeName = QStringLiteral("סטודיו גלים");
    QCOMPARE(mainName(b), b.tradeName);
    QCOMPARE(mainName(std::nullopt), QString());
}

PELVO_TEST_GUILESS_MAIN(TestNameDraft)
#include "tst_namedraft.moc"
