#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <set>
#include <tuple>

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// The glyphs FreeType loads for the first time in the process while a test counts:
// every glyph Qt's FreeType engine rasterises or measures goes through
// FT_Load_Glyph, which the test program interposes (below) to note it.
//
//     GlyphLoads::start();
//     page.repaint();
//     QVERIFY2(GlyphLoads::fresh().isEmpty(), qPrintable(GlyphLoads::fresh().join(u'\n')));
namespace GlyphLoads {

// A glyph of a face at a size (its exact scale: two sizes that round to the same
// pixels are two engines, each rasterising its own): the unit of rasterising.
using Made = std::tuple<const void *, long, unsigned int>;

struct Loads
{
    QMutex lock;
    std::set<Made> made; // every glyph loaded so far
    QStringList fresh;   // the glyphs loaded for the first time while counting
    bool counting = false;
};

inline Loads &loads()
{
    static Loads l;
    return l;
}

// Counting from now, what was loaded before left out.
inline void start()
{
    const QMutexLocker locked(&loads().lock);
    loads().fresh.clear();
    loads().counting = true;
}

// The glyphs loaded for the first time since start(), each as its face, size and
// number; the counting ends.
inline QStringList fresh()
{
    const QMutexLocker locked(&loads().lock);
    loads().counting = false;
    return loads().fresh;
}

} // namespace GlyphLoads

// Noted, then handed on to FreeType's own. Weak: every test that counts includes
// this, and the program holds one of them.
extern "C" __attribute__((weak)) FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags)
{
    using Load = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);
    static const Load next = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
    if (face) {
        const int px = face->size ? int(face->size->metrics.x_ppem) : 0;
        const long scale = face->size ? long(face->size->metrics.x_scale) : 0;
        GlyphLoads::Loads &l = GlyphLoads::loads();
        const QMutexLocker locked(&l.lock);
        if (l.made.insert(GlyphLoads::Made(face, scale, glyph)).second && l.counting)
            l.fresh.append(QStringLiteral("%1 %2 at %3 px: glyph %4")
                               .arg(QString::fromUtf8(face->family_name), QString::fromUtf8(face->style_name))
                               .arg(px)
                               .arg(glyph));
    }
    return next(face, glyph, flags);
}
