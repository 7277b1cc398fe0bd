/*
 * Stores the sheet to show and signals even an unchanged value.
 */
#include "Core/ui/rowacts/RowSheet.h"

void RowSheet::setKind(std::optional<Kind> value)
{
    kind_ = std::move(value);
    Q_EMIT kindChanged();
}
