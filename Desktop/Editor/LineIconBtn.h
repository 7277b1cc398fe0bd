#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

struct IconDef;

// The small icon button of a line row's actions (edit, delete): the icon 19 in a
// 36 square, in the faint colour until the pointer is over it; then the square
// fills (radius 9) and the icon takes the primary colour, or the danger colour for
// a destructive one. The tooltip is the translated tipText, none when it is empty.
class LineIconBtn : public MHandButton
{
    Q_OBJECT

public:
    LineIconBtn(const IconDef &icon, const QString &tipText, bool danger, std::function<void()> action,
                QWidget *parent = nullptr);

    QColor iconColor() const;
    QColor fillColor() const; // clear while the pointer is away

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const IconDef &def;
    bool isDanger;
};
