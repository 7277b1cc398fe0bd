/*
 * Answers the test server's case routes from `cases`, a list of JSON objects held in memory and
 * filled from a seed table with days counted back from the demo's today. `install` seeds first and
 * then registers the handlers, which share that list, the one running clock and the `documents`
 * and `seedDraft` callbacks. Writes change the stored case through `addFee`, `addCosts` and the
 * trust movements, then answer with `reply`. Reads first run `followDocuments`, which stores what
 * issued, cancelled or deleted documents mean for a case, and then `current` and `asOfToday`,
 * which work out fresh figures on a copy. Amounts travel as decimal text.
 */
#include "tests/server/DemoCases.h"
#include "tests/server/DemoAlerts.h"
#include "tests/server/DemoMoney.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoSettle.h"
#include "tests/server/DemoTrust.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Counts back from the demo's own day, not the machine's, and gives ISO text, which also sorts
// correctly as plain text. A negative argument looks ahead: `lawDay(-30)` is thirty days from
// today.
QString lawDay(int daysAgo)
{
    return demoToday().addDays(-daysAgo).toString(Qt::ISODate);
}

// Answer for a request that `businessOf` ties to no business, on the routes that do not pass such
// requests on.
ScriptedReply lawSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("נדרשת התחברות."));
}

// Shared 404 of the case routes, given for an unknown case id and for the trust statement path.
ScriptedReply lawUnknown()
{
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התיק לא נמצא."));
}

// One row of the table that `seed` turns into a case. Amounts are decimal text because the JSON
// carries them so, and the Hebrew fields are UTF-16 literals read with `fromUtf16`.
struct LawSeed
{
    const char *id;
    const char16_t *client;
    const char16_t *name;
    const char16_t *field;
    const char *number;
    // Decides under which key `seed` stores `fee`: `rate`, `retainerAmount`, `totalFee` or, for
    // any other text, `percent`.
    const char *feeKind;
    const char *fee; // the rate, the retainer's monthly amount, the total fee or the percent
    bool active;
    bool trust;
    const char *status;
    // Above zero, the whole of `waiting` is seeded as late too. Both are starting values:
    // `asOfToday` works them out again from the issued documents whenever the case is read.
    qint64 lateDays;
    // VAT included, unlike the net amounts of the time entries. The three open entries of case-1
    // are 1575 + 900 + 675 = 3150 net, which with 18% VAT is 3717.
    const char *unbilled;
    const char *waiting;
    // Open expenses in the client's name, without VAT. Expenses in the office's name are added to
    // `unbilled` by `seed` and must not be counted here.
    const char *costs;
    const char *trustSum;
};

// The office's cases, in the order its list shows them.
const LawSeed LAW_SEEDS[] = {
    {"case-1", u"משה כהן", u"כהן נ׳ עיריית חולון", u"מנהלי", "12345-03-25", "hourly", "450", true, true, "late", 12,
     "3717", "4680", "350", "12000"},
    {"case-2", u"רונית אלמוג", u"ירושת אלמוג", u"צוואות וירושות", "", "milestones", "24000", true, false, "ready", 0,
     "7080", "0", "0", "0"},
    {"case-3", u"נדל״ן הצפון בע״מ", u"ליווי שוטף", u"מסחרי", "", "retainer", "6500", true, false, "", 0, "0", "0", "0",
     "0"},
    {"case-4", u"יעל ברק", u"ברק נ׳ ביטוח ישיר", u"נזיקין", "4521-11-24", "percent", "25", true, true, "", 0, "0", "0",
     "1200", "185000"},
    {"case-5", u"אבי מזרחי", u"גירושין מזרחי", u"משפחה", "33120-06-25", "hourly", "600", true, true, "draft", 0,
     "8496", "0", "0", "8000"},
    {"case-6", u"דוד לוי", u"לוי נ׳ מעסיק לשעבר", u"עבודה", "8890-02-25", "hourly", "400", true, false, "", 0,
     "2360", "1800", "0", "0"},
    {"case-7", u"שרה גולן", u"רכישת דירה ברמת גן", u"מקרקעין", "", "milestones", "18000", true, true, "", 0, "0",
     "5900", "0", "449360"},
    {"case-8", u"חברת אופק טכנולוגיות", u"הסכמי עבודה", u"מסחרי", "", "retainer", "4200", true, false, "", 0, "0",
     "0", "0", "0"},
    {"case-9", u"מיכל שמעוני", u"שמעוני נ׳ שמעוני", u"משפחה", "1207-09-25", "hourly", "550", true, false, "", 0,
     "0", "0", "0", "0"},
    {"case-10", u"יוסף חדד", u"ערעור פלילי", u"פלילי", "5540-01-26", "hourly", "700", true, false, "late", 1, "0",
     "2100", "0", "0"},
    {"case-11", u"אורית נחום", u"נחום נ׳ קבלן", u"נזיקין", "2231-05-25", "percent", "20", true, false, "", 0, "0",
     "0", "480", "0"},
    {"case-12", u"קבוצת רימון", u"פירוק שותפות", u"מסחרי", "7781-12-24", "milestones", "36000", true, false, "", 0,
     "0", "0", "0", "0"},
    {"case-13", u"עמית פרץ", u"פרץ נ׳ רשות המסים", u"מנהלי", "6610-04-25", "hourly", "500", true, false, "", 0,
     "1770", "0", "0", "0"},
    {"case-refuse", u"תמר אשכנזי", u"אשכנזי נ׳ הבנק", u"ליטיגציה", "9912-07-25", "hourly", "480", true, false, "", 0,
     "1132.80", "0", "0", "0"},
    {"case-15", u"נועה קליין", u"צוואה הדדית", u"צוואות וירושות", "", "milestones", "6000", false, false, "", 0, "0",
     "0", "0", "0"},
    {"case-16", u"גיל אברהם", u"אברהם נ׳ חברת הניהול", u"מקרקעין", "3301-08-24", "hourly", "450", false, false, "",
     0, "0", "0", "0", "0"},
    {"case-17", u"ליאור דהן", u"דהן נ׳ דהן", u"משפחה", "4410-03-24", "percent", "15", false, true, "", 0, "0", "0",
     "0", "0"},
    {"case-18", u"חברת גלים שיווק", u"גביית חובות", u"מסחרי", "", "retainer", "3000", false, false, "", 0, "0", "0",
     "0", "0"},
    {"case-19", u"רחל ביטון", u"פיצויי פיטורים", u"עבודה", "1180-10-24", "hourly", "420", false, false, "", 0, "0",
     "0", "0", "0"},
    {"case-20", u"איתן שגיא", u"שגיא נ׳ העירייה", u"מנהלי", "2290-06-24", "hourly", "450", false, false, "", 0, "0",
     "0", "0", "0"},
};

// `amount` is taken as given, not worked out from hours and rate, so a caller must keep them in
// step: 3.5 hours at 450 is 1575. Hours covered by a retainer carry 0 for both rate and amount.
QJsonObject lawTime(const QString &id, int daysAgo, const char *hours, const char *rate, const char *amount,
                      const QString &what, const char *state)
{
    return QJsonObject{{"id", id},     {"date", lawDay(daysAgo)},  {"hours", hours},
                       {"rate", rate}, {"amount", amount},      {"description", what},
                       {"state", state}, {"worker", QStringLiteral("עו״ד שחר")}};
}

// `client` lands under the key `clientName`, which is a boolean here and not the text a case has
// under that key. True puts the expense in `costs` as it is, false joins it to the fee to bill
// with VAT.
QJsonObject lawCost(const QString &id, int daysAgo, const QString &what, const char *amount, bool client,
                 const char *state, const char *voucher = "")
{
    return QJsonObject{{"id", id},          {"kind", "court"}, {"description", what}, {"amount", amount},
                       {"date", lawDay(daysAgo)}, {"clientName", client}, {"state", state}, {"voucher", voucher}};
}

// `amount` carries no minus: the direction is in `sign`. `balance` is what the trust holds after
// the movement, so in a list kept newest first the top row equals the case's `trust`: a deposit of
// 15000, then 3000 out, leaves 12000.
QJsonObject lawMove(const QString &id, const char *kind, int sign, const char *amount, int daysAgo, const QString &party,
                 const char *purpose, const char *balance)
{
    return QJsonObject{{"id", id},     {"kind", kind},       {"sign", sign},        {"amount", amount},
                       {"date", lawDay(daysAgo)}, {"party", party}, {"purpose", purpose}, {"balance", balance}};
}

