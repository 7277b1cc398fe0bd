#pragma once

#include <QLineEdit>

// The invisible one-line field that takes the keyboard for the code boxes. The
// caret is pinned to the end and nothing can be selected (clicks, arrows,
// select-all and drags leave it at the end), so Backspace always removes the last
// digit and typing always appends. Return is always consumed and reported. When
// it is shown in a window it takes the focus, one turn of the event loop later.
class MCodeField : public QLineEdit
{
    Q_OBJECT

public:
    explicit MCodeField(QWidget *parent = nullptr);

    // Puts the caret at the end, with nothing selected.
    void pinCaret();

Q_SIGNALS:
    void returnKey();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool pinning = false;
};
