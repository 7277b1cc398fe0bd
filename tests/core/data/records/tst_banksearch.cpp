/*
 * Tries the search over bank transactions: which typed text finds a transaction, and which text
 * can stand for an account number. The match rows start from one sample and change a single field
 * in a copy, so the reason for a hit or a miss stays visible. Text, account digits and amount each
 * have rows that hit and rows that just miss.
 */
#include "Core/data/BankSeal.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>


static BankTx tx()
{
    BankTx t;
    t.name = QString::fromUtf8("העברה מדנה");
    t.description = "Transfer";
    t.reference = "0042";
    t.details = "monthly rent";
    t.amount = Decimal::strict(u"1250.50").value();
    t.contra = BankContra{"12", "345", "678"};
    return t;
}

class TestBankSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void match_data();
    void match();
    void accountDigits_data();
    void accountDigits();
};

void TestBankSearch::match_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<BankTx>("transaction");
    QTest::addColumn<bool>("expected");

    const BankTx t = tx();
    // A search that is blank after trimming matches everything, even a transaction with no data.
    QTest::newRow("only spaces") << "  \n " << BankTx() << true;
    QTest::newRow("upper case") << "MONTHLY" << t << true;
    QTest::newRow("Hebrew") << QString::fromUtf8(" דנה ") << t << true;
    QTest::newRow("reference") << "004" << t << true;
    QTest::newRow("wrong layout for Hebrew") << "sbv" << t << true; // typed דנה on English keys
    QTest::newRow("wrong layout for English") << QString::fromUtf8("רקמא") << t << true; // rent
    QTest::newRow("nothing") << "zzz" << t << false;

    QTest::newRow("account digits") << "12-345-678" << t << true;
    BankTx longer = t;
    longer.contra = BankContra{"12", "345", "6789"};
    // The account is compared as one run of digits: 12, 345 and 6789 give 123456789, which
    // contains 12345678.
    QTest::newRow("account digits inside a longer account") << "12-345-678" << longer << true;
    // 345 is the middle part of the account, but fewer than four digits are not tried against it.
    QTest::newRow("three digits do not use the account") << "345" << longer << false;
    QTest::newRow("account not held") << "99-345-678" << t << false;
    BankTx noContra = t;
    noContra.contra.reset();
    QTest::newRow("no counter account") << "12-345-678" << noContra << false;

    // The currency sign and the grouping comma are dropped, and 1250.5 equals 1250.50 by value.
    QTest::newRow("amount with sign and grouping") << QString::fromUtf8("₪1,250.5") << t << true;
    QTest::newRow("amount exact") << "1250.50" << t << true;
    // Equal in value, yet text with three decimals is not taken as an amount.
    QTest::newRow("amount three decimals") << "1250.500" << t << false;
    BankTx cents = t;
    cents.amount = Decimal::strict(u"1250.01").value();
    // Amounts must be equal, not merely begin alike: 1250 does not find 1250.01.
    QTest::newRow("amount differs") << "1250" << cents << false;
    BankTx whole = t;
    whole.amount = 120;
    QTest::newRow("whole amount") << "120.00" << whole << true;
    QTest::newRow("digits and letters") << "120a" << whole << false;
}

void TestBankSearch::match()
{
    QFETCH(QString, search);
    QFETCH(BankTx, transaction);
    QFETCH(bool, expected);
    QCOMPARE(BankSeal::searchMatch(transaction, search), expected);
}

void TestBankSearch::accountDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphens") << "12-345-678" << "12345678";
    QTest::newRow("slashes and spaces") << "12 / 345" << "12345";
    QTest::newRow("four digits") << "1234" << "1234";
    // Separators go before the length is checked: three digits remain, and four are needed.
    QTest::newRow("three digits") << "1-2-3" << "";
    // Separators may stand between digits but not before the first, although "1234" alone is
    // accepted.
    QTest::newRow("leading hyphen") << "-1234" << "";
    QTest::newRow("letter") << "1234a" << "";
    QTest::newRow("empty") << "" << "";
}

void TestBankSearch::accountDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BankSeal::accountDigits(text), expected);
}

PELVO_TEST_GUILESS_MAIN(TestBankSearch)
#include "tst_banksearch.moc"
