#pragma once

#include <QStringView>

#include <optional>

// Reads an internet date-time (RFC 3339): "2025-03-01T10:15:00Z" or with an
// offset "+02:00". The zone comes from the text itself; none is assumed. With
// withFraction the seconds must carry a fraction (".250"), without it they must
// not, so callers try one form and then the other. Gives milliseconds since
// 1970-01-01T00:00:00Z, or nothing.
std::optional<qint64> internetTimeMillis(QStringView text, bool withFraction);

// Either form: first without a fraction, then with one.
std::optional<qint64> internetTimeMillis(QStringView text);
