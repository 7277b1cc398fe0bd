/*
 * Turns one pick into two signalled fields, the other-flag and the reason, then leaves the draft's
 * save to the editor's model.
 */
#include "Core/ui/editor/EditorCreditPart.h"

#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"

void EditorCreditPart::pickCreditReason(std::optional<QString> reason)
{
    setCreditOther(!reason.has_value());
    if (reason)
        setCreditReason(*reason);
    else if (CREDIT_REASONS().contains(creditReason_))
        setCreditReason(QString());
    editor_.scheduleSave(EditorModel::SAVE_DELAY_MS);
}
