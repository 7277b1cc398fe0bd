/*
 * Carries out the mail commands with the address rules of EditorLogic, then writes the scratch
 * copy.
 */
#include "Core/ui/editor/EditorMailPart.h"

#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"

QString EditorMailPart::emailRecipients() const
{
    return emailRecipientsOf(emailTo_, emailTyped_);
}

bool EditorMailPart::addEmails(const QString &text, bool send)
{
    const auto added = emailsAdded(emailTo_, text);
    if (!added)
        return false;
    // Text holding only separators has no address to add: it counts as success, without a write.
    if (mailSplit(text).isEmpty())
        return true;
    setEmailTo(*added);
    if (send)
        setSendEmail(true);
    editor_.saveScratch(true);
    return true;
}

void EditorMailPart::removeEmail(qsizetype position)
{
    setEmailTo(emailRemoved(emailTo_, position));
    editor_.saveScratch(true);
}
