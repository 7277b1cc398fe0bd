/*
 * Forwards to the placed view; without one, show() answers false.
 */
#include "Desktop/ContinuityCamera/CameraMenu.h"

#include "Desktop/ContinuityCamera/CameraAnchorView.h"

bool CameraMenu::show()
{
    if (!view)
        return false;
    view->showMenu();
    return true;
}
