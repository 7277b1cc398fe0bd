// The widget's own texts, amounts, tile titles, colours, its reading of the
// desktop's colour scheme, and its links.

#include "Appearance.h"
#include "WidgetFormat.h"
#include "WidgetLinks.h"
#include "WidgetTexts.h"
#include "tests/TestMain.h"
#include "Core/data/Plural.h"

#include <QDBusVariant>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

// The left-to-right mark, which keeps sign, currency and digits in order inside Hebrew or Arabic
// text. money0 puts it before its result.
const QString LRM = QString(QChar(0x200E));

} // namespace

// Most of what is tested here is plain functions, so there is no init(). The state that lasts
// between tests is the shared Appearance, which appearanceSwitch() expects to find light and
// leaves light.
class TestWidgetTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tr_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << "מי עוד לא שילם" << "en" << QStringList() << "Who hasn't paid yet";
        // The Hebrew text is itself the key, so the table needs no Hebrew column.
        QTest::newRow("Hebrew is the key") << "מי עוד לא שילם" << "he" << QStringList() << "מי עוד לא שילם";
        QTest::newRow("argument in English") << "לתשלום עד {0}" << "en" << QStringList{"13/03"} << "Due by 13/03";
        QTest::newRow("argument in Hebrew") << "לתשלום עד {0}" << "he" << QStringList{"13/03"} << "לתשלום עד 13/03";
        QTest::newRow("argument placed by the language") << "וידג׳ט: הכנסות {0}" << "ru" << QStringList{"июль"}
                                                         << "Доходы за июль";
        // A language without a table gets the key back. Codes are matched exactly, so "EN" and
        // "en-US" below count as unknown too.
        QTest::newRow("no table: Hebrew, not English") << "כניסה ל-Pelvo" << "fr" << QStringList() << "כניסה ל-Pelvo";
        QTest::newRow("capitals are no code") << "כניסה ל-Pelvo" << "EN" << QStringList() << "כניסה ל-Pelvo";
        QTest::newRow("a region is no code") << "כניסה ל-Pelvo" << "en-US" << QStringList() << "כניסה ל-Pelvo";
        QTest::newRow("empty code") << "טוענים…" << "" << QStringList() << "טוענים…";
        // Without an argument the placeholder stays visible in the text; it is not replaced by
        // nothing.
        QTest::newRow("missing argument stays") << "לתשלום עד {0}" << "en" << QStringList() << "Due by {0}";
        QTest::newRow("extra arguments ignored") << "לתשלום עד {0}" << "ru" << QStringList{"05/03", "9"}
                                                 << "Оплатить до 05/03";
        // A key that is not in the table still has its arguments filled in, even for a language
        // that has a table.
        QTest::newRow("unknown key, argument replaced") << "שלום {0}" << "en" << QStringList{"דנה"} << "שלום דנה";
        // The arguments are replaced one after another in the growing text: {0} becomes "{1}",
        // then {1} becomes "x", which gives "Due by x".
        QTest::newRow("replacements in turn") << "לתשלום עד {0}" << "en" << QStringList{"{1}", "x"} << "Due by x";
        // "$1" and "\0" would mean a captured group in a pattern replacement; here they must come
        // out as typed.
        QTest::newRow("an argument is plain text") << "לתשלום עד {0}" << "en" << QStringList{"$1 \\0"} << "Due by $1 \\0";
        QTest::newRow("month in Arabic as written") << "מרץ" << "ar" << QStringList() << "مارس";
        QTest::newRow("Russian title") << "וידג׳ט: חיובים פתוחים" << "ru" << QStringList() << "К получению";
        QTest::newRow("ellipsis kept") << "טוענים…" << "en" << QStringList() << "Loading…";
    }
    void tr()
    {
        QFETCH(QString, key);
        QFETCH(QString, lang);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(T::tr(key, lang, args), expected);
    }

    // The counted texts the widget shows are the program's: the same Hebrew one and
    // many, and in each other language the forms the program's table gives them, so
    // that the widget's list reads as the program's home does.
    void countedAsTheProgram_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("many");
        QTest::newRow("days late") << "באיחור יום אחד" << "באיחור {0} ימים";
    }
    void countedAsTheProgram()
    {
        QFETCH(QString, one);
        QFETCH(QString, many);
        // The program's tables are found from the test data folder, two levels up. With the
        // variable unset the path starts at the root and opening the file fails, with the path in
        // the message.
        const QString tables = qEnvironmentVariable("PELVO_TEST_DATA") + QStringLiteral("/../../Core/data/i18n/");
        for (const char *lang : {"en", "ar", "ru"}) {
            QFile file(tables + QLatin1String(lang) + QStringLiteral(".json"));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QJsonObject program = QJsonDocument::fromJson(file.readAll()).object();
            QVERIFY(program.contains(one));
            // Counted texts are filed under "count", the character U+0004 and the "many" text. A
            // missing entry gives an empty string here, not an error.
            const QString forms = program.value(QStringLiteral("count") + QChar(0x0004) + many).toString();
            // MARK stands between the forms, so a language with n forms has n - 1 marks.
            QCOMPARE(forms.count(Plural::MARK) + 1, Plural::forms(QString::fromLatin1(lang)));
            // The joined forms are compared whole, so a wording changed in the program's table has
            // to be changed in the widget's too.
            QCOMPARE(T::dict().value(many).value(QLatin1String(lang)), forms);
        }
        QCOMPARE(T::plural(1, one, many, QStringLiteral("he")), one);
        // replace() changes the string it is called on, so it works on a copy of the fetched text.
        QCOMPARE(T::plural(7, one, many, QStringLiteral("he")), QString(many).replace(QStringLiteral("{0}"), QStringLiteral("7")));
    }

    // Every key has its three languages, and each keeps the key's placeholder.
    void tableIsWhole()
    {
        const T::Texts &table = T::dict();
        // Adding or removing a text means changing this number.
        QCOMPARE(table.size(), 22);
        // The invisible direction controls: the two marks, the embeddings and overrides, and the
        // isolates. The table must hold none of them; money0 shows where such a mark is added by
        // code instead.
        const QRegularExpression mark(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            QCOMPARE(QStringList(it->keys()).size(), 3);
            for (const char *lang : {"en", "ar", "ru"}) {
                const QString text = it->value(QLatin1String(lang));
                // The message names the key and the language, since the loop gives no data row to
                // tell which text failed.
                QVERIFY2(!text.isEmpty(), qPrintable(it.key() + u' ' + QLatin1String(lang)));
                // Both have the placeholder or neither does. A translation that lost it would drop
                // its argument without a sign, and one that gained it would show "{0}".
                QCOMPARE(text.contains(QStringLiteral("{0}")), it.key().contains(QStringLiteral("{0}")));
                QVERIFY(!text.contains(mark));
            }
        }
        // Month names are translated through the same table, so a missing one would appear in
        // Hebrew inside a foreign title.
        for (const QString &month : monthsHe())
            QVERIFY(table.contains(month));
    }

    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text"); // after the mark
        QTest::newRow("zero") << 0.0 << "₪0";
        // 999.5 becomes 1000, and the separator is set after the rounding, by the new length.
        QTest::newRow("half goes up") << 999.5 << "₪1,000";
        QTest::newRow("grouped") << 1234567.0 << "₪1,234,567";
        // A half goes up even after an even digit: rounding halves to even would give 1,234 here.
        QTest::newRow("rounded") << 1234.5 << "₪1,235";
        QTest::newRow("below a half") << 1234.49 << "₪1,234";
        QTest::newRow("negative") << -50.0 << "-₪50";
        // The minus is decided before rounding: -0.4 is below zero, so it stays although the
        // digits are 0. Negative zero, in the next row, is not below zero and gets none.
        QTest::newRow("sign of the value, not the digits") << -0.4 << "-₪0";
        QTest::newRow("negative zero") << -0.0 << "₪0";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "₪0";
        // Past 2^53 doubles no longer hold every whole number, but 1e16 is exact and must be
        // written out in full, without an exponent.
        QTest::newRow("past 2^53") << 1e16 << "₪10,000,000,000,000,000";
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(money0(value), LRM + text);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("debt");
        // "today" is 10 October 2026 in every row.
        QTest::newRow("Hebrew") << "2024-07" << "he" << "הכנסות יולי" << "חיובים פתוחים";
        // Russian writes the month in lower case inside the phrase, while English has "March" with
        // a capital.
        QTest::newRow("Russian, month lower case") << "2024-07" << "ru" << "Доходы за июль" << "К получению";
        QTest::newRow("English") << "2025-03" << "en" << "March income" << "Open charges";
        QTest::newRow("Arabic") << "2025-12" << "ar" << "إيرادات ديسمبر" << "مستحقات مفتوحة";
        // The month digit is there, but the text is one character short of the YYYY-MM form, so it
        // is not used and today's month, October, takes its place.
        QTest::newRow("six characters: this month") << "2024-7" << "en" << "October income" << "Open charges";
        QTest::newRow("no month: this month") << "" << "he" << "הכנסות אוקטובר" << "חיובים פתוחים";
        QTest::newRow("two characters: this month") << "07" << "en" << "October income" << "Open charges";
        QTest::newRow("no number: this month") << "2024-ab" << "en" << "October income" << "Open charges";
        // A number out of range is moved to the nearest month, 13 to December and 0 to January. It
        // does not fall back to today's month, as "ab" does.
        QTest::newRow("13 is December") << "2024-13" << "en" << "December income" << "Open charges";
        QTest::newRow("0 is January") << "2024-00" << "en" << "January income" << "Open charges";
        // Here the raw keys come out with their leading word and colon. In the "he" row the same
        // titles appear without that prefix, so "he" and an unknown code are not handled alike for
        // these keys.
        QTest::newRow("no table: Hebrew keys") << "2024-07" << "fr" << "וידג׳ט: הכנסות יולי" << "וידג׳ט: חיובים פתוחים";
    }
    void titles()
    {
        QFETCH(QString, month);
        QFETCH(QString, lang);
        QFETCH(QString, income);
        QFETCH(QString, debt);
        // Today is passed in, so the rows that fall back to it do not depend on the clock.
        QCOMPARE(incomeTitle(month, lang, QDate(2026, 10, 10)), income);
        QCOMPARE(debtTitle(lang), debt);
    }

    void colours()
    {
        // The argument of resolve() is "dark": false gives the light colour and true the dark one.
        QCOMPARE(WColor::card.resolve(false), QColor(255, 255, 255));
        QCOMPARE(WColor::card.resolve(true), QColor(28, 28, 30));
        QCOMPARE(WColor::ink2.resolve(true), QColor(168, 168, 173));
        QCOMPARE(WColor::red.resolve(false), QColor(196, 55, 47));
        QCOMPARE(WColor::blue.resolve(false), WColor::blue.resolve(true));
        // The top byte is ignored: 0x7F before the colour does not make it half transparent, and
        // the result is fully opaque.
        QCOMPARE(colorOf(0x7F246DC8), colorOf(0x246DC8));
        QCOMPARE(colorOf(0x246DC8).alpha(), 255);
    }

    void scheme_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("dark"); // -1: unreadable
        QTest::newRow("no preference") << QVariant(0u) << 0;
        QTest::newRow("prefers dark") << QVariant(1u) << 1;
        QTest::newRow("prefers light") << QVariant(2u) << 0;
        // The value can arrive wrapped in a D-Bus variant, and the next row wraps it twice, so
        // unwrapping has to go on until a plain value is reached.
        QTest::newRow("in a variant") << QVariant::fromValue(QDBusVariant(QVariant(1u))) << 1;
        QTest::newRow("in two variants")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(1u))))) << 1;
        // An unreadable value gives no answer at all, which is kept apart from "light".
        QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }
    void scheme()
    {
        QFETCH(QVariant, value);
        QFETCH(int, dark);
        const std::optional<bool> read = Appearance::schemeIsDark(value);
        // -1 stands for an empty optional; 0 and 1 both mean that a value was read.
        QCOMPARE(read.has_value(), dark >= 0);
        if (read)
            QCOMPARE(*read, dark == 1);
    }

    // Light until the desktop says otherwise; a switch is told once.
    void appearanceSwitch()
    {
        Appearance &a = Appearance::shared();
        // Holds as long as no earlier test left the shared object dark.
        QVERIFY(!a.dark());
        QSignalSpy changed(&a, &Appearance::changed);
        a.setDark(true);
        // Setting the same value again must send no signal. With the switch back to light that
        // makes two signals in all, not three.
        a.setDark(true);
        QVERIFY(a.dark());
        // now() follows the shared object, so it gives the dark colour without being told.
        QCOMPARE(WColor::ink1.now(), WColor::ink1.resolve(true));
        a.setDark(false);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(WColor::ink1.now(), QColor(26, 26, 26));
    }

    void links_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "d-1042" << "b-demo-1" << "mirul://widget/doc?d=d-1042&b=b-demo-1";
        // An empty value keeps its name in the link, so both names are there in every row.
        QTest::newRow("no business") << "d-1" << "" << "mirul://widget/doc?d=d-1&b=";
        QTest::newRow("no document") << "" << "b-1" << "mirul://widget/doc?d=&b=b-1";
        // A bare "#" would start the fragment and cut the query short, so it is written as %23;
        // the blank becomes %20, not "+".
        QTest::newRow("space and hash") << "a b#c" << "b" << "mirul://widget/doc?d=a%20b%23c&b=b";
        // Unescaped, "x&b=evil" would end the document id at "x" and add a second "b". The plus is
        // escaped because some readers take it for a blank.
        QTest::newRow("query signs stay inside") << "x&b=evil" << "b+1=2" << "mirul://widget/doc?d=x%26b%3Devil&b=b%2B1%3D2";
        // Hebrew goes out as UTF-8, two bytes a letter: the four letters give eight escapes.
        QTest::newRow("Hebrew") << "מסמך" << "b" << "mirul://widget/doc?d=%D7%9E%D7%A1%D7%9E%D7%9A&b=b";
    }
    void links()
    {
        QFETCH(QString, id);
        QFETCH(QString, business);
        QFETCH(QString, text);
        const QUrl link = Links::doc(id, business);
        // The encoded form is compared, since the default text of a QUrl can show some escapes
        // decoded.
        QCOMPARE(link.toString(QUrl::FullyEncoded), text);
        // The application reads the values back as they were.
        QCOMPARE(link.scheme(), QStringLiteral("mirul"));
        QCOMPARE(link.host(), QStringLiteral("widget"));
        QCOMPARE(link.path(), QStringLiteral("/doc"));
        const QUrlQuery query(link);
        // Decoding must give back exactly what went in, signs such as "&", "=" and "+" included.
        QCOMPARE(query.queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded), id);
        QCOMPARE(query.queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded), business);
        QCOMPARE(query.queryItems().first().first, QStringLiteral("d"));
    }

    void fixedLinks()
    {
        // These links carry no query: the last part of the path alone tells them apart.
        QCOMPARE(Links::due().toString(), QStringLiteral("mirul://widget/due"));
        QCOMPARE(Links::home().toString(), QStringLiteral("mirul://widget/home"));
        QCOMPARE(Links::camera().toString(), QStringLiteral("mirul://widget/camera"));
    }
};

PELVO_TEST_MAIN(TestWidgetTexts)
#include "tst_widgettexts.moc"
