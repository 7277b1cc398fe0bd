#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Components/TypeScale.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

// The letters a list draws, prepared once the program's window has painted: not
// before its first frame, all of them after it, and drawn afterwards exactly as
// they were drawn before.
class TestTextWarmUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void preparedAfterTheFirstFrameWithPixelsUnchanged()
    {
        // Drawn first of all in this process, before anything was prepared.
        const QImage before = line();

        QWidget window;
        window.resize(200, 100);
        TextWarmUp::afterFirstPaint(&window);
        // Unpainted, the window's turns of the event loop prepare nothing.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!TextWarmUp::done());

        window.show();
        QVERIFY(QTest::qWaitFor([] { return TextWarmUp::done(); }, Hang::MS));
        QCOMPARE(line(), before);
    }

private:
    // A table row's texts: Hebrew, Latin, an amount in figures, and a Hebrew line
    // with a direction mark before its amount and a link's arrow (drawn by a
    // fallback font), each face's weight.
    static QImage line()
    {
        QImage image(360, 104, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        qreal y = 14;
        for (const qreal weight : {Type::REGULAR, Type::SEMIBOLD}) {
            const QFont font = Kit::font(Type::deskBody.at(weight));
            p.setFont(font);
            p.drawText(QPointF(2.3, y), QStringLiteral("לקוח מספר 17 Client ₪"));
            Kit::drawTabular(p, 240.6, QRectF(0, y - 12, 100, 16), QStringLiteral("1,250.75"), font);
            y += 22;
            p.drawText(QPointF(2.3, y), QStringLiteral("מתוכם \u200E₪120,000 באיחור · הכל \u2190"));
            y += 22;
        }
        return image;
    }
};

PELVO_TEST_MAIN(TestTextWarmUp)
#include "tst_textwarmup.moc"
