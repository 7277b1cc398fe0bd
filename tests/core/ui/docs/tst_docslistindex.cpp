// The documents list's kept texts give the rows the direct filter gives, for
// every search text and filter, on one day and after the day moves on, whether
// the list made them itself or took them made in the thread pool; texts made
// from a list replaced meanwhile are not taken.

#include "core/data/records/DocFixtures.h"

#include "Core/LocalDate.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocsListIndex.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/home/DocMoney.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

QList<Doc> indexFixture()
{
    const QList<QByteArray> jsons = {
        // Late on the first day: due in February.
        R"({"id":"late","type":"tax_invoice","status":"issued","clientName":"כהן שיווק","numberText":"INV-1001","title":"Website","typeName":"חשבונית מס","items":["עיצוב לוגו","Hosting"],"total":"1234.50","issueDate":"2026-01-20","dueDate":"2026-02-19","paymentMethods":["bank"]})",
        // Part-paid, due between the two days: open on the first, late on the second.
        R"({"id":"part","type":"tax_invoice","status":"issued","clientName":"Acme Ltd","numberText":"1002","title":"WEB shop","typeName":"חשבונית מס","total":"12000","paidTotal":"5000","issueDate":"2026-03-01","dueDate":"2026-03-31","paymentMethods":["credit"]})",
        R"({"id":"credit","type":"credit_invoice","status":"issued","clientName":"ACME LTD","numberText":"1003","typeName":"חשבונית זיכוי","total":"1234.5","issueDate":"2026-03-15"})",
        R"({"id":"draft","type":"tax_invoice","status":"draft","clientName":"לוי ובניו","typeName":"חשבונית מס","items":["ייעוץ עסקי - שעה"],"total":"-99.99","issueDate":"2025-12-31"})",
        R"({"id":"receipt","type":"receipt","status":"issued","clientName":"סטודיו תמר","numberText":"R-7","typeName":"קבלה","paidTotal":"12000","issueDate":"2025-03-15","paymentMethods":["cash","bank"]})",
        R"({"id":"proforma","type":"proforma","status":"issued","clientName":"Acme Ltd","typeName":"חשבון עסקה","total":"450","issueDate":"2026-03-14","dueDate":"2026-04-13","allocationState":"pending"})",
        R"({"id":"void","type":"tax_receipt","status":"void","clientName":"מוסך הצפון","numberText":"1004","typeName":"חשבונית מס קבלה","total":"80","paidTotal":"80","issueDate":"2026-02-02"})",
        R"({"id":"cancelled","type":"receipt","status":"cancelled","clientName":"כהן שיווק","typeName":"קבלה","paidTotal":"300","issueDate":"2026-02-03"})",
        R"({"id":"undated","type":"quote","status":"issued","clientName":"Acme Ltd","typeName":"הצעת מחיר","total":"0"})",
        // Open in dollars at its own rate, due long after both days.
        R"({"id":"dollars","type":"tax_invoice","status":"issued","clientName":"Acme Ltd","typeName":"חשבונית מס","total":"10","paidTotal":"4","currency":"USD","currencyRate":"3.5","issueDate":"2026-3","dueDate":"2027-01-01"})",
    };
    QList<Doc> docs;
    for (const QByteArray &j : jsons)
        docs.append(Doc::of(parseObj(j)));
    return docs;
}

// Every search text, status and narrowing over `index` against the direct filter
// over `docs`, on the first day and 40 days on: the status keys follow the day.
void compareWithDirect(const DocsListIndex &index, const QList<Doc> &docs)
{
    const QStringList queries = {
        QString(), QStringLiteral("  "), QStringLiteral("כהן"), QStringLiteral("fvi") /* כהן typed in English */,
        QStringLiteral("ACME"), QStringLiteral("acme ltd"), QStringLiteral("web"), QStringLiteral("inv-10"),
        QStringLiteral("לוגו"), QStringLiteral("חשבונית"), QStringLiteral("1,234"), QStringLiteral("₪12,000"),
        QStringLiteral("1234.50"), QStringLiteral("99.99"), QStringLiteral("-1234"), QStringLiteral("15/03"),
        QStringLiteral("15.03.2026"), QStringLiteral("15-03"), QStringLiteral("2025"), QStringLiteral("5/0"),
        QStringLiteral("x"), QStringLiteral("zzq"),
        // Text holding the fields' gap is never found across two fields.
        QStringLiteral("ltd") + QChar(u'\0') + QStringLiteral("web"), QStringLiteral("website") + QChar(u'\0')};
    const QList<QSet<QString>> statuses = {{},
                                           {QStringLiteral("open")},
                                           {QStringLiteral("late")},
                                           {QStringLiteral("closed")},
                                           {QStringLiteral("waiting"), QStringLiteral("cancelled")},
                                           {QStringLiteral("open"), QStringLiteral("nonsense")}};
    struct Narrow
    {
        QSet<QString> types;
        QString period;
        QString method;
        std::optional<Decimal> min;
        std::optional<Decimal> max;
    };
    const QList<Narrow> narrows = {
        {},
        {{QStringLiteral("tax_invoice"), QStringLiteral("receipt")}, {}, {}, {}, {}},
        {{}, QStringLiteral("y0"), {}, {}, {}},
        {{}, QStringLiteral("30d"), QStringLiteral("bank"), {}, {}},
        {{}, {}, {}, dec("450"), dec("1234.50")},
        {{}, QStringLiteral("y1"), {}, {}, dec("100")},
    };
    int compared = 0;
    int cases = 0;
    for (const QDate day : {QDate(2026, 3, 15), QDate(2026, 4, 24)}) {
        pinCurrentInstant(QDateTime(day, QTime(10, 0), Qt::UTC));
        for (const QString &query : queries) {
            for (const QSet<QString> &status : statuses) {
                for (const Narrow &n : narrows) {
                    const std::optional<DocPeriod> period = docPeriodRange(n.period, QString(), QString());
                    const QList<qsizetype> direct =
                        filterDocIndexes(docs, n.types, status, query, period, n.method, n.min, n.max);
                    const QList<qsizetype> kept = index.filter(n.types, status, query, period, n.method, n.min, n.max);
                    const QString what = day.toString(Qt::ISODate) + u" [" + query + u"] "
                                         + QStringList(status.cbegin(), status.cend()).join(u',') + u' ' + n.period
                                         + u' ' + n.method;
                    QVERIFY2(kept == direct, qPrintable(what));
                    compared += !direct.isEmpty();
                    ++cases;
                }
            }
        }
    }
    // Equal answers are not all empty ones: more than a quarter of the cases find documents.
    QVERIFY(compared * 4 > cases);
}

