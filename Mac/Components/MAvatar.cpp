/*
 * Draws a round avatar: a gradient circle with the first letter of the name in white. The name
 * alone picks the gradient, through a hash reduced to one of six pairs, so a client looks the same
 * wherever it is painted. The widget's paint event goes through the same paint routine that takes
 * any painter and box.
 */
#include "Mac/Components/MAvatar.h"

#include "Core/data/ClientSearch.h"
#include "Mac/Components/Kit.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace {

// Letter size over diameter: 18 on a 42 circle, drawn at 0.85.
constexpr qreal LETTER_RATIO = 18.0 / 42.0 * 0.85;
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

int MAvatar::clColor(const QString &name)
{
    // Unsigned arithmetic wraps on long names, which is well defined. "AB" gives 65 * 31 + 66 =
    // 2081, then 2081 % 6 = 5, so pair 6; an empty name gives pair 1.
    quint32 h = 0;
    for (const QChar u : name)
        h = h * 31u + u.unicode();
    return int(h % 6u) + 1;
}

const MAvatar::Pair &MAvatar::pair(int number)
{
    static const std::array<Pair, 6> PAIRS{{
        {Color::dyn(0xFFA79BF5, 0xFF9488E0), Color::dyn(0xFF8679EC, 0xFF7064CF)},
        {Color::dyn(0xFF84D8C4, 0xFF6FC3AF), Color::dyn(0xFF56BEA6, 0xFF44A48E)},
        {Color::dyn(0xFFA2B4F5, 0xFF8C9FE0), Color::dyn(0xFF758FEB, 0xFF6077CF)},
        {Color::dyn(0xFF8FCDF5, 0xFF7ABAE2), Color::dyn(0xFF5AAEEA, 0xFF4893CC)},
        {Color::dyn(0xFF98E4B8, 0xFF80CFA2), Color::dyn(0xFF62CC91, 0xFF4DAE78)},
        {Color::dyn(0xFFD2ADF3, 0xFFBC98DF), Color::dyn(0xFFB084E6, 0xFF9A6CCB)},
    }};
    // Numbers count from 1, and one outside 1 to 6 is pulled to the nearest end.
    return PAIRS[size_t(qBound(1, number, 6) - 1)];
}

void MAvatar::paint(QPainter &p, const QRectF &box, const QString &name)
{
    const Pair &colours = pair(clColor(name));
    QLinearGradient fill(box.left() + box.width() * 0.25, box.top() + box.height() * 0.07,
                         box.left() + box.width() * 0.75, box.top() + box.height() * 0.93);
    fill.setColorAt(0, colours.from.now());
    fill.setColorAt(1, colours.to.now());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(box);
    // With no letter to show, the plain circle remains.
    const QString letter = firstLetter(name);
    if (!letter.isEmpty()) {
        p.setFont(Kit::font(Type::Face{box.width() * LETTER_RATIO, LETTER_WEIGHT}));
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, letter);
    }
    p.restore();
}

QSize MAvatar::sizeHint() const
{
    // Rounded up so that a fractional diameter is not clipped: 35.7 needs a side of 36.
    const int side = qCeil(across);
    return {side, side};
}

void MAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(0, 0, across, across), who);
}
