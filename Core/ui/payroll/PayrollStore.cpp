/*
 * Holds the payroll state that pages share and turns an upload's reading into an editable form.
 * Month, list and pick are written through assignChanged together with their signals, while the
 * edit is stored and signalled directly. startEdit and forget are built on these setters, so
 * listeners hear of each step.
 */
#include "Core/ui/payroll/PayrollStore.h"

#include "Core/Assign.h"
#include "Core/data/records/PayrollFields.h"

#include <QUuid>

PayrollStore::PayrollStore(AppModel &app) : FeatureStore(app) {}

void PayrollStore::forget()
{
    // Tasks are cancelled before the fields are emptied.
    tasks.cancelAll();
    if (edit_)
        setEdit(std::nullopt);
    setMonth(std::nullopt);
    setList(std::nullopt);
}

void PayrollStore::setEdit(std::optional<PayrollEdit> value)
{
    edit_ = std::move(value);
    Q_EMIT editChanged();
}

void PayrollStore::setMonth(std::optional<PayrollMonth> value)
{
    assignChanged(*this, month_, std::move(value), &PayrollStore::monthChanged);
}

void PayrollStore::setList(std::optional<QList<PayrollMonth>> value)
{
    assignChanged(*this, list_, std::move(value), &PayrollStore::listChanged);
}

void PayrollStore::setPick(QString value)
{
    assignChanged(*this, pick_, std::move(value), &PayrollStore::pickChanged);
}

void PayrollStore::startEdit(const PayrollUpload &u)
{
    PayrollEdit e;
    e.month = u.month;
    e.monthLocked = false;
    for (const QString &key : PayrollFields::KEYS())
        e.amounts.insert(key, u.amounts.value(key));
    if (u.read)
        e.unsure = u.unsure;
    e.checks = u.checks;
    e.kind = u.kind;
    e.existing = u.existing;
    e.readError = u.readError;
    e.uploads = {u.file};
    e.remind = true;
    // The key is "pr-" and the first 16 of a random UUID's 32 hex digits. Async work compares it
    // to see whether its edit is still open.
    e.key = u"pr-" + QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex().toUpper().left(16));
    e.employerTaxId = u.employerTaxId;
    e.deductionsFile = u.deductionsFile;
    setEdit(std::move(e));
    setMonth(std::nullopt);
}
