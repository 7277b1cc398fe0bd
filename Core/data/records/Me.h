#pragma once

#include "Core/Json.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/records/Business.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The Google account linked to the user.
struct GoogleLink
{
    QString email;
    bool removable = true;

    friend bool operator==(const GoogleLink &, const GoogleLink &) = default;
};
size_t qHash(const GoogleLink &g, size_t seed = 0) noexcept;

// The signed-in user as GET /api/me describes them. Compared field by field;
// permissions as a set.
struct Me
{
    QString userId;
    QString fullName;
    QString email;
    QString businessId;        // "" while the user is in no business
    QSet<QString> permissions; // dotted keys of the user's role: "documents.draft", …
    QStringList mfaMethods;
    std::optional<QString> theme;
    bool businessPending = false;
    bool mfaEnrolled = false;
    bool hasPassword = true;
    DeviceTrust device;
    bool passwordWeak = false;
    bool passwordUnset = false;
    std::optional<GoogleLink> google;
    std::optional<QString> lang;
    bool termsAccepted = true;
    bool measureOff = false;
    std::optional<bool> ownerCopy;
    QList<OwnerCopyType> ownerCopyTypes;
    bool supportWhatsApp = false;
    bool hasPasskey = true;
    bool passkeyOfferOff = false;
    bool emailCardOff = false;
    bool books = false;
    bool rentals = false;
    bool lawyers = false;
    bool lawyersChecked = false;
    bool events = false;

    static Me of(const JObj &o);

    friend bool operator==(const Me &, const Me &) = default;
};
size_t qHash(const Me &m, size_t seed = 0) noexcept;

// One signed-in device of the user (the account's sessions list).
struct Device
{
    QString id;
    bool current = false;
    QString userAgent;
    std::optional<QString> ip;
    QString lastSeen;

    friend bool operator==(const Device &, const Device &) = default;
};
size_t qHash(const Device &d, size_t seed = 0) noexcept;
