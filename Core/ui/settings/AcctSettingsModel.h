#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Reports.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The bookkeeping settings page: the business's report settings as last read
// (nothing until the first read), the four texts typed apart from the record
// (three rates and the extra addresses), the error line, and the two writes.
//
// A read replaces the record and the four texts; a failed one keeps them and
// sets the error. save() checks the texts (more than five addresses: a toast and
// nothing else; an unreadable rate: the error line) and then sends the whole
// record through the step-up prompts; unlock() opens the VAT period lock. Both
// writes run to their end after the page went (their toasts still show) and
// reload the catalog, so no screen keeps the old lock or VAT period. A write whose
// answer was lost is said on the error line and the record read again: kept, it
// ends as a saved one; not kept, the line says so and what was typed stays for the
// next press (a refused unlock is said on the line too).
//
// Main thread only; setters signal only real changes.
class AcctSettingsModel : public QObject
{
    Q_OBJECT

public:
    explicit AcctSettingsModel(AppModel &app);
    ~AcctSettingsModel() override;
    TaskScope &taskScope() { return tasks; }

    const std::optional<ReportSettings> &settings() const { return s; }
    // An edit of one of the record's own controls (check boxes, menus, switches,
    // the deductions file).
    void edit(const std::function<void(ReportSettings &)> &change);

    const QString &advTax() const { return advTax_; }
    const QString &advNi() const { return advNi_; }
    const QString &withRate() const { return withRate_; }
    const QString &emails() const { return emails_; }
    void setAdvTax(const QString &text) { advTax_ = text; }
    void setAdvNi(const QString &text) { advNi_ = text; }
    void setWithRate(const QString &text) { withRate_ = text; }
    void setEmails(const QString &text) { emails_ = text; }
    // Typed into the record without a redraw (the field keeps its focus).
    void setWithholdingFile(const QString &text)
    {
        if (s)
            s->withholdingFile = text;
    }

    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }
    bool unlocking() const { return unlocking_; }
    // The user holds "settings.business".
    bool canEdit() const;

    void load();
    void save();
    // Call after the user confirmed.
    void unlock();

Q_SIGNALS:
    // The record, the error or a busy flag changed (not the typed texts).
    void changed();
    // A read replaced the typed texts.
    void textsLoaded();

private:
    Task<void> read();
    void setBusy(bool on);
    void setUnlocking(bool on);
    void setError(std::optional<QString> text);

    AppModel &app;
    std::optional<ReportSettings> s;
    QString advTax_;
    QString advNi_;
    QString withRate_;
    QString emails_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool unlocking_ = false;
    TaskScope tasks;
};
