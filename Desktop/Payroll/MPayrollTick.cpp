#include "Desktop/Payroll/MPayrollTick.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
struct TickStyle
{
    qreal box = 20;
    qreal radius = 6;
    qreal border = 1.5;
    qreal mark = 14;
    int gap = 12;
    int minHeight = 40;
    Type::Face label = Type::control.at(Type::REGULAR);
};
const TickStyle TICK;
} // namespace

MPayrollTick::MPayrollTick(bool on, const QString &text, std::function<void()> onClick, QWidget *end, QWidget *parent)
    : QWidget(parent), ticked(on), onClick(std::move(onClick))
{
    setMinimumHeight(TICK.minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TICK.gap);
    box = new QWidget;
    box->setFixedSize(int(TICK.box), int(TICK.box));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(box, 0, Qt::AlignVCenter);
    caption = Kit::text(text, TICK.label, W::c().ink, {.lines = 0});
    row->addWidget(caption, 1, Qt::AlignVCenter);
    if (end) {
        row->addWidget(end, 0, Qt::AlignVCenter);
    }
}

QRectF MPayrollTick::tickRect() const
{
    return QRectF(box->geometry());
}

void MPayrollTick::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box = tickRect();
    if (ticked) {
        p.fillPath(Kit::rounded(box, TICK.radius), QColor(W::c().blue));
        const QRectF mark(box.center().x() - TICK.mark / 2, box.center().y() - TICK.mark / 2, TICK.mark, TICK.mark);
        Kit::paintIcon(p, Icons::Check(), mark, QColor(W::c().white), false);
    } else {
        p.fillPath(Kit::rounded(box, TICK.radius), QColor(W::c().card));
        Kit::strokeRounded(p, box, TICK.radius, TICK.border, QColor(W::c().muted), true);
    }
}

void MPayrollTick::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
    QWidget::mouseReleaseEvent(event);
}
