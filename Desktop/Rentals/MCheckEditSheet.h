#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksModel.h"
#include "Desktop/Components/MSheet.h"

#include <functional>

class AppModel;
class MBtn;
class MDateField;
class MField;
class MSelect;
class MText;

// Corrects one cheque: bank, branch, account, number, date and amount, sent as
// typed. On success the new lease goes to onDone; a refusal shows under the
// fields. It shows itself over `layer`.
class MCheckEditSheet : public MSheet
{
    Q_OBJECT

public:
    MCheckEditSheet(AppModel &app, const RentalCheck &k, std::function<void()> onClose,
                    std::function<void(const Rental &)> onDone, QWidget *layer);

    // What the fields hold now.
    CheckSeries fields() const;
    CheckEditModel &model() const { return *m; }
    MSelect *bankSelect() const { return bank; }
    MField *branchField() const { return branch; }
    MField *accountField() const { return account; }
    MField *numberField() const { return number; }
    MDateField *dateField() const { return date; }
    MField *amountField() const { return amount; }
    MText *errorText() const { return errLine; }
    MBtn *saveButton() const { return saveBtn; }

private:
    ModelPtr<CheckEditModel> m;
    std::function<void(const Rental &)> onDone;
    MSelect *bank;
    MField *branch;
    MField *account;
    MField *number;
    MDateField *date;
    MField *amount;
    MText *errLine;
    MBtn *saveBtn;
};
