#pragma once

#include "Core/data/DeviceTrust.h"
#include "Desktop/Security/MSecBox.h"

#include <functional>

class MSecAdd;
class MText;

// The phone box: the number that can receive sign-in codes, a sub-line naming
// the ways the server offers, and the edit row that opens the phone dialog.
class MSmsBox : public MSecBox
{
    Q_OBJECT

public:
    MSmsBox(const SmsStatus &sms, std::function<void()> onEdit, QWidget *parent = nullptr);

    // The delivery text of a status (a Hebrew source text).
    static QString deliveryText(const SmsStatus &sms);
    MText *phoneText() const { return phone; }
    MSecAdd *editRow() const { return edit; }

private:
    MText *phone;
    MSecAdd *edit;
};
