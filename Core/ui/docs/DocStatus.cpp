/*
 * Sorts documents into type families and derives from a single document what is still owed, the
 * amount shown, the status chip and the allocation notice. openAmountOf() is the base of what is
 * owed: isOpen() and openShekels() read it, and statusOf() uses isOpen() and then referenceDate()
 * to tell closed, late and open apart. The type families are static sets built on first use, in
 * part from the two arrays below. statusOf() and allocInfo() are ladders of early returns, so in
 * statusOf() the order of the tests is part of the rule.
 */
#include "Core/ui/docs/DocStatus.h"

#include "Core/data/DateTexts.h"

#include <algorithm>
#include <iterator>

namespace {

const QString ISSUED = QStringLiteral("issued");

bool isType(const Doc &doc, QLatin1StringView type)
{
    return doc.type == type;
}

// The payable and the donation types, named once: the sets below are made of
// them, and a long list's index asks them of every document by plain
// comparison, where hashing the type each time took as long as the rest of its sums.
constexpr QLatin1StringView PAYABLE[] = {QLatin1StringView("tax_invoice"), QLatin1StringView("proforma")};
constexpr QLatin1StringView DONATION[] = {QLatin1StringView("donation_receipt"), QLatin1StringView("donation_cancel")};

template<size_t N>
bool isOneOf(const Doc &doc, const QLatin1StringView (&types)[N])
{
    return std::any_of(std::begin(types), std::end(types), [&](QLatin1StringView type) { return isType(doc, type); });
}

template<size_t N>
QSet<QString> setOf(const QLatin1StringView (&types)[N])
{
    QSet<QString> set;
    for (QLatin1StringView type : types)
        set.insert(QString(type));
    return set;
}

} // namespace

const QSet<QString> &PAYABLE_TYPES()
{
    static const QSet<QString> set = setOf(PAYABLE);
    return set;
}

const QSet<QString> &DONATION_TYPES()
{
    static const QSet<QString> set = setOf(DONATION);
    return set;
}

const QSet<QString> &PAYMENT_TYPES()
{
    // Calling DONATION_TYPES() inside the initializer makes that set first, whichever of the two
    // functions a caller reaches first. unite() changes only the temporary set, not the shared
    // one.
    static const QSet<QString> set =
        QSet<QString>{QStringLiteral("tax_receipt"), QStringLiteral("receipt")}.unite(DONATION_TYPES());
    return set;
}

const QSet<QString> &NO_TERMS_TYPES()
{
    static const QSet<QString> set =
        QSet<QString>{QStringLiteral("receipt"), QStringLiteral("tax_receipt"), QStringLiteral("credit_invoice")}
            .unite(DONATION_TYPES());
    return set;
}

const QSet<QString> &PATUR_NO_TYPES()
{
    static const QSet<QString> set{QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"),
                                   QStringLiteral("credit_invoice")};
    return set;
}

// Only the two payable types have an entry, so a lookup of another type must cope with finding
// nothing.
const QHash<QString, QStringList> &FOLLOW_TYPES()
{
    static const QHash<QString, QStringList> map{
        {QStringLiteral("tax_invoice"),
         {QStringLiteral("receipt"), QStringLiteral("delivery_note"), QStringLiteral("proforma")}},
        {QStringLiteral("proforma"),
         {QStringLiteral("delivery_note"), QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"),
          QStringLiteral("receipt")}},
    };
    return map;
}

QString docTypeName(const QString &type)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")},
        {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס קבלה")},
        {QStringLiteral("receipt"), QStringLiteral("קבלה")},
        {QStringLiteral("credit_invoice"), QStringLiteral("חשבונית זיכוי")},
        {QStringLiteral("quote"), QStringLiteral("הצעת מחיר")},
        {QStringLiteral("order"), QStringLiteral("הזמנת עבודה")},
        {QStringLiteral("delivery_note"), QStringLiteral("תעודת משלוח")},
        {QStringLiteral("proforma"), QStringLiteral("חשבון עסקה")},
    };
    // value() gives an empty QString for a key outside the table, and both donation types are such
    // keys.
    return names.value(type);
}

Decimal openAmountOf(const Doc &doc)
{
    if (doc.status != ISSUED || !isOneOf(doc, PAYABLE))
        return Decimal();
    // The server's figure wins whenever it is present, even as 0. Without it, a total of 1000 with
    // 300 paid leaves 700; with 1200 paid the difference is -200, which the next line turns into
    // 0.
    const Decimal open = doc.openAmount ? *doc.openAmount : doc.total - doc.paidTotal;
    return open.isNegative() ? Decimal() : open;
}

