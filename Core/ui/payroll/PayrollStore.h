#pragma once

#include "Core/data/api/PayrollRecords.h"
#include "Core/ui/FeatureStore.h"

#include <QList>
#include <QString>

#include <optional>

// The payroll state the payroll page and the expenses page share: the month
// being entered, the stored month that is open, the business's months once
// loaded. Main thread only. edit signals on every write (an editing state has no
// equality); month and list signal only when the value really changes.
//
//     app.feature<PayrollStore>().startEdit(PayrollUpload::of(answer, "summary"));
class PayrollStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit PayrollStore(AppModel &app);

    const std::optional<PayrollEdit> &edit() const { return edit_; }
    void setEdit(std::optional<PayrollEdit> value);
    const std::optional<PayrollMonth> &month() const { return month_; }
    void setMonth(std::optional<PayrollMonth> value);
    const std::optional<QList<PayrollMonth>> &list() const { return list_; }
    void setList(std::optional<QList<PayrollMonth>> value);
    // Kept for the payroll page; the store does nothing with it.
    const QString &pick() const { return pick_; }
    void setPick(QString value);

    // Turns the reading of an uploaded summary report into a fresh editing state
    // with all eleven amount keys, and closes any open month.
    void startEdit(const PayrollUpload &u);

    // Forgets the month being entered, the open month and the list; the pick stays.
    void forget() override;

Q_SIGNALS:
    void editChanged();
    void monthChanged();
    void listChanged();
    void pickChanged();

private:
    std::optional<PayrollEdit> edit_;
    std::optional<PayrollMonth> month_;
    std::optional<QList<PayrollMonth>> list_;
    QString pick_ = QStringLiteral("summary");
};
