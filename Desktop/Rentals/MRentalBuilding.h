#pragma once

#include <QWidget>

class AppModel;
class MRouter;
class MScreen;

// The building route: the new-building form for the id "new", else the page of
// the building with that id.
class MRentalBuilding : public QWidget
{
    Q_OBJECT

public:
    MRentalBuilding(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);

    // The form or the page shown.
    QWidget *shown() const { return view; }

private:
    QWidget *view;
};
