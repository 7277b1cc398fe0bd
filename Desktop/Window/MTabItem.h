#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QUuid>

class MPaintButton;
class MRouter;

// One tab of the tab strip: the close button, the tab's title (translated) centred
// between it and an empty box of the same width, the trailing line. A click
// selects the tab; the context menu opens a new tab or closes this or the others.
class MTabItem : public MHandButton
{
    Q_OBJECT

public:
    MTabItem(MRouter &router, const QUuid &id, QWidget *parent = nullptr);

    QUuid id() const { return tab; }
    bool active() const;
    QString shownTitle() const;
    MPaintButton *closeButton() const { return closer; }
    // Whether the close button shows (at least two tabs, and active or hovered).
    bool closeShown() const;
    // The context menu, made for the caller to show (or to trigger in tests).
    class QMenu *makeMenu(QWidget *parent);

    // A reader hears a page tab, selected while active, named by its title.
    Speaks speaks() const override { return Speaks::pageTab; }
    QString spokenName() const override { return shownTitle(); }
    bool spokenOn() const override { return active(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hoverUpdated(bool hovered) override;

private:
    void follow();
    void retitle();

    MRouter &router;
    QUuid tab;
    MPaintButton *closer;
    QString spokenTitle; // the title a reader was last told
};