// `total` and `open` are separate, so a paid document passes "0" for `open`. With `daysAgo` 20 and
// no lateness the due day is `lawDay(-10)`, ten days ahead; when `lateDays` is given it alone sets
// the due day.
QJsonObject lawDoc(const QString &id, const char *type, const QString &typeName, const char *number, int daysAgo,
                const char *status, const char *total, const char *open, qint64 lateDays = 0)
{
    // Due thirty days after it was issued, or as many days ago as it is late.
    const QString due = lateDays > 0 ? lawDay(int(lateDays)) : lawDay(daysAgo - 30);
    return QJsonObject{{"id", id},       {"type", type},     {"typeName", typeName},
                       {"number", number}, {"date", lawDay(daysAgo)}, {"status", status},
                       {"total", total}, {"open", open},     {"lateDays", lateDays}, {"dueDate", due}};
}

QJsonObject lawStep(const QString &id, const QString &title, const char *pct, const char *amount, const char *state)
{
    QJsonObject o{{"id", id}, {"title", title}, {"amount", amount}, {"state", state}};
    // A step priced by amount alone has no `pct` key at all, rather than an empty one.
    if (*pct)
        o.insert("pct", pct);
    return o;
}

// What a paid document of the office's took, by transfer on its day; the companies
// among its clients withheld 5% of the fee before VAT at source, which the receipt
// records on a row of its own.
QJsonArray seededPayments(const QJsonObject &doc, qint64 paid)
{
    // Agorot, keyed by document id. For d-c3, 7670 with VAT is 6500 before it, and 5% of that is
    // 325, held as 32500.
    static const QHash<QString, qint64> WITHHELD{{QStringLiteral("d-c2"), 30000}, {QStringLiteral("d-c3"), 32500},
                                                 {QStringLiteral("d-c8"), 21000}};
    // An id that is not in the table gives 0, and the minimum keeps the withheld part from
    // exceeding what was paid. Both rows therefore add up to `paid`, and a payment of 0 gives no
    // rows.
    const qint64 withheld = std::min(paid, WITHHELD.value(doc.value("id").toString()));
    const QString day = doc.value("date").toString();
    QJsonArray rows;
    if (paid - withheld > 0)
        rows.append(QJsonObject{{"methodKey", "transfer"}, {"methodName", QStringLiteral("העברה בנקאית")},
                                {"amount", demoAmount(paid - withheld)}, {"paidDate", day}, {"lineNo", 1}});
    // Numbered by the rows already there: 2 after a transfer, 1 when the withheld sum is the whole
    // payment.
    if (withheld > 0)
        rows.append(QJsonObject{{"methodKey", DEMO_WITHHOLDING_METHOD}, {"methodName", demoWithholdingName()},
                                {"amount", demoAmount(withheld)}, {"paidDate", day}, {"lineNo", rows.size() + 1}});
    return rows;
}

// What sets one case apart: its hours, costs, money, documents and files.
void lawFill(QJsonObject &c)
{
    // Called after the common fields are in place, so an insert here replaces the seed's value, as
    // with `hoursUsed` in case-3 and `unbilled` in case-5. A case without a branch keeps the
    // common fields alone.
    const QString id = c.value("id").toString();
    if (id == u"case-1") {
        // The three open entries make the seeded `unbilled`. The fourth is already billed and
        // stands outside it.
        c.insert("time", QJsonArray{lawTime("t-1", 2, "3.5", "450", "1575", QStringLiteral("הכנת כתב תשובה"), "open"),
                                    lawTime("t-2", 5, "2", "450", "900", QStringLiteral("פגישה עם הלקוח"), "open"),
                                    lawTime("t-3", 9, "1.5", "450", "675", QStringLiteral("עיון בתיק"), "open"),
                                    lawTime("t-4", 40, "4", "450", "1800", QStringLiteral("דיון מקדמי"), "billed")});
        // The first is the 350 in the seed's `costs`. The second is in the office's name and still
        // open, so `seed` adds it to the fee with VAT: 120 becomes 141.60.
        c.insert("expenses", QJsonArray{lawCost("x-1", 6, QStringLiteral("אגרת פתיחת תיק"), "350", true, "open", "88213"),
                                        lawCost("x-2", 12, QStringLiteral("שליחויות"), "120", false, "open")});
        c.insert("trustMoves", QJsonArray{lawMove("m-2", "fee", -1, "3000", 10, QStringLiteral("בית המשפט"), "fees", "12000"),
                                          lawMove("m-1", "deposit", 1, "15000", 30, QStringLiteral("משה כהן"), "fees", "15000")});
        // Splits the trust money by purpose. The parts must add up to the case's `trust`, since
        // later movements change both by the same amount.
        c.insert("trustBy", QJsonObject{{"fees", "12000"}});
        c.insert("documents", QJsonArray{lawDoc("d-c1", "tax_invoice", QStringLiteral("חשבונית מס"), "20041", 42, "issued",
                                             "4680", "4680", 12)});
        c.insert("conflicts", QJsonArray{QJsonObject{{"kind", "opposing_client"}, {"name", QStringLiteral("עיריית חולון")}}});
        // Thirty days ahead, by the negative count.
        c.insert("linkUntil", lawDay(-30));
        c.insert("court", QStringLiteral("בית המשפט המחוזי בתל אביב"));
        c.insert("opposing", QStringLiteral("עיריית חולון"));
    } else if (id == u"case-2") {
        // Shares of the total fee of 24000: 25% is 6000 and 50% is 12000. The step that is ready,
        // 6000 net, is the 7080 in the seed's `unbilled`.
        c.insert("milestones", QJsonArray{lawStep("s-1", QStringLiteral("חתימה על הסכם"), "25", "6000", "paid"),
                                          lawStep("s-2", QStringLiteral("הגשת הבקשה לצו ירושה"), "25", "6000", "ready"),
                                          lawStep("s-3", QStringLiteral("קבלת הצו"), "50", "12000", "future")});
        c.insert("documents", QJsonArray{lawDoc("d-c2", "tax_receipt", QStringLiteral("חשבונית מס קבלה"), "20012", 60,
                                             "issued", "7080", "0")});
    } else if (id == u"case-3") {
        // Last month's retainer, paid less the tax the company withheld at source.
        c.insert("documents", QJsonArray{lawDoc("d-c3", "tax_receipt", QStringLiteral("חשבונית מס קבלה"), "20013", 35,
                                             "issued", "7670", "0")});
        // The hours used are the sum of the two entries below, 2 + 6.5 = 8.5, and must change with
        // them.
        c.insert("retainerHours", "10");
        c.insert("hoursUsed", "8.5");
        c.insert("rate", "550");
        // The state `bank` keeps these hours out of `hoursOpen`, which counts entries in the state
        // `open`, and their zero amounts add nothing to bill.
        c.insert("time", QJsonArray{lawTime("t-31", 3, "2", "0", "0", QStringLiteral("ייעוץ שוטף"), "bank"),
                                    lawTime("t-32", 8, "6.5", "0", "0", QStringLiteral("בדיקת חוזים"), "bank")});
    } else if (id == u"case-4") {
        c.insert("percentMin", "15000");
        c.insert("expenses", QJsonArray{lawCost("x-41", 20, QStringLiteral("חוות דעת שמאי"), "1200", true, "open")});
        c.insert("trustMoves", QJsonArray{lawMove("m-41", "deposit", 1, "185000", 4, QStringLiteral("ביטוח ישיר"),
                                               "compensation", "185000")});
        c.insert("trustBy", QJsonObject{{"compensation", "185000"}});
        c.insert("files", QJsonArray{QJsonObject{{"id", "f-report"}, {"name", QStringLiteral("דו״ח התחשבנות ברק.pdf")},
                                                 {"contentType", "application/pdf"}, {"size", 48213}},
                                     QJsonObject{{"id", "f-agreement"}, {"name", QStringLiteral("הסכם שכר טרחה.pdf")},
                                                 {"contentType", "application/pdf"}, {"size", 120400}}});
    } else if (id == u"case-5") {
        // Both entries are on the case's draft invoice: held by it, nothing left to bill.
        QJsonObject onDraft[] = {lawTime("t-51", 1, "4", "600", "2400", QStringLiteral("הכנת הסכם ממון"), "draft"),
                                 lawTime("t-52", 4, "8", "600", "4800", QStringLiteral("גישור"), "draft")};
        // `docId` is the link everything else follows: `setSeedDraft` adds up these entries for
        // the draft's line, and `followDocuments` frees them if the draft is deleted.
        for (QJsonObject &t : onDraft)
            t.insert("docId", "d-c5");
        c.insert("time", QJsonArray{onDraft[0], onDraft[1]});
        // Replaces the seed's 8496, which is now the draft's total: 2400 + 4800 = 7200 net, plus
        // 18%.
        c.insert("unbilled", "0");
        c.insert("documents", QJsonArray{lawDoc("d-c5", "tax_invoice", QStringLiteral("חשבונית מס"), "", 0, "draft", "8496",
                                             "8496")});
        c.insert("trustMoves", QJsonArray{lawMove("m-51", "deposit", 1, "8000", 20, QStringLiteral("אבי מזרחי"), "deal",
                                               "8000")});
        c.insert("trustBy", QJsonObject{{"deal", "8000"}});
        c.insert("conflicts", QJsonArray{QJsonObject{{"kind", "opposing_case"}, {"caseName", QStringLiteral("שמעוני נ׳ שמעוני")}}});
    } else if (id == u"case-6") {
        // 1200 + 800 = 2000 net, or 2360 with VAT, the seed's `unbilled`. The clock started by
        // `seed` also runs on this case and adds an entry when it stops.
        c.insert("time", QJsonArray{lawTime("t-61", 3, "3", "400", "1200", QStringLiteral("הכנת כתב תביעה"), "open"),
                                    lawTime("t-62", 6, "2", "400", "800", QStringLiteral("פגישה עם הלקוח"), "open")});
        c.insert("documents", QJsonArray{lawDoc("d-c6", "tax_invoice", QStringLiteral("חשבונית מס"), "20043", 20, "issued",
                                             "1800", "1800")});
    } else if (id == u"case-13") {
        c.insert("time", QJsonArray{lawTime("t-131", 4, "3", "500", "1500", QStringLiteral("הכנת השגה"), "open")});
    } else if (id == u"case-10") {
        c.insert("documents", QJsonArray{lawDoc("d-c10", "tax_invoice", QStringLiteral("חשבונית מס"), "20042", 31,
                                             "issued", "2100", "2100", 1)});
    } else if (id == u"case-7") {
        // The first milestone's demand waits for its payment.
        c.insert("documents", QJsonArray{lawDoc("d-c7", "proforma", QStringLiteral("חשבון עסקה"), "3005", 14, "issued",
                                             "5900", "5900")});
        // Steps by amount, with no percentage; 5000 + 8000 + 5000 makes the total fee of 18000.
        c.insert("milestones", QJsonArray{lawStep("s-71", QStringLiteral("בדיקת נסח ומשא ומתן"), "", "5000", "billed"),
                                          lawStep("s-72", QStringLiteral("חתימת חוזה"), "", "8000", "draft"),
                                          lawStep("s-73", QStringLiteral("רישום בטאבו"), "", "5000", "future")});
        // Paid from the trust, hence not open and not in `costs`. The matching movement below
        // takes the same 640: 450000 - 640 = 449360.
        c.insert("expenses", QJsonArray{lawCost("x-71", 15, QStringLiteral("אגרת רישום בטאבו"), "640", true, "trust")});
        c.insert("trustMoves", QJsonArray{lawMove("m-72", "fee", -1, "640", 15, QStringLiteral("רשם המקרקעין"), "fees",
                                               "449360"),
                                          lawMove("m-71", "deposit", 1, "450000", 25, QStringLiteral("שרה גולן"), "deal",
                                               "450000")});
        c.insert("trustBy", QJsonObject{{"fees", "0"}, {"deal", "449360"}});
    } else if (id == u"case-11") {
        c.insert("expenses", QJsonArray{lawCost("x-111", 30, QStringLiteral("אגרת תביעה"), "480", true, "open")});
    } else if (id == u"case-8") {
        c.insert("documents", QJsonArray{lawDoc("d-c8", "tax_receipt", QStringLiteral("חשבונית מס קבלה"), "20014", 5,
                                             "issued", "4956", "0")});
    } else if (id == u"case-refuse") {
        // 960 net is the 1132.80 in the seed's `unbilled`. `caseRoute` refuses to close this case
        // because of open hours, so the entry must stay open for that answer to make sense.
        c.insert("time", QJsonArray{lawTime("t-141", 2, "2", "480", "960", QStringLiteral("טיוטת תביעה"), "open")});
    }
}

} // namespace

