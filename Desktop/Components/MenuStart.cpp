/*
 * Tracks whether the latest press or release seen came from a key or a mouse button, and when a
 * menu shows after a key, hands it to Kit::startAtFirst.
 */
#include "Desktop/Components/MenuStart.h"

#include "Desktop/Components/AppWatch.h"
#include "Desktop/Components/Kit.h"

#include <QEvent>
#include <QMenu>

namespace MenuStart {
namespace {

class Watch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            byKeys = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            byKeys = false;
            break;
        case QEvent::Show:
            // A menu that already has an active action keeps it, and one embedded in another
            // widget is left alone.
            if (auto *menu = qobject_cast<QMenu *>(watched); menu && byKeys && menu->isWindow() && !menu->activeAction())
                Kit::startAtFirst(menu);
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool byKeys = false;
};

} // namespace

void install()
{
    appWatch<Watch>();
}

} // namespace MenuStart
