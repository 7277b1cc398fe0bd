#pragma once

#include "Core/data/models/RentalMonth.h"
#include "Core/ui/rentals/RentLogic.h"

#include <QWidget>

#include <optional>

// The small capsule that tells where a rent month stands ("שולם ב-08/03",
// "באיחור 4 ימים", ...) in its tone; no month, or a month without a phrase, takes
// no space at all.
class MRentChip : public QWidget
{
    Q_OBJECT

public:
    explicit MRentChip(QWidget *parent = nullptr);

    void setMonth(const std::optional<RentalMonth> &m);
    const RentChip &chip() const { return chip_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    RentChip chip_;
};
