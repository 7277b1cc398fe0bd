#pragma once

#include "Desktop/Components/MPage.h"
#include "Desktop/Screens/MScreen.h"

class AppModel;
class MBtn;

// The placeholder page of a route that has no screen on the desktop yet: one card
// saying so, and a button that opens the service's website (the session store's
// server address, unchanged) in the browser. The route is kept, not shown: the
// page looks the same for every route.
class MNotBuilt : public MPage
{
    Q_OBJECT

public:
    MNotBuilt(AppModel &app, MRouter &router, MScreen screen, QWidget *parent = nullptr);

    const MScreen &screen() const { return route; }
    MBtn *openButton() const { return open; }

private:
    AppModel &app;
    MScreen route;
    MBtn *open;
};
