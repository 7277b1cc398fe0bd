#pragma once

#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalFilterOptions.h"
#include "Desktop/Components/MHandButton.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// A pill of the rentals filter bar: its text and a chevron on a capsule, green
// while it narrows the list; a click opens its menu under it.
class MRentalsPill : public MHandButton
{
    Q_OBJECT

public:
    // `name` (a source text) says what the pill chooses: a reader hears a pop-up
    // choice of that name whose value is the text shown.
    MRentalsPill(const QString &name, QString text, bool on, std::function<void(QMenu &)> fill,
                 QWidget *parent = nullptr);

    QString pillText() const { return shown; }
    bool isOn() const { return on; }
    // The menu the last click opened, while it is open (gone once closed).
    QMenu *menu() const { return opened; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void openMenu();

    QString shown;
    bool on;
    std::function<void(QMenu &)> fill;
    QPointer<QMenu> opened;
};

// The rentals page's filter bar: a wrapping row (from the leading edge) of one
// drop-down per facet the page offers, the sort menu, and the reset while
// something narrows or re-sorts the list. Every choice stores the whole filter it
// was given with one field replaced, so a stale choice that pruning only hid is
// dropped for good by the user's next change.
//
//     auto *bar = new MRentalsBar(pruned, rentalFilterOptions(page), [this](RentalFilter f) { setFilter(f); });
class MRentalsBar : public QWidget
{
    Q_OBJECT

public:
    MRentalsBar(RentalFilter pruned, const RentalFilterOptions &options, std::function<void(RentalFilter)> store,
                QWidget *parent = nullptr);

    // "buildings", "statuses", "kinds", "methods", "contracts", "everies" and
    // "sort"; none for a facet that is not offered.
    MRentalsPill *pill(const QString &name) const { return pills.value(name); }
    QStringList pillNames() const { return order; }
    QAbstractButton *resetPill() const { return reset; }

private:
    template<class K>
    // A facet's drop-down: its object name, the source text of what it chooses
    // (its spoken name), its "all" entry, the choices and the filter's field.
    void addDrop(const QString &name, const QString &spoken, const QString &all, const QList<std::pair<K, QString>> &items,
                 QSet<K> RentalFilter::*field);
    void addPill(const QString &name, MRentalsPill *pill);

    RentalFilter filter;
    std::function<void(RentalFilter)> store;
    QHash<QString, MRentalsPill *> pills;
    QStringList order;
    QPointer<QAbstractButton> reset;
};
