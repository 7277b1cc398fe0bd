#pragma once

#include <QString>

struct SmsStatus;

// The texts of the phone code's delivery ways (WhatsApp, SMS, voice call).

// The sub-line of the phone dialog's first step, naming the way the confirmation
// code takes (a Hebrew source text; the caller translates it).
QString webPhoneSub(const SmsStatus &sms);

// The explanation under one way; line: the typed number is a landline.
QString webPhoneWaySub(const QString &way, bool line);

// The way's title: "וואטסאפ", "שיחה קולית" or "הודעת SMS".
QString webPhoneWayName(const QString &way);
