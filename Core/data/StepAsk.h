#pragma once

#include "Core/Deferred.h"

#include <QString>

// A question the window's global prompts put to the user before a sensitive
// action is tried again: complete the business details, enter a verification
// code, or enter the password. The answer is true once the step succeeded on the
// server, false when the user gave up. Shared by the model's field that shows it
// and by every asker waiting on it; identified by object identity.
class StepAsk
{
public:
    explicit StepAsk(QString reason) : reason(std::move(reason)) {}
    virtual ~StepAsk() = default;
    StepAsk(const StepAsk &) = delete;
    StepAsk &operator=(const StepAsk &) = delete;

    const QString reason;        // the server's message
    const Deferred<bool> result; // completed once
};

// The business details form.
class BusinessAsk : public StepAsk
{
public:
    using StepAsk::StepAsk;
};

// The verification-code sheet.
class MfaAsk : public StepAsk
{
public:
    using StepAsk::StepAsk;
};

// The password sheet.
class PwAsk : public StepAsk
{
public:
    using StepAsk::StepAsk;
};
