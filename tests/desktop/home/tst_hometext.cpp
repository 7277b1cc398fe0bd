// The home's letters drawn ahead, as the program's start draws them once its window
// has painted: the home then opened for the first time in the process draws only
// glyphs already made in their faces and sizes (FreeType loads none it had not
// loaded before), where a face or a letter left out would be rasterised then.

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Home/HomeFaces.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/GlyphLoads.h"
#include "tests/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace AppTest;

class TestHomeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void firstHomeDrawsGlyphsMadeAlready()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // The start's warm-up, with the faces the program asks it for.
        TextWarmUp::alsoFor(homeFaces());
        TextWarmUp::run();
        QVERIFY(TextWarmUp::done());

        // A face nobody drew before loads its glyphs: the count sees FreeType's work.
        GlyphLoads::start();
        {
            QImage scrap(40, 40, QImage::Format_ARGB32_Premultiplied);
            scrap.fill(Qt::white);
            QPainter p(&scrap);
            p.setFont(Kit::font(37, 400));
            p.drawText(QPointF(1, 30), QStringLiteral("שלום 42"));
        }
        QVERIFY(!GlyphLoads::fresh().isEmpty());

        GlyphLoads::start();
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 1900);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        QVERIFY(until([&] {
            return home.model().docs().has_value() && home.docsHead() && home.clientsHead() && !home.docRows().isEmpty()
                   && !home.clientRows().isEmpty();
        }));
        QVERIFY(f.server.waitForIdle());
        QCoreApplication::processEvents();
        home.repaint(); // the whole page once more, as it settled
        const QStringList fresh = GlyphLoads::fresh();
        QVERIFY2(fresh.isEmpty(), qPrintable(fresh.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestHomeText)
#include "tst_hometext.moc"
