#pragma once

#include "Desktop/Components/MScrimLayer.h"

#include <functional>

class BusinessSettingsModel;
class MBtn;
class MDateField;

// The switch to licensed dealer: the date from which the business is a licensed
// dealer (the stored one, else the first of next month), what changes from that
// date and until it, the server's refusal in red, and the switch and cancel
// buttons. A click on the backdrop, Escape and the close button close it too.
class MLicensedDialog : public MScrimLayer
{
    Q_OBJECT

public:
    MLicensedDialog(BusinessSettingsModel &model, std::function<void()> onClose, QWidget *layer);

    MDateField *dateField() const { return date; }
    MBtn *saveButton() const { return save; }

protected:
    void follow() override;
    void fit() override;

private:
    QWidget *card;
    QWidget *body;
    MDateField *date;
    MBtn *save;
};
