#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

struct Reminders;

// The home screen and the desktop's widget: the due reminders and the summary
// behind the widget.
class HomeApi : public ApiArea, public ApiPeeks<HomeApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Home (Core/data/api/ApiHome.cpp) ----

    // The due reminders: next VAT report, turnover ceiling, annual declaration.
    Task<Reminders> reminders();
    Task<JObj> widgetSummary(); // passed on to the desktop widget as the server sent it
};
