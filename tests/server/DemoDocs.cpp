/*
 * Makes the first business's documents and expenses from a fixed number sequence, dated back from
 * the demo's today, and keeps every business's lists for the two list routes and the demo's other
 * parts. Documents stand newest first, which placing, merging and paging rely on. Amounts are
 * reckoned in whole agorot. Other businesses' lists may be made only when first asked for, so
 * reads go through documentsOf and expensesOf. Writes raise a change count that tells the id
 * indexes to rebuild, and a credit note is recorded on the invoices it credits, from which what is
 * open or owed back is worked out.
 */
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoUninvoiced.h"
#include "tests/server/DemoClock.h"

#include "tests/server/DemoService.h"
#include "tests/server/DemoTradeExpenses.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace DemoDocsParts {

// A fixed sequence, so every run of the demo shows the same business.
class Dice
{
public:
    // The multiplication wraps at 32 bits, as unsigned arithmetic does, and the low 8 bits are
    // dropped because in such a generator they repeat in short cycles. What is made below depends
    // on the order of draws: one more or one less changes what follows.
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Gives 0 to n - 1; n must be above zero, as the remainder divides by it.
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 state = 20260101u;
};

QString isoDate(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

struct Client
{
    const char *id;
    const char16_t *name;
};

// install picks the association and the dollar client by position, 6 and 10, and the draws pick by
// position too. A new client therefore changes who gets which document, and one put before those
// two also needs their positions moved.
constexpr std::array<Client, 12> CLIENTS{{
    {"c-demo-1", u"לקוח הדגמה"},
    {"c-demo-2", u"לקוחה שנייה"},
    {"c-demo-3", u"מאפיית השכונה בע״מ"},
    {"c-demo-4", u"דנה כהן - עיצוב פנים"},
    {"c-demo-5", u"גלבוע הנדסה"},
    {"c-demo-6", u"קפה על הים"},
    {"c-demo-7", u"עמותת יד ללב"},
    {"c-demo-8", u"משרד עו״ד לוי ושות׳"},
    {"c-demo-9", u"סטודיו אור"},
    {"c-demo-10", u"מוסך המרכז"},
    {"c-demo-11", u"Acme Israel Ltd"},
    {"c-demo-12", u"יוסי אברהם"},
}};

constexpr std::array<const char16_t *, 10> LINES{{
    u"עיצוב לוגו", u"ייעוץ עסקי - שעה", u"בניית אתר", u"תחזוקה חודשית", u"הדרכת צוות",
    u"צילום מוצרים", u"כתיבת תוכן", u"אחסון שנתי", u"פגישת אפיון", u"הובלה והתקנה",
}};

struct Kind
{
    const char *type;
    const char16_t *name;
};

constexpr std::array<Kind, 10> KINDS{{
    {"tax_invoice", u"חשבונית מס"},
    {"receipt", u"קבלה"},
    {"tax_receipt", u"חשבונית מס קבלה"},
    {"proforma", u"חשבון עסקה"},
    {"quote", u"הצעת מחיר"},
    {"order", u"הזמנה"},
    {"delivery_note", u"תעודת משלוח"},
    {"credit_invoice", u"חשבונית זיכוי"},
    {"donation_receipt", u"קבלה על תרומה"},
    {"donation_cancel", u"ביטול קבלה על תרומה"},
}};

QString typeName(const QString &type)
{
    for (const Kind &k : KINDS) {
        if (type == QLatin1String(k.type))
            return QString::fromUtf16(k.name);
    }
    return type;
}

// The type of the document at position i (newest first) of the usual mix.
QString typeAt(Dice &dice)
{
    // The repeats are the weights: a draw gives tax_invoice 6 times in 20, receipt 4 times, order
    // once. The donation types are left out, so only install's fixed cases bring one.
    static const std::array<const char *, 20> MIX{
        "tax_invoice", "tax_invoice", "tax_invoice", "tax_invoice", "tax_invoice", "tax_invoice", "receipt",
        "receipt",     "receipt",     "receipt",     "tax_receipt", "tax_receipt", "proforma",    "proforma",
        "quote",       "quote",       "order",       "delivery_note", "delivery_note", "credit_invoice",
    };
    return QString::fromLatin1(MIX[size_t(dice.below(int(MIX.size())))]);
}

// Draws one whole document. How many draws it takes depends on the line count and the type, and
// the number comes from a running count per type, so calls must come in date order for numbers to
// follow the dates.
QJsonObject docOf(Dice &dice, int index, const QDate &date, const QString &type, QHash<QString, int> &numbers)
{
    const Client &client = CLIENTS[size_t(dice.below(int(CLIENTS.size())))];
    const int lineCount = 1 + dice.below(3);
    QJsonArray items;
    qint64 net = 0;
    for (int l = 0; l < lineCount; ++l) {
        items.append(QString::fromUtf16(LINES[size_t(dice.below(int(LINES.size())))]));
        // A studio's jobs: an hour's consulting to a site built, ₪300 to ₪4,200 a line.
        net += (300 + dice.below(40) * 100) * 100;
    }
    const bool exempt = type == QLatin1String("receipt") || type.startsWith(QLatin1String("donation"));
    // One line of ₪1,300 is 130000 agorot: VAT 23400, total 153400. Receipts and the donation
    // types carry none.
    const qint64 vat = exempt ? 0 : net * 18 / 100;
    const qint64 total = net + vat;
    const int number = ++numbers[type];
    QJsonObject d{
        {"id", QStringLiteral("d-%1").arg(index, 4, 10, QLatin1Char('0'))},
        {"type", type},
        {"typeName", typeName(type)},
        {"status", "issued"},
        {"number", number},
        {"numberText", QString::number(number)},
        {"issueDate", isoDate(date)},
        {"clientId", QString::fromLatin1(client.id)},
        {"clientName", QString::fromUtf16(client.name)},
        {"currency", "ILS"},
        {"subtotal", demoAmount(net)},
        {"vatRate", exempt ? "0" : "0.18"},
        {"vatTotal", demoAmount(vat)},
        {"total", demoAmount(total)},
        {"paidTotal", demoAmount(0)},
        {"items", items},
        {"allocationState", total >= 2500000 && type == QLatin1String("tax_invoice") ? "allocated" : ""},
    };
    if (type == QLatin1String("tax_invoice") || type == QLatin1String("proforma")) {
        d.insert("dueDate", isoDate(date.addDays(30)));
        d.insert("linkRole", "invoice");
    }
    if (type == QLatin1String("receipt") || type == QLatin1String("tax_receipt") || exempt) {
        d.insert("paidTotal", demoAmount(total));
        d.insert("paymentMethods", QJsonArray{dice.below(2) ? "bank" : "credit"});
        d.insert("linkRole", "receipt");
    }
    if (type == QLatin1String("credit_invoice"))
        d.insert("creditRef", QJsonObject{{"number", QString::number(1000 + number)}, {"date", isoDate(date)}});
    if (type == QLatin1String("receipt"))
        d.insert("uninvoiced", demoAmount(dice.below(3) == 0 ? total : 0));
    return d;
}

} // namespace DemoDocsParts

