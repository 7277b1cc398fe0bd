#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/BankDevice.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class BankDevicesModel;
class BankLockStore;
class MSecBox;
class MSecRow;

// The devices allowed to open the business's bank details. Loads its own list
// (with this device's key for the business when the bank-lock store holds one)
// when it appears and whenever the reload count or the business changes; hides
// itself, gap included, without "bank.view", without the lock, or when the list
// cannot be read. A row opens the device's sheet through onOpen when the device
// is the user's own or the user may edit bank details.
class MBankDevicesBox : public QWidget
{
    Q_OBJECT

public:
    MBankDevicesBox(AppModel &app, qreal gap, std::function<void(const BankDevice &)> onOpen, QWidget *parent = nullptr);
    ~MBankDevicesBox() override;

    // The page's reload count; a change loads again.
    void setReload(int reload);
    // Where this device's key is read ("dev:" and the business id); the program's
    // store by default.
    void setBankLock(BankLockStore *store);

    const std::optional<QList<BankDevice>> &list() const;
    QList<MSecRow *> rows() const { return rowList; }
    bool loading() const;
    // Whether the box takes room now (a list is shown).
    bool shown() const { return box != nullptr; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString key() const;
    void startLoad();
    void render();

    AppModel &app;
    qreal gap;
    std::function<void(const BankDevice &)> onOpen;
    int reload = 0;
    QString loadedKey;
    bool started = false;
    MSecBox *box = nullptr;
    QList<MSecRow *> rowList;
    ModelPtr<BankDevicesModel> model;
};
