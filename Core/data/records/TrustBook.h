#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The register of client money held in trust over all cases, the office's trust
// bank account and the monthly reconciliation with the bank. Client money only:
// nothing here is the office's income or enters VAT.

// One movement of the register ("rows" elements). The server sends no id, so each
// decoding gives every row a fresh one, never 0 and never given twice in the
// process, good only for telling rows apart: it means nothing outside the
// process and is never sent. Rows have no equality for that reason.
struct RegisterRow
{
    quint64 id = 0;
    QString date;
    QString caseId;
    QString caseName;
    QString clientName;
    QString kind; // the kinds of a case's trust movement
    Decimal amount;
    QString party;
    QString reference;
    Decimal balance; // the case's trust balance after the movement
    qint64 sign = 0; // positive in, negative out, 0 not sent
    bool pending = false; // waits for its document to be issued: not moved yet (CaseMove::pending)

    static RegisterRow of(const JObj &o);
};

// The office's trust bank account.
struct TrustAccount
{
    QString bank;
    QString bankName;
    QString branch;
    QString account;

    static TrustAccount of(const JObj &o);
    friend bool operator==(const TrustAccount &, const TrustAccount &) = default;
};

// A reconciliation already marked for a month.
struct TrustMark
{
    QString asOf; // the date of the bank balance compared
    Decimal bankBalance;
    Decimal casesTotal;

    static TrustMark of(const JObj &o);
    friend bool operator==(const TrustMark &, const TrustMark &) = default;
};

// The reconciliation of one month.
struct TrustCheck
{
    QString month; // YYYY-MM
    QString until; // the cases are totalled up to this date
    Decimal casesTotal;
    std::optional<TrustMark> marked;

    static TrustCheck of(const JObj &o);

    // The month counts as reconciled when it was marked at the same cases' total
    // as the server gives now.
    bool reconciled() const { return marked && marked->casesTotal == casesTotal; }

    friend bool operator==(const TrustCheck &, const TrustCheck &) = default;
};

// What is held for one case, also per purpose key. Identity: caseId.
struct TrustByCase
{
    QString caseId;
    QString caseName;
    QString clientName;
    Decimal total;
    QMap<QString, Decimal> by;

    static TrustByCase of(const JObj &o);
    const QString &id() const { return caseId; }

    friend bool operator==(const TrustByCase &, const TrustByCase &) = default;
};

// The whole register (GET /api/cases/register, and the reply of a reconciliation).
struct TrustBook
{
    QList<RegisterRow> rows;
    Decimal total;
    std::optional<TrustAccount> account; // none until one has been saved
    std::optional<TrustCheck> check;
    QList<TrustByCase> byCase;

    static TrustBook of(const JObj &o);
};
