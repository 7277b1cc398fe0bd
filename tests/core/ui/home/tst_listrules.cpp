/*
 * Feeds fixed inputs to rules that need no window: reading typed numbers and contacts, filling and
 * checking the client form, finding a client that was saved already, searching items, and writing
 * bank amounts, day titles and import choices. Slots ending in _data fill a table, and Qt Test
 * runs the slot of the same stem once for each row; the other slots build their own values. The
 * class has no fields, so the slots share no state and can run in any order.
 */
#include "Core/data/I18n.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Item.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Core/ui/home/GuideRules.h"
#include "Core/ui/import/ImportPicks.h"
#include "Core/ui/items/ItemsModel.h"
#include "tests/core/ui/home/HomeTestSupport.h"
#include "tests/TestMain.h"

#include <QLocale>
#include <QObject>
#include <QSet>
#include <QTest>

using namespace HomeTest;

// The pure rules of the guide's fields, the client form values and the client
// identity, the catalog search, the bank list's texts and the import picks.
class TestListRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lastNext_data();
    void lastNext();
    void contact_data();
    void contact();
    void formValues();
    void formProblems_data();
    void formProblems();
    void madeAnyway();
    void itemSearch_data();
    void itemSearch();
    void signedAmounts();
    void dayTitles();
    void dayTitlesInEachLanguage_data();
    void dayTitlesInEachLanguage();
    void picks();
};

// Outer spaces and leading zeros are accepted, but anything else besides digits is refused as a
// whole and not read up to the bad character. The result may have nine digits at most: 999999998
// still has a next number, 999999999 does not.
void TestListRules::lastNext_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("next"); // 0: none
    QTest::newRow("spaces around") << " 41 " << qint64(42);
    QTest::newRow("leading zeros") << "007" << qint64(8);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("highest") << "999999998" << qint64(999999999);
    QTest::newRow("too high") << "999999999" << qint64(0);
    QTest::newRow("ten digits") << "1000000000" << qint64(0);
    QTest::newRow("plus sign") << "+5" << qint64(0);
    QTest::newRow("decimal point") << "5.0" << qint64(0);
    QTest::newRow("inner space") << "1 2" << qint64(0);
    QTest::newRow("letters") << "12a" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
}

void TestListRules::lastNext()
{
    QFETCH(QString, typed);
    QFETCH(qint64, next);
    // The table writes 0 for no answer, which works because 0 is never a valid next number.
    QCOMPARE(guideLastNext(typed), next ? std::optional<qint64>(next) : std::nullopt);
}

// A phone number here has a plus only at the front, and a length between the refused 8 digits and
// the refused 16. An address needs one @, text before it, a dot after it and no inner spaces.
void TestListRules::contact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("phone");
    QTest::newRow("address, spaces around") << " dana@mail.co " << true << "" << false;
    QTest::newRow("no dot after @") << "dana@mail" << false << "" << false;
    QTest::newRow("two @") << "a@b@c.com" << false << "" << false;
    QTest::newRow("space inside") << "da na@mail.com" << false << "" << false;
    QTest::newRow("nothing before @") << "@mail.com" << false << "" << false;
    QTest::newRow("ten digits with a hyphen") << "050-1234567" << false << "0501234567" << true;
    QTest::newRow("plus and twelve digits") << "+972 (50) 123-4567" << false << "+972501234567" << true;
    QTest::newRow("eight digits") << "1234-5678" << false << "12345678" << false;
    QTest::newRow("sixteen digits") << "1234567890123456" << false << "1234567890123456" << false;
    // The plus is kept where it stands and not dropped, so the text fails as a phone number
    // instead of passing as a different one.
    QTest::newRow("plus after the first digit") << "0+501234567" << false << "0+501234567" << false;
    // Only the Latin digits count. These are digits to Unicode, yet nothing of them is kept.
    QTest::newRow("digits of another script") << "٠٥٠١٢٣٤٥٦٧٨" << false << "" << false;
}

