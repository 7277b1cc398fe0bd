/*
 * Draws a line of link text, with an optional arrow beside it, on top of MHandButton's click
 * handling. Title, nominal size and arrow decide the measured width, so their setters ask for a
 * new layout as well as a repaint. Measuring and painting both go through textSize() and
 * textFont(), which derive the real size from the nominal one at each call.
 */
#include "Desktop/Components/MLink.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct LinkStyle
{
    qreal weight = 400;
};
const LinkStyle LINK;
} // namespace

MLink::MLink(const QString &title, qreal size, QWidget *parent)
    : MHandButton(parent), source(title), nominal(size)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    Kit::speak(this, title);
}

void MLink::setTitle(const QString &title)
{
    if (title == source)
        return;
    source = title;
    // The spoken name is given anew here, or a reader would keep the old title.
    Kit::speak(this, title);
    updateGeometry();
    update();
}

void MLink::setArrow(Arrow a)
{
    if (drawnArrow == a)
        return;
    drawnArrow = a;
    updateGeometry();
    update();
}

qreal MLink::arrowRoom() const
{
    return drawnArrow != Arrow::none ? Kit::linkArrowRoom(textSize()) : 0;
}

void MLink::setSize(qreal size)
{
    nominal = size;
    updateGeometry();
    update();
}

qreal MLink::textSize() const
{
    return RubikFont::pageSize(nominal);
}

QFont MLink::textFont() const
{
    return Kit::font(textSize(), LINK.weight);
}

QSize MLink::sizeHint() const
{
    // Asked at every layout pass: the width comes from the measures kept by text and font.
    const QFont f = textFont();
    // Rounded up so the text is not cut: a width of 80.2 asks for 81.
    return QSize(qCeil(arrowRoom() + Kit::textWidth(I18n::t(source), f)), qCeil(QFontMetricsF(f).height()));
}

QSize MLink::minimumSizeHint() const
{
    // The link may shrink to no width at all, as painting elides the title, but its height is
    // kept.
    return QSize(0, sizeHint().height());
}

void MLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    QFont f = textFont();
    f.setUnderline(underlined());
    p.setFont(f);
    p.setPen(QColor(W::c().link));
    const Qt::Alignment lead = Qt::AlignLeading;
    QRectF words(rect());
    // The arrow is painted first, and the rectangle it returns is where the words go.
    if (drawnArrow != Arrow::none)
        words = Kit::paintLinkArrow(p, width(), height(), textSize(), drawnArrow == Arrow::back,
                                    Kit::textWidth(I18n::t(source), f), QColor(W::c().link),
                                    layoutDirection() == Qt::RightToLeft);
    // The extra pixel absorbs rounding: a title of 100.6 in a width of 100 is still drawn whole.
    Kit::drawLine(p, words, int(lead | Qt::AlignVCenter), Kit::elide(I18n::t(source), f, words.width() + 1));
}
