#pragma once

#include "Core/data/records/RentalsPage.h"

#include <QString>
#include <QWidget>

class MText;

// How a building's month stands, in one word: "{0} באיחור" in red with its late
// leases, else "שולם" in green when all that was expected came in, else nothing.
class MBldChip : public QWidget
{
    Q_OBJECT

public:
    explicit MBldChip(const RentalBuilding &b, QWidget *parent = nullptr);
    QString text() const;

private:
    MText *label;
};
