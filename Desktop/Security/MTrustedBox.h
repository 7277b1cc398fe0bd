#pragma once

#include "Core/data/DeviceTrust.h"
#include "Desktop/Security/MSecBox.h"

#include <QList>

#include <functional>

class AppModel;
class MSecAdd;
class MSecRow;

// The devices that sign in without a code. A row opens the page's sheet of that
// device; with two or more, a row removes them all (disabled while busy).
class MTrustedBox : public MSecBox
{
    Q_OBJECT

public:
    MTrustedBox(AppModel &app, QList<TrustedDevice> list, bool busy, std::function<void(const TrustedDevice &)> onOpen,
                std::function<void()> onForgetAll, QWidget *parent = nullptr);

    void setBusy(bool busy);
    QList<MSecRow *> rows() const { return rowList; }
    MSecAdd *forgetAllRow() const { return forgetAll; }
    // The sub-line for a number of days (translated).
    static QString subFor(qint64 days);

private:
    void refresh();

    AppModel &app;
    QList<MSecRow *> rowList;
    MSecAdd *forgetAll = nullptr;
};