using namespace DemoDocsParts;

// Call it once: the documents are replaced, but the expenses are appended to what is there. The
// service is kept by pointer and the handlers hold this, so both objects must outlive the routes.
void DemoDocs::install(TestServer &server, const DemoService &service)
{
    demo = &service;
    ++changes;
    Dice dice;
    const QDate today = demoToday();
    constexpr int COUNT = 320;
    constexpr int DAYS = 730;

    // Oldest first, so numbers grow with the dates; listed newest first.
    QHash<QString, int> numbers;
    QList<QJsonObject> made;
    for (int i = COUNT - 1; i >= 0; --i) {
        // Spreads 320 documents over 730 days: i = 319 is 727 days back, i = 16 is 36, and i = 0
        // is today.
        const QDate date = today.addDays(-qint64(i) * DAYS / COUNT);
        made.append(docOf(dice, COUNT - i, date, typeAt(dice), numbers));
    }
    std::reverse(made.begin(), made.end());
    // Older invoices are paid; the newest ten stay open, some of them late.
    for (int i = 0; i < made.size(); ++i) {
        QJsonObject &d = made[i];
        const QString type = d.value("type").toString();
        // The cut is by place in the list, whatever the type: place 40 is 91 days back, and from
        // there on invoices count as paid.
        if ((type == QLatin1String("tax_invoice") || type == QLatin1String("proforma")) && i >= 40)
            d.insert("paidTotal", d.value("total"));
    }
    // The cases a person should find in the demo.
    const auto at = [&made](int i) -> QJsonObject & { return made[i]; };
    at(0).insert("status", "draft");
    at(0).remove("number");
    at(0).remove("numberText");
    at(0).insert("title", QStringLiteral("טיוטה לחודש הבא"));
    // The fixed cases take the places of drawn documents, so the list keeps its length. Their
    // indexes from 9001 keep their ids clear of d-0001 to d-0320.
    at(1) = docOf(dice, 9001, today.addDays(-45), QStringLiteral("tax_invoice"), numbers);
    at(1).insert("dueDate", isoDate(today.addDays(-15))); // late
    at(2) = docOf(dice, 9002, today.addDays(-70), QStringLiteral("proforma"), numbers);
    at(2).insert("dueDate", isoDate(today.addDays(-40))); // late
    at(3) = docOf(dice, 9003, today.addDays(-3), QStringLiteral("receipt"), numbers);
    at(3).insert("status", "cancelled");
    at(3).insert("voidReason", QStringLiteral("נרשמה בטעות פעמיים"));
    QJsonObject credited = docOf(dice, 9004, today.addDays(-20), QStringLiteral("tax_invoice"), numbers);
    credited.insert("paidTotal", credited.value("total"));
    credited.insert("status", "cancelled");
    QJsonObject credit = docOf(dice, 9005, today.addDays(-10), QStringLiteral("credit_invoice"), numbers);
    // docOf made up a reference to some earlier invoice; this note names a real one of the list
    // instead, so credited has to be made first and its id, client and amounts copied over.
    credit.remove("creditRef");
    credit.insert("basedOnId", credited.value("id"));
    credit.insert("clientId", credited.value("clientId"));
    credit.insert("clientName", credited.value("clientName"));
    // It credits the invoice in full: its amounts are the invoice's.
    for (const char *key : {"subtotal", "vatTotal", "total"})
        credit.insert(QLatin1String(key), credited.value(QLatin1String(key)));
    credit.insert("title", QString(QStringLiteral("זיכוי לחשבונית מס | ") + QString::number(credited.value("number").toInt())));
    at(4) = credit;
    at(5) = credited;
    at(6) = docOf(dice, 9006, today.addDays(-30), QStringLiteral("tax_invoice"), numbers);
    at(6).insert("origin", "imported");
    // Brought three days ago from iCount, where it was issued: the past import's run.
    at(6).insert("imported", QJsonObject{{"source", "icount"}, {"original", true}, {"number", "A-17"}});
    at(6).insert("paidTotal", at(6).value("total"));
    at(7) = docOf(dice, 9007, today.addDays(-12), QStringLiteral("quote"), numbers);
    at(7).insert("decision", "approved");
    at(7).insert("decidedName", QStringLiteral("רונית גולן"));
    at(7).insert("decidedAt", today.addDays(-2).startOfDay(Qt::UTC).addSecs(9 * 3600).toString(Qt::ISODate));
    at(8) = docOf(dice, 9008, today.addDays(-6), QStringLiteral("tax_invoice"), numbers);
    at(8).insert("delivery", QJsonObject{{"state", "failed"},
                                         {"channel", "email"},
                                         {"recipient", "old-address@example.com"},
                                         {"reason", QStringLiteral("תיבת הדואר אינה קיימת")},
                                         {"failedAt", today.addDays(-5).startOfDay(Qt::UTC).toString(Qt::ISODate)}});
    at(9) = docOf(dice, 9009, today.addDays(-8), QStringLiteral("donation_receipt"), numbers);
    // The association's receipt is the association's: its id with its name.
    at(9).insert("clientId", QString::fromLatin1(CLIENTS[6].id));
    at(9).insert("clientName", QString::fromUtf16(CLIENTS[6].name));
    at(9).insert("donation", QJsonObject{{"state", "reported"}, {"confirmation", "771234"}});
    at(10) = docOf(dice, 9010, today.addDays(-1), QStringLiteral("tax_invoice"), numbers);
    at(10).insert("status", "issuing");
    at(10).insert("allocationState", "pending");
    // Invoices in dollars, one of them still open, for a client abroad in spirit.
    Dice dollars;
    // These draw from a Dice of their own, begun again at the same seed, so the sequence the
    // expenses go on with is not moved. They get the ids d-9011 and d-9014, dated 33 and 42 days
    // back; only the second is paid.
    for (const int i : {11, 14}) {
        QJsonObject usd = docOf(dollars, 9000 + i, today.addDays(-qint64(i) * 3), QStringLiteral("tax_invoice"), numbers);
        usd.insert("clientId", QString::fromLatin1(CLIENTS[10].id));
        usd.insert("clientName", QString::fromUtf16(CLIENTS[10].name));
        usd.insert("currency", "USD");
        usd.insert("currencyRate", "3.71");
        if (i == 14)
            usd.insert("paidTotal", usd.value("total"));
        at(i) = usd;
    }
    // The draft the system prepared (the monthly retainer of a regular client),
    // which the alerts centre offers.
    at(0).insert("suggested", true);
    at(0).insert("suggestedBy", "recurring");
    at(0).insert("suggestedAt", today.startOfDay(Qt::UTC).addSecs(5 * 3600).toString(Qt::ISODate));
    docs = made;
    // The fixed cases stand out of order, place 1 being 45 days back among documents of the last
    // days, while the walks of the first page, putMany and placeByDate stop at the first older
    // date they meet.
    sortByDate();

    // Expenses: six to ten a month over two years, oldest first.
    static const std::array<std::pair<const char16_t *, const char *>, 8> SUPPLIERS{{
        {u"חברת החשמל", "office"}, {u"בזק", "phone"}, {u"פז דלק", "car"}, {u"אופיס דיפו", "office"},
        {u"גוגל ישראל", "software"}, {u"מסעדת הנמל", "meals"}, {u"רו״ח שמעון", "services"}, {u"ארקיע", "travel"},
    }};
    int serial = 0;
    for (int back = 24; back >= 0; --back) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
        const int count = 6 + dice.below(5);
        for (int k = 0; k < count; ++k) {
            const QDate date = month.addDays(dice.below(month.daysInMonth()));
            // Days still to come in this month are passed over before the serial goes up, so the
            // ids have no gaps.
            if (date > today)
                continue;
            const auto &[supplier, category] = SUPPLIERS[size_t(dice.below(int(SUPPLIERS.size())))];
            // From ₪40.00 to ₪339.99, in agorot. VAT is cut down to a whole agora: 12345 gives
            // 2222.
            const qint64 net = (40 + dice.below(300)) * 100 + dice.below(100);
            // Meals carry no VAT here; of the others about one in ten doesn't, and that draw is
            // made for them alone.
            const bool noVat = QLatin1String(category) == QLatin1String("meals") || dice.below(10) == 0;
            const qint64 vat = noVat ? 0 : net * 18 / 100;
            const bool credit = dice.below(40) == 0;
            const qint64 sign = credit ? -1 : 1;
            QJsonObject e{
                {"id", QStringLiteral("e-%1").arg(++serial, 4, 10, QLatin1Char('0'))},
                {"date", isoDate(date)},
                {"supplierName", QString::fromUtf16(supplier)},
                {"reference", QString::number(10000 + serial)},
                {"categoryId", QString::fromLatin1(category)},
                {"categoryName", className(QString::fromLatin1(category))},
                {"total", demoAmount(sign * (net + vat))},
                {"vat", demoAmount(sign * vat)},
                {"vatDeductible", demoAmount(sign * vat)},
                {"net", demoAmount(sign * net)},
                {"needsAllocation", !noVat && net + vat >= 2500000},
                {"createdAt", date.startOfDay(Qt::UTC).addSecs(10 * 3600).toString(Qt::ISODate)},
                {"docKind", credit ? "credit" : ""},
            };
            if (dice.below(8) != 0)
                e.insert("original", QJsonObject{{"name", QStringLiteral("invoice-%1.pdf").arg(serial)},
                                                 {"type", "application/pdf"},
                                                 {"size", 48000},
                                                 {"pages", 1}});
            else
                e.insert("missingDoc", true);
            costs.append(e);
        }
    }
    // The law office and the landlord run on costs of their own trades, dated from
    // today and made when their expenses are first read or written.
    for (const char *business : {DemoService::LAW_BUSINESS, DemoService::LANDLORD_BUSINESS})
        tradesUnmade.insert(QLatin1String(business), today);

    server.on("GET", "/api/documents", [this](const RecordedRequest &r) { return documentList(r); });
    server.on("GET", "/api/expenses", [this](const RecordedRequest &r) { return expenseList(r); });
}

