#include "Core/ui/editor/EditorTotalsPart.h"

#include "Core/ui/editor/EditorLogic.h"

bool EditorTotalsPart::rateMissing() const
{
    return !inShekels() && !rateReads(rate_);
}
