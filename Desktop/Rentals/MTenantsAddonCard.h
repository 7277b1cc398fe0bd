#pragma once

#include "Desktop/Components/MAreaAddonCard.h"

// The rentals area's card in the add-on catalogue: switches the area on (then
// opens the rentals list) or, after asking, off; a click on it while on opens the
// rentals list.
class MTenantsAddonCard : public MAreaAddonCard
{
    Q_OBJECT

public:
    MTenantsAddonCard(AppModel &app, MRouter &router, QWidget *parent = nullptr);
};
