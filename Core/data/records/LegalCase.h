#pragma once

#include "Core/Decimal.h"
#include "Core/HeapOptional.h"
#include "Core/HeapPart.h"
#include "Core/Json.h"
#include "Core/JsonCursor.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <span>

// A legal case of the lawyers' area and the small records it is made of. The
// server computes every total; the program only reads them. Dates stay the
// server's texts. Each record compares by value over all its fields (decimals by
// value, so 1.50 equals 1.5), which is what lets a holder skip an update when a
// newly received case is the same as the one it shows.

// One time entry ("time" elements). Identity: id.
struct CaseTime
{
    QString id;
    QString date;
    Decimal hours;
    Decimal rate;
    Decimal amount;
    QString description;
    QString state; // "open", "draft", "bank" (the retainer's hour bank), "billed"
    QString docId;
    QString workerId;
    QString worker;

    static CaseTime of(const JObj &o);
    // The same from a cursor on the entry's object (Core/JsonCursor.h), as a
    // case read member by member reads its entries.
    static CaseTime of(const JsonCursor &row);
    friend bool operator==(const CaseTime &, const CaseTime &) = default;
};

// One court fee or expense ("expenses" elements). Identity: id.
struct CaseCost
{
    QString id;
    QString kind; // "court", "registry", "courier", "appraiser", "other"
    QString description;
    Decimal amount;
    QString date;
    // The payee's receipt names the client: refunded on a receipt only, without
    // VAT. False: in the office's name, charged with the fee and VAT.
    bool clientName = false;
    QString voucher;
    QString state; // "trust", "done", "draft"; anything else is still open
    QString docId;
    QString fileId;

    static CaseCost of(const JObj &o);
    friend bool operator==(const CaseCost &, const CaseCost &) = default;
};

// One fee milestone ("milestones" elements). Identity: id.
struct CaseStep
{
    QString id;
    QString title;
    std::optional<Decimal> pct;
    Decimal amount;
    QString reachedOn;
    QString state; // "future", "ready", "draft", "billed", "paid"
    QString docId;

    static CaseStep of(const JObj &o);
    friend bool operator==(const CaseStep &, const CaseStep &) = default;
};

// One movement of client money held in trust ("trustMoves" elements). Identity: id.
struct CaseMove
{
    QString id;
    QString kind; // "deposit", "third", "refund", "fee", "offset", "costs", "reverse"
    Decimal amount;
    QString date;
    QString party;
    QString reference;
    QString note;
    QString docId;
    Decimal balance;          // the case's trust balance after the movement
    QString purpose = QStringLiteral("fees"); // "fees", "deal", "compensation"; never blank
    // Positive into the trust account, negative out of it. 0 when not sent:
    // then a "deposit" counts as incoming and every other kind as outgoing.
    qint64 sign = 0;
    QString reverses;     // a counter-entry: the movement it cancels
    QString reversesKind;
    QString reversesDate;
    bool reversed = false;
    bool settled = false;
    // Set off against a document still a draft (docId): the money is still in the
    // trust, counted in no balance as gone, until that document is issued.
    bool pending = false;

    static CaseMove of(const JObj &o);

    // The direction by the rule above: true when the money comes in.
    bool incoming() const { return sign != 0 ? sign > 0 : kind == u"deposit"; }

    friend bool operator==(const CaseMove &, const CaseMove &) = default;
};

// One document made in the case ("documents" elements). Identity: id.
struct CaseDoc
{
    QString id;
    QString type;
    QString typeName;
    QString number;
    QString date;
    QString status;
    Decimal total;
    Decimal open;
    QString role;
    bool clientExpense = false;
    qint64 lateDays = 0;

    static CaseDoc of(const JObj &o);
    friend bool operator==(const CaseDoc &, const CaseDoc &) = default;
};

// One file kept on the case ("files" elements, "agreementFile", and the "file"
// member of an upload reply). Identity: id.
struct CaseFile
{
    QString id;
    QString name;
    QString type; // "contentType" on the wire
    qint64 size = 0;
    QString expenseId; // the cost whose voucher this is; empty for other files

    static CaseFile of(const JObj &o);
    friend bool operator==(const CaseFile &, const CaseFile &) = default;
};

// A possible conflict of interest ("conflicts" elements, also of the conflict check).
struct CaseConflict
{
    QString kind;
    QString name;
    QString caseName;

    static CaseConflict of(const JObj &o);
    friend bool operator==(const CaseConflict &, const CaseConflict &) = default;
};

// One lawyer's hourly rate in the case. Editable: the case form edits the same list.
struct CaseRate
{
    QString userId;
    QString name;
    QString rate = QStringLiteral("0"); // the decimal without trailing zeros: 350.50 reads as "350.5"

    static CaseRate of(const JObj &o);
    friend bool operator==(const CaseRate &, const CaseRate &) = default;
};

// A settlement already recorded ("last" of "settle").
struct CaseSettled
{
    QString id;
    QString date;
    Decimal compensation;
    Decimal percent;
    Decimal fee;
    Decimal vat;
    Decimal costs;
    Decimal toClient;
    QString feeDocId;
    QString reportFileId;

