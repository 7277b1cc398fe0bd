#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Doc.h"

#include <QString>

// A row of the documents table: the document it shows, kept by the list screen,
// which sets new rows whenever its documents change.
struct DocRow
{
    QString id;
    const Doc *doc;
    Decimal shown; // shownTotal(*doc), worked out once for sorting and sums
    QString month; // the issue date's year and month, the row's group
};
