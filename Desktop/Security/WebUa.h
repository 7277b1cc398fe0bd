#pragma once

#include <QString>

#include <optional>

// Readable names of the sessions and devices the server lists.

// "program · system" from a user agent (the program alone without a known
// system); the two Hebrew words stay Hebrew in every language.
QString webUaName(const QString &userAgent);
// A phone or tablet (phone icon) rather than a computer.
bool webUaPhone(const QString &userAgent);
// "DD/MM/YYYY, HH:MM" of a time stamp in Israel time; "—" when unreadable.
QString webDateTime(const std::optional<QString> &stamp);
