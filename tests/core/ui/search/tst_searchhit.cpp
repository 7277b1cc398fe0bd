// The search match of an entry's texts: blank queries and no texts, quote marks
// ignored on both sides, case, the other keyboard layout both ways, a query of
// several words matched whole, and a text found through its translation only.

#include "Core/data/I18n.h"
#include "Core/ui/search/SearchHit.h"
#include "tests/TestMain.h"

#include <QTest>

// Checks searchHit(query, texts) against a table of queries and once more with a translation
// loaded. matches_data fills the rows and matches runs once for each of them, while
// throughTranslation sets up its own case. What the tests share is the language chosen through
// I18n::use, so init sets Hebrew before each run and cleanup sets it again after.
class TestSearchHit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The loader answers nullopt for whatever language it is asked for, so texts are matched as
    // written, with no table behind them.
    void init() { I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); }); }
    void cleanup() { init(); }

    void matches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("hit");
        const QStringList drive{QStringLiteral("Google Drive"), QStringLiteral("הדוחות של כל חודש נשמרים לבד")};
        QTest::newRow("blank query") << "  \n" << drive << false;
        // Once the marks are dropped nothing is left, and an empty rest must count as blank rather
        // than as contained in every text.
        QTest::newRow("quote marks only") << "\"׳" << drive << false;
        QTest::newRow("no texts") << "drive" << QStringList{} << false;
        QTest::newRow("case ignored") << "DRIVE" << drive << true;
        QTest::newRow("in the second text") << "כל חודש" << drive << true;
        // Both words stand in the second text, but as "כל חודש"; the query has to appear in its
        // own order.
        QTest::newRow("words apart do not match") << "חודש כל" << drive << false;
        QTest::newRow("spaces around trimmed") << "  drive " << drive << true;
        // The keys s, u, j, u carry ד, ו, ח, ו, which is found inside "הדוחות".
        QTest::newRow("hebrew typed in the english layout") << "suju" << drive << true; // דוחו
        QTest::newRow("english typed in the hebrew layout") << "גרןהק" << drive << true; // drive
        QTest::newRow("straight quote matches gershayim") << "מע\"מ" << QStringList{QStringLiteral("דוח מע״מ")} << true;
        QTest::newRow("gershayim in the query") << "מע״מ" << QStringList{QStringLiteral("דוח מע\"מ")} << true;
        QTest::newRow("nothing") << "zapier" << drive << false;
    }
    void matches()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, texts);
        QFETCH(bool, hit);
        QCOMPARE(searchHit(query, texts), hit);
    }

    void throughTranslation()
    {
        // Only "en" gets a table, with the single entry שוכרים to Tenants.
        I18n::use(QStringLiteral("en"), [](const QString &lang) {
            return lang == u"en" ? std::optional<QString>(QStringLiteral(R"({"שוכרים":"Tenants"})")) : std::nullopt;
        });
        QVERIFY(searchHit(QStringLiteral("tenant"), {QStringLiteral("שוכרים")}));
        // The source text still answers while English is the language in use.
        QVERIFY(searchHit(QStringLiteral("שוכ"), {QStringLiteral("שוכרים")}));
        QVERIFY(!searchHit(QStringLiteral("landlord"), {QStringLiteral("שוכרים")}));
    }
};

PELVO_TEST_APPLESS_MAIN(TestSearchHit)
#include "tst_searchhit.moc"
