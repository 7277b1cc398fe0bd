#include "Desktop/Components/MScrimLayer.h"

#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Style/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

MScrimLayer::MScrimLayer(std::function<void()> close, QWidget *layerWidget)
    : QWidget(layerWidget), onClose(std::move(close)), layer(layerWidget)
{
    setFocusPolicy(Qt::StrongFocus);
    KitAccess::install();
    KitAccess::markHost(layerWidget);
    // Tab stays inside while the layer is open, and a reader hears a modal dialog.
    MTabOrder::setScope(this);
}

QString MScrimLayer::spokenTitle() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    const auto *text = panelPart ? panelPart->findChild<MText *>() : nullptr;
    return text ? text->shown() : QString();
}

void MScrimLayer::watch(QWidget *panel, QWidget *body)
{
    panelPart = panel;
    bodyPart = body;
    body->installEventFilter(this);
    if (layer)
        layer->installEventFilter(this);
}

void MScrimLayer::close()
{
    if (onClose)
        onClose();
}

bool MScrimLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == layer && event->type() == QEvent::Resize)
        follow();
    else if (watched == bodyPart && event->type() == QEvent::LayoutRequest)
        fit();
    return QWidget::eventFilter(watched, event);
}

void MScrimLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().sheetScrim.now());
}

void MScrimLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (panelPart && !panelPart->geometry().contains(event->position().toPoint()))
        close();
}

void MScrimLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MScrimLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    follow();
    fit();
    // Escape must reach the layer: take the focus unless something inside has it.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}