    static CaseSettled of(const JObj &o);
    friend bool operator==(const CaseSettled &, const CaseSettled &) = default;
};

// The server's preview of the compensation settlement of a "percent" case.
struct CaseSettle
{
    Decimal compensation;
    Decimal percent;
    Decimal fee;
    bool minUsed = false; // the agreement's minimum replaced the percentage
    Decimal vatRate;
    Decimal vat;
    Decimal costs;
    Decimal toClient; // below zero when the compensation does not cover the rest
    Decimal transfer; // still to be paid over to the client
    std::optional<CaseSettled> last;

    static CaseSettle of(const JObj &o);
    friend bool operator==(const CaseSettle &, const CaseSettle &) = default;
};

// A lawyer of the office ("lawyers" elements). Identity: id.
struct Lawyer
{
    QString id;
    QString name;

    static Lawyer of(const JObj &o);
    friend bool operator==(const Lawyer &, const Lawyer &) = default;
};

// One legal case. Identity: id. Only ever made by decoding; a newer copy
// replaces the held one whole. A law office's list of ten thousand cases is
// built in fresh memory, every byte of a case written when it is made and read
// again when it goes, so what few cases carry is kept apart.
struct LegalCase
{
    // What few cases of a list carry (the opposing party's record, the minimum
    // of a percentage fee, the retainer's billing day, the figures of a pending
    // step, conflicts, the client page's link, the lawyers' own rates, ...): on
    // the heap, made when one is first written (Core/HeapPart.h). Read through
    // rare(), write through rareToWrite().
    struct Rare
    {
        QString opposingId;
        std::optional<Decimal> percentMin;
        std::optional<qint64> retainerDay;
        QString ready;
        qint64 readyIndex = 0;
        qint64 milestoneCount = 0;
        qint64 drafts = 0;
        qint64 links = 0;
        QList<CaseConflict> conflicts;
        QString linkUntil;
        QList<CaseRate> rates;

        friend bool operator==(const Rare &, const Rare &) = default;
    };

    QString id;
    QString clientId;
    QString clientName;
    QString name;
    QString field;
    QString caseNumber;
    QString court;
    QString opposing;
    QString feeKind; // "hourly", "retainer", "milestones", "percent"
    std::optional<Decimal> rate;
    qint64 unitMinutes = 6;
    std::optional<Decimal> retainerAmount;
    std::optional<Decimal> retainerHours;
    std::optional<Decimal> totalFee;
    std::optional<Decimal> percent;
    QString feeDoc; // "proforma" or "tax_invoice"
    QString closedOn;
    Decimal unbilled;
    Decimal waiting;
    Decimal late;
    qint64 lateDays = 0;
    Decimal costs;
    Decimal trust;
    Decimal hoursUsed;
    Decimal hoursOpen;
    QString status; // "late", "ready", "draft"; anything else: nothing pending
    bool trustOn = false;
    bool pageTrust = false;
    bool remind = false;
    bool active = false;
    bool patur = false; // the business is an exempt dealer
    QList<CaseTime> time;
    QList<CaseCost> costsList;   // "expenses"
    QList<CaseStep> steps;       // "milestones"
    QList<CaseMove> moves;       // "trustMoves"
    QList<CaseDoc> docs;         // "documents"
    QList<CaseFile> files;
    QMap<QString, Decimal> trustBy; // per purpose key
    HeapOptional<CaseFile> agreementFile; // rare in a list: kept apart (Core/HeapOptional.h)
    HeapOptional<CaseSettle> settle; // only a "percent" case has one
    HeapPart<Rare> rarePart;
    // A case of the cases list is read without what only its own page shows
    // (its time, documents, costs, milestones, client money and its purposes,
    // files, the settlement, conflicts and rates): the list draws none of it,
    // and in a law office's list it is most of what there is to decode. The
    // case's object in the answer is kept instead, and whole() reads the case
    // from it when it is opened. None for a case read whole.
    std::optional<JObj> listedFrom;

    const Rare &rare() const { return rarePart.get(); }
    Rare &rareToWrite() { return rarePart.write(); }

    static LegalCase of(const JObj &o);
    // The case as the cases list reads it (listedFrom above).
    static LegalCase listed(const JObj &o);
    // The case with all it was sent: read again from its object when it was
    // listed, else itself. The same as of() gives for that object, parsed
    // whole: what its parse left unread (pageOnly()) is parsed now, and a part
    // of it that does not read as JSON reads as not sent.
    LegalCase whole() const;
    // The names of the members only a case's own page reads: a list's parse
    // may leave them unread (JsonParser::Unread).
    static std::span<const QByteArrayView> pageOnlyNames();

    // The case number and the name, those that are not blank, joined by " · ".
    QString sub() const;

    friend bool operator==(const LegalCase &, const LegalCase &) = default;
};

// A map of purpose keys to amounts: every member of the object, its value read as
// a decimal (0 for anything unreadable). Shared with the trust register.
QMap<QString, Decimal> casePurposeAmounts(const std::optional<JObj> &o);