void TestListRules::contact()
{
    QFETCH(QString, text);
    QFETCH(bool, email);
    QFETCH(QString, digits);
    QFETCH(bool, phone);
    QCOMPARE(guideLooksEmail(text), email);
    // For an address the digits and phone cells are only fillers and are not compared.
    if (!email) {
        QCOMPARE(guidePhoneDigits(text), digits);
        QCOMPARE(guideLooksPhone(text), phone);
    }
}

void TestListRules::formValues()
{
    Client c;
    c.name = "דנה";
    c.kind = "";
    c.currency = "";
    c.paymentTermsDays = 30;
    c.address.street = "הרצל 1";
    c.bank = {"12", "600", "123456"};
    // The empty kind and currency of the record become company and ILS on the way into the form. A
    // record with empty fields therefore equals a form where these were chosen by hand, and does
    // not look edited.
    const ClientFormValues v(c);
    ClientFormValues typed = v;
    typed.kind = "company";
    typed.currency = "ILS";
    QCOMPARE(v.kind, QString("company"));
    QCOMPARE(v.currency, QString("ILS"));
    QCOMPARE(v, typed);
    QCOMPARE(ClientFormValues(c), v);
    typed.terms = 45;
    QVERIFY(!(typed == v));

    Client spaces = c;
    // Only a truly empty value gets the default; spaces are kept as they are.
    spaces.kind = " ";
    spaces.currency = "  ";
    QCOMPARE(ClientFormValues(spaces).kind, QString(" "));
    QCOMPARE(ClientFormValues(spaces).currency, QString("  "));

    // A precomposed letter equals its decomposed spelling.
    ClientFormValues composed = v;
    // The one-character ü and the u followed by a combining mark differ as strings. The form's
    // comparison must treat them as the same, or text typed on another system would count as a
    // change.
    composed.city = QString::fromUtf8("Zürich");
    ClientFormValues decomposed = v;
    decomposed.city = QString::fromUtf8("Zu\u0308rich");
    QCOMPARE(composed, decomposed);
    NewClientFields a{"שם", "company", "", "", "", "", "", 0};
    NewClientFields b = a;
    QCOMPARE(a, b);
    b.terms = 30;
    QVERIFY(!(a == b));

    // Written back: trimmed, the tax id canonical, the country defaulted.
    ClientFormValues edit = v;
    edit.name = "  דנה לוי ";
    edit.taxId = "12345-6789";
    // The values are put onto a copy of the record, and c serves again as the starting point
    // further down. The hyphen goes, so 12345-6789 becomes 123456789.
    Client out = edit.applied(c);
    QCOMPARE(out.name, QString("דנה לוי"));
    QCOMPARE(out.taxId, QString("123456789"));
    QCOMPARE(out.address.country, QString("IL"));
    QCOMPARE(out.paymentTermsDays, qint64(30));
    // For a foreign client the tax id is only trimmed. Its hyphen may be part of the number, so
    // DE-77 stays whole.
    edit.kind = "foreign";
    edit.taxId = " DE-77 ";
    QCOMPARE(edit.applied(c).taxId, QString("DE-77"));
    // Seven digits are filled with zeros on the left up to nine. Four digits are left alone.
    QCOMPARE(clientIdCanon("1234567"), QString("001234567"));
    QCOMPARE(clientIdCanon("1234"), QString("1234"));
}

// Only one problem is reported for a form, so the order of the checks matters: the first row has a
// blank name and a bad e-mail, and the name is the one named.
void TestListRules::formProblems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("problem"); // -1: none
    using P = ClientFormValues::Problem;
    QTest::newRow("blank name before bad e-mail") << " " << "" << "" << "x" << "" << "" << int(P::missingName);
    // With the digits weighted 1, 2, 1, 2 and so on, and two-digit products reduced to their digit
    // sum, 123456789 adds up to 47, which is not a multiple of 10. The number 0-0000001-8 below
    // gives 2 + 8 = 10 and passes.
    QTest::newRow("bad Israeli number") << "a" << "company" << "123456789" << "" << "" << "" << int(P::badTaxId);
    QTest::newRow("four digits, saving") << "a" << "" << "1234" << "" << "" << "" << int(P::badTaxId);
    QTest::newRow("valid number with dashes") << "a" << "" << "0-0000001-8" << "" << "" << "" << -1;
    QTest::newRow("foreign letters pass") << "a" << "foreign" << "GB123" << "" << "" << "" << -1;
    // The form is less strict than the guide: guideLooksEmail refuses dana@mail for its missing
    // dot, while a@localhost may be saved here.
    QTest::newRow("e-mail without dot in domain") << "a" << "" << "" << "a@localhost" << "" << "" << -1;
    QTest::newRow("bad e-mail") << "a" << "" << "" << "a@@b" << "" << "" << int(P::badEmail);
    QTest::newRow("bank without account") << "a" << "" << "" << "" << "12" << "" << int(P::halfBank);
    QTest::newRow("fine") << "a" << "" << "" << "" << "12" << "99" << -1;
}

