#pragma once

#include "Desktop/Components/MHandButton.h"

#include <functional>

// The header of a side-column section: its translated title in small muted
// capitals and, only under the pointer, the chevron that tells whether the section
// is collapsed (backward) or open (down). A click toggles the section.
class MSideSectionHead : public MHandButton
{
    Q_OBJECT

public:
    MSideSectionHead(const QString &title, bool collapsed, std::function<void()> toggle, QWidget *parent = nullptr);

    QString title() const { return source; }
    bool collapsed() const { return closed; }
    // Whether the chevron is drawn (the pointer is over the header).
    bool chevronShown() const { return hovered(); }

    QSize sizeHint() const override;
    QString spokenName() const override;
    // A reader hears whether the section is open (the header is drawn anew when it
    // is toggled).
    std::optional<bool> spokenExpanded() const override { return !closed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    bool closed;
};