Decimal shekelRate(const Doc &doc)
{
    return doc.currency == u"ILS" ? Decimal(1) : doc.rare().currencyRate;
}

std::optional<Decimal> openShekels(const Doc &doc)
{
    const Decimal left = openAmountOf(doc);
    // Nothing rather than 0, so a caller can count open documents by presence alone, as
    // DocsListIndex::addTo() does. An amount of 100 left at a rate of 3.5 gives 350.
    if (left.signum() <= 0)
        return std::nullopt;
    return left * shekelRate(doc);
}

bool isOpen(const Doc &doc)
{
    return openAmountOf(doc).signum() > 0;
}

bool creditCoversBase(const Decimal &creditTotal, const Decimal &baseTotal)
{
    // A base of zero or less leaves nothing to take back, so it counts as covered whatever the
    // credit is.
    if (baseTotal <= Decimal(0))
        return true;
    // The tolerance absorbs rounding: for a base of 100, a credit of 99.995 covers it and 99.99
    // does not. The credit is compared with its sign, so a caller must pass it as a positive
    // amount.
    return creditTotal >= baseTotal - *Decimal::strict(u"0.005");
}

Decimal shownTotal(const Doc &doc)
{
    // "tax_receipt" is not among these and shows its total, although PAYMENT_TYPES() lists it.
    if (isType(doc, QLatin1StringView("receipt")) || isOneOf(doc, DONATION))
        return doc.paidTotal;
    // abs() comes before the minus, so a stored 250 and a stored -250 both show as -250.
    if (isType(doc, QLatin1StringView("credit_invoice")))
        return -doc.total.abs();
    return doc.total;
}

bool canInvoiceReceipt(const Doc &doc, const std::optional<QString> &entityType)
{
    // A missing uninvoiced figure counts as 0 and refuses. A missing entity type does not refuse,
    // since only a known "osek_patur" is barred.
    return isType(doc, QLatin1StringView("receipt")) && doc.status == ISSUED
           && doc.uninvoiced.value_or(Decimal()).signum() > 0
           && (!entityType || *entityType != QLatin1StringView("osek_patur"));
}

std::optional<LocalDate> referenceDate(const Doc &doc)
{
    // A due date that is absent or does not parse falls through to the issue date. The type is not
    // checked here; statusOf() calls this only once it has narrowed the document to a payable one.
    if (auto due = parseIso(doc.dueDate))
        return due;
    return parseIso(doc.issueDate);
}

// The document's own status is settled first, then a held allocation, then the rules of its type,
// and money and dates last. If the money tests came first, a void invoice would read as closed,
// because openAmountOf() is 0 for it.
StatusLabel statusOf(const Doc &doc, const LocalDate &now)
{
    const QString &status = doc.status;
    const QString &alloc = doc.allocationState;
    if (status == QLatin1StringView("draft"))
        return {QStringLiteral("טיוטה"), Tone::plain};
    if (status == QLatin1StringView("issuing")) {
        if (alloc == QLatin1StringView("held") || alloc == QLatin1StringView("objection"))
            return {QStringLiteral("ממתין לרשות"), Tone::warn};
        return {QStringLiteral("בהפקה"), Tone::warn};
    }
    if (status == QLatin1StringView("cancelled")) {
        if (isType(doc, QLatin1StringView("donation_receipt")) || isType(doc, QLatin1StringView("receipt")))
            return {QStringLiteral("בוטל"), Tone::plain};
        return {QStringLiteral("סגור"), Tone::good};
    }
    if (status == QLatin1StringView("void"))
        return {QStringLiteral("בוטל"), Tone::plain};
    // Documents past "issuing" reach this too, so a held issued invoice shows the hold rather than
    // whether it is paid or late. "objection" is not tested here and goes on to the type rules.
    if (alloc == QLatin1StringView("held"))
        return {QStringLiteral("ממתין לרשות"), Tone::warn};
    // A credit invoice counts as settled once it names a base document or carries a credit
    // reference; its amounts play no part.
    if (isType(doc, QLatin1StringView("credit_invoice"))) {
        if (doc.rare().basedOnId || doc.rare().creditRef)
            return {QStringLiteral("סגור"), Tone::good};
        return {QStringLiteral("פתוח"), Tone::warn};
    }
    // A receipt without the uninvoiced figure skips this block and ends as closed with the other
    // payment types.
    if (isType(doc, QLatin1StringView("receipt")) && doc.uninvoiced) {
        static const Decimal HALF_AGORA = *Decimal::strict(QLatin1StringView("0.005"));
        // Strictly above: 0.005 left to invoice is closed, 0.01 is open.
        if (*doc.uninvoiced > HALF_AGORA)
            return {QStringLiteral("פתוח"), Tone::warn};
        return {QStringLiteral("סגור"), Tone::good};
    }
    if (PAYMENT_TYPES().contains(doc.type))
        return {QStringLiteral("סגור"), Tone::good};
    // Quotes, orders and delivery notes end here: no money is awaited on them, so they are neither
    // open nor late.
    if (!PAYABLE_TYPES().contains(doc.type))
        return {QStringLiteral("הופק"), Tone::info};
    // openAmountOf() is 0 for a status other than "issued", so a payable document whose status is
    // not handled above also reads as closed.
    if (!isOpen(doc))
        return {QStringLiteral("סגור"), Tone::good};
    const std::optional<LocalDate> ref = referenceDate(doc);
    // Lateness starts the day after the reference date: due on the 10th, a document is open on the
    // 10th and late on the 11th. Without a readable date it stays open.
    if (ref && now.toEpochDay() - ref->toEpochDay() > 0)
        return {QStringLiteral("באיחור"), Tone::crit};
    return {QStringLiteral("פתוח"), Tone::warn};
}

