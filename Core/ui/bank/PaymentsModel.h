#pragma once

#include "Core/Decimal.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Line.h"
#include "Core/ui/home/DocMoney.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;
struct PaymentsList;

// The received-payments page's model: the payments the server lists, their total
// and the method it names as the top one. Taken from a recent answer at creation
// (no request; a long list once decoded off the main thread, never over a load's
// answer) and read afresh by load(); a failed load keeps the list and shows its
// message in `error`, cleared when the next load starts. Only the latest load
// started applies its answer. Main thread only.
class PaymentsModel : public QObject
{
    Q_OBJECT

public:
    explicit PaymentsModel(AppModel &app, QObject *parent = nullptr);
    ~PaymentsModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<PaymentRow>> &rows() const { return rows_; }
    const Decimal &total() const { return total_; }
    const QString &top() const { return top_; }
    const std::optional<QString> &error() const { return error_; }

    // Starts a load and returns at once.
    void load();

Q_SIGNALS:
    void rowsChanged();
    void totalChanged();
    void topChanged();
    void errorChanged();

private:
    void take(const PaymentsList &list);
    void setError(std::optional<QString> value);
    Task<void> loadTask(qint64 mine);

    AppModel &app;
    std::optional<QList<PaymentRow>> rows_;
    Decimal total_;
    QString top_;
    std::optional<QString> error_;
    qint64 gen = 0;
    bool answered = false; // a load's answer is in: a recalled one is older
    TaskScope tasks;
};

// The suppliers page's order: largest net first, ties in their order.
QList<Supplier> supplierOrder(const QList<Supplier> &suppliers);
