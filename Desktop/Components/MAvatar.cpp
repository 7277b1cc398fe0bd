/*
 * Draws a name's initial on a gradient circle, either as a widget or straight into another
 * painter's square. Both ways go through the static paint, which works out colour and letter from
 * the name alone, so a client looks the same in a table cell and on a page.
 */
#include "Desktop/Components/MAvatar.h"

#include "Core/data/ClientSearch.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace {

// Letter size over diameter: 18 on a 42 circle, drawn at 0.85.
constexpr qreal LETTER_RATIO = RubikFont::pageSize(18.0 / 42.0);
constexpr qreal LETTER_WEIGHT = 500;

} // namespace

MAvatar::MAvatar(const QString &name, qint64 seed, qreal size, QWidget *parent)
    : QWidget(parent), who(name), seed(seed), across(size)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
}

void MAvatar::setName(const QString &name)
{
    if (name == who)
        return;
    who = name;
    update();
}

// Unsigned arithmetic wraps on long names by definition, which keeps the result stable. "Ab" gives
// 65 × 31 + 98 = 2113, remainder 1, so pair 2; an empty name gives pair 1.
int MAvatar::clColor(const QString &name)
{
    quint32 h = 0;
    for (const QChar u : name)
        h = h * 31u + u.unicode();
    return int(h % 6u) + 1;
}

const MAvatar::Pair &MAvatar::pair(int number)
{
    static const std::array<Pair, 6> PAIRS = [] {
        std::array<Pair, 6> pairs;
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = Pair{W::c().avatarFrom[i], W::c().avatarTo[i]};
        return pairs;
    }();
    // Numbers outside the range are clamped: 0 reads the first pair, 9 the sixth.
    return PAIRS[size_t(qBound(1, number, 6) - 1)];
}

QFont MAvatar::letterFont(qreal side)
{
    return Kit::font(Type::Face{side * LETTER_RATIO, LETTER_WEIGHT});
}

void MAvatar::paint(QPainter &p, const QRectF &box, const QString &name)
{
    const Pair &colours = pair(clColor(name));
    QLinearGradient fill(box.left() + box.width() * 0.25, box.top() + box.height() * 0.07,
                         box.left() + box.width() * 0.75, box.top() + box.height() * 0.93);
    fill.setColorAt(0, colours.from.now());
    fill.setColorAt(1, colours.to.now());
    // The painter may be a caller's, so its pen, brush, font and hints are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(box);
    const QString letter = firstLetter(name);
    if (!letter.isEmpty()) {
        p.setFont(letterFont(box.width()));
        p.setPen(W::c().white);
        p.drawText(box, Qt::AlignCenter, letter);
    }
    p.restore();
}

QSize MAvatar::sizeHint() const
{
    // Rounded up so the circle is not cut: a diameter of 20.5 takes a 21 square.
    const int side = qCeil(across);
    return {side, side};
}

void MAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(0, 0, across, across), who);
}
