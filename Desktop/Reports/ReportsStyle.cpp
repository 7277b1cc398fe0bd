/*
 * Hands out one shared style object, built on first use.
 */
#include "Desktop/Reports/ReportsStyle.h"

const ReportsStyle &reportsStyle()
{
    static const ReportsStyle style;
    return style;
}
