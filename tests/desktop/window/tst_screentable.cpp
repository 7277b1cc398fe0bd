#include "Desktop/Window/MScreenPlaceholder.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MScreen.h"
#include "tests/TestMain.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QVariant>

using K = MScreen::Kind;
using P = MScreen::Payload;

// What every row of the screen table must satisfy, whatever it says: a new row
// that breaks one fails here rather than on screen. The rows' own values are
// checked where the screens are (tst_screens, tst_screenswitch).
class TestScreenTable : public QObject
{
    Q_OBJECT

    // Two screens of a case with different payloads (equal when it carries none).
    static MScreen first(K kind) { return MScreen::of(kind, QStringLiteral("a1"), QStringLiteral("m1"), 2024); }
    static MScreen second(K kind) { return MScreen::of(kind, QStringLiteral("b2"), QStringLiteral("m2"), 2025); }

    // A text payload as the test reads it: quoted, or "none" when absent.
    static QString shown(const std::optional<QString> &text)
    {
        return text ? QString(u'"' + *text + u'"') : QStringLiteral("none");
    }

    static void everyKind()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < MScreen::KIND_COUNT; ++i)
            QTest::newRow(qPrintable(MScreen::caseName(K(i)))) << i;
    }

private Q_SLOTS:
    // One row per case: its name is an identifier that no other row has, and the
    // stand-in page describes the case by that name.
    void namesAreUnique()
    {
        static const QRegularExpression identifier(QStringLiteral("^[a-z][A-Za-z0-9]*$"));
        QSet<QString> names;
        for (int i = 0; i < MScreen::KIND_COUNT; ++i) {
            const QString name = MScreen::caseName(K(i));
            QVERIFY2(identifier.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            QVERIFY(MScreenPlaceholder::describe(K(i)).startsWith(name));
        }
        QCOMPARE(names.size(), MScreen::KIND_COUNT);
    }

    // Whatever a case carries comes back out unchanged, sets two routes apart (in
    // equality, hash and description) and survives a trip through QVariant, the way
    // routes travel in signals and test tables; whatever it does not carry is dropped.
    void payloadsRoundTrip_data() { everyKind(); }
    void payloadsRoundTrip()
    {
        QFETCH(int, kind);
        const K k = K(kind);
        const MScreen a = first(k);
        const MScreen b = second(k);
        QCOMPARE(a.kind(), k);
        QCOMPARE(QVariant::fromValue(a).value<MScreen>(), a);
        const QString described = MScreenPlaceholder::describe(a);
        switch (MScreen::payload(k)) {
        case P::none:
            QCOMPARE(a, MScreen(k));
            QCOMPARE(a, b);
            QCOMPARE(shown(a.text()), QStringLiteral("none"));
            QCOMPARE(described, MScreen::caseName(k));
            break;
        case P::text:
            QCOMPARE(shown(a.text()), QStringLiteral("\"a1\""));
            QCOMPARE(shown(MScreen(k).text()), QStringLiteral("\"\"")); // present, empty
            QCOMPARE(MScreen::of(k, std::nullopt), MScreen(k));
            QVERIFY(described.contains(u"\"a1\""));
            break;
        case P::optionalText:
            QCOMPARE(shown(a.text()), QStringLiteral("\"a1\""));
            QCOMPARE(shown(MScreen(k).text()), QStringLiteral("none"));
            QCOMPARE(MScreen::of(k, std::nullopt), MScreen(k));
            QVERIFY(MScreen::of(k, QString()) != MScreen(k)); // an empty text is not absent
            QVERIFY(described.contains(u"\"a1\""));
            break;
        case P::twoTexts:
            QCOMPARE(shown(a.text()), QStringLiteral("\"a1\""));
            QCOMPARE(a.month(), QStringLiteral("m1"));
            QVERIFY(MScreen::of(k, QStringLiteral("a1"), QStringLiteral("m2")) != a);
            QVERIFY(described.contains(u"\"a1\"") && described.contains(u"\"m1\""));
            break;
        case P::year:
            QCOMPARE(a.year(), 2024);
            QCOMPARE(MScreen(k).year(), 0);
            QCOMPARE(shown(a.text()), QStringLiteral("none"));
            QVERIFY(described.contains(u"2024"));
            break;
        }
        if (MScreen::payload(k) != P::none) {
            QVERIFY(a != b);
            QVERIFY(a != MScreen(k));
            QVERIFY(qHash(a, 7) != qHash(b, 7));
            QVERIFY(described != MScreenPlaceholder::describe(b));
        }
        if (MScreen::payload(k) != P::twoTexts)
            QCOMPARE(a.month(), QString());
        if (MScreen::payload(k) != P::year)
            QCOMPARE(a.year(), 0);
    }

    // Every route has a Hebrew title, a new record's form as much as any other.
    void titlesAreHebrew_data() { everyKind(); }
    void titlesAreHebrew()
    {
        QFETCH(int, kind);
        static const QRegularExpression hebrew(QStringLiteral("[\u05D0-\u05EA]"));
        for (const MScreen &s : {MScreen(K(kind)), first(K(kind))})
            QVERIFY2(hebrew.match(s.title()).hasMatch(), qPrintable(s.title()));
    }

    // Every route lights a side-navigation key. A case without payload has a plain
    // key; a key that follows the payload carries it, so two records never light the
    // same item by accident.
    void navKeysAreValid_data() { everyKind(); }
    void navKeysAreValid()
    {
        QFETCH(int, kind);
        const K k = K(kind);
        static const QRegularExpression plain(QStringLiteral("^[a-z][A-Za-z]*(:[a-z]+)?$"));
        QVERIFY(!MScreen(k).navKey().isEmpty());
        QVERIFY(!first(k).navKey().isEmpty());
        if (MScreen::payload(k) == P::none)
            QVERIFY2(plain.match(MScreen(k).navKey()).hasMatch(), qPrintable(MScreen(k).navKey()));
        if (first(k).navKey() != second(k).navKey())
            QVERIFY2(first(k).navKey().contains(u"a1"), qPrintable(first(k).navKey()));
    }

    // Every route names its screen class; only a payload sets apart screens of one
    // case, and distinct payloads never share an identity.
    void screensAndIdentities_data() { everyKind(); }
    void screensAndIdentities()
    {
        QFETCH(int, kind);
        const K k = K(kind);
        static const QRegularExpression className(QStringLiteral("^M[A-Z][A-Za-z]*$"));
        for (const MScreen &s : {MScreen(k), first(k), second(k)})
            QVERIFY2(className.match(MScreenView::screenName(s)).hasMatch(), qPrintable(MScreenView::screenName(s)));
        if (MScreen::payload(k) == P::none)
            QCOMPARE(MScreenView::identityKey(MScreen(k)), QString());
        const QString a = MScreenView::identityKey(first(k));
        if (!a.isEmpty())
            QVERIFY(a != MScreenView::identityKey(second(k)));
    }
};

PELVO_TEST_APPLESS_MAIN(TestScreenTable)
#include "tst_screentable.moc"
