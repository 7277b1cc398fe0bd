#pragma once

#include "Core/data/records/Rental.h"
#include "Core/TaskScope.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Desktop/Components/MSheet.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AppModel;
class MRouter;
class QScrollArea;
class QVBoxLayout;

// How a page lets a pane bring one of its views into sight: an eased scroll of
// the page that sets the view a tenth from the top. Empty: the pane does not
// scroll.
using MPageScroll = std::function<void(QWidget *target)>;
// The page scroll of a scroll area: 0.35 s, easing out.
MPageScroll mPageScroll(QScrollArea *area);

// One lease of a tenant in the client page's rent, lease and cheques tabs: chips
// to switch between the tenant's leases, then the rent block (figures, the year
// box, the month's action, notices, the months table), the contract block (the
// terms, the monthly automation, files, edit, end and reopen) or the cheques
// pane, and the lease's sheets over `layer` (the client page). Usage:
//
//     auto *pane = new MRentalPane(app, router, leases, tab == u"lease", tab == u"checks", mPageScroll(scroll), page);
class MRentalPane : public QWidget
{
    Q_OBJECT

public:
    MRentalPane(AppModel &app, MRouter &router, QList<Rental> rents, bool lease, bool checks, MPageScroll scroll,
                QWidget *layer, QWidget *parent = nullptr);
    ~MRentalPane() override;

    LeasePaneModel &model() const { return *m; }
    // The tab shown changed, or the tenant's leases as the page has them.
    void setMode(bool lease, bool checks);
    void setRents(QList<Rental> rents);
    // The sheets open now, by name ("renew", "step", "charge", "chargeOpen",
    // "mark", "make", "end"); null when closed.
    MSheet *sheetShown(const QString &name) const { return sheets.value(name); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void syncSheets();
    void place(const QString &name, bool want, const std::function<MSheet *()> &make);
    QWidget *chips();
    // The rent block (MRentalPaneRent.cpp).
    QWidget *rent(const Rental &x);
    QWidget *figures(const Rental &x);
    QWidget *actionLine(const Rental &x, const LeaseOffers &o);
    QWidget *notices(const Rental &x, const LeaseOffers &o);
    QWidget *months(const Rental &x, const LeaseOffers &o);
    // canMark: the row offers marking its month paid or not paid by hand.
    QWidget *monthRow(const Rental &x, const RentalMonth &mo, bool first, bool canMark);
    // The contract block (MRentalPaneLease.cpp).
    QWidget *contract(const Rental &x);
    QWidget *contractCard(const Rental &x, const LeaseOffers &o);
    QWidget *everyCard(const LeaseOffers &o);
    QWidget *filesCard(const Rental &x, const LeaseOffers &o);
    QWidget *contractActions(const Rental &x, const LeaseOffers &o);
    void addFile();

    AppModel &app;
    MRouter &router;
    ModelPtr<LeasePaneModel> m;
    bool leaseMode;
    bool checksMode;
    MPageScroll scroller;
    QPointer<QWidget> layer;
    QVBoxLayout *box;
    QWidget *body = nullptr;
    QHash<QString, QWidget *> monthRows;
    QHash<QString, QPointer<MSheet>> sheets;
};
