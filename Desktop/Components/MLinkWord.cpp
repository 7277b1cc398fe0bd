/*
 * Draws a translated title as a clickable word, with an optional arrow before it. The size hint
 * and the painting both start from the same face, arrow room and translated title, so a setter
 * that changes one of these asks for a new layout as well as a repaint. A click reaches the action
 * through the button's own signal.
 */
#include "Desktop/Components/MLinkWord.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/PointingHand.h"

#include <QPainter>

#include <cmath>

namespace {

struct LinkWordStyle
{
    int slack = 2; // the box beyond its text, across and down
};

const LinkWordStyle &linkWordStyle()
{
    static const LinkWordStyle s;
    return s;
}

} // namespace

MLinkWord::MLinkWord(const QString &title, qreal size, qreal weight, const Color &color, std::function<void()> action,
                     QWidget *parent)
    : QAbstractButton(parent), source(title), size(size), weight(weight), ink(color)
{
    // Tab reaches it as every control, and a reader hears its words.
    setFocusPolicy(Qt::TabFocus);
    Kit::speak(this, title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointingHand::apply(this);
    // An empty action is never connected, since calling an empty std::function throws; the word
    // then still takes clicks and does nothing itself.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void MLinkWord::setTitle(const QString &title)
{
    source = title;
    Kit::speak(this, title);
    updateGeometry();
    update();
}

void MLinkWord::setBackArrow(bool on)
{
    arrow = on;
    updateGeometry();
    update();
}

qreal MLinkWord::arrowRoom() const
{
    return arrow ? Kit::linkArrowRoom(size) : 0;
}

QFont MLinkWord::face() const
{
    return Kit::pageFont(size, weight);
}

QSize MLinkWord::sizeHint() const
{
    const QFontMetricsF fm(face());
    // Rounded up before the slack is added, so the last glyph is not cut: 40.2 of text without an
    // arrow gives 41 + 2 = 43.
    return QSize(int(std::ceil(arrowRoom() + fm.horizontalAdvance(I18n::t(source)))) + linkWordStyle().slack,
                 int(std::ceil(fm.height())) + linkWordStyle().slack);
}

QSize MLinkWord::minimumSizeHint() const
{
    return sizeHint();
}

void MLinkWord::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(face());
    // The ink is resolved at each paint and shifted by 0.1 while the button is held down; the
    // arrow and the words share the result.
    const QColor shade = isDown() ? Kit::brighten(ink.now(), -0.1) : ink.now();
    p.setPen(shade);
    const bool rtl = Kit::rtlLang();
    QRectF words(rect());
    if (arrow)
        words = Kit::paintLinkArrow(p, width(), height(), size, true, 0, shade, rtl);
    p.drawText(words, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), I18n::t(source));
}
