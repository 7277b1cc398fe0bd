/*
 * Checks how a CashFilter becomes a query string and a pair of optional days. Each _data function
 * fills a table, and Qt Test runs the slot of the same name once per row. The query rows are all
 * judged against 17 May 2024, while the range rows bring their own day so that month ends can be
 * tried. The day is passed in as an argument, so the expected texts hold whenever the tests run.
 */
#include "Core/data/records/CashFilter.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

// Qt Test keeps column values in a QVariant, so the filter must be a known metatype before it can
// be a column.
Q_DECLARE_METATYPE(CashFilter)

class TestBankFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void query_data();
    void query();
    void ranges_data();
    void ranges();
};

static CashFilter period(const char *p)
{
    CashFilter f;
    f.period = p;
    return f;
}

void TestBankFilter::query_data()
{
    QTest::addColumn<CashFilter>("filter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all, nothing else") << period("all") << "";
    QTest::newRow("month") << period("month") << "from=2024-05-01";
    QTest::newRow("year") << period("year") << "from=2024-01-01";
    // Month counts keep the day of the month (17 May back to 17 November), while "month" and
    // "year" go to the first day.
    QTest::newRow("six months") << period("6m") << "from=2023-11-17";
    QTest::newRow("twelve months") << period("12m") << "from=2023-05-17";
    QTest::newRow("other: three months") << period("3m") << "from=2024-02-17";
    // An empty period takes the same three-month default as a name the filter does not single out.
    QTest::newRow("empty period: three months") << period("") << "from=2024-02-17";

    CashFilter range = period("range");
    range.from = "2024-01-05";
    QTest::newRow("range without end") << range << "from=2024-01-05";
    range.to = "2024-02-10";
    QTest::newRow("range") << range << "from=2024-01-05&to=2024-02-10";
    QTest::newRow("range with neither") << period("range") << "";
    // A day made of white space counts as not given, so no "from" part is written.
    CashFilter blankRange = period("range");
    blankRange.from = " ";
    QTest::newRow("range with a blank day") << blankRange << "";

    CashFilter accounts = period("all");
    accounts.accounts = {"b", "a"};
    QTest::newRow("accounts sorted, comma encoded") << accounts << "accounts=a%2Cb";

    CashFilter everything = period("month");
    everything.accounts = {"acc-1"};
    everything.status = "open";
    everything.cls = "business";
    everything.type = "credit";
    everything.q = "x";
    QTest::newRow("order of parts")
        << everything << "from=2024-05-01&accounts=acc-1&status=open&class=business&type=credit&q=x";

    CashFilter hebrew = period("all");
    hebrew.q = QString::fromUtf8("  שלום עולם\t");
    QTest::newRow("search trimmed and encoded")
        << hebrew << "q=%D7%A9%D7%9C%D7%95%D7%9D+%D7%A2%D7%95%D7%9C%D7%9D";
    CashFilter spaces = period("all");
    spaces.q = "   ";
    QTest::newRow("search of spaces") << spaces << "";
    // The search drops spaces and tabs at its ends but keeps a line break, which
    // QString::trimmed() would remove.
    CashFilter newline = period("all");
    newline.q = "\nab ";
    QTest::newRow("line break not trimmed") << newline << "q=%0Aab";

    CashFilter selectors = period("all");
    // Form encoding: a space becomes "+", a real "+" becomes %2B, and "*", "_", "." and "-" stay
    // as they are, but "~" does not.
    selectors.status = "a&b+c d";
    selectors.type = "x*y_z.w-v~!";
    QTest::newRow("selector encoding") << selectors << "status=a%26b%2Bc+d&type=x*y_z.w-v%7E%21";
}

void TestBankFilter::query()
{
    QFETCH(CashFilter, filter);
    QFETCH(QString, expected);
    QCOMPARE(filter.query(LocalDate(2024, 5, 17)), expected);
}

void TestBankFilter::ranges_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<LocalDate>("today");
    QTest::addColumn<QString>("first");

    // Month shifts clamp to the last day of the shorter month.
    QTest::newRow("6m from 31 Aug") << "6m" << LocalDate(2024, 8, 31) << "2024-02-29";
    QTest::newRow("12m from 29 Feb") << "12m" << LocalDate(2024, 2, 29) << "2023-02-28";
    // "quarter" also lands on the three-month default. October has a 31st, so nothing is clamped
    // here.
    QTest::newRow("3m across the year") << "quarter" << LocalDate(2024, 1, 31) << "2023-10-31";
    QTest::newRow("month on the first") << "month" << LocalDate(2024, 3, 1) << "2024-03-01";
}

void TestBankFilter::ranges()
{
    QFETCH(QString, period);
    QFETCH(LocalDate, today);
    QFETCH(QString, first);
    CashFilter f;
    f.period = period;
    // Text that is no date shows that the two day fields are not read unless the period is
    // "range".
    f.from = "ignored";
    f.to = "ignored";
    const auto [from, to] = f.range(today);
    QCOMPARE(from, std::optional<QString>(first));
    // These periods have a first day only; the end stays open.
    QCOMPARE(to, std::optional<QString>());
}

PELVO_TEST_GUILESS_MAIN(TestBankFilter)
#include "tst_bankfilter.moc"
