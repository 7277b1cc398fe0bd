/*
 * Gives a button a single CameraAnchorView child, found again on later calls, so placing twice on
 * one button replaces the callbacks instead of stacking views.
 */
#include "Desktop/ContinuityCamera/CameraAnchor.h"

#include "Desktop/ContinuityCamera/CameraAnchorView.h"
#include "Desktop/ContinuityCamera/CameraMenu.h"

#include <QPointer>
#include <QWidget>

CameraAnchorView *CameraAnchor::place(CameraMenu *menu, QWidget *button, std::function<void()> pickFile,
                                      std::function<void(const QByteArray &)> picked)
{
    CameraAnchorView *view = button->findChild<CameraAnchorView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!view) {
        view = new CameraAnchorView(button);
        view->lower();
        view->show();
    }
    if (pickFile) {
        view->pickFile = std::move(pickFile);
    } else {
        // The closure is stored in the view it calls; a weak pointer makes a copy that outlives
        // the view do nothing.
        QPointer<CameraAnchorView> weak(view);
        view->pickFile = [weak] {
            if (weak)
                weak->pickWithChooser();
        };
    }
    view->picked = std::move(picked);
    if (menu)
        menu->view = view;
    return view;
}