void TestListRules::formProblems()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, tax);
    QFETCH(QString, email);
    QFETCH(QString, bank);
    QFETCH(QString, account);
    QFETCH(int, problem);
    ClientFormValues v;
    v.name = name;
    v.kind = kind;
    v.taxId = tax;
    v.email = email;
    v.bank = bank;
    v.account = account;
    const auto found = v.problem();
    QCOMPARE(found ? int(*found) : -1, problem);
    QVERIFY(!clientIdBad("1234", true, false)); // still being typed
    // Nine zeros add up to 0, which the check digit alone would accept, so this number has to be
    // refused separately, even during typing.
    QVERIFY(clientIdBad("000000000", true, false));
    QVERIFY(!clientIdBad("1234", false, true));
}

void TestListRules::madeAnyway()
{
    const auto client = [](qint64 number, const char *name, const char *email) {
        Client c;
        c.id = "c" + QString::number(number);
        c.number = number;
        c.name = name;
        c.email = email;
        return c;
    };
    const Client sent = client(0, " דנה ", "Dana@Mail.com\n");
    // Name and e-mail are trimmed and the e-mail is put in lower case. U+001F stands between the
    // fields, empty ones included, so text moved from one field to its neighbour gives a different
    // key.
    QCOMPARE(clientSaveKey(sent), QString("דנה") + QChar(0x1F) + QChar(0x1F) + "dana@mail.com" + QChar(0x1F));
    // The first, second and last entries match the sent client by key. The third has the same
    // e-mail but another name and must not match.
    const QList<Client> list = {client(41, "דנה", "dana@mail.com"), client(43, "דנה", "DANA@mail.com"),
                                client(45, "דנה לוי", "dana@mail.com"), client(43, "דנה", "dana@mail.com")};
    // Of the matches 41 and 43, both above 40, the greatest number wins.
    QCOMPARE(clientMadeAnyway(list, sent, 40)->id, QString("c43"));
    QCOMPARE(clientMadeAnyway(list, sent, 40)->email, QString("DANA@mail.com")); // the first of equal numbers
    // No matching client has a number above 45, so an older client with the same details is not
    // taken for the new one.
    QVERIFY(!clientMadeAnyway(list, sent, 45));
    QVERIFY(!clientMadeAnyway({}, sent, 0));
}

void TestListRules::itemSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("blank: all") << "  " << QStringList{"XABY", "code", "xyz", "שלום עולם", "רו״ח"};
    // The name may contain the query anywhere and in any case, but the code must start with it:
    // AB-17 is found, X-AB is not.
    QTest::newRow("contains or code prefix") << "ab" << QStringList{"XABY", "code"};
    // These are the Latin letters on the keys that type שלום on a Hebrew keyboard.
    QTest::newRow("other layout") << "akuo" << QStringList{"שלום עולם"};
    QTest::newRow("without the gershayim") << "רוח" << QStringList{"רו״ח"};
    // The gershayim are ignored on both sides, so a mark inside the query does not stop a match
    // with a name that has none.
    QTest::newRow("query with the gershayim") << "עו״לם" << QStringList{"שלום עולם"};
    QTest::newRow("description") << "בדיקה" << QStringList{"xyz"};
}

void TestListRules::itemSearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    const auto item = [](const char *name, const char *sku, const char *description) {
        Item i;
        i.name = name;
        i.sku = sku;
        i.description = description;
        return i;
    };
    const QList<Item> items = {item("XABY", "", ""), item("code", "AB-17", ""), item("xyz", "X-AB", "בדיקה"),
                               item("שלום עולם", "", ""), item("רו״ח", "", "")};
    QStringList names;
    for (const Item &i : matching(items, query))
        names.append(i.name);
    QCOMPARE(names, found);
}

