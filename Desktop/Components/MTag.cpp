/*
 * Measures and paints one line of text in a capsule, taking words and face from the same sources
 * both times so the hint fits what is drawn. Its fixed size policy makes a layout keep to that
 * hint.
 */
#include "Desktop/Components/MTag.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

MTag::MTag(const QString &text, const Color &ink, const Color &fill, const Look &look, QWidget *parent)
    : QWidget(parent), source(text), inkColor(ink), fillColor(fill), look(look)
{
    // The static initialiser registers the reader's callback once, with the first tag made; the
    // comma expression gives true whatever speakAs() returns. The cast is valid only for widgets
    // that are MTag.
    static const bool spoken = (KitAccess::speakAs("MTag", [](const QWidget *w) { return static_cast<const MTag *>(w)->shown(); }), true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

MTag::MTag(const QString &text, const Color &ink, const Color &fill, QWidget *parent)
    : MTag(text, ink, fill, Look{}, parent)
{
}

QString MTag::shown() const
{
    return look.verbatim ? source : I18n::t(source);
}

QSize MTag::sizeHint() const
{
    const QFontMetricsF fm(Kit::font(look.face));
    // Rounded up so no fraction is lost: an advance of 40.3 with padX 8 gives 56.3, hence 57.
    return QSize(qCeil(fm.horizontalAdvance(shown()) + 2 * look.padX), qCeil(fm.height() + 2 * look.padY));
}

void MTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor.now());
    p.drawPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE));
    p.setPen(inkColor.now());
    p.setFont(Kit::font(look.face));
    p.drawText(QRectF(rect()), Qt::AlignCenter, shown());
}
