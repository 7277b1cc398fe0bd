#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QString>

#include <optional>

// The server's offer to switch the lawyers' area on, and the cases it suggests
// opening once the area is on, both drawn from the business's fee documents.

// The offer: one client with fee documents and the terms to start a case with.
struct CaseOffer
{
    QString clientId; // empty: the offer names no client
    QString clientName;
    qint64 docs = 0;
    QString kind;    // "invoices", "receipts", anything else: documents
    QString feeKind;
    QString rate;    // a JSON string only; a number reads as empty

    static CaseOffer of(const JObj &o);

    // The sentence of the offer card; he: the interface language is Hebrew.
    QString text(bool he) const;

    friend bool operator==(const CaseOffer &, const CaseOffer &) = default;
};

// Whether the area is on, and the offer (GET /api/cases/switch). No equality.
struct CaseSwitch
{
    bool on = false;
    std::optional<CaseOffer> offer;

    static CaseSwitch of(const JObj &o);
};

// One suggested case ("suggestions" elements of GET /api/cases/suggest).
struct CaseSuggest
{
    QString clientId;
    QString clientName;
    QString caseName;
    qint64 docs = 0;
    QString kind; // "invoices", "receipts", anything else: documents
    Decimal total;
    QString feeKind;
    std::optional<Decimal> rate;
    std::optional<Decimal> retainerAmount;
    std::optional<Decimal> totalFee;

    static CaseSuggest of(const JObj &o);
    static QList<CaseSuggest> listOf(const JObj &reply);

    // The count of the documents, translated: "חשבונית אחת", "{0} קבלות" and so on.
    QString docsText() const;

    friend bool operator==(const CaseSuggest &, const CaseSuggest &) = default;
};

// True when the first Unicode character of the text lies in the Hebrew block
// (U+0590 to U+05FF); false for the empty text.
bool startsHebrew(QStringView text);
