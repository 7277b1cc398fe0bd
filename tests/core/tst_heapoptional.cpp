#include "Core/HeapOptional.h"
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

} // namespace

// A record's rare part kept on the heap reads, copies and compares as the
// std::optional it stands for.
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
};

PELVO_TEST_GUILESS_MAIN(tst_HeapOptional)
#include "tst_heapoptional.moc"
