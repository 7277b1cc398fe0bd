/*
 * Builds the page's style once, on first use, for all callers.
 */
#include "Desktop/Clients/ClientPageStyle.h"

const ClientPageStyle &clientPageStyle()
{
    static const ClientPageStyle s;
    return s;
}