namespace {

// Where a document stands in a list newest first: its issue date, or today for a
// draft that has none yet.
QString listedDate(const QJsonObject &document)
{
    const QString date = document.value("issueDate").toString();
    return date.isEmpty() ? isoDate(demoToday()) : date;
}

void placeByDate(QList<QJsonObject> &list, const QJsonObject &document)
{
    const QString date = listedDate(document);
    qsizetype at = 0;
    // The >= walks past documents of the same day, so a new one goes behind them: 3 March placed
    // into 5, 3, 3 and 1 March lands fourth.
    while (at < list.size() && listedDate(list.at(at)) >= date)
        ++at;
    list.insert(at, document);
}

} // namespace

namespace {

const std::array<std::pair<const char *, const char16_t *>, 15> &demoClasses()
{
    static const std::array<std::pair<const char *, const char16_t *>, 15> CLASSES{{
        {"office", u"ציוד משרדי"},
        {"phone", u"טלפון ואינטרנט"},
        {"car", u"רכב ודלק"},
        {"software", u"תוכנה ומנויים"},
        {"meals", u"כיבוד"},
        {"services", u"שירותים מקצועיים"},
        {"accounting", u"הנהלת חשבונות"},
        {"travel", u"נסיעות"},
        {"utilities", u"חשמל ומים"},
        {"rent", u"שכירות"},
        {"subcontractors", u"קבלני משנה"},
        {"fees", u"אגרות ודמי חבר"},
        {"insurance", u"ביטוח"},
        {"taxes", u"ארנונה ומסים"},
        {"maintenance", u"אחזקה ותיקונים"},
    }};
    return CLASSES;
}

} // namespace

