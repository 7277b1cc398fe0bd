#pragma once

#include "Core/data/records/Members.h"

#include <QString>

// The texts of a numbering series: the preview of a number in it, and the line
// under a series in the lists ("הבא: INV2026-000042 · 3 הופקו").

// The series' prefix, the year and "-" when it restarts yearly, then the number
// padded with zeros to the series' digits (a longer number is not cut). year: the
// Gregorian year to show, or 0 for the current one by Israel's date.
QString seriesPreview(const Series &s, qint64 next, int year = 0);

// "הבא: <preview of the next number>" and the issued count ("{0} הופקו", or
// "טרם הופק" before the first), each translated, joined by " · ".
QString numberingSub(const Series &s, int year = 0);
