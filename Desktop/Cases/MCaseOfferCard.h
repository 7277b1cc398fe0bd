#pragma once

#include "Core/data/records/CaseOffer.h"
#include "Desktop/Components/MOfferCard.h"

class AppModel;
class MRouter;
struct IconDef;

// The home screen's offer of the lawyers' area to a business whose documents look
// like legal fees: the offer's sentence, three steps (hours, billing, paid) and
// the answers. Adding switches the area on and opens a new case starting from the
// offer; "לא עכשיו" and the close icon close the offer on the server.
class MCaseOfferCard : public MOfferCard
{
    Q_OBJECT

public:
    MCaseOfferCard(AppModel &app, MRouter &router, CaseOffer offer, QWidget *parent = nullptr);

    const CaseOffer &offer() const { return o; }
    void add();
    // One round mark of the steps row: the icon on the soft fill, or white on the
    // accent once paid.
    static QWidget *dot(const IconDef &icon, bool paid);

private:
    AppModel &app;
    MRouter &router;
    CaseOffer o;
};
