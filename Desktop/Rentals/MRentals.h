#pragma once

#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalFilterOptions.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MPage;
class MRentalsBar;
class MRentalsTable;
class MRouter;
class QAbstractButton;
class QFont;
class QVBoxLayout;

// The landlord's rentals page: the header actions, the filter bar (a drop-down
// per facet, the sort menu, the reset), the month's four figures, the building
// line when the filter narrows to one building, and the painted table of
// drafts, buildings and leases with its sort heads. It shows the business's
// rentals page as the application holds it (AppModel's rentals store), reads it
// again when it opens, and redraws when the page or the filter changes. A lease
// line opens the lease in its tenant's client page.
class MRentals : public QWidget
{
    Q_OBJECT

public:
    MRentals(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    const RentalFilter &filter() const { return filter_; }
    void setFilter(RentalFilter f);
    // The lease lines as listed, by lease id.
    QStringList rowIds() const;
    // The parts on show, or none.
    MRentalsBar *filterBar() const;
    MRentalsTable *rentalsTable() const;
    // A sort head of the table by key ("name", "address", "rent", "urgency", "open_desc").
    QAbstractButton *sortHead(const QString &key) const;
    // The reset of the line that says no tenant matches the filter.
    QWidget *resetButton() const;
    // The faces the page draws in beside a list's (TextWarmUp): its figures, its
    // filter pills, its table's heads, tenants, amounts and month chips.
    static QList<QFont> faces();

protected:
    bool event(QEvent *event) override;

private:
    void redraw();
    void redrawIfBuilt();
    void ensureBuilt() const;
    QWidget *figures(const RentalsPage &page, const RentalFiltered &shown);
    QWidget *table(const RentalsPage &page, const RentalFilter &pruned, const RentalFiltered &shown);

    AppModel &app;
    MRouter &router;
    MPage *page;
    QWidget *holder;
    QVBoxLayout *holderBox;
    QPointer<QWidget> body;
    RentalFilter filter_;
    // The bar's choices depend on the page only: made once per page, not per change of the filter.
    std::optional<RentalFilterOptions> options;
    // The page's names in collated order, made once per page for every sort.
    RentalSortKeys sortKeys;
    QPointer<MRentalsBar> bar;
    QPointer<MRentalsTable> shownTable;
    QPointer<QWidget> reset;
};
