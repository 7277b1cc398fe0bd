#pragma once

#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/RentLogic.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// One square of the rent year box: a month drawn by its state (paid, paid late,
// late, an outline for not yet due, "pre" with an optional white dot, anything
// else the empty fill). Painted.
class MYearCell : public QWidget
{
    Q_OBJECT

public:
    MYearCell(QString state, qreal size, qreal radius, bool dot, QWidget *parent = nullptr);
    const QString &state() const { return state_; }
    QSize sizeHint() const override;

    // Paints a state into a rectangle (the squares of a group share one clip).
    static void paint(QPainter &p, const QRectF &r, const QString &state, qreal radius, bool dot);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString state_;
    qreal side;
    qreal corner;
    bool withDot;
};

// The last twelve months of a lease: the title with the late months and the open
// balance, one block per month or per run of months paid together, and the
// legend of the states drawn. A block before tracking goes to onMark (when
// given); one with a row in the months table goes to onMonth; any other is
// disabled. Usage:
//
//     auto *box = new MRentYearBox(lease, [this](const QString &p) { mark(p); }, [this](const QString &p) { show(p); });
class MRentYearBox : public QWidget
{
    Q_OBJECT

public:
    MRentYearBox(const Rental &x, std::function<void(const QString &)> onMark,
                 std::function<void(const QString &)> onMonth, QWidget *parent = nullptr);

    const QList<YearBoxItem> &items() const { return items_; }

private:
    QList<YearBoxItem> items_;
};