const QStringList &DemoDocs::classIds()
{
    static const QStringList IDS = [] {
        QStringList ids;
        for (const auto &[id, name] : demoClasses())
            ids.append(QString::fromLatin1(id));
        return ids;
    }();
    return IDS;
}

// An unknown id comes back as its own name.
QString DemoDocs::className(const QString &categoryId)
{
    for (const auto &[id, name] : demoClasses())
        if (categoryId == QLatin1String(id))
            return QString::fromUtf16(name);
    return categoryId;
}

// Only an issued tax_invoice or proforma can be open. A total of 1,180 with 500 paid and 200
// credited leaves 480; paid and credited beyond the total leaves 0, and for a tax_invoice
// owedBackOf counts the surplus.
qint64 DemoDocs::openOf(const QJsonObject &document)
{
    const QString type = document.value("type").toString();
    if (document.value("status").toString() != u"issued" || (type != u"tax_invoice" && type != u"proforma"))
        return 0;
    return std::max<qint64>(0, demoAgorot(document.value("total")) - demoAgorot(document.value("paidTotal"))
                                   - creditedOf(document));
}

// True for a cancelled tax_receipt that carries cancelDocId, whatever value it holds; one
// cancelled without that field is not counted.
bool DemoDocs::creditedAfterPaid(const QJsonObject &document)
{
    return document.value("type").toString() == u"tax_receipt" && document.value("status").toString() == u"cancelled"
           && document.contains("cancelDocId");
}

// Adds up the credit notes that credit() wrote into related. One in another currency is left out,
// since its amount can't be taken off this total; a currency not given counts as ILS on both
// sides.
qint64 DemoDocs::creditedOf(const QJsonObject &document)
{
    if (!document.contains("related"))
        return 0;
    const QString currency = document.value("currency").toString(QStringLiteral("ILS"));
    qint64 credited = 0;
    for (const QJsonValue &v : document.value("related").toArray()) {
        const QJsonObject r = v.toObject();
        if (r.value("kind").toString() == u"credit" && r.value("type").toString() == u"credit_invoice"
            && r.value("currency").toString(QStringLiteral("ILS")) == currency)
            credited += demoAgorot(r.value("total"));
    }
    return credited;
}

