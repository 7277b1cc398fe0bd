#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/records/Bank.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The last search over sealed bank transactions: its query key, when it was made,
// and its opened rows. Reused for the same key while it is fresh.
struct SealedSearch
{
    QString key;
    QDateTime at;
    QList<BankTx> rows;
};
