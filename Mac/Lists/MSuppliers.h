#pragma once

#include "Core/TaskScope.h"
#include "Core/data/models/Expense.h"
#include "Mac/Desk/DeskRow.h"
#include "Mac/DeskTable/DeskCol.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MDeskList;
class MDeskTable;
class MRouter;

using SupplierRow = DeskRow<Supplier>;

// The suppliers as the recorded expenses name them, the largest sum before VAT
// first, with one supplier's figures or the sum of the picked ones (else of all)
// in the side panel. Read every time the page shows; a failed read leaves a list
// already shown as it is. Rows are keyed by position and open nothing.
class MSuppliers : public QWidget
{
    Q_OBJECT

public:
    MSuppliers(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MSuppliers() override;

    const std::optional<QList<Supplier>> &suppliers() const { return list; }
    const std::optional<QString> &error() const { return failure; }
    QSet<QString> sel() const { return picks; }
    void setSel(const QSet<QString> &sel);
    QList<Supplier> picked() const;
    // Starts a read of the list.
    void load();

    static QList<DeskCol<SupplierRow>> columns();
    QString subText() const { return sub; }
    QWidget *content() const;
    MDeskList *frame() const { return desk; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void redraw();
    void fillPanel(const QList<Supplier> &chosen);

    AppModel &app;
    MRouter &router;
    MDeskList *desk;
    MDeskTable *table = nullptr;
    std::optional<QList<Supplier>> list;
    std::optional<QString> failure;
    QSet<QString> picks;
    QString sub;
    QString panelKey;
    TaskScope tasks;
};
