/*
 * Makes up what a backup from another program holds for one business, out of a seeded number
 * sequence, and sorts it against the records the business already has. read() takes the catalogue,
 * the clients, the documents and the expenses in that order. The last three draw from one shared
 * ImpDice, so a draw added, dropped or moved changes everything made after it. Clients come before
 * documents because each document names one of the payers gathered by then. What is new goes into
 * the result's lists; what is matched, duplicate or skipped is counted there instead. byType()
 * then sums up the documents that were kept.
 */
#include "tests/server/DemoImportRecords.h"

#include "tests/server/DemoClients.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>

namespace {

// A fixed sequence for each source and business, so a backup reads the same on
// every start and every time it is read again.
class ImpDice
{
public:
    // Folds the seed into the starting state one UTF-16 unit at a time, by xor and multiply, so
    // the order of the characters counts as well as which they are.
    explicit ImpDice(const QString &seed)
    {
        for (const QChar c : seed)
            state = (state ^ c.unicode()) * 16777619u;
    }
    // Answers 0 to n - 1; n must be above zero, since it divides. The state moves one step per
    // call whatever n is, so a payer list of another length changes which payer is picked but not
    // the draws that follow.
    int below(int n)
    {
        // The unsigned 32-bit arithmetic wraps by design. The lowest bits of such a sequence
        // repeat after short cycles, so the next line drops eight of them before taking the
        // remainder.
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(n));
    }

private:
    quint32 state = 2166136261u;
};

constexpr std::array<const char16_t *, 20> IMP_SURNAMES{{
    u"כהן", u"לוי", u"מזרחי", u"פרץ", u"ביטון", u"דהן", u"אברהם", u"פרידמן", u"אזולאי", u"מלכה",
    u"חדד", u"גבאי", u"שפירא", u"קליין", u"רוזן", u"אשכנזי", u"עמר", u"בן דוד", u"נחום", u"סגל",
}};

// Each pattern needs its %1, where impName puts the surname. The patterns and surnames must stay
// distinct, or two firms would share a name.
constexpr std::array<const char16_t *, 8> IMP_TRADES{{
    u"%1 ייעוץ ארגוני", u"%1 הנדסת בניין", u"שיווק דיגיטלי %1", u"%1 נכסים בע״מ",
    u"%1 מערכות מידע", u"הפקות %1", u"%1 אדריכלים", u"משרד %1 ושות׳",
}};

constexpr std::array<const char16_t *, 8> IMP_FIRST{{
    u"מיכל", u"אורי", u"נועה", u"איתי", u"שירה", u"עומר", u"תמר", u"יונתן",
}};

constexpr std::array<const char16_t *, 10> IMP_CITIES{{
    u"תל אביב", u"ירושלים", u"חיפה", u"ראשון לציון", u"פתח תקווה", u"אשדוד", u"נתניה", u"באר שבע", u"רחובות",
    u"כפר סבא",
}};

// The same spellings as the first ten names of IMP_CATALOGUE; a name changed in one list has to
// change in the other, or documents would hold lines the imported catalogue lacks.
constexpr std::array<const char16_t *, 10> IMP_LINES{{
    u"עיצוב גרפי", u"ייעוץ - שעה", u"עיצוב דף נחיתה", u"ריטיינר חודשי", u"סדנת צוות", u"צילום אירוע",
    u"עריכת תוכן", u"אחסון ודומיין", u"פגישת אפיון", u"הדפסה והפצה",
}};

// The source's catalogue: the names its documents' lines use first, then the rest of
// a studio's price list; prices in shekels before VAT.
struct ImpItem
{
    const char16_t *name;
    int price;
};

