#include "Desktop/Security/MThemeOpts.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Security/MThemeOpt.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
struct OptsStyle
{
    qreal radius = 9;
    int shadowRoom = 4;
    Kit::Shadow near{W::c().shadowNear, 1, QPointF(0, 1)};
    Kit::Shadow far{W::c().shadowFar, 3, QPointF(0, 2)};
};
const OptsStyle OPTS;
} // namespace

const QStringList &MThemeOpts::KEYS()
{
    static const QStringList keys = {QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")};
    return keys;
}

MThemeOpts::MThemeOpts(const QString &value, std::function<void(const QString &)> pick, QWidget *parent)
    : QWidget(parent), current(value), pick(std::move(pick))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    static const QStringList titles = {QStringLiteral("מערכת"), QStringLiteral("בהיר"), QStringLiteral("כהה")};
    auto *row = new QHBoxLayout(this);
    // Room for the shadows below the control.
    row->setContentsMargins(OPTS.shadowRoom, OPTS.shadowRoom, OPTS.shadowRoom, OPTS.shadowRoom);
    row->setSpacing(0);
    for (int i = 0; i < KEYS().size(); ++i) {
        const QString key = KEYS()[i];
        auto *opt = new MThemeOpt(titles[i], key == value, [this, key] {
            if (key != current && this->pick)
                this->pick(key);
        }, this);
        opts.append(opt);
        opt->installEventFilter(this);
        row->addWidget(opt);
    }
}

void MThemeOpts::setValue(const QString &value)
{
    current = value;
    for (int i = 0; i < opts.size(); ++i)
        opts[i]->setOn(KEYS()[i] == value);
}

void MThemeOpts::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box = QRectF(rect()).adjusted(OPTS.shadowRoom, OPTS.shadowRoom, -OPTS.shadowRoom, -OPTS.shadowRoom);
    // The shadows are clear in the dark appearance.
    Kit::paintShadow(p, box, OPTS.radius, OPTS.near);
    Kit::paintShadow(p, box, OPTS.radius, OPTS.far);
    p.fillPath(Kit::rounded(box, OPTS.radius), W::c().segment.now());
}

void MThemeOpts::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clipOptions();
}

bool MThemeOpts::eventFilter(QObject *watched, QEvent *event)
{
    // An option that moves (the row turning with the reading direction) takes the
    // corners of its new place.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && opts.contains(qobject_cast<MThemeOpt *>(watched)))
        clipOptions();
    return QWidget::eventFilter(watched, event);
}

void MThemeOpts::clipOptions()
{
    // The corner options fill the rounded shape: each paints inside the outline
    // with a smooth edge, and its mask, a pixel wider than the outline, only keeps
    // the pointer off the cut corners (a mask alone cuts the curve in steps).
    const QRectF box = QRectF(rect()).adjusted(OPTS.shadowRoom, OPTS.shadowRoom, -OPTS.shadowRoom, -OPTS.shadowRoom);
    const QPainterPath outline = Kit::rounded(box, OPTS.radius);
    const QPainterPath reach = Kit::rounded(box.adjusted(-1, -1, 1, 1), OPTS.radius + 1);
    for (MThemeOpt *opt : opts) {
        if (!opt->geometry().isValid())
            continue;
        const QPointF at(opt->pos());
        opt->setOutline(outline.translated(-at));
        opt->setMask(QRegion(reach.translated(-at).toFillPolygon().toPolygon()));
    }
}
