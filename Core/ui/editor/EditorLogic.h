#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/Line.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QRegularExpression;

// The rules of the document editor that need no server and no model: the choice
// tables, the draft body, the open line's and open payment's text buffers, the
// issue-date limits, the recipients and the prices. EditorModel (EditorModel.h)
// applies them to its fields; each is a plain function of its inputs, so the
// tables of cases in tests/core/ui/editor/tst_editorlogic.cpp reach every branch.

// ---- Choice tables ----

// The four preset reasons of a credit note, in the order the picker shows them.
const QStringList &CREDIT_REASONS();

// One recipient address: one "@", something before it, a dot after it, and no
// white space, "@", ",", ";", "<" or ">" anywhere. Matched as a whole text.
const QRegularExpression &EMAIL_PATTERN();
bool isEmailAddress(const QString &text);

// The parts of a typed recipient text: split at every ",", ";" and white space,
// empty parts dropped, the others kept as they are.
QStringList mailSplit(const QString &text);

// "<type name> | <number> הופקה" ("הופק" for a proforma).
QString issuedText(const QString &typeKey, const QString &typeName, const QString &numberText);

// The payment-terms menu: the six usual choices, with the draft's own value put
// first when it is none of them.
QList<std::pair<qint64, QString>> editorTerms(qint64 current);

// The title examples the title field offers, under the heading "הצעות לכותרת".
struct TitleSuggestionGroup
{
    QString heading;
    QList<std::pair<QString, QString>> entries; // label, proposed title
};
const QList<TitleSuggestionGroup> &TITLE_SUGGESTIONS();


// ---- Texts of numbers and dates ----

// A decimal as the buffers and bodies write it: point, no grouping, no trailing zeros.
QString plainText(const Decimal &value);
// A date as messages write it: dd/mm/yyyy.
QString dayMonthYear(const LocalDate &date);

// ---- Prices ----

// The price rounded to two places (halves away from zero) for the price field, and
// the full text beside it when the rounding changed it (else empty).
std::pair<QString, QString> shownPrice(const Decimal &price);

struct CatalogPrice
{
    QString price;
    QString exact;
    bool incVat = false;
    friend bool operator==(const CatalogPrice &, const CatalogPrice &) = default;
};
// The price a catalog item puts into a line of the given VAT rate (a fraction).
CatalogPrice catalogPrice(const Item &item, const Decimal &rate, bool incVat);

// The one-line description under a catalog suggestion: sku · price · "כולל מע״מ".
QString itemLine(const Item &item);

// ---- The open line ----

// The text buffer of the line open in the line editor.
struct LineBuf
{
    QString desc;
    QString qty = QStringLiteral("1");
    QString price;
    QString disc;
    QString vat = QStringLiteral("standard");
    QString sku;
    QString unit;
    bool incVat = false;
    QString exact; // the full price when `price` shows it rounded

    // The buffer of a stored line.
    static LineBuf of(const Line &line);
    // The scratch form (LineBuf::toJson) read back.
    static LineBuf of(const JObj &o);
    JObj toJson() const;

    friend bool operator==(const LineBuf &, const LineBuf &) = default;
};
size_t qHash(const LineBuf &b, size_t seed = 0) noexcept;

// A buffer read as a line: either the line or the message that refuses it.
struct LineRead
{
    std::optional<Line> line;
    std::optional<QString> error;
};
// lang: the document's language, for the name of a line without description.
LineRead lineFrom(const LineBuf &buf, const QString &lang);

// The live total of the open line as typed: quantity × price less the discount,
// rounded to agorot (halves away from zero). Text that does not read counts as
// quantity 1, price 0 and discount 0; VAT is neither added nor taken off.
Decimal lineBufTotal(const LineBuf &buf);
// The same before VAT, as the line's total column and its saved row show it: a
// price typed with VAT (incVat) has the VAT at `rate` (0.18 for 18 %) taken off.
Decimal lineBufNet(const LineBuf &buf, const Decimal &rate);

// The catalog items offered under the typed description: in catalog order, those
// whose name holds the text (letter case aside) without being exactly it, at
// most `most`; none for an empty text or no catalog.
QList<Item> lineSuggestions(const std::optional<QList<Item>> &items, const QString &typed, qsizetype most = 6);

// ---- The open payment ----

// The text buffer of the payment open in the payment editor.
struct PayBuf
{
    QString method = QStringLiteral("transfer");
    QString date;
    QString amount;
    QString bank;
    QString branch;
    QString account;
    QString cheque;
    QString chequeDue;
    QString last4;
    QString brand;
    QString installments;
    QString reference;
    bool touched = false;    // the amount is the user's: never replaced on its own
    bool acctFilled = false; // the bank fields had their one fill from the client
    bool picked = false;     // the method is the user's choice
    bool suggested = false;  // filled by the payment suggestion

