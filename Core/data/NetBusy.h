#pragma once

#include <QObject>

// The number of counted server calls in progress (writes and file transfers;
// reads are not counted). Changed on the main thread only: a counted call raises
// it before its request goes out and lowers it shortly after it ends, whatever
// the outcome. Setting the value it already has notifies nobody.
class NetBusy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 count READ count NOTIFY countChanged)

public:
    // The one instance, made on first use; first use must be on the main thread.
    static NetBusy &shared();

    qint64 count() const { return value; }
    void setCount(qint64 count);

Q_SIGNALS:
    void countChanged(qint64 count);

private:
    NetBusy() = default;
    qint64 value = 0;
};
