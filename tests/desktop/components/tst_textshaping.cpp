#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

// A line is placed by the font's own advance of it: the ink of its last letter
// may reach past that (a shaped line's bounds are a pixel wider then), and a
// figure laid out right to left splits into other runs than the metrics measure.
namespace {

struct Line
{
    const char *name;
    QString text;
    Type::Face face;
};

// The texts a screen draws: each script, figures and amounts, marks that steer
// the order, the arrows a font of the system's draws, spaces at the ends.
QList<Line> lines()
{
    return {
        {"hebrew", QStringLiteral("לקוחות פעילים"), Type::deskBody},
        {"english", QStringLiteral("Open cases"), Type::deskBody},
        {"mixed", QStringLiteral("תיק 2026-17 Cohen & Levi"), Type::deskControl},
        {"digits", QStringLiteral("0123456789"), Type::deskSmall},
        {"amount", QStringLiteral("₪ 1,250.75"), Type::deskBody.at(Type::SEMIBOLD)},
        {"amount after", QStringLiteral("-3,400.00 ₪"), Type::deskTitle},
        {"marks", QStringLiteral("\u2067Client Ltd\u2069 \u200fשולם\u200f"), Type::caption},
        {"arrow", QStringLiteral("לכל הלקוחות ←"), Type::footnote},
        {"arrow alone", QStringLiteral("→"), Type::deskMini},
        {"brackets", QStringLiteral("(מע\"מ 17%)"), Type::deskHead},
        {"spaces", QStringLiteral(" חשבונית מס "), Type::body.at(Type::STRONG)},
        {"latin spaces", QStringLiteral("  Invoice  "), Type::headline},
        {"title", QStringLiteral("דוח רווח והפסד"), Type::largeTitle},
        // Last letters whose ink reaches past their advance.
        {"overhang", QStringLiteral("OK"), Type::deskBody.at(Type::SEMIBOLD)},
        {"overhang words", QStringLiteral("Sign out"), Type::deskControl.at(Type::SEMIBOLD)},
        {"overhang cyrillic", QStringLiteral("Новый клиент"), Type::deskControl.at(Type::SEMIBOLD)},
        {"overhang arabic", QStringLiteral("نظرة عامة"), Type::deskHead.at(Type::BOLD)},
    };
}

// A font of the face's weight for each use of a text, so that nothing measured or
// drawn before is found again: a pixel larger for each.
QFont fresh(const Type::Face &face, int use)
{
    return Kit::font(face.px + use, face.weight);
}

QImage canvas()
{
    QImage image(420, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

// A line of text measures and is placed by its own advance, drawn first or not,
// in either direction.
class TestTextShaping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("px");
        QTest::addColumn<qreal>("weight");
        QTest::addColumn<bool>("rtl");
        for (const Line &l : lines())
            for (const bool rtl : {true, false}) {
                QTest::addRow("%s %s", l.name, rtl ? "rtl" : "ltr") << l.text << l.face.px << l.face.weight << rtl;
            }
    }

    void cases()
    {
        QFETCH(QString, text);
        QFETCH(qreal, px);
        QFETCH(qreal, weight);
        QFETCH(bool, rtl);
        const Type::Face face{px, weight};
        const Qt::LayoutDirection dir = rtl ? Qt::RightToLeft : Qt::LeftToRight;

        // Drawn first, then measured; and measured alone.
        {
            const QFont font = fresh(face, rtl ? 0 : 3);
            QImage image = canvas();
            QPainter p(&image);
            p.setLayoutDirection(dir);
            p.setFont(font);
            Kit::drawLine(p, QRectF(0, 0, 400, 40), Qt::AlignVCenter, text);
            QCOMPARE(Kit::textWidth(text, font), QFontMetricsF(font).horizontalAdvance(text));
        }
        {
            const QFont font = fresh(face, rtl ? 1 : 4);
            QCOMPARE(Kit::textWidth(text, font), QFontMetricsF(font).horizontalAdvance(text));
        }
        // Placed at its far edge by its width: the same pixels as the text put
        // by hand where its advance says it begins.
        {
            const QFont font = fresh(face, rtl ? 2 : 5);
            const qreal right = 397.3;
            const auto draw = [&](const QRectF &box, int flags) {
                QImage image = canvas();
                QPainter p(&image);
                p.setLayoutDirection(dir);
                p.setFont(font);
                p.setPen(Qt::black);
                Kit::drawLine(p, box, flags, text);
                return image;
            };
            const QImage aligned = draw(QRectF(0, 0, right, 40), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
            const QImage placed = draw(QRectF(right - advance, 0, advance, 40),
                                       Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextDontClip);
            QCOMPARE(aligned, placed);
        }
    }
};

PELVO_TEST_MAIN(TestTextShaping)
#include "tst_textshaping.moc"
