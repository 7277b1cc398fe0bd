/*
 * Accepts dragged URLs and grows from 64 to 118 high while a drag is over it. The drag events just
 * switch the target state; one animated value, t from 0 to 1, then drives the height, the
 * background colour and the choice between two painted layouts. A drop hands its local files to
 * onDrop.
 */
#include "Mac/Background/MMenuDropZone.h"

#include "Core/data/I18n.h"
#include "Mac/Color.h"
#include "Mac/Components/Kit.h"
#include "Mac/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr qreal IDLE_H = 64;
constexpr qreal OVER_H = 118;
} // namespace

MMenuDropZone::MMenuDropZone(QWidget *parent) : QWidget(parent), ease(new QVariantAnimation(this))
{
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(IDLE_H));
    ease->setDuration(120);
    ease->setEasingCurve(QEasingCurve::OutCubic);
    connect(ease, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        t = v.toReal();
        // The height stays fixed at every step, so the surrounding layout follows the animation: t
        // = 0.5 gives 64 + 54 * 0.5 = 91.
        setFixedHeight(qRound(IDLE_H + (OVER_H - IDLE_H) * t));
        update();
    });
}

QSize MMenuDropZone::sizeHint() const
{
    return QSize(292, height());
}

void MMenuDropZone::setDropping(bool dropping)
{
    if (over == dropping)
        return;
    over = dropping;
    ease->stop();
    // Starting from the value reached so far lets a drag that leaves midway shrink from there
    // without a jump.
    ease->setStartValue(t);
    ease->setEndValue(over ? 1.0 : 0.0);
    ease->start();
}

QList<QUrl> MMenuDropZone::filesOf(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void MMenuDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag not accepted here brings no later leave or drop to this widget, so dropEvent does not
    // test for URLs again.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropping(true);
}

void MMenuDropZone::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropping(false);
}

void MMenuDropZone::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // Qt sends no leave event after a drop, so the zone has to be closed here as well.
    setDropping(false);
    const QList<QUrl> files = filesOf(event->mimeData()->urls());
    // Web links pass the test on entry but are filtered out by filesOf, so onDrop can receive an
    // empty list.
    if (onDrop)
        onDrop(files);
}

void MMenuDropZone::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QColor idle = W::c().soft.now();
    const QColor blue = argb(0xFF246DC8);
    p.fillPath(Kit::rounded(QRectF(rect()), 12), blend(idle, blue, t));
    const bool rtl = Kit::rtlLang();
    if (t < 0.5) {
        const QFont font = Kit::font(11.73, 500);
        const QString text = I18n::t(QStringLiteral("גוררים לכאן חשבונית"));
        const qreal tw = Kit::textWidth(text, font);
        // Icon, gap and text are centred as one: a text 100 wide makes 124, so in a width of 292
        // the icon starts at 84 and the text at 108.
        const qreal total = 16 + 8 + tw;
        const qreal x0 = (width() - total) / 2;
        const QRectF iconBox = Kit::mirrored(QRectF(x0, (height() - 16) / 2.0, 16, 16), width(), rtl);
        const QRectF textBox = Kit::mirrored(QRectF(x0 + 24, 0, tw + 1, height()), width(), rtl);
        Icon{Icons::Upload(), 16, W::c().sub.now(), false}.paint(p, iconBox.topLeft());
        p.setFont(font);
        p.setPen(W::c().sub.now());
        p.drawText(textBox, Qt::AlignCenter, text);
    } else {
        const QFont font = Kit::font(12.155, 600);
        const QString text = I18n::t(QStringLiteral("משחררים כאן להוספת הוצאה"));
        const qreal th = QFontMetricsF(font).height();
        // Stacked, the text starts 26 + 8 = 34 below the icon's top. With a text height of 14 in
        // the full 118, the icon is at 35 and the text at 69. Both are centred across, so nothing
        // needs mirroring.
        const qreal total = 26 + 8 + th;
        const qreal y0 = (height() - total) / 2;
        Icon{Icons::Upload(), 26, Qt::white, false}.paint(p, QPointF((width() - 26) / 2.0, y0));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, y0 + 34, width(), th), Qt::AlignCenter, text);
    }
}