// The size is written out, so a shorter list would still compile and leave entries with a null
// name and a zero price at the end. Change the number together with the list.
constexpr std::array<ImpItem, 48> IMP_CATALOGUE{{
    {u"עיצוב גרפי", 350},                 {u"ייעוץ - שעה", 450},
    {u"עיצוב דף נחיתה", 2400},            {u"ריטיינר חודשי", 4500},
    {u"סדנת צוות", 3200},                 {u"צילום אירוע", 2800},
    {u"עריכת תוכן", 300},                 {u"אחסון ודומיין", 480},
    {u"פגישת אפיון", 600},                {u"הדפסה והפצה", 900},
    {u"עיצוב לוגו", 1800},                {u"חבילת מיתוג לעסק", 6500},
    {u"עיצוב כרטיס ביקור", 350},          {u"עיצוב פלאייר", 450},
    {u"עיצוב רול-אפ", 550},               {u"עיצוב עמוד בקטלוג", 280},
    {u"עיצוב שקף במצגת", 120},            {u"בניית אתר תדמית", 8500},
    {u"בניית חנות מקוונת", 14000},        {u"תחזוקת אתר - חודש", 650},
    {u"קידום אורגני - חודש", 2500},       {u"ניהול קמפיין ממומן - חודש", 1800},
    {u"ניהול רשתות חברתיות - חודש", 2200}, {u"כתיבת פוסט", 180},
    {u"כתיבת מאמר לבלוג", 450},           {u"כתיבת עמוד תוכן לאתר", 380},
    {u"תרגום לאנגלית - עמוד", 160},       {u"צילום מוצרים - יום", 3500},
    {u"צילום תדמית", 1200},               {u"עריכת וידאו - דקה", 400},
    {u"הפקת סרטון תדמית", 7500},          {u"אנימציה קצרה", 3800},
    {u"עיצוב ניוזלטר", 500},              {u"שליחת ניוזלטר - חודש", 300},
    {u"ייעוץ אסטרטגי - חצי יום", 2200},   {u"הדרכה אישית - שעה", 380},
    {u"הרצאה", 2500},                     {u"חבילת 10 שעות ייעוץ", 4000},
    {u"עיצוב אריזה", 2600},               {u"עיצוב שלט", 900},
    {u"עיצוב מסמכי העסק", 700},           {u"עיבוד תמונות - 10 תמונות", 250},
    {u"רישום דומיין", 90},                {u"תעודת אבטחה לאתר", 250},
    {u"הגדרת תיבות דואר", 350},           {u"עיצוב באנר לאתר", 320},
    {u"החזר הוצאות נסיעה", 150},          {u"תוספת עבודה דחופה", 250},
}};

struct ImpSupplier
{
    const char16_t *name;
    // Goes out as the expense's category id and is turned into its name by DemoDocs::className;
    // "meals" also decides that the expense carries no VAT.
    const char *category;
    const char *taxId; // empty: the source kept none
};

constexpr std::array<ImpSupplier, 7> IMP_SUPPLIERS{{
    {u"סלקום", "phone", "511930125"}, {u"דלק מוטורס", "car", "520044314"},
    {u"אופיס דיפו", "office", "513257873"}, {u"מיקרוסופט ישראל", "software", "511133498"},
    {u"קפה גרג", "meals", ""}, {u"יועץ המס דוד אלון", "services", ""}, {u"אל על", "travel", "520017146"},
}};

// The source's documents of one type: the system's type, the source's own code
// for it (the uniform structure's), how many and the first number.
struct ImpKind
{
    const char *type;
    const char16_t *name;
    const char *sourceType;
    int count;
    int first;
};

// Numbers run on without a gap: invoices 1001 to 1820, receipts 501 to 902, credit notes 30001 to
// 30022, 1244 documents in all. A count must be at least 2, because read() spreads the dates by
// dividing by count - 1.
constexpr std::array<ImpKind, 3> IMP_KINDS{{
    {"tax_invoice", u"חשבונית מס", "305", 820, 1001},
    {"receipt", u"קבלה", "400", 402, 501},
    {"credit_invoice", u"חשבונית זיכוי", "330", 22, 30001},
}};

// The tax invoice the backup holds twice: its second copy is not written.
constexpr int IMP_TWICE = 1612;
// Counts the matched clients too: 152 less IMP_MATCHED leaves 146 for impClients to make, which
// must stay within the 200 distinct names impName can give.
constexpr int IMP_CLIENTS = 152;
constexpr int IMP_MATCHED = 6;
constexpr int IMP_EXPENSES = 42;
constexpr int IMP_ITEMS_KNOWN = 2; // the business's own first items the source's catalogue names too
constexpr int IMP_OPEN = 3; // the source's newest invoices it marks unpaid

// The c-th name of the source's clients: every fifth a person, the others firms;
// no two alike among the first 200.
QString impName(int c)
{
    // Persons take c = 4, 9, 14 and so on, numbered p = 0, 1, 2. The first name changes with every
    // p and the surname after eight, so the 40 persons below c = 200 use the first five surnames.
    if (c % 5 == 4) {
        const int p = c / 5;
        return QString::fromUtf16(IMP_FIRST[size_t(p % 8)]) + u' ' + QString::fromUtf16(IMP_SURNAMES[size_t((p / 8) % 20)]);
    }
    // Takes out the persons passed so far, so the firms are numbered without gaps: c = 3 gives q =
    // 3 and c = 5 gives q = 4. The surname changes with every q and the pattern after twenty,
    // which makes 8 x 20 = 160 different firms.
    const int q = c - c / 5;
    return QString::fromUtf16(IMP_TRADES[size_t((q / 20) % 8)]).arg(QString::fromUtf16(IMP_SURNAMES[size_t(q % 20)]));
}

