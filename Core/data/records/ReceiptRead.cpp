/*
 * Builds the values that describe a receipt reading from the server's JSON, from a whole upload
 * down to its documents and their optional findings. ReceiptFile::of reads the list of documents,
 * ReceiptDoc::of adds the page range to a ReceiptRead, and ReceiptRead::of calls the readers for
 * the missing page, the duplicate and the foreign total. Those three answer with no value when the
 * object is absent or lacks what makes it usable, so the screen need only test the optional. Apart
 * from reading, the code formats foreign amounts and merges typed details with read ones. Each
 * hash takes in the fields its defaulted equality compares, so a new field belongs in the hash
 * too.
 */
#include "Core/data/records/ReceiptRead.h"

#include "Core/Text.h"
#include "Core/data/Money.h"
#include "Core/data/records/RecordSupport.h"

#include <QHash>

#include <algorithm>

namespace {

// How US English writes an amount of a currency: the symbol and the number of
// fraction digits. Codes not listed are written as the code and a no-break space.
struct CurrencyStyle
{
    QString symbol;
    int digits = 2;
};

// The code is matched without regard to case, so "usd" finds "$". A code with its own symbol takes
// its digits from the first table; the second serves only codes that are written out, so "KWD"
// gets three digits and an unlisted "CHF" gets two.
CurrencyStyle currencyStyle(const QString &code)
{
    static const QHash<QString, CurrencyStyle> styles{
        {QStringLiteral("USD"), {QStringLiteral("$"), 2}},    {QStringLiteral("EUR"), {QStringLiteral("€"), 2}},
        {QStringLiteral("GBP"), {QStringLiteral("£"), 2}},    {QStringLiteral("ILS"), {QStringLiteral("₪"), 2}},
        {QStringLiteral("JPY"), {QStringLiteral("¥"), 0}},    {QStringLiteral("CNY"), {QStringLiteral("CN¥"), 2}},
        {QStringLiteral("INR"), {QStringLiteral("₹"), 2}},    {QStringLiteral("CAD"), {QStringLiteral("CA$"), 2}},
        {QStringLiteral("AUD"), {QStringLiteral("A$"), 2}},   {QStringLiteral("NZD"), {QStringLiteral("NZ$"), 2}},
        {QStringLiteral("HKD"), {QStringLiteral("HK$"), 2}},  {QStringLiteral("MXN"), {QStringLiteral("MX$"), 2}},
        {QStringLiteral("BRL"), {QStringLiteral("R$"), 2}},   {QStringLiteral("KRW"), {QStringLiteral("₩"), 0}},
        {QStringLiteral("TWD"), {QStringLiteral("NT$"), 2}},  {QStringLiteral("VND"), {QStringLiteral("₫"), 0}},
    };
    static const QHash<QString, int> digits{
        {QStringLiteral("CLP"), 0}, {QStringLiteral("ISK"), 0}, {QStringLiteral("PYG"), 0},
        {QStringLiteral("UGX"), 0}, {QStringLiteral("BHD"), 3}, {QStringLiteral("KWD"), 3},
        {QStringLiteral("OMR"), 3}, {QStringLiteral("JOD"), 3}, {QStringLiteral("TND"), 3},
        {QStringLiteral("LYD"), 3},
    };
    const QString upper = code.toUpper();
    if (const auto it = styles.constFind(upper); it != styles.cend())
        return *it;
    // Only three ASCII letters count as a code; an empty or longer text must not end up as the
    // symbol in front of an amount.
    const bool isCode = upper.size() == 3 && std::all_of(upper.cbegin(), upper.cend(), [](QChar c) {
                            return c >= u'A' && c <= u'Z';
                        });
    if (!isCode)
        return {QStringLiteral("¤"), 2}; // no currency: the generic sign
    return {upper + QChar(0x00A0), digits.value(upper, 2)};
}

} // namespace

// ---- MissingPage, DupRef, ForeignTotal ----

std::optional<MissingPage> MissingPage::of(const std::optional<JObj> &o)
{
    if (!o)
        return std::nullopt;
    const QString where = o->text("where");
    // The match is exact, so a differently cased or unknown word means no finding rather than a
    // MissingPage with an unclear side.
    if (where != u"start" && where != u"end")
        return std::nullopt;
    return MissingPage{where, Records::integer(*o, "page")};
}

size_t qHash(const MissingPage &m, size_t seed) noexcept
{
    return qHashMulti(seed, m.where_, m.page);
}

std::optional<DupRef> DupRef::of(const std::optional<JObj> &o)
{
    // The id is what identifies the earlier expense, so nothing is reported without it; the other
    // four texts may be empty.
    if (!o || o->text("id").isEmpty())
        return std::nullopt;
    return DupRef{o->text("id"), o->text("date"), o->text("total"), o->text("reference"), o->text("supplierName")};
}

size_t qHash(const DupRef &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.date, d.total, d.reference, d.supplierName);
}

std::optional<ForeignTotal> ForeignTotal::of(const std::optional<JObj> &o)
{
    if (!o)
        return std::nullopt;
    ForeignTotal f{o->text("currency"), o->text("total"), o->text("rate"), o->text("rateDate"), o->text("ils")};
    // The foreign amount is of use only beside its shekel value, so both are required; currency,
    // rate and rate date may be empty.
    if (f.ils.isEmpty() || f.total.isEmpty())
        return std::nullopt;
    return f;
}

