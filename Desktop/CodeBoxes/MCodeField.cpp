/*
 * Keeps a line edit usable for typing at its end only. Caret and selection changes from Qt, as
 * well as key presses and clicks, lead to pinCaret(), which undoes them, while the mouse handlers
 * never call the base class and so can't start a selection.
 */
#include "Desktop/CodeBoxes/MCodeField.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

MCodeField::MCodeField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(this, &QLineEdit::selectionChanged, this, &MCodeField::pinCaret);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int) { pinCaret(); });
}

void MCodeField::pinCaret()
{
    // deselect() and setCursorPosition() emit the signals that call this method, so the flag stops
    // the recursion.
    if (pinning)
        return;
    if (!hasSelectedText() && cursorPosition() == text().size())
        return;
    pinning = true;
    deselect();
    setCursorPosition(int(text().size()));
    pinning = false;
}

void MCodeField::paintEvent(QPaintEvent *)
{
    // Invisible: the boxes under it show the code.
}

void MCodeField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT returnKey();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Arrow keys and select-all have acted by now; this undoes their effect.
    pinCaret();
}

void MCodeField::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    pinCaret();
}

void MCodeField::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void MCodeField::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void MCodeField::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void MCodeField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // The focus moves a turn later, and only if the field is still in the same
    // window by then.
    QPointer<MCodeField> self(this);
    // Remembered now, so a field moved to another window or hidden before the timer fires doesn't
    // take the focus there.
    QPointer<QWidget> win(window());
    QTimer::singleShot(0, this, [self, win] {
        if (!self || !win || self->window() != win || !self->isVisible())
            return;
        self->setFocus(Qt::OtherFocusReason);
        self->pinCaret();
    });
}
