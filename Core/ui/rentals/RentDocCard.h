#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/RentalInput.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The rent card of one document: read while the rentals area is on and the
// document is issued (nothing otherwise, and nothing on a failed read), and the
// move of the document to another rent month of its lease ("" back to the
// document's own month), after which the rentals page is read afresh.
class RentDocCardModel : public QObject
{
    Q_OBJECT

public:
    RentDocCardModel(AppModel &app, QString docId);
    TaskScope &taskScope() { return tasks; }

    const std::optional<RentalDocCard> &card() const { return card_; }
    void load(const QString &status);
    void move(const QString &period);

Q_SIGNALS:
    void changed();

private:
    AppModel &app;
    QString docId;
    std::optional<RentalDocCard> card_;
    TaskScope tasks;
};