// Works on the decimal's text, so no binary floating point touches the amount. "1234.5" in USD
// splits into "1234" and "5", the fraction is padded to ".50", and grouping gives "$1,234.50".
QString ForeignTotal::money() const
{
    const auto value = Decimal::strict(total);
    if (!value)
        return total + u' ' + currency;
    const CurrencyStyle style = currencyStyle(currency);
    // Ties go to the even digit: "2.345" in USD becomes 2.34 and "2.355" becomes 2.36. Rounding
    // comes before the split, so the fraction is never longer than style.digits and the padding
    // count below cannot turn negative.
    const Decimal rounded = value->rounded(style.digits, Decimal::Rounding::HalfEven);
    QString digits = rounded.abs().normalized().toString();
    QString fraction;
    if (const qsizetype point = digits.indexOf(u'.'); point >= 0) {
        fraction = digits.mid(point + 1);
        digits.truncate(point);
    }
    if (style.digits > 0)
        fraction = u'.' + fraction + QString(style.digits - fraction.size(), u'0');
    // The digits were taken from the absolute value, so the minus can stand before the symbol, as
    // in "-$5.00", and stays out of the grouping.
    return (rounded.isNegative() ? QStringLiteral("-") : QString()) + style.symbol + groupThousands(digits)
           + fraction;
}

size_t qHash(const ForeignTotal &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.currency, f.total, f.rate, f.rateDate, f.ils);
}

// ---- ReceiptRead, ReceiptDoc ----

ReceiptRead ReceiptRead::of(const JObj &o)
{
    ReceiptRead r;
    r.supplierName = o.text("supplierName");
    r.supplierTaxId = o.text("supplierTaxId");
    r.date = o.text("date");
    r.reference = o.text("reference");
    r.total = o.text("total");
    r.vat = o.text("vat");
    r.noVat = o.boolean("noVat");
    r.allocationNumber = o.text("allocationNumber");
    r.description = o.text("description");
    const QString currency = o.text("currency");
    // An empty currency means shekels, the same default the struct has.
    r.currency = currency.isEmpty() ? QStringLiteral("ILS") : currency;
    r.categoryId = o.text("categoryId");
    r.known = o.boolean("known");
    r.filled = o.strings("filled");
    r.ownIssued = o.boolean("ownIssued");
    r.notInvoice = o.text("notInvoice");
    r.kind = o.text("kind");
    r.items = ExpenseItem::list(o, "items", true);
    r.itemsChecked = o.boolean("itemsChecked");
    r.details = ExpenseDetails::of(o.obj("details"));
    for (const Json &page : o.arr("unread")) {
        // Whole numbers only: 2.0, 1e1 or "2" are not page numbers.
        if (!page.isNum())
            continue;
        // The number's own literal is parsed, so how it is written decides. An entry that fails is
        // left out, and the rest keep their order.
        if (const auto n = toIntOrNull(page.literal()))
            r.unread.append(*n);
    }
    r.tooOld = o.boolean("tooOld");
    r.several = o.boolean("several");
    r.reading = o.boolean("reading");
    r.missingPage = MissingPage::of(o.obj("missingPage"));
    r.duplicateOf = DupRef::of(o.obj("duplicateOf"));
    r.foreign = ForeignTotal::of(o.obj("foreign"));
    return r;
}

size_t qHash(const ReceiptRead &r, size_t seed) noexcept
{
    // The fields are split over two calls, and the first result seeds the second, so the final
    // hash depends on both halves.
    seed = qHashMulti(seed, r.supplierName, r.supplierTaxId, r.date, r.reference, r.total, r.vat, r.noVat,
                      r.allocationNumber, r.description, r.currency, r.categoryId, r.known, r.filled);
    return qHashMulti(seed, r.ownIssued, r.notInvoice, r.kind, r.items, r.itemsChecked, r.details, r.unread,
                      r.tooOld, r.several, r.reading, r.missingPage, r.duplicateOf, r.foreign);
}

ReceiptDoc ReceiptDoc::of(const JObj &o)
{
    // The reading and its page range lie side by side in one JSON object, so the same o goes to
    // ReceiptRead::of. Without page numbers the document is taken to be page 1 alone.
    return ReceiptDoc{ReceiptRead::of(o), Records::integer(o, "pageFrom", 1), Records::integer(o, "pageTo", 1),
                      o.boolean("duplicate")};
}

size_t qHash(const ReceiptDoc &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.read, d.pageFrom, d.pageTo, d.duplicate);
}

// ---- ReceiptFile, ReceiptSrc ----

ReceiptFile ReceiptFile::of(const QString &upload, const JObj &answer)
{
    // The upload's id comes from the caller, not from the answer.
    return ReceiptFile{upload, Records::integer(answer, "pages", 1), Records::listOf<ReceiptDoc>(answer, "documents"),
                       Records::integer(answer, "pending"), answer.boolean("more")};
}

size_t qHash(const ReceiptFile &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.upload, f.pages, f.docs, f.pending, f.more);
}

size_t qHash(const ReceiptSrc &s, size_t seed) noexcept
{
    // The cut is part of the value: two expenses made from different pages of one upload have
    // different sources.
    return qHashMulti(seed, s.upload, s.pdf, s.name, s.pages, s.size, s.cut);
}

ExpenseDetails fillFrom(const ExpenseDetails &mine, const ExpenseDetails &read)
{
    const auto pick = [](const QString &a, const QString &b) { return a.isEmpty() ? b : a; };
    // The values are matched to fields by position and all are texts, so a swapped pair would
    // still compile; keep the order of the struct. With a typed discount of "5%" and a read one of
    // "10%", "5%" stays.
    return ExpenseDetails{pick(mine.paymentTerms, read.paymentTerms), pick(mine.dueDate, read.dueDate),
                          pick(mine.paidBy, read.paidBy),           pick(mine.supplierAddress, read.supplierAddress),
                          pick(mine.supplierPhone, read.supplierPhone),
                          pick(mine.supplierEmail, read.supplierEmail), pick(mine.discount, read.discount)};
}
