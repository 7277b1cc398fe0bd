#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Json.h"
#include "Core/data/records/Rental.h"

// The lease of an answer of the rental operations: its "rental" object, or a
// lease of defaults when there is none.
inline Rental rentalIn(const JObj &answer)
{
    return Rental::of(answer.obj("rental").value_or(JObj()));
}
