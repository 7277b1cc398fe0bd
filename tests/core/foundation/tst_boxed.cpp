// A member held apart behaves as the std::optional it replaces: copies are
// independent values (a change through one never shows in another), equality
// compares the values, and empty, assigned and emplaced read as they would.

#include "Core/Boxed.h"
#include "tests/TestMain.h"

#include <QString>
#include <QTest>

namespace {

struct Big
{
    QString name;
    int count = 0;
    friend bool operator==(const Big &, const Big &) = default;
};

} // namespace

class TstBoxed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsAnOptional();
    void copiesAreValues();
};

void TstBoxed::readsAsAnOptional()
{
    Boxed<Big> b;
    QVERIFY(!b && !b.has_value());
    QVERIFY(b == Boxed<Big>(std::nullopt));
    b = Big{QStringLiteral("א"), 2};
    QVERIFY(b.has_value());
    QCOMPARE(b->name, QStringLiteral("א"));
    QCOMPARE((*b).count, 2);
    QVERIFY(b != Boxed<Big>());
    QVERIFY(b == Boxed<Big>(Big{QStringLiteral("א"), 2})); // by value, not by holder
    QVERIFY(b != Boxed<Big>(Big{QStringLiteral("א"), 3}));
    b.emplace().count = 5;
    QCOMPARE(b->count, 5);
    QVERIFY(b->name.isEmpty());
    b = std::nullopt;
    QVERIFY(!b);
    b.emplace();
    b.reset();
    QVERIFY(!b);
}

void TstBoxed::copiesAreValues()
{
    Boxed<Big> a(Big{QStringLiteral("a"), 1});
    Boxed<Big> copy = a;
    QVERIFY(copy == a);
    copy->count = 2; // the copy changes alone
    QCOMPARE(a->count, 1);
    QCOMPARE(copy->count, 2);
    (*a).name = QStringLiteral("b"); // and so does the original
    QCOMPARE(copy->name, QStringLiteral("a"));
    const Boxed<Big> kept = a;
    a.emplace(Big{QStringLiteral("c"), 3});
    QCOMPARE(kept->name, QStringLiteral("b"));
    Boxed<Big> alone(Big{QStringLiteral("d"), 4});
    const Big *before = &*alone;
    alone->count = 5; // one holder only: changed where it is
    QCOMPARE(&*alone, before);
}

PELVO_TEST_GUILESS_MAIN(TstBoxed)
#include "tst_boxed.moc"