// Makes up to `count` clients, one city draw for each. Ids, tax numbers, phones and e-mails come
// from the position k alone; only the ids also hold the run, so two runs' clients do not share
// them.
QList<QJsonObject> impClients(const DemoImportRecords::Here &here, ImpDice &dice, int count)
{
    QSet<QString> taken;
    QList<QJsonObject> out;
    for (int c = 0; int(out.size()) < count && c < 200; ++c) {
        const QString name = impName(c);
        if (taken.contains(name))
            continue;
        taken.insert(name);
        const int k = int(out.size()) + 1;
        const bool person = c % 5 == 4;
        out.append(QJsonObject{
            {"id", QStringLiteral("c-%1-%2").arg(here.run).arg(k, 3, 10, QLatin1Char('0'))},
            {"name", name},
            {"kind", person ? "person" : "company"},
            {"taxId", DemoClients::taxNumber(person ? 3000000 + k * 48611 : 51400000 + k * 3307)},
            {"phone", QStringLiteral("05%1-%2").arg(k % 9 + 1).arg(2000000 + k * 41113)},
            {"email", QStringLiteral("info%1@client-mail.co.il").arg(k)},
            {"address", QJsonObject{{"city", QString::fromUtf16(IMP_CITIES[size_t(dice.below(10))])}, {"country", "IL"}}},
            {"currency", "ILS"},
            {"logoState", "none"}});
    }
    return out;
}

// Holds references to the caller's Here and dice, so it must not outlive them. `payers` has to be
// filled before the first make(), which picks from it without checking for an empty list.
struct ImpDocMaker
{
    const DemoImportRecords::Here &here;
    ImpDice &dice;
    QList<QJsonObject> payers; // the clients the documents name
    int serial = 0;

