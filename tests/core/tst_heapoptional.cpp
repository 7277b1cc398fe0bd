#include "Core/HeapOptional.h"
#include "Core/HeapPart.h"
#include "tests/TestMain.h"

#include <QString>
#include <QTest>

#include <optional>
#include <utility>

namespace {

using Held = HeapOptional<QString>;

Held heldOf(const std::optional<QString> &value)
{
    return value ? Held(*value) : Held();
}

struct Members
{
    QString text;
    std::optional<int> count;

    bool operator==(const Members &) const = default;
};

using HeldMembers = HeapPart<Members>;

// A part as a record's decoder leaves it: unwritten, or written with these values.
HeldMembers heldMembersOf(bool written, const Members &values)
{
    HeldMembers held;
    if (written)
        held.write() = values;
    return held;
}

} // namespace

// A record's rare part kept on the heap reads, copies and compares as the
// std::optional it stands for; its seldom-written members (HeapPart) as the
// plain members they stand for.
class tst_HeapOptional : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Equality as std::optional's: presence, then the values.
    void equalAsOptionals_data()
    {
        QTest::addColumn<std::optional<QString>>("a");
        QTest::addColumn<std::optional<QString>>("b");
        QTest::newRow("both absent") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("one absent") << std::optional<QString>(QStringLiteral("x")) << std::optional<QString>();
        QTest::newRow("the other absent") << std::optional<QString>() << std::optional<QString>(QStringLiteral("x"));
        QTest::newRow("an empty value is present") << std::optional<QString>(QString()) << std::optional<QString>();
        QTest::newRow("same values") << std::optional<QString>(QStringLiteral("תיק"))
                                     << std::optional<QString>(QStringLiteral("תיק"));
        QTest::newRow("other values") << std::optional<QString>(QStringLiteral("תיק"))
                                      << std::optional<QString>(QStringLiteral("לקוח"));
    }

    void equalAsOptionals()
    {
        QFETCH(std::optional<QString>, a);
        QFETCH(std::optional<QString>, b);
        const Held x = heldOf(a);
        const Held y = heldOf(b);
        QCOMPARE(x == y, a == b);
        QCOMPARE(y == x, b == a);
        QCOMPARE(x.has_value(), a.has_value());
        QCOMPARE(bool(x), a.has_value());
        QCOMPARE(x == std::nullopt, !a.has_value());
        QCOMPARE(x.toOptional(), a);
        if (a)
            QCOMPARE(*x, *a);
    }

    // A copy is a value of its own: changing either leaves the other as it was,
    // and a copied or assigned absent value stays absent.
    void copiesAreValuesOfTheirOwn()
    {
        Held a(QStringLiteral("א"));
        Held b = a;
        QCOMPARE(*b, QStringLiteral("א"));
        b->append(u'ב');
        QCOMPARE(*a, QStringLiteral("א"));
        QCOMPARE(*b, QStringLiteral("אב"));
        a = b;
        *b = QStringLiteral("ג");
        QCOMPARE(*a, QStringLiteral("אב"));
        a = Held();
        QVERIFY(!a);
        b = a;
        QVERIFY(!b);
        Held c(QStringLiteral("ד"));
        const Held &same = c; // through a reference, as a self-assignment in code comes
        c = same;             // a value assigned to itself keeps it
        QCOMPARE(*c, QStringLiteral("ד"));
    }

    // Assignment from a value, emplace, reset and nullopt, and a move that hands
    // the value over.
    void setAndCleared()
    {
        Held a;
        a = QStringLiteral("ערך");
        QCOMPARE(*a, QStringLiteral("ערך"));
        QCOMPARE(a.emplace(3, u'x'), QStringLiteral("xxx"));
        QCOMPARE(*a, QStringLiteral("xxx"));
        Held moved = std::move(a);
        QCOMPARE(*moved, QStringLiteral("xxx"));
        moved = std::nullopt;
        QVERIFY(!moved.has_value());
        moved.emplace(QStringLiteral("שוב"));
        moved.reset();
        QVERIFY(moved == Held());
    }

    // A part: equal when what it reads is equal, whether written or not.
    void equalByWhatIsRead_data()
    {
        QTest::addColumn<bool>("aWritten");
        QTest::addColumn<QString>("aText");
        QTest::addColumn<bool>("bWritten");
        QTest::addColumn<QString>("bText");
        QTest::addColumn<bool>("equal");
        QTest::newRow("both unwritten") << false << QString() << false << QString() << true;
        QTest::newRow("written with the defaults") << true << QString() << false << QString() << true;
        QTest::newRow("the other written with the defaults") << false << QString() << true << QString() << true;
        QTest::newRow("written with a value") << true << QStringLiteral("תיק") << false << QString() << false;
        QTest::newRow("same values") << true << QStringLiteral("תיק") << true << QStringLiteral("תיק") << true;
        QTest::newRow("other values") << true << QStringLiteral("תיק") << true << QStringLiteral("לקוח") << false;
    }

    void equalByWhatIsRead()
    {
        QFETCH(bool, aWritten);
        QFETCH(QString, aText);
        QFETCH(bool, bWritten);
        QFETCH(QString, bText);
        QFETCH(bool, equal);
        const HeldMembers a = heldMembersOf(aWritten, Members{aText, std::nullopt});
        const HeldMembers b = heldMembersOf(bWritten, Members{bText, std::nullopt});
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        QCOMPARE(a.written(), aWritten);
        QCOMPARE(a.get().text, aText);
    }

    // An unwritten part reads as the defaults and is made by its first write; a
    // copy is a value of its own, and a move hands the part over.
    void writtenOnceAndCopied()
    {
        HeldMembers a;
        QVERIFY(!a.written());
        QCOMPARE(a.get(), Members());
        Members &made = a.write();
        made.count = 3;
        QCOMPARE(&a.write(), &made); // the same part, where it was
        HeldMembers b = a;
        b.write().text = QStringLiteral("ב");
        QCOMPARE(a.get().text, QString());
        QCOMPARE(b.get().count, std::optional<int>(3));
        a = b;
        b.write().count = 4;
        QCOMPARE(a.get(), (Members{QStringLiteral("ב"), 3}));
        const HeldMembers &same = a; // through a reference, as a self-assignment in code comes
        a = same;
        QCOMPARE(a.get().text, QStringLiteral("ב"));
        HeldMembers moved = std::move(b);
        QCOMPARE(moved.get().count, std::optional<int>(4));
        a = HeldMembers();
        QVERIFY(!a.written());
        QVERIFY(a == HeldMembers());
    }
};

PELVO_TEST_GUILESS_MAIN(tst_HeapOptional)
#include "tst_heapoptional.moc"
