// How a line that mixes right-to-left words with names, numbers and amounts is
// laid out: each row lays a text out right to left, as a Hebrew screen does, and
// checks the order in which its pieces appear from left to right.

#include "Core/Text.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "Core/ui/cases/RegisterRules.h"
#include "Core/ui/cases/SettleRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Theme.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QObject>
#include <QScopeGuard>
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
    void ownWordsReadInTheInterfacesDirection_data();
    void ownWordsReadInTheInterfacesDirection();
    void aLineReadsInItsOwnDirection_data();
    void aLineReadsInItsOwnDirection();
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
    QTest::newRow("left-out file") << accountantZipNoteLines(AccountantZipNote{QStringLiteral("2026-02"), 1, 1,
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
    // A character beyond the Basic Multilingual Plane is read whole, not as two
    // halves that would count as a left-to-right letter.
    QTest::newRow("Hebrew after an emoji") << QStringLiteral("😀 שלום לכולם") << false << true;
    QTest::newRow("Hebrew after a picture and its selector") << QStringLiteral("❤️ תודה רבה") << false << true;
    QTest::newRow("Latin after an emoji, right-to-left window") << QStringLiteral("📎 invoice.pdf") << true << false;
    QTest::newRow("an emoji alone takes the window's") << QStringLiteral("👍") << true << true;
    QTest::newRow("a right-to-left letter beyond the plane") << QString::fromUcs4(U"\U00010800 1") << false << true;
    QTest::newRow("a left-to-right letter beyond the plane") << QString::fromUcs4(U"\U0001D400 א") << true << false;
}

// A line drawn with no forced direction reads in its own, placed by the
// painter's: a Latin name in a right-to-left table keeps its signs where it
// wrote them ("@SUM(1+1)", "Acme Inc."), a Hebrew one in a left-to-right list
// keeps its full stop at its end, as if each had been forced its way.
void TestBidi::aLineReadsInItsOwnDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtlPainter");
    QTest::newRow("a formula-like name in a right-to-left table") << QStringLiteral("@SUM(1+1)") << true;
    QTest::newRow("a company in a right-to-left table") << QStringLiteral("Acme Inc.") << true;
    QTest::newRow("a Hebrew sentence in a left-to-right list") << QStringLiteral("הקובץ נשמר.") << false;
    QTest::newRow("Hebrew after an emoji in a left-to-right list") << QStringLiteral("😀 (בש״ח)") << false;
}

void TestBidi::aLineReadsInItsOwnDirection()
{
    QFETCH(QString, text);
    QFETCH(bool, rtlPainter);
    const bool rtlText = !rtlPainter;
    const auto drawn = [&](Qt::LayoutDirection painter, int force) {
        QImage image(420, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setLayoutDirection(painter);
        p.setPen(Qt::black);
        Kit::drawLine(p, QRectF(10, 5, 400, 30), int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter) | force, text);
        return image;
    };
    const QImage own = drawn(rtlPainter ? Qt::RightToLeft : Qt::LeftToRight, 0);
    const QImage forced =
        drawn(rtlPainter ? Qt::RightToLeft : Qt::LeftToRight, rtlText ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    const QImage painters = drawn(rtlPainter ? Qt::RightToLeft : Qt::LeftToRight,
                                  rtlPainter ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    QCOMPARE(own, forced);
    QVERIFY(own != painters); // the painter's direction would turn it around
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

// The program's own words in a right-to-left interface read right to left even
// where they open with a Latin name; data shown as it is keeps its own direction,
// and a left-to-right interface keeps the text's.
void TestBidi::ownWordsReadInTheInterfacesDirection_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("verbatim");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("Hebrew, a title opening with a name") << "he" << QStringLiteral("Zapier ו-Make") << false << true;
    QTest::newRow("Hebrew, a name alone") << "he" << QStringLiteral("Google Drive") << false << false;
    QTest::newRow("Hebrew, data opening with a name") << "he" << QStringLiteral("Acme בע״מ") << true << false;
    QTest::newRow("Arabic, a sentence opening with a name") << "ar" << QStringLiteral("Pelvo على الهاتف") << false << true;
    QTest::newRow("English, a name opening a Hebrew fallback") << "en" << QStringLiteral("ZIP אחד: הדוח") << false << false;
}

void TestBidi::ownWordsReadInTheInterfacesDirection()
{
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QFETCH(bool, verbatim);
    QFETCH(bool, rtl);
    ViewkitTest::useLang(lang);
    const auto hebrew = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    MText label(text);
    label.setVerbatim(verbatim);
    label.setLayoutDirection(Theme::direction());
    QCOMPARE(label.readingDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

#include "tst_bidi.moc"