// Gives the issued documents stored on the cases as the rows a documents list needs, taking the
// client from the case. It reads `cases` as they stand and does not consult the `documents`
// callback.
QList<QJsonObject> DemoCases::issuedDocuments() const
{
    QList<QJsonObject> out;
    for (const QJsonObject &c : cases) {
        for (const QJsonValue &v : c.value("documents").toArray()) {
            const QJsonObject d = v.toObject();
            if (d.value("status").toString() != u"issued")
                continue;
            // Read as whole shekels: `toLongLong` gives 0 for a text with a decimal point, so
            // document totals in the seed must have none.
            const qint64 total = d.value("total").toString().toLongLong();
            const qint64 open = d.value("open").toString().toLongLong();
            // A tax document's total holds 18 % VAT; the office's demands hold none. The
            // home screen's and the reports' figures before VAT read the subtotal.
            const QString type = d.value("type").toString();
            const bool taxed = type == u"tax_invoice" || type == u"tax_receipt";
            // Agorot, net of VAT. Adding 59, half of 118, before the integer division rounds to
            // the nearest: 4680 gives 46800059 / 118 = 396610, or 3966.10. VAT is then the rest of
            // the total, 713.90, so the two add up exactly.
            const qint64 subtotalAgorot = taxed ? (total * 10000 + 59) / 118 : total * 100;
            QJsonObject issued{{"id", d.value("id")},
                               {"type", d.value("type")},
                               {"typeName", d.value("typeName")},
                               {"status", "issued"},
                               {"number", d.value("number").toString().toLongLong()},
                               {"issueDate", d.value("date")},
                               {"clientId", c.value("clientId")},
                               {"clientName", c.value("clientName")},
                               {"currency", "ILS"},
                               {"total", d.value("total")},
                               {"subtotal", demoAmount(subtotalAgorot)},
                               {"vatTotal", demoAmount(total * 100 - subtotalAgorot)},
                               {"paidTotal", QString::number(total - open)},
                               {"dueDate", d.value("dueDate")}};
            // Payments belong to documents that record money received. Shekels are turned into
            // agorot here: d-c2, with 7080 paid, yields a transfer of 6780 and a withheld row of
            // 300.
            if (type == u"tax_receipt" || type == u"receipt")
                issued.insert("payments", seededPayments(d, (total - open) * 100));
            out.append(issued);
        }
    }
    return out;
}

