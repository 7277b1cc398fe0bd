/*
 * Shows an info icon whose click toggles a popover, which is created on first need and then
 * reused. The open flag is the shared state: setOpen changes it and shows or hides the popover,
 * while the event filter brings it back in step when the popover is hidden by other means. Either
 * path repaints the icon and emits openChanged.
 */
#include "Desktop/Components/MInfoButton.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {
struct InfoStyle
{
    int side = 28;
    qreal icon = 20;
    int popWidth = 300;
    int padV = 11;
    int padH = 15;
    int below = 4;
};
const InfoStyle INFO;

// The popover's face: the card colour inside a thin outline.
class Popover : public QFrame
{
public:
    // Qt::Popup makes this a window of its own although the button is its parent, so it can reach
    // past the button and is still deleted with it.
    explicit Popover(QWidget *owner) : QFrame(owner, Qt::Popup)
    {
        // The click that closes the popover is not passed on, so a click on the
        // button closes it instead of opening it again.
        setAttribute(Qt::WA_NoMouseReplay);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().card));
        p.setPen(QColor(W::c().hairline));
        // The half-pixel inset centres the one-pixel pen on the outermost pixels, so the outline
        // is neither clipped nor spread over two rows.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};
} // namespace

MInfoButton::MInfoButton(const QString &text, QWidget *parent) : MHandButton(parent), label(text)
{
    setFixedSize(INFO.side, INFO.side);
    Kit::speak(this, text);
    if (!text.isEmpty())
        Kit::tip(this, text);
    connect(this, &QAbstractButton::clicked, this, [this] { setOpen(!open); });
}

MInfoButton::~MInfoButton() = default;

void MInfoButton::setContent(QWidget *content)
{
    if (!pop) {
        pop = new Popover(this);
        auto *box = new QVBoxLayout(pop);
        box->setContentsMargins(INFO.padH, INFO.padV, INFO.padH, INFO.padV);
        pop->setFixedWidth(INFO.popWidth);
        // The filter is how the button learns of a hide it did not ask for.
        pop->installEventFilter(this);
    }
    if (body)
        body->deleteLater();
    body = content;
    if (content)
        pop->layout()->addWidget(content);
}

void MInfoButton::setOpen(bool v)
{
    if (v == open)
        return;
    // Set before hide() below, so that the event filter finds the flag already false and does not
    // emit openChanged a second time.
    open = v;
    if (open) {
        if (!pop)
            setContent(new QWidget);
        // Set at each opening, so the popover follows the language in use at that moment.
        pop->setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
        // The size must be settled before place(), which centres by the popover's width.
        pop->adjustSize();
        place();
        pop->show();
    } else if (pop && pop->isVisible()) {
        pop->hide();
    }
    update();
    Q_EMIT openChanged(open);
}

void MInfoButton::place()
{
    // Centred under the button, kept on the screen.
    const QPoint bottom = mapToGlobal(QPoint(width() / 2, height() + INFO.below));
    QPoint at(bottom.x() - pop->width() / 2, bottom.y());
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // With the screen's left edge at 0 and the button's centre at 24, centring gives 24 - 150
        // = -126, which becomes 0. The qMax keeps the upper bound from dropping below the lower
        // one on an area narrower than the popover.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - pop->width())));
    }
    pop->move(at);
}

bool MInfoButton::eventFilter(QObject *watched, QEvent *event)
{
    // Closed by the platform (a click outside, Escape): the flag follows.
    if (watched == pop && event->type() == QEvent::Hide && open) {
        open = false;
        update();
        Q_EMIT openChanged(false);
    }
    return MHandButton::eventFilter(watched, event);
}

QColor MInfoButton::iconColor() const
{
    return (hovered() || open) ? W::c().check : W::c().muted;
}

QSize MInfoButton::sizeHint() const
{
    return QSize(INFO.side, INFO.side);
}

void MInfoButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box((width() - INFO.icon) / 2, (height() - INFO.icon) / 2, INFO.icon, INFO.icon);
    Kit::paintIcon(p, Icons::Info(), box, iconColor(), false);
}
