#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"
#include "Desktop/Desk/DeskRow.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;
class MDeskTable;
class SuppliersModel;

using SupplierRow = DeskRow<Supplier>;

// The suppliers as the recorded expenses name them, the largest sum before VAT
// first, with one supplier's figures or the sum of the picked ones (else of all)
// in the side panel. Read every time the page shows; a failed read leaves a list
// already shown as it is. Rows are keyed by position and open nothing.
class MSuppliers : public MDeskPage
{
    Q_OBJECT

public:
    MSuppliers(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MSuppliers() override;

    const std::optional<QList<Supplier>> &suppliers() const;
    const std::optional<QString> &error() const;
    QList<Supplier> picked() const;
    // Starts a read of the list.
    void load();

    static QList<DeskCol<SupplierRow>> columns();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void redraw() override;
    void fillPanel(const QList<Supplier> &chosen);
    MDeskTable *makeTable();

    ModelPtr<SuppliersModel> model;
};
