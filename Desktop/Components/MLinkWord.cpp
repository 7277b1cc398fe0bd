#include "Desktop/Components/MLinkWord.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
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
    setAccessibleName(I18n::t(title));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointingHand::apply(this);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void MLinkWord::setTitle(const QString &title)
{
    source = title;
    setAccessibleName(I18n::t(title));
    updateGeometry();
    update();
}

QFont MLinkWord::face() const
{
    return Kit::pageFont(size, weight);
}

QSize MLinkWord::sizeHint() const
{
    const QFontMetricsF fm(face());
    return QSize(int(std::ceil(fm.horizontalAdvance(I18n::t(source)))) + linkWordStyle().slack,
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
    p.setPen(isDown() ? Kit::brighten(ink.now(), -0.1) : ink.now());
    p.drawText(rect(), Qt::AlignVCenter | (Kit::rtlLang() ? Qt::AlignRight : Qt::AlignLeft), I18n::t(source));
}
