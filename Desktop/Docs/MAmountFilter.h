#pragma once

#include "Desktop/Components/MField.h"
#include "Desktop/Desk/MDeskFilter.h"

#include <QPointer>

// The amount chip of the documents list's filter bar. It shows the chosen range
// ("100–500", either side may be empty) on the set look, or "סכום" on the unset
// look, and a click opens a popover under it: two amount fields, "מסכום" and
// "עד סכום", then "איפוס" (clears both, the popover stays) and "סגירה". The two
// texts belong to the list; the chip writes them as typed (normalised by the
// amount fields) and announces each change. A click outside closes the popover;
// the range stays.
//
//     auto *amount = new MAmountFilter(bar);
//     connect(amount, &MAmountFilter::changed, list, [=] { list->setAmounts(amount->minAmount(), amount->maxAmount()); });
class MAmountFilter : public MDeskFilter
{
    Q_OBJECT

public:
    explicit MAmountFilter(QWidget *parent = nullptr);

    QString minAmount() const { return low; }
    QString maxAmount() const { return high; }
    // Sets both texts (the fields follow while open); signals only on a change.
    void setRange(const QString &minAmount, const QString &maxAmount);

    bool isOpen() const { return popover != nullptr && open; }
    void setOpen(bool open);
    // The popover while shown, and its parts.
    QWidget *popup() const { return popover; }
    MField *minField() const { return lowField; }
    MField *maxField() const { return highField; }

Q_SIGNALS:
    void changed();
    void openChanged(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relabel();
    void build();

    QString low;
    QString high;
    bool open = false;
    QPointer<QWidget> popover;
    QPointer<MField> lowField;
    QPointer<MField> highField;
};
