#include "Core/data/ClientNameOrder.h"
#include "tests/TestMain.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

using NamesEdit = std::function<void(QStringList &)>;

// A long list's names, in no order: Hebrew and Latin, some alike but for case or
// a final letter, a few repeated.
QStringList longNames()
{
    const QStringList words = {u"כהן"_s, u"לוי ובניו"_s, u"acme"_s, u"Acme"_s, u"מוסך הצפון"_s, u"סטודיו תמר"_s,
                               u"אבו חמיד"_s, u"ברק הנדסה"_s, u"דגן מאפייה"_s, u"שמך"_s, u"שמכ"_s, u"Zeta"_s};
    QStringList out;
    for (int i = 0; i < 1200; ++i)
        out.append(words.at(i % words.size()) + u' ' + QString::number((i * 7919) % 997));
    return out;
}

// The order as a plain stable sort by the collator's comparison gives it.
std::vector<qsizetype> collatorOrder(const QStringList &names)
{
    const QCollator collator{QLocale(u"he"_s)};
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return collator.compare(names.at(a), names.at(b)) < 0; });
    return order;
}

} // namespace

Q_DECLARE_METATYPE(NamesEdit)

class tst_ClientNameOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void afterAnotherOrder_data();
    void afterAnotherOrder();
};

// A list put in order after another one was: the order is the second list's own,
// whatever the first one's names and places were.
void tst_ClientNameOrder::afterAnotherOrder_data()
{
    QTest::addColumn<NamesEdit>("first");  // the list ordered before, from the long list
    QTest::addColumn<NamesEdit>("second"); // the list ordered then, from the long list
    const NamesEdit same = [](QStringList &) {};
    QTest::newRow("the same names again") << same << same;
    QTest::newRow("one name changed in its place") << same << NamesEdit([](QStringList &n) { n[700] = u"אאא"_s; });
    QTest::newRow("two names swapped") << same << NamesEdit([](QStringList &n) { n.swapItemsAt(3, 900); });
    QTest::newRow("a name differing by its case only")
        << same << NamesEdit([](QStringList &n) { n[2] = n[2].toUpper(); });
    QTest::newRow("one more at the end") << same << NamesEdit([](QStringList &n) { n.append(u"א"_s); });
    QTest::newRow("the last one gone") << same << NamesEdit([](QStringList &n) { n.removeLast(); });
    QTest::newRow("the first one gone") << same << NamesEdit([](QStringList &n) { n.removeFirst(); });
    QTest::newRow("reversed") << same << NamesEdit([](QStringList &n) { std::reverse(n.begin(), n.end()); });
    QTest::newRow("after a short list") << NamesEdit([](QStringList &n) { n = n.mid(0, 20); }) << same;
    QTest::newRow("a short list after a long one") << same << NamesEdit([](QStringList &n) { n = n.mid(5, 20); });
    QTest::newRow("after the same names with one changed")
        << NamesEdit([](QStringList &n) { n[10] = u"zzz"_s; }) << same;
}

void tst_ClientNameOrder::afterAnotherOrder()
{
    QFETCH(NamesEdit, first);
    QFETCH(NamesEdit, second);
    QStringList before = longNames();
    first(before);
    QCOMPARE(nameOrder(before), collatorOrder(before));
    QStringList names = longNames();
    second(names);
    QCOMPARE(nameOrder(names), collatorOrder(names));
    // Once more, as a list read again gives it.
    QCOMPARE(nameOrder(names), collatorOrder(names));
    // And as a decode that frees what the ordering leaves once its rows are made
    // asks for it: the same order, whatever the ordering before kept or left.
    std::vector<std::shared_ptr<const void>> spent;
    QCOMPARE(nameOrder(before, &spent), collatorOrder(before));
    QCOMPARE(nameOrder(names, &spent), collatorOrder(names));
    QCOMPARE(nameOrder(names, &spent), collatorOrder(names));
}

PELVO_TEST_GUILESS_MAIN(tst_ClientNameOrder)
#include "tst_clientnameorder.moc"
