/*
 * Keeps one shared action, returned by reference so that assigning to it replaces it for later
 * callers.
 */
#include "Core/ui/ClientLogoCache.h"

std::function<void()> &ClientLogoCache::forget()
{
    static std::function<void()> action = [] {};
    return action;
}
