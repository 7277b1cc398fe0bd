/*
 * Lays out and paints one key and its value on a shared line, measuring both with the same font.
 * keyWidth() settles the key's share first, and what remains beside it is the room wrapValue()
 * breaks the value into. The height asked of the layout and the painting both go through these
 * two, so the lines counted are the lines drawn.
 */
#include "Desktop/Desk/MDeskKV.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {
struct KVStyle
{
    Type::Face face = Type::deskControl;
    qreal gap = 10;
    qreal minSpace = 8;
    // A share of the whole line's width: 0.5 of 200 keeps up to 100 for the key.
    qreal keyShare = 0.5; // a very long key gives way to the value beyond this
};
const KVStyle KV;

QFont kvFont()
{
    return Kit::font(KV.face);
}

qreal between()
{
    return 2 * KV.gap + KV.minSpace;
}
} // namespace

MDeskKV::MDeskKV(const QString &key, const QString &value, QWidget *parent) : QWidget(parent), k(key), v(value)
{
    // A reader hears the key and then its value, as they stand side by side.
    static const bool spoken = (KitAccess::speakAs("MDeskKV",
                                                   [](const QWidget *w) -> QString {
                                                       const auto *kv = static_cast<const MDeskKV *>(w);
                                                       return I18n::t(kv->key()) + QStringLiteral(": ") + kv->value();
                                                   }),
                                true);
    Q_UNUSED(spoken);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

// At width 200 with a value of 60, 200 - 60 - 28 leaves 112, so a key of 80 keeps its 80. With a
// value of 150 only 22 is left, but the half share of 100 still gives the key its 80, and the
// value wraps in the remaining 92.
qreal MDeskKV::keyWidth(int width) const
{
    // The key takes what the value leaves; the value wraps only past its share.
    const QFont f = kvFont();
    const qreal left = width - Kit::tabularWidth(v, f) - between();
    return qMin(Kit::textWidth(I18n::t(k), f), qMax(width * KV.keyShare, left));
}

// Returns at least one line, so the height is never worked out from zero lines.
QStringList MDeskKV::wrapValue(qreal room) const
{
    const QFont f = kvFont();
    if (Kit::tabularWidth(v, f) <= room)
        return {v};
    QTextLayout layout(v, f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QStringList out;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // In a very narrow widget the room can be zero or negative; a width of at least 1 keeps
        // the layout valid.
        line.setLineWidth(qMax<qreal>(1, room));
        // A space left at the break would push the text off the trailing edge.
        out.append(v.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return out.isEmpty() ? QStringList{v} : out;
}

int MDeskKV::valueLines(int width) const
{
    // The same room as in paintEvent(); change one and the height no longer matches the lines
    // drawn.
    return int(wrapValue(width - keyWidth(width) - between()).size());
}

QSize MDeskKV::sizeHint() const
{
    const QFont f = kvFont();
    const qreal w = Kit::textWidth(I18n::t(k), f) + between() + Kit::tabularWidth(v, f);
    return QSize(qCeil(w), qCeil(QFontMetricsF(f).height()));
}

QSize MDeskKV::minimumSizeHint() const
{
    return QSize(0, qCeil(QFontMetricsF(kvFont()).height()));
}

int MDeskKV::heightForWidth(int width) const
{
    const QFontMetricsF fm(kvFont());
    const int n = valueLines(width);
    // No leading follows the last line: with a spacing of 16 and a leading of 1, three lines take
    // 47.
    return qCeil(n * fm.lineSpacing() - fm.leading());
}

void MDeskKV::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont f = kvFont();
    const QFontMetricsF fm(f);
    const qreal kw = keyWidth(width());
    // The extra 1 absorbs rounding, so that a key that just fits is not elided.
    const QRectF keyBox = Kit::mirrored(QRectF(0, 0, kw + 1, fm.height()), width(), rtl);
    p.setFont(f);
    p.setPen(QColor(W::c().muted));
    p.drawText(keyBox, int(Qt::AlignLeading | Qt::AlignTop), Kit::elide(I18n::t(k), f, kw + 1));
    const qreal room = width() - kw - between();
    const QStringList lines = wrapValue(room);
    p.setPen(QColor(W::c().ink));
    qreal y = 0;
    for (const QString &line : lines) {
        const QRectF lineBox(0, y, width(), fm.height());
        if (lines.size() == 1) {
            const qreal tw = Kit::tabularWidth(line, f);
            // The trailing edge: the right in a left-to-right layout.
            const qreal x = rtl ? 0 : width() - tw;
            Kit::drawTabular(p, x, lineBox, line, f);
        } else {
            p.drawText(lineBox, int(Qt::AlignTrailing | Qt::AlignTop), line);
        }
        y += fm.lineSpacing();
    }
}
