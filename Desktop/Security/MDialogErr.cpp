/*
 * Styles an MText as an error line; the Google dialogs create it empty and hidden, then fill it
 * when a call fails.
 */
#include "Desktop/Security/MDialogErr.h"

#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

MDialogErr::MDialogErr(const QString &text, QWidget *parent) : MText(text, parent)
{
    setFont(Type::caption);
    setColor(W::c().danger);
    setMaxLines(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    KitAccess::markMessage(this); // told to a reader as it shows
}
