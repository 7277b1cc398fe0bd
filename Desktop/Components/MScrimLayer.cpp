#include "Desktop/Components/MScrimLayer.h"

#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MHandButton.h"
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

void MScrimLayer::setPrimary(MHandButton *button)
{
    primaryButton = button;
}

MHandButton *MScrimLayer::primary() const
{
    return primaryButton.data();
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
    else if (watched == bodyPart && event->type() == QEvent::LayoutRequest) {
        fit();
        if (awaitingControl && hasFocus() && focusFirst())
            awaitingControl = false;
    }
    return QWidget::eventFilter(watched, event);
}

bool MScrimLayer::focusFirst()
{
    const QList<QWidget *> controls = MTabOrder::order(this);
    for (QWidget *control : controls) {
        if (!openingSkips(control) && control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void MScrimLayer::focusOutEvent(QFocusEvent *event)
{
    // The focus went elsewhere (the user's doing or the caller's): it is not moved again.
    awaitingControl = false;
    QWidget::focusOutEvent(event);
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
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Here only when the focused control left the key alone.
        event->accept();
        MHandButton *button = primaryButton.data();
        if (!event->isAutoRepeat() && button && button->isEnabled() && button->isVisible()
            && isAncestorOf(button))
            button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MScrimLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    follow();
    fit();
    // A focus the caller gave a control inside before showing stays.
    if (isAncestorOf(QApplication::focusWidget()))
        return;
    if (QWidget *given = focusWidget(); given && given != this && isAncestorOf(given))
        return;
    // The first control, as a dialog opens; the layer itself when there is none
    // yet, so that Escape and Return still reach it, until content that is read
    // after opening brings one.
    if (focusFirst())
        return;
    setFocus(Qt::OtherFocusReason);
    awaitingControl = true;
}
