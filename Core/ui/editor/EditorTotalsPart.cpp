/*
 * Switches the draft's currency and tells whether a foreign one still lacks a readable rate.
 */
#include "Core/ui/editor/EditorTotalsPart.h"

#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"

bool EditorTotalsPart::rateMissing() const
{
    return !inShekels() && !rateReads(rate_);
}

void EditorTotalsPart::pickCurrency(const QString &code)
{
    setCurrency(code);
    // A rate typed for the previous currency must not carry over to the new one.
    setRate(code == u"ILS" ? QStringLiteral("1") : QString());
    editor_.scheduleSave(EditorModel::SAVE_DELAY_MS);
    editor_.loadRate();
}
