#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class MHandButton;
class MText;

// One status line of a payroll month: a 20 × 20 tick box (blue with a white check
// when done, an outlined box when not), the translated label (wrapping), and the
// trailing content at the far end. A click anywhere on the line runs the action,
// when there is one; the line has no hover or pressed look, and never changes its
// tick by itself. A reader hears the tick box as a check box named by the label,
// checked as the tick is drawn; with an action it is a stop of Tab that Space,
// Return and Enter press, without one it only tells (no stop, no hand).
//
//     auto *line = new MPayrollTick(paid, QStringLiteral("ה-102 שולם"), {}, undoButton);
class MPayrollTick : public QWidget
{
    Q_OBJECT

public:
    MPayrollTick(bool on, const QString &text, std::function<void()> onClick, QWidget *end = nullptr,
            QWidget *parent = nullptr);

    bool on() const { return ticked; }
    MText *label() const { return caption; }
    // The tick box, which the keyboard reaches when the line has an action.
    MHandButton *tickBox() const { return box; }
    QRectF tickRect() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool ticked;
    std::function<void()> onClick;
    MText *caption;
    MHandButton *box;
};
