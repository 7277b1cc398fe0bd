#pragma once

#include "Core/TaskScope.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/api/MfaStatus.h"
#include "Core/data/records/Me.h"

#include <QList>
#include <QObject>

#include <optional>

class AppModel;

// What the security page reads of the account: the sign-in codes' status and the
// devices trusted to skip them (read together: `failed` when either read fails,
// and the last good pair stays), then the devices signed in (nothing when that
// read fails). A new load replaces a running one; `loaded` follows each that ran
// to its end.
//
// Main thread only.
class SecurityModel : public QObject
{
    Q_OBJECT

public:
    explicit SecurityModel(AppModel &app);
    ~SecurityModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<MfaStatus> &status() const { return status_; }
    const std::optional<QList<TrustedDevice>> &trusted() const { return trusted_; }
    const std::optional<QList<Device>> &devices() const { return devices_; }
    bool failed() const { return failed_; }
    bool loading() const { return tasks.isRunning("load"); }

    void load();

Q_SIGNALS:
    void loaded();

private:
    Task<void> read();

    AppModel &app;
    std::optional<MfaStatus> status_;
    std::optional<QList<TrustedDevice>> trusted_;
    std::optional<QList<Device>> devices_;
    bool failed_ = false;
    TaskScope tasks;
};
