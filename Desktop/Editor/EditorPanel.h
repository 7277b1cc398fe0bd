#pragma once

#include "Desktop/Style/Color.h"

#include <QWidget>

// The field grey of the editor's inline editors and the fields laid on it.
Color editorFieldGrey();

// The ground of the one line or payment open for typing in the editor: a rounded
// panel (radius 12) of the field grey with a soft shadow under it (black at 18 %,
// blur 4, 2 down). Its children are laid out by the caller.
class EditorPanel : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