    // Builds one issued document with its amounts in agorot, turned into text by demoAmount. How
    // many draws it takes depends on the type and on earlier draws, never on the date or the
    // payer.
    QJsonObject make(const ImpKind &kind, int number, const QDate &date)
    {
        const QString type = QString::fromLatin1(kind.type);
        const bool receipt = type == u"receipt";
        const bool credit = type == u"credit_invoice";
        const QJsonObject &client = payers.at(dice.below(int(payers.size())));
        // The draw is made for tax invoices only, as the type is tested first. About one in forty
        // becomes a project with much higher line prices.
        const bool project = type == u"tax_invoice" && dice.below(40) == 0;
        const int lineCount = credit ? 1 : 1 + dice.below(3);
        QJsonArray items;
        qint64 net = 0;
        for (int l = 0; l < lineCount; ++l) {
            items.append(QString::fromUtf16(IMP_LINES[size_t(dice.below(int(IMP_LINES.size())))]));
            // Line prices in whole shekels, times 100 for agorot: 9,000 to 14,900 for a project,
            // 200 to 900 for a credit note, 300 to 4,200 for the rest.
            net += (project ? 9000 + dice.below(60) * 100 : credit ? 200 + dice.below(15) * 50 : 300 + dice.below(40) * 100) * 100;
        }
        // VAT as it stood on the day: 17% until the end of 2024, then 18%.
        const int rate = receipt ? 0 : date < QDate(2025, 1, 1) ? 17 : 18;
        // Exact in spite of the integer division, since net is a multiple of 100 agorot: a net of
        // 30000 at 17% gives 5100 and a total of 35100.
        const qint64 vat = net * rate / 100;
        const qint64 total = net + vat;
        const QString numberText = QString::number(number);
        // The mark that tells a later read this document was brought already: read() compares its
        // source and ref, such as "305-1612". Every tenth document made counts as having its
        // original.
        QJsonObject mark{{"source", here.source},
                         {"ref", QStringLiteral("%1-%2").arg(QLatin1String(kind.sourceType), numberText)},
                         {"sourceType", kind.sourceType},
                         {"number", numberText},
                         {"original", ++serial % 10 == 0}};
        // The id follows the order of making, not the document's number, so it counts documents
        // that read() then leaves out and the kept ids can have gaps.
        QJsonObject d{{"id", QStringLiteral("d-%1-%2").arg(here.run).arg(serial, 4, 10, QLatin1Char('0'))},
                      {"type", type},
                      {"typeName", QString::fromUtf16(kind.name)},
                      {"status", "issued"},
                      {"number", number},
                      {"numberText", numberText},
                      {"issueDate", date.toString(Qt::ISODate)},
                      {"issuedAt", date.startOfDay(Qt::UTC).addSecs(9 * 3600).toString(Qt::ISODate)},
                      {"clientId", client.value("id")},
                      {"clientName", client.value("name")},
                      {"currency", "ILS"},
                      {"subtotal", demoAmount(net)},
                      {"vatRate", rate ? QStringLiteral("0.%1").arg(rate) : QStringLiteral("0")},
                      {"vatTotal", demoAmount(vat)},
                      {"total", demoAmount(total)},
                      {"paidTotal", demoAmount(credit ? 0 : total)},
                      {"items", items},
                      {"allocationState", ""},
                      {"origin", "imported"}};
        if (type == u"tax_invoice") {
            d.insert("dueDate", date.addDays(30).toString(Qt::ISODate));
            d.insert("linkRole", "invoice");
            // Invoices of 25,000 before VAT carry the authority's number since 2024.
            if (net >= 2500000 && date >= QDate(2024, 1, 1)) {
                // Nine digits, a 3 and the padded product: invoice 1500 gives 11878500 and so
                // "311878500". Only projects get here, as three ordinary lines come to 12,600
                // shekels at most, while a project needs at least two lines.
                const QString allocation = QStringLiteral("3%1").arg(number * 7919 % 100000000, 8, 10, QLatin1Char('0'));
                mark.insert("allocation", allocation);
                d.insert("allocationNumber", allocation);
                d.insert("allocationState", "allocated");
            }
        }
        if (receipt) {
            d.insert("paymentMethods", QJsonArray{dice.below(3) ? "bank" : "cheque"});
            d.insert("linkRole", "receipt");
            d.insert("uninvoiced", demoAmount(0));
            // About one receipt in eight has tax withheld, 5% of its total, noted in the mark
            // only; the receipt's own total stays whole.
            if (dice.below(8) == 0)
                mark.insert("withholding", demoAmount(total * 5 / 100));
        }
        // The credited number falls between 1001 and 1800, within the source's own tax invoices.
        if (credit)
            d.insert("creditRef", QJsonObject{{"number", QString::number(1001 + dice.below(800))}, {"date", date.toString(Qt::ISODate)}});
        d.insert("imported", mark);
        return d;
    }
};

// The source's catalogue, as many items as its price list holds: the business's
// first items (matched), then its own, each matched by name with an item the
// business has (an earlier import's) rather than added again.
void impItems(const DemoImportRecords::Here &here, DemoImportRecords &r)
{
    QSet<QString> names;
    for (const QJsonObject &item : here.items)
        names.insert(item.value("name").toString());
    // A business with fewer items than that matches those it has, and an empty catalogue matches
    // none.
    const int known = int(std::min<qsizetype>(IMP_ITEMS_KNOWN, here.items.size()));
    r.itemsMatched = known;
    // Each item matched up front takes one entry off the end of the list, so matched and new items
    // always add up to 48. The first ten, which the documents' lines name, stay in.
    for (int k = 0; k + known < int(IMP_CATALOGUE.size()); ++k) {
        const ImpItem &item = IMP_CATALOGUE[size_t(k)];
        const QString name = QString::fromUtf16(item.name);
        if (names.contains(name)) {
            ++r.itemsMatched;
            continue;
        }
        names.insert(name);
        // Id and sku follow the place in the list, not the count of items added, so an item keeps
        // its sku, P-101 for the first, whichever others were matched.
        r.items.append(QJsonObject{{"id", QStringLiteral("i-%1-%2").arg(here.run).arg(k + 1, 2, 10, QLatin1Char('0'))},
                                   {"name", name},
                                   {"sku", QStringLiteral("P-%1").arg(101 + k)},
                                   {"unitPrice", QString::number(item.price)}});
    }
}

