// The bank table's rules without a server: day lines, columns, what the document
// cell shows, the keys, clicks and the chip; and the bank dialog frame's height,
// Escape and dimming-layer clicks.

#include "Core/UserDefaults.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Bank/MBankTable.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QTest>

// MBankTable is checked in two ways: linesOf, columnsFor and docState are called on hand-built
// rows and compared with expected values, while selection, focus and clicks are driven by Qt
// events sent to a live table. The key and click test is one long sequence on a single table, so
// each step starts from the selection, focus and editable state the previous one left. BankDialog
// is driven the same way, with two counters that tell its own close callback from the title bar's.
// The metatype declaration lets a BankTx be stored in a QTest data column.
Q_DECLARE_METATYPE(BankTx)

namespace {

// Fields not set here keep their defaults, so a row starts with no classification, draft, expense
// or document unless the test adds one.
BankTx cashRow(const QString &id, const QString &date, bool credit = true)
{
    BankTx t;
    t.id = id;
    t.date = date;
    t.credit = credit;
    t.name = QStringLiteral("לקוח ") + id;
    return t;
}

} // namespace

class TestBankTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void lines()
    {
        // Runs of one date open with a day line; the same date later opens another;
        // leading rows without a date get none.
        const QList<BankTx> rows{cashRow("a", ""), cashRow("b", "2026-03-02"), cashRow("c", "2026-03-02"),
                                 cashRow("d", "2026-03-01"), cashRow("e", "2026-03-02")};
        QStringList ids;
        // A negative pos marks a day line, named by its own id; otherwise pos is the index of the
        // transaction in rows.
        for (const MBankTable::Line &l : MBankTable::linesOf(rows))
            ids.append(l.pos < 0 ? l.id() : rows.at(l.pos).id);
        // The id d:2026-03-02 appears twice because the date returns after 2026-03-01, so a day
        // line's id is not unique within the list.
        QCOMPARE(ids, (QStringList{"a", "d:2026-03-02", "b", "c", "d:2026-03-01", "d", "d:2026-03-02", "e"}));
    }

    void columns_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("allBiz");
        QTest::addColumn<QStringList>("ids");
        // The two flags act independently: narrow drops account and name, all business drops
        // class.
        QTest::newRow("wide") << true << false << QStringList{"account", "name", "desc", "credit", "debit", "class", "doc"};
        QTest::newRow("wide, all business") << true << true << QStringList{"account", "name", "desc", "credit", "debit", "doc"};
        QTest::newRow("narrow") << false << false << QStringList{"desc", "credit", "debit", "class", "doc"};
        QTest::newRow("narrow, all business") << false << true << QStringList{"desc", "credit", "debit", "doc"};
    }

    void columns()
    {
        QFETCH(bool, wide);
        QFETCH(bool, allBiz);
        QFETCH(QStringList, ids);
        QStringList got;
        for (const MBankTable::Col &c : MBankTable::columnsFor(wide, allBiz))
            got.append(c.id);
        QCOMPARE(got, ids);
    }

    // A column's title in a longer language widens its column rather than being
    // cut, in a table made in that language and in one open when it changes.
    void columnsFitTheirTitles()
    {
        ViewkitTest::useLang(QStringLiteral("he"));
        const QList<MBankTable::Col> hebrew = MBankTable::columnsFor(true, false);
        // Built while Hebrew is current, so its columns can only match the Russian ones if it
        // measures them again on the language change.
        MBankTable open;
        ViewkitTest::useLang(QStringLiteral("ru"));
        const QList<MBankTable::Col> russian = MBankTable::columnsFor(true, false);
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers before it returns, so the columns can be read on the next line.
        QCoreApplication::sendEvent(&open, &change);
        const QList<MBankTable::Col> followed = open.columns();
        // Hebrew is restored before the checks, because a failed QCOMPARE returns at once and
        // would leave Russian on for the tests that follow.
        ViewkitTest::useLang(QStringLiteral("he"));
        QCOMPARE(russian.size(), hebrew.size());
        for (qsizetype i = 0; i < hebrew.size(); ++i) {
            QVERIFY(russian[i].width >= hebrew[i].width);
            QCOMPARE(followed[i].width, russian[i].width);
        }
        const auto classCol = [](const QList<MBankTable::Col> &cols) {
            // The iterator is dereferenced without an end check; that holds because both lists
            // come from columnsFor(true, false), which includes class.
            return std::find_if(cols.cbegin(), cols.cend(), [](const MBankTable::Col &c) { return c.id == u"class"; })->width;
        };
        // The loop above would also pass if no width had changed; this strict comparison proves
        // that at least one column grew.
        QVERIFY2(classCol(russian) > classCol(hebrew), "\"Категория\" takes more room than \"סיווג\"");
    }

    void docCell_data()
    {
        QTest::addColumn<BankTx>("tx");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<int>("state");
        using S = MBankTable::DocState;
        // One transaction is built up step by step and each newRow stores a copy of it as it
        // stands, so the order of these lines matters. The last row is still personal, drafted,
        // handled and has an expense, which shows that a document wins over all of them.
        BankTx t = cashRow("x", "2026-01-01", false);
        QTest::newRow("debit, no expense action") << t << false << int(S::dash);
        QTest::newRow("debit, expense action") << t << true << int(S::addExpense);
        t.credit = true;
        QTest::newRow("credit needs a document") << t << true << int(S::needChip);
        t.classification = QStringLiteral("personal");
        QTest::newRow("personal money in") << t << true << int(S::personalDash);
        t.draftId = QStringLiteral("dr1");
        QTest::newRow("draft") << t << true << int(S::draftLink);
        t.handled = true;
        QTest::newRow("handled beats draft") << t << true << int(S::handled);
        t.expense = BankTxExpense{QStringLiteral("e"), QStringLiteral("בזק"), Decimal(), QString()};
        // handled is still set here, so this row also shows that an expense beats handled.
        QTest::newRow("expense") << t << true << int(S::expenseLink);
        t.document = BankTxDoc{QStringLiteral("d"), QStringLiteral("receipt"), QStringLiteral("קבלה"), QStringLiteral("7"), {}};
        QTest::newRow("document beats expense") << t << true << int(S::docLink);
    }

    void docCell()
    {
        QFETCH(BankTx, tx);
        QFETCH(bool, canAdd);
        QFETCH(int, state);
        QCOMPARE(int(MBankTable::docState(tx, canAdd)), state);
    }

    void keysClicksAndChip()
    {
        MBankTable t;
        t.resize(1000, 400);
        t.show();
        // An empty table leaves every key to others, Escape included.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&t, &esc);
        QVERIFY(!esc.isAccepted());

        QList<BankTx> rows{cashRow("a", "2026-03-02"), cashRow("b", "2026-03-02"), cashRow("c", "2026-03-01")};
        // Rows b and c are both personal and differ in their account: only c belongs to the
        // business-only one. The chip checks at the end rest on this pair.
        rows[1].classification = QStringLiteral("personal");
        CashAccount biz;
        biz.id = QStringLiteral("biz");
        biz.businessOnly = true;
        rows[2].accountId = biz.id;
        rows[2].classification = QStringLiteral("personal");
        t.setAccounts({biz});
        t.setRows(rows);
        QStringList opened;
        QStringList toggled;
        t.actions.open = [&](const BankTx &tx) { opened.append(tx.id); };
        t.actions.toggleClass = [&](const BankTx &tx) { toggled.append(tx.id); };
        // Feeds each reported pick back into setSel, so that sel() follows the keys and clicks
        // below.
        connect(&t, &MBankTable::selChanged, &t, &MBankTable::setSel);

        struct Step
        {
            Qt::Key key;
            std::optional<QString> sel; // afterwards
        };
        // With nothing selected, Down takes the first row and Up the last; at either end the
        // selection stays put. Going from b to c passes the day line of 2026-03-01, which is never
        // selected.
        const Step steps[] = {{Qt::Key_Down, "a"}, {Qt::Key_Up, "a"},     {Qt::Key_Down, "b"}, {Qt::Key_Down, "c"},
                              {Qt::Key_Down, "c"}, {Qt::Key_Escape, {}}, {Qt::Key_Up, "c"}};
        for (const Step &s : steps) {
            QTest::keyClick(&t, s.key);
            QCOMPARE(t.sel(), s.sel);
        }
        // A selection that is not among the rows: Return does nothing but is taken.
        t.setSel(QStringLiteral("gone"));
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&t, &ret);
        QVERIFY(ret.isAccepted());
        QVERIFY(opened.isEmpty());
        t.setSel(QStringLiteral("b"));
        QTest::keyClick(&t, Qt::Key_Space);
        QCOMPARE(opened, QStringList{"b"});

        // A click selects and takes the keys; a double click opens too.
        t.setEditable(true);
        // rowRect counts transactions, not day lines: 0 is a and 2 is c. Clicks go to the
        // viewport, whose coordinates the rectangles use.
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.rowRect(0).center());
        QCOMPARE(t.sel(), std::optional<QString>("a"));
        QVERIFY(t.focused());
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.rowRect(2).center());
        QCOMPARE(opened.last(), QStringLiteral("c"));
        // Read while the table still has the focus, to compare with the fill after losing it.
        const QColor focusedFill = t.selectedFill();
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(&t, &out); // the window lost the keys to another view
        QVERIFY(!t.focused());
        QVERIFY(t.selectedFill() != focusedFill);
        QCOMPARE(t.sel(), std::optional<QString>("c"));

        // The chip: a button only where the account is not business-only and the user may edit.
        QCOMPARE(t.cellText(2, "class"), QStringLiteral("עסקי"));
        QVERIFY(!t.chipClickable(2));
        QVERIFY(t.chipClickable(1));
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.chipRect(1).center());
        QCOMPARE(toggled, QStringList{"b"});
        t.setEditable(false);
        QVERIFY(!t.chipClickable(1));
    }

    void dialogFrame()
    {
        // The content gets the given height less 40, but at least 240: 700 gives 660, 200 would
        // give 160 and is raised to 240, and 280 is exactly where the two rules meet.
        QCOMPARE(BankDialog::contentHeight(280), 240.0);
        QCOMPARE(BankDialog::contentHeight(200), 240.0);
        QCOMPARE(BankDialog::contentHeight(700), 660.0);

        QWidget host;
        host.resize(900, 700);
        host.show();
        int closes = 0;
        // The host is the parent and deletes the dialog when it goes out of scope.
        auto *d = new BankDialog(500, [&closes] { ++closes; }, &host);
        int tops = 0;
        d->addWidget(new BankDialogTop(QStringLiteral("כותרת"), [&tops] { ++tops; }));
        auto *body = new QWidget;
        body->setFixedHeight(200);
        d->addWidget(body);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(d->cardRect().width(), 500);
        // (900 - 500) / 2 = 200.
        QCOMPARE(d->cardRect().left(), 200); // centred
        QTest::mouseClick(d, Qt::LeftButton, {}, d->cardRect().center()); // the card keeps its clicks
        QCOMPARE(closes, 0);
        // The card starts at x = 200, so this point lies on the layer around it.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(closes, 1);
        QTest::keyClick(d, Qt::Key_Escape); // the title bar's close
        QCOMPARE(tops, 1);
        // Still 1 from the click outside: Escape ran the title bar's callback and not the dialog's
        // own.
        QCOMPARE(closes, 1);
    }
};

PELVO_TEST_MAIN(TestBankTable)
#include "tst_banktable.moc"
