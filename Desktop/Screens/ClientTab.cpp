/*
 * Keeps one process-wide optional tab, empty until a caller assigns it.
 */
#include "Desktop/Screens/ClientTab.h"

std::optional<QString> &nextClientTab()
{
    static std::optional<QString> tab;
    return tab;
}
