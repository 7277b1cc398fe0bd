#include "Desktop/Components/Kit.h"

#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/MScrimLayer.h"
#include "Desktop/Components/TabOrder.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Where the keyboard goes as parts of a window come and go: the first control a
// page or a part lands it on, and the focus handed on from what goes.
namespace Kit {

QWidget *firstStop(QWidget *within)
{
    if (!within)
        return nullptr;
    for (QWidget *w : MTabOrder::order(within))
        if (w->isEnabled() && w->isVisibleTo(within->window()))
            return w;
    return nullptr;
}

namespace {

constexpr const char *LANDING_PASS = "pelvoLandingPass";

// Whether a control lies in a part passed by on landing, below `within`.
bool passedOnLanding(const QWidget *control, const QWidget *within)
{
    for (const QWidget *w = control; w && w != within; w = w->parentWidget())
        if (w->property(LANDING_PASS).toBool())
            return true;
    return false;
}

} // namespace

void passOnLanding(QWidget *part)
{
    part->setProperty(LANDING_PASS, true);
}

QWidget *landingStop(QWidget *within)
{
    if (!within)
        return nullptr;
    for (QWidget *w : MTabOrder::order(within))
        if (w->isEnabled() && w->isVisibleTo(within->window()) && !passedOnLanding(w, within))
            return w;
    return nullptr;
}

void handFocus(QWidget *going, QWidget *stays)
{
    QWidget *focus = QApplication::focusWidget();
    if (!going || !focus || !stays || !stays->isVisible() || (focus != going && !going->isAncestorOf(focus)))
        return;
    stays->setFocus(Qt::OtherFocusReason);
    const QPointer<QWidget> held = QApplication::focusWidget(); // `stays`, or the proxy it names
    QMetaObject::invokeMethod(
        stays,
        [stays, held] {
            if (!held || QApplication::focusWidget() != held)
                return; // someone gave the focus on meanwhile
            if (QWidget *first = landingStop(stays))
                first->setFocus(Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
}

namespace {

// The control a layer was opened from (rememberOpener), kept in the layer.
class OpenerNote : public QObject
{
public:
    OpenerNote(QWidget *layer, QWidget *from, bool byKeys) : QObject(layer), from(from), byKeys(byKeys) {}

    // Gives the focus in the layer back to the control it was opened from.
    bool giveBack(QWidget *layer) const
    {
        QWidget *focus = QApplication::focusWidget();
        QWidget *to = from.data();
        if (!focus || (focus != layer && !layer->isAncestorOf(focus)) || !to || to == layer || layer->isAncestorOf(to))
            return false;
        if (!to->isVisible() || !to->isEnabled() || to->window() != layer->window())
            return false;
        to->setFocus(byKeys ? Qt::TabFocusReason : Qt::OtherFocusReason);
        return QApplication::focusWidget() == to || to->isAncestorOf(QApplication::focusWidget());
    }

private:
    QPointer<QWidget> from;
    bool byKeys;
};

} // namespace

void rememberOpener(QWidget *layer)
{
    QWidget *focus = QApplication::focusWidget();
    if (!layer || !focus || focus == layer || layer->isAncestorOf(focus))
        return;
    new OpenerNote(layer, focus, FocusRing::target() == focus);
}

bool giveFocusToOpener(QWidget *layer)
{
    if (auto *scrim = qobject_cast<MScrimLayer *>(layer); scrim && scrim->giveFocusBack())
        return true;
    for (const QObject *child : layer->children())
        if (const auto *note = dynamic_cast<const OpenerNote *>(child); note && note->giveBack(layer))
            return true;
    return false;
}

} // namespace Kit