    // A new buffer dated `date` (today in Israel unless another is given).
    static PayBuf fresh(std::optional<LocalDate> date = std::nullopt);
    static PayBuf of(const Payment &payment);
    static PayBuf of(const JObj &o);
    JObj toJson() const;

    friend bool operator==(const PayBuf &, const PayBuf &) = default;
};
size_t qHash(const PayBuf &b, size_t seed = 0) noexcept;

// The stored reference of a payment made with the Bit or PayBox apps.
QString payBitRef(const QString &reference);

// The buffer checked against the catalog: the message that refuses it, or the
// payment row a commit sends.
struct PayRead
{
    std::optional<Payment> payment;
    std::optional<QString> error;
};
PayRead payFrom(const PayBuf &buf, const std::optional<Catalog> &catalog);

// ---- Estimate marks ----

// Drops the marks of one line ("lines.2." and on).
QSet<QString> estCleared(const QSet<QString> &marks, const QString &kind, qint64 index);
// Drops the marks of a removed line and moves those of later lines down by one.
QSet<QString> estShifted(const QSet<QString> &marks, const QString &kind, qint64 index);

// ---- The draft body ----

// The currency rate a body sends: the typed rate when it reads as a number above
// zero, else 1.
Decimal rateNumber(const QString &rate);
// Whether the rate text reads as a number above zero.
bool rateReads(const QString &rate);

// What a save sends, gathered from the model and the loaded draft.
struct DraftInput
{
    QString typeKey;                 // sent as "type"
    std::optional<DocType> type;     // the type whose rules apply (may be unknown)
    std::optional<QString> clientId;
    QString currency = QStringLiteral("ILS");
    QString rate = QStringLiteral("1");
    QString title;
    QString notes;
    QString lang = QStringLiteral("he");
    bool roundAgorot = false;
    std::optional<bool> payOnline;   // absent: the switch does not apply
    std::optional<LocalDate> issueDate;
    qint64 terms = 0;
    std::optional<QString> basedOnId;
    std::optional<QString> brandId;  // absent: the business shows no trading name
    QString creditReason;
    bool creditManual = false;
    QString creditRefNumber;
    std::optional<LocalDate> creditRefDate;
    bool rcItems = false;
    QList<Line> lines;
    QList<Payment> payments;
};
JObj draftBody(const DraftInput &in);

// The due date of a draft: the issue date plus the terms, for a type with lines
// outside the no-terms types (or an unknown type); none otherwise.
std::optional<LocalDate> dueDateOf(const std::optional<DocType> &type, const std::optional<LocalDate> &issueDate,
                                   qint64 terms);

// ---- Issue-date rules ----

// The limits the server sets for the loaded draft (all absent while none is loaded).
struct IssueLimits
{
    bool loaded = false;
    std::optional<LocalDate> minIssueDate;
    std::optional<LocalDate> booksLockedUntil;
    std::optional<LocalDate> earlierMinIssueDate;
    std::optional<LocalDate> creditBaseDate;
    bool canIssueEarlier = false;
    bool severalCredited = false; // the credit note credits two or more documents
};
QString creditBaseText(const LocalDate &date, bool severalCredited);
bool canPickDate(const IssueLimits &limits, const LocalDate &today);
bool earlierOn(const IssueLimits &limits, bool earlierDate);
std::optional<LocalDate> pickMin(const IssueLimits &limits, bool earlierDate);
std::optional<QString> minIssueText(const IssueLimits &limits);
std::optional<QString> dateBlocker(const IssueLimits &limits, const std::optional<LocalDate> &issueDate,
                                   bool earlierDate, const LocalDate &today);

// ---- Recipients ----

// The addresses an issue e-mails to: the list, then the valid typed parts, without
// repeats (letter case aside), at most five, joined with ", ".
QString emailRecipientsOf(const QString &emailTo, const QString &emailTyped);
// The list with the typed addresses added (at most five), or nothing when a part of
// the text is not an address.
std::optional<QString> emailsAdded(const QString &emailTo, const QString &text);
QString emailRemoved(const QString &emailTo, qsizetype position);

// ---- Amounts ----

// A line's unit price on the basis of its total, before VAT: the unit price; when
// the line was priced with VAT and its unit price is still that price (as typed,
// with the line's VAT rate known), that price less its VAT.
Decimal unitBeforeVat(const Line &line);
// The total of a receipt's own item rows: the server's net, else price × quantity
// less the discount, rounded to agorot.
Decimal receiptItemsTotal(const QList<Line> &lines);
// What is still to pay on `due` after the payments; nothing at zero or below.
std::optional<Decimal> remainingAfter(const Decimal &due, const QList<Payment> &payments);
