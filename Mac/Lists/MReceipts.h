#pragma once

#include "Core/TaskScope.h"
#include "Core/data/models/Line.h"
#include "Mac/Desk/DeskRow.h"
#include "Mac/DeskTable/DeskCol.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class AppModel;
class MDeskList;
class MDeskTable;
class MRouter;
class PaymentsModel;

using ReceiptRow = DeskRow<PaymentRow>;

// The received payments: every payment line of the business's documents, one row
// each, grouped by month while no column sorts, with the picked payment's details
// or the sum of several in the side panel. Read once when the page first shows.
// Rows are keyed by their position in the server's list.
class MReceipts : public QWidget
{
    Q_OBJECT

public:
    MReceipts(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MReceipts() override;

    PaymentsModel &model() const { return *m; }
    QSet<QString> sel() const { return picks; }
    void setSel(const QSet<QString> &sel);
    QList<PaymentRow> picked() const;

    // The details of a payment: its date, cheque, card, bank account and
    // reference, the filled ones joined by " • ".
    static QString receiptDetails(const PaymentRow &p);
    // The method with the largest sum in shekels ("—" with no rows).
    static QString topName(const QList<PaymentRow> &rows);
    static QList<DeskCol<ReceiptRow>> columns();

    QString subText() const { return sub; }
    QString statusText() const { return status; }
    QWidget *content() const;
    MDeskList *frame() const { return desk; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void fillPanel(const QList<PaymentRow> &chosen);
    MDeskTable *makeTable();
    void open(const QString &documentId, bool newTab);

    AppModel &app;
    MRouter &router;
    ModelPtr<PaymentsModel> m;
    MDeskList *desk;
    MDeskTable *table = nullptr;
    QSet<QString> picks;
    QString sub;
    QString status;
    QString panelKey;
};
