/*
 * Builds rows with no page around them and reads their parts back through accessors that give null
 * for a part the row does not have. A table drives the combinations of subline, chip and action,
 * and one synthetic click tells whether the action is wired. The language is process-wide state:
 * it is Hebrew from initTestCase() on, and the translation check switches it and then puts it
 * back.
 */
#include "Mac/Components/MText.h"
#include "Mac/Names/MAzBox.h"
#include "Mac/Names/MAzRow.h"
#include "Mac/Names/MTint.h"
#include "Shared/Icons.h"
#include "mac/viewkit/LayoutCheck.h"
#include "mac/viewkit/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace ViewkitTest;

// The rows of the settings-like boxes: what shows for which fields, which rows take
// clicks, and which texts are translated.
class TestAzRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    void parts_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("hasChip");
        QTest::addColumn<bool>("chipGood");
        QTest::addColumn<bool>("action");
        QTest::addColumn<bool>("subline");
        QTest::addColumn<bool>("chip");
        QTest::newRow("bare") << QString() << false << false << false << false << false;
        // QString("") is empty but not null, so parts() hands the row a subline that is set but
        // blank, and even then no label may appear.
        QTest::newRow("empty subline") << QString("") << false << false << true << false << false;
        QTest::newRow("subline and chip") << QStringLiteral("info@gal.co.il") << true << false << true << true << true;
        // The good flag goes in without a chip text, and must not bring up a chip by itself.
        QTest::newRow("good without chip") << QStringLiteral("x") << false << true << false << true << false;
    }

    void parts()
    {
        QFETCH(QString, sub);
        QFETCH(bool, hasChip);
        QFETCH(bool, chipGood);
        QFETCH(bool, action);
        int runs = 0;
        // A null QString in the table stands for no subline. The action captures runs by
        // reference, which holds because runs is declared first and so outlives the row.
        MAzRow row(QStringLiteral("סטודיו גל"), sub.isNull() ? std::nullopt : std::optional<QString>(sub),
                   hasChip ? std::optional<QString>(QStringLiteral("ראשי")) : std::nullopt, chipGood,
                   action ? std::function<void()>([&runs] { ++runs; }) : std::function<void()>(), nullptr);
        row.resize(360, row.sizeHint().height());
        row.show();
        QFETCH(bool, subline);
        QFETCH(bool, chip);
        QCOMPARE(row.subText() != nullptr, subline);
        QCOMPARE(row.chipView() != nullptr, chip);
        QCOMPARE(row.chevron() != nullptr, action);
        QCOMPARE(row.hasAction(), action);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() / 2, row.height() / 2));
        QCOMPARE(runs, action ? 1 : 0);
        QCOMPARE(row.focusPolicy() == Qt::NoFocus, !action);
    }

    // Row titles and sublines are shown as given; chips are translated.
    void translation()
    {
        useLang(QStringLiteral("en"));
        // The same Hebrew word goes in three times, so a difference in what is shown can come only
        // from how each part treats it.
        MAzRow row(QStringLiteral("ראשי"), QStringLiteral("ראשי"), QStringLiteral("ראשי"), true, {}, nullptr);
        QCOMPARE(row.titleText()->shown(), QStringLiteral("ראשי"));
        QCOMPARE(row.subText()->shown(), QStringLiteral("ראשי"));
        QVERIFY(row.chipView()->accessibleName() != QStringLiteral("ראשי"));
        useLang(QStringLiteral("he"));
    }

    // A long title is cut to one line and the chip stays within the row.
    void longTitle()
    {
        MAzRow row(QString(60, QChar(u'א')), QString(80, QChar(u'ב')), QStringLiteral("ראשי"), false, [] {},
                   new MAzTile(Icons::ChevronForward(), MTint::blue().tint, MTint::blue().wash));
        row.resize(320, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(row.chipView()->geometry().right() <= row.width());
        QVERIFY(row.chipView()->geometry().left() >= 0);
        // The hint is asked for again once the row is on screen: the height set before showing
        // must still be the one it wants.
        QCOMPARE(row.height(), row.sizeHint().height());
        // The long texts are cut on purpose; nothing else may be wrong.
        const QStringList faults = layoutFaults(&row, {.mayCut = [](const QString &, const QWidget *) { return true; }, .trailing = {}});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestAzRow)
#include "tst_azrow.moc"
