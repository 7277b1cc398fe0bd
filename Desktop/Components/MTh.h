#pragma once

#include "Desktop/Components/MText.h"

// A header cell of a table or list: the translated text on one line, cut when
// long, muted; 11.22 px weight 400 in a list, otherwise 11.73 px weight 500.
class MTh : public MText
{
    Q_OBJECT

public:
    explicit MTh(const QString &text, bool list = false, QWidget *parent = nullptr);
};
