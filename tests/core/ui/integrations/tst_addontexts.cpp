// The texts of the AI and automation pages and of the Drive folder box: the AI
// apps' letter marks, a connection row's second line, the example quotes by
// language, the guide's apps by tab and screenshot names, an automation's last
// action and mark, the Drive folder lines' direction and sub-titles, and the
// address shown under a store's name by platform.

#include "Core/data/I18n.h"
#include "Core/ui/integrations/AIConnectModel.h"
#include "Core/ui/integrations/DriveReports.h"
#include "Core/ui/integrations/StoreAddonModel.h"
#include "Core/ui/integrations/ZapModel.h"
#include "tests/TestMain.h"

#include <QTest>

// Checks the short texts of the integration pages by passing hand-filled records to the text
// functions and comparing the exact result, including the invisible characters that control
// direction. Table slots run once per row of their _data slot. The interface language is the state
// the tests share, and it is set to Hebrew before and after each run, so a test may switch to
// English and simply end. Functions that depend on the day take it as an argument, which keeps the
// results the same whenever the tests run.
class TestAddonTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function and each table row, even when a
    // comparison fails, so a slot that stops halfway in English does not affect the next one.
    void init() { I18n::use(QStringLiteral("he")); }
    void cleanup() { I18n::use(QStringLiteral("he")); }

    void aiMark_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("brand");
        QTest::newRow("Claude") << "Claude" << "C" << "claude";
        QTest::newRow("OpenAI") << "OpenAI" << "Ch" << "chatgpt";
        // The brand is recognised whatever the case of the letters, and the mark is the brand's
        // own "Ch", not the first letters as sent.
        QTest::newRow("ChatGPT in capitals") << "CHATGPT" << "Ch" << "chatgpt";
        QTest::newRow("Google Gemini") << "Google Gemini" << "Ge" << "gemini";
        // The maker's name alone is enough to find the brand, though "Grok" does not appear in it.
        // The OpenAI row works the same way.
        QTest::newRow("xAI") << "xAI" << "Gr" << "grok";
        // Both brands occur in the text, and Claude wins although it comes second: the order of
        // the checks decides, not the position in the name.
        QTest::newRow("claude before grok") << "grok claude" << "C" << "claude";
        // An unknown app has no brand. Its mark is the first letter after the blanks, in upper
        // case; with no letter at all, the rows below fall back to "A".
        QTest::newRow("another app, leading blanks") << "  perplexity" << "P" << "";
        QTest::newRow("empty") << "" << "A" << "";
        QTest::newRow("all blank") << "   " << "A" << "";
    }
    void aiMark()
    {
        QFETCH(QString, app);
        QFETCH(QString, letters);
        QFETCH(QString, brand);
        const AiTexts::Mark mark = AiTexts::mark(app);
        QCOMPARE(mark.letters, letters);
        QCOMPARE(mark.brand, brand);
    }

    void rowLine_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<std::optional<QString>>("lastUsedAt");
        QTest::addColumn<QString>("line");
        // 23:30 UTC is already 01:30 on the 6th in Israel, but the line shows the 5th: the date is
        // taken from the stamp as written, without converting the time zone.
        QTest::newRow("name and date") << "דנה" << std::optional<QString>("2026-03-05T23:30:00Z")
                                       << "דנה · שימוש אחרון 05/03/2026";
        QTest::newRow("no name: no separator") << "" << std::optional<QString>("2026-03-05") << "שימוש אחרון 05/03/2026";
        QTest::newRow("never used") << "דנה" << std::optional<QString>() << "דנה · שימוש אחרון עוד לא";
        // A stamp that is present but unreadable gives a dash, which differs from an absent one:
        // that means the connection was never used and has its own words.
        QTest::newRow("unreadable") << "" << std::optional<QString>("soon") << "שימוש אחרון —";
    }
    void rowLine()
    {
        QFETCH(QString, userName);
        QFETCH(std::optional<QString>, lastUsedAt);
        QFETCH(QString, line);
        AIConnection c;
        c.userName = userName;
        c.lastUsedAt = lastUsedAt;
        QCOMPARE(AiTexts::rowLine(c), line);
    }

    // In English the line reads as a sentence, never used as one phrase.
    void rowLineInEnglish()
    {
        I18n::use(QStringLiteral("en"));
        AIConnection c;
        c.userName = QStringLiteral("דנה");
        QCOMPARE(AiTexts::rowLine(c), QStringLiteral("דנה · Not used yet"));
        c.lastUsedAt = QStringLiteral("2026-03-05");
        QCOMPARE(AiTexts::rowLine(c), QStringLiteral("דנה · Last used 05/03/2026"));
    }

    void examplesQuoted()
    {
        QStringList he = AiTexts::examples();
        QCOMPARE(he.size(), 4);
        // Hebrew quotes open with the low mark U+201E and close with U+201D; the English ones
        // below open with U+201C. The marks therefore belong to the language, not to the layout.
        QCOMPARE(he.first(), QStringLiteral("\u201Eמי עוד לא שילם לי?\u201D"));
        I18n::use(QStringLiteral("en"));
        // The list is built for the language in force at the time of the call, so it has to be
        // asked for again after a switch.
        const QStringList en = AiTexts::examples();
        QVERIFY(en.first().startsWith(u'\u201C'));
        QVERIFY(en.first().endsWith(u'\u201D'));
        QVERIFY(!en.first().contains(QStringLiteral("שילם")));
    }

    void guideApps()
    {
        QCOMPARE(AiTexts::apps().size(), 4);
        // The list has four apps, so 7 and -1 are both out of range. An index past either end
        // still yields an entry, so a wrong tab number does not break the page.
        QCOMPARE(AiTexts::appAt(7).name, QStringLiteral("Grok Bot"));
        QCOMPARE(AiTexts::appAt(-1).name, QStringLiteral("Claude"));
        QCOMPARE(AiTexts::appAt(1).pics.size(), 4);
        QVERIFY(AiTexts::appAt(2).pics.isEmpty());
        // The link is optional, which is why the loop below tests it before reading its address.
        QVERIFY(!AiTexts::appAt(3).link);
        // Picture names are kept without theme or extension; picFile adds both, so "claude-2"
        // becomes "claude-2-light.webp" or its dark twin.
        QCOMPARE(AiTexts::picFile(QStringLiteral("claude-2"), false), QStringLiteral("claude-2-light.webp"));
        QCOMPARE(AiTexts::picFile(QStringLiteral("chatgpt-3"), true), QStringLiteral("chatgpt-3-dark.webp"));
        for (const AiApp &app : AiTexts::apps()) {
            // addr is an index into the app's own steps, so it must be changed along with them
            // when a step is added or removed. An app with no steps fails here too.
            QVERIFY(app.addr >= 0 && app.addr < app.steps.size());
            if (app.link)
                QVERIFY(app.link->url.startsWith(QStringLiteral("https://")));
        }
    }

    void zapAction_data()
    {
        QTest::addColumn<std::optional<QString>>("last");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<QString>() << "עוד לא עשה כלום";
        // In Hebrew the parts are joined again exactly as they were, so this row and the next give
        // back their input whether or not a split took place. A split shows only in another
        // language, in zapActionTranslates.
        QTest::newRow("last bar splits") << std::optional<QString>("א | ב | 30045") << "א | ב | 30045";
        QTest::newRow("tail with a space: no split") << std::optional<QString>("מסמך | מס 5") << "מסמך | מס 5";
        // The client's name is wrapped in the isolate pair U+2068 and U+2069, so a name in another
        // script cannot reorder the words around it.
        QTest::newRow("new client isolated") << std::optional<QString>("לקוח חדש: דנה כהן")
                                             << QStringLiteral("לקוח חדש: \u2068דנה כהן\u2069");
        // Without the colon there is no name to isolate, and the text passes through unchanged.
        QTest::newRow("new client without colon") << std::optional<QString>("לקוח חדש") << "לקוח חדש";
        QTest::newRow("draft") << std::optional<QString>("טיוטה: חשבונית") << "טיוטה: חשבונית";
    }
    void zapAction()
    {
        QFETCH(std::optional<QString>, last);
        QFETCH(QString, text);
        QCOMPARE(ZapTexts::action(last), text);
    }

    void zapActionTranslates()
    {
        I18n::use(QStringLiteral("en"));
        // The part after the last bar stays as sent; the draft's both parts translate.
        QCOMPARE(ZapTexts::action(QStringLiteral("מסמך חדש ב-Pelvo | 30045")), QStringLiteral("A new document in Pelvo | 30045"));
        // The expected label comes from I18n::t, so rewording its translation does not break this
        // check; only the part after the colon is fixed here.
        QCOMPARE(ZapTexts::action(QStringLiteral("טיוטה: מסמך חדש ב-Pelvo")),
                 I18n::t(QStringLiteral("טיוטה")) + QStringLiteral(": A new document in Pelvo"));
        // The same phrase that was translated in the draft stays in Hebrew here, because after
        // "new client" the text is a person's name and must not be translated, even when it
        // matches a known phrase.
        QCOMPARE(ZapTexts::action(QStringLiteral("לקוח חדש: מסמך חדש ב-Pelvo")),
                 I18n::t(QStringLiteral("לקוח חדש")) + QStringLiteral(": \u2068מסמך חדש ב-Pelvo\u2069"));
    }

    void zapRow()
    {
        QCOMPARE(ZapTexts::markLetter(QStringLiteral("MAKE")), QStringLiteral("M"));
        QCOMPARE(ZapTexts::markLetter(QStringLiteral("make.com")), QStringLiteral("M"));
        QCOMPARE(ZapTexts::markLetter(QStringLiteral("Zapier")), QStringLiteral("Z"));
        // An empty name gets the same letter as Zapier, so the mark is not left blank.
        QCOMPARE(ZapTexts::markLetter(QString()), QStringLiteral("Z"));
        ZapConnection c;
        // With neither name nor date only the label remains, including its trailing space.
        QCOMPARE(ZapTexts::who(c), QStringLiteral("חיבר: "));
        c.userName = QStringLiteral("דנה");
        c.createdAt = QStringLiteral("2026-03-05T23:30:00Z"); // the date as written, not Israel's
        QCOMPARE(ZapTexts::who(c), QStringLiteral("חיבר: \u2068דנה\u2069 · 05/03/2026"));
        const LocalDate today(2026, 3, 6);
        // lastAction is never set in this test, so the first part stays "nothing done yet"
        // throughout, and only the time after it changes. With no time, the separator is dropped.
        QCOMPARE(ZapTexts::lastLine(c, today), QStringLiteral("עוד לא עשה כלום"));
        c.lastActionAt = QStringLiteral("2026-03-05T22:30:00Z"); // already the 6th in Israel
        // 22:30 UTC on the 5th is 00:30 on the 6th in Israel, which equals today. Unlike the date
        // in who, this one is converted before it is compared and shown.
        QCOMPARE(ZapTexts::lastLine(c, today), QStringLiteral("עוד לא עשה כלום · היום 00:30"));
        // An older day is written in full, as the "connected by" line above writes its own.
        c.lastActionAt = QStringLiteral("2026-03-04T22:30:00Z");
        // 22:30 UTC on the 4th becomes 00:30 on the 5th, the day before today, so it reads
        // "yesterday" and keeps the hour.
        QCOMPARE(ZapTexts::lastLine(c, today), QStringLiteral("עוד לא עשה כלום · אתמול 00:30"));
        c.lastActionAt = QStringLiteral("2026-02-28T12:00:00Z");
        // Earlier than yesterday, the date stands alone, without the hour.
        QCOMPARE(ZapTexts::lastLine(c, today), QStringLiteral("עוד לא עשה כלום · 28/02/2026"));
        c.lastActionAt = QStringLiteral("later");
        QCOMPARE(ZapTexts::lastLine(c, today), QStringLiteral("עוד לא עשה כלום · "));
    }

    // A path is led by the interface's mark and each folder name is isolated, so
    // the root reads first whatever script a name is in; spaces around a separator
    // are the path's own, not a name's.
    void folderLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("shown");
        QTest::newRow("standard folder in Hebrew")
            << "Pelvo › סטודיו › מסמכים" << true << "\u200F\u2068Pelvo\u2069 › \u2068סטודיו\u2069 › \u2068מסמכים\u2069";
        QTest::newRow("standard folder in English")
            << "Pelvo › סטודיו › Documents" << false << "\u200E\u2068Pelvo\u2069 › \u2068סטודיו\u2069 › \u2068Documents\u2069";
        // The leading mark follows the rtl argument, not the text: the first name is Hebrew, yet
        // the path is led by the left-to-right mark U+200E.
        QTest::newRow("Hebrew folder in English") << "פלבו › Reports" << false << "\u200E\u2068פלבו\u2069 › \u2068Reports\u2069";
        // The separator is written with one space on each side even when the path came without
        // any.
        QTest::newRow("tight separators") << "a›b" << true << "\u200F\u2068a\u2069 › \u2068b\u2069";
        QTest::newRow("one name") << "2026" << true << "\u200F\u20682026\u2069";
    }
    void folderLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, rtl);
        QFETCH(QString, shown);
        const DriveReports::PathLine path = DriveReports::pathLine(line, rtl);
        QCOMPARE(path.rtl, rtl);
        QCOMPARE(path.text, shown);
    }

    void folderSub_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<std::optional<QString>>("setAt");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("sub");
        QTest::newRow("chosen with date") << "שלי" << std::optional<QString>("2026-03-05T10:00:00Z") << ""
                                          << "נבחרה ב-05/03/2026";
        // An unreadable date keeps the "chosen on" wording with a dash, while an absent date in
        // the next row switches to a phrase without a date.
        QTest::newRow("chosen, date unreadable") << "שלי" << std::optional<QString>("x") << "" << "נבחרה ב-—";
        QTest::newRow("chosen, no date") << "שלי" << std::optional<QString>() << "" << "התיקייה שנבחרה";
        // Any text in the lost field selects this message when there is no folder name; the text
        // itself, here "gone", is not shown.
        QTest::newRow("chosen one lost") << "" << std::optional<QString>() << "gone"
                                         << "התיקייה שנבחרה לא נמצאה, ולכן הקבצים נשמרים כאן";
        QTest::newRow("standard") << "" << std::optional<QString>() << "" << "התיקייה הרגילה, שנוצרה בחיבור";
    }
    void folderSub()
    {
        QFETCH(QString, folderName);
        QFETCH(std::optional<QString>, setAt);
        QFETCH(QString, lost);
        QFETCH(QString, sub);
        DriveStatus st;
        st.folderName = folderName;
        st.folderSetAt = setAt;
        st.folderLost = lost;
        QCOMPARE(DriveReports::folderSub(st), sub);
    }

    void storeAddress_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("WooCommerce: https removed") << "woo" << "https://shop.example.co.il" << "shop.example.co.il";
        QTest::newRow("WooCommerce: http removed") << "woo" << "http://shop.example.co.il/he" << "shop.example.co.il/he";
        QTest::newRow("WooCommerce: a scheme in the middle too") << "woo" << "https://shop.example.co.il/https://x"
                                                                 << "shop.example.co.il/x";
        QTest::newRow("WooCommerce: https first, then http") << "woo" << "hthttps://tp://shop.example.co.il"
                                                             << "shop.example.co.il";
        QTest::newRow("WooCommerce: both, repeated") << "woo" << "http://a/http://b/https://c" << "a/b/c";
        QTest::newRow("WooCommerce: capitals are not the scheme") << "woo" << "HTTPS://Shop.example.co.il"
                                                                  << "HTTPS://Shop.example.co.il";
        QTest::newRow("WooCommerce: no scheme") << "woo" << "shop.example.co.il" << "shop.example.co.il";
        QTest::newRow("WooCommerce: empty") << "woo" << "" << "";
        QTest::newRow("Shopify: the domain as sent") << "shopify" << "gal.myshopify.com" << "gal.myshopify.com";
        // The kind is compared with its case: "Woo" is not "woo", so it falls to the Shopify
        // branch, which returns the value untouched.
        QTest::newRow("another kind is Shopify: nothing removed") << "Woo" << "https://gal.myshopify.com"
                                                                  << "https://gal.myshopify.com";
        // Wix shows no address at all, even though a value was sent.
        QTest::newRow("Wix: none") << "wix" << "site-1" << "";
    }
    void storeAddress()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(StoreTexts::address(kind, value), shown);
    }

    void homeFolder()
    {
        QCOMPARE(DriveReports::homeFolder(QStringLiteral("סטודיו גל"), QStringLiteral("גל בע״מ"), true),
                 QStringLiteral("Pelvo › סטודיו גל"));
        // A name made only of blanks counts as missing, so the second name is used. When both are
        // empty, the last check falls back to the general word for the business, so the path never
        // ends at the separator.
        QCOMPARE(DriveReports::homeFolder(QStringLiteral("  "), QStringLiteral("גל בע״מ"), true), QStringLiteral("Pelvo › גל בע״מ"));
        QCOMPARE(DriveReports::homeFolder(QString(), QString(), false), QStringLiteral("Pelvo › העסק"));
    }
};

PELVO_TEST_APPLESS_MAIN(TestAddonTexts)
#include "tst_addontexts.moc"
