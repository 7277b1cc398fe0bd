#pragma once

#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksModel.h"

#include <QByteArray>
#include <QString>

#include <functional>

class AppModel;

// The server work of one extra charge's sheet: stop a monthly charge, delete it,
// fetch its bill. Stop and delete wait for each other: while either runs, both are
// refused, so a double click sends one request. On success a write drops the
// rentals page, hands the new lease to the sheet and confirms with a toast; on
// failure it sets the error line (a cancellation shows nothing), and a write whose
// answer was lost says so in a toast as well, as the lease is read again
// (CheckWriteModel). The bill's fetch touches neither: a missing file or a
// failure is a toast.
class RentalChargeModel : public CheckWriteModel
{
    Q_OBJECT

public:
    RentalChargeModel(AppModel &app, RentalCharge g);

    const RentalCharge &charge() const { return g; }
    // The signed-in user may draft documents.
    bool canEdit() const;

    using OnLease = std::function<void(const Rental &)>;
    void stop(OnLease done);
    void remove(OnLease done);

    // Fetches the bill and hands it to `save` with the name to offer; one fetch at a time.
    using Saver = std::function<void(const QByteArray &bytes, const QString &name)>;
    void fetchBill(Saver save);
    bool fetching() const { return fetching_; }

private:
    void write(bool stopping, OnLease done);

    RentalCharge g;
    bool fetching_ = false;
};
