#pragma once

#include "Core/data/records/Me.h"
#include "Desktop/Security/MSecBox.h"

#include <QList>

#include <functional>

class AppModel;
class MSecAdd;
class MSecRow;

// Every signed-in session of the account, this one marked; with two or more, a
// row that signs out all the others (then onRevoked).
class MDevicesBox : public MSecBox
{
    Q_OBJECT

public:
    MDevicesBox(AppModel &app, QList<Device> list, std::function<void()> onRevoked, QWidget *parent = nullptr);

    bool busy() const { return isBusy; }
    QList<MSecRow *> rows() const { return rowList; }
    MSecAdd *revokeRow() const { return revoker; }
    void revoke();

private:
    AppModel &app;
    std::function<void()> onRevoked;
    bool isBusy = false;
    QList<MSecRow *> rowList;
    MSecAdd *revoker = nullptr;
};
