#include "Desktop/Components/MLink.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {
struct LinkStyle
{
    qreal weight = 400;
    qreal arrow = 0.9; // the back arrow's size, of the text's
    qreal arrowGap = 0.35; // between the arrow and the words, of the text's size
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
    return drawnArrow != Arrow::none ? textSize() * (LINK.arrow + LINK.arrowGap) : 0;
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
    return QSize(qCeil(arrowRoom() + Kit::textWidth(I18n::t(source), f)), qCeil(QFontMetricsF(f).height()));
}

QSize MLink::minimumSizeHint() const
{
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
    if (drawnArrow != Arrow::none) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const bool back = drawnArrow == Arrow::back;
        const qreal side = textSize() * LINK.arrow;
        const qreal room = arrowRoom();
        const qreal wordsWide = std::max<qreal>(0, width() - room);
        // Logical places: the back arrow first, the words after it; the onwards
        // arrow right after the words.
        const qreal textWide = std::min<qreal>(Kit::textWidth(I18n::t(source), f), wordsWide);
        const QRectF arrowBox(back ? 0 : textWide + room - side, 0, side, height());
        Kit::paintSymbol(p, back ? Kit::Symbol::ArrowBack : Kit::Symbol::ArrowForward,
                         Kit::mirrored(arrowBox, width(), rtl), side, QColor(W::c().link), false, rtl);
        words = Kit::mirrored(QRectF(back ? room : 0, 0, wordsWide, height()), width(), rtl);
    }
    Kit::drawLine(p, words, int(lead | Qt::AlignVCenter), Kit::elide(I18n::t(source), f, words.width() + 1));
}
