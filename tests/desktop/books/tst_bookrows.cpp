// The painted rows of the journal and of a ledger as the keyboard and a screen
// reader meet them: Tab reaches the rows, Up and Down move the highlight and
// Return opens the highlighted row's entry, and a reader finds a list named by
// the page whose items say what each row shows, a posting's figures with their
// columns' heads.

#include "Core/data/Money.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BookRows.h"
#include "Desktop/Books/MBookLedger.h"
#include "Desktop/Books/MBookList.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Window/MScreenView.h"
#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QTest>

using namespace AppTest;

// Both cases show one screen in an MScreenView over the demo's books and poll until the painted
// BookRows holds as many rows as the loaded data. They then question the list through its
// accessibility interface, where child i is row i, and compare what it says with the record of the
// same index. The journal case goes on to real focus and key presses and reads the result from the
// router, which starts at the screen the view shows. The calendar and the Hebrew texts are set
// once, before a fixture is built.
class TestBookRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The demo's books run from January of last year: the calendar stands at a December.
    void initTestCase()
    {
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
        // The accessible names below are compared with Hebrew literals, so the language must be
        // Hebrew before a page builds its texts.
        useLang(QStringLiteral("he"));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void journalByKeyboardAndReader()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        const MScreen at = MScreen::bookList(QStringLiteral("entries"));
        router.go(at);
        MScreenView view(*app, router, at);
        view.resize(1100, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *list = view.findChild<MBookList *>();
        QVERIFY(list);
        BookRows *rows = nullptr;
        // The rows widget is looked up again on each poll, because it may appear only with the
        // data. More than two rows are needed: the keys below step to index 2, and End must land
        // on a row other than row 1.
        QVERIFY(until([&] {
            rows = list->findChild<BookRows *>();
            return list->data() && rows && rows->count() == list->entries().size() && rows->count() > 2;
        }));
        const QList<BookEntryRow> entries = list->entries();

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(rows);
        QCOMPARE(face->role(), QAccessible::List);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("פקודות יומן"));
        QCOMPARE(face->childCount(), int(entries.size()));
        QCOMPARE(face->child(1)->role(), QAccessible::ListItem);
        // Row 1 rather than row 0, so that a list which gave its first row for each index would
        // not pass.
        const QString heard = face->child(1)->text(QAccessible::Name);
        QVERIFY2(heard.contains(MBookList::entryTitle(entries[1])) && heard.contains(MBookList::entrySub(entries[1]))
                     && heard.contains(money(entries[1].total)),
                 qPrintable(heard));

        // Tests one bit of the policy, so a policy that also takes focus by click passes too.
        QVERIFY(rows->focusPolicy() & Qt::TabFocus);
        rows->setFocus(Qt::TabFocusReason);
        QVERIFY(until([&] { return rows->hasFocus(); }));
        QCOMPARE(rows->current(), 0);
        QVERIFY(face->child(0)->state().focused);
        // From row 0 the highlight goes 1, 2 and back to 1, which shows that both directions move
        // it by a single row.
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Up);
        QCOMPARE(rows->current(), 1);
        QVERIFY(face->child(1)->state().selected && !face->child(0)->state().selected);
        QTest::keyClick(rows, Qt::Key_End);
        QCOMPARE(rows->current(), rows->count() - 1);
        // Home returns to row 0 and Down goes to row 1, so Return must open entries[1], the same
        // record the reader's text was checked against.
        QTest::keyClick(rows, Qt::Key_Home);
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(router.current().top(), MScreen::bookEntry(entries[1].id));
        // Waits for the server to fall idle before the locals go, in the order view, router,
        // fixture.
        QVERIFY(f.server.waitForIdle());
    }

    void ledgerFiguresWithTheirHeads()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        const MScreen at = MScreen::bookLedger(QStringLiteral("a-bank"));
        router.go(at);
        MScreenView view(*app, router, at);
        view.resize(1100, 900);
        view.show();
        auto *ledger = view.findChild<MBookLedger *>();
        QVERIFY(ledger);
        BookRows *rows = nullptr;
        // The row count must match the ledger's data before rows are read by index, since the loop
        // below pairs child i with data row i.
        QVERIFY(until([&] {
            rows = ledger->findChild<BookRows *>();
            return ledger->data() && rows && rows->count() == ledger->data()->rows.size() && rows->count() > 2;
        }));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(rows);
        QCOMPARE(face->role(), QAccessible::List);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("כרטסת"));
        // A posting in, one out: each says its side, and every one its balance.
        bool debit = false;
        // These flags record that the loop met a debit and a credit. Without them a ledger with
        // postings on one side only would pass with the other side's check never run.
        bool credit = false;
        for (int i = 0; i < rows->count(); ++i) {
            const BookLedger::Row &r = ledger->data()->rows[i];
            const QString said = face->child(i)->text(QAccessible::Name);
            QVERIFY2(said.contains(QStringLiteral("#%1").arg(r.number)) && said.contains(r.details)
                         && said.contains(QStringLiteral("יתרה ") + bookPlain(r.balance)),
                     qPrintable(said));
            // A side is looked for only when its figure is not zero. A posting with debit 50 and
            // credit 0 must say its debit with the column's head, and nothing is asked about its
            // credit.
            if (!r.debit.isZero()) {
                debit = true;
                QVERIFY2(said.contains(QStringLiteral("חובה ") + bookPlain(r.debit)), qPrintable(said));
            }
            if (!r.credit.isZero()) {
                credit = true;
                QVERIFY2(said.contains(QStringLiteral("זכות ") + bookPlain(r.credit)), qPrintable(said));
            }
        }
        QVERIFY(debit && credit);
        QVERIFY(f.server.waitForIdle());
    }
};

PELVO_TEST_MAIN(TestBookRows)
#include "tst_bookrows.moc"
