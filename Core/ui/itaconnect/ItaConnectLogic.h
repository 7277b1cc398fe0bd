#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Accountant.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the tax-authority page shows of a consent record, derived afresh at every
// draw: its kind, the status box's sub text and explanation, and the facts.
namespace ItaConnectLogic {

// "load" and "fail" (nothing read yet; "fail" after a failed read), "na" (the
// installation is not registered), "ok" and "soon" (connected; about to expire),
// "expired" and "none" (not connected).
QString kind(const std::optional<Consent> &consent, const std::optional<QString> &loadError);

// Translated, "{0}" filled: the sub text under the box's title; nothing for "none".
std::optional<QString> sub(const QString &kind, const std::optional<Consent> &consent);
// The explanation (translated, filled); the failure's words for "fail"; nothing
// for "ok" and "load".
std::optional<QString> why(const QString &kind, const std::optional<Consent> &consent,
                           const std::optional<QString> &loadError);

// The four steps of connecting, in order.
extern const QStringList CONNECT_STEPS;

// The facts: the business number ("—" when blank), the threshold before VAT
// (isolated left to right; "—" without one), the last check (DD/MM/YYYY, "—").
QString taxIdText(const std::optional<QString> &taxId);
QString thresholdText(const std::optional<Decimal> &threshold);
QString checkedText(const std::optional<LocalDate> &checked);

// Whether a finished page is the server's return page of the consent flow.
bool isCallback(const std::optional<QString> &address, const QString &server);

} // namespace ItaConnectLogic
