#pragma once

#include "Core/Json.h"
#include "Core/data/records/Doc.h"

#include <QMap>
#include <QString>

// Tax invoices the server knows only through their allocation numbers (a type
// code, number, date, client and amounts), shown among the business's documents.

// The document type behind an allocation row's type code.
struct AllocType
{
    QString key;
    QString name;

    bool operator==(const AllocType &) const = default;
};

// 305, 320 and 310; any other code counts as 305.
const QMap<qint64, AllocType> &allocTypes();

// An allocation row as an ordinary issued, fully paid shekel document whose
// origin is "allocation". Never fails.
Doc allocDoc(const JObj &row);
