#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalCheck.h"
#include "Core/ui/rentals/LeaseActions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// One lease of a tenant, as the lease pane of the client page shows it: the
// lease chosen among the tenant's, read from the server whenever it is chosen
// or the rentals change (the one last opened elsewhere shown at once meanwhile),
// the sheets open over it, and the actions on it. Every action shows the lease
// the server answers with and nothing before; after a change of the lease the
// held rentals page is dropped, so the lists read it again. A failed first read
// keeps its words; a failed later one leaves the lease shown as it was.
class LeasePaneModel : public QObject
{
    Q_OBJECT

public:
    // The first lease: the one the rentals hand-over names when it is the
    // tenant's, else the first running one, else the first.
    LeasePaneModel(AppModel &app, QList<Rental> rents);
    TaskScope &taskScope() { return tasks; }

    const QList<Rental> &rents() const { return rents_; }
    // The tenant's leases as the client page now has them; the lease shown stays.
    void setRents(QList<Rental> value);
    const QString &curId() const { return curId_; }
    const std::optional<Rental> &lease() const { return r; }
    const std::optional<QString> &error() const { return error_; }
    // The user may make documents and change leases ("documents.draft").
    bool canDraft() const;
    LeaseRights rights() const;

    void load();
    // Another lease of the tenant: shown afresh (nothing for the one shown).
    void choose(const QString &id);
    // The lease an action answered with: shown, and held as the one last shown;
    // `resetRentals` drops the rentals page as well.
    void refresh(const Rental &lease, bool resetRentals);

    // ---- The sheets over the lease (set by the blocks, cleared by the sheets) ----
    bool ending = false;
    bool making = false;
    bool renewing = false;
    bool stepping = false;
    bool charging = false;
    std::optional<QString> marking;
    std::optional<RentalCharge> chargeOpen;
    // Sets one of the flags above through `set` and tells the views.
    void sheet(const std::function<void(LeasePaneModel &)> &set);

    // ---- Actions ----
    bool ends() const { return ending_ > 0; }
    void end(bool undo);
    // The month automation: one switch changed (autoDraft or remind).
    void setFlag(std::optional<bool> autoDraft, std::optional<bool> remind);
    // A cheque waiting to be deposited; ignored while one deposit of it runs.
    void deposit(const QString &checkId);
    bool depositing(const QString &checkId) const { return deposits.contains(checkId); }
    // The receipt of the month's open bill made as a draft, for the editor to
    // issue (draftMade); one at a time.
    void receiptFor(const QString &billId);
    bool receipting() const { return receipting_; }
    using Saver = std::function<void(const QByteArray &bytes, const QString &name)>;
    // The file fetched and handed to save under its name made safe for a file.
    void download(const RentalFile &file, Saver save);
    // A file picked by the user read (off the main thread) and attached; one it
    // cannot take (no regular file, unreadable, past 20 MiB) told in a toast.
    void addFile(const QString &path);
    void removeFile(const QString &fileId);

Q_SIGNALS:
    void changed();
    void openDoc(const QString &docId);
    // A draft an action made, for the editor to open.
    void draftMade(const QString &docId);

private:
    Task<void> read(QString id);
    // The lease shown, as read or answered; an open charge's sheet shows the
    // charge as it now holds it, and goes with a charge it no longer has.
    void show(const Rental &lease);
    void toastFailure(const QString &fallback);
    // Another business is open than the one the pane was made in (a switch while a
    // write was out): the lease is of a business no longer shown, so a write's
    // answer is told nowhere and kept for no page, and nothing is read again.
    bool elsewhere() const;

    AppModel &app;
    std::optional<QString> business; // the one open when the pane was made
    QList<Rental> rents_;
    QString curId_;
    std::optional<Rental> r;
    std::optional<QString> error_;
    int ending_ = 0;
    QSet<QString> deposits;
    bool receipting_ = false;
    TaskScope tasks;
};

// What a sheet of the lease pane sends, and how it stands: busy while its
// request runs (a second one is not started), the words of a refusal, and done()
// with the lease the server answered with.
class LeaseSheetModel : public QObject
{
    Q_OBJECT

public:
    explicit LeaseSheetModel(AppModel &app);
    TaskScope &taskScope() { return tasks; }

    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }

    // Renews the lease for the period, with the rent typed from rentFrom (sent
    // only when it is not the rent in force then).
    void renew(const Rental &x, const LocalDate &from, const std::optional<LocalDate> &to, const QString &rent,
               const LocalDate &rentFrom);
    // Changes the rent from a day on.
    void step(const Rental &x, const QString &rent, const std::optional<LocalDate> &from);
    // Marks a month ("paid", "open", "" to take the mark back); the state already
    // current only closes the sheet.
    void mark(const Rental &x, const QString &period, const QString &state, const QString &cur);

Q_SIGNALS:
    void changed();
    void done(const Rental &lease);
    void closeAsked();

private:
    void run(std::function<Task<Rental>()> call, QString toast, bool closeOnFailure);

    AppModel &app;
    bool busy_ = false;
    std::optional<QString> error_;
    TaskScope tasks;
};

// The rental route: a lease id turned into its tenant's client page. The lease
// is looked up in the rentals held (the page, else the last known list), or read
// from the server; then found() names the tenant. A lease the server does not
// know asks to go back; any other failure keeps its words.
class LeaseRouteModel : public QObject
{
    Q_OBJECT

public:
    LeaseRouteModel(AppModel &app, QString id);
    TaskScope &taskScope() { return tasks; }

    const std::optional<QString> &error() const { return error_; }
    void open();

Q_SIGNALS:
    void found(const QString &clientId);
    void goneBack();
    void changed();

private:
    void reach(const Rental &lease);

    AppModel &app;
    QString id;
    std::optional<QString> error_;
    TaskScope tasks;
};
