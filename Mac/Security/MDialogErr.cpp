/*
 * Shows an error text in small red type, with a paler red when dark.
 */
#include "Mac/Security/MDialogErr.h"

MDialogErr::MDialogErr(const QString &text, QWidget *parent) : MText(text, parent)
{
    setFont(11.73, 400);
    setColor(Color::dyn(0xFFB3261E, 0xFFEC928E));
    setMaxLines(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
