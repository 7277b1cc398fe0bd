#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class MChoiceChip;

// The payment-frequency chips: monthly, every two, three, six or twelve months,
// the current one picked; a click hands its number of months to `pick`, and the
// owner calls setCur() with the value it keeps.
class MEveryChips : public QWidget
{
    Q_OBJECT

public:
    MEveryChips(qint64 cur, std::function<void(qint64)> pick, QWidget *parent = nullptr);

    qint64 cur() const { return current; }
    void setCur(qint64 months);
    MChoiceChip *chip(qint64 months) const;

private:
    qint64 current;
    std::function<void(qint64)> pick;
    QList<MChoiceChip *> chips;
};
