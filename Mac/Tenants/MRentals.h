#pragma once

#include "Core/data/models/RentalFilter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class MPage;
class MRouter;
class MRowButton;
class QVBoxLayout;

// The landlord's rentals page: the header actions, the month's four figures, the
// building line when the filter narrows to one building, and the table of drafts,
// buildings and leases with its sort heads. It shows the business's rentals page
// as the application holds it (AppModel's rentals store), reads it again when it
// opens, and redraws when the page or the filter changes. A lease row opens the
// lease in its tenant's client page.
class MRentals : public QWidget
{
    Q_OBJECT

public:
    MRentals(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    const RentalFilter &filter() const { return filter_; }
    void setFilter(RentalFilter f);
    // The lease rows as listed, by lease id, and their buttons.
    QStringList rowIds() const { return ids; }
    MRowButton *rowButton(const QString &id) const;
    // The sort heads by key ("name", "address", "rent", "urgency", "open_desc").
    QWidget *sortHead(const QString &key) const;
    QWidget *resetButton() const { return reset; }

private:
    void redraw();
    QWidget *figures(const RentalsPage &page, const RentalFiltered &shown);
    QWidget *table(const RentalsPage &page, const RentalFilter &pruned, const RentalFiltered &shown);
    QWidget *headRow(const RentalFilter &pruned);
    QWidget *leaseRow(const Rental &r, const QList<Rental> &all);
    QWidget *buildingRow(const RentalBuilding &b);
    QWidget *draftRow(const RentalDraft &d);

    AppModel &app;
    MRouter &router;
    MPage *page;
    QWidget *holder;
    QVBoxLayout *holderBox;
    QPointer<QWidget> body;
    RentalFilter filter_;
    QStringList ids;
    QList<MRowButton *> buttons;
    QStringList headKeys;
    QList<QWidget *> heads;
    QPointer<QWidget> reset;
};
