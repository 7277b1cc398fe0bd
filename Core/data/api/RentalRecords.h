#pragma once

#include "Core/Json.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Rental.h"

#include <QString>

#include <optional>

// The small values the rental and cheque operations take or answer with.

// One unit of a new building.
struct NewUnit
{
    QString name;
    QString kind;
    QString floor;
};

// A changed lease and the document the server prepared or found for it ("" when
// none).
struct LeaseDoc
{
    Rental rental;
    QString documentId;
};

// A minus receipt for a returned cheque: the changed lease, the receipt, and how
// sending it went (the server's "email" object; its "status" "sent" means sent).
struct CheckMinus
{
    Rental rental;
    std::optional<Doc> document;
    std::optional<JObj> email;
};
