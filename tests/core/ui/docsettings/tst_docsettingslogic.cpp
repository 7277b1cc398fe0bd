// The document settings' rules as tables: the grapheme limits, the stored and
// typed texts and when a save is needed, the ready-made text added to a body,
// the bank fields' filters, the numbering sheet's parsing and the series texts.

#include "Core/ui/docsettings/DocSettingsLogic.h"
#include "Core/ui/docsettings/NumberingTexts.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace DocSettings;

class TestDocSettingsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clamp()
    {
        QCOMPARE(clampGraphemes(QString(100, u'א'), 80), QString(80, u'א'));
        QCOMPARE(clampGraphemes(QStringLiteral("abc"), 80), QStringLiteral("abc"));
        // 600 emoji of two code units each are 600 characters: all kept.
        QString emoji;
        // The emoji take 1200 UTF-16 units, twice the limit of 600, so a limit that counted units
        // would cut the text in half. One more character after them is dropped.
        for (int i = 0; i < 600; ++i)
            emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
        QCOMPARE(emoji.size(), 1200);
        QCOMPARE(clampGraphemes(emoji, TEXT_MAX), emoji);
        QCOMPARE(clampGraphemes(emoji + u'x', TEXT_MAX), emoji);
        // A letter with its combining mark is one character.
        const QString marked = QStringLiteral("e\u0301");
        // The doubled text is four code units but two characters. A limit of 1 keeps the letter
        // together with its mark, two units in all.
        QCOMPARE(clampGraphemes(marked + marked, 1), marked);
        QCOMPARE(clampGraphemes(QString(700, u'x'), TEXT_MAX).size(), 600);
    }

    void texts()
    {
        Design d;
        // The entry with an empty type is the one found under the scope "all". A type without an
        // entry, like the receipt below, gives an empty DocText and does not fall back to that
        // shared text.
        d.texts = {DocText{QString(), QStringLiteral("כולם  "), QString(), QString(), QString()},
                   DocText{QStringLiteral("quote"), QStringLiteral("הצעה"), QStringLiteral("הערה"), QString(), QString()}};
        QCOMPARE(savedText(d, QStringLiteral("all")).body, QStringLiteral("כולם  "));
        QCOMPARE(savedText(d, QStringLiteral("quote")).footer, QStringLiteral("הערה"));
        QCOMPARE(savedText(d, QStringLiteral("receipt")), DocText{});
        // A trailing space typed after a stored text changes nothing once trimmed.
        const DocText same = typedText(QStringLiteral("הצעה "), QStringLiteral("הערה"), {}, {});
        // typedText trims what was typed, so "הצעה " equals the stored "הצעה" and no save is
        // needed.
        QVERIFY(!textsDiffer(savedText(d, QStringLiteral("quote")), same));
        // A stored body with trailing spaces, retyped, is sent again.
        QVERIFY(textsDiffer(savedText(d, QStringLiteral("all")), typedText(QStringLiteral("כולם  "), {}, {}, {})));
        QVERIFY(!hasEnglish(d));
        // A single English field in one of the texts is enough for hasEnglish.
        d.texts[1].footerEn = QStringLiteral(" Note ");
        QVERIFY(hasEnglish(d));
    }

    void preset_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result"); // "-": refused
        QTest::newRow("empty body") << QString() << QStringLiteral("תודה") << QStringLiteral("תודה");
        QTest::newRow("blank body") << QStringLiteral("  \n") << QStringLiteral("תודה") << QStringLiteral("תודה");
        // White space at the end of the body goes first, then one line break joins the two texts,
        // so no blank line is left between them.
        QTest::newRow("trailing space and lines dropped")
            << QStringLiteral("שורה \n\n ") << QStringLiteral("תודה") << QStringLiteral("שורה\nתודה");
        // The joining line break counts: 595 + 1 + 4 = 600 fits, while 596 + 1 + 4 = 601 is
        // refused whole rather than cut.
        QTest::newRow("600 fits") << QString(595, u'x') << QStringLiteral("abcd") << QString(595, u'x') + QStringLiteral("\nabcd");
        QTest::newRow("601 refused") << QString(596, u'x') << QStringLiteral("abcd") << QStringLiteral("-");
    }

    void preset()
    {
        QFETCH(QString, body);
        QFETCH(QString, text);
        QFETCH(QString, result);
        const std::optional<QString> got = withPreset(body, text);
        QCOMPARE(got.value_or(QStringLiteral("-")), result);
    }

    void scopes()
    {
        // Without a catalog the list still has one option. With one, "all" comes first and the
        // catalog's types follow.
        QCOMPARE(scopeOptions(std::nullopt).size(), 1);
        Catalog c;
        DocType t;
        t.key = QStringLiteral("credit_invoice");
        t.name = QStringLiteral("חשבונית זיכוי");
        c.types.append(t);
        const auto list = scopeOptions(c);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].first, QStringLiteral("all"));
        QCOMPARE(list[1].first, QStringLiteral("credit_invoice")); // unfiltered
        // The scope "all" maps to the empty type, the same key under which texts() stores the
        // shared text.
        QCOMPARE(scopeType(QStringLiteral("all")), QString());
    }

    void bank_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("kept");
        QTest::newRow("20 digits in the account") << QStringLiteral("12345678901234567890") << 13 << QStringLiteral("1234567890123");
        QTest::newRow("dashes dropped") << QStringLiteral("12-345-6") << 13 << QStringLiteral("123456");
        QTest::newRow("a letter") << QStringLiteral("1a") << 3 << QStringLiteral("1");
        // A 9 typed before the full code 123 pushes out the last digit: the filter keeps the first
        // three digits from the left.
        QTest::newRow("typed in front of a full code") << QStringLiteral("9123") << 3 << QStringLiteral("912");
        // Digits of other scripts pass this filter unchanged, whereas firstNumber refuses the same
        // character.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << 3 << QStringLiteral("\u0661\u0662");
    }

    void bank()
    {
        QFETCH(QString, typed);
        QFETCH(int, max);
        QFETCH(QString, kept);
        QCOMPARE(bankDigits(typed, max), kept);
    }

    void iban()
    {
        BankParts parts;
        parts.code = QStringLiteral("12");
        // Spaces around the IBAN are trimmed and those inside it stay. Committing the same text
        // again gives no value, so there is nothing new to save, and a longer text is cut to
        // IBAN_MAX.
        const auto next = committedIban(parts, QStringLiteral(" IL62 0108 0000 0009 9999 999 "));
        QVERIFY(next);
        QCOMPARE(next->iban, QStringLiteral("IL62 0108 0000 0009 9999 999"));
        QCOMPARE(next->code, QStringLiteral("12")); // the other parts travel along
        QVERIFY(!committedIban(*next, next->iban));
        QCOMPARE(committedIban(parts, QString(50, u'A'))->iban.size(), IBAN_MAX);
    }

    void digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count"); // 0: refused
        // The accepted range is 1 to 12. A plus sign and leading zeros are allowed, but a space in
        // front is not trimmed and makes the text invalid.
        QTest::newRow("1") << QStringLiteral("1") << 1;
        QTest::newRow("12") << QStringLiteral("12") << 12;
        QTest::newRow("plus") << QStringLiteral("+6") << 6;
        QTest::newRow("leading zero") << QStringLiteral("012") << 12;
        QTest::newRow("0") << QStringLiteral("0") << 0;
        QTest::newRow("13") << QStringLiteral("13") << 0;
        QTest::newRow("minus") << QStringLiteral("-1") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("space") << QStringLiteral(" 6") << 0;
        QTest::newRow("word") << QStringLiteral("six") << 0;
    }

    void digits()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(digitCount(text).value_or(0), count);
    }

    void first_data()
    {
        QTest::addColumn<QString>("text");
        // Zero is a valid first number, so "none" has to be -1 here.
        QTest::addColumn<qint64>("number"); // -1: none
        QTest::newRow("comma") << QStringLiteral("1,000") << qint64(1000);
        QTest::newRow("zeros") << QStringLiteral("0042") << qint64(42);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(0);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("no digits") << QStringLiteral("abc") << qint64(-1);
        // Twenty nines exceed the largest qint64, about 9.2 × 10^18, and give no number instead of
        // a wrapped one.
        QTest::newRow("too large") << QStringLiteral("99999999999999999999") << qint64(-1);
        QTest::newRow("not ASCII") << QStringLiteral("\u0661") << qint64(-1);
    }

    void first()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(firstNumber(text).value_or(-1), number);
    }

    void seriesTexts()
    {
        Series s;
        s.prefix = QStringLiteral("INV");
        s.digits = 6;
        s.resetYearly = true;
        s.nextNumber = 42;
        // A yearly series puts the year and a dash after the prefix, then pads the number to its
        // digits: 42 at six digits is 000042.
        QCOMPARE(seriesPreview(s, 42, 2026), QStringLiteral("INV2026-000042"));
        QCOMPARE(numberingSub(s, 2026), QStringLiteral("הבא: INV2026-000042 · טרם הופק"));
        s.resetYearly = false;
        s.digits = 2;
        s.issuedCount = 3;
        // Without the yearly reset the year and the dash go away. The digits are a minimum width,
        // so 1234 is not cut to two.
        QCOMPARE(seriesPreview(s, 1234, 2026), QStringLiteral("INV1234"));
        // The subtitle previews the series' own nextNumber, 42, not the 1234 passed above, and
        // shows the issued count once there is one.
        QCOMPARE(numberingSub(s, 2026), QStringLiteral("הבא: INV42 · 3 הופקו"));
    }
};

PELVO_TEST_APPLESS_MAIN(TestDocSettingsLogic)
#include "tst_docsettingslogic.moc"
