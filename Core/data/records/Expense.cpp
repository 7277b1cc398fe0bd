/*
 * Turns the server's JSON into expense records and totals, builds the JSON of an expense write,
 * and hashes these types. An expense is read in one pass: each member sent is looked up by name in
 * a table of small readers that fill the record, and its texts gather in a shared batch that is
 * finished before the record is returned. Seldom used members go to the heap part, and only when
 * there is something to store. On the way out, ExpenseInput::toJson nests the JSON of its lines,
 * details and original. The hashes follow the fields that equality compares, so a new field
 * concerns both.
 */
#include "Core/data/records/Expense.h"

#include "Core/data/Money.h"
#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

// ---- ExpenseItem ----

QList<ExpenseItem> ExpenseItem::list(const JObj &o, QAnyStringView key, bool read)
{
    // Elements keep the order of the array. The sale fields keep their initial values, so a caller
    // that needs a sale price has to set it afterwards.
    QList<ExpenseItem> out;
    for (const auto &e : o.objs(key)) {
        ExpenseItem i;
        i.description = e.text("description");
        i.quantity = e.text("quantity");
        i.unitPrice = e.text("unitPrice");
        i.total = e.text("total");
        i.code = e.text("code");
        i.page = Records::integer(e, "page");
        // A fresh reading carries no flag of its own, so it is derived: a unitPrice of "12.50"
        // gives true, while "" or a missing one gives false. toJson writes the result as
        // "priceRead", which is what the other branch picks up when stored lines are read back.
        if (read) {
            const auto price = e.str("unitPrice");
            i.priceRead = price && !price->isEmpty();
        } else {
            i.priceRead = e.boolean("priceRead");
        }
        out.append(i);
    }
    return out;
}

JObj ExpenseItem::toJson(bool withSale) const
{
    QList<std::pair<QString, JValue>> pairs{
        {QStringLiteral("description"), description},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("unitPrice"), unitPrice},
        {QStringLiteral("total"), total},
        {QStringLiteral("code"), code},
        {QStringLiteral("page"), page},
        {QStringLiteral("priceRead"), priceRead},
    };
    // The sale price goes out as amountText renders it, not as the user typed it. When that gives
    // an empty text, both sale members are left out, since the VAT flag says nothing without a
    // price. A price without VAT sends no flag rather than a false one.
    if (withSale && sale) {
        const QString amount = amountText(*sale);
        if (!amount.isEmpty()) {
            pairs.append({QStringLiteral("salePrice"), amount});
            if (saleInc)
                pairs.append({QStringLiteral("saleIncludesVat"), true});
        }
    }
    return obj(pairs);
}

size_t qHash(const ExpenseItem &i, size_t seed) noexcept
{
    return qHashMulti(seed, i.description, i.quantity, i.unitPrice, i.total, i.code, i.page, i.priceRead, i.sale,
                      i.saleInc);
}

// ---- ExpenseDetails ----

ExpenseDetails ExpenseDetails::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    // Filled by position, so the order has to follow the declaration of ExpenseDetails. All seven
    // are strings, and a swapped pair would compile and put texts in the wrong fields.
    return {o->text("paymentTerms"),    o->text("dueDate"),       o->text("paidBy"),  o->text("supplierAddress"),
            o->text("supplierPhone"), o->text("supplierEmail"), o->text("discount")};
}

JObj ExpenseDetails::toJson() const
{
    return obj({{"paymentTerms", paymentTerms},
                {"dueDate", dueDate},
                {"paidBy", paidBy},
                {"supplierAddress", supplierAddress},
                {"supplierPhone", supplierPhone},
                {"supplierEmail", supplierEmail}});
}

size_t qHash(const ExpenseDetails &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.paymentTerms, d.dueDate, d.paidBy, d.supplierAddress, d.supplierPhone,
                      d.supplierEmail, d.discount);
}

size_t qHash(const ReceiptCut &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.from, c.to, c.of);
}

// ---- ExpenseOriginal, CatalogResult ----

