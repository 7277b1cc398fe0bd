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
class MPhotoFileSquares;
class MSelect;
class MText;

// Adds a series of post-dated cheques to a lease: one bank account, the first
// number and date, how many and the amount of each, proposed from the lease and
// its latest cheque or read by the server from a photo or a file. On success the
// new lease and the id of the receipt the server prepared go to onDone. It shows
// itself over `layer`.
class MChecksAddSheet : public MSheet
{
    Q_OBJECT

public:
    MChecksAddSheet(AppModel &app, const Rental &x, std::function<void()> onClose,
                    std::function<void(const Rental &, const QString &docId)> onDone, QWidget *layer);

    ChecksAddModel &model() const { return *m; }
    MPhotoFileSquares *squares() const { return pickers; }
    MSelect *bankSelect() const { return bank; }
    MField *branchField() const { return branch; }
    MField *accountField() const { return account; }
    MField *numberField() const { return number; }
    MDateField *dateField() const { return date; }
    MField *countField() const { return count; }
    MField *amountField() const { return amount; }
    MText *noteText() const { return noteLine; }
    MText *errorText() const { return errLine; }
    MBtn *addButton() const { return addBtn; }

private:
    void sync();
    void edit(const std::function<void(CheckSeries &)> &change);

    ModelPtr<ChecksAddModel> m;
    std::function<void(const Rental &, const QString &)> onDone;
    MPhotoFileSquares *pickers;
    MSelect *bank;
    MField *branch;
    MField *account;
    MField *number;
    MDateField *date;
    MField *count;
    MField *amount;
    MText *noteLine;
    MText *errLine;
    MBtn *addBtn;
};
