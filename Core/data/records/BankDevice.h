#pragma once

#include "Core/Json.h"

#include <QList>
#include <QString>

#include <optional>

// One device allowed to open the business's bank details, as the bank-lock list
// sends it.
struct BankDevice
{
    QString id;
    QString name;                      // the device's own name
    QString userName;                  // the member it belongs to ("": not given)
    bool mine = false;                 // the signed-in user's own device (JSON true only)
    std::optional<QString> status;     // "approved" once another device let it in
    std::optional<QString> approvedAt; // when it was approved

    bool approved() const { return status == QStringLiteral("approved"); }
    static BankDevice of(const JObj &o);

    friend bool operator==(const BankDevice &, const BankDevice &) = default;
};

// The bank lock as the server answers for this device: whether it is on and holds
// a key, and its devices.
struct BankKeys
{
    bool enabled = false;
    bool hasKey = false;
    QList<BankDevice> devices;

    // The devices that open the details: the approved ones, when the lock is on
    // and holds a key; nothing otherwise.
    std::optional<QList<BankDevice>> openers() const;
    static BankKeys of(const JObj &o);
};
