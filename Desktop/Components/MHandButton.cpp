#include "Desktop/Components/MHandButton.h"

#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/PointingHand.h"

#include <QEvent>
#include <QKeyEvent>

MHandButton::MHandButton(QWidget *parent) : QAbstractButton(parent)
{
    // Tab reaches every control and the kit's focus ring shows around it; a click
    // leaves the focus where it was (a field keeps it while its eye is pressed).
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover, true);
    PointingHand::apply(this, true);
    KitAccess::install();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (run)
            run();
    });
}

void MHandButton::setAction(std::function<void()> action)
{
    run = std::move(action);
}

bool MHandButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

bool MHandButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        // Space is the button's own key; Return and Enter act on it as well.
        auto *key = static_cast<QKeyEvent *>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && isEnabled()) {
            key->accept();
            click();
            return true;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::HoverEnter:
        setHover(true);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        setHover(false);
        break;
    case QEvent::Hide:
        setHover(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

void MHandButton::followPointer(const QWidget *under)
{
    setHover(isVisible() && under && (under == this || isAncestorOf(under)));
}

void MHandButton::setHover(bool on)
{
    if (hoverFlag == on)
        return;
    hoverFlag = on;
    hoverUpdated(on);
    Q_EMIT hoverChanged(on);
}

void MHandButton::hoverUpdated(bool)
{
    update();
}

QString MHandButton::spokenName() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    if (!text().isEmpty())
        return text();
    const QString words = KitAccess::shownWords(this);
    return words.isEmpty() ? toolTip() : words;
}