// Must run before `setSeedDraft`, which walks the cases seeded here. The handlers capture `this`,
// so this object has to outlive the server's use of them. A handler that returns `nullopt` leaves
// the request to others.
void DemoCases::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    seed();
    // `businessOf` gives an optional, and an empty one equals no business, so a signed-out request
    // is passed on here just like one for another business.
    server.also("GET", "/api/cases", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (businessOf(r) != QLatin1String(LAW_BUSINESS))
            return std::nullopt;
        // First, because `page` is const and can only show what is stored; deleted drafts and
        // money that left the trust have to be written to the cases before it runs.
        followDocuments();
        return ScriptedReply::json(200, page());
    });
    // Suggests cases to open for clients the business already has documents for. The first demo
    // business gets a list; another signed-in business gets an empty one, still with status 200.
    server.on("GET", "/api/cases/suggest", [this](const RecordedRequest &r) {
        const auto business = businessOf(r);
        if (!business)
            return lawSignedOut();
        QJsonArray list;
        if (*business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            const char16_t *names[] = {u"משרד עו״ד לוי ושות׳", u"אלון ברגר", u"מאיה טל", u"חן שלום",
                                       u"רועי אשר", u"ענבל דור", u"שי כרמי"};
            // Each row is derived from its index, which must stay within `names`. For `i` = 1:
            // client c-demo-9, one document, receipts, a total of 2400, a retainer. For `i` = 2
            // the case name is empty, to show a suggestion without one, and the fee kind is
            // milestones.
            for (int i = 0; i < 7; ++i) {
                list.append(QJsonObject{{"clientId", QStringLiteral("c-demo-%1").arg(8 + i)},
                                        {"clientName", QString::fromUtf16(names[i])},
                                        {"caseName", i % 3 == 2 ? QString() : QStringLiteral("ייעוץ משפטי")},
                                        {"docs", i == 1 ? 1 : 2 + i},
                                        {"kind", i % 2 ? "receipts" : "invoices"},
                                        {"total", QString::number(1200 * (i + 1))},
                                        {"feeKind", i % 3 == 0 ? "hourly" : (i % 3 == 1 ? "retainer" : "milestones")},
                                        {"rate", "450"}});
            }
        }
        return ScriptedReply::json(200, QJsonObject{{"suggestions", list}});
    });
    // Takes every method under the path; `caseRoute` tells them apart and returns `nullopt` for
    // what it does not know.
    server.also("*", "/api/cases/*", [this](const RecordedRequest &r) { return caseRoute(r); });
    // `stoppedAt` is optional. Missing or blank, it becomes an empty text, which `stop` reads as
    // now.
    server.on("POST", "/api/case-timer/stop", [this](const RecordedRequest &r) {
        return businessOf(r) ? stop(r.json().value("stoppedAt").toString().trimmed()) : lawSignedOut();
    });
    server.on("POST", "/api/case-timer/keep", [this](const RecordedRequest &r) {
        if (!businessOf(r))
            return lawSignedOut();
        // Records that the user confirmed the clock is still wanted, without touching its start.
        // The time is set before `timerJson` is built so the answer already shows it as
        // `checkedAt`.
        timerChecked = demoNow().toString(Qt::ISODate);
        const QJsonObject t = timerJson();
        return ScriptedReply::json(200, t.isEmpty() ? QJsonObject() : QJsonObject{{"timer", t}});
    });
    // The three delete routes share `removeEntry`: the prefix is cut off the path to get the
    // entry's id, and the last argument names the array on the case that holds it.
    server.also("DELETE", "/api/case-time/*",
                [this](const RecordedRequest &r) { return removeEntry(r, "/api/case-time/", "time"); });
    server.also("DELETE", "/api/case-expenses/*",
                [this](const RecordedRequest &r) { return removeEntry(r, "/api/case-expenses/", "expenses"); });
    server.also("DELETE", "/api/case-trust/*",
                [this](const RecordedRequest &r) { return removeEntry(r, "/api/case-trust/", "trustMoves"); });
    server.on("POST", "/api/case-milestones/*", [this](const RecordedRequest &r) { return reach(r); });
    installWork(server);
    server.also("GET", "/api/case-files/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (businessOf(r) != QLatin1String(LAW_BUSINESS))
            return std::nullopt;
        const QString id = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/case-files/"))));
        // The id must be listed on some case, but the bytes do not depend on it: every listed file
        // is answered with the same PDF.
        if (holderOf("files", id) < 0)
            return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הקובץ לא נמצא."));
        return pdf();
    });
    // The case form's routes (DemoCaseForm.cpp), then client money's (DemoTrust.h),
    // over the same cases.
    installForm(server);
    // Gives the other parts a case as it reads now, with its documents' present state, rather than
    // the stored object.
    const auto read = [this](const QJsonObject &c) { return current(c); };
    const auto trust = std::make_shared<DemoTrust>();
    // `seedDraft` is looked up when a draft is made, not now: it may be set after `install`, or
    // not at all, and then the draft is simply not handed on.
    trust->seedDraft = [this](const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                              const QJsonArray &payments) {
        if (seedDraft)
            seedDraft(business, doc, lines, payments);
    };
    trust->install(server, businessOf, cases, read, QString::fromLatin1(LAW_BUSINESS));
    std::make_shared<DemoSettle>()->install(server, businessOf, cases, read, QString::fromLatin1(LAW_BUSINESS),
                                            [this](const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                                   const QJsonArray &payments) {
                                                if (seedDraft)
                                                    seedDraft(business, doc, lines, payments);
                                            });
    // Asked first, whichever part then answers: the cases follow their documents.
    for (const char *path : {"/api/cases/*", "/api/case-trust/*"}) {
        // Returning `nullopt` in every case makes this a step before the real handler and not an
        // answer. It is registered last, after the parts it has to precede. The plain list route
        // is outside these patterns and calls `followDocuments` itself.
        server.also("*", path, [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (businessOf(r) == QLatin1String(LAW_BUSINESS))
                followDocuments();
            return std::nullopt;
        });
    }
}

// Fills `cases` in table order and starts the clock. A case is completed by `lawFill` before it is
// appended, while its office expenses are added after, because `addFee` works by index on the
// stored list.
void DemoCases::seed()
{
    for (const LawSeed &s : LAW_SEEDS) {
        QJsonObject c;
        c.insert(QLatin1String("id"), s.id);
        // Derived from the case id, for instance c-law-case-1, so each case has a client of its
        // own.
        c.insert(QLatin1String("clientId"), QString(QStringLiteral("c-law-") + QString::fromLatin1(s.id)));
        c.insert(QLatin1String("clientName"), QString::fromUtf16(s.client));
        c.insert(QLatin1String("name"), QString::fromUtf16(s.name));
        c.insert(QLatin1String("field"), QString::fromUtf16(s.field));
        c.insert(QLatin1String("caseNumber"), s.number);
        c.insert(QLatin1String("feeKind"), s.feeKind);
        c.insert(QLatin1String("active"), s.active);
        c.insert(QLatin1String("trustOn"), s.trust);
        c.insert(QLatin1String("status"), s.status);
        c.insert(QLatin1String("lateDays"), s.lateDays);
        c.insert(QLatin1String("unbilled"), s.unbilled);
        c.insert(QLatin1String("waiting"), s.waiting);
        // Late money is all of what waits or nothing: 4680 for case-1, "0" for case-6, whose 1800
        // is not yet due.
        c.insert(QLatin1String("late"), s.lateDays > 0 ? s.waiting : "0");
        c.insert(QLatin1String("costs"), s.costs);
        c.insert(QLatin1String("trust"), s.trustSum);
        c.insert(QLatin1String("hoursUsed"), "0");
        c.insert(QLatin1String("unitMinutes"), 6);
        const QString kind = QString::fromLatin1(s.feeKind);
        // Stores the fee under the one key its kind uses. The other keys stay absent, which code
        // reading `rate` sees as 0.
        if (kind == u"hourly")
            c.insert("rate", s.fee);
        else if (kind == u"retainer")
            c.insert("retainerAmount", s.fee);
        else if (kind == u"milestones")
            c.insert("totalFee", s.fee);
        else
            c.insert("percent", s.fee);
        // The case is not in the list yet, so the size is its own index and each closed case gets
        // a different day: case-15, at index 14, closed 74 days ago, the next one 75.
        if (!s.active)
            c.insert("closedOn", lawDay(60 + int(cases.size())));
        lawFill(c);
        cases.append(c);
        // Open costs in the office's name join the fee to bill, with VAT.
        for (const QJsonValue &v : c.value("expenses").toArray()) {
            const QJsonObject x = v.toObject();
            // Open expenses in the client's name are already in the seed's `costs`, so they are
            // skipped. For case-1 the 141.60 brings `unbilled` from 3717 to 3858.60.
            if (!x.value("clientName").toBool() && x.value("state").toString() == u"open")
                addFee(int(cases.size()) - 1, x.value("amount").toString().toDouble());
        }
    }
    // The start is 10650 seconds back, two hours, 57 minutes and 30 seconds, which is 150 seconds
    // short of three hours. Both clock fields belong together: `timerStarted` means nothing
    // without a case in `timerCase`.
    timerCase = QStringLiteral("case-6");
    // Started so long before the demo opens that its check-in comes within minutes.
    timerStarted = demoNow().addSecs(-(3 * 3600 - 150)).toString(Qt::ISODate);
}

// Moves the case's fee to bill by a net amount, positive or negative, adding VAT here. Callers
// must pass net: an amount that already holds VAT would be taxed twice. At a rate of 0.18, 120
// adds 141.60.
void DemoCases::addFee(int i, double net)
{
    const double rate = QString::fromLatin1(DemoDrafts::VAT_RATE).toDouble();
    const double gross = std::round(net * (1 + rate) * 100) / 100;
    // Stops at zero, so taking away more than is there leaves nothing to bill and not a negative
    // sum.
    const double unbilled = std::max(0.0, cases[i].value("unbilled").toString().toDouble() + gross);
    cases[i].insert("unbilled", QString::number(unbilled, 'f', 2));
}

// The counterpart of `addFee` for expenses in the client's name: the same floor at zero, but no
// VAT, since these are claimed at their own amount.
void DemoCases::addCosts(int i, double amount)
{
    const double costs = std::max(0.0, cases[i].value("costs").toString().toDouble() + amount);
    cases[i].insert("costs", QString::number(costs, 'f', 2));
}