void TestListRules::signedAmounts()
{
    BankTx debit;
    debit.amount = dec("120.5");
    debit.credit = false;
    // The text opens with U+200E, the left-to-right mark, which keeps the sign in front of the
    // amount inside Hebrew text. The minus is U+2212, not a hyphen.
    QCOMPARE(signedAmount(debit), QString(QChar(0x200E)) + QChar(0x2212) + "₪120.50");
    BankTx credit;
    credit.amount = dec("-1234.5");
    credit.credit = true;
    credit.currency = "USD";
    // The sign comes from the credit flag alone. The amount is -1234.5, yet a credit shows a plus
    // and the absolute value.
    QCOMPARE(signedAmount(credit), QString(QChar(0x200E)) + "+$1,234.50");
}

void TestListRules::dayTitles()
{
    for (const char *name : {"he_IL", "en_US"}) {
        const QLocale locale(QString::fromLatin1(name));
        // The expected text is taken from QLocale itself, so the check does not depend on the
        // wording of the installed locale data.
        const QString expected = locale.toString(QDate(2024, 2, 29), QLocale::LongFormat);
        QCOMPARE(cashDayTitle("2024-02-29", locale), expected);
        // The date is taken as written, with no shift to the local time zone; a shift could turn
        // 23:30 into the first of March.
        QCOMPARE(cashDayTitle("2024-02-29T23:30:00+02:00", locale), expected);
    }
    QVERIFY(cashDayTitle("2024-02-29", QLocale("en_US")).contains("February"));
    // Text that is not an ISO date is shown unchanged instead of being lost, and empty text stays
    // empty.
    QCOMPARE(cashDayTitle("29/02/2024", QLocale("en_US")), QString("29/02/2024"));
    QCOMPARE(cashDayTitle("", QLocale("en_US")), QString());
}

// A bank day's title in each language's own words for the month, with the Latin
// digits every language of the program writes its numbers in (Arabic's too).
void TestListRules::dayTitlesInEachLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("month");
    QTest::newRow("he") << "he" << QStringLiteral("פברואר");
    QTest::newRow("en") << "en" << QStringLiteral("February");
    QTest::newRow("ar") << "ar" << QStringLiteral("فبراير");
    // Russian uses the form of the month that follows a day number, февраля and not февраль.
    QTest::newRow("ru") << "ru" << QStringLiteral("февраля");
}

void TestListRules::dayTitlesInEachLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, month);
    const QString title = cashDayTitle("2024-02-29", I18n::locale(lang));
    QVERIFY2(title.contains(month), qPrintable(title));
    QVERIFY2(title.contains(u"29") && title.contains(u"2024"), qPrintable(title));
    // isDigit is also true for the digits of other scripts, so the range check is what refuses
    // Arabic ones.
    for (const QChar c : title)
        QVERIFY2(!c.isDigit() || (c >= u'0' && c <= u'9'), qPrintable(title));
}

void TestListRules::picks()
{
    const QUrl file = QUrl::fromLocalFile("/home/dana/clients.xlsx");
    // Two picks are the same only if both file and name agree. Equality and hash must both follow
    // this, or the set would keep duplicates.
    QSet<Picked> set = {Picked{file, "clients.xlsx"}, Picked{file, "clients.xlsx"}};
    QCOMPARE(set.size(), 1);
    set.insert(Picked{file, "other name"});
    QCOMPARE(set.size(), 2);
    QCOMPARE(sheetKinds().size(), 4);
    QCOMPARE(sheetKinds().first(), (std::pair<QString, QString>(QString(), "לזהות לבד")));
    QCOMPARE(sheetKindLabel("items"), std::optional<QString>("פריטים"));
    // An unknown kind gives no label, so the caller can tell it from a known one.
    QCOMPARE(sheetKindLabel("expenses"), std::nullopt);
}

PELVO_TEST_GUILESS_MAIN(TestListRules)
#include "tst_listrules.moc"
