#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct PayrollCheck;
struct PayrollFile;
struct PayrollMonth;

// The payroll months: their amounts checked and saved, the files attached to them
// and the flags of the employer's monthly report.
class PayrollApi : public ApiArea, public ApiPeeks<PayrollApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Payroll (Core/data/api/ApiPayroll.cpp) ----
    // month: a payroll month's key (its "month"); id: an attached file's id.

    Task<QList<PayrollMonth>> payrollList();
    Task<PayrollMonth> payroll(QString month);
    // The remarks on the amounts, and whether the month is already recorded.
    Task<std::pair<QList<PayrollCheck>, bool>> payrollCheck(QString month, QHash<QString, QString> amounts,
                                                            QString employerTaxId);
    Task<PayrollMonth> payrollAddFiles(QString month, QList<PayrollFile> uploads);
    // An absent flag is left out of the body.
    Task<PayrollMonth> payroll102(QString month, std::optional<bool> paid, std::optional<bool> remind);
    Task<void> payrollDelete(QString month);
    Task<std::optional<QByteArray>> payrollFile(QString id);
    Task<std::optional<PayrollMonth>> payrollFileDelete(QString id);
    // Saves the month being entered (PUT under the month): body as PayrollSave
    // writes it; the saved month. Refused with "month_exists" or "other_business"
    // when an override is needed.
    Task<PayrollMonth> payrollSave(QString month, JObj body);
    // Sends one payroll file, its bytes in Base64 (read: the server reads a
    // summary report's amounts); the answer as PayrollUpload::of reads it.
    Task<JObj> payrollUpload(QByteArray bytes, QString name, bool read);
};