// Keeps the callback and at once hands it each draft the cases start with. An empty callback just
// switches handing on off.
void DemoCases::setSeedDraft(SeedDraft seed)
{
    seedDraft = std::move(seed);
    if (!seedDraft)
        return;
    // The drafts the cases start with are the office's own: they open in the editor.
    const QString office = QString::fromLatin1(LAW_BUSINESS);
    for (const QJsonObject &c : cases) {
        for (const QJsonValue &v : c.value("documents").toArray()) {
            const QJsonObject d = v.toObject();
            if (d.value("status").toString() != u"draft")
                continue;
            // The draft's line is rebuilt from the time entries whose `docId` names it. For d-c5
            // that is 4 + 8 = 12 hours and 2400 + 4800 = 7200 net.
            double hours = 0;
            double net = 0;
            for (const QJsonValue &t : c.value("time").toArray()) {
                // An entry without `docId` gives an undefined value here, which does not equal the
                // document's id, so unbilled work stays out.
                if (t.toObject().value("docId") == d.value("id")) {
                    hours += t.toObject().value("hours").toString().toDouble();
                    net += t.toObject().value("amount").toString().toDouble();
                }
            }
            const QJsonObject doc{{"id", d.value("id")}, {"type", d.value("type")}, {"status", "draft"},
                                  {"clientId", c.value("clientId")}, {"clientName", c.value("clientName")},
                                  {"currency", "ILS"}, {"currencyRate", "1"}, {"lang", "he"},
                                  {"title", c.value("name")}, {"notes", ""}, {"issueDate", d.value("date")}};
            // One line for all the work, with quantity 1 and the net sum as its price; VAT comes
            // from `vatKind`. The `g` format prints 12 hours as 12, and 8.5 as 8.5.
            const QJsonArray lines{QJsonObject{{"description", QStringLiteral("שכר טרחה (%1 שעות)").arg(QString::number(hours, 'g', 6))},
                                               {"quantity", 1}, {"unitPrice", QString::number(net, 'f', 2)},
                                               {"discountPct", 0}, {"vatKind", "standard"}}};
            seedDraft(office, doc, lines, {});
        }
    }
}

// Position of a case in `cases`, or -1. Callers must test for -1 before indexing.
int DemoCases::indexOf(const QString &caseId) const
{
    for (int i = 0; i < cases.size(); ++i) {
        if (cases[i].value("id").toString() == caseId)
            return i;
    }
    return -1;
}

// Finds which case holds an entry when the route names the entry alone. `key` is the array to
// search, such as `time` or `files`; the first case with that id wins, and -1 means none.
int DemoCases::holderOf(const char *key, const QString &entryId) const
{
    for (int i = 0; i < cases.size(); ++i) {
        for (const QJsonValue &v : cases[i].value(QLatin1String(key)).toArray()) {
            if (v.toObject().value("id").toString() == entryId)
                return i;
        }
    }
    return -1;
}

// An empty object stands for no running clock, and also for a clock whose case cannot be found.
// Callers test `isEmpty` and then leave `timer` out of their answer.
QJsonObject DemoCases::timerJson() const
{
    const int i = timerCase ? indexOf(*timerCase) : -1;
    if (i < 0)
        return {};
    return QJsonObject{{"caseId", *timerCase},
                       {"caseName", cases[i].value("name")},
                       {"clientName", cases[i].value("clientName")},
                       {"startedAt", timerStarted},
                       {"checkedAt", timerChecked},
                       {"unitMinutes", 6}};
}

// Works on its own copy and returns it, so the stored case is not changed and the figures are
// right again tomorrow: case-1, late by 12 days today, reads 13 then. It trusts the document rows
// it is given, so `current` refreshes those first.
QJsonObject DemoCases::asOfToday(QJsonObject c)
{
    // What the case waits for and how late it is follow its issued documents and the day.
    const QDate today = demoToday();
    double waiting = 0;
    double late = 0;
    qint64 lateDays = 0;
    QJsonArray docs = c.value("documents").toArray();
    for (int k = 0; k < docs.size(); ++k) {
        QJsonObject d = docs[k].toObject();
        if (d.value("status").toString() != u"issued")
            continue;
        const double open = d.value("open").toString().toDouble();
        const QDate due = QDate::fromString(d.value("dueDate").toString(), Qt::ISODate);
        // A paid document or an unreadable due date is not late. A due date still ahead gives a
        // negative count, which the maximum turns into 0, and one due today is 0 days late as
        // well.
        const qint64 days = open > 0 && due.isValid() ? std::max<qint64>(0, due.daysTo(today)) : 0;
        d.insert("lateDays", days);
        docs[k] = d;
        waiting += open;
        if (days > 0)
            late += open;
        // The case is as late as its most overdue document.
        lateDays = std::max(lateDays, days);
    }
    c.insert("documents", docs);
    // The hours still to bill: those no document has taken yet.
    double hoursOpen = 0;
    for (const QJsonValue &v : c.value("time").toArray()) {
        const QJsonObject t = v.toObject();
        // An entry that a document has taken is out even if its stored state still says `open`.
        // For case-1 this leaves 3.5 + 2 + 1.5 = 7.0 hours.
        if (t.value("state").toString() == u"open" && t.value("docId").toString().isEmpty())
            hoursOpen += t.value("hours").toString().toDouble();
    }
    c.insert("hoursOpen", QString::number(hoursOpen, 'f', 1));
    c.insert("waiting", QString::number(waiting, 'f', 2));
    c.insert("late", QString::number(late, 'f', 2));
    c.insert("lateDays", lateDays);
    // Being late outranks any other status in what is shown. Once nothing is late, just the status
    // `late` is cleared; `ready` and `draft` stay.
    if (lateDays > 0)
        c.insert("status", "late");
    else if (c.value("status").toString() == u"late")
        c.insert("status", "");
    return c;
}

// Writes to the stored cases what has happened to their documents since the last request. It must
// run before a case is read or changed, and may run any number of times: each effect leaves a mark
// that keeps it from being applied again.
void DemoCases::followDocuments()
{
    // Without the callback `held` returns empty books, and every stored draft would then look
    // deleted.
    if (!documents)
        return;
    const Held books = held();
    for (int i = 0; i < cases.size(); ++i) {
        QJsonArray kept;
        QSet<QString> gone;
        for (const QJsonValue &v : cases[i].value("documents").toArray()) {
            const QString id = v.toObject().value("id").toString();
            // Missing from the books counts as deleted for a draft alone. An issued document stays
            // on its case even when the books do not list it.
            if (v.toObject().value("status").toString() == u"draft" && !books.byId.contains(id))
                gone.insert(id);
            else
                kept.append(v);
        }
        // Both run before the test below, because a document issued or cancelled calls for work
        // even when no draft was deleted.
        postIssued(i, books, gone);
        giveBackUndone(i, books);
        if (gone.isEmpty())
            continue;
        // After this the case no longer names the deleted drafts, so they will not be in `gone`
        // again. Everything their deletion undoes must therefore happen in this same pass.
        cases[i].insert("documents", kept);
        for (const char *key : {"time", "milestones", "expenses"}) {
            QJsonArray entries = cases[i].value(QLatin1String(key)).toArray();
            for (int k = 0; k < entries.size(); ++k) {
                QJsonObject o = entries[k].toObject();
                if (!gone.contains(o.value("docId").toString()))
                    continue;
                // Cutting the link lets another bill take the entry, and brings its hours back
                // into `hoursOpen`.
                o.remove("docId");
                // An offset's draft gave back the fee it took with the offset itself.
                const bool byOffset = o.take("byOffset").toBool();
                // With the offset's fee already put back by `postIssued` from the movement's
                // amount, 0 keeps it from being counted twice while the entry's state is still
                // reset.
                const double amount = byOffset ? 0 : o.value("amount").toString().toDouble();
                // A milestone goes back to `ready`, as it was reached before it was billed; other
                // entries go back to `open`. The amount returns where it came from: client
                // expenses to `costs`, the rest to the fee with VAT.
                if (qstrcmp(key, "milestones") == 0) {
                    o.insert("state", "ready");
                    addFee(i, amount);
                } else if (qstrcmp(key, "expenses") == 0 && o.value("clientName").toBool()) {
                    o.insert("state", "open");
                    addCosts(i, amount);
                } else {
                    o.insert("state", "open");
                    addFee(i, amount);
                }
                // JSON arrays and objects are copied out by value, so the changed entry, and then
                // the whole array, must be put back.
                entries[k] = o;
            }
            cases[i].insert(QLatin1String(key), entries);
        }
    }
}

