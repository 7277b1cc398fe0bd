#pragma once

#include "Core/ui/rentals/RentLogic.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// The twelve-month strip of a lease row: one square per month coloured by how its
// rent stands (paid, paid late, late, not due yet as an outline, anything else
// the soft fill); months paid by one payment are joined into one rounded block.
// Painted; hidden from accessibility. Usage:
//
//     auto *strip = new MRentYear;
//     strip->setYear(rental.year, rental.yearPay);
class MRentYear : public QWidget
{
    Q_OBJECT

public:
    explicit MRentYear(QWidget *parent = nullptr);

    void setYear(QList<YearEntry> year, QStringList pay);
    const QList<MYearGroup> &groups() const { return groups_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<MYearGroup> groups_;
};
