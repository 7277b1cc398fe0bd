#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksLogic.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The server work of the tenant cheque sheets. Each model belongs to one sheet
// (held through ModelPtr) and runs one write at a time: while one runs the others
// are refused, so a double click sends one request. On success a write drops the
// rentals page, shows its toast and hands the new lease to the sheet; on failure
// it keeps the sheet's inputs and sets its error line (a cancellation shows
// nothing), and a write that may have been made says so in a toast as well. A write runs on the app's own scope: a sheet closed while it is sent
// does not drop it, so the change, the rentals page drop and the toast still
// happen; only the sheet's own part (busy, error line, hand-back) is left out.
// Once another business has opened, nothing of its end is told or dropped there.

// The common part: busy, the error line and the scope of the writes.
class CheckWriteModel : public QObject
{
    Q_OBJECT

public:
    explicit CheckWriteModel(AppModel &app);
    TaskScope &taskScope() { return tasks; }

    // What the model sends goes out as `owner`'s own (ApiChange::writtenBy): an
    // owner that takes every hand-back in place, such as the lease pane around
    // the cheques pane, reads nothing again and keeps its open sheets. A write
    // whose sheet went before the answer hands nothing back, so its change is
    // announced once more for that owner too.
    void writeAs(const void *owner) { writer = owner; }

    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    void setError(std::optional<QString> value);

Q_SIGNALS:
    void busyChanged();
    void errorChanged();

protected:
    // What a write that went through leaves: its toast (a source text) and the
    // hand-back to the sheet.
    struct Written
    {
        QString toast;
        std::function<void()> handBack;
    };
    // Runs `write` (begin() has been called) as the comment above says. A failure
    // goes to onFailure, by default the error line, while the sheet holds the model.
    void runWrite(std::function<Task<Written>()> write, std::function<void(std::exception_ptr)> onFailure = {});
    // The owning sheet still holds the model (it was not retired).
    bool held() const { return !tasks.isClosed(); }
    // A read of the server (a photo, a bill) made as the owner's, on the model's scope.
    void runRead(std::function<Task<void>()> read);
    void setBusy(bool value);
    // Starts a write unless one runs: busy on, the error cleared.
    bool begin();
    // Ends a failed write with its text (nothing for a cancellation).
    void failed(std::exception_ptr failure);

    AppModel &app;
    TaskScope tasks;

private:
    const void *writer = nullptr;
    bool busy_ = false;
    std::optional<QString> error_;
};

// One cheque's sheet: deposit, return, back to waiting, delete.
class CheckSheetModel : public CheckWriteModel
{
    Q_OBJECT

public:
    CheckSheetModel(AppModel &app, Rental x, RentalCheck k);

    const Rental &lease() const { return x; }
    const RentalCheck &check() const { return k; }
    // The rights of the signed-in user (none without one) and the business kind.
    bool may(const QString &permission) const;
    bool patur() const;
    CheckSlots offered() const;

    using OnLease = std::function<void(const Rental &)>;
    using OnLeaseDoc = std::function<void(const Rental &, const QString &documentId)>;
    void deposit(OnLeaseDoc done);
    // Marks it returned on the server; `issued` is the receipt already issued for it.
    void markReturned(OnLeaseDoc done);
    void undo(OnLease done);
    void remove(OnLease done);

private:
    Rental x;
    RentalCheck k;
};

// The edit of one cheque.
class CheckEditModel : public CheckWriteModel
{
    Q_OBJECT

public:
    CheckEditModel(AppModel &app, QString checkId);
    void save(const CheckSeries &fields, std::function<void(const Rental &)> done);

private:
    QString id;
};

// The minus receipt of a returned cheque, through the step-up prompts.
class CheckMinusModel : public CheckWriteModel
{
    Q_OBJECT

public:
    // rentalId: the cheque's lease, read before a press that follows a lost answer.
    CheckMinusModel(AppModel &app, QString checkId, QString rentalId = {});
    // An empty reason only sets the error. After a press whose answer was lost, the
    // lease is read first: a minus receipt its cheque holds ends the sheet as issued.
    void submit(const QString &reason, bool send, std::function<void(const Rental &, const std::optional<Doc> &)> done);

private:
    QString id;
    QString leaseId;
    bool lost_ = false; // a press's answer was lost
};

// The series of cheques added to a lease, typed in or read from a photo.
class ChecksAddModel : public CheckWriteModel
{
    Q_OBJECT

public:
    ChecksAddModel(AppModel &app, const Rental &x, const LocalDate &today);

    const CheckSeries &series() const { return series_; }
    void setSeries(CheckSeries value);
    const std::optional<QString> &note() const { return note_; }

    // Reads a photo or a file of the cheques; the answer fills the fields it names.
    void read(const QByteArray &bytes, const QString &name);
    // After an add whose answer was lost, reads the lease first: one holding the
    // lost add's cheques ends the sheet as added, whatever the fields say now.
    void save(std::function<void(const Rental &, const QString &documentId)> done);
    // Whether the lease holds every cheque of an add whose answer was lost, by
    // their numbers: the server made them, and the sheet is done as saved.
    bool madeIn(const Rental &x) const;
    // The draft receipt the add whose answer was lost made with its cheques, as the
    // lease holds it ("" when there is none to review): the sheet found so opens it
    // as the add's own answer would have.
    QString receiptIn(const Rental &x) const;
    // What an add ending its sheet says: a receipt to review, or the cheques added.
    static QString endedToast(const QString &receiptId);

Q_SIGNALS:
    void seriesChanged();
    void noteChanged();

private:
    void setNote(std::optional<QString> value);

    QString rentalId;
    CheckSeries series_;
    std::optional<QString> note_;
    // The series of the add whose answer was lost, until the lease read before the
    // next add shows none of it and that add is answered.
    std::optional<CheckSeries> lost_;
};

// The receipt bar's one write: a receipt for the waiting cheques without one. A
// failure is a toast.
class ChecksReceiptModel : public CheckWriteModel
{
    Q_OBJECT

public:
    explicit ChecksReceiptModel(AppModel &app);
    void issue(const QString &rentalId, std::function<void(const Rental &, const QString &documentId)> done);
};
