// How a line that mixes right-to-left words with names, numbers and amounts is
// laid out: each row lays a text out right to left, as a Hebrew screen does, and
// checks the order in which its pieces appear from left to right.

#include "Core/Text.h"
#include "Core/ui/accountant/CpaTexts.h"
#include "Core/ui/cases/RegisterRules.h"
#include "Core/ui/cases/SettleRules.h"
#include "Desktop/Components/MText.h"
#include "tests/TestMain.h"

#include <QFont>
#include <QObject>
#include <QTest>
#include <QTextLayout>
#include <QTextOption>

class TestBidi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visualOrder_data();
    void visualOrder();
    void aTextReadsInItsSentencesDirection_data();
    void aTextReadsInItsSentencesDirection();
};

namespace {

// The middle of each character's place on the line, by logical position.
QList<qreal> middles(const QString &text)
{
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    QList<qreal> out;
    for (int i = 0; i < text.size(); ++i)
        out.append((line.cursorToX(i) + line.cursorToX(i + 1)) / 2);
    return out;
}

} // namespace

void TestBidi::visualOrder_data()
{
    QTest::addColumn<QString>("text");
    // Pieces of the text that must stand from left to right in this order.
    QTest::addColumn<QStringList>("leftToRight");
    const QString lease = QStringLiteral("חוזה שכירות 2.pdf");
    QTest::newRow("file name") << shownFileName(lease)
                               << QStringList{QStringLiteral("2"), QStringLiteral("."), QStringLiteral("pdf"),
                                              QStringLiteral("חוזה")};
    QTest::newRow("file name in a line") << QStringLiteral("צורף ") + shownFileName(lease) + QStringLiteral(" לחוזה")
                                         << QStringList{QStringLiteral("לחוזה"), QStringLiteral("2"), QStringLiteral("pdf"),
                                                        QStringLiteral("צורף")};
    QTest::newRow("dated file name") << shownFileName(QStringLiteral("סיכום-שכר-2026-11.pdf"))
                                     << QStringList{QStringLiteral("2026"), QStringLiteral("11"), QStringLiteral("pdf"),
                                                    QStringLiteral("שכר")};
    QTest::newRow("left-out file") << cpaZipNoteLines(CpaZipNote{QStringLiteral("2026-02"), 1, 1,
                                                                 {{lease, QStringLiteral("הקובץ פגום")}}})
                                          .first()
                                   << QStringList{QStringLiteral("פגום"), QStringLiteral("2"), QStringLiteral("pdf"),
                                                  QStringLiteral("חוזה")};
    // A difference keeps its sign before the amount, at its left.
    TrustCheck march;
    march.month = QStringLiteral("2026-03");
    march.casesTotal = Decimal(6000);
    QTest::newRow("negative difference") << checkDifferenceLine(*checkDifference(march, QStringLiteral("1000")))
                                         << QStringList{QStringLiteral("-"), QStringLiteral("₪"), QStringLiteral("5,000"),
                                                        QStringLiteral("הפרש")};
    // A line taken off the compensation, as the settlement sheet's row shows it:
    // label, then the amount with its minus at its left.
    LegalCase settled;
    settled.settle.emplace();
    settled.settle->compensation = Decimal(185000);
    settled.settle->fee = Decimal(46250);
    const SettleLine fee = settleLines(settled).at(1);
    QTest::newRow("amount taken off") << fee.label + u' ' + fee.amount
                                      << QStringList{QStringLiteral("-"), QStringLiteral("₪"), QStringLiteral("46,250"),
                                                     QStringLiteral("טרחה")};
    QTest::newRow("positive difference") << checkDifferenceLine(*checkDifference(march, QStringLiteral("7000")))
                                         << QStringList{QStringLiteral("+"), QStringLiteral("₪"), QStringLiteral("1,000"),
                                                        QStringLiteral("הפרש")};
}

void TestBidi::visualOrder()
{
    QFETCH(QString, text);
    QFETCH(QStringList, leftToRight);
    const QList<qreal> x = middles(text);
    qreal before = -1e9;
    QString previous;
    for (const QString &piece : leftToRight) {
        const qsizetype at = text.indexOf(piece);
        QVERIFY2(at >= 0, qPrintable(piece));
        const qreal here = x.at(at);
        QVERIFY2(here > before, qPrintable(QStringLiteral("\"%1\" stands left of \"%2\" in \"%3\"").arg(piece, previous, text)));
        before = here;
        previous = piece;
    }
}

PELVO_TEST_MAIN(TestBidi)
// A text reads in the direction of its first strong letter, as a paragraph does:
// letters inside an isolated name do not count, so an English line that starts
// with a Hebrew file name reads left to right, name first.
void TestBidi::aTextReadsInItsSentencesDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtlWidget");
    QTest::addColumn<bool>("rtl");
    const QString file = shownFileName(QStringLiteral("מוסך הים.pdf"));
    QTest::newRow("isolated Hebrew name, English line") << file + QStringLiteral(": The file is damaged") << false << false;
    QTest::newRow("isolated Hebrew name, English line, right-to-left window")
        << file + QStringLiteral(": The file is damaged") << true << false;
    QTest::newRow("isolated English name, Hebrew line")
        << bidiIsolated(QStringLiteral("Drive")) + QStringLiteral(" מחובר") << false << true;
    QTest::newRow("Hebrew message in an English window") << QStringLiteral("הקובץ פגום.") << false << true;
    QTest::newRow("only an isolated name takes the window's") << file << false << false;
    QTest::newRow("digits take the window's") << QStringLiteral("61–120") << true << true;
}

void TestBidi::aTextReadsInItsSentencesDirection()
{
    QFETCH(QString, text);
    QFETCH(bool, rtlWidget);
    QFETCH(bool, rtl);
    MText label(text);
    label.setVerbatim(true);
    label.setLayoutDirection(rtlWidget ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(label.readingDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

#include "tst_bidi.moc"
