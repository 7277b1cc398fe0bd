#pragma once

#include "Core/Decimal.h"
#include "Core/HeapOptional.h"
#include "Core/HeapPart.h"
#include "Core/Json.h"
#include "Core/data/records/DocImported.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A link between a document and another one ("pays", "paidBy", "closes", ...).
struct DocLink
{
    QString id;
    QString type;
    QString typeName;
    QString number; // only a JSON string counts
    Decimal amount;
    QString currency = QStringLiteral("ILS");
    QString kind;
    bool manual = false;
    QString payments;

    static DocLink of(const JObj &o);
    bool operator==(const DocLink &) const = default;
};

// A document that a credit document credits, or that a receipt is for.
struct CreditOf
{
    QString id;
    QString type;
    QString typeName;
    QString number;
    QString date;

    static CreditOf of(const JObj &o);
    bool operator==(const CreditOf &) const = default;
};

// A credited document known only by its number and date.
struct CreditRef
{
    QString number;
    QString date;

    static CreditRef of(const JObj &o);
    bool operator==(const CreditRef &) const = default;
};

// A document paid more than once. A document only keeps one whose refund is above zero.
struct PaidTwice
{
    Decimal refund;
    Decimal paid;
    qint64 receipts = 0;

    static PaidTwice of(const JObj &o);
    bool operator==(const PaidTwice &) const = default;
};

// One side of a minus-receipt pair: on a minus receipt the receipt it cancels, on a
// cancelled receipt the minus receipt that cancelled it.
struct MinusRef
{
    QString id;
    QString typeName;
    QString number;
    QString date;
    Decimal amount;

    static MinusRef of(const JObj &o);
    bool operator==(const MinusRef &) const = default;
};

// The state of a document's latest sending.
struct DeliveryState
{
    QString state = QStringLiteral("none");
    QString at;
    QString channel;
    QString recipient;
    QString reason;
    QString sentAt;
    QString deliveredAt;
    QString openedAt;
    QString failedAt;
    qint64 opens = 0;
    qint64 sendings = 0;
    bool stale = false;
    // Alert kind ("decided", "bounced", ...) to the time the user saw that alert.
    // A map, so two states with the same entries are equal whatever the order sent.
    QMap<QString, QString> seen;

    static DeliveryState of(const JObj &o);
    bool operator==(const DeliveryState &) const = default;
};

// A donation receipt's report to the tax authority.
struct DonationReport
{
    QString state = QStringLiteral("pending");
    QString confirmation;
    QString reportedAt;
    bool anonymous = false;
    QString message;
    QString line;

    static DonationReport of(const JObj &o);
    bool operator==(const DonationReport &) const = default;
};

// One business document as the server lists it. Identified by id in lists.
// The large parts that most documents lack are kept on the heap
// (Core/HeapOptional.h), and so are the members a list's documents seldom
// carry (Rare, Core/HeapPart.h): a list of ten thousand documents is built in
// fresh memory, and every byte of a document is written when it is made and
// read again when it goes.
struct Doc
{
    // The open and chosen amounts of a receipt against an invoice.
    struct ReceiptPaid
    {
        Decimal open;
        Decimal chosen;

        static ReceiptPaid of(const JObj &o);
        bool operator==(const ReceiptPaid &) const = default;
    };

    // The members a list's documents seldom carry (a credit's reason and what it
    // credits, a foreign currency's rate and shekel totals, who decided a quote
    // and when, an allocation the authority refused, a client's request, the
    // notes, the sending and suggestion times, a minus-receipt pair, ...): on the
    // heap, made when the server sends one at other than its default
    // (Core/HeapPart.h). Read them through rare(), write through rareToWrite().
    struct Rare
    {
        QString notes;
        QString lang = QStringLiteral("he");
        QString decision;
        QString decidedName;
        QString decidedAt;
        QString originalAt;
        QString businessOriginalAt;
        QString suggestedBy;
        QString suggestedAt;
        QString clientMessage;
        QString decisionNote;
        QString clientPhone;
        QString allocRefusedField;
        QString allocRefusedTitle;
        QString allocRefusedLine;
        QString allocRefusedValue;
        QString linkedNote;
        QString creditReason;
        QString rateDate;
        QString brandId;
        QString brandName;
        std::optional<QString> basedOnId;
        std::optional<QString> notice;
        std::optional<QString> allocationError;
        std::optional<QString> cancelDocId;
        std::optional<QString> voidReason;
        std::optional<QString> editedOn;
        std::optional<QString> issuedOn;
        qint64 allocationAttempts = 0;
        Decimal currencyRate = 1;
        Decimal discountTotal;
        Decimal rounding;
        std::optional<Decimal> payOpen;
        std::optional<Decimal> totalIls;
        std::optional<Decimal> vatTotalIls;
        QList<CreditOf> creditOf;
        HeapOptional<PaidTwice> paidTwice;
        HeapOptional<CreditRef> creditRef;
        HeapOptional<ReceiptPaid> receiptPaid;
        HeapOptional<DonationReport> donation;
        HeapOptional<MinusRef> cancels;
        HeapOptional<MinusRef> cancelledBy;

        bool operator==(const Rare &) const = default;
    };

    QString id;
    QString type;
    QString typeName;
    QString status;
    std::optional<qint64> number;
    std::optional<QString> numberText;
    std::optional<QString> issueDate;
    std::optional<QString> dueDate;
    std::optional<QString> clientId;
    QString clientName;
    QString currency = QStringLiteral("ILS");
    Decimal vatRate;
    Decimal subtotal;
    Decimal vatTotal;
    Decimal total;
    Decimal paidTotal;
    QString title;
    QString allocationState;
    std::optional<QString> allocationNumber;
    QString origin = QStringLiteral("mirul");
    HeapOptional<DocImported> imported;
    std::optional<Decimal> openAmount;
    QString issuedAt;
    QStringList paymentMethods;
    std::optional<Decimal> uninvoiced;
    QStringList items;
    QString linkRole;
    QList<DocLink> links;
    QList<CreditOf> receiptOf;
    HeapOptional<DeliveryState> delivery;
    HeapPart<Rare> rarePart;
    // The flags side by side, where each alone would take a word of its own.
    bool inReports = true;
    bool suggested = false;
    bool alertSeen = false;
    bool fromClient = false;
    bool clientOccasional = false;
    bool roundAgorot = false;
    bool payOnline = false;
    bool testPayment = false;

    const Rare &rare() const { return rarePart.get(); }
    Rare &rareToWrite() { return rarePart.write(); }

    static Doc of(const JObj &o);

    // The other receipt of a minus-receipt pair, for the side this document is on.
    std::optional<MinusRef> minusPair() const;
    // Brought in from another product.
    bool isImported() const { return imported.has_value(); }

    bool operator==(const Doc &) const = default;
};

size_t qHash(const DocLink &d, size_t seed = 0) noexcept;
size_t qHash(const CreditOf &d, size_t seed = 0) noexcept;
size_t qHash(const CreditRef &d, size_t seed = 0) noexcept;
size_t qHash(const PaidTwice &d, size_t seed = 0) noexcept;
size_t qHash(const MinusRef &d, size_t seed = 0) noexcept;
size_t qHash(const DeliveryState &d, size_t seed = 0) noexcept;
size_t qHash(const DonationReport &d, size_t seed = 0) noexcept;
size_t qHash(const Doc::ReceiptPaid &d, size_t seed = 0) noexcept;
size_t qHash(const Doc::Rare &d, size_t seed = 0) noexcept;
size_t qHash(const Doc &d, size_t seed = 0) noexcept;
