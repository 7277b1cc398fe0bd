// The business settings page's rules: the trading names' sub-line, the leave
// sheet's title and who may leave, the licensed-dealer row and the dialog's first
// date, the new business's number, and the activity's limit.

#include "Core/data/I18n.h"
#include "Core/ui/settings/BusinessSettingsLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace S = BusinessSettingsLogic;

namespace {

// Checks the pure rules of BusinessSettingsLogic on small records built in place, with no app or
// server. Some rules run through data tables and others change one record step by step, so the
// order of lines within those tests matters. The helper here makes a member with just a role and a
// status, the two values the leaving rule is tried with.
Member member(const QString &role, const QString &status)
{
    Member m;
    m.roleKey = role;
    m.status = status;
    return m;
}

} // namespace

class TstBusinessSettingsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for all tests, since the expected texts are Hebrew.
    void initTestCase() { I18n::use(QStringLiteral("he")); }

    void namesSub()
    {
        QCOMPARE(S::namesSub(std::nullopt), QStringLiteral("כמה שמות על מספר עוסק אחד"));
        Business b;
        QCOMPARE(S::namesSub(b), QStringLiteral("כמה שמות על מספר עוסק אחד"));
        BrandName hidden;
        hidden.hidden = true;
        // A hidden name does not count: with only this one the line reads as if there were none.
        b.names = {hidden};
        QCOMPARE(S::namesSub(b), QStringLiteral("כמה שמות על מספר עוסק אחד"));
        // The list now has two entries but one visible, which gives the singular text; the next
        // one makes three entries and the text says 2.
        b.names.append(BrandName());
        QCOMPARE(S::namesSub(b), QStringLiteral("שם נוסף אחד"));
        b.names.append(BrandName());
        QCOMPARE(S::namesSub(b), QStringLiteral("2 שמות נוספים"));
    }

    void leaveTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("hebrew name") << "סטודיו גל" << "he" << "לצאת מסטודיו גל?";
        // A Hebrew name takes the prefix directly, while a Latin letter or a digit gets a hyphen
        // between.
        QTest::newRow("latin name") << "Gal Studio" << "he" << "לצאת מ-Gal Studio?";
        QTest::newRow("digit") << "3D" << "he" << "לצאת מ-3D?";
        QTest::newRow("empty") << "" << "he" << "לצאת מ?";
    }
    void leaveTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QCOMPARE(S::leaveTitle(name, lang), title);
    }

    void whoMayLeave_data()
    {
        QTest::addColumn<QList<Member>>("members");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("only owner") << QList<Member>{member("owner", "active"), member("partner", "active")} << false;
        // A suspended second owner still counts as an owner who remains; a disabled one, in the
        // next row, does not.
        QTest::newRow("two owners") << QList<Member>{member("owner", "active"), member("owner", "suspended")} << true;
        QTest::newRow("other owner disabled") << QList<Member>{member("owner", "active"), member("owner", "disabled")} << false;
    }
    void whoMayLeave()
    {
        QFETCH(QList<Member>, members);
        QFETCH(bool, allowed);
        QCOMPARE(S::ownersAllowLeaving(members), allowed);
    }

    void owner()
    {
        Business b;
        b.id = QStringLiteral("b1");
        BusinessRef mine{QStringLiteral("b1"), {}, {}, {}, QStringLiteral("owner"), {}};
        BusinessRef other{QStringLiteral("b2"), {}, {}, {}, QStringLiteral("owner"), {}};
        // The match is by id, not by position: the business's own entry stands second here.
        QVERIFY(S::isOwner(b, {other, mine}));
        mine.roleKey = QStringLiteral("partner");
        QVERIFY(!S::isOwner(b, {mine}));
        // Owning another business gives no ownership of this one.
        QVERIFY(!S::isOwner(b, {other}));
        QVERIFY(!S::isOwner(std::nullopt, {mine}));
    }

    void licensedRow()
    {
        Business b;
        b.entityType = QStringLiteral("osek_patur");
        QVERIFY(S::showLicensed(b, true));
        QVERIFY(!S::showLicensed(b, false));
        // Pending details hide the row even though the type and the flag would show it.
        b.detailsPending = true;
        QVERIFY(!S::showLicensed(b, true));
        b.detailsPending = false;
        b.entityType = QStringLiteral("osek_murshe");
        QVERIFY(!S::showLicensed(b, true));
        QCOMPARE(S::licensedSub(QStringLiteral("2025-03-01")), QStringLiteral("המעבר נקבע ל-01/03/2025. אפשר לשנות את התאריך."));
        // An unreadable stored date leaves a dash in the sentence rather than the raw text.
        QCOMPARE(S::licensedSub(QStringLiteral("later")), QStringLiteral("המעבר נקבע ל-—. אפשר לשנות את התאריך."));
        QCOMPARE(S::licensedSub(std::nullopt), QStringLiteral("ממשיכים באותו עסק מתאריך שבוחרים. מה שכבר הופק נשאר כמו שהוא."));
    }

    void licensedStart_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for none
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("start");
        QTest::newRow("stored") << "2025-03-01" << "2025-01-10" << "2025-03-01";
        // Without a stored date the start is the first of the next month: 31 January gives 1
        // February, and December rolls into the next year.
        QTest::newRow("end of January") << "-" << "2025-01-31" << "2025-02-01";
        QTest::newRow("December") << "-" << "2025-12-15" << "2026-01-01";
        // Unreadable text counts as no stored date, so 30 June gives 1 July.
        QTest::newRow("unreadable stored") << "soon" << "2025-06-30" << "2025-07-01";
    }
    void licensedStart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, today);
        QFETCH(QString, start);
        const auto from = stored == u"-" ? std::nullopt : std::optional<QString>(stored);
        // Reading today without a check is fine only because each row holds a valid date.
        QCOMPARE(S::isoDay(S::licensedStart(from, *LocalDate::parseOrNull(today))), start);
        QCOMPARE(S::shownDay(LocalDate(2025, 4, 5)), QStringLiteral("05/04/2025"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("dashes and spaces") << "51-234 567/8" << "512345678";
        QTest::newRow("no digits") << "---" << "";
        // Digits are told by Unicode, not just 0 to 9, and are passed on as typed without
        // conversion.
        QTest::newRow("arabic-indic digits") << "٥١٢" << "٥١٢";
        QTest::newRow("letters") << "A1b2" << "12";
    }
    void numbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(S::numberOnly(typed), sent);
    }

    void activity()
    {
        // The limit is 200 UTF-16 units, which is what QString::size counts.
        QCOMPARE(S::activityCut(QString(250, u'א')).size(), 200);
        // 199 letters and an emoji of two units make 201. A cut at 200 would keep half of the
        // emoji's surrogate pair, so the whole emoji is dropped and 199 remain.
        QString pairs = QString(199, u'a') + QString::fromUcs4(U"😀");
        QCOMPARE(S::activityCut(pairs).size(), 199);
        QCOMPARE(S::activityCut(QStringLiteral("קצר")), QStringLiteral("קצר"));
    }
};

PELVO_TEST_APPLESS_MAIN(TstBusinessSettingsLogic)
#include "tst_businesssettingslogic.moc"
