/*
 * Paints the letters of an AI app on a rounded square in its brand's colour. The constructor looks
 * the app up once and keeps its letters and brand; fill() turns the brand into a colour at each
 * paint.
 */
#include "Desktop/Integrations/MAiMark.h"

#include "Core/ui/integrations/AIConnectModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QPainter>

namespace {

struct AiMarkStyle
{
    // Both values are multiplied by the side, so the mark keeps its proportions: a side of 20 gets
    // corners of 5.5.
    qreal letters = RubikFont::pageSize(0.375); // the letters' size, as a share of the side
    qreal radius = 11.0 / 40.0;   // the corners, as a share of the side
};

const AiMarkStyle AI_MARK;

} // namespace

MAiMark::MAiMark(const QString &app, int side, QWidget *parent) : QWidget(parent), side(side)
{
    const AiTexts::Mark mark = AiTexts::mark(app);
    text = mark.letters;
    brand = mark.brand;
    setFixedSize(side, side);
    setLayoutDirection(Qt::LeftToRight);
}

QColor MAiMark::fill() const
{
    const Palette &c = W::c();
    if (brand == u"claude")
        return c.aiClaude.now();
    if (brand == u"chatgpt")
        return c.aiGpt.now();
    if (brand == u"gemini")
        return c.aiGemini.now();
    if (brand == u"grok")
        return c.aiGrok.now();
    // A brand that matches none of the names above, an empty one included, ends here.
    return c.aiOther.now();
}

void MAiMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(0, 0, side, side);
    p.fillPath(Kit::rounded(box, side * AI_MARK.radius), fill());
    p.setPen(W::c().white.now());
    const qreal px = side * AI_MARK.letters;
    p.setFont(Kit::font(px, Type::BOLD));
    p.drawText(box, Qt::AlignCenter, text);
}