// Settles the trust movements that wait for a document. They fall into three groups: already
// posted, still waiting, and those whose draft is in `gone`, which are dropped. A waiting one is
// posted once its document is found issued.
void DemoCases::postIssued(int i, const Held &books, const QSet<QString> &gone)
{
    QJsonObject &c = cases[i];
    QJsonArray moves = c.value("trustMoves").toArray();
    QJsonArray waiting;
    QJsonArray kept;
    for (const QJsonValue &v : moves) {
        const QJsonObject mv = v.toObject();
        if (!mv.value("pending").toBool()) {
            kept.append(v);
        } else if (!gone.contains(mv.value("docId").toString())) {
            waiting.append(v);
        } else if (mv.value("kind").toString() == u"offset" && !mv.value("settled").toBool()
                   && !mv.value("paysOpen").toBool()) {
            // A draft deleted takes its offset with it, and the fee it took waits to be billed
            // again (what paid an issued document waits on that document still).
            const double unbilled = c.value("unbilled").toString().toDouble() + mv.value("amount").toString().toDouble();
            // The movement's amount goes in as it is, not through `addFee`, which would put VAT on
            // top of it.
            c.insert("unbilled", demoAmount(qRound64(unbilled * 100)));
        }
    }
    // `kept` holds just the posted movements, so equal sizes mean none was pending. If one was
    // dropped the sizes differ, and the shorter list is still written below.
    if (kept.size() == moves.size())
        return; // nothing waits for a document
    // Working copies, lowered by each posted movement in turn and written back once after the
    // loop.
    double trust = c.value("trust").toString().toDouble();
    QJsonObject by = c.value("trustBy").toObject();
    QJsonArray still;
    for (const QJsonValue &v : waiting) {
        QJsonObject mv = v.toObject();
        const auto doc = books.byId.constFind(mv.value("docId").toString());
        // A document that cannot be found, but was not reported as deleted, keeps its movement
        // waiting as a draft does.
        if (doc == books.byId.cend() || doc->value("status").toString() == u"draft") {
            still.append(mv);
            continue;
        }
        // Its document issued, the money leaves the trust on the document's day.
        const double amount = mv.value("amount").toString().toDouble();
        // A movement without a purpose counts as fees, here and in `giveBackUndone`, so money
        // returns to the part it left.
        const QString purpose = mv.value("purpose").toString(QStringLiteral("fees"));
        trust -= amount;
        if (!by.isEmpty())
            by.insert(purpose, demoAmount(qRound64((by.value(purpose).toString().toDouble() - amount) * 100)));
        // Dropping the mark makes the movement a posted one, so the next pass leaves it alone. Its
        // balance is what is left after it: 3000 out of 12000 records 9000.
        mv.remove("pending");
        mv.insert("date", doc->value("issueDate").toString(demoToday().toString(Qt::ISODate)));
        mv.insert("balance", demoAmount(qRound64(trust * 100)));
        // Newest first: above every movement of its day or before.
        qsizetype at = 0;
        // ISO dates compare in date order as plain text. The strict comparison stops at the first
        // row of the same day, so the movement goes above it.
        while (at < kept.size() && kept[at].toObject().value("date").toString() > mv.value("date").toString())
            ++at;
        kept.insert(at, mv);
    }
    // Movements still waiting are listed first, above all the posted ones.
    QJsonArray out = still;
    for (const QJsonValue &v : kept)
        out.append(v);
    c.insert("trustMoves", out);
    c.insert("trust", demoAmount(qRound64(trust * 100)));
    if (!by.isEmpty())
        c.insert("trustBy", by);
    // Called last, when the movements and sums it is given are already the new ones.
    DemoSettle::refresh(c);
}

// Runs on each request and finds nothing to do once a movement carries `reversed`. It works on
// local copies of the movements and sums.
void DemoCases::giveBackUndone(int i, const Held &books)
{
    // A set-off is undone with its document once issued: the fee's invoice-receipt
    // cancelled by a credit note, or the receipt that paid the case's invoice cancelled
    // or voided, gives the money back to the trust by a counter entry beside it (both
    // stay in the register). The fee waits to be billed again; the invoice the receipt
    // paid waits on its own again. A settlement's fee comes back to the compensation
    // it was set off from, which the client's share then holds; its costs' refund,
    // its receipt cancelled, too, and the client owes those costs again.
    QJsonObject &c = cases[i];
    QJsonArray moves = c.value("trustMoves").toArray();
    double trust = c.value("trust").toString().toDouble();
    QJsonObject by = c.value("trustBy").toObject();
    double unbilled = c.value("unbilled").toString().toDouble();
    // Gathered over the loop and added to `costs` in one step at the end.
    double costsBack = 0;
    bool changed = false;
    // From the oldest up, so that when several are undone at once each counter entry's balance
    // builds on the one before, and the last ends up on top with the final balance.
    for (qsizetype k = moves.size() - 1; k >= 0; --k) {
        QJsonObject mv = moves[k].toObject();
        const QString kind = mv.value("kind").toString();
        // A pending movement has not left the trust, so there is nothing to return. `reversed`
        // keeps the same money from coming back again on the next request.
        if ((kind != u"offset" && kind != u"costs") || mv.value("pending").toBool() || mv.value("reversed").toBool())
            continue;
        const auto doc = books.byId.constFind(mv.value("docId").toString());
        // A document missing from the books gives an empty status and is skipped, so past the next
        // test `doc` points at a real entry.
        const QString status = doc == books.byId.cend() ? QString() : doc->value("status").toString();
        if (status != u"cancelled" && status != u"void")
            continue;
        const double amount = mv.value("amount").toString().toDouble();
        const QString purpose = mv.value("purpose").toString(QStringLiteral("fees"));
        trust += amount;
        if (!by.isEmpty())
            by.insert(purpose, demoAmount(qRound64((by.value(purpose).toString().toDouble() + amount) * 100)));
        // An offset that paid an open invoice, or was part of a settlement, returns its money to
        // the trust but does not raise `unbilled`: for these the fee is not waiting to be billed.
        if (kind == u"costs") {
            costsBack += amount;
        } else if (!mv.value("paysOpen").toBool() && !mv.value("settled").toBool()) {
            unbilled += amount;
            DemoTrust::releaseOffsetWork(c, mv.value("docId").toString());
        }
        // The original keeps its amount and balance and is just marked; the new entry names it in
        // `reverses`, so the register can show the pair.
        mv.insert("reversed", true);
        moves[k] = mv;
        const QString number = doc->value("numberText").toString(QString::number(doc->value("number").toInteger()));
        moves.prepend(QJsonObject{{"id", QStringLiteral("m-undo-%1").arg(mv.value("id").toString())},
                                  {"kind", "reverse"},
                                  {"sign", 1},
                                  {"amount", mv.value("amount")},
                                  {"date", demoToday().toString(Qt::ISODate)},
                                  {"note", QStringLiteral("ביטול %1 %2").arg(doc->value("typeName").toString(), number)},
                                  {"purpose", purpose},
                                  {"reverses", mv.value("id")},
                                  {"reversesKind", kind},
                                  {"reversesDate", mv.value("date")},
                                  {"balance", demoAmount(qRound64(trust * 100))}});
        // Prepending moved every row down by one. With k at 2, the row handled is now at 3, and
        // the loop's own step then lands on 2, the next newer row. Without this the same row would
        // be visited again.
        ++k; // the counter entry went in above it
        changed = true;
    }
    if (!changed)
        return;
    // These writes replace the case's own values, so any change made to them on `c` during the
    // loop would be lost.
    c.insert("trustMoves", moves);
    c.insert("trust", demoAmount(qRound64(trust * 100)));
    if (!by.isEmpty())
        c.insert("trustBy", by);
    c.insert("unbilled", demoAmount(qRound64(unbilled * 100)));
    // Half an agora as the limit, so a trace of floating-point error does not count as a refund.
    if (costsBack > 0.005) {
        // The expenses the refund paid are the client's to pay again.
        QJsonArray expenses = c.value("expenses").toArray();
        for (int k = 0; k < expenses.size(); ++k) {
            QJsonObject e = expenses[k].toObject();
            if (e.value("state").toString() == u"trust") {
                e.insert("state", "open");
                expenses[k] = e;
            }
        }
        c.insert("expenses", expenses);
        addCosts(i, costsBack);
    }
    DemoSettle::refresh(c);
}

// Snapshot of the documents list in two indexes: by id, and issued credit notes by the document
// they cancel. It walks the whole list, so callers that handle many cases build it once and pass
// it along.
DemoCases::Held DemoCases::held() const
{
    Held books;
    if (!documents)
        return books;
    for (const QJsonObject &d : documents()) {
        books.byId.insert(d.value("id").toString(), d);
        if (d.value("type").toString() == u"credit_invoice" && d.value("status").toString() == u"issued")
            books.creditOf.insert(d.value("basedOnId").toString(), d);
    }
    return books;
}

