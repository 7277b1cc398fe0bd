#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/ui/home/GuideRules.h"
#include "Core/ui/home/GuideState.h"

#include <QString>

#include <optional>

// The guide's pure rules: the draft body sent for its first document, the check
// of a typed document number, whether the issued document went out by e-mail and
// the title of the done page. Each depends on its arguments alone.

// The draft's JSON body: the type, the client, one line (none for a receipt, or
// when finishing in the full editor with neither text nor amount) and one
// payment for a receipt or tax receipt. amount: as typed (0 when none); gross:
// the total to be paid; today: "yyyy-MM-dd".
JObj guideWebBody(const GuideState &state, const QString &type, bool vatBiz, const Decimal &amount,
                  const Decimal &gross, const QString &today);

// Nothing for an acceptable number (1 to 999999999, ASCII digits, spaces around
// allowed), else the message.
std::optional<QString> guideNumCheck(const QString &text, const QString &type);

// The document went out by e-mail: an address, and an outcome other than
// "failed" or "skipped".
bool guideSent(const GuideDone &done);

// The done page's title; "{0}" stands for the client's name.
QString guideDoneTitle(const QString &type, bool sent);

// A decimal's plain text: no grouping, no exponent, no trailing zeros.
QString guidePlain(const Decimal &value);

// The typed amount read as the guide reads it: "₪" dropped, normalised, strict;
// zero when it does not read or is not above zero.
Decimal guideAmount(const QString &typed);

// The chat number of a mobile: one leading "+" dropped, a leading "0" made "972".
QString guideChatPhone(const QString &phone);
