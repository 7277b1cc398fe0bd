#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChargesModel.h"
#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>

class AppModel;
class MBtn;
class MChoiceChips;
class MField;
class MHandButton;
class MPhotoFileSquares;
class MSelect;
class MSwitch;
class MText;

// The sheet that adds an extra charge to a lease: its kind, the bill (read by the
// server from a photo or a file, which fills kind, amount and period), amount and
// period, the tenant's share, billed with next month's rent or in a document now,
// and every month or once. "הוספה" sends it; on success the new lease and the id
// of the document the server prepared go to onDone. It shows itself over `layer`.
class MChargeAddSheet : public MSheet
{
    Q_OBJECT

public:
    MChargeAddSheet(AppModel &app, const Rental &x, std::function<void()> onClose,
                    std::function<void(const Rental &, const QString &docId)> onDone, QWidget *layer);

    ChargeAddModel &model() const { return *m; }
    MChoiceChips *kindChips() const { return kinds; }
    MChoiceChips *howChips() const { return hows; }
    MField *titleField() const { return titleBox; }
    MField *amountField() const { return amountBox; }
    MField *periodField() const { return periodBox; }
    MSelect *shareSelect() const { return shareBox; }
    MSwitch *monthlySwitch() const { return monthlyBox; }
    MPhotoFileSquares *squares() const { return pickers; }
    QWidget *fileRow() const { return fileLine; }
    MHandButton *fileRemove() const { return remover; }
    MText *noteText() const { return noteLine; }
    MText *errorText() const { return errLine; }
    MBtn *addButton() const { return addBtn; }
    MBtn *cancelButton() const { return cancelBtn; }

private:
    void sync();

    ModelPtr<ChargeAddModel> m;
    std::function<void(const Rental &, const QString &)> onDone;
    MChoiceChips *kinds;
    MChoiceChips *hows;
    MField *titleBox;
    MField *amountBox;
    MField *periodBox;
    MSelect *shareBox;
    MSwitch *monthlyBox;
    MPhotoFileSquares *pickers;
    QWidget *fileLine;
    MText *fileName;
    MHandButton *remover;
    MText *noteLine;
    MText *errLine;
    MBtn *addBtn;
    MBtn *cancelBtn;
};
