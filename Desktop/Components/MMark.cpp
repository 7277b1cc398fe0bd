/*
 * Paints a single symbol in a fixed square and builds lines that pair a tick with a text. What a
 * reader hears is looked up from the mark when asked, so words set later still count.
 */
#include "Desktop/Components/MMark.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QtMath>

MMark::MMark(Kit::Symbol symbol, qreal size, const Color &ink, QWidget *parent)
    : QWidget(parent), shape(symbol), side(size), ink(ink)
{
    // Read as a text of the state it stands for, when it stands for one.
    static const bool spoken = (KitAccess::speakAs("MMark",
                                                   [](const QWidget *w) {
                                                       const QString &source = static_cast<const MMark *>(w)->spoken();
                                                       return source.isEmpty() ? QString() : I18n::t(source);
                                                   }),
                                true);
    // The static above registers the speaker once for the class, when the first mark is made; its
    // value is used for nothing else.
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void MMark::setSpoken(const QString &source)
{
    words = source;
}

QSize MMark::sizeHint() const
{
    // The box rounds up, 12.3 becoming 13, while the symbol is still painted with the exact side.
    const int s = qCeil(side);
    return {s, s};
}

void MMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::paintSymbol(p, shape, QRectF(rect()), side, ink.now(), true, layoutDirection() == Qt::RightToLeft);
}

QWidget *MMark::tickedLine(MText *words, bool tickFirst, int gap, qreal size)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    // Size and colour are taken from the words once, here: type of 20 px at 0.9 gives a tick of
    // 18.
    auto *tick = new MMark(Kit::Symbol::Check, words->textFont().pixelSize() * size, words->color(), line);
    if (tickFirst) {
        row->addWidget(tick, 0, Qt::AlignTop);
        row->addWidget(words, 1);
    } else {
        row->addWidget(words);
        row->addWidget(tick);
        // The stretch takes the spare width, which keeps the tick right after the words.
        row->addStretch(1);
    }
    return line;
}