namespace {

// Member by member in the order sent (Core/JsonCursor.h): most expenses of a
// year's list carry their file, which sends two or three of its names. Read
// through the expense's own cursor, the file makes no handle of its own: a
// handle shares the answer's tree, and the threads decoding a long list at once
// would all count on that one share, row after row.
ExpenseOriginal originalAt(const JsonCursor &row)
{
    using Records::is;
    // The range is collected in locals because its members may arrive in any order, and whether
    // there is a cut at all is known only after the loop.
    ExpenseOriginal e;
    std::optional<Decimal> source;
    qint64 from = 1;
    qint64 to = 1;
    const qsizetype count = row.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView name = row.nameAt(i);
        const JsonCursor v = row.valueAt(i);
        if (is(name, "name"))
            e.name = v.text();
        else if (is(name, "type"))
            e.type = v.text();
        else if (is(name, "size"))
            e.size = Records::integerAt(v);
        else if (is(name, "pages"))
            e.pages = Records::integerAt(v, 1);
        else if (is(name, "sourcePages"))
            source = v.dec();
        else if (is(name, "pageFrom"))
            from = Records::integerAt(v, 1);
        else if (is(name, "pageTo"))
            to = Records::integerAt(v, 1);
    }
    // Only "sourcePages" decides that the file was cut. With pageFrom 3, pageTo 5 and sourcePages
    // 12 the cut is {3, 5, 12}; without sourcePages the other two are dropped and cut stays empty.
    // With sourcePages alone, the range is page 1 to page 1.
    if (source)
        e.cut = ReceiptCut{from, to, source->toLong()};
    return e;
}

} // namespace

ExpenseOriginal ExpenseOriginal::of(const JObj &o)
{
    // Wraps the object in a cursor, so a file read alone and a file read inside an expense row
    // share one decoding.
    return originalAt(JsonCursor(o));
}

size_t qHash(const ExpenseOriginal &o, size_t seed) noexcept
{
    return qHashMulti(seed, o.name, o.type, o.size, o.pages, o.cut);
}

size_t qHash(const CatalogResult &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.added, r.existing);
}

// ---- Expense ----

