#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalCheck.h"
#include "Desktop/Components/MSheet.h"

#include <functional>

class AppModel;
class MBtn;
class MHandButton;
class MRouter;
class MText;
class RentalChargeModel;

// One extra charge of a lease as it was when the sheet opened: the bill, the
// tenant's share, the period and how it is collected, its document and its bill
// file. A user who may draft documents stops a monthly charge or deletes it; the
// sheet stays open after either and hands the new lease to onRental. The
// document row closes the sheet and opens the document; the bill row saves the
// bill where the user chooses.
class MRentalChargeSheet : public MSheet
{
    Q_OBJECT

public:
    MRentalChargeSheet(AppModel &app, MRouter &router, const RentalCharge &g, std::function<void()> onClose,
                       std::function<void(const Rental &)> onRental, QWidget *layer);
    ~MRentalChargeSheet() override;

    RentalChargeModel &model() const { return *m; }
    // The controls, for the tests: nothing when the sheet does not offer them.
    MBtn *stopButton() const { return stopBtn; }
    MHandButton *deleteButton() const { return deleteBtn; }
    MBtn *closeOnlyButton() const { return closeBtn; }
    MHandButton *docRow() const { return docBtn; }
    MHandButton *billRow() const { return billBtn; }
    MText *errorText() const { return errLine; }

private:
    void busyChanged();
    void openDoc();
    void openFile();
    MHandButton *rowButton(const QString &name, const QString &title, const QString &value);

    AppModel &app;
    MRouter &router;
    RentalCharge g;
    std::function<void()> onClose;
    std::function<void(const Rental &)> onRental;
    ModelPtr<RentalChargeModel> m;
    MBtn *stopBtn = nullptr;
    MHandButton *deleteBtn = nullptr;
    MBtn *closeBtn = nullptr;
    MHandButton *docBtn = nullptr;
    MHandButton *billBtn = nullptr;
    MText *errLine = nullptr;
    MText *deleteText = nullptr;
};
