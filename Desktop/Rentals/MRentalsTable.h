#pragma once

#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalsPage.h"
#include "Desktop/Desk/MDeskTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QAbstractButton;
QT_END_NAMESPACE

struct RentalsRows;

// One line of the rentals table: a lease draft, a building (in the grouped
// form) or a lease, found by position in the lists the table was given (shared,
// never copied line by line).
struct RentalLine
{
    enum class Kind { Draft, Building, Lease };
    QString id; // a lease's id; "d:" or "b:" before a draft's or a building's
    Kind kind = Kind::Lease;
    qsizetype at = 0;
    std::shared_ptr<const RentalsRows> rows;
};

// The rentals table: the six heads (five sort the list through the page's
// filter; the rent head turns between its two directions), then the drafts,
// the buildings in the grouped form and the leases, every line under a hairline. Painted: it draws only the lines in
// view, so a page of thousands of leases draws its first frame at once. A click
// on a line opens it (a lease in its tenant's client page, a building's page, a
// draft's tenant on the rent tab); the completion link of a draft takes its
// press.
//
//     auto *t = new MRentalsTable;
//     t->setPage(page, pruned, shown, canDraft, actions);
class MRentalsTable : public MDeskTable
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const Rental &)> lease;
        std::function<void(const RentalBuilding &)> building;
        std::function<void(const RentalDraft &)> draft;
        std::function<void(const RentalDraft &)> complete;
        std::function<void(const QString &)> sort;
    };

    explicit MRentalsTable(QWidget *parent = nullptr);

    void setPage(const RentalsPage &page, const RentalFilter &pruned, const RentalFiltered &shown, bool canDraft,
                 Actions actions);

    // The lease lines as listed, by lease id; a line's id as the table knows it.
    QStringList leaseIds() const;
    // The sort heads by key ("name", "address", "rent", "urgency", "open_desc").
    QAbstractButton *sortHead(const QString &key) const;
    // The heads and every line: the height that shows them all.
    int fullHeight() const;
    // The id of the line lit under the pointer; empty when there is none.
    QString litLine() const { return hoverId; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // The lines have no context menu.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void placeHeads();
    // Lights the line under the pointer, if any (none when the pointer is over
    // another widget or window).
    void followPointer();
    void light(const QString &id);
    QList<DeskCol<RentalLine>> columns();
    bool lit(const QString &id) const { return hoverId == id; }

    QWidget *heads;
    QWidget *yearHead;
    std::function<void(const RentalDraft &)> completeDraft;
    QList<QAbstractButton *> headButtons;
    QStringList headKeys;
    QList<int> headCols;
    QStringList leases;
    QString hoverId;
};
