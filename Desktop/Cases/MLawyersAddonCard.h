#pragma once

#include "Desktop/Components/MAreaAddonCard.h"

// The lawyers area's card in the add-on catalogue: switches the area on (then
// opens the cases list) or, after asking, off; a click on it while on opens the
// cases list.
class MLawyersAddonCard : public MAreaAddonCard
{
    Q_OBJECT

public:
    MLawyersAddonCard(AppModel &app, MRouter &router, QWidget *parent = nullptr);
};
