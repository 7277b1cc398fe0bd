#include "Desktop/Components/MScrimLayer.h"

#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Style/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

MScrimLayer::MScrimLayer(std::function<void()> close, QWidget *layerWidget)
    : QWidget(layerWidget), onClose(std::move(close)), layer(layerWidget)
{
    setFocusPolicy(Qt::StrongFocus);
    KitAccess::install();
    KitAccess::markHost(layerWidget);
    // Tab stays inside while the layer is open, and a reader hears a modal dialog.
    MTabOrder::setScope(this);
    // Where the focus goes back to: the control that has it now, or, when that is
    // inside another layer (one sheet making way for the next), that layer's opener.
    QWidget *focus = QApplication::focusWidget();
    openedFrom = focus;
    openedByKeys = focus && FocusRing::target() == focus;
    for (QWidget *up = focus; up; up = up->parentWidget()) {
        if (auto *other = qobject_cast<MScrimLayer *>(up)) {
            openedFrom = other->opener();
            openedByKeys = other->openedByKeys;
            break;
        }
    }
}

MScrimLayer::~MScrimLayer()
{
    giveFocusBack();
}

bool MScrimLayer::giveFocusBack()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *to = openedFrom.data();
    if (!focus || (focus != this && !isAncestorOf(focus)) || !to || to == this || isAncestorOf(to))
        return false;
    if (!to->isVisible() || !to->isEnabled() || to->window() != window())
        return false;
    to->setFocus(openedByKeys ? Qt::TabFocusReason : Qt::OtherFocusReason);
    return QApplication::focusWidget() == to || to->isAncestorOf(QApplication::focusWidget());
}

void MScrimLayer::hideEvent(QHideEvent *event)
{
    giveFocusBack();
    QWidget::hideEvent(event);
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
    qApp->installEventFilter(this); // the arrows, as the focused control is handed them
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
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() && isVisible()
        && isAncestorOf(static_cast<QWidget *>(watched))) {
        // Up and Down between a list's rows, before the row (a button moves the focus
        // along the widgets' own chain) or a scroll view around the rows takes them.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool step = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        if (step && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && stepRows(key->key() == Qt::Key_Down)) {
            key->accept();
            return true;
        }
    } else if (watched == layer && event->type() == QEvent::Resize)
        follow();
    else if (watched == bodyPart && event->type() == QEvent::LayoutRequest) {
        fit();
        if (awaitingControl && focusAwaiting() && focusFirst())
            awaitingControl = false;
    }
    return QWidget::eventFilter(watched, event);
}

bool MScrimLayer::focusFirst()
{
    const QList<QWidget *> controls = MTabOrder::order(this);
    QWidget *skipped = nullptr;
    const auto destroys = [](const QWidget *control) {
        const auto *button = qobject_cast<const MHandButton *>(control);
        return button && button->destroys();
    };
    const bool destroying = std::any_of(controls.begin(), controls.end(),
                                        [&](const QWidget *c) { return c->isEnabled() && destroys(c); });
    fallback = nullptr;
    for (QWidget *control : controls) {
        if (!control->isEnabled() || destroys(control))
            continue;
        if (openingSkips(control)) {
            if (!skipped)
                skipped = control;
            continue;
        }
        // Passed over a destroying button, the opening shows the ring around the
        // safe choice it lands on, the button Return now presses.
        control->setFocus(destroying ? Qt::TabFocusReason : Qt::OtherFocusReason);
        return true;
    }
    // Only a destroying button to press: the keyboard waits on the way out (the
    // close button), where Return and Space cancel, until content read later
    // brings a control of its own.
    if (destroying && skipped) {
        skipped->setFocus(Qt::TabFocusReason);
        fallback = skipped;
        awaitingControl = true;
        return false;
    }
    return false;
}

bool MScrimLayer::focusAwaiting() const
{
    return hasFocus() || (fallback && fallback->hasFocus());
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

bool MScrimLayer::stepRows(bool down)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return false;
    const QList<QWidget *> order = MTabOrder::order(this);
    QList<QWidget *> rows;
    for (QWidget *w : order)
        if (qobject_cast<MRowButton *>(w) && w->isEnabled())
            rows.append(w);
    if (rows.isEmpty())
        return false;
    const qsizetype at = rows.indexOf(focus);
    if (at < 0) {
        // From the one-line field just before the list (a picker's search).
        const qsizetype field = order.indexOf(focus);
        const bool before = qobject_cast<QLineEdit *>(focus) && field >= 0 && field + 1 < order.size()
                            && order.at(field + 1) == rows.first();
        if (!down || !before)
            return false;
        rows.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (down) {
        if (at + 1 < rows.size())
            rows.at(at + 1)->setFocus(Qt::TabFocusReason);
        return true; // the last row stays: the arrows do not wrap
    }
    if (at > 0) {
        rows.at(at - 1)->setFocus(Qt::TabFocusReason);
        return true;
    }
    const qsizetype first = order.indexOf(rows.first());
    if (first > 0 && qobject_cast<QLineEdit *>(order.at(first - 1)))
        order.at(first - 1)->setFocus(Qt::TabFocusReason);
    return true;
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
    if (focusFirst() || fallback)
        return;
    setFocus(Qt::OtherFocusReason);
    awaitingControl = true;
}
