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
#include "tests/TestMain.h"

#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QStringList>
#include <QTest>

#include <set>
#include <tuple>

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// A glyph of a face at a pixel size: the font engine's unit of rasterising.
using Made = std::tuple<const void *, int, unsigned int>;

struct Loads
{
    QMutex lock;
    std::set<Made> made; // every glyph loaded so far
    QStringList fresh;   // the glyphs loaded for the first time while counting
    bool counting = false;
};

Loads &loads()
{
    static Loads l;
    return l;
}

} // namespace

// Every glyph Qt's FreeType engine rasterises or measures is loaded here: noted,
// then handed on to FreeType's own.
extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags)
{
    using Load = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);
    static const Load next = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
    if (face) {
        const int px = face->size ? int(face->size->metrics.x_ppem) : 0;
        Loads &l = loads();
        const QMutexLocker locked(&l.lock);
        if (l.made.insert(Made(face, px, glyph)).second && l.counting)
                l.fresh.append(QStringLiteral("%1 %2 at %3 px: glyph %4")
                                   .arg(QString::fromUtf8(face->family_name), QString::fromUtf8(face->style_name))
                                   .arg(px)
                                   .arg(glyph));
    }
    return next(face, glyph, flags);
}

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
        const auto startCounting = [] {
            const QMutexLocker locked(&loads().lock);
            loads().fresh.clear();
            loads().counting = true;
        };
        const auto counted = [] {
            const QMutexLocker locked(&loads().lock);
            loads().counting = false;
            return loads().fresh;
        };
        startCounting();
        {
            QImage scrap(40, 40, QImage::Format_ARGB32_Premultiplied);
            scrap.fill(Qt::white);
            QPainter p(&scrap);
            p.setFont(Kit::font(37, 400));
            p.drawText(QPointF(1, 30), QStringLiteral("שלום 42"));
        }
        QVERIFY(!counted().isEmpty());

        startCounting();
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
        const QStringList fresh = counted();
        QVERIFY2(fresh.isEmpty(), qPrintable(fresh.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestHomeText)
#include "tst_hometext.moc"
