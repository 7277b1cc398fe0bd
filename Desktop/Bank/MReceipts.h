#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Line.h"
#include "Desktop/Desk/DeskRow.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"

#include <QList>
#include <QString>

class AppModel;
class MDeskTable;
class PaymentsModel;

using ReceiptRow = DeskRow<PaymentRow>;

// The received payments: every payment line of the business's documents, one row
// each, grouped by month while no column sorts, with the picked payment's details
// or the sum of several in the side panel. Read once when the page first shows.
// Rows are keyed by their position in the server's list.
class MReceipts : public MDeskPage
{
    Q_OBJECT

public:
    MReceipts(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MReceipts() override;

    PaymentsModel &model() const { return *m; }
    QList<PaymentRow> picked() const;

    // The details of a payment: its date, cheque, card, bank account and
    // reference, the filled ones joined by " • ".
    static QString receiptDetails(const PaymentRow &p);
    // The method with the largest sum in shekels ("—" with no rows).
    static QString topName(const QList<PaymentRow> &rows);
    static QList<DeskCol<ReceiptRow>> columns();

private:
    void redraw() override;
    void fillPanel(const QList<PaymentRow> &chosen);
    MDeskTable *makeTable();
    // The picked ids, sorted and joined.
    QString pickKey() const;
    void open(const QString &documentId, bool newTab);

    AppModel &app;
    ModelPtr<PaymentsModel> m;
};
