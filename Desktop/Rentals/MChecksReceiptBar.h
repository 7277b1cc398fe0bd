#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksModel.h"

#include <QWidget>

#include <functional>

class AppModel;
class MBtn;
class MRouter;
class MText;

// Where the receipt for a lease's cheques stands, on a card: a receipt still in
// draft (its button opens it), waiting cheques without a receipt (its button has
// one prepared and opens it), or the receipt issued when they were taken in (its
// button opens it). Nothing, and no room taken, when none applies.
class MChecksReceiptBar : public QWidget
{
    Q_OBJECT

public:
    MChecksReceiptBar(AppModel &app, MRouter &router, const Rental &x, bool canEdit,
                      std::function<void(const Rental &)> onRental, QWidget *parent = nullptr);

    const ReceiptBar &bar() const { return shown; }
    MText *firstLine() const { return first; }
    MText *secondLine() const { return second; }
    MBtn *button() const { return btn; } // null when the row has none
    ChecksReceiptModel &model() const { return *m; }

private:
    ModelPtr<ChecksReceiptModel> m;
    ReceiptBar shown;
    MText *first = nullptr;
    MText *second = nullptr;
    MBtn *btn = nullptr;
};
