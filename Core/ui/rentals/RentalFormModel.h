#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalInput.h"
#include "Core/ui/LostCreate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The rental form of one route: a new lease (empty id), a draft to complete or
// a lease to edit. start() takes what the rentals screens handed over (see
// rfStart()); an edit route whose lease was not handed over reads it first
// (loading, then the lease or the failure's words; reload() tries again). The
// tenants are read once.
//
// save() sends the normalised copy of the values; the answer settles the hand
// over and the rentals page, toasts, and reports where the user lands:
// savedDraft() (the tenant's client page) or savedLease() (the lease card). A
// failure leaves every value as typed and shows the server's words, or "לא נשמר.
// אפשר לנסות שוב.". A new lease's create whose answer was lost may have made the
// lease: the same values saved again are that create again (made once by its
// key), and values changed since send that create first and are saved onto the
// lease it made, so a corrected rent never makes a second lease.
class RentalFormModel : public QObject
{
    Q_OBJECT

public:
    RentalFormModel(AppModel &app, QString id);

    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    const RentalInput &input() const { return input_; }
    void setInput(const RentalInput &value);
    const std::optional<Rental> &base() const { return base_; }
    const QList<Client> &clients() const { return clients_; }
    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }
    // An edit route reading its lease; the failure of that read.
    bool loading() const { return loading_; }
    const std::optional<QString> &loadError() const { return loadError_; }

    // The business is an exempt dealer.
    bool patur() const;
    bool canSave() const;

    void start();
    // After a failed read of the lease: reads it again.
    void reload();
    void save();

Q_SIGNALS:
    void changed();
    void clientsChanged();
    void savedDraft(const QString &clientId);
    void savedLease(const QString &rentalId);

private:
    Task<void> readLease();
    Task<void> send(RentalInput copy);

    AppModel &app;
    QString id_;
    RentalInput input_;
    std::optional<Rental> base_;
    // A new lease's create whose answer was lost, then the lease it made.
    LostCreate<RentalInput> create_;
    QList<Client> clients_;
    std::optional<QString> error_;
    std::optional<QString> loadError_;
    bool busy_ = false;
    bool loading_ = false;
    bool started = false;
    TaskScope tasks;
};