namespace {

// What an expense's decoding carries: its texts, and the row itself for the
// member read by name.
struct ExpenseRead
{
    // One batch serves all texts of one expense, those of the rare part included.
    JsonTextBatch &texts;
    // Used for the items, because ExpenseItem::list takes an object and a key instead of a cursor.
    const JObj &row;
};

using Records::decimalAt;

// A text few expenses send: taken into the expense's rare part, which an empty
// one (or another kind, which reads as empty) leaves unmade.
template<QString Expense::Rare::*Field>
void rareText(Expense &e, const JsonCursor &v, ExpenseRead &r)
{
    // The test has to come before rareToWrite(), which makes the heap part as soon as it is
    // called, even if nothing is then stored.
    if (!v.utf8().isEmpty())
        r.texts.take(v, e.rareToWrite().*Field);
}

// Each member an expense sends, read as its getter would read it by name: a
// year's list holds thousands, each sending a third of the names asked for.
constexpr auto EXPENSE_MEMBERS = Records::members<Expense, ExpenseRead>({
    {"id", Records::asText<&Expense::id>},
    {"vat", [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.vat = decimalAt(v); }},
    {"net", [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.net = decimalAt(v); }},
    {"date", Records::asText<&Expense::date>},
    {"total", [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.total = decimalAt(v); }},
    {"items",
     [](Expense &e, const JsonCursor &, ExpenseRead &r) {
         // Most expenses send no lines, or an empty list: their part stays unmade.
         QList<ExpenseItem> items = ExpenseItem::list(r.row, "items", false);
         if (!items.isEmpty())
             e.rareToWrite().items = std::move(items);
     }},
    {"pages", [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.pages = Records::integerAt(v); }},
    {"isAsset", Records::asFlag<&Expense::isAsset>},
    {"mailVia", rareText<&Expense::Rare::mailVia>},
    {"details",
     [](Expense &e, const JsonCursor &v, ExpenseRead &) {
         // A details object with seven empty texts equals the default value and is dropped, so
         // afterwards it cannot be told from details that were never sent.
         ExpenseDetails details = ExpenseDetails::of(v.asObj());
         if (details != ExpenseDetails())
             e.rareToWrite().details = std::move(details);
     }},
    {"docKind", rareText<&Expense::Rare::docKind>},
    {"catalog",
     [](Expense &e, const JsonCursor &v, ExpenseRead &) {
         // Unlike empty details, a result of 0 added and 0 existing is kept: catalog is an
         // optional, and a set {0, 0} differs from no result. Sending it therefore makes the rare
         // part.
         if (const std::optional<JObj> catalog = v.asObj())
             e.rareToWrite().catalog = CatalogResult{Records::integer(*catalog, "added"), Records::integer(*catalog, "existing")};
     }},
    {"original",
     [](Expense &e, const JsonCursor &v, ExpenseRead &) {
         // Any other kind, null included, leaves the expense without an original. An empty object
         // still sets one, with pages at 1.
         if (v.isObj())
             e.original = originalAt(v);
     }},
    {"mailFrom", rareText<&Expense::Rare::mailFrom>},
    {"reference", Records::asText<&Expense::reference>},
    {"mailCheck", Records::asFlag<&Expense::mailCheck>},
    {"createdAt", Records::asText<&Expense::createdAt>},
    {"inReports", // as Records::flagOrTrue
     [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.inReports = !(v.kind() == Json::Kind::Bool && !v.boolValue()); }},
    {"categoryId", Records::asText<&Expense::categoryId>},
    {"vatClaimed", [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.vatClaimed = decimalAt(v); }},
    {"itemsSaved", Records::asFlag<&Expense::itemsSaved>},
    {"missingDoc", Records::asFlag<&Expense::missingDoc>},
    {"description", Records::asText<&Expense::description>},
    {"readPending", Records::asFlag<&Expense::readPending>},
    {"reportMonth", rareText<&Expense::Rare::reportMonth>},
    {"supplierName", Records::asText<&Expense::supplierName>},
    {"categoryName", Records::asText<&Expense::categoryName>},
    {"payrollMonth", rareText<&Expense::Rare::payrollMonth>},
    {"supplierTaxId", Records::asText<&Expense::supplierTaxId>},
    {"vatDeductible", [](Expense &e, const JsonCursor &v, ExpenseRead &) { e.vatDeductible = decimalAt(v); }},
    {"needsAllocation", Records::asFlag<&Expense::needsAllocation>},
    {"allocationNumber", Records::asText<&Expense::allocationNumber>},
    {"allocationStatus", rareText<&Expense::Rare::allocationStatus>},
});

} // namespace

Expense Expense::of(const JObj &o)
{
    // One pass over the members sent, in their order (see Core/JsonCursor.h).
    Expense e;
    JsonTextBatch texts; // the expense's texts in one allocation
    ExpenseRead read{texts, o};
    // Members the row does not send keep the initial values of Expense, so inReports stays true
    // and pages stays 0.
    EXPENSE_MEMBERS.read(e, JsonCursor(o), read);
    // Has to follow the last text taken and come before the expense is handed out, as the batch is
    // local to this call.
    texts.finish();
    return e;
}

size_t qHash(const Expense &e, size_t seed) noexcept
{
    // Taken through the const accessor, so hashing an expense does not create its rare part.
    const Expense::Rare &r = e.rare();
    // Hashed in two steps, the result of the first seeding the second, so both halves count in the
    // final value. The rare fields are mixed in one by one next to the ordinary ones.
    seed = qHashMulti(seed, e.id, e.date, e.supplierName, e.supplierTaxId, e.reference, e.description,
                      e.categoryId, e.categoryName, e.total, e.vat, e.vatDeductible, e.net, e.isAsset,
                      e.allocationNumber, r.allocationStatus, e.needsAllocation, e.vatClaimed);
    return qHashMulti(seed, e.original, e.mailCheck, r.mailVia, r.mailFrom, r.items, e.itemsSaved, r.details,
                      r.docKind, e.pages, e.readPending, e.missingDoc, e.createdAt, r.catalog, e.inReports,
                      r.reportMonth, r.payrollMonth);
}

