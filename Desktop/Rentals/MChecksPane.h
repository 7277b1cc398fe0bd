#pragma once

#include "Core/data/records/Rental.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppModel;
class MBtn;
class MCheckSheet;
class MChecksAddSheet;
class MChecksReceiptBar;
class MHandButton;
class MRouter;
class MText;
class QVBoxLayout;

// A lease's tenant cheques: how many, deposited and waiting, the account they are
// drawn on, the receipt bar, the cheques (waiting ones first, a few until "more"
// is clicked) and the button that adds a series. A row opens that cheque's sheet.
// Every lease a sheet or the bar hands back goes to onRental; the owner shows it
// through setRental().
class MChecksPane : public QWidget
{
    Q_OBJECT

public:
    MChecksPane(AppModel &app, MRouter &router, const Rental &x, bool canEdit,
                std::function<void(const Rental &)> onRental, QWidget *parent = nullptr);
    ~MChecksPane() override;

    void setRental(const Rental &x);
    // What its sheets and bar send goes out as `owner`'s own (CheckWriteModel::writeAs):
    // for an owner that hands every lease back through setRental().
    void writeAs(const void *owner);
    const Rental &rental() const { return lease; }

    // What is shown, for tests: the figures, the bank line, the row ids and titles,
    // the more line, the add button; the sheets open now.
    QList<int> figures() const { return figs; }
    MText *bankText() const { return bank; }
    QStringList rowIds() const;
    QStringList rowTitles() const;
    QList<MHandButton *> rows() const;
    MHandButton *moreButton() const { return more; }
    MBtn *addButton() const { return add; }
    MChecksReceiptBar *receiptBar() const { return bar; }
    MCheckSheet *checkSheet() const;
    MChecksAddSheet *addSheet() const;
    // Opens the sheet of the cheque (what a row click does).
    void openCheck(const RentalCheck &k);
    void openAdd();

private:
    void build();
    QWidget *layer() const;
    void closeCheck();
    void closeAdd();

    AppModel &app;
    MRouter &router;
    Rental lease;
    bool canEdit;
    std::function<void(const Rental &)> onRental;
    bool all = false;
    const void *writer = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *stack;
    QList<int> figs;
    MText *bank = nullptr;
    QList<QPair<QString, MHandButton *>> rowButtons;
    QStringList titles;
    MHandButton *more = nullptr;
    MBtn *add = nullptr;
    MChecksReceiptBar *bar = nullptr;
    QPointer<MCheckSheet> open;
    QPointer<MChecksAddSheet> adding;
};
