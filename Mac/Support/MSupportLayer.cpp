/*
 * Covers its parent with a layer that holds the support sheet while the shared SupportChat is
 * open. follow() brings the layer in line with that state, whether it was open beforehand or
 * changes later. Closing the sheet only sets the state; the openChanged signal then leads back to
 * follow(), which removes the sheet.
 */
#include "Mac/Support/MSupportLayer.h"

#include "Core/ui/AppModel.h"
#include "Mac/Components/Kit.h"
#include "Mac/Support/MSupportSheet.h"
#include "Mac/Support/SupportChat.h"

#include <QEvent>
#include <QGuiApplication>

MSupportLayer::MSupportLayer(AppModel &model, QWidget *parent) : QWidget(parent), app(model)
{
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    connect(&SupportChat::shared(), &SupportChat::openChanged, this, &MSupportLayer::follow);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            SupportChat::shared().recheck(app);
    });
    follow();
}

bool MSupportLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void MSupportLayer::follow()
{
    const bool open = SupportChat::shared().open();
    // Creates a sheet only when none is up, so a repeated signal keeps the current one.
    if (open && !current) {
        current = new MSupportSheet(app, [] { SupportChat::shared().setOpen(false); }, this);
        current->setGeometry(rect());
        current->show();
        current->setFocus();
    } else if (!open && current) {
        Kit::dispose(current);
        current = nullptr;
    }
    setVisible(open);
    if (open)
        raise();
}