std::optional<AllocInfo> allocInfo(const Doc &doc)
{
    const QString &state = doc.allocationState;
    if (state == QLatin1StringView("deferred"))
        return AllocInfo{Tone::warn, QStringLiteral("הופק בלי מספר הקצאה"),
                         QStringLiteral("עד שיתקבל מספר, הלקוח אינו יכול לנכות את המע״מ שבמסמך. אפשר לבקש אותו עכשיו.")};
    // The server's own error text takes the place of the general sentence when there is one.
    if (state == QLatin1StringView("failed"))
        return AllocInfo{Tone::warn, QStringLiteral("בקשת מספר ההקצאה נכשלה"),
                         doc.rare().allocationError.value_or(QStringLiteral("המסמך ממתין. אפשר לנסות שוב."))};
    if (state == QLatin1StringView("pending"))
        return AllocInfo{Tone::warn, QStringLiteral("ממתין לתשובת רשות המיסים"),
                         QStringLiteral("הבקשה נשלחה ולא נענתה. קודם בודקים אם התקבל מספר, ורק אז מבקשים שוב.")};
    if (state == QLatin1StringView("required")) {
        // "required" is worth a word only while the document is being issued. The text may then be
        // absent, leaving the title alone.
        if (doc.status != QLatin1StringView("issuing"))
            return std::nullopt;
        return AllocInfo{Tone::warn, QStringLiteral("ממתין למספר הקצאה"), doc.rare().allocationError};
    }
    if (state == QLatin1StringView("held"))
        return AllocInfo{Tone::crit, QStringLiteral("רשות המיסים עיכבה את המסמך"),
                         QStringLiteral("הרשות מחייבת לבחור איך להמשיך: המשך ללא מספר, היפוך חיוב, בקשה לשימוע או ביטול.")};
    if (state == QLatin1StringView("objection"))
        return AllocInfo{Tone::warn, QStringLiteral("הוגשה בקשה לשימוע"),
                         QStringLiteral("אם החשבונית תותר, מבקשים שוב מספר הקצאה.")};
    if (state == QLatin1StringView("continued"))
        return AllocInfo{Tone::plain, QStringLiteral("הופק ללא מספר הקצאה"),
                         QStringLiteral("לפי החלטה אחרי עיכוב של הרשות.")};
    return std::nullopt;
}

QStringList primaryTypes(const std::optional<QString> &entityType)
{
    // An absent entity type equals neither string, so it gets the last list, as does a type not
    // named here.
    if (entityType == QStringLiteral("osek_patur"))
        return {QStringLiteral("receipt"), QStringLiteral("proforma")};
    if (entityType == QStringLiteral("amuta"))
        return {QStringLiteral("donation_receipt"), QStringLiteral("tax_receipt"), QStringLiteral("tax_invoice"),
                QStringLiteral("receipt")};
    return {QStringLiteral("tax_receipt"), QStringLiteral("tax_invoice"), QStringLiteral("receipt")};
}
