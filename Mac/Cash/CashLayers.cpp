/*
 * Keeps one shared set of hooks and one shared flag, both handed out by reference.
 */
#include "Mac/Cash/CashLayers.h"

CashLayers::Hooks &CashLayers::hooks()
{
    static Hooks h;
    return h;
}

bool &CashLayers::running()
{
    static bool flag = false;
    return flag;
}
