#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The answer of a sign-in (a password, the demo account, a browser exchange or an
// e-mailed code).
struct LoginAnswer
{
    bool mfaRequired = false;           // the session still needs the second factor
    std::optional<QString> businessId;  // the business that comes with the session
    QStringList mfaMethods;             // the second-factor methods offered
    bool created = false;               // the exchange has just made the account

    friend bool operator==(const LoginAnswer &, const LoginAnswer &) = default;
};
