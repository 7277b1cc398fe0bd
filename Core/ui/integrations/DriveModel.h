#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Integrations.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The Drive backup page: the status as last read (kept while a later read runs or
// fails), the words of a failed first read, the one busy flag of every action, and
// the month chosen for saving reports. An action that ends well reads the status
// again; one refused tells the reason and keeps what is shown. Connecting and
// choosing a folder hand the address the server gives to openAddress(). A status
// the api client still holds is drawn at once, before the first read answers.
class DriveModel : public QObject
{
    Q_OBJECT

public:
    explicit DriveModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }
    const std::optional<DriveStatus> &state() const { return st; }
    const std::optional<QString> &err() const { return err_; }
    bool busy() const { return busy_; }
    const QString &month() const { return month_; }
    void setMonth(const QString &month);
    // The reports box shows: the backup is active and the user may see VAT.
    bool reportsShown() const;

    void load();
    void connectDrive();
    void disconnectDrive();
    void pickFolder();
    void resetFolder();
    void syncNow();
    // Saves the chosen month's income and expense summaries and its VAT period's report.
    void saveReports();

Q_SIGNALS:
    void changed();
    void openAddress(const QString &url);

private:
    using Work = std::function<Task<std::optional<QString>>()>;
    void run(Work work);
    Task<void> running(Work work);
    Task<void> read();
    static Task<std::optional<QString>> reports(AppModel *app, QString month);

    AppModel &app;
    std::optional<DriveStatus> st;
    std::optional<QString> err_;
    bool busy_ = false;
    QString month_;
    TaskScope tasks;
};
