#include "Desktop/Desk/MDeskPanel.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QLayoutItem>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
struct PanelStyle
{
    qreal unknown = 290;
    qreal tableKeeps = 560;
    qreal min = 230;
    qreal max = 290;
    int gap = 14;
    int pad = 16;
};
const PanelStyle PANEL;

class Hairline : public QWidget
{
public:
    explicit Hairline(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().deskLine));
    }
};
} // namespace

MDeskPanel::MDeskPanel(QWidget *parent)
    : QWidget(parent), scroller(new QScrollArea(this)), body(new QWidget), box(new QVBoxLayout(body)),
      line(new Hairline(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(qRound(widthFor(0)));
    box->setContentsMargins(PANEL.pad, PANEL.pad, PANEL.pad, PANEL.pad);
    box->setSpacing(PANEL.gap);
    // The contents stand at the top over a stretch, not by the layout's alignment:
    // an aligned layout is given its height for the body's width at once, and a box
    // of wrapping lines came out shorter than its lines.
    box->addStretch(1);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turns it on
    line->raise();
}

qreal MDeskPanel::widthFor(qreal p)
{
    if (p <= 0)
        return PANEL.unknown;
    return qBound(PANEL.min, p - PANEL.tableKeeps, PANEL.max);
}

void MDeskPanel::setPageWidth(qreal p)
{
    page = p;
    setFixedWidth(qRound(widthFor(p)));
}

void MDeskPanel::addWidget(QWidget *content)
{
    const bool grows = content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    const int end = box->count() - 1; // before the stretch
    if (grows)
        box->insertWidget(end, content);
    else
        box->insertWidget(end, content, 0, Qt::AlignLeading);
}

void MDeskPanel::clear()
{
    Kit::clearLayout(box);
    box->addStretch(1);
}

void MDeskPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scroller->setGeometry(rect());
    // The hairline lies on the leading edge, which faces the table.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - 1 : 0;
    line->setGeometry(x, 0, 1, height());
}

void MDeskPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(W::c().deskBar));
}
