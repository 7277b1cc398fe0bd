#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/reports/ReportsLogic.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The state of one report sheet: the report key, its period and options, what it
// loads when it comes on screen (the report settings, the client or supplier
// list, the Drive backup state), the live figures of the VAT, advances, expenses
// and profit-and-loss reports, and the three actions with their flags: producing
// the report file (`busy`), locking the VAT period (`locking`) and saving the VAT
// report to Drive (`savingDrive`).
//
// Lifetime. Held through ModelPtr by the sheet. The start-up reads, the live
// figures and the production run in this model's scope and stop with the sheet
// (a production cancelled so says nothing); the lock and the Drive save run in
// the application model's and finish after the sheet went, their toasts shown.
//
// The live figures are loaded for a key that joins every input they depend on and
// the count of changes heard to the documents and expenses (rpLiveKey): a change
// of the key starts a new load in place of the waiting one, and an answer that
// comes back for a key no longer current is dropped. A failure leaves the last
// figures and sets `liveError`.
//
// Main thread only; setters signal only real changes.
class ReportSheetModel : public QObject
{
    Q_OBJECT

public:
    // today: the default period's reference (israelToday() when the sheet opens).
    ReportSheetModel(AppModel &app, QString kind, LocalDate today = israelToday());
    ~ReportSheetModel() override;
    TaskScope &taskScope() { return tasks; }

    const QString &kind() const { return opts.kind; }
    QString title() const { return rpTitle(opts.kind); }
    bool monthMode() const { return rpMonthMode(opts.kind); }
    bool hasLive() const { return rpHasLive(opts.kind); }

    // ---- The period and the options ----
    const QString &from() const { return opts.from; }
    const QString &to() const { return opts.to; }
    const ReportRange &initial() const { return initial_; }
    const ReportOptions &options() const { return opts; }
    void setPeriod(QString from, QString to);
    void toggleType(const QString &key);
    void setTypes(QStringList keys);
    void setClient(QString id);
    void setFormat(QString key);
    void setEmails(QString text);
    void setBy(QString key);
    void setSupplier(QString name);
    void setPack(bool on);
    void setShare(QString key);
    void setDocType(QString key);

    // ---- What the sheet loads ----
    const std::optional<ReportSettings> &settings() const { return settings_; }
    const QList<Client> &clients() const { return clients_; }
    const QList<Supplier> &suppliers() const { return suppliers_; }
    bool driveOn() const { return driveOn_; }
    // The clients by name (the locale's order, stable), for the client menu.
    QList<ReportOption> clientOptions() const;
    QList<ReportOption> supplierOptions() const;

    // ---- Live figures ----
    const std::optional<VatReport> &vat() const { return vat_; }
    const std::optional<AdvanceReport> &adv() const { return adv_; }
    const std::optional<ExpenseReport> &exp() const { return exp_; }
    const std::optional<PnlReport> &pnl() const { return pnl_; }
    const std::optional<QString> &liveError() const { return liveError_; }
    QString liveKey() const;

    // ---- Flags ----
    bool busy() const { return busy_; }
    bool locking() const { return locking_; }
    bool savingDrive() const { return savingDrive_; }

    // The months the period covers (1 for one month), 0 when an end is no month.
    qint64 monthCount() const { return rpMonthCount(opts.from, opts.to); }
    // Whether the signed-in user may file VAT reports ("vat.file").
    bool canFile() const;
    // The lock control the VAT figures show now.
    ReportVatLock vatLock(const LocalDate &today = israelToday()) const;
    // The Drive button shows: the backup runs and the period is one or two months.
    bool showDrive() const;

    // Reads what the sheet needs and starts the live figures; each time the sheet
    // comes on screen. Every failure here is silent.
    void start();

    // The request body, or nothing after its refusal was shown as a toast.
    std::optional<JObj> payload();
    // Has the server produce the file and hands it to `save`, which answers later
    // whether it was saved (cancelled: the sheet went, and nothing is told); the
    // toast tells what was saved and mailed. Nothing while one runs.
    using SaveFile = std::function<Task<bool>(QByteArray bytes, QString name)>;
    void produce(SaveFile save);
    // Stops a production under way; it shows nothing.
    void cancelProduction();
    // Marks the VAT period reported and locks the books up to its end (after the
    // step-up prompts the server asks for). Nothing while one runs. Its answer
    // lost, the settings are read again: the period shows locked when they say
    // so, else the lock is offered again and the failure told.
    void lock();
    // Saves the period's VAT report to the Drive backup. Nothing while one runs.
    void saveDrive();
    // The month the expenses list opens at from the allocation warning: the month
    // of the latest supplier invoice of the period still lacking a valid
    // allocation number, else the period's last month. Runs to its end on its own;
    // `done` gets nothing when neither end of the period is a month.
    void expensesMonth(std::function<void(std::optional<YearMonth>)> done) const;
    // The ends of the lock and the Drive save (their tasks outlive the sheet).
    void lockedUntil(const QString &until);
    void lockDone();
    void driveDone();

    // The expenses that still lack a valid allocation number: asked for and empty,
    // or turned down by the tax authority.
    static bool lacksAllocation(const Expense &e);

Q_SIGNALS:
    void periodChanged();
    void optionsChanged(); // types, client, format, emails, by, supplier, pack, share, docType
    void loadedChanged();  // settings, clients, suppliers, driveOn
    void liveChanged();    // vat, adv, exp, pnl, liveError
    void flagsChanged();   // busy, locking, savingDrive

private:
    Task<void> startTask();
    Task<void> namesTask();
    Task<void> liveTask(QString key);
    Task<void> produceTask(QString key, JObj body, SaveFile save);
    void setDefaultPeriod(qint64 vatMonths, const LocalDate &today, const QString &lockedUntil = QString());
    void refreshLive();
    template<class T>
    void setOption(T ReportOptions::*field, T value);
    void setBusy(bool value);
    void setLocking(bool value);
    void setSavingDrive(bool value);
    void setSettings(std::optional<ReportSettings> value);

    AppModel &app;
    ReportOptions opts;
    ReportRange initial_;
    std::optional<ReportSettings> settings_;
    QList<Client> clients_;
    QList<Supplier> suppliers_;
    bool driveOn_ = false;
    std::optional<VatReport> vat_;
    std::optional<AdvanceReport> adv_;
    std::optional<ExpenseReport> exp_;
    std::optional<PnlReport> pnl_;
    std::optional<QString> liveError_;
    QString loadedKey; // the key of the live load started last
    qint64 changes = 0; // announced changes of the documents or expenses
    bool started = false;
    bool namesRead = false; // the sheet's own read gave the clients or suppliers
    bool busy_ = false;
    bool locking_ = false;
    bool savingDrive_ = false;
    TaskScope tasks; // "names", "start", "live", "produce"
};
