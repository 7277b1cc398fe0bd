#pragma once

#include "Core/LocalDate.h"

#include <QString>
#include <QStringView>

#include <optional>

// A date typed into a date field, read day first as Israel writes it: "28/12/2026",
// "28.12.26", "28-12-2026", "28 12 2026", or the digits alone ("28122026",
// "281226"). Digits of any script count as their value; a two-digit year is of
// this century. Nothing here raises.
//
//     const DateEntry read = readTypedDate(u"29/02/2028");
//     if (read.date) ...            // the day
//     else if (!read.empty) ...     // read.error: the Hebrew source text to show
struct DateEntry
{
    std::optional<LocalDate> date;
    bool empty = false; // nothing but blanks was typed: no date and no error
    QString error;      // why no date was read; empty when one was, or when empty
    bool fullYear = false; // a date read with its year in four digits: no digit more makes it another
};

DateEntry readTypedDate(QStringView typed);
