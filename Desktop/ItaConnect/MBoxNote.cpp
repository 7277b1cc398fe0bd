/*
 * Draws a wrapped note whose bold lead-in and regular text flow as one paragraph, which is why it
 * lays the text out itself with QTextLayout. Measuring and painting go through the same two
 * helpers, prepare() for the text and its formats and layOut() for the line breaks, so the height
 * asked for matches what is drawn. Any change to the text, fonts or margins has to reach both
 * paths.
 */
#include "Desktop/ItaConnect/MBoxNote.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/SettingsPalette.h"

#include <QPainter>
#include <QTextLayout>

namespace {

struct BoxNoteStyle
{
    int side = 12;
    int vertical = 10;
    qreal radius = 12;
    qreal lineGap = 2;
    Type::Face bold = Type::small;
    Type::Face text = Type::small.at(Type::REGULAR);
    int width = 480;  // before its column gives it its width
    int least = 120;  // and at its narrowest
};
const BoxNoteStyle NOTE;

// The two runs laid out in `width`; the height they take.
qreal layOut(QTextLayout &layout, qreal width)
{
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // The gap is added after each line and the last one is taken off at the end: two lines of
        // 15 give 34, then 32. A layout without lines would come to -2, so the result is held at
        // 0.
        y += line.height() + NOTE.lineGap;
    }
    layout.endLayout();
    return std::max<qreal>(0, y - NOTE.lineGap);
}

} // namespace

MBoxNote::MBoxNote(const QString &bold, const QString &text, bool crit, QWidget *parent)
    : QWidget(parent), lead(bold), body(text), crit(crit)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(plainText());
}

QString MBoxNote::plainText() const
{
    return I18n::t(lead) + u' ' + I18n::t(body);
}

namespace {

// The bold range is counted from the start of the whole text, so it must begin with exactly this
// lead, translated the same way.
void prepare(QTextLayout &layout, const QString &lead, const QString &all, bool rtl)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(rtl ? Qt::AlignRight : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setFont(Kit::font(NOTE.text));
    QTextLayout::FormatRange heavy;
    heavy.start = 0;
    heavy.length = int(lead.size());
    heavy.format.setFont(Kit::font(NOTE.bold));
    layout.setFormats({heavy});
    layout.setText(all);
}

} // namespace

// Takes both sides off before wrapping, so a width of 480 leaves 456 for the text, and a width
// under 24 still leaves 1. The height is rounded up so a fraction of a pixel does not cut the last
// line.
int MBoxNote::heightForWidth(int width) const
{
    QTextLayout layout;
    prepare(layout, I18n::t(lead), plainText(), layoutDirection() == Qt::RightToLeft);
    return int(std::ceil(layOut(layout, std::max(1, width - 2 * NOTE.side)))) + 2 * NOTE.vertical;
}

QSize MBoxNote::sizeHint() const
{
    return QSize(NOTE.width, heightForWidth(NOTE.width));
}

// The smallest width is fixed, but the height is the one needed at the current width, so a layout
// does not squeeze the note below its text.
QSize MBoxNote::minimumSizeHint() const
{
    return QSize(NOTE.least, heightForWidth(width() > 0 ? width() : NOTE.width));
}

// Lays the text out again at the current width and draws it inside the same margins that
// heightForWidth() counted.
void MBoxNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), NOTE.radius), QColor(crit ? W::settings().noteCritFill : W::settings().noteFill));
    QTextLayout layout;
    prepare(layout, I18n::t(lead), plainText(), layoutDirection() == Qt::RightToLeft);
    layOut(layout, width() - 2 * NOTE.side);
    p.setPen(QColor(W::c().ink));
    layout.draw(&p, QPointF(NOTE.side, NOTE.vertical));
}
