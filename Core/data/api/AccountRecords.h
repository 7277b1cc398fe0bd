#pragma once

#include "Core/Json.h"

#include <QString>

#include <optional>

// What the account-security operations answer with, beside TrustedDevice
// (Core/data/DeviceTrust.h).

// The Google link that a change of e-mail address ended ("googleUnlinked").
struct GoogleUnlinked
{
    QString email;              // the Google address whose link ended
    bool needsPassword = false; // the user must set a password to sign in again

    static GoogleUnlinked of(const JObj &o);

    friend bool operator==(const GoogleUnlinked &, const GoogleUnlinked &) = default;
};
size_t qHash(const GoogleUnlinked &g, size_t seed = 0) noexcept;

// The answer to confirming a new e-mail address.
struct EmailChanged
{
    QString email;
    std::optional<GoogleUnlinked> googleUnlinked; // none unless an object came

    static EmailChanged of(const JObj &o);
};

// The answer to enrolling a phone for codes by text message.
struct PhoneSent
{
    QString sentTo;                      // the number as the server shows it
    QString via = QStringLiteral("sms"); // the channel used; "sms" when missing or empty

    static PhoneSent of(const JObj &o);
};
