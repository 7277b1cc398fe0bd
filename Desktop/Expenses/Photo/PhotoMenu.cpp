/*
 * Forwards to the anchor view's menu, which deletes itself once closed.
 */
#include "Desktop/Expenses/Photo/PhotoMenu.h"

#include "Desktop/Expenses/Photo/PhotoAnchorView.h"

bool PhotoMenu::show()
{
    if (!view)
        return false;
    view->showMenu();
    return true;
}