// Builds the view of a case that goes out, from a copy. The order matters: documents first, then
// the entries they hold, then an open settlement, and `asOfToday` last, as it adds up the rows
// refreshed before it.
QJsonObject DemoCases::current(QJsonObject c, const Held &books) const
{
    // The case keeps which documents are its own; what they are now is the documents
    // list's: a draft issued in the editor, an invoice paid or cancelled by a credit note.
    if (!documents)
        return asOfToday(c);
    // Lays the books' state over the case's own row. A draft keeps the number and dates of that
    // row, since it gets its real ones when issued. Amounts pass through agorot so all have the
    // same text form.
    const auto row = [](QJsonObject d, const QJsonObject &held) {
        const QString status = held.value("status").toString();
        d.insert("type", held.value("type"));
        d.insert("typeName", held.value("typeName").toString(d.value("typeName").toString()));
        d.insert("status", status);
        d.insert("total", demoAmount(demoAgorot(held.value("total"))));
        d.insert("open", demoAmount(DemoDocs::openOf(held)));
        if (status != u"draft") {
            d.insert("number", held.value("numberText").toString(QString::number(held.value("number").toInteger())));
            d.insert("date", held.value("issueDate"));
            // Due when the list says, or on its day, as the home and the widget count it.
            d.insert("dueDate", held.value("dueDate").toString(held.value("issueDate").toString()));
        }
        return d;
    };
    QJsonArray docs;
    QSet<QString> listed;
    // All ids are gathered before any row is built, so a credit note that the case lists further
    // down is recognised and not added a second time.
    for (const QJsonValue &v : c.value("documents").toArray())
        listed.insert(v.toObject().value("id").toString());
    for (const QJsonValue &v : c.value("documents").toArray()) {
        const QJsonObject d = v.toObject();
        const QString id = d.value("id").toString();
        const auto held = books.byId.constFind(id);
        // A document the books do not know is shown as the case stored it.
        docs.append(held == books.byId.cend() ? d : row(d, *held));
        // The credit note that cancelled it is the case's too, listed after it.
        for (auto credit = books.creditOf.constFind(id); credit != books.creditOf.cend() && credit.key() == id; ++credit) {
            const QString creditId = credit->value("id").toString();
            if (listed.contains(creditId))
                continue;
            listed.insert(creditId);
            // Starts from a bare id, as the case has no row for this note; the other fields come
            // from the books.
            QJsonObject note = row(QJsonObject{{"id", creditId}}, *credit);
            note.insert("basedOnId", id);
            docs.append(note);
        }
    }
    c.insert("documents", docs);
    // What a bill took follows its document: held while the document is a draft,
    // billed once it is issued, whatever the case kept from the bill's time.
    for (const char *key : {"time", "expenses"}) {
        QJsonArray entries = c.value(QLatin1String(key)).toArray();
        for (int k = 0; k < entries.size(); ++k) {
            QJsonObject o = entries[k].toObject();
            const QString docId = o.value("docId").toString();
            const auto holder = books.byId.constFind(docId);
            // Work on no document, or on one the books do not know, keeps the state stored with
            // it.
            if (docId.isEmpty() || holder == books.byId.cend())
                continue;
            const bool draft = holder->value("status").toString() == u"draft";
            // Any status other than draft counts as taken: time reads `billed`, expenses read
            // `done`.
            o.insert("state", draft ? "draft" : (qstrcmp(key, "time") == 0 ? "billed" : "done"));
            entries[k] = o;
        }
        c.insert(QLatin1String(key), entries);
    }
    // A settlement still to make leaves out the fee the case's bills already took of
    // the compensation.
    QJsonObject settle = c.value("settle").toObject();
    // A settlement that has `last` is left alone, as is a case without one. An amount of half an
    // agora or less counts as nothing billed.
    if (const double billed = percentTaken(c, books, false); billed > 0.005 && !settle.isEmpty() && !settle.contains("last")) {
        const double compensation = settle.value("compensation").toString().toDouble();
        const DemoSettle::Fee left = DemoSettle::percentFeeLess(c, compensation, billed);
        settle.insert("fee", demoAmount(qRound64(left.fee * 100)));
        settle.insert("vat", demoAmount(qRound64(left.vat * 100)));
        settle.insert("minUsed", left.minUsed);
        // What the client receives is the compensation less fee, VAT and costs. With 185000, a
        // remaining fee of 40000, VAT of 7200 and costs of 1200, that is 136600. It must be worked
        // out again here, because the fee just changed.
        const double toClient = compensation - left.fee - left.vat - settle.value("costs").toString().toDouble();
        settle.insert("toClient", demoAmount(qRound64(toClient * 100)));
        c.insert("settle", settle);
    }
    return asOfToday(c);
}

// The whole list with its totals, closed cases included. It adds up the refreshed cases, not the
// stored ones, so each total matches the rows shown with it.
QJsonObject DemoCases::page() const
{
    double sums[5] = {0, 0, 0, 0, 0};
    const char *keys[5] = {"unbilled", "waiting", "late", "costs", "trust"};
    QJsonArray list;
    // Taken once for the whole page, so the documents list is not walked again for each case and
    // all of them see the same state.
    const Held books = held();
    for (const QJsonObject &kept : cases) {
        const QJsonObject c = current(kept, books);
        for (int k = 0; k < 5; ++k)
            sums[k] += c.value(QLatin1String(keys[k])).toString().toDouble();
        list.append(c);
    }
    QJsonObject sum;
    for (int k = 0; k < 5; ++k)
        sum.insert(QLatin1String(keys[k]), QString::number(sums[k], 'f', 2));
    QJsonObject answer{{"cases", list}, {"sum", sum}};
    // Needs `cases` and `sum` in place, since the answer built so far is its input.
    answer.insert("alerts", DemoAlerts::caseAlerts(answer, demoToday()));
    answer.insert("on", true);
    if (const QJsonObject t = timerJson(); !t.isEmpty())
        answer.insert("timer", t);
    return answer;
}

// Common answer of the routes that read or change one case: the case as it now reads, plus the
// clock if one runs. An unknown id leaves `case` out, so routes that need a 404 test the index
// themselves.
QJsonObject DemoCases::reply(const QString &caseId) const
{
    QJsonObject answer;
    if (const int i = indexOf(caseId); i >= 0)
        answer.insert("case", current(cases[i]));
    if (const QJsonObject t = timerJson(); !t.isEmpty())
        answer.insert("timer", t);
    return answer;
}

// Handles a single case: reading it, closing or reopening it, and starting the clock. `nullopt`
// means not handled here, both for another business and for an unknown action.
std::optional<ScriptedReply> DemoCases::caseRoute(const RecordedRequest &request)
{
    if (businessOf(request) != QLatin1String(LAW_BUSINESS))
        return std::nullopt;
    // Split before decoding, so an encoded slash inside an id does not cut it in two.
    const QStringList parts = QString::fromUtf8(request.path().mid(int(qstrlen("/api/cases/")))).split(u'/');
    const QString id = QUrl::fromPercentEncoding(parts.value(0).toUtf8());
    const int i = indexOf(id);
    const QString method = QString::fromLatin1(request.method);
    // Client money (DemoTrust) writes the statements the office has.
    if (method == u"GET" && parts.size() == 2 && parts[1] == u"trust-statement")
        return lawUnknown();
    if (method == u"GET" && parts.size() == 1)
        return i < 0 ? lawUnknown() : ScriptedReply::json(200, reply(id));
    // Asked before the test for an unknown case, so `workRoute` can receive an index of -1.
    if (auto work = workRoute(request, id, i, parts))
        return work;
    if (method != u"POST" || parts.size() != 2)
        return std::nullopt;
    if (i < 0)
        return lawUnknown();
    if (parts[1] == u"close") {
        // Refused before the body is read, so this case gives the 409 on every call.
        if (id == u"case-refuse")
            return ScriptedReply::error(409, QStringLiteral("open_hours"),
                                        QStringLiteral("יש בתיק שעות פתוחות. צריך לחייב אותן לפני הסגירה."));
        const bool undo = request.json().value("undo").toBool();
        // The same action closes and reopens: `undo` true sets the case active again and empties
        // `closedOn`, false closes it as of today.
        cases[i].insert("active", undo);
        cases[i].insert("closedOn", undo ? QString() : lawDay(0));
        // A closed case cannot keep the clock. It is cleared without `recordClock`, so no time
        // entry is written for it.
        if (!undo && timerCase == id)
            timerCase.reset();
        return ScriptedReply::json(200, reply(id));
    }
    if (parts[1] == u"timer") {
        if (timerCase == id)
            return ScriptedReply::json(200, reply(id)); // already running here: it keeps its start
        // One clock at a time: the one running elsewhere stops and its time stays on its case.
        recordClock();
        // Set after `recordClock`, which reads the old case and start and then clears the case;
        // the other way round, the time would go to the new case.
        timerCase = id;
        timerStarted = demoNow().toString(Qt::ISODate);
        // A new clock has not been confirmed yet, and the previous one's check must not carry
        // over.
        timerChecked.clear();
        return ScriptedReply::json(200, reply(id));
    }
    return std::nullopt;
}