qint64 DemoDocs::creditedOf(const QString &business, const QString &id) const
{
    for (const QJsonObject &d : documentsOf(business)) {
        if (d.value("id").toString() == id)
            return creditedOf(d);
    }
    return 0;
}

// What the invoices a note names can still be credited, together. No value means none of them is
// in the list, while 0 means they are there but used up or not issued. With totals of 1,000 and
// 500 and 300 already credited on the first, the room is 1,200. Each is floored at 0 by itself, so
// one credited past its total takes nothing from another.
std::optional<qint64> DemoDocs::creditRoom(const QString &business, const QJsonObject &note) const
{
    QStringList credited;
    for (const QJsonValue &v : note.value("creditOf").toArray())
        if (const QString id = v.toObject().value("id").toString(); !id.isEmpty() && !credited.contains(id))
            credited.append(id);
    // Fewer than two invoices in creditOf means an ordinary note, and basedOnId decides, as in
    // credit().
    if (credited.size() < 2)
        credited = QStringList{note.value("basedOnId").toString()};
    std::optional<qint64> room;
    for (const QJsonObject &d : documentsOf(business)) {
        if (!credited.contains(d.value("id").toString()))
            continue;
        const qint64 left = d.value("status").toString() == u"issued" ? demoAgorot(d.value("total")) - creditedOf(d) : 0;
        room = room.value_or(0) + std::max<qint64>(0, left);
    }
    return room;
}

// openAmount is a stored result of openOf, renewed only on documents with related, so it has to be
// written again after a change to what was paid or credited.
void DemoDocs::openAgain(QJsonObject &document)
{
    if (!document.contains("related"))
        return;
    const QString type = document.value("type").toString();
    if (type == u"tax_invoice" || type == u"proforma")
        document.insert("openAmount", demoAmount(openOf(document)));
}

void DemoDocs::openAgain(QList<QJsonObject> &list)
{
    for (QJsonObject &d : list)
        if (d.contains("related"))
            openAgain(d);
}

// Records a credit note on the invoices it credits and answers whether one was found. It can be
// called again for the same note: the earlier entry is taken out first, so an issued note is not
// counted twice and one no longer issued disappears from its invoices.
bool DemoDocs::credit(const QString &business, const QJsonObject &note)
{
    const QString base = note.value("basedOnId").toString();
    if (note.value("type").toString() != u"credit_invoice" || base.isEmpty())
        return false;
    const QString id = note.value("id").toString();
    const bool stands = note.value("status").toString() == u"issued";
    // The invoices it credits: the one it is made from, or each a credit note for
    // several names, in its order.
    QStringList credited;
    for (const QJsonValue &v : note.value("creditOf").toArray()) {
        const QString one = v.toObject().value("id").toString();
        if (!one.isEmpty() && !credited.contains(one))
            credited.append(one);
    }
    if (credited.size() < 2)
        credited = QStringList{base};
    // What it takes off each: all of it off the one, else each in turn up to what the
    // invoice's other credit notes leave of its total, the last the rest.
    const auto without = [&id](const QJsonObject &d) {
        QJsonArray related;
        for (const QJsonValue &v : d.value("related").toArray())
            if (v.toObject().value("id").toString() != id)
                related.append(v);
        return related;
    };
    QHash<QString, qint64> shares;
    // Taken without its sign, so the clamp below has an upper bound that is not under 0. A note of
    // 900 on untouched invoices of 500 and 700 gives the first 500 and the second the remaining
    // 400.
    qint64 rest = std::abs(demoAgorot(note.value("total")));
    for (qsizetype i = 0; i < credited.size(); ++i) {
        qint64 room = rest;
        if (i + 1 < credited.size()) {
            for (const QJsonObject &d : documentsOf(business)) {
                if (d.value("id").toString() != credited.at(i))
                    continue;
                QJsonObject others = d;
                // The note's own earlier entry is left out, or recording it again would find its
                // invoice already used up.
                others.insert("related", without(d));
                room = std::clamp<qint64>(demoAgorot(d.value("total")) - creditedOf(others), 0, rest);
            }
        }
        shares.insert(credited.at(i), room);
        rest -= room;
    }
    bool found = false;
    // The shares are settled before the edit begins, because they are read from the very list
    // being changed. changeDocumentsOf then renews openAmount on the invoices touched.
    changeDocumentsOf(business, [&](QList<QJsonObject> &list) {
        for (QJsonObject &d : list) {
            const QString invoice = d.value("id").toString();
            if (!shares.contains(invoice))
                continue;
            found = true;
            QJsonArray related = without(d);
            if (stands)
                related.append(QJsonObject{{"id", id},
                                           {"type", "credit_invoice"},
                                           {"typeName", note.value("typeName")},
                                           {"number", QString::number(note.value("number").toInteger())},
                                           {"date", note.value("issueDate").toString().left(10)},
                                           {"total", demoAmount(shares.value(invoice))},
                                           {"currency", note.value("currency").toString(QStringLiteral("ILS"))},
                                           {"kind", "credit"}});
            if (related.isEmpty()) {
                // openAgain passes over documents without related, so the old openAmount has to go
                // here or it would stay behind.
                d.remove("related");
                d.remove("openAmount");
            } else {
                d.insert("related", related);
            }
        }
    });
    return found;
}

