#include "Desktop/Platform/DragLoops.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDrag>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

#include <vector>

namespace {

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Watches the whole application: the loop level at which the user's last press
// or move with a button held was handled, and every deferred deletion.
//
// A drag starts in the handler of such a press or move (or of a timer the press
// set, in the same loop) and runs its loop one level above it; the mouse goes to
// the drag while it runs. So a loop above that level is on the stack, and with it
// possibly a drag, exactly while the level is higher than it; once a loop at that
// level or below it comes to rest, that handler has returned.
class Watch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            handled = loopLevel();
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
                handled = loopLevel();
            break;
        case QEvent::DeferredDelete:
            return keep(watched);
        default:
            break;
        }
        return false;
    }

private:
    struct Held
    {
        QPointer<QObject> object;
        int level; // of the handler that started the drag
    };

    // Keeps an object whose deletion came inside a drag from it: a loop runs above
    // the user's last press or move, and a drag object lies under it (the drag's
    // source is its parent). One that outlived its drag (kept by the platform for
    // a drop's answer) counts too: the wait is only longer.
    bool keep(QObject *object)
    {
        if (handled < 0 || loopLevel() <= handled || qobject_cast<QDrag *>(object)
            || object->findChildren<QDrag *>().isEmpty())
            return false;
        held.push_back({object, handled});
        QDrag::cancel();
        if (!listening) {
            QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
            listening = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Watch::release);
            woken = connect(dispatcher, &QAbstractEventDispatcher::awake, this, &Watch::release);
        }
        return true;
    }

    // At a turn of a loop: what waited for a drag whose handler has returned goes.
    void release()
    {
        const int level = loopLevel();
        std::vector<QPointer<QObject>> going;
        std::erase_if(held, [&](const Held &h) {
            if (h.level < level)
                return false;
            going.push_back(h.object);
            return true;
        });
        if (held.empty()) {
            disconnect(listening);
            disconnect(woken);
            listening = woken = {};
        }
        // Posted anew rather than through deleteLater(), which may take the object
        // for one whose deletion is on its way already.
        for (const QPointer<QObject> &object : going) {
            if (object)
                QCoreApplication::postEvent(object, new QDeferredDeleteEvent);
        }
    }

    int handled = -1;
    std::vector<Held> held;
    QMetaObject::Connection listening;
    QMetaObject::Connection woken;
};

} // namespace

void DragLoops::watch()
{
    static QPointer<Watch> watching;
    if (watching || !qApp)
        return;
    watching = new Watch(qApp);
    qApp->installEventFilter(watching);
}
