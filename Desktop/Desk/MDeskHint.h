#pragma once

#include "Desktop/Components/MText.h"

// A small grey note of a side panel: the translated text at 11 px, muted, as
// wide as offered and wrapped onto as many lines as it needs.
class MDeskHint : public MText
{
    Q_OBJECT

public:
    explicit MDeskHint(const QString &text, QWidget *parent = nullptr);
};