qint64 DemoDocs::inShekels(const QJsonObject &document, qint64 agorot)
{
    if (document.value("currency").toString(QStringLiteral("ILS")) == u"ILS")
        return agorot;
    // 10000 cents at 3.71 become 37100 agorot. A missing, unreadable or non-positive rate counts
    // as 1.
    const double rate = document.value("currencyRate").toString(QStringLiteral("1")).toDouble();
    return qRound64(double(agorot) * (rate > 0 ? rate : 1));
}

// What was paid and credited beyond the total: total 1,000, paid 1,000 and credited 300 gives 300,
// while the same invoice unpaid gives 0. A tax_receipt whose paidTotal is 0 counts as paid in
// full, being its own receipt, and a document not issued counts only when it carries cancelDocId.
qint64 DemoDocs::owedBackOf(const QJsonObject &document)
{
    const QString type = document.value("type").toString();
    if ((type != u"tax_invoice" && type != u"tax_receipt")
        || (document.value("status").toString() != u"issued" && !document.contains("cancelDocId")))
        return 0;
    const qint64 total = demoAgorot(document.value("total"));
    const qint64 paid = demoAgorot(document.value("paidTotal"));
    return std::max<qint64>(0, (paid == 0 && type == u"tax_receipt" ? total : paid) + creditedOf(document) - total);
}

namespace {

// What a receipt took and applied to no document yet, in shekel agorot.
qint64 unappliedOf(const QJsonObject &d)
{
    if (d.value("status").toString() != u"issued" || d.value("type").toString() != u"receipt")
        return 0;
    return DemoDocs::inShekels(d, demoUnapplied(d));
}

} // namespace

// Finds a record through an index of id to place, good for one change count. Even with a fresh
// index the record's own id is compared before it is returned; a fresh index without the id means
// there is no such record, so a miss doesn't rebuild. The pointer leads into the list and must not
// be kept past the next write.
const QJsonObject *DemoDocs::byId(const QList<QJsonObject> &records, IdIndex &index, const QString &id) const
{
    const auto found = [&]() -> const QJsonObject * {
        const qsizetype i = index.at.value(id, -1);
        return i >= 0 && i < records.size() && records.at(i).value("id").toString() == id ? &records.at(i) : nullptr;
    };
    if (index.revision == changes && index.at.size() <= records.size())
        if (const QJsonObject *d = found(); d || !index.at.contains(id))
            return d;
    index.at.clear();
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        index.at.insert(records.at(i).value("id").toString(), i); // the first of an id stays
    index.revision = changes;
    return found();
}

const QJsonObject *DemoDocs::documentById(const QString &id) const
{
    return byId(docs, docIndex, id);
}

const QJsonObject *DemoDocs::expenseById(const QString &id) const
{
    return byId(costs, costIndex, id);
}

// generalTotal sets the money not applied to any document against the debt, and goes below zero
// when there is more of it: 480 open and 600 unapplied gives -120.
QJsonObject DemoDocs::figuresOf(qint64 open, qint64 unapplied)
{
    return QJsonObject{{"openTotal", demoAmount(open)}, {"generalTotal", demoAmount(open - unapplied)}};
}

// One pass over the documents serves all clients. Each amount is turned into shekels before it is
// added, since dollars and shekels can't share a sum. Money owed back counts with unapplied
// receipts, as both stand to the client's credit. A client with neither debt nor credit gets no
// entry.
QHash<QString, QJsonObject> DemoDocs::figuresByClient(const QString &business) const
{
    QHash<QString, std::pair<qint64, qint64>> money;
    for (const QJsonObject &d : documentsOf(business)) {
        const qint64 open = inShekels(d, openOf(d));
        const qint64 unapplied = unappliedOf(d) + inShekels(d, owedBackOf(d));
        if (open == 0 && unapplied == 0)
            continue;
        auto &[owed, free] = money[d.value("clientId").toString()];
        owed += open;
        free += unapplied;
    }
    QHash<QString, QJsonObject> figures;
    for (auto it = money.cbegin(); it != money.cend(); ++it)
        figures.insert(it.key(), figuresOf(it->first, it->second));
    return figures;
}

// Fills in zeros for a client without an entry. It works out every client's figures to give one,
// so for a whole list call figuresByClient once.
QJsonObject DemoDocs::clientFigures(const QString &business, const QString &clientId) const
{
    return figuresByClient(business).value(clientId, figuresOf(0, 0));
}

QJsonObject DemoDocs::withFigures(QJsonObject client, const QJsonObject &figures)
{
    for (auto it = figures.begin(); it != figures.end(); ++it)
        client.insert(it.key(), it.value());
    return client;
}

// The way to read any business's documents. The first business is answered before pending makers
// are looked at, so one registered for it is not run here. The reference leads into the store:
// copy the list before a write that could change or move it.
const QList<QJsonObject> &DemoDocs::documentsOf(const QString &business) const
{
    static const QList<QJsonObject> none;
    if (business == QLatin1String(DemoService::FIRST_BUSINESS))
        return docs;
    // Taken out before it runs: what it makes reads the documents too.
    if (const auto pending = unmade.find(business); pending != unmade.end()) {
        const std::function<void()> make = std::move(*pending);
        unmade.erase(pending);
        make();
    }
    // Looked up after make(), which may just have filled this entry. A business with no list gets
    // the shared empty one, and reading creates no entry.
    const auto found = others.constFind(business);
    return found == others.cend() ? none : *found;
}