// Spreads the expenses evenly from `from` to the last day of the span, both included. Suppliers
// and amounts are drawn; references run from 70000 in steps of 13.
QList<QJsonObject> impExpenses(const DemoImportRecords::Here &here, ImpDice &dice, const QDate &from, qint64 span)
{
    QList<QJsonObject> out;
    for (int k = 0; k < IMP_EXPENSES; ++k) {
        const QDate date = from.addDays(span * k / (IMP_EXPENSES - 1));
        const ImpSupplier &s = IMP_SUPPLIERS[size_t(dice.below(int(IMP_SUPPLIERS.size())))];
        const QString category = QString::fromLatin1(s.category);
        // From 60.00 to 459.99 shekels, in agorot. Unlike the documents' amounts this is not
        // always whole shekels, so the VAT below is cut down to the agora: 10055 at 18% gives
        // 1809.
        const qint64 net = (60 + dice.below(400)) * 100 + dice.below(100);
        const bool noVat = category == u"meals";
        const qint64 vat = noVat ? 0 : net * (date < QDate(2025, 1, 1) ? 17 : 18) / 100;
        out.append(QJsonObject{{"id", QStringLiteral("e-%1-%2").arg(here.run).arg(k + 1, 3, 10, QLatin1Char('0'))},
                               {"date", date.toString(Qt::ISODate)},
                               {"supplierName", QString::fromUtf16(s.name)},
                               {"supplierTaxId", QString::fromLatin1(s.taxId)},
                               {"reference", QString::number(70000 + k * 13)},
                               {"categoryId", category},
                               {"categoryName", DemoDocs::className(category)},
                               {"total", demoAmount(net + vat)},
                               {"vat", demoAmount(vat)},
                               {"vatDeductible", demoAmount(vat)},
                               {"net", demoAmount(net)},
                               {"needsAllocation", false},
                               {"createdAt", date.startOfDay(Qt::UTC).addSecs(10 * 3600).toString(Qt::ISODate)},
                               {"docKind", ""}});
    }
    return out;
}

} // namespace

