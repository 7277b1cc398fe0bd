/*
 * Fills its area with the desk colour and draws one message in the middle, translating it at each
 * paint from the stored source text.
 */
#include "Desktop/Desk/MDeskEmpty.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

namespace {
struct DeskEmptyStyle
{
    Type::Face face = Type::deskBody;
};
const DeskEmptyStyle DESKEMPTY;
} // namespace

MDeskEmpty::MDeskEmpty(const QString &text, QWidget *parent) : QWidget(parent), source(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MDeskEmpty::setText(const QString &text)
{
    source = text;
    // The size does not depend on the text, so a repaint is enough and no new layout is requested.
    update();
}

void MDeskEmpty::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillRect(rect(), QColor(W::c().deskBg));
    p.setFont(Kit::font(DESKEMPTY.face));
    p.setPen(QColor(W::c().muted));
    p.drawText(QRectF(rect()), int(Qt::AlignCenter | Qt::TextWordWrap), I18n::t(source));
}
