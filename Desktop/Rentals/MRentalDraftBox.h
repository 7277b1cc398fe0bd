#pragma once

#include "Core/data/records/RentalInput.h"

#include <QString>
#include <QWidget>


class AppModel;
class MRouter;

// The completion button of a lease draft ("השלמת הפרטים ›"): hands the draft to
// the rental form, which opens as a new lease and fills itself from it.
QWidget *mDraftDone(AppModel &app, MRouter &router, const RentalDraft &d);
// What the completion button does: hands the draft to the rental form and opens it.
void completeDraft(AppModel &app, MRouter &router, const RentalDraft &d);

// One lease saved with details missing, in its tenant's page: the address (or
// "שכירות"), a draft chip, what is missing and, for a user who may make drafts,
// the completion button; a hairline under it.
class MRentalDraftBox : public QWidget
{
    Q_OBJECT

public:
    MRentalDraftBox(AppModel &app, MRouter &router, const RentalDraft &d, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};
