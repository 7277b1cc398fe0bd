#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/BankDevice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;
class BankLockStore;

// A device entry's display name: its name alone when it is the user's own, else
// the member's name (or "חבר צוות") translated, " · " and the device name.
QString bankDeviceWho(const BankDevice &device);

// The devices that open the business's bank details, as the security page's box
// shows them: read with this device's key for the business when `lock` holds one.
// `devices` is nothing without "bank.view", without the lock, or when the list
// cannot be read; a new load replaces a running one.
//
// Main thread only; setters signal only real changes.
class BankDevicesModel : public QObject
{
    Q_OBJECT

public:
    BankDevicesModel(AppModel &app, BankLockStore *lock);
    ~BankDevicesModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    void setLock(BankLockStore *store) { lock = store; }
    const std::optional<QList<BankDevice>> &devices() const { return devices_; }
    bool loading() const { return tasks.isRunning("load"); }

    void load();

Q_SIGNALS:
    // Also after a load that found the list as it was, so the box shows it again.
    void loaded();

private:
    Task<void> read();

    AppModel &app;
    BankLockStore *lock = nullptr;
    std::optional<QList<BankDevice>> devices_;
    TaskScope tasks;
};