// Registering again before the first read replaces the earlier maker. It runs from documentsOf,
// which changeDocumentsOf calls too; put and putMany do not call it, so a maker can fill the list
// with them.
void DemoDocs::makeOnFirstRead(const QString &business, std::function<void()> make)
{
    unmade.insert(business, std::move(make));
}

// For a new document of the first business: it doesn't look for the id, so a document already
// listed has to go through put or it would stand there twice.
void DemoDocs::add(const QJsonObject &document)
{
    ++changes;
    QJsonObject d = document;
    openAgain(d);
    placeByDate(docs, d);
}

// Replaces the document with this id, or places a new one by its date. One whose date changed
// moves behind the others of its new day.
void DemoDocs::put(const QString &business, const QJsonObject &document)
{
    ++changes;
    QList<QJsonObject> &list = business == QLatin1String(DemoService::FIRST_BUSINESS) ? docs : others[business];
    const QString id = document.value("id").toString();
    QJsonObject d = document;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).value("id").toString() != id)
            continue;
        // The credit notes made from it are this list's own record: a copy published
        // again (by the editor's drafts, a cancel) keeps them.
        if (!d.contains("related") && list.at(i).contains("related"))
            d.insert("related", list.at(i).value("related"));
        openAgain(d);
        if (listedDate(list.at(i)) == listedDate(d)) {
            list[i] = d; // the same day: it keeps its place
            return;
        }
        // Taken out before it is placed again, so that one copy remains; the loop ends here
        // because the places behind it have moved up.
        list.removeAt(i);
        break;
    }
    openAgain(d);
    placeByDate(list, d);
}

bool DemoDocs::drop(const QString &business, const QString &id)
{
    ++changes;
    QList<QJsonObject> &list = business == QLatin1String(DemoService::FIRST_BUSINESS) ? docs : others[business];
    return list.removeIf([&id](const QJsonObject &d) { return d.value("id").toString() == id; }) > 0;
}

// newestFirst must already be in that order, or the merged list is not. With 5 and 2 March listed
// and 4 and 2 March coming in, the result is 5, 4, 2, 2, the listed one ahead on the shared day.
// Ids are not compared and openAmount is not renewed, so only new documents belong here.
void DemoDocs::putMany(const QString &business, const QList<QJsonObject> &newestFirst)
{
    ++changes;
    QList<QJsonObject> &list = business == QLatin1String(DemoService::FIRST_BUSINESS) ? docs : others[business];
    // One pass over both lists, each keeping its own order.
    QList<QJsonObject> merged;
    merged.reserve(list.size() + newestFirst.size());
    qsizetype i = 0;
    for (const QJsonObject &d : newestFirst) {
        const QString date = listedDate(d);
        while (i < list.size() && listedDate(list.at(i)) >= date)
            merged.append(list.at(i++));
        merged.append(d);
    }
    while (i < list.size())
        merged.append(list.at(i++));
    list = std::move(merged);
}

void DemoDocs::dropMany(const QString &business, const QSet<QString> &ids)
{
    ++changes;
    QList<QJsonObject> &list = business == QLatin1String(DemoService::FIRST_BUSINESS) ? docs : others[business];
    list.removeIf([&ids](const QJsonObject &d) { return ids.contains(d.value("id").toString()); });
}

// The mirror of putMany: the list runs oldest first, so the test turns to <=. What is passed in
// has to come in that order too.
void DemoDocs::putExpenses(const QString &business, const QList<QJsonObject> &oldestFirst)
{
    changeExpensesOf(business, [&oldestFirst](QList<QJsonObject> &list) {
        QList<QJsonObject> merged;
        merged.reserve(list.size() + oldestFirst.size());
        qsizetype i = 0;
        for (const QJsonObject &x : oldestFirst) {
            const QString date = x.value("date").toString();
            while (i < list.size() && list.at(i).value("date").toString() <= date)
                merged.append(list.at(i++));
            merged.append(x);
        }
        while (i < list.size())
            merged.append(list.at(i++));
        list = std::move(merged);
    });
}

void DemoDocs::dropExpenses(const QString &business, const QSet<QString> &ids)
{
    changeExpensesOf(business, [&ids](QList<QJsonObject> &list) {
        list.removeIf([&ids](const QJsonObject &x) { return ids.contains(x.value("id").toString()); });
    });
}

// The strict > is what the sort requires of a comparison; being stable, it keeps documents of one
// day in the order they had.
void DemoDocs::sortByDate()
{
    ++changes;
    std::stable_sort(docs.begin(), docs.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return listedDate(a) > listedDate(b);
    });
}

// Makes a trade's expenses once, dated from the day install kept rather than the day of the first
// read. insert replaces the whole list, so this has to run before anything is written there;
// changeExpensesOf sees to that.
void DemoDocs::makeTrade(const QString &business) const
{
    const auto pending = tradesUnmade.find(business);
    if (pending == tradesUnmade.end())
        return;
    const QDate day = *pending;
    tradesUnmade.erase(pending);
    otherCosts.insert(business, DemoTradeExpenses::of(business, day));
}

const QList<QJsonObject> &DemoDocs::expensesOf(const QString &business) const
{
    static const QList<QJsonObject> none;
    if (business == QLatin1String(DemoService::FIRST_BUSINESS))
        return costs;
    makeTrade(business);
    const auto it = otherCosts.constFind(business);
    return it == otherCosts.constEnd() ? none : *it;
}

