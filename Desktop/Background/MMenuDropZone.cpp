/*
 * Takes files dragged onto it and hands the local ones to onDrop. Drag events only switch the flag
 * behind setDropping(); the animation then moves t between 0 and 1, and t alone drives the height
 * and the painting. A reversal halfway therefore continues from what is on screen.
 */
#include "Desktop/Background/MMenuDropZone.h"

#include "Core/data/I18n.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QVariantAnimation>

namespace {
struct DropZoneStyle
{
    int width = 292;        // before the panel's column gives it its width
    qreal idleHeight = 64;
    qreal overHeight = 118; // while files are dragged over it
    qreal radius = 12;
    qreal idleIcon = 16;
    qreal idleGap = 8;
    Type::Face idleText = Type::caption.at(Type::MEDIUM);
    qreal overIcon = 26;
    qreal overGap = 8;
    Type::Face overText = Type::callout.at(Type::SEMIBOLD);
    Color idleFill = W::c().soft;
    Color overFill = W::c().blue;
    Color idleInk = W::c().sub;
    Color overInk = W::c().white;
};
const DropZoneStyle DROPZONE;
} // namespace

MMenuDropZone::MMenuDropZone(QWidget *parent) : QWidget(parent), ease(new QVariantAnimation(this))
{
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(DROPZONE.idleHeight));
    ease->setDuration(120);
    ease->setEasingCurve(QEasingCurve::OutCubic);
    // Each step resizes the widget itself, so the layout around it moves along: t = 0.5 gives 64 +
    // 54 * 0.5 = 91.
    connect(ease, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        t = v.toReal();
        setFixedHeight(qRound(DROPZONE.idleHeight + (DROPZONE.overHeight - DROPZONE.idleHeight) * t));
        update();
    });
}

QSize MMenuDropZone::sizeHint() const
{
    return QSize(DROPZONE.width, height());
}

// A call that changes nothing returns early, so it does not restart a running animation. Otherwise
// the run starts at the present t, not at 0 or 1, which avoids a jump when a drag leaves early.
void MMenuDropZone::setDropping(bool dropping)
{
    if (over == dropping)
        return;
    over = dropping;
    ease->stop();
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
    // Any URL is enough here, local or not. A dragged web link also opens the zone, and filesOf()
    // leaves it out at the drop, so onDrop can receive an empty list. Without the accept, Qt would
    // not deliver the drop.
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
    // Qt sends no leave event after a drop, so the zone has to be set back to idle here.
    setDropping(false);
    const QList<QUrl> files = filesOf(event->mimeData()->urls());
    if (onDrop)
        onDrop(files);
}

void MMenuDropZone::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // In this method over is the fill colour and hides the member flag of that name. The fill
    // blends through the whole run, while the content switches once, at t = 0.5.
    const QColor idle = DROPZONE.idleFill.now();
    const QColor over = DROPZONE.overFill.now();
    p.fillPath(Kit::rounded(QRectF(rect()), DROPZONE.radius), blend(idle, over, t));
    const bool rtl = Kit::rtlLang();
    if (t < 0.5) {
        const QFont font = Kit::font(DROPZONE.idleText);
        const QString text = I18n::t(QStringLiteral("גוררים לכאן חשבונית"));
        const qreal tw = Kit::textWidth(text, font);
        const qreal icon = DROPZONE.idleIcon;
        // Icon, gap and text are centred as one group: a text 100 wide gives 16 + 8 + 100 = 124,
        // so in a width of 292 the icon starts at 84 and the text at 108.
        const qreal total = icon + DROPZONE.idleGap + tw;
        const qreal x0 = (width() - total) / 2;
        const QRectF iconBox = Kit::mirrored(QRectF(x0, (height() - icon) / 2.0, icon, icon), width(), rtl);
        // The extra unit of width keeps a rounded measurement from clipping the text.
        const QRectF textBox = Kit::mirrored(QRectF(x0 + (icon + DROPZONE.idleGap), 0, tw + 1, height()), width(), rtl);
        Icon{Icons::Upload(), icon, DROPZONE.idleInk.now(), false}.paint(p, iconBox.topLeft());
        p.setFont(font);
        p.setPen(DROPZONE.idleInk.now());
        p.drawText(textBox, Qt::AlignCenter, text);
    } else {
        const QFont font = Kit::font(DROPZONE.overText);
        const QString text = I18n::t(QStringLiteral("משחררים כאן להוספת הוצאה"));
        const qreal th = QFontMetricsF(font).height();
        const qreal icon = DROPZONE.overIcon;
        // Here the icon stands above the text and both are centred across the width, so nothing
        // needs mirroring.
        const qreal total = icon + DROPZONE.overGap + th;
        const qreal y0 = (height() - total) / 2;
        Icon{Icons::Upload(), icon, DROPZONE.overInk.now(), false}.paint(p, QPointF((width() - icon) / 2.0, y0));
        p.setFont(font);
        p.setPen(DROPZONE.overInk.now());
        p.drawText(QRectF(0, y0 + (icon + DROPZONE.overGap), width(), th), Qt::AlignCenter, text);
    }
}
