#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Doc.h"

#include <QString>

// A row of the documents table: the document it shows, kept by the list screen,
// which sets new rows whenever its documents change. Its id is read from the
// document when the table asks for it: making the rows of a long list then
// reads none of its documents.
struct DocRow
{
    const Doc *doc;
    Decimal shown; // shownTotal(*doc), worked out once for sorting and sums
    QString month; // the issue date's year and month, the row's group
    int monthNumber; // that month's number in the list's index, which tells the groups apart
};

inline QString deskRowId(const DocRow &row)
{
    return row.doc->id;
}
