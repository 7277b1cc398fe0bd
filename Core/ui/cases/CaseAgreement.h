#pragma once

#include "Core/data/records/LegalCase.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
struct CaseReply;

// The fee agreement attached from a client-money sheet (a movement that offsets
// fees, a compensation settlement): uploaded to the case under the "agreement"
// role, then the case read again so the page shows it. It runs apart from the
// sheet, so closing the sheet stops neither step; the steps it reports to are the
// sheet model's own and check that it still stands. Main thread only.
struct AgreementSteps
{
    std::function<void(const CaseReply &)> onCase;      // the page's fresh copy
    std::function<void(const CaseFile &)> attached;     // the file is on the case
    std::function<void(const LegalCase &)> reread;      // the case read again
    std::function<void(std::optional<QString>)> ended;  // busy ends: a failure's text, none when cancelled or done
};

// Files larger than this are refused before anything is sent.
constexpr qint64 AGREEMENT_LIMIT = 20 * 1024 * 1024;

void attachAgreement(AppModel &app, const QString &caseId, QByteArray bytes, QString name, AgreementSteps steps);