// Use this for edits that reach into stored documents: it raises the change count and renews
// openAmount when edit returns. The order is not restored, so an edit that adds or redates has to
// keep newest first itself.
void DemoDocs::changeDocumentsOf(const QString &business, const std::function<void(QList<QJsonObject> &)> &edit)
{
    (void)documentsOf(business); // what another part makes on the first read is there first
    ++changes;
    QList<QJsonObject> &list = business == QLatin1String(DemoService::FIRST_BUSINESS) ? docs : others[business];
    edit(list);
    openAgain(list);
}

void DemoDocs::changeExpensesOf(const QString &business, const std::function<void(QList<QJsonObject> &)> &edit)
{
    makeTrade(business); // a write before any read lands among them
    ++changes;
    edit(business == QLatin1String(DemoService::FIRST_BUSINESS) ? costs : otherCosts[business]);
}

// Answers a search or one page of the list. A search takes precedence: it ignores the cursor,
// gives the first SEARCH_LIMIT matches and has no next page. Both work on a copy, so filtering by
// client leaves the stored list whole.
ScriptedReply DemoDocs::documentList(const RecordedRequest &request) const
{
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
    QList<QJsonObject> all = documentsOf(*business);
    // A client's page asks for that client's documents only.
    if (const QString client = request.queryItem(QStringLiteral("clientId")); !client.isEmpty())
        all.removeIf([&](const QJsonObject &d) { return d.value("clientId").toString() != client; });
    QJsonArray list;
    const QString q = request.queryItem(QStringLiteral("q")).trimmed().toLower();
    if (!q.isEmpty()) {
        for (const QJsonObject &d : all) {
            QStringList fields{d.value("clientName").toString(), d.value("title").toString(),
                               QString::number(d.value("number").toInt()), d.value("typeName").toString()};
            for (const QJsonValue &item : d.value("items").toArray())
                fields.append(item.toString());
            // Joined by line breaks so that a match can't begin in one field and end in the next;
            // both sides are in lower case.
            if (fields.join(u'\n').toLower().contains(q))
                list.append(d);
            if (list.size() == SEARCH_LIMIT)
                break;
        }
        return ScriptedReply::json(200, QJsonObject{{"documents", list}});
    }
    // The cursor is the position of the next document: "p<n>".
    const QString before = request.queryItem(QStringLiteral("before"));
    int from = 0;
    int size = FIRST_PAGE;
    if (!before.isEmpty()) {
        bool read = false;
        // p50 reads as 50, while p, x50 and p-1 are refused. The position counts in the list as
        // filtered, so an older page has to be asked for with the same clientId.
        from = before.mid(1).toInt(&read);
        if (!before.startsWith(u'p') || !read || from < 0)
            return ScriptedReply::error(400, QStringLiteral("bad_cursor"), QStringLiteral("הבקשה אינה תקינה."));
        const int limit = request.queryItem(QStringLiteral("limit")).toInt();
        size = qBound(1, limit > 0 ? limit : OLDER_PAGE, LIMIT_MOST);
    }
    // p500 in a list of 320 gives from 500 and to 320, so the loop adds nothing and more is false.
    int to = std::min<int>(all.size(), from + size);
    // The first page holds the last twelve months whole (from the first of the month
    // eleven months back), however many documents they are: home works out its
    // twelve months' figures from it alone.
    if (before.isEmpty()) {
        const QDate today = demoToday();
        // On any day of March 2031 this is 2030-04-01.
        const QString window = QDate(today.year(), today.month(), 1).addMonths(-11).toString(Qt::ISODate);
        while (to < all.size() && all.at(to).value("issueDate").toString() >= window)
            ++to;
    }
    for (int i = from; i < to; ++i)
        list.append(all.at(i));
    const bool more = to < all.size();
    return ScriptedReply::json(200, QJsonObject{{"documents", list},
                                                {"more", more},
                                                {"next", more ? QStringLiteral("p%1").arg(to) : QString()}});
}

// There is no paging: the period's expenses all come back, both end days included, and a side left
// out is open.
ScriptedReply DemoDocs::expenseList(const RecordedRequest &request) const
{
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
    const QString from = request.queryItem(QStringLiteral("from"));
    const QString to = request.queryItem(QStringLiteral("to"));
    QList<QJsonObject> within;
    qint64 net = 0, vat = 0;
    for (const QJsonObject &e : expensesOf(*business)) {
        const QString date = e.value("date").toString();
        if ((!from.isEmpty() && date < from) || (!to.isEmpty() && date > to))
            continue;
        within.append(e);
        // Summed in agorot, where no fraction is lost; a supplier's credit has negative amounts
        // and brings the totals down.
        net += demoAgorot(e.value("net"));
        vat += demoAgorot(e.value("vat"));
    }
    // Newest first, as the page lists them.
    QJsonArray newest;
    for (auto it = within.crbegin(); it != within.crend(); ++it)
        newest.append(*it);
    return ScriptedReply::json(200, QJsonObject{{"expenses", newest},
                                                {"totals", QJsonObject{{"net", demoAmount(net)},
                                                                       {"vat", demoAmount(vat)},
                                                                       {"vatClaimed", demoAmount(vat)},
                                                                       {"count", newest.size()}}}});
}
