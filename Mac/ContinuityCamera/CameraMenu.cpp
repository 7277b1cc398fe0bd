/*
 * Opens the camera view's menu, or returns false without a view.
 */
#include "Mac/ContinuityCamera/CameraMenu.h"

#include "Mac/ContinuityCamera/CameraAnchorView.h"

bool CameraMenu::show()
{
    if (!view)
        return false;
    view->showMenu();
    return true;
}
