// What the tax-authority page derives from a consent record: the kind, the status
// box's sub text and explanation, the facts, and which finished page counts as
// the server's return page.

#include "Core/data/I18n.h"
#include "Core/ui/itaconnect/ItaConnectLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace L = ItaConnectLogic;

namespace {

// "c" configured, "n" connected, "w" warn, "x" expired, "s" status present.
std::optional<Consent> consentOf(const QString &flags)
{
    // "-" means no consent was read, unlike an empty string, which would give a Consent with its
    // flags all false.
    if (flags == u"-")
        return std::nullopt;
    Consent c;
    c.configured = flags.contains(u'c');
    c.connected = flags.contains(u'n');
    c.warn = flags.contains(u'w');
    c.expired = flags.contains(u'x');
    if (flags.contains(u's'))
        c.status = QStringLiteral("active");
    // Every consent made here has the same expiry, whatever its flags, and daysLeft is not set;
    // rows that show a date or a number of days rest on both.
    c.expiresAt = QStringLiteral("2026-03-01T10:00:00Z");
    return c;
}

} // namespace

class TstItaConnectLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole class, not per row, so a slot that changes the language has to put
    // Hebrew back itself.
    void initTestCase() { I18n::use(QStringLiteral("he")); }

    void kinds_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("loadError");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sub"); // "" for none
        QTest::addColumn<bool>("why");
        // This row and the next both lack a consent; the error alone turns loading into failed.
        QTest::newRow("loading") << "-" << false << "load" << "בודקים את החיבור…" << false;
        QTest::newRow("failed") << "-" << true << "fail" << "לא הצלחנו לבדוק את החיבור" << true;
        // Configured is weighed first: this consent is connected and has a status, yet without "c"
        // it is not available.
        QTest::newRow("not registered") << "ns" << false << "na" << "החיבור עוד לא זמין" << true;
        QTest::newRow("connected") << "cns" << false << "ok" << "ההרשאה בתוקף עד 01/03/2026" << false;
        // The warning takes precedence over being connected. The 0 days come from daysLeft not
        // being set.
        QTest::newRow("expiring") << "cnws" << false << "soon" << "ההרשאה פגה בעוד 0 ימים" << true;
        QTest::newRow("expired") << "cxs" << false << "expired" << "ההרשאה פגה" << true;
        QTest::newRow("never") << "c" << false << "none" << "" << true;
        // A consent at hand outweighs the error, so the kind is the same as in the row above and
        // not "fail".
        QTest::newRow("error kept over a consent") << "c" << true << "none" << "" << true;
    }
    void kinds()
    {
        QFETCH(QString, flags);
        QFETCH(bool, loadError);
        QFETCH(QString, kind);
        QFETCH(QString, sub);
        QFETCH(bool, why);
        const auto c = consentOf(flags);
        const auto err = loadError ? std::optional<QString>(QStringLiteral("אין חיבור לשרת")) : std::nullopt;
        // A failed QCOMPARE returns at once, so below this line the row's kind equals the computed
        // one and can be passed on to sub and why.
        QCOMPARE(L::kind(c, err), kind);
        // value_or makes a missing sub text and an empty one look the same, so an empty cell does
        // not tell them apart.
        QCOMPARE(L::sub(kind, c).value_or(QString()), sub);
        QCOMPARE(L::why(kind, c, err).has_value(), why);
    }

    void subTexts()
    {
        Consent c = *consentOf(QStringLiteral("cns"));
        // sub words the kind it is given and does not work it out again, so one connected consent
        // serves for "ok" and "soon". With 12 days set, "ok" gains a second part after its date.
        c.daysLeft = 12;
        QCOMPARE(*L::sub(QStringLiteral("ok"), c), QStringLiteral("ההרשאה בתוקף עד 01/03/2026 · עוד 12 ימים"));
        QCOMPARE(*L::sub(QStringLiteral("soon"), c), QStringLiteral("ההרשאה פגה בעוד 12 ימים"));
        // Without an expiry the explanation keeps its sentence and puts a dash where the date
        // goes.
        c.expiresAt.reset();
        QVERIFY(L::why(QStringLiteral("expired"), c, std::nullopt)->startsWith(QStringLiteral("פגה ב־—.")));
        // For "fail" the explanation is the error's own text, and no consent is needed.
        QCOMPARE(*L::why(QStringLiteral("fail"), std::nullopt, QStringLiteral("השרת לא ענה")), QStringLiteral("השרת לא ענה"));
        // The English words are not compared; that no Hebrew letter he is left is enough to show
        // that the text follows the language.
        I18n::use(QStringLiteral("en"), [](const QString &code) { return I18n::bundled(code); });
        QVERIFY(!L::sub(QStringLiteral("expired"), c)->contains(u'ה'));
        // The slots after this one expect Hebrew, such as the words about VAT in facts().
        I18n::use(QStringLiteral("he"));
    }

    void facts()
    {
        QCOMPARE(L::taxIdText(QStringLiteral("   ")), QStringLiteral("—"));
        QCOMPARE(L::taxIdText(std::nullopt), QStringLiteral("—"));
        QCOMPARE(L::taxIdText(QStringLiteral("514567890")), QStringLiteral("514567890"));
        QCOMPARE(L::thresholdText(std::nullopt), QStringLiteral("—"));
        const QString t = L::thresholdText(Decimal::strict(u"10000"));
        // U+2066 opens a left-to-right isolate, which keeps the amount in its own order inside the
        // right-to-left line.
        QVERIFY(t.startsWith(QStringLiteral("\u2066")));
        QVERIFY(t.contains(QStringLiteral("10,000")));
        QVERIFY(t.endsWith(QStringLiteral("לפני מע״מ")));
        QCOMPARE(L::checkedText(LocalDate(2026, 2, 3)), QStringLiteral("03/02/2026"));
        QCOMPARE(L::checkedText(std::nullopt), QStringLiteral("—"));
    }

    void callbacks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("counts");
        // The query after the path does not stop the page from counting.
        QTest::newRow("callback") << "https://app.example/api/ita/callback?r=1" << true;
        QTest::newRow("authority") << "https://www.gov.il/consent" << false;
        QTest::newRow("other host") << "https://evil.example/api/ita/callback" << false;
        // This address begins with the whole server address as text, so a plain prefix comparison
        // would accept it; the host has to match to its end.
        QTest::newRow("prefix host") << "https://app.example.evil/api/ita/callback" << false;
    }
    void callbacks()
    {
        QFETCH(QString, address);
        QFETCH(bool, counts);
        QCOMPARE(L::isCallback(address, QStringLiteral("https://app.example")), counts);
        // No address at all is not a return page. This does not depend on the row and is simply
        // checked again with each.
        QVERIFY(!L::isCallback(std::nullopt, QStringLiteral("https://app.example")));
    }
};

PELVO_TEST_APPLESS_MAIN(TstItaConnectLogic)
#include "tst_itaconnectlogic.moc"
