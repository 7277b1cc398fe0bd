#pragma once

#include "Desktop/Style/Color.h"

#include <QWidget>

#include <functional>

class MCapsuleButton;
class MText;

// One full-width coloured line of the main window: a text at the leading edge and
// a capsule button, on the line's own background.
class MTopLine : public QWidget
{
    Q_OBJECT

public:
    MTopLine(const QString &text, const Color &bg, const Color &ink, const Color &btn, const Color &btnInk,
             const QString &button, std::function<void()> onClick, QWidget *parent = nullptr);

    void setText(const QString &text);
    MText *label() const { return line; }
    MCapsuleButton *button() const { return press; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Color bg;
    MText *line;
    MCapsuleButton *press;
};
