#include "Core/data/NetBusy.h"

NetBusy &NetBusy::shared()
{
    static NetBusy *instance = new NetBusy; // lives as long as the process
    return *instance;
}

void NetBusy::setCount(qint64 count)
{
    if (count == value)
        return;
    value = count;
    Q_EMIT countChanged(value);
}
