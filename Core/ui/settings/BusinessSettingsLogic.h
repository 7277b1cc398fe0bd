#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Members.h"

#include <QList>
#include <QString>

#include <optional>

// The business settings page's derived texts and rules: pure functions.
namespace BusinessSettingsLogic {

inline constexpr int ACTIVITY_MAX = 200;

// The trading-names row's sub-line for the business's shown names.
QString namesSub(const std::optional<Business> &business);
// The leave sheet's title: "לצאת מ{0}?" translated; in Hebrew a name that does not
// start with a Hebrew letter takes a "-" after the preposition.
QString leaveTitle(const QString &name, const QString &lang);
// The user's role in the open business is "owner".
bool isOwner(const std::optional<Business> &business, const QList<BusinessRef> &businesses);
// After the role: an owner may leave only while another active owner remains.
bool ownersAllowLeaving(const QList<Member> &members);

// The licensed-dealer row shows for an exempt dealer whose details are complete,
// to a user with "settings.business".
bool showLicensed(const std::optional<Business> &business, bool canEdit);
QString licensedSub(const std::optional<QString> &licensedFrom);
// The dialog's first date: the stored one, else the first of next month.
LocalDate licensedStart(const std::optional<QString> &licensedFrom, const LocalDate &today);
QString isoDay(const LocalDate &date);   // "%04d-%02d-%02d"
QString shownDay(const LocalDate &date); // DD/MM/YYYY

// The new business's number: the characters that are numbers, in order, in any
// script; everything else dropped.
QString numberOnly(const QString &typed);

// At most the first ACTIVITY_MAX characters, never half of a pair.
QString activityCut(const QString &text);

} // namespace BusinessSettingsLogic
