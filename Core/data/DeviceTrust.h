#pragma once

#include "Core/Json.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The trust state of this device for the signed-in user (the "device" object of
// the user record): whether the second factor is skipped now, until when, whether
// the device may be trusted, and for how many days a trust lasts.
struct DeviceTrust
{
    bool trusted = false;
    std::optional<QString> until; // a time stamp text
    bool trustable = false;
    qint64 days = 30;

    // No object gives the defaults: not trusted, not trustable, 30 days.
    static DeviceTrust of(const std::optional<JObj> &o);

    friend bool operator==(const DeviceTrust &, const DeviceTrust &) = default;
};
size_t qHash(const DeviceTrust &t, size_t seed = 0) noexcept;

// One entry of the account's list of trusted devices ("devices" of
// "/api/auth/trusted"); identified by its id.
struct TrustedDevice
{
    QString id;
    bool current = false; // this device
    QString userAgent;
    QString createdAt;
    std::optional<QString> lastUsedAt;
    QString until;

    static TrustedDevice of(const JObj &o);

    friend bool operator==(const TrustedDevice &, const TrustedDevice &) = default;
};
size_t qHash(const TrustedDevice &d, size_t seed = 0) noexcept;

// The phone channel of the second factor (the "sms" object of the MFA status).
struct SmsStatus
{
    bool available = false;
    bool enrolled = false;
    bool pending = false;
    QString phone;
    bool calls = false;
    bool landline = false;
    bool texts = true;
    bool whatsapp = false;

    // Flags only from JSON booleans: "texts" stays true unless the server sends false.
    static SmsStatus of(const std::optional<JObj> &o);

    // The channels a code can be sent on, in this order: "whatsapp", "sms", "call".
    QStringList ways() const;

    friend bool operator==(const SmsStatus &, const SmsStatus &) = default;
};
size_t qHash(const SmsStatus &s, size_t seed = 0) noexcept;

// Whether an Israeli phone number, as typed, is a landline: a geographic number
// (02, 03, 04, 08, 09) or an 07x number other than 070, 071 and 075; written with
// the trunk "0", or with the country code (+972, 00972, 972), a bracketed trunk
// zero allowed after it. Mobile numbers and anything unreadable are not.
bool isLandline(QStringView phone);

// DD/MM/YYYY of a time stamp's day in Israel time, or "—" when there is no
// readable stamp. For trust and alert dates.
QString heDateOf(const std::optional<QString> &stamp);
