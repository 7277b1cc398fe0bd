/*
 * Holds a single WideView in a margin and swaps it for a new one whenever an entry arrives. Text
 * direction and tool tip are taken from the same entry, so they change together with the view.
 * Clicks reach this window's handler only where the view has not accepted them.
 */
#include "PelvoWindow.h"

#include "WideView.h"
#include "WidgetFormat.h"
#include "WidgetLinks.h"
#include "WidgetTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PelvoWindow::PelvoWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pelvo"));
    setFixedSize(WIDTH, HEIGHT);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    // A default entry fills the window at once, so a view exists before the first read.
    showEntry(PelvoEntry{});
}

QString PelvoWindow::description(const QString &lang)
{
    return T::tr(QStringLiteral("חיובים פתוחים, הכנסות החודש ומי עוד לא שילם"), lang);
}

void PelvoWindow::showEntry(const PelvoEntry &entry)
{
    auto *next = new WideView(entry, this);
    if (shown) {
        layout()->replaceWidget(shown, next);
        delete shown.data();
    } else {
        layout()->addWidget(next);
    }
    shown = next;
    setLayoutDirection(next->layoutDirection());
    setToolTip(description(entry.lang));
}

void PelvoWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), WColor::card.now());
}

void PelvoWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    Links::open(Links::home());
}
