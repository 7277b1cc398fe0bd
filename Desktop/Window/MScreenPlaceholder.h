#pragma once

#include "Desktop/Components/MPage.h"
#include "Desktop/Screens/MScreen.h"

class MText;

// Stands in for a screen that another part of the program has not delivered yet:
// a page titled with the route's own title whose card names the screen to come
// and the route it will show, e.g. "MDocPage" over doc("42").
class MScreenPlaceholder : public MPage
{
    Q_OBJECT

public:
    MScreenPlaceholder(MRouter &router, MScreen screen, QString screenName, QWidget *parent = nullptr);

    const MScreen &screen() const { return route; }
    QString screenName() const { return name; }

    // The route as the card prints it: its case name, then the payload in
    // parentheses, texts quoted ("doc(\"42\")", "editor()", "home").
    static QString describe(const MScreen &screen);

private:
    MScreen route;
    QString name;
};
