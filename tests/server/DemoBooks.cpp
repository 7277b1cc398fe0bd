/*
 * Keeps a double-entry ledger, in whole agorot, for the demo's first business and answers the
 * /api/books routes from it. The constructor seeds the chart of accounts, the journal and the open
 * bank lines; install registers the routes, and each of them runs sync before it reads or writes.
 * Balances are not stored: the reports add up the journal lines when asked, so a new entry shows
 * in them at once. Entries made here go through append, and a mistake is undone with an opposite
 * entry, not by deletion. Other businesses have the starting chart and a flag that says whether
 * their books were started.
 */
#include "tests/server/DemoBooks.h"
#include "tests/server/DemoMoney.h"

#include "tests/server/DemoClock.h"

#include "tests/server/DemoPayroll.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace {

// The page sizes of the journal list and the bank list; the "next" offsets these lists answer move
// by the same numbers.
constexpr qint64 PAGE = 50;
constexpr qint64 BANK_PAGE = 10;

// "1234.5" → 123450; nothing for a text that is not an amount.
std::optional<qint64> cents(const QJsonValue &v)
{
    // A JSON number is first written with two decimals, so 1234.5 becomes "1234.50" and then takes
    // the same path as text.
    QString text = v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed();
    // A missing or blank value is zero, so an entry line may give its debit and leave out its
    // credit.
    if (text.isEmpty())
        return qint64(0);
    // The sign is taken off first because the whole part of "-0.50" is zero and could not carry
    // it; it is put back on the finished sum.
    bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const QStringList parts = text.split(u'.');
    // Refuses "1.2.3" and also ".5", whose whole part is empty.
    if (parts.size() > 2 || parts[0].isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 whole = parts[0].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    qint64 frac = 0;
    if (parts.size() == 2) {
        // Pads and then cuts to two digits: "5" becomes "50", an empty part as in "12." becomes
        // "00", and "345" becomes "34", so further digits in a text are dropped without rounding.
        const QString f = QString(parts[1] + QStringLiteral("00")).left(2);
        frac = f.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    const qint64 value = whole * 100 + frac;
    return negative ? -value : value;
}

// Caps the day at the month's length, so day 31 asked for in April gives the 30th and the date is
// valid. The result is ISO text, which the journal compares and sorts as plain strings.
QString dateOf(qint64 year, int month, int day)
{
    return QDate(int(year), month, std::min(day, QDate(int(year), month, 1).daysInMonth())).toString(Qt::ISODate);
}

// A kind that is not in the table is shown by its own code.
QString kindName(const QString &kind)
{
    static const QHash<QString, QString> NAMES = {
        {QStringLiteral("manual"), QStringLiteral("ידנית")},
        {QStringLiteral("document"), QStringLiteral("מסמך")},
        {QStringLiteral("expense"), QStringLiteral("הוצאה")},
        {QStringLiteral("bank_link"), QStringLiteral("התאמת בנק")},
        {QStringLiteral("payroll"), QStringLiteral("שכר")},
        {QStringLiteral("closing"), QStringLiteral("סגירת שנה")},
        {QStringLiteral("opening"), QStringLiteral("יתרות פתיחה")},
        {QStringLiteral("bank_book"), QStringLiteral("רישום תנועת בנק")},
    };
    return NAMES.value(kind, kind);
}

ScriptedReply ok(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

ScriptedReply refused(const QString &code, const QString &message, int status = 400)
{
    return ScriptedReply::error(status, code, message);
}

// The natural side of a kind: assets and expenses grow by debit.
bool debitSide(const QString &kind)
{
    return kind == u"asset" || kind == u"expense";
}

} // namespace

// Seeding reads the payroll's months right away, so the payroll must be ready before the books are
// constructed. The documents and expenses are first read in install.
DemoBooks::DemoBooks(const DemoService &demo, DemoPayroll &payroll, const DemoDocs &docs)
    : demo(demo), payroll(payroll), docs(docs)
{
    seed();
}

// Marks the older records before the routes exist. The prefixes "doc:" and "exp:" keep a document
// and an expense with the same id apart in the one set.
void DemoBooks::install(TestServer &server)
{
    // The demo's records dated before the start were there when the books were started.
    const QString start = QDate(int(firstYear), 1, 1).toString(Qt::ISODate);
    // Cuts a timestamp down to its ten-character date, so it compares as text with the first day
    // of the books.
    for (const QJsonObject &d : docs.documents())
        if (d.value("issueDate").toString().left(10) < start)
            beforeStart.insert(QStringLiteral("doc:") + d.value("id").toString());
    for (const QJsonObject &x : docs.expenses())
        if (x.value("date").toString().left(10) < start)
            beforeStart.insert(QStringLiteral("exp:") + x.value("id").toString());
    // Every read and write sees the payroll, the documents and the expenses as they are now.
    server.on("GET", "/api/books", [this](const RecordedRequest &r) { sync(); return get(r); });
    server.on("GET", "/api/books/*", [this](const RecordedRequest &r) { sync(); return get(r); });
    server.on("POST", "/api/books/*", [this](const RecordedRequest &r) { sync(); return post(r); });
    server.on("DELETE", "/api/books/bank/*", [this](const RecordedRequest &r) { sync(); return remove(r); });
}

// Runs ahead of each request, so its steps go over the same records many times; a step added here
// must not book a thing again that an earlier run has booked.
void DemoBooks::sync()
{
    bookPayroll();
    bookSources();
    seedClientLines();
    seedAdvanceLines();
    dropVoidLinks();
    matchIssuedLines();
}

// ---- The seeded books ----

void DemoBooks::seed()
{
    // The books cover two years, the demo clock's year and the one before. Both are set before the
    // rest of the seeding, which dates its entries by them.
    thisYear = demoToday().year();
    firstYear = thisYear - 1;
    // Adds an account at the end of the chart. Ids, kinds and roles are plain ASCII, while names
    // and paths are Hebrew and must be read as UTF-8.
    const auto acc = [this](const char *id, const char *code, const char *name, const char *kind, qint64 section,
                            const char *sectionName, const char *path, const char *system = "",
                            const char *group = "") {
        Account a;
        a.id = QString::fromLatin1(id);
        a.code = QString::fromUtf8(code);
        a.name = QString::fromUtf8(name);
        a.kind = QString::fromLatin1(kind);
        a.section = section;
        // The number and the name are joined as "7100 · name"; section 0 means no section and
        // leaves the text blank.
        a.sectionName = section ? QString::number(section) + QStringLiteral(" · ") + QString::fromUtf8(sectionName)
                                : QString();
        a.sectionPath = QString::fromUtf8(path);
        a.system = QString::fromLatin1(system);
        a.group = QString::fromLatin1(group);
        chart.append(a);
    };
    // The account list and the reports go through the chart in this order, and accounts created
    // later follow at the end.
    acc("a-cash", "1000", "קופה", "asset", 7100, "מזומנים", "נכסים · רכוש שוטף · מזומנים");
    // The id "a-bank" is written out where the bank balance is read and where a bank line is
    // booked, so it must not change here alone.
    acc("a-bank", "1100", "בנק הפועלים - עו״ש", "asset", 7100, "מזומנים", "נכסים · רכוש שוטף · מזומנים", "bank");
    acc("a-deposit", "1110", "פיקדון בנק", "asset", 7150, "פיקדונות", "נכסים · רכוש שוטף · פיקדונות");
    acc("a-clients", "1200", "לקוחות", "asset", 7200, "לקוחות", "נכסים · רכוש שוטף · לקוחות", "clients");
    acc("a-unmatched", "1210", "תקבולים וזיכויים לשיוך", "asset", 7200, "לקוחות", "נכסים · רכוש שוטף · לקוחות");
    acc("a-vatin", "1300", "מע״מ תשומות", "asset", 7300, "חייבים ויתרות חובה", "נכסים · רכוש שוטף · חייבים", "vat_in");
    acc("a-vatwait", "1310", "מע״מ תשומות ממתין למספר הקצאה", "asset", 7300, "חייבים ויתרות חובה",
        "נכסים · רכוש שוטף · חייבים");
    acc("a-prepaid", "1400", "הוצאות מראש", "asset", 7300, "חייבים ויתרות חובה", "נכסים · רכוש שוטף · חייבים");
    acc("a-equip", "1500", "ציוד משרדי", "asset", 8000, "רכוש קבוע", "נכסים · רכוש קבוע · ציוד");
    acc("a-computers", "1510", "מחשבים", "asset", 8000, "רכוש קבוע", "נכסים · רכוש קבוע · ציוד");
    acc("a-deprec", "1590", "פחת נצבר", "asset", 8090, "פחת נצבר", "נכסים · רכוש קבוע · פחת נצבר");
    acc("l-suppliers", "2000", "ספקים", "liability", 9100, "ספקים", "התחייבויות · התחייבויות שוטפות · ספקים",
        "suppliers");
    acc("l-vatout", "2100", "מע״מ עסקאות", "liability", 9200, "זכאים ויתרות זכות",
        "התחייבויות · התחייבויות שוטפות · זכאים", "vat_out");
    acc("l-vatpay", "2110", "מע״מ לתשלום", "liability", 9200, "זכאים ויתרות זכות",
        "התחייבויות · התחייבויות שוטפות · זכאים");
    acc("l-wages", "2200", "שכר לשלם", "liability", 9300, "עובדים", "התחייבויות · התחייבויות שוטפות · עובדים", "wages");
    acc("l-nii", "2210", "ביטוח לאומי לשלם", "liability", 9300, "עובדים", "התחייבויות · התחייבויות שוטפות · עובדים");
    acc("l-taxwh", "2220", "מס הכנסה ניכויים", "liability", 9300, "עובדים", "התחייבויות · התחייבויות שוטפות · עובדים");
    acc("l-pension", "2230", "קופות גמל לשלם", "liability", 9300, "עובדים", "התחייבויות · התחייבויות שוטפות · עובדים");
    acc("l-loan", "2300", "הלוואה מהבנק", "liability", 9500, "הלוואות לזמן ארוך", "התחייבויות · לזמן ארוך · הלוואות");
    acc("l-card", "2400", "כרטיס אשראי", "liability", 9200, "זכאים ויתרות זכות",
        "התחייבויות · התחייבויות שוטפות · זכאים");
    // A supplier has an account of its own, marked by its group, in the same section as the
    // general suppliers account; the two add up together in the balance sheet's sections.
    acc("s-electric", "20001", "חברת החשמל", "liability", 9100, "ספקים", "התחייבויות · התחייבויות שוטפות · ספקים", "",
        "supplier");
    acc("s-bezeq", "20002", "בזק", "liability", 9100, "ספקים", "התחייבויות · התחייבויות שוטפות · ספקים", "", "supplier");
    acc("s-gal", "20003", "משרד פרסום גל", "liability", 9100, "ספקים", "התחייבויות · התחייבויות שוטפות · ספקים", "",
        "supplier");
    acc("s-fuel", "20004", "דלק בע״מ", "liability", 9100, "ספקים", "התחייבויות · התחייבויות שוטפות · ספקים", "",
        "supplier");
    acc("s-sharon", "20005", "מחשבי השרון", "liability", 9100, "ספקים", "התחייבויות · התחייבויות שוטפות · ספקים", "",
        "supplier");
    acc("e-capital", "3000", "הון עצמי", "equity", 9600, "הון", "הון · הון עצמי · הון");
    // closeYear posts the year's result to this account by its id.
    acc("e-retained", "3100", "עודפים", "equity", 9650, "עודפים", "הון · הון עצמי · עודפים", "retained");
    acc("e-draw", "3200", "משיכות בעלים", "equity", 9600, "הון", "הון · הון עצמי · הון");
    // Income and expense accounts have no section path, which keeps them out of the balance
    // sheet's list of sections.
    acc("i-sales", "4000", "הכנסות ממכירות", "income", 1010, "הכנסות ממכירות", "", "sales");
    acc("i-services", "4100", "הכנסות משירותים", "income", 1020, "הכנסות ממתן שירותים", "");
    acc("i-interest", "4200", "הכנסות מימון", "income", 5010, "הכנסות מימון", "");
    acc("x-subcontract", "4900", "קבלני משנה", "expense", 2020, "קבלני משנה", "");
    acc("x-rent", "5000", "שכר דירה", "expense", 3090, "שכר דירה", "");
    acc("x-salary", "5100", "שכר עבודה", "expense", 3011, "שכר עבודה", "", "salary");
    acc("x-electric", "5200", "חשמל", "expense", 3100, "חשמל ומים", "");
    acc("x-phone", "5300", "טלפון ואינטרנט", "expense", 3120, "תקשורת", "");
    acc("x-software", "5400", "תוכנות ומנויים", "expense", 3190, "הוצאות משרד", "");
    acc("x-ads", "5500", "פרסום", "expense", 3060, "פרסום", "");
    acc("x-car", "5600", "אחזקת רכב", "expense", 3080, "אחזקת רכב", "");
    acc("x-fuel", "5610", "דלק", "expense", 3080, "אחזקת רכב", "");
    acc("x-travel", "5650", "נסיעות", "expense", 3130, "נסיעות", "");
    acc("x-food", "5700", "כיבוד", "expense", 3190, "הוצאות משרד", "");
    acc("x-office", "5800", "ציוד משרדי מתכלה", "expense", 3190, "הוצאות משרד", "");
    acc("x-accounting", "5900", "הנהלת חשבונות", "expense", 3150, "שירותים מקצועיים", "");
    acc("x-legal", "5950", "ייעוץ משפטי", "expense", 3150, "שירותים מקצועיים", "");
    acc("x-services", "5960", "שירותים מקצועיים", "expense", 3150, "שירותים מקצועיים", "");
    acc("x-fees", "6000", "עמלות בנק", "expense", 5090, "הוצאות מימון", "");
    acc("x-deprec", "6100", "הוצאות פחת", "expense", 3200, "פחת", "");
    acc("x-insurance", "6200", "ביטוח", "expense", 3170, "ביטוח", "");
    acc("x-interest", "6300", "הוצאות ריבית", "expense", 5090, "הוצאות מימון", "");
    acc("x-other", "6800", "הוצאות שונות", "expense", 3190, "הוצאות משרד", "");
    acc("x-old", "6900", "כרטיס ישן", "expense", 0, "", "");
    // Applies to the account added last, so it must stay directly after it. A hidden account is
    // still in the account list, with its flag, but is left out of the grouped reports.
    chart.last().hidden = true;

    // The salaries of the months the payroll records, each in its month.
    QHash<QString, QJsonObject> payrollMonths;
    // Keyed by month as "yyyy-MM", the form in which both the journal loop and the bank lines
    // below look a month up.
    for (const QJsonObject &m : payroll.monthsOf(QString::fromLatin1(DemoService::FIRST_BUSINESS)))
        payrollMonths.insert(m.value("month").toString(), m);

    // The first entry, so it gets number 1. In shekels it balances as 105,000 in the bank and
    // 12,000 of equipment against a 60,000 loan and 57,000 of capital.
    append(dateOf(firstYear, 1, 1), QStringLiteral("opening"), QStringLiteral("יתרות פתיחה"),
           {{QStringLiteral("a-bank"), 10'500'000, 0, QString()},
            {QStringLiteral("a-equip"), 1'200'000, 0, QString()},
            {QStringLiteral("l-loan"), 0, 6'000'000, QStringLiteral("הלוואה 4471")},
            {QStringLiteral("e-capital"), 0, 5'700'000, QString()}},
           QStringLiteral("רותם כהן"));
    // Runs on across both years: the first year's loan entry takes bt-1 and bt-2 and this year's
    // takes bt-3 and bt-4, so an id points to one entry.
    int bankTx = 1;
    const int lastMonth = demoToday().month();
    for (qint64 year : {firstYear, thisYear}) {
        for (int m = 1; m <= 12; ++m) {
            // Stops at the current month, since the months after it have no wages to book yet.
            if (year == thisYear && m > lastMonth)
                break;
            const QString month = QDate(int(year), m, 1).toString(QStringLiteral("yyyy-MM"));
            if (const auto paid = payrollMonths.constFind(month); paid != payrollMonths.cend()) {
                // When the payroll date is still ahead, append hands back its spare entry, so
                // setting the reference below changes nothing in the journal.
                Entry &wages = append(payrollDate(month), QStringLiteral("payroll"), payrollDetails(month), payrollLines(*paid));
                wages.reference = month;
            }
        }
        // The year's manual entries. The loan's principal only: its interest, like
        // the bank's monthly fees, is in no expense record of the business, and the
        // books' profit is the one its reports count.
        Entry &loan = append(dateOf(year, 3, 10), QStringLiteral("manual"), QStringLiteral("החזר קרן הלוואה"),
                             {{QStringLiteral("l-loan"), 300'000, 0, QStringLiteral("קרן")},
                              {QStringLiteral("a-bank"), 0, 300'000, QString()}},
                             QStringLiteral("רותם כהן"));
        loan.reference = QStringLiteral("הלוואה 4471");
        // Paid by two standing orders, one a bank line each.
        loan.bankTx = {QStringLiteral("bt-%1").arg(bankTx++), QStringLiteral("bt-%1").arg(bankTx++)};
        // A purchase of 6,200 with 1,116 VAT, together 7,316 owed to the supplier. It is dated
        // before the loan entry but numbered after it, so numbers follow the order of making and
        // not the dates, and the lists have to sort by date.
        append(dateOf(year, 2, 15), QStringLiteral("manual"), QStringLiteral("קניית מחשב נייד"),
               {{QStringLiteral("a-computers"), 620'000, 0, QString()},
                {QStringLiteral("a-vatin"), 111'600, 0, QString()},
                {QStringLiteral("s-sharon"), 0, 731'600, QString()}},
               QStringLiteral("רותם כהן"));
        // The first year also shows a withdrawal entered and then cancelled: the two entries point
        // at each other by number and leave both accounts unchanged.
        if (year == firstYear) {
            Entry &wrong = append(dateOf(year, 6, 18), QStringLiteral("manual"), QStringLiteral("משיכת בעלים"),
                                  {{QStringLiteral("e-draw"), 500'000, 0, QString()},
                                   {QStringLiteral("a-cash"), 0, 500'000, QString()}},
                                  QStringLiteral("רותם כהן"));
            // Copied before the next append, which may move the journal's entries and leave the
            // reference to this one dangling.
            const qint64 wrongNumber = wrong.number;
            Entry &undo = append(dateOf(year, 6, 18), QStringLiteral("manual"), QStringLiteral("ביטול: משיכת בעלים"),
                                 {{QStringLiteral("a-cash"), 500'000, 0, QString()},
                                  {QStringLiteral("e-draw"), 0, 500'000, QString()}},
                                 QStringLiteral("רותם כהן"));
            undo.reverses = wrongNumber;
            const qint64 undoNumber = undo.number;
            // Finds the first entry again by its number, for the same reason, to complete the link
            // in the other direction.
            for (Entry &e : journal) {
                if (e.number == wrongNumber)
                    e.reversedBy = undoNumber;
            }
        }
    }

    // Bank lines not in the books yet, this year.
    const char *names[][3] = {
        {"עמלת העברה", "העברה בנקאית", "-1250"},      {"", "הוראת קבע - ביטוח עסק", "-38900"},
        {"ריבית זכות", "ריבית על פיקדון", "4210"},      {"כרטיס אשראי", "חיוב כרטיס אשראי", "-214560"},
        {"", "", "-9900"},                               {"החזר הלוואה", "הלוואה 4471", "-342000"},
        {"ביטוח לאומי", "תשלום ניכויים", "nii"},       {"קופת גמל", "הפקדה לקופות הגמל", "funds"},
        {"עמלת שורה", "עמלה", "-650"},                  {"העברה מבעלים", "הפקדה לחשבון", "1000000"},
        {"עמלת בנק", "עמלת ניהול חשבון", "-3800"},    {"עמלת מטבע", "", "-1800"},
        {"ריבית זכות", "ריבית על פיקדון", "3890"},      {"הוראת קבע - ביטוח רכב", "", "-41200"},
        {"משיכת מזומן", "כספומט", "-100000"},           {"עמלת העברה", "העברה בנקאית", "-1250"},
        {"החזר מס", "רשות המסים", "215000"},            {"דמי ניהול תיק", "", "-2490"},
        {"", "חיוב ישיר - עירייה", "-61800"},           {"ביטוח לאומי", "תשלום ניכויים", "nii"},
        {"קופת גמל", "הפקדה לקופות הגמל", "funds"},     {"עמלת שורה", "עמלה", "-650"},
        {"כרטיס אשראי", "חיוב כרטיס אשראי", "-187420"}, {"ריבית חובה", "", "-3120"},
    };
    int i = 0;
    for (const auto &n : names) {
        const int month = 1 + (i * 11 / 24);
        const QByteArray what(n[2]);
        // The month before the line's own, once that is held to the current month. A January line
        // looks to December of the year before.
        const QString before = QDate(int(thisYear), std::min(month, lastMonth), 1).addMonths(-1).toString(QStringLiteral("yyyy-MM"));
        // Early in the year the lines of the months still to come fall on this
        // month: a payroll month is paid to national insurance and to the pension
        // funds once, by the first line that pays it.
        if ((what == "nii" || what == "funds") && paidByBankLines.contains(QString::fromLatin1(what) + u':' + before)) {
            // The counter still moves on, so the lines that follow keep their ids, months and days
            // whether or not this one is made.
            ++i;
            continue;
        }
        // The payroll payments are worked out from the month's record and turned negative, as
        // money leaving the bank; the other amounts are agorot as written, so "-1250" is 12.50
        // out.
        const qint64 amount = what == "nii" || what == "funds" ? -payrollPaid(payrollMonths.value(before), what == "nii")
                                                               : what.toLongLong();
        // Remembers the kind of payment with its month, such as "nii:" followed by "2026-02", so a
        // later line for the same payment is passed over.
        if (what == "nii" || what == "funds")
            paidByBankLines.insert(QString::fromLatin1(what) + u':' + before);
        bankOpen.append(QJsonObject{
            {"id", QStringLiteral("bl-%1").arg(i + 1)},
            {"name", QString::fromUtf8(n[0])},
            {"details", QString::fromUtf8(n[1])},
            // The bank sends nothing of a day still to come.
            {"date", std::min(dateOf(thisYear, std::min(month, lastMonth), 3 + (i * 7) % 25),
                              demoToday().toString(Qt::ISODate))},
            {"bank", QStringLiteral("הפועלים 12-600-123456")},
            {"handled", i % 7 == 3},
            {"amount", demoAmount(amount)},
        });
        ++i;
    }
}

// Returns the entry itself so the caller can set the remaining fields. Use the reference before
// the next append, which may move the entries or overwrite the spare one. The lines are taken as
// given: whether they balance and whether the year is open is for the caller to check.
DemoBooks::Entry &DemoBooks::append(QString date, QString kind, QString details, QList<Line> lines, QString createdBy)
{
    // The books hold nothing dated after today: such an entry is made for its maker
    // to finish, and kept nowhere.
    const bool future = date > demoToday().toString(Qt::ISODate);
    Entry e;
    // One more than the last entry in the journal. An entry that is not kept does not use up its
    // number, so the next one kept gets the same.
    e.number = journal.isEmpty() ? 1 : journal.last().number + 1;
    e.id = QStringLiteral("je-%1").arg(e.number);
    e.date = std::move(date);
    e.kind = std::move(kind);
    e.details = std::move(details);
    e.lines = std::move(lines);
    e.createdBy = std::move(createdBy);
    if (future) {
        // One spare place serves the entries dated ahead, and each new one replaces the one
        // before.
        notMade = e;
        return notMade;
    }
    journal.append(e);
    return journal.last();
}

// ---- Reading ----

qint64 DemoBooks::yearOf(qint64 asked) const
{
    // A year outside the books becomes the current one. This includes 0, which is what a request
    // without a readable year gives.
    return asked >= firstYear && asked <= thisYear ? asked : thisYear;
}

// Gives null for an unknown id. The pointer leads into the chart, so it should not be held while
// an account is added.
const DemoBooks::Account *DemoBooks::account(const QString &id) const
{
    for (const Account &a : chart) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

// Debits less credits of one account, both end dates included. Dates are compared as ISO text, and
// "0000" sorts ahead of them, so it stands for the beginning of the books. Closing entries count
// here. The two pointers may be null when the separate totals are not wanted.
qint64 DemoBooks::movement(const QString &acc, const QString &from, const QString &to, qint64 *debit,
                           qint64 *credit) const
{
    qint64 d = 0;
    qint64 c = 0;
    for (const Entry &e : journal) {
        if (e.date < from || e.date > to)
            continue;
        for (const Line &l : e.lines) {
            if (l.account == acc) {
                d += l.debit;
                c += l.credit;
            }
        }
    }
    if (debit)
        *debit = d;
    if (credit)
        *credit = c;
    return d - c;
}

// Adds up the whole chart in one pass over the journal, so a report need not go through it again
// for each account. An account with no lines in the range has no entry in the result; callers read
// it with value(), which then gives empty sums.
QHash<QString, DemoBooks::Sums> DemoBooks::sums(const QString &from, const QString &to, bool closing) const
{
    QHash<QString, Sums> out;
    for (const Entry &e : journal) {
        if (e.date < from || e.date > to || (!closing && e.kind == u"closing"))
            continue;
        for (const Line &l : e.lines) {
            Sums &s = out[l.account];
            s.debit += l.debit;
            s.credit += l.credit;
        }
    }
    return out;
}

// Income and expense accounts begin a year at zero whether or not the year before was closed. For
// the others, the sums passed in must reach from the beginning of the books to the day before the
// period.
qint64 DemoBooks::opening(const Account &a, const QHash<QString, Sums> &before)
{
    if (a.kind == u"income" || a.kind == u"expense")
        return 0;
    return before.value(a.id).net();
}

qint64 DemoBooks::profit(qint64 year) const
{
    // Closing entries move the year's result away; leave them out of it.
    const QHash<QString, Sums> moved = sums(dateOf(year, 1, 1), dateOf(year, 12, 31), false);
    qint64 sum = 0;
    // Income sits on the credit side and has a negative net, so subtracting adds it: income of
    // 1,000 (net -1,000) and costs of 400 (net 400) make a profit of 600.
    for (const Account &a : chart)
        if (a.kind == u"income" || a.kind == u"expense")
            sum -= moved.value(a.id).net();
    return sum;
}

// The total is the debit side alone, which in a balanced entry equals the credit side.
QJsonObject DemoBooks::entryRow(const Entry &e) const
{
    qint64 total = 0;
    for (const Line &l : e.lines)
        total += l.debit;
    return QJsonObject{{"id", e.id},
                       {"number", e.number},
                       {"date", e.date},
                       {"kind", e.kind},
                       {"kindName", kindName(e.kind)},
                       {"reversedBy", e.reversedBy},
                       {"details", e.details},
                       {"total", demoAmount(total)}};
}

// Finds the business, then picks the report by path. The routes that any signed-in business may
// read come first; past the check for the first business, the handlers work on the one journal
// without looking at the business again.
ScriptedReply DemoBooks::get(const RecordedRequest &request)
{
    const std::optional<QString> business = demo.businessOf(request);
    if (!business)
        return refused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const bool mine = *business == QLatin1String(DemoService::FIRST_BUSINESS);
    const QString path = QString::fromUtf8(request.path());
    const qint64 year = request.queryItem(QStringLiteral("year")).toLongLong();
    const qint64 offset = request.queryItem(QStringLiteral("offset")).toLongLong();
    // Answered for all businesses, since one that has not started its books needs this to begin.
    if (path == u"/api/books/start")
        return startInfo(mine || startedElsewhere.contains(*business), year);
    if (path == u"/api/books/accounts" && !mine)
        return accounts(year); // the chart every business starts with
    // A business without books gets an empty "started". One that has started them here gets zero
    // figures, because no journal is kept for it.
    if (path == u"/api/books") {
        if (!mine && !startedElsewhere.contains(*business))
            return ok(QJsonObject{{"started", ""}, {"year", thisYear}, {"years", QJsonArray{thisYear}}});
        if (!mine)
            return ok(QJsonObject{{"started", dateOf(thisYear, 1, 1)}, {"year", thisYear}, {"years", QJsonArray{thisYear}},
                                  {"profit", "0"}, {"bank", "0"}, {"entries", 0}});
        return overview(year);
    }
    if (!mine)
        return refused(QStringLiteral("books_not_started"), QStringLiteral("הנהלת החשבונות עוד לא הופעלה בעסק."), 409);
    if (path == u"/api/books/accounts")
        return accounts(year);
    // 18 is the length of "/api/books/ledger/", so "/api/books/ledger/a-bank" leaves "a-bank". The
    // id is percent-decoded after it is cut out. The numbers in the branches below go with their
    // prefixes in the same way and must change with them.
    if (path.startsWith(u"/api/books/ledger/"))
        return ledger(QUrl::fromPercentEncoding(path.mid(18).toUtf8()), year);
    if (path == u"/api/books/entries")
        return entries(year, request.queryItem(QStringLiteral("kind")), offset);
    if (path.startsWith(u"/api/books/entries/"))
        return entry(QUrl::fromPercentEncoding(path.mid(19).toUtf8()));
    if (path == u"/api/books/trial")
        return trial(year);
    if (path == u"/api/books/pnl")
        return groups(year, true);
    if (path == u"/api/books/balance")
        return groups(year, false);
    if (path == u"/api/books/bank")
        return bankLines(offset);
    // Drops the 16 characters of the prefix and the 8 of "/entries", which leaves the bank line's
    // id.
    if (path.startsWith(u"/api/books/bank/") && path.endsWith(u"/entries"))
        return bankEntries(path.mid(16).chopped(8));
    if (path == u"/api/books/journal.pdf")
        return journalPdf(year);
    if (path == u"/api/books/trial.pdf")
        return trialPdf(year);
    if (path == u"/api/books/ledger.pdf")
        return ledgerPdf(year, request.queryItem(QStringLiteral("account")));
    return refused(QStringLiteral("not_found"), QStringLiteral("לא נמצא"), 404);
}

ScriptedReply DemoBooks::overview(qint64 asked) const
{
    const qint64 year = yearOf(asked);
    const QString y = QString::number(year);
    qint64 count = 0;
    qint64 manual = 0;
    // Picks the year by the first four characters of the ISO date. Entries that cancel another are
    // of the manual kind and count in both figures.
    for (const Entry &e : journal) {
        if (!e.date.startsWith(y))
            continue;
        ++count;
        if (e.kind == u"manual")
            ++manual;
    }
    QJsonArray closed;
    for (qint64 c = firstYear; c <= thisYear; ++c) {
        if (closedYears.contains(c))
            closed.append(c);
    }
    // Closing is offered for the first year alone; 0 says there is no year left to close.
    const qint64 canClose = !closedYears.contains(firstYear) ? firstYear : 0;
    const QJsonObject left = leftOut(year);
    return ok(QJsonObject{
        {"started", dateOf(firstYear, 1, 1)},
        {"year", year},
        {"years", QJsonArray{firstYear, thisYear}},
        {"profit", demoAmount(profit(year))},
        {"bank", demoAmount(movement(QStringLiteral("a-bank"), QStringLiteral("0000"), dateOf(year, 12, 31)))},
        {"entries", count},
        {"manual", manual},
        {"opening", 1},
        {"openingTotal", demoAmount(openingTotal())},
        {"openingFix", true},
        {"bankOpen", bankOpen.size()},
        {"late", left.value("late")},
        {"lateFirst", left.value("lateFirst")},
        {"noTax", left.value("noTax")},
        {"canClose", canClose},
        {"closed", closed},
    });
}

ScriptedReply DemoBooks::accounts(qint64 asked) const
{
    const qint64 year = yearOf(asked);
    // Two passes over the journal, one for what came before the year and one for the year itself,
    // give the balance at the year's end for the whole chart.
    const QHash<QString, Sums> before = sums(QStringLiteral("0000"), dateOf(year - 1, 12, 31));
    const QHash<QString, Sums> moved = sums(dateOf(year, 1, 1), dateOf(year, 12, 31));
    // Looks at the entire journal, so an account used in the other year still counts as used.
    QSet<QString> used;
    for (const Entry &e : journal)
        for (const Line &l : e.lines)
            used.insert(l.account);
    QJsonArray list;
    for (const Account &a : chart) {
        // The balance is then shown on the account's natural side: a supplier owed 7,316 has a net
        // of -7,316 and shows 7,316.
        const qint64 net = opening(a, before) + moved.value(a.id).net();
        list.append(QJsonObject{{"id", a.id},
                                {"code", a.code},
                                {"name", a.name},
                                {"kind", a.kind},
                                {"group", a.group},
                                {"sectionName", a.sectionName},
                                {"balance", demoAmount(debitSide(a.kind) ? net : -net)},
                                {"hidden", a.hidden},
                                {"used", used.contains(a.id)},
                                {"system", a.system}});
    }
    return ok(QJsonObject{{"accounts", list}});
}

ScriptedReply DemoBooks::ledger(const QString &id, qint64 asked) const
{
    const Account *a = account(id);
    if (!a)
        return refused(QStringLiteral("not_found"), QStringLiteral("הכרטיס לא נמצא"), 404);
    const qint64 year = yearOf(asked);
    const QString y = QString::number(year);
    // The balance carried in from before the year; for income and expense accounts it is zero.
    const qint64 open = opening(*a, sums(QStringLiteral("0000"), dateOf(year - 1, 12, 31)));
    qint64 balance = open;
    QList<const Entry *> inYear;
    for (const Entry &e : journal) {
        if (e.date.startsWith(y))
            inYear.append(&e);
    }
    // The journal is in the order of making, so the rows must be put in order of date before the
    // running balance is added up. The sort is stable, which keeps entries of one day in their
    // journal order.
    std::stable_sort(inYear.begin(), inYear.end(), [](const Entry *l, const Entry *r) { return l->date < r->date; });
    QJsonArray rows;
    for (const Entry *e : inYear) {
        for (const Line &l : e->lines) {
            if (l.account != id)
                continue;
            // Runs as debit less credit for all kinds of account, so a supplier's balance is
            // negative here although the account list shows it as positive. An entry that touches
            // the account twice gives two rows.
            balance += l.debit - l.credit;
            rows.append(QJsonObject{{"date", e->date},
                                    {"number", e->number},
                                    {"details", e->details},
                                    {"debit", demoAmount(l.debit)},
                                    {"credit", demoAmount(l.credit)},
                                    {"balance", demoAmount(balance)},
                                    {"entryId", e->id}});
        }
    }
    return ok(QJsonObject{
        {"account", QJsonObject{{"id", a->id}, {"code", a->code}, {"name", a->name}, {"sectionName", a->sectionName}}},
        {"opening", demoAmount(open)},
        {"rows", rows},
        {"closing", demoAmount(balance)}});
}

ScriptedReply DemoBooks::entries(qint64 asked, const QString &kind, qint64 offset) const
{
    const QString y = QString::number(yearOf(asked));
    QList<const Entry *> list;
    for (const Entry &e : journal) {
        if (e.date.startsWith(y) && (kind.isEmpty() || e.kind == kind))
            list.append(&e);
    }
    // Newest day first; entries of one day keep their journal order among themselves, so the pages
    // stay the same from one request to the next.
    std::stable_sort(list.begin(), list.end(), [](const Entry *l, const Entry *r) { return l->date > r->date; });
    QJsonArray rows;
    // A negative offset is read as the start of the list.
    const qint64 from = std::max<qint64>(0, offset);
    for (qint64 i = from; i < std::min<qint64>(list.size(), from + PAGE); ++i)
        rows.append(entryRow(*list[i]));
    // With 120 entries and offset 50, rows 50 to 99 are sent and "next" is 100; from offset 100
    // the last 20 go out and "next" is left out.
    const bool more = from + PAGE < list.size();
    QJsonObject out{{"entries", rows}, {"more", more}, {"total", list.size()}};
    if (more)
        out.insert("next", from + PAGE);
    return ok(out);
}

ScriptedReply DemoBooks::entry(const QString &id) const
{
    for (const Entry &e : journal) {
        if (e.id != id)
            continue;
        QJsonArray lines;
        for (const Line &l : e.lines) {
            // A line whose account is not in the chart is still listed, with an empty code and
            // name, so the entry's sums can be followed.
            const Account *a = account(l.account);
            lines.append(QJsonObject{{"accountId", l.account},
                                     {"code", a ? a->code : QString()},
                                     {"name", a ? a->name : QString()},
                                     {"note", l.note},
                                     {"debit", demoAmount(l.debit)},
                                     {"credit", demoAmount(l.credit)}});
        }
        QJsonArray tx;
        for (const QString &t : e.bankTx)
            tx.append(t);
        // Goes into "canReverse", which is true for a manual entry that has not been cancelled, is
        // not a cancellation itself and lies in an open year.
        const bool year_closed = closedYears.contains(e.date.left(4).toLongLong());
        return ok(QJsonObject{{"id", e.id},
                              {"number", e.number},
                              {"details", e.details},
                              {"date", e.date},
                              {"kind", e.kind},
                              {"kindName", kindName(e.kind)},
                              {"reference", e.reference},
                              {"reverses", e.reverses},
                              {"reversedBy", e.reversedBy},
                              {"createdBy", e.createdBy},
                              {"canReverse", e.kind == u"manual" && e.reversedBy == 0 && e.reverses == 0 && !year_closed},
                              {"bankTx", tx},
                              {"lines", lines}});
    }
    return refused(QStringLiteral("not_found"), QStringLiteral("הפקודה לא נמצאה"), 404);
}

ScriptedReply DemoBooks::trial(qint64 asked) const
{
    const qint64 year = yearOf(asked);
    QJsonArray rows;
    // The column totals, in the order opening, debit, credit, closing.
    qint64 to[4] = {0, 0, 0, 0};
    const QHash<QString, Sums> before = sums(QStringLiteral("0000"), dateOf(year - 1, 12, 31));
    const QHash<QString, Sums> moved = sums(dateOf(year, 1, 1), dateOf(year, 12, 31));
    for (const Account &a : chart) {
        const qint64 d = moved.value(a.id).debit;
        const qint64 c = moved.value(a.id).credit;
        const qint64 open = opening(a, before);
        // Leaves out accounts with nothing to show. An account whose debits and credits cancel out
        // keeps its row, since the movement itself is reported.
        if (d == 0 && c == 0 && open == 0)
            continue;
        // An opening of 100 with 50 debited and 30 credited closes at 120; a credit balance is
        // negative.
        const qint64 close = open + d - c;
        rows.append(QJsonObject{{"id", a.id}, {"code", a.code}, {"name", a.name}, {"opening", demoAmount(open)},
                                {"debit", demoAmount(d)}, {"credit", demoAmount(c)}, {"closing", demoAmount(close)}});
        to[0] += open;
        to[1] += d;
        to[2] += c;
        to[3] += close;
    }
    // "balanced" compares the debits and credits of the year's movement and does not look at the
    // opening column.
    return ok(QJsonObject{{"rows", rows},
                          {"totals", QJsonObject{{"opening", demoAmount(to[0])}, {"debit", demoAmount(to[1])},
                                                 {"credit", demoAmount(to[2])}, {"closing", demoAmount(to[3])},
                                                 {"balanced", to[1] == to[2]}}}});
}

// Builds both the profit and loss report and the balance sheet, which differ in the range they add
// up and in how they treat closing entries.
ScriptedReply DemoBooks::groups(qint64 asked, bool pnl) const
{
    const qint64 year = yearOf(asked);
    // Profit is that of the one year, while the balance sheet adds up everything from the
    // beginning of the books.
    const QString from = pnl ? dateOf(year, 1, 1) : QStringLiteral("0000");
    const QString to = dateOf(year, 12, 31);
    // The profit report leaves closing entries out, or a closed year would show no income or
    // costs. The balance sheet needs them, as they carry the result to retained earnings.
    const QHash<QString, Sums> moved = sums(from, to, !pnl);
    // Makes one group with its rows and returns the plain total beside the JSON, so the callers
    // can compare totals as whole agorot and not as text.
    const auto group = [&](const QString &kind, const QString &title, qint64 extra, const QString &extraName) {
        QJsonArray rows;
        qint64 total = 0;
        for (const Account &a : chart) {
            if (a.kind != kind || a.hidden)
                continue;
            const qint64 net = moved.value(a.id).net();
            if (net == 0)
                continue;
            const qint64 shown = debitSide(kind) ? net : -net;
            total += shown;
            QJsonObject row{{"id", a.id}, {"code", a.code}, {"name", a.name}, {"amount", demoAmount(shown)}};
            if (pnl)
                row.insert("section", a.section);
            rows.append(row);
        }
        // Adds a row that belongs to no account and so has an empty id. It is there even when its
        // amount is zero.
        if (!extraName.isEmpty()) {
            rows.append(QJsonObject{{"id", ""}, {"code", ""}, {"name", extraName}, {"amount", demoAmount(extra)}});
            total += extra;
        }
        return std::make_pair(QJsonObject{{"title", title}, {"rows", rows}, {"total", demoAmount(total)}}, total);
    };
    if (pnl) {
        const auto income = group(QStringLiteral("income"), QStringLiteral("הכנסות"), 0, QString());
        const auto costs = group(QStringLiteral("expense"), QStringLiteral("הוצאות"), 0, QString());
        return ok(QJsonObject{{"groups", QJsonArray{income.first, costs.first}},
                              {"profit", demoAmount(income.second - costs.second)}});
    }
    // The result not yet moved to retained earnings by a close.
    qint64 open = 0;
    // A closed year's profit already stands in retained earnings and adding it again would count
    // it twice; an open year's is in no balance account, and without it assets and claims would
    // differ by that sum.
    for (qint64 y = firstYear; y <= year; ++y) {
        if (!closedYears.contains(y))
            open += profit(y);
    }
    const auto assets = group(QStringLiteral("asset"), QStringLiteral("נכסים"), 0, QString());
    const auto debts = group(QStringLiteral("liability"), QStringLiteral("התחייבויות"), 0, QString());
    const auto equity = group(QStringLiteral("equity"), QStringLiteral("הון"), open, QStringLiteral("רווח שטרם נסגר"));
    QHash<qint64, std::pair<QString, qint64>> bySection;
    // The hash has no order of its own, so this keeps the sections in the order in which the chart
    // first reaches them.
    QList<qint64> order;
    for (const Account &a : chart) {
        // Passes over income and expense accounts, and also accounts created through the API,
        // which are given no path.
        if (a.sectionPath.isEmpty())
            continue;
        const qint64 net = moved.value(a.id).net();
        if (net == 0)
            continue;
        if (!bySection.contains(a.section))
            order.append(a.section);
        auto &slot = bySection[a.section];
        slot.first = a.sectionPath;
        // Each account adds its amount on its natural side, so debts and equity come out positive
        // like assets.
        slot.second += debitSide(a.kind) ? net : -net;
    }
    QJsonArray sections;
    for (const qint64 code : order)
        sections.append(QJsonObject{{"code", QString::number(code)},
                                    {"name", bySection[code].first},
                                    {"amount", demoAmount(bySection[code].second)}});
    return ok(QJsonObject{{"groups", QJsonArray{assets.first, debts.first, equity.first}},
                          {"totalAssets", demoAmount(assets.second)},
                          {"totalClaims", demoAmount(debts.second + equity.second)},
                          {"balanced", assets.second == debts.second + equity.second},
                          {"sections", sections}});
}

ScriptedReply DemoBooks::bankLines(qint64 offset) const
{
    const qint64 from = std::max<qint64>(0, offset);
    // In the order of their days, the earliest first, however they came in (a
    // month's lines are made in no order of day, a line taken out of the books
    // goes back ahead of the rest); the days compare as dates.
    QList<const QJsonObject *> byDay;
    for (const QJsonObject &line : bankOpen)
        byDay.append(&line);
    // Reads the date again for each comparison, which is fine for a list this short.
    const auto day = [](const QJsonObject *line) { return QDate::fromString(line->value("date").toString(), Qt::ISODate); };
    std::stable_sort(byDay.begin(), byDay.end(), [&day](const QJsonObject *l, const QJsonObject *r) { return day(l) < day(r); });
    QJsonArray lines;
    // At most ten lines from the offset on; an offset past the end gives an empty page and no
    // "next".
    for (qint64 i = from; i < std::min<qint64>(byDay.size(), from + BANK_PAGE); ++i) {
        // A line the bank page linked to a document or set aside as private needs
        // nothing more from the books either.
        QJsonObject line = *byDay[i];
        // Changes the copy that is sent and not the stored line, so the mark is worked out afresh
        // at each read and goes when the link behind it goes.
        line.insert("handled", line.value("handled").toBool() || line.contains("documentId") || line.contains("expenseId")
                                   || line.value("classification").toString() == u"personal");
        lines.append(line);
    }
    const bool more = from + BANK_PAGE < bankOpen.size();
    QJsonObject out{{"lines", lines}, {"more", more}};
    if (more)
        out.insert("next", from + BANK_PAGE);
    return ok(out);
}

// Offers the first four manual entries of this year in journal order, the same ones whichever line
// is asked about.
ScriptedReply DemoBooks::bankEntries(const QString &) const
{
    QJsonArray offered;
    for (const Entry &e : journal) {
        if (e.kind == u"manual" && e.date.startsWith(QString::number(thisYear)) && offered.size() < 4)
            offered.append(entryRow(e));
    }
    return ok(QJsonObject{{"entries", offered}});
}

// ---- Writing ----

ScriptedReply DemoBooks::post(const RecordedRequest &request)
{
    const std::optional<QString> business = demo.businessOf(request);
    if (!business)
        return refused(QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."), 401);
    const QString path = QString::fromUtf8(request.path());
    const QJsonObject body = request.json();
    // Stands ahead of the check for the first business, because this is the call the other
    // businesses make to start their books.
    if (path == u"/api/books/start") {
        if (*business == QLatin1String(DemoService::FIRST_BUSINESS) || startedElsewhere.contains(*business))
            return refused(QStringLiteral("books_started"), QStringLiteral("הנהלת החשבונות כבר פועלת בעסק."), 409);
        if (const std::optional<QString> refusal = openingRefusal(body.value("lines").toArray()))
            return refused(QStringLiteral("invalid"), *refusal);
        // Of a valid start just the fact is kept; the opening lines are checked but not stored.
        startedElsewhere.insert(*business);
        return ok(QJsonObject{{"started", true}});
    }
    if (path == u"/api/books/opening" && *business == QLatin1String(DemoService::FIRST_BUSINESS))
        return saveOpening(body.value("lines").toArray());
    // Past this point the first business is the one writing, so the handlers below do not look at
    // the business again.
    if (*business != QLatin1String(DemoService::FIRST_BUSINESS))
        return refused(QStringLiteral("books_not_started"), QStringLiteral("הנהלת החשבונות עוד לא הופעלה בעסק."), 409);
    if (path == u"/api/books/accounts")
        return addAccount(body);
    if (path == u"/api/books/entries")
        return addEntry(body);
    // From "/api/books/entries/je-5/reverse" the 19 characters of the prefix and the 8 of
    // "/reverse" are cut, which leaves "je-5".
    if (path.startsWith(u"/api/books/entries/") && path.endsWith(u"/reverse"))
        return reverse(QUrl::fromPercentEncoding(path.mid(19).chopped(8).toUtf8()));
    if (path == u"/api/books/close")
        return closeYear(body);
    if (path.startsWith(u"/api/books/bank/"))
        return bookBank(QUrl::fromPercentEncoding(path.mid(16).toUtf8()), body);
    return refused(QStringLiteral("not_found"), QStringLiteral("לא נמצא"), 404);
}

ScriptedReply DemoBooks::remove(const RecordedRequest &request)
{
    // A request with nobody signed in has no business and so differs from the first one too; it
    // gets the same 404.
    if (demo.businessOf(request) != QLatin1String(DemoService::FIRST_BUSINESS))
        return refused(QStringLiteral("not_found"), QStringLiteral("לא נמצא"), 404);
    return unbank(QUrl::fromPercentEncoding(request.path().mid(16)));
}

// Nothing is added to the chart until the number, the name and the kind have all passed.
ScriptedReply DemoBooks::addAccount(const QJsonObject &body)
{
    const QString code = body.value("code").toString();
    const QString name = body.value("name").toString();
    const QString kind = body.value("kind").toString();
    if (code.isEmpty() || name.isEmpty())
        return refused(QStringLiteral("invalid"), QStringLiteral("צריך מספר ושם לכרטיס."));
    // The account number must be new in the whole chart, hidden accounts included.
    for (const Account &a : chart) {
        if (a.code == code)
            return refused(QStringLiteral("duplicate"), QStringLiteral("כבר יש כרטיס במספר הזה."), 409);
    }
    static const QStringList KINDS = {QStringLiteral("asset"), QStringLiteral("liability"), QStringLiteral("equity"),
                                      QStringLiteral("income"), QStringLiteral("expense")};
    // The kind decides which side the balance grows on and which report the account appears in, so
    // an unknown one is refused.
    if (!KINDS.contains(kind))
        return refused(QStringLiteral("invalid"), QStringLiteral("סוג הכרטיס אינו תקין."));
    Account a;
    // The chart's new size makes the id, which stays unique as long as accounts are only added;
    // the "n-" sets it apart from the seeded ids.
    a.id = QStringLiteral("n-%1").arg(chart.size() + 1);
    a.code = code;
    a.name = name;
    a.kind = kind;
    // A missing section is 0 and leaves the section name blank; otherwise the number alone serves
    // as the name.
    a.section = body.value("section").toInteger();
    if (a.section > 0)
        a.sectionName = QString::number(a.section);
    chart.append(a);
    return ok(QJsonObject{{"id", a.id}});
}

// Checks the date and then the lines, and writes only when the whole entry is valid, so a refusal
// leaves the journal as it was. A date still ahead passes these checks: append then keeps nothing,
// but the answer has an id and a number all the same.
ScriptedReply DemoBooks::addEntry(const QJsonObject &body)
{
    const QString date = body.value("date").toString();
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
        return refused(QStringLiteral("invalid_date"), QStringLiteral("התאריך אינו תקין"));
    if (day.year() < firstYear)
        return refused(QStringLiteral("before_start"), QStringLiteral("התאריך לפני תחילת הספרים."));
    if (closedYears.contains(day.year()))
        return refused(QStringLiteral("year_closed"), QStringLiteral("השנה סגורה: אי אפשר לרשום בה פקודות."), 409);
    QList<Line> lines;
    qint64 d = 0;
    qint64 c = 0;
    for (const QJsonValue &v : body.value("lines").toArray()) {
        const QJsonObject o = v.toObject();
        const auto debit = cents(o.value("debit"));
        const auto credit = cents(o.value("credit"));
        // Refuses an amount that cannot be read or an account that is not in the chart. An amount
        // left out has already become zero.
        if (!debit || !credit || !account(o.value("accountId").toString()))
            return refused(QStringLiteral("invalid_line"), QStringLiteral("שורה בפקודה אינה תקינה."));
        lines.append({o.value("accountId").toString(), *debit, *credit, QString()});
        d += *debit;
        c += *credit;
    }
    // A debit of 100 against credits of 60 and 40 passes. Sums are compared in whole agorot, so
    // there is no rounding to allow for, and an entry of zeros is refused though its sides are
    // equal.
    if (lines.size() < 2 || d != c || d == 0)
        return refused(QStringLiteral("unbalanced"), QStringLiteral("הפקודה אינה מאוזנת."));
    Entry &e = append(day.toString(Qt::ISODate), QStringLiteral("manual"), body.value("details").toString(), lines,
                      QStringLiteral("רותם כהן"));
    // Set straight away, while the reference from append is still good.
    e.reference = body.value("reference").toString();
    return ok(QJsonObject{{"id", e.id}, {"number", e.number}});
}

// Leaves the original in the journal and adds its mirror image, each with the number of the other.
ScriptedReply DemoBooks::reverse(const QString &id)
{
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (journal[i].id != id)
            continue;
        if (journal[i].reversedBy > 0)
            return refused(QStringLiteral("already_reversed"), QStringLiteral("הפקודה כבר בוטלה."), 409);
        if (closedYears.contains(journal[i].date.left(4).toLongLong()))
            return refused(QStringLiteral("year_closed"), QStringLiteral("השנה סגורה: אי אפשר לרשום בה פקודות."), 409);
        // Swapping debit and credit on each line brings the accounts back to where they were.
        QList<Line> lines;
        for (const Line &l : journal[i].lines)
            lines.append({l.account, l.credit, l.debit, l.note});
        // A full copy, because append may move the journal's entries while the original's date,
        // details and number are still needed.
        const Entry original = journal[i];
        // Dated as the original is, so the two cancel out within the same day and year and no
        // other year's figures change.
        Entry &undo = append(original.date, QStringLiteral("manual"), QStringLiteral("ביטול: ") + original.details,
                             lines, QStringLiteral("רותם כהן"));
        undo.reverses = original.number;
        const qint64 number = undo.number;
        const QString undoId = undo.id;
        // Goes by index, which still holds after the append, since new entries are added at the
        // end.
        journal[i].reversedBy = number;
        return ok(QJsonObject{{"id", undoId}, {"number", number}});
    }
    return refused(QStringLiteral("not_found"), QStringLiteral("הפקודה לא נמצאה"), 404);
}

// Settles an open bank line in one of two ways: linked to an entry already in the journal, or
// booked with a new entry against the chosen account.
ScriptedReply DemoBooks::bookBank(const QString &lineId, const QJsonObject &body)
{
    for (qsizetype i = 0; i < bankOpen.size(); ++i) {
        const QJsonObject line = bankOpen[i];
        if (line.value("id").toString() != lineId)
            continue;
        const QString accountId = body.value("accountId").toString();
        const QString entryId = body.value("entryId").toString();
        const qint64 amount = cents(line.value("amount")).value_or(0);
        // When both are sent, the entry wins over the account. No new entry is made in this case,
        // so the amounts in the books stay as they are.
        if (!entryId.isEmpty()) {
            for (Entry &e : journal) {
                if (e.id == entryId) {
                    bookWith(i, e);
                    return ok(QJsonObject{{"id", e.id}, {"number", e.number}});
                }
            }
            return refused(QStringLiteral("not_found"), QStringLiteral("הפקודה לא נמצאה"), 404);
        }
        if (!account(accountId))
            return refused(QStringLiteral("invalid"), QStringLiteral("צריך לבחור כרטיס."));
        // The new entry takes the line's name, or its details when the bank gave no name.
        const QString title = line.value("name").toString().isEmpty() ? line.value("details").toString()
                                                                      : line.value("name").toString();
        // Debits and credits are kept positive, so the sign picks the sides and the amount goes in
        // without it.
        const qint64 m = amount < 0 ? -amount : amount;
        // Money out debits the chosen account and credits the bank; money in does the opposite. A
        // line of -389.00 booked to insurance gives insurance a debit of 389.00 and the bank a
        // credit of 389.00.
        QList<Line> lines = amount < 0 ? QList<Line>{{accountId, m, 0, QString()}, {QStringLiteral("a-bank"), 0, m, QString()}}
                                       : QList<Line>{{QStringLiteral("a-bank"), m, 0, QString()}, {accountId, 0, m, QString()}};
        Entry &e = append(line.value("date").toString(), QStringLiteral("bank_book"), title, lines,
                          QStringLiteral("רותם כהן"));
        // Must come before the line is tied to the entry: otherwise the line would leave the open
        // list for an entry that the journal does not hold.
        if (e.date > demoToday().toString(Qt::ISODate))
            return ok(QJsonObject{{"id", e.id}, {"number", e.number}}); // kept nowhere: the line waits on
        bookWith(i, e);
        return ok(QJsonObject{{"id", e.id}, {"number", e.number}});
    }
    return refused(QStringLiteral("not_found"), QStringLiteral("התנועה לא נמצאה"), 404);
}

// Takes a bank transaction out of the books and returns its line to the open list. What happens to
// the entry depends on whether it was made for the bank line or was there before it.
ScriptedReply DemoBooks::unbank(const QString &tx)
{
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (!journal[i].bankTx.contains(tx))
            continue;
        journal[i].bankTx.removeAll(tx);
        // Copied after the link is removed and before anything is appended, so the rest can read
        // it even if the journal's entries move.
        const Entry original = journal[i];
        qint64 total = 0;
        for (const Line &l : original.lines)
            total += l.debit;
        // An entry booked from a bank line is cancelled by an opposite one of the same date. An
        // entry of another kind has reasons of its own to be in the books, so it loses the link
        // and stays.
        if (original.kind == u"bank_book") {
            QList<Line> lines;
            for (const Line &l : original.lines)
                lines.append({l.account, l.credit, l.debit, l.note});
            Entry &undo = append(original.date, QStringLiteral("manual"), QStringLiteral("הסרה מהספרים: ") + original.details,
                                 lines, QStringLiteral("רותם כהן"));
            undo.reverses = original.number;
            const qint64 undoNumber = undo.number;
            journal[i].reversedBy = undoNumber;
        }
        // The line as the bank sent it, when the books have it; else as the entry tells.
        QJsonObject line = bookedLines.take(tx);
        // The rebuilt line carries the entry's debit total with a minus sign, as money that left
        // the bank.
        if (line.isEmpty())
            line = QJsonObject{{"id", tx},
                               {"name", original.details},
                               {"details", QString()},
                               {"date", original.date},
                               {"bank", QStringLiteral("הפועלים 12-600-123456")},
                               {"amount", demoAmount(-total)}};
        // The stored line may have been marked as handled; it waits for a decision again, so the
        // mark is cleared.
        line.insert("handled", false);
        bankOpen.prepend(line);
        return ok(QJsonObject{{"ok", true}});
    }
    return refused(QStringLiteral("not_found"), QStringLiteral("התנועה לא מקושרת לפקודה."), 404);
}

// Posts one entry that brings the year's income and expense accounts to zero and moves the
// difference to retained earnings, then answers the balances the next year opens with.
ScriptedReply DemoBooks::closeYear(const QJsonObject &body)
{
    const qint64 year = body.value("year").toInteger();
    // Just the first year can be closed, and once: a second close is turned away here before
    // anything is written.
    if (year != firstYear || closedYears.contains(year))
        return refused(QStringLiteral("cannot_close"), QStringLiteral("אי אפשר לסגור את השנה הזו עכשיו."), 409);
    // The year's income and expenses move to retained earnings.
    QList<Line> lines;
    qint64 result = 0;
    for (const Account &a : chart) {
        if (a.kind != u"income" && a.kind != u"expense")
            continue;
        const qint64 net = movement(a.id, dateOf(year, 1, 1), dateOf(year, 12, 31));
        if (net == 0)
            continue;
        // Each account is posted on the side opposite to its net. Income with a net of -5,000 is
        // debited 5,000 and costs with a net of 3,000 are credited 3,000, which leaves a result of
        // 2,000.
        lines.append(net > 0 ? Line{a.id, 0, net, QString()} : Line{a.id, -net, 0, QString()});
        result -= net;
    }
    // Balances the entry: the 2,000 of the example is credited to retained earnings, while a loss
    // would be debited.
    lines.append(result >= 0 ? Line{QStringLiteral("e-retained"), 0, result, QString()}
                             : Line{QStringLiteral("e-retained"), -result, 0, QString()});
    append(dateOf(year, 12, 31), QStringLiteral("closing"), QStringLiteral("סגירת שנת %1").arg(year), lines);
    // From here on addEntry and reverse refuse the year, and the balance sheet stops adding its
    // profit as a separate row, since the closing entry has now moved it.
    closedYears.insert(year);
    // Taken after the closing entry is in the journal, so retained earnings already includes the
    // year's result.
    const QHash<QString, Sums> after = sums(QStringLiteral("0000"), dateOf(year, 12, 31));
    QJsonArray balances;
    for (const Account &a : chart) {
        if (a.kind == u"income" || a.kind == u"expense")
            continue;
        const qint64 net = opening(a, after);
        // Accounts that end at zero are left out; the others are given on their natural side, so a
        // normal debt or capital balance is positive.
        if (net != 0)
            balances.append(QJsonObject{{"code", a.code}, {"name", a.name}, {"amount", demoAmount(debitSide(a.kind) ? net : -net)}});
    }
    return ok(QJsonObject{{"year", year}, {"opening", balances}});
}