// Stops the clock, now or at a given time of day. With no clock running it answers 200 with an
// empty object, so stopping twice does no harm.
ScriptedReply DemoCases::stop(const QString &stoppedAt)
{
    if (!timerCase)
        return ScriptedReply::json(200, QJsonObject());
    // Copied now, because `recordClock` empties `timerCase` and the answer still needs the case.
    const QString id = *timerCase;
    std::optional<QDateTime> until;
    if (!stoppedAt.isEmpty()) {
        QTime at = QTime::fromString(stoppedAt, QStringLiteral("H:mm"));
        if (!at.isValid())
            at = QTime::fromString(stoppedAt, QStringLiteral("HH:mm"));
        // Both refusals return before `recordClock`, so after a mistyped hour the clock runs on
        // and the user can try again.
        if (!at.isValid())
            return ScriptedReply::error(422, QStringLiteral("stopped_at_invalid"),
                                        QStringLiteral("השעה צריכה להיות בצורה 10:30."));
        // The time of day in Israel, the last one not after now: a clock that ran
        // past midnight stopped yesterday.
        QDateTime stopped(demoToday(), at, DemoClock::israel());
        // At 00:20, an entry of 23:50 would be today's and still ahead, so it is taken as
        // yesterday's.
        if (stopped > demoNow())
            stopped = stopped.addDays(-1);
        // Compared as moments in time, so the start being stored in another zone than the typed
        // hour does not matter.
        if (stopped < QDateTime::fromString(timerStarted, Qt::ISODate))
            return ScriptedReply::error(422, QStringLiteral("stopped_at_early"),
                                        QStringLiteral("השעה שנכתבה היא לפני שהשעון התחיל."));
        until = stopped.toUTC();
    }
    recordClock(until);
    if (indexOf(id) < 0)
        return ScriptedReply::json(200, QJsonObject());
    return ScriptedReply::json(200, reply(id));
}

// Turns the running clock into a time entry on its case and adds its fee. Without `until` the
// clock ends now; with no clock it does nothing, so callers need not test first.
void DemoCases::recordClock(const std::optional<QDateTime> &until)
{
    if (!timerCase)
        return;
    // Reads and clears in one step, before the case is looked up: a clock whose case is not found
    // ends here with no entry.
    const QString id = *std::exchange(timerCase, std::nullopt);
    const int i = indexOf(id);
    if (i < 0)
        return;
    // Adding 359 before dividing by 360 rounds up: 360 seconds are one unit, 361 are two. The
    // floor of one unit also covers a clock stopped at once.
    const qint64 secs = QDateTime::fromString(timerStarted, Qt::ISODate).secsTo(until.value_or(demoNow()));
    // Billed in units of six minutes, at least one.
    const qint64 units = std::max<qint64>(1, (secs + 359) / 360);
    // Ten units make an hour. After 10650 seconds there are 30 units, or 3.0 hours, which at
    // case-6's rate of 400 is 1200.
    const QString hours = QString::number(double(units) / 10, 'f', 1);
    // Cases without a `rate` key, such as those paid by milestones, read 0: the hours are recorded
    // and nothing is added to bill.
    const double rate = cases[i].value("rate").toString().toDouble();
    QJsonArray time = cases[i].value("time").toArray();
    // New work goes on top, with a running number that keeps ids unique. The temporary byte arrays
    // live until the end of this statement, long enough for the entry to copy their text; a
    // pointer kept for later use would dangle.
    time.prepend(lawTime(QStringLiteral("t-new-%1").arg(nextId++), 0, hours.toLatin1().constData(),
                           cases[i].value("rate").toString().toLatin1().constData(),
                           QString::number(rate * double(units) / 10, 'f', 0).toLatin1().constData(),
                           QStringLiteral("עבודה לפי השעון"), "open"));
    cases[i].insert("time", time);
    // Rounded to whole shekels like the entry's own amount, as `removeEntry` later takes off what
    // the entry says.
    addFee(i, std::round(rate * double(units) / 10));
}

// Deletes one entry and takes its amount back out of the sum it was counted in. `key` selects both
// the array and the rule that applies.
std::optional<ScriptedReply> DemoCases::removeEntry(const RecordedRequest &request, const char *prefix, const char *key)
{
    if (businessOf(request) != QLatin1String(LAW_BUSINESS))
        return std::nullopt;
    const QString id = QUrl::fromPercentEncoding(request.path().mid(int(qstrlen(prefix))));
    const int i = holderOf(key, id);
    if (i < 0)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הרישום לא נמצא."));
    // Movements are left to `DemoTrust::remove`, which may refuse; its answer is then passed on as
    // it is. The plain removal below does not adjust the trust sums.
    if (qstrcmp(key, "trustMoves") == 0) {
        const auto refused = DemoTrust::remove(cases[i], id);
        return refused ? *refused : ScriptedReply::json(200, reply(cases[i].value("id").toString()));
    }
    QJsonArray kept;
    for (const QJsonValue &v : cases[i].value(QLatin1String(key)).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value("id").toString() != id) {
            kept.append(v);
            continue;
        }
        const QString state = o.value("state").toString();
        // Subtracts just what was still counted as unbilled. Time that is billed, on a draft or
        // covered by a retainer goes without changing the fee. Deleting t-1, 1575 net, lowers
        // `unbilled` by 1858.50.
        if (qstrcmp(key, "time") == 0 && state == u"open" && o.value("docId").toString().isEmpty())
            addFee(i, -o.value("amount").toString().toDouble());
        // Mirrors how an open expense was counted: in the client's name it comes off `costs`, in
        // the office's name off the fee with VAT.
        if (qstrcmp(key, "expenses") == 0 && state == u"open") {
            if (o.value("clientName").toBool())
                addCosts(i, -o.value("amount").toString().toDouble());
            else
                addFee(i, -o.value("amount").toString().toDouble());
        }
    }
    cases[i].insert(QLatin1String(key), kept);
    return ScriptedReply::json(200, reply(cases[i].value("id").toString()));
}

// Marks a milestone as reached, which makes its amount billable. The path carries the milestone's
// id and then `reach`; any other ending is answered with 404.
ScriptedReply DemoCases::reach(const RecordedRequest &request)
{
    const QStringList parts = QString::fromUtf8(request.path().mid(int(qstrlen("/api/case-milestones/")))).split(u'/');
    const QString id = QUrl::fromPercentEncoding(parts.value(0).toUtf8());
    const int i = holderOf("milestones", id);
    if (i < 0 || parts.value(1) != u"reach")
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אבן הדרך לא נמצאה."));
    QJsonArray steps = cases[i].value("milestones").toArray();
    for (int s = 0; s < steps.size(); ++s) {
        QJsonObject o = steps[s].toObject();
        // A step that is already ready is passed over, so repeating the request does not add its
        // fee twice. Reaching s-3 adds 12000 net, and `unbilled` of case-2 goes from 7080 to
        // 21240.
        if (o.value("id").toString() == id && o.value("state").toString() != u"ready") {
            addFee(i, o.value("amount").toString().toDouble());
            o.insert("state", "ready");
            o.insert("reachedOn", lawDay(0));
            steps[s] = o;
        }
    }
    cases[i].insert("milestones", steps);
    // Stored on the case, though a case with an overdue document still reads `late`, as
    // `asOfToday` puts that first.
    cases[i].insert("status", "ready");
    return ScriptedReply::json(200, reply(cases[i].value("id").toString()));
}

ScriptedReply DemoCases::pdf() const
{
    // Registers the compiled-in resource so that the `:/demopdfs` path can be opened even when it
    // is linked from a static library.
    Q_INIT_RESOURCE(demopdfs);
    QFile file(QStringLiteral(":/demopdfs/receipt.pdf"));
    // If the resource cannot be opened, a bare PDF header and end mark are sent instead, so the
    // answer keeps its status and content type.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("%PDF-1.4\n%%EOF\n");
    return ScriptedReply::bytes(200, bytes, "application/pdf");
}
