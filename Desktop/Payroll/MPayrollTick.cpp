/*
 * Lays out a payroll status line and gives its action two ways in. The box runs the action through
 * its own press, which is also the keyboard's way, while a left release that reaches the line runs
 * the same function from mouseReleaseEvent. The tick is fixed at construction and copied into the
 * box's painter, so showing another state takes a new line.
 */
#include "Desktop/Payroll/MPayrollTick.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
struct TickStyle
{
    qreal box = 20;
    qreal radius = 6;
    qreal border = 1.5;
    qreal mark = 14;
    int gap = 12;
    int minHeight = 40;
    Type::Face label = Type::control.at(Type::REGULAR);
};
const TickStyle TICK;

// The line's tick box: a check box to a reader, named by the line's words.
class TickBox : public MHandButton
{
public:
    TickBox(bool on, const MText *label, bool works) : on(on), label(label)
    {
        // The size is fixed so that the layout can't stretch the box when the label wraps onto
        // more lines.
        setFixedSize(int(TICK.box), int(TICK.box));
        if (!works) {
            // It only tells: neither Tab nor the pointing hand offers a press.
            setFocusPolicy(Qt::NoFocus);
            PointingHand::apply(this, false);
        }
    }
    Speaks speaks() const override { return Speaks::checkBox; }
    bool spokenOn() const override { return on; }
    // Read from the label at the time of asking. The box only borrows the pointer; the label
    // belongs to the line, as the box does.
    QString spokenName() const override { return label->shown(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box(rect());
        if (on) {
            p.fillPath(Kit::rounded(box, TICK.radius), QColor(W::c().blue));
            // Centres the mark: in a 20 wide box the centre is 10, so a 14 wide mark starts at 10
            // - 7 = 3 and leaves 3 on either side.
            const QRectF mark(box.center().x() - TICK.mark / 2, box.center().y() - TICK.mark / 2, TICK.mark, TICK.mark);
            Kit::paintIcon(p, Icons::Check(), mark, QColor(W::c().white), false);
        } else {
            p.fillPath(Kit::rounded(box, TICK.radius), QColor(W::c().card));
            Kit::strokeRounded(p, box, TICK.radius, TICK.border, QColor(W::c().muted), true);
        }
    }

private:
    bool on;
    const MText *label;
};

} // namespace

MPayrollTick::MPayrollTick(bool on, const QString &text, std::function<void()> onClick, QWidget *end, QWidget *parent)
    : QWidget(parent), ticked(on), onClick(std::move(onClick))
{
    setMinimumHeight(TICK.minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TICK.gap);
    caption = Kit::text(text, TICK.label, W::c().ink, {.lines = 0});
    // The caption is made first because the box takes its name from it. The action is read through
    // this-> because the parameter of the same name has been moved from by now.
    box = new TickBox(on, caption, bool(this->onClick));
    if (this->onClick)
        box->setAction(this->onClick);
    else
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(box, 0, Qt::AlignVCenter);
    // The caption takes all the spare width, which is what pushes the trailing widget to the far
    // end.
    row->addWidget(caption, 1, Qt::AlignVCenter);
    // Adding the widget to the layout makes it a child of the line, which then deletes it along
    // with itself.
    if (end) {
        row->addWidget(end, 0, Qt::AlignVCenter);
    }
}

// In the line's own coordinates, and meaningful only once the layout has placed the box.
QRectF MPayrollTick::tickRect() const
{
    return QRectF(box->geometry());
}

void MPayrollTick::mouseReleaseEvent(QMouseEvent *event)
{
    // The release may come in outside the line when the press began on it; the position check lets
    // the user back out by dragging off. The line is still used after the action returns, so an
    // action that removes it has to use deleteLater().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
    QWidget::mouseReleaseEvent(event);
}
