#pragma once

#include "Core/ui/rentals/RentLogic.h"

#include <QList>
#include <QStringList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
class QRectF;
QT_END_NAMESPACE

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
    const QList<YearGroup> &groups() const { return groups_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The strip drawn without a widget (a painted table's cell): its width, and
    // the strip at the leading edge of a box, vertically centred.
    static qreal stripWidth(const QList<YearGroup> &groups);
    static void paintStrip(QPainter &p, const QRectF &box, const QList<YearGroup> &groups, bool rtl);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<YearGroup> groups_;
};
