#include "Core/ui/rowacts/RowSheet.h"

RowSheet &RowSheet::shared()
{
    static RowSheet *one = new RowSheet; // lives as long as the process
    return *one;
}

void RowSheet::setKind(std::optional<Kind> value)
{
    kind_ = std::move(value);
    Q_EMIT kindChanged();
}