// Each document's amount in shekels, its open amount in shekels and its month
// in `index` are the ones worked out directly from `list`, and so are the whole
// list's sums, as the table's status line and panel add them up.
void figuresAreTheDirectOnes(const DocsListIndex &index, const QList<Doc> &list, const QString &what)
{
    QCOMPARE(index.docs().size(), list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Doc &d = list.at(i);
        const QString at = what + u' ' + d.id;
        const Decimal shown = shownTotal(d);
        QVERIFY2(index.shown(i) == shown, qPrintable(at));
        QVERIFY2(index.shekels(i) == (d.currency == u"ILS" ? shown : shown * d.rare().currencyRate), qPrintable(at));
        QVERIFY2(index.openShekels(i) == openShekels(d), qPrintable(at));
        QVERIFY2(index.month(i) == d.issueDate.value_or(QString()).left(7), qPrintable(at));
    }
    // The whole list's sums, as the table's status line and panel add them up.
    Decimal sum;
    qsizetype open = 0;
    Decimal openSum;
    for (const Doc &d : list) {
        const Decimal shown = shownTotal(d);
        sum += d.currency == u"ILS" ? shown : shown * d.rare().currencyRate;
        if (const std::optional<Decimal> left = openShekels(d)) {
            ++open;
            openSum += *left;
        }
    }
    QVERIFY2(index.sums().shekels == sum, qPrintable(what));
    QVERIFY2(index.sums().open == open, qPrintable(what));
    QVERIFY2(index.sums().openShekels == openSum, qPrintable(what));
}

// What a first search makes of `docs`, made as the list's screen makes it: in
// the thread pool, on `day`, apart from the list's index.
DocsListIndex::Prepared madeInPool(const QList<Doc> &docs, const LocalDate &day)
{
    auto making = Async::runInPool([docs, day] {
        DocsListIndex::Prepared made(docs);
        made.prepare(day);
        return made;
    });
    return Async::waitFor(std::move(making));
}

} // namespace

class TestDocsListIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { pinCurrentInstant(std::nullopt); }
    void keptRowsAreTheDirectOnes();
    void rowsMadeInThePoolAreTheDirectOnes();
    void keptFiguresAreTheDirectOnes();
    void longListFiguresMadeInParts();
};

// Each document's amount in shekels, its open amount in shekels and its month,
// kept for the list's sums and groups, are the ones worked out directly, in an
// index made here or in the pool; an index of a list with other amounts and
// dates gives that list's.
void TestDocsListIndex::keptFiguresAreTheDirectOnes()
{
    const QList<Doc> docs = indexFixture();
    QList<Doc> other = docs;
    for (Doc &d : other) {
        d.total = d.total + dec("7");
        d.paidTotal = Decimal();
        d.rareToWrite().currencyRate = dec("2");
        d.issueDate = d.issueDate ? std::optional<QString>(QStringLiteral("2024-11-30")) : std::optional<QString>(QStringLiteral("2026-05-01"));
    }
    figuresAreTheDirectOnes(DocsListIndex(docs), docs, QStringLiteral("made here"));
    auto making = Async::runInPool([docs] {
        DocsListIndex made(docs);
        made.prepare(LocalDate(2026, 3, 15));
        return made;
    });
    figuresAreTheDirectOnes(Async::waitFor(std::move(making)), docs, QStringLiteral("made in the pool"));
    figuresAreTheDirectOnes(DocsListIndex(other), other, QStringLiteral("another list"));
    // The figures are not all alike: dollars, a credit, open ones and no date among them.
    QCOMPARE(DocsListIndex(docs).shekels(9), dec("35"));
    QCOMPARE(DocsListIndex(docs).openShekels(9), std::optional<Decimal>(dec("21")));
    QCOMPARE(DocsListIndex(docs).month(9), QStringLiteral("2026-3"));
    QCOMPARE(DocsListIndex(docs).month(8), QString());
}

