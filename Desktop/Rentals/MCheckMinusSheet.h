#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksModel.h"
#include "Desktop/Components/MSheet.h"

#include <functional>
#include <optional>

class AppModel;
class MBtn;
class MField;
class MSwitch;
class MText;

// Issues the minus receipt of a returned cheque that sits on an issued receipt:
// what will be issued, on which receipt, how many of its other cheques stay
// valid, the reason and whether it goes to the tenant. The write runs through the
// step-up prompts; on success the new lease and the minus receipt go to onDone.
// It shows itself over `layer`.
class MCheckMinusSheet : public MSheet
{
    Q_OBJECT

public:
    MCheckMinusSheet(AppModel &app, const Rental &x, const RentalCheck &k, const QString &reason,
                     std::function<void()> onClose,
                     std::function<void(const Rental &, const std::optional<Doc> &)> onDone, QWidget *layer);

    CheckMinusModel &model() const { return *m; }
    // The summary rows as shown: (label, value).
    QList<QPair<QString, QString>> summary() const { return rows; }
    MField *reasonField() const { return reasonBox; }
    MSwitch *sendSwitch() const { return sendBox; }
    MText *errorText() const { return errLine; }
    MBtn *issueButton() const { return issueBtn; }

private:
    ModelPtr<CheckMinusModel> m;
    std::function<void(const Rental &, const std::optional<Doc> &)> onDone;
    QList<QPair<QString, QString>> rows;
    MField *reasonBox;
    MSwitch *sendBox;
    MText *errLine;
    MBtn *issueBtn;
};
