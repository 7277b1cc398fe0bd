#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/rentals/LeasePane.h"

#include <QWidget>

#include <memory>

class AppModel;
class MPage;
class MRouter;
class MScreen;

// The page of the rental route: it only turns a lease id into its tenant's
// client page, opened on the rent tab (in place of this route); meanwhile a
// spinner, the error when the lease cannot be read, or back when it does not
// exist.
class MRental : public QWidget
{
    Q_OBJECT

public:
    MRental(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MRental() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    MRouter &router;
    ModelPtr<LeaseRouteModel> m;
    MPage *page;
    bool started = false;
};
