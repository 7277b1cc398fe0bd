#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The case form: a legal case as the user edits it, every term held as typed
// text, written as the body of creating (POST /api/cases) or changing
// (PUT /api/cases/<id>) a case.

// One milestone row of the form. uid tells the rows of one form apart and is
// never sent; a new one is drawn for every row made, so two rows with the same
// texts made separately are different rows.
struct MilestoneInput
{
    QUuid uid;
    QString id; // the server's id; empty for a milestone not yet saved
    QString title;
    QString pct;    // share of the total fee, as typed; may be empty
    QString amount; // fixed amount, as typed; may be empty

    explicit MilestoneInput(QString id = {}, QString title = {}, QString pct = {}, QString amount = {});

    friend bool operator==(const MilestoneInput &, const MilestoneInput &) = default;
};

struct CaseInput
{
    QString clientId;
    QString name;
    QString field; // the label of a field of practice
    QString caseNumber;
    QString court;
    QString opposing;
    QString opposingId;
    QString feeKind = QStringLiteral("hourly");
    QString rate;
    qint64 unitMinutes = 6;
    QString retainerAmount;
    QString retainerHours;
    qint64 retainerDay = 1;
    QString totalFee;
    QList<MilestoneInput> milestones{MilestoneInput()};
    QString percent;
    QString percentMin;
    QString feeDoc = QStringLiteral("proforma");
    bool trustOn = false;
    bool pageTrust = false;
    bool remind = true;
    std::optional<QList<CaseRate>> rates; // sent only for an hourly case

    // A default-made form is the empty form of a new case.
    // The form of an existing case: every term of the case given back unchanged,
    // so that flipping one switch and sending the form changes nothing else.
    static CaseInput of(const LegalCase &c);

    // The request body. Terms of other fee kinds are sent as well; blank
    // optional terms are left out; texts go exactly as typed.
    JObj json() const;

    friend bool operator==(const CaseInput &, const CaseInput &) = default;
};

// A decimal as a form shows it: compacted, plain notation ("150.00" is "150");
// the empty text for none.
QString caseFormText(const std::optional<Decimal> &value);
