#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The overview of the lawyers' area (GET /api/cases), the running work timer,
// and the reply every case action answers with. Read only; never written back.

// One alert about cases. Identity: key. No equality.
struct CaseAlert
{
    QString key;
    QString kind; // "month": the monthly reminder to bill; anything else: one late case
    QString caseId;
    QString caseName;
    QString clientName;
    qint64 days = 0;  // late alerts: days of delay
    qint64 count = 0; // "month": cases with fees or costs not yet billed
    Decimal amount;   // "month": fees to bill; late alerts: the overdue fee
    Decimal costs;    // "month": costs to bill

    static CaseAlert of(const JObj &o);

    // The two lines the alerts centre shows, translated and filled.
    QString title() const;
    QString line() const;
};

// The work timer running for one case.
struct CaseTimer
{
    // The lawyer is asked whether the work goes on once this long has passed
    // since the later of the start and the last confirmation.
    static constexpr qint64 CheckAfterSeconds = 10800;

    QString caseId;
    QString caseName;
    QString clientName;
    QString startedAt; // the server's time stamp
    qint64 unitMinutes = 6;
    QString checkedAt; // the last confirmation; empty when never

    static CaseTimer of(const JObj &o);

    // Whole seconds since startedAt at the given moment (milliseconds since
    // 1970), never below zero; nothing when startedAt does not read.
    std::optional<qint64> elapsedSeconds(qint64 nowMillis) const;
    // The moment (milliseconds since 1970) from which to ask whether the work
    // goes on; nothing when neither time stamp reads.
    std::optional<qint64> checkDueMillis() const;
    bool needsCheck(qint64 nowMillis) const;

    friend bool operator==(const CaseTimer &, const CaseTimer &) = default;
};

// The cases page. No equality.
struct CasesPage
{
    QList<LegalCase> cases;
    // Whether each case is open (its `active`), in the list's order, read with
    // the list: a screen counts and filters thousands of cases by these bytes
    // without going to every case, each some kilobytes from the next.
    QList<bool> open;
    Decimal unbilled; // the five sums over all cases ("sum")
    Decimal waiting;
    Decimal late;
    Decimal costs;
    Decimal trust;
    QList<CaseAlert> alerts;
    std::optional<CaseTimer> timer;
    bool on = false; // the lawyers' area is switched on

    static CasesPage of(const JObj &o);
    // of() as the cases list's read decodes its answer: the parse leaves unread
    // what only a case's own page shows (LegalCase::pageOnly()), read from its
    // text when the case is opened (LegalCase::whole()).
    struct Read
    {
        static const JsonParser::Unread *const unread;
        CasesPage operator()(const JObj &o) const { return of(o); }
    };
    // The open flags of a list of cases, as `open` holds them.
    static QList<bool> openOf(const QList<LegalCase> &cases);
};

// The answer to an action on a case (and to reading one case). No equality.
struct CaseReply
{
    std::optional<LegalCase> lcase; // "case": the case after the action
    std::optional<CaseTimer> timer; // none: no timer runs
    QStringList docs;               // ids of the drafts the action made ("documents")
    QString expenseId;
    QString notified;    // not empty when a notice went to the client
    QString notifyError;
    QString reportFileId;
    QString reportError;

    static CaseReply of(const JObj &o);
};
