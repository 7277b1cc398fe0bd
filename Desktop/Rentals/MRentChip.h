#pragma once

#include "Core/data/records/RentalMonth.h"
#include "Core/ui/rentals/RentLogic.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
class QRectF;
class QSizeF;
QT_END_NAMESPACE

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

    // The chip drawn without a widget (a painted table's cell): its size (empty
    // for no text) and the chip filling a box.
    static QSizeF chipSize(const RentChip &chip);
    static void paintChip(QPainter &p, const QRectF &box, const RentChip &chip);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void showChip(RentChip next);
    // Shown while it has words, once it is in its parent (never as a window).
    void showIfPlaced();
    RentChip chip_;
};
