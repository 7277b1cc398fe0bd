#pragma once

#include "Shared/Icons.h"

#include <QString>
#include <QWidget>

class MText;

// The head of a side panel: an icon tile (38 × 38, radius 9, the icon at 20 in
// blue on light blue) and beside it the title (verbatim, 14 px weight 650, at most
// two lines) and, when not empty, the subtitle (verbatim, 12 px, muted, one line).
class MDeskPanelHead : public QWidget
{
    Q_OBJECT

public:
    MDeskPanelHead(const QString &title, const QString &sub, const IconDef &icon, QWidget *parent = nullptr);

    MText *titleText() const { return head; }
    MText *subText() const { return note; } // null for an empty subtitle

private:
    MText *head;
    MText *note = nullptr;
};