// Changes nothing in `here`; the caller gets the sorted result. A second read of the same source
// and business repeats the same draws, which is how earlier imports are recognised.
DemoImportRecords DemoImportRecords::read(const Here &here)
{
    DemoImportRecords r;
    ImpDice dice(here.source + here.business); // the same backup reads the same every time
    impItems(here, r);
    // The source names a few of the business's first clients as well, and a client
    // the business has by the same name (brought by an earlier import) is matched
    // rather than made twice.
    ImpDocMaker maker{here, dice, {}, 0};
    // By exact name; when two clients share one, the later in the list stands.
    QHash<QString, QJsonObject> byName;
    for (const QJsonObject &c : here.clients)
        byName.insert(c.value("name").toString(), c);
    const int known = int(std::min<qsizetype>(IMP_MATCHED, here.clients.size()));
    for (int k = 0; k < known; ++k)
        maker.payers.append(here.clients.at(k));
    r.clientsMatched = known;
    for (const QJsonObject &c : impClients(here, dice, IMP_CLIENTS - IMP_MATCHED)) {
        const auto same = byName.constFind(c.value("name").toString());
        if (same != byName.cend()) {
            // The payer is the business's own record, so the documents carry the id it has there
            // and not that of a client that will not be written.
            maker.payers.append(*same);
            ++r.clientsMatched;
        } else {
            maker.payers.append(c);
            r.clients.append(c);
        }
    }

    QSet<QString> taken; // "type:number" of the business's own documents
    QSet<QString> brought; // "source:ref" of the documents imported before
    for (const QJsonObject &d : here.documents) {
        // Drafts do not hold their number, so an imported document may take it.
        if (d.contains("number") && d.value("status").toString() != u"draft")
            taken.insert(d.value("type").toString() + u':' + QString::number(d.value("number").toInteger()));
        if (d.value("origin").toString() == u"imported")
            brought.insert(d.value("imported").toObject().value("source").toString() + u':'
                           + d.value("imported").toObject().value("ref").toString());
    }
    // Two full years with both ends included: a last day of 30 June 2025 gives 1 July 2023 and a
    // span of 730 days.
    const QDate from = here.last.addYears(-2).addDays(1);
    const qint64 span = from.daysTo(here.last);
    // The review names the first twenty skipped documents and counts them all.
    const auto skip = [&r](const QString &ref) {
        // Counting goes on past twenty while the list stops, so the count can exceed the entries
        // in `problems`.
        if (++r.documentsSkipped <= 20)
            r.problems.append(QJsonObject{{"kind", "document"}, {"ref", ref}, {"outcome", "skipped"},
                                          {"error", QStringLiteral("מספר המסמך כבר קיים כאן")}});
    };
    QList<QJsonObject> oldestFirst;
    for (const ImpKind &kind : IMP_KINDS) {
        for (int k = 0; k < kind.count; ++k) {
            // The first document falls on `from` and the last on here.last. With 730 days, invoice
            // 1612 (k = 611) comes 544 days in, as 730 * 611 / 819 is cut down. Each type covers
            // the whole span by itself.
            const QDate date = from.addDays(span * k / (kind.count - 1));
            // Made before it is known whether it will be kept: leaving the call out for a
            // duplicate would shift the serial and the draws of everything after it.
            const QJsonObject d = maker.make(kind, kind.first + k, date);
            const QString key = d.value("type").toString() + u':' + d.value("numberText").toString();
            const QString ref = d.value("imported").toObject().value("ref").toString();
            // Asked before the number check, because an imported document already here holds its
            // number as well and would otherwise be reported as a clash. A business's own issued
            // invoice 1005 does clash, and "305-1005" is skipped.
            if (brought.contains(here.source + u':' + ref)) {
                ++r.documentsDuplicate;
            } else if (taken.contains(key)) {
                skip(ref);
            } else {
                taken.insert(key);
                oldestFirst.append(d);
            }
            // The second copy has a reference of its own: it is never the same record.
            if (kind.first + k == IMP_TWICE && d.value("type").toString() == u"tax_invoice")
                skip(ref + QStringLiteral("-2"));
        }
    }
    // Dates in ISO form sort as text. The stable sort leaves documents of one day in the order
    // they were made: invoices, receipts, credit notes, each by rising number.
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("issueDate").toString() < b.value("issueDate").toString();
    });
    // The source's newest invoices are still open there; everything else it marks paid.
    int open = 0;
    // Walks back from the newest kept document, so skipped and duplicate invoices do not use up
    // the three. With fewer than three invoices kept, all of them are left open.
    for (auto it = oldestFirst.rbegin(); it != oldestFirst.rend() && open < IMP_OPEN; ++it) {
        if (it->value("type").toString() == u"tax_invoice") {
            it->insert("paidTotal", demoAmount(0));
            ++open;
        }
    }
    // Turns the list round, so r.documents is newest first, and counts the originals among the
    // kept documents only.
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it) {
        r.documents.append(*it);
        r.originals += it->value("imported").toObject().value("original").toBool() ? 1 : 0;
    }
    // The date is part of the key and follows from here.last, so an expense brought before is
    // recognised while that day stays the same; had it moved, the dates would differ and the
    // expense would count as new.
    QSet<QString> kept; // the business's expenses by supplier, reference and day
    const auto expenseKey = [](const QJsonObject &x) -> QString {
        return x.value("supplierName").toString() + u'|' + x.value("reference").toString() + u'|'
               + x.value("date").toString();
    };
    for (const QJsonObject &x : here.expenses)
        kept.insert(expenseKey(x));
    for (const QJsonObject &x : impExpenses(here, dice, from, span)) {
        if (kept.contains(expenseKey(x)))
            ++r.expensesDuplicate;
        else
            r.expenses.append(x);
    }
    return r;
}

// One row for each type with documents kept, in the order of IMP_KINDS, then a price list row that
// is always there with a count of zero. Skipped and duplicate documents are not in `documents` and
// so not in the sums.
QJsonArray DemoImportRecords::byType() const
{
    QJsonArray out;
    for (const ImpKind &kind : IMP_KINDS) {
        const QString type = QString::fromLatin1(kind.type);
        int n = 0;
        qint64 total = 0, low = 0, high = 0;
        QString first, last;
        for (const QJsonObject &d : documents) {
            if (d.value("type").toString() != type)
                continue;
            const qint64 number = d.value("number").toInteger();
            const QString date = d.value("issueDate").toString();
            // The first document of the type sets both ends of the range; without the test for n
            // == 0 the starting zero would remain the lowest number.
            low = n == 0 ? number : std::min(low, number);
            high = n == 0 ? number : std::max(high, number);
            first = n == 0 || date < first ? date : first;
            last = n == 0 || date > last ? date : last;
            total += demoAgorot(d.value("total"));
            ++n;
        }
        if (n == 0)
            continue;
        // A credit note takes its amount back: the review shows it below zero.
        const qint64 shown = type == u"credit_invoice" ? -total : total;
        out.append(QJsonObject{{"type", type}, {"name", QString::fromUtf16(kind.name)}, {"n", n},
                               {"from", first}, {"to", last}, {"total", demoAmount(shown).toDouble()},
                               {"minNumber", low}, {"maxNumber", high}});
    }
    out.append(QJsonObject{{"type", "price_list"}, {"n", 0}});
    return out;
}
