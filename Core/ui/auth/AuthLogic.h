#pragma once

#include <QString>

#include <optional>

struct BusinessRef;

// Small rules of the sign-in screens: the hint of the second-factor step, the
// filter of a typed code, the business picker's second line and the address of a
// legal page. No state, no failure.

// The line under the code boxes. sent: where the server says the code went
// (counts only when not empty).
QString mfaStepHint(const QString &method, bool recovery, const std::optional<QString> &sent);

// The ASCII digits of a typed or pasted text, at most the first six.
QString mfaCodeInput(const QString &raw);

// The shown name (trade name, else legal name) is the row's first line; this is
// the second: the legal name unless it is the shown name, then the role name,
// joined by " · ".
QString businessPickDesc(const BusinessRef &ref);

// base (trailing "/" removed) + "/" + page + "?theme=dark|light&lang=" + the
// interface language in force.
QString legalUrl(const QString &base, const QString &page, bool dark);