// A long list's figures, worked out in parts on the pool's threads as where its
// answer is decoded, are each document's own and in its place, its months
// numbered alike whichever part met them first, and its sums those of the list
// in order; the index made in one piece gives the same.
void TestDocsListIndex::longListFiguresMadeInParts()
{
    const QList<Doc> kinds = indexFixture();
    QList<Doc> docs;
    for (int i = 0; i < 4800; ++i) {
        Doc d = kinds.at(i % kinds.size());
        d.id = u'd' + QString::number(i);
        d.total = d.total + Decimal(i % 97);
        // Months out of order and back again across the parts, some documents undated.
        if (i % 50 == 7)
            d.issueDate.reset();
        else
            d.issueDate = QStringLiteral("20%1-%2-11").arg(24 + (i * 7) % 3).arg(1 + (i * 5) % 12, 2, 10, QChar(u'0'));
        if (i % 9 == 4) {
            d.currency = QStringLiteral("EUR");
            d.rareToWrite().currencyRate = dec("3.9");
        }
        docs.append(d);
    }
    const Spread::Allowed spread; // as in the pool job that decodes a long answer
    if (Spread::parts(docs.size(), 1000) < 2)
        QSKIP("the pool has one thread here: no parts");
    const DocsListIndex inParts(docs);
    figuresAreTheDirectOnes(inParts, docs, QStringLiteral("in parts"));
    if (QTest::currentTestFailed())
        return;
    auto whole = Async::runInPool([docs] { return DocsListIndex(docs); }); // no spreading there
    const DocsListIndex one = Async::waitFor(std::move(whole));
    for (qsizetype i = 0; i < docs.size(); ++i) {
        QVERIFY2(inParts.shekels(i) == one.shekels(i) && inParts.openShekels(i) == one.openShekels(i)
                     && inParts.month(i) == one.month(i),
                 qPrintable(docs.at(i).id));
    }
    QCOMPARE(inParts.sums().shekels, one.sums().shekels);
    QCOMPARE(inParts.sums().open, one.sums().open);
    QCOMPARE(inParts.sums().openShekels, one.sums().openShekels);
    // Not all alike: open documents, foreign ones and every month among them.
    QVERIFY(inParts.sums().open > 1000);
    QCOMPARE(inParts.month(7), QString());
    QCOMPARE(inParts.month(4799), QStringLiteral("2026-08"));
}

void TestDocsListIndex::keptRowsAreTheDirectOnes()
{
    const QList<Doc> docs = indexFixture();
    const DocsListIndex index(docs);
    compareWithDirect(index, docs);
    if (QTest::currentTestFailed())
        return;
    // The day moving on turns the part-paid invoice and the proforma late.
    QCOMPARE(index.filter({}, {QStringLiteral("late")}, QString(), std::nullopt, QString(), std::nullopt, std::nullopt),
             (QList<qsizetype>{0, 1, 5}));
    QCOMPARE(index.shown(2), dec("-1234.5"));
}

void TestDocsListIndex::rowsMadeInThePoolAreTheDirectOnes()
{
    const QDateTime first(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);
    pinCurrentInstant(first);
    const QList<Doc> docs = indexFixture();
    const LocalDate day = israelToday();

    // Taken by the list it was made from, before any search: the rows are the
    // direct ones, and 40 days on the status keys are made again for that day.
    DocsListIndex shown(docs);
    QVERIFY(!shown.textsMade());
    QVERIFY(shown.adopt(madeInPool(docs, day)));
    QVERIFY(shown.textsMade());
    compareWithDirect(shown, docs);
    if (QTest::currentTestFailed())
        return;
    pinCurrentInstant(first);

    // The list replaced while its texts were made: a list of other documents,
    // and one of equal documents that are not the same, take nothing and keep
    // giving their own rows. The first client renamed: texts of the old list
    // would still find it.
    QList<Doc> renamed = docs;
    renamed[0].clientName = QStringLiteral("Zeta");
    QList<Doc> equal = docs;
    equal.detach();
    for (const QList<Doc> &now : {renamed, equal}) {
        DocsListIndex replaced(now);
        QVERIFY(!replaced.adopt(madeInPool(docs, day)));
        QVERIFY(!replaced.textsMade());
        compareWithDirect(replaced, now);
        if (QTest::currentTestFailed())
            return;
        pinCurrentInstant(first);
    }
}

PELVO_TEST_GUILESS_MAIN(TestDocsListIndex)
#include "tst_docslistindex.moc"
