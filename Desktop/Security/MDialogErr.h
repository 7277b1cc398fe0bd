#pragma once

#include "Desktop/Components/MText.h"

// The error line of a dialog: the translated text at 11.73 in error red, wrapped,
// told to a reader as it shows.
class MDialogErr : public MText
{
    Q_OBJECT

public:
    explicit MDialogErr(const QString &text, QWidget *parent = nullptr);
};
