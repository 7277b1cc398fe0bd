#pragma once

#include "Core/data/records/BankDevice.h"

#include <QWidget>

#include <functional>

class AppModel;
class MRedBtn;
class MSheet;

// The sheet of one bank-detail device: when it was approved, and the red button
// that removes it on the server (then onRemoved; a refusal shows as a toast).
class MBankDeviceSheet : public QObject
{
    Q_OBJECT

public:
    MBankDeviceSheet(AppModel &app, BankDevice device, std::function<void()> onClose, std::function<void()> onRemoved,
                     QWidget *layer);
    ~MBankDeviceSheet() override;

    bool busy() const { return isBusy; }
    MSheet *sheet() const { return frame; }
    MRedBtn *removeButton() const { return red; }
    void remove();

private:
    AppModel &app;
    BankDevice device;
    std::function<void()> onClose;
    std::function<void()> onRemoved;
    bool isBusy = false;
    MSheet *frame;
    MRedBtn *red;
};
