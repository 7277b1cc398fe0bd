/*
 * Keeps a chat sheet in step with the shared open flag: follow() makes the sheet when the flag
 * rises and disposes of it when it falls.
 */
#include "Desktop/Support/MSupportLayer.h"

#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Support/MSupportSheet.h"

#include <QGuiApplication>

MSupportLayer::MSupportLayer(AppModel &model, QWidget *parent) : QWidget(parent), app(model)
{
    Kit::coverParent(this);
    connect(&SupportChat::shared(), &SupportChat::openChanged, this, &MSupportLayer::follow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            SupportChat::shared().recheck(app);
    });
    // The chat may already be open, and openChanged tells only of later changes.
    follow();
}


void MSupportLayer::follow()
{
    const bool open = SupportChat::shared().open();
    if (open && !current) {
        // Closing just lowers the flag; the sheet itself goes when follow() runs again.
        current = new MSupportSheet(app, [] { SupportChat::shared().setOpen(false); }, this);
        current->setGeometry(rect());
        current->show(); // opens on its first control (MScrimLayer)
    } else if (!open && current) {
        Kit::dispose(current);
        current = nullptr;
    }
    setVisible(open);
    if (open)
        raise();
}