ExpenseTotals ExpenseTotals::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    // Filled by position as well: net, vat and vatClaimed share one type, so their order must
    // match the declaration of ExpenseTotals.
    return {Records::decimal(*o, "net"), Records::decimal(*o, "vat"), Records::decimal(*o, "vatClaimed"),
            Records::integer(*o, "count")};
}

size_t qHash(const ExpenseTotals &t, size_t seed) noexcept
{
    return qHashMulti(seed, t.net, t.vat, t.vatClaimed, t.count);
}

// ---- Writers ----

JObj OriginalRef::toJson() const
{
    return obj({{"upload", upload}, {"pageFrom", pageFrom}, {"pageTo", pageTo}, {"pending", pending}});
}

size_t qHash(const OriginalRef &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.upload, r.pageFrom, r.pageTo, r.pending);
}

JObj ExpenseInput::toJson() const
{
    // A blank optional text is left out; a written text goes out exactly as held.
    const auto unlessBlank = [](const QString &text) -> JValue {
        // Used for the texts whose blank value means not given. The other texts, such as reference
        // or allocationNumber, skip it and are sent even when empty.
        if (Records::isBlank(text))
            return std::nullopt;
        return text;
    };
    // Unset items and an empty list mean different things. Unset leaves "items" out, so the lines
    // are not part of the write; an empty list goes out as an empty array.
    JValue lines = std::nullopt;
    if (items) {
        QList<Json> nodes;
        nodes.reserve(items->size());
        // The sale price is held back here, so a line with a sale set still sends just its seven
        // line members.
        for (const auto &line : *items)
            nodes.append(line.toJson(false));
        lines = JArr(nodes);
    }
    // reportMonth is itself an optional and does not pass through unlessBlank: unset is left out,
    // but a set empty text is sent. A page count of 0 is left out too, as it means not counted,
    // while the flags go out whether true or false.
    return obj({{"reportMonth", reportMonth},
                {"date", date},
                {"supplierName", supplierName},
                {"supplierTaxId", supplierTaxId},
                {"reference", reference},
                {"description", description},
                {"categoryId", categoryId},
                {"total", total},
                {"vat", unlessBlank(vat)},
                {"vatDeductible", unlessBlank(vatDeductible)},
                {"isAsset", isAsset},
                {"allocationNumber", allocationNumber},
                {"bankTxId", unlessBlank(bankTxId)},
                {"original", original ? JValue(original->toJson()) : JValue(std::nullopt)},
                {"mailItem", unlessBlank(mailItem)},
                {"saveKey", unlessBlank(saveKey)},
                {"items", lines},
                {"saveItems", saveItems},
                {"details", details ? JValue(details->toJson()) : JValue(std::nullopt)},
                {"docKind", unlessBlank(docKind)},
                {"pages", pages > 0 ? JValue(pages) : JValue(std::nullopt)}});
}

size_t qHash(const ExpenseInput &i, size_t seed) noexcept
{
    seed = qHashMulti(seed, i.date, i.supplierName, i.supplierTaxId, i.reference, i.description, i.categoryId,
                      i.total, i.vat, i.vatDeductible, i.isAsset, i.allocationNumber, i.bankTxId, i.original,
                      i.mailItem, i.saveKey);
    // has_value() is mixed in separately because value_or turns unset items into an empty list;
    // without it the two cases, which compare as different, would feed the same values to the
    // hash.
    return qHashMulti(seed, i.items.has_value(), i.items.value_or(QList<ExpenseItem>()), i.saveItems, i.details,
                      i.docKind, i.pages, i.reportMonth);
}

size_t qHash(const ExpenseCategory &c, size_t seed) noexcept
{
    // The same care for the tax code: unset and a code of 0 both give 0 from value_or, and only
    // has_value() separates them.
    return qHashMulti(seed, c.id, c.name, c.taxCode.has_value(), c.taxCode.value_or(0), c.count, c.taxShare,
                      c.vatShare);
}

size_t qHash(const Supplier &s, size_t seed) noexcept
{
    // Covers all six fields, so two suppliers with one name but different counts or totals are
    // distinct keys.
    return qHashMulti(seed, s.name, s.taxId, s.categoryId, s.count, s.net, s.mainCategory);
}
