/*
 * Turns plain report values into the periods, labels, warnings, toasts and request bodies that the
 * report sheet shows and sends. The functions keep no state: besides their arguments they read the
 * constant tables defined here and the current language of I18n. Periods travel as zero-padded
 * year-first text, either a month or a full day, so plain string comparison also gives date order.
 * A period is chosen first, the live key and the VAT lock are then judged from it, and rpPayload
 * finally turns the options into a request body or a refusal. The constant tables also fix the
 * order in which choices are offered and document types are sent.
 */
#include "Core/ui/reports/ReportsLogic.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/docs/DocStatus.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The padding is what makes these texts sortable: March 2025 becomes 2025-03, which compares below
// 2025-11, while an unpadded 2025-3 would not.
QString rpMonthText(qint64 year, qint64 month)
{
    return pad0(year, 4) + u'-' + pad0(month, 2);
}

QString rpDayText(const LocalDate &d)
{
    return pad0(d.year(), 4) + u'-' + pad0(d.monthValue(), 2) + u'-' + pad0(d.dayOfMonth(), 2);
}

// "כתובת אחת" or "{0} כתובות", translated and filled.
QString rpAddresses(qint64 count)
{
    return I18n::plural(count, QStringLiteral("כתובת אחת"), QStringLiteral("{0} כתובות"));
}

} // namespace

// ---- Periods ----

const QList<ReportOption> RP_PERIODS = {
    {QStringLiteral("last"), QStringLiteral("החודש שעבר")},
    {QStringLiteral("ytd"), QStringLiteral("מתחילת השנה עד היום")},
    {QStringLiteral("lastyear"), QStringLiteral("השנה שעברה")},
    {QStringLiteral("custom"), QStringLiteral("תקופה אחרת")},
};

// Gives a preset's first and last day, or its months when `month` is set. Any key other than ytd
// and lastyear, custom included, is answered with the previous calendar month.
ReportRange rpPeriodRange(const QString &key, bool month, const LocalDate &today)
{
    LocalDate from;
    LocalDate to;
    if (key == u"ytd") {
        from = LocalDate(today.year(), 1, 1);
        to = today;
    } else if (key == u"lastyear") {
        from = LocalDate(today.year() - 1, 1, 1);
        to = LocalDate(today.year() - 1, 12, 31);
    } else {
        // Going back from the first of the month leaves no day number to clamp and lets the year
        // roll over: on 2025-01-15 this gives 2024-12-01, and the end becomes 2024-12-31.
        from = LocalDate(today.year(), today.monthValue(), 1).plusMonths(-1);
        to = YearMonth(from.year(), from.monthValue()).atEndOfMonth();
    }
    ReportRange range{rpDayText(from), rpDayText(to)};
    if (month) {
        // Seven characters keep the year and month, so 2025-03-01 becomes 2025-03. The result must
        // match the form in which the sheet holds the period, since rpPeriodOf compares the texts
        // exactly.
        range.from.truncate(7);
        range.to.truncate(7);
    }
    return range;
}

// Finds the preset by computing each one's range again for `today` and comparing both ends. The
// answer therefore depends on the day: a range that was last month in March is custom in April,
// unless another preset matches it.
QString rpPeriodOf(const QString &from, const QString &to, bool month, const LocalDate &today)
{
    for (const ReportOption &period : RP_PERIODS) {
        // This entry has no range of its own; rpPeriodRange would answer it with last month.
        if (period.first == u"custom")
            continue;
        const ReportRange range = rpPeriodRange(period.first, month, today);
        if (range.from == from && range.to == to)
            return period.first;
    }
    return QStringLiteral("custom");
}

QString rpSideLabel(const QString &side)
{
    // Length tells the two forms apart: a month text has seven characters, so 2025-03 is shown as
    // 03/2025, and anything else is formatted as a date.
    if (side.size() == 7)
        return side.mid(5, 2) + u'/' + side.left(4);
    return heDate(side);
}

QString rpRangeLabel(const QString &from, const QString &to)
{
    return I18n::t(QStringLiteral("{0} עד {1}"), {rpSideLabel(from), rpSideLabel(to)});
}

// Finds the latest VAT period that ended before the current month. Only the value 2 means
// two-month periods; every other value is treated as monthly. The result carries the first and
// last month, then the first and last day.
ReportLastPeriod rpLastPeriod(qint64 vatMonths, const LocalDate &today)
{
    const qint64 m = today.monthValue();
    qint64 year = today.year();
    qint64 first = 0;
    qint64 last = 0;
    if (vatMonths != 2) {
        if (m == 1) {
            year -= 1;
            first = last = 12;
        } else {
            first = last = m - 1;
        }
    } else if (m <= 2) {
        year -= 1;
        first = 11;
        last = 12;
    } else {
        const qint64 c = m - 1;
        // Pairs start on odd months, so the last finished month c must be even to close one. In
        // May c is 4, giving months 3 and 4; in June c is 5, whose pair is still open, so the
        // result is again 3 and 4.
        first = c % 2 == 0 ? c - 1 : c - 2;
        last = first + 1;
    }
    return {rpMonthText(year, first), rpMonthText(year, last), rpMonthText(year, first) + QStringLiteral("-01"),
            rpDayText(YearMonth(year, last).atEndOfMonth())};
}

// Offers the last finished period unless the books are already locked through its end, in which
// case it offers the following one. It moves on by one period at most, however far the lock
// reaches.
ReportLastPeriod rpOpenVatPeriod(qint64 vatMonths, const LocalDate &today, const QString &lockedUntil)
{
    const ReportLastPeriod last = rpLastPeriod(vatMonths, today);
    if (lockedUntil.isEmpty() || lockedUntil < last.to)
        return last;
    // The period after it is the one that holds today: it is the last complete
    // period of the month after its own end.
    return rpLastPeriod(vatMonths, today.plusMonths(vatMonths == 2 ? 2 : 1));
}

qint64 rpMonthCount(const QString &from, const QString &to)
{
    const std::optional<YearMonth> a = YearMonth::parseOrNull(from);
    const std::optional<YearMonth> b = YearMonth::parseOrNull(to);
    if (!a || !b)
        return 0;
    // Both ends are counted, hence the final 1: 2024-11 to 2025-02 is 12 - 9 + 1 = 4. The ends are
    // not put in order, so a reversed range gives zero or less.
    return (b->year() - a->year()) * 12 + (b->monthValue() - a->monthValue()) + 1;
}

// ---- The VAT lock ----

ReportVatLock rpVatLock(const std::optional<ReportSettings> &settings, const QString &fromM, const QString &toM,
                    bool canFile, const LocalDate &today)
{
    // Without loaded settings neither the lock date nor the locking option is known, so the
    // default value is returned.
    if (!settings)
        return {};
    const std::optional<YearMonth> last = YearMonth::parseOrNull(toM);
    if (!last)
        return {};
    const QString end = rpDayText(last->atEndOfMonth());
    const QString &locked = settings->booksLockedUntil;
    // Tested before the permission and the period's length, so a period already covered by the
    // lock shows as locked even to a user who may not file, and even when it spans many months.
    if (!locked.trimmed().isEmpty() && locked >= end)
        return {ReportVatLock::Kind::locked, locked};
    const std::optional<YearMonth> first = YearMonth::parseOrNull(fromM);
    if (!first)
        return {};
    // Here the difference leaves out the extra 1 that rpMonthCount adds: 0 is a single month and 1
    // is two adjacent months, the lengths for which locking is offered.
    const qint64 span = (last->year() - first->year()) * 12 + (last->monthValue() - first->monthValue());
    if (settings->lockAfterReport && canFile && (span == 0 || span == 1))
        return {end < rpDayText(today) ? ReportVatLock::Kind::ready : ReportVatLock::Kind::early, QString()};
    return {};
}

QString rpLockedNote(const QString &until)
{
    return I18n::t(QStringLiteral("אי אפשר להפיק מסמך או לשנות הוצאה בתאריך {0} או לפניו."), {heDate(until)});
}

QString rpLockToast(const QString &until)
{
    return I18n::t(QStringLiteral("התקופה נעולה עד {0}"), {heDate(until)});
}

QString rpDriveToast(const QList<DriveFile> &files)
{
    // The first file alone decides the message. A done status comes before its error text, and an
    // empty list counts as an incomplete save.
    if (files.isEmpty())
        return I18n::t(QStringLiteral("השמירה לא הושלמה"));
    const DriveFile &first = files.first();
    if (first.status == u"done")
        return I18n::t(QStringLiteral("נשמר ב-Drive: {0}"), {first.name});
    if (first.error)
        return *first.error;
    return I18n::t(QStringLiteral("השמירה לא הושלמה"));
}

// ---- Toasts after a report was produced ----

QString rpDoneToast(qint64 emailed, const QStringList &failed)
{
    // Failed addresses take precedence over the count of mails sent, so a partly successful
    // mailing is reported by its failures.
    if (!failed.isEmpty())
        return I18n::t(QStringLiteral("הדוח הורד, אבל השליחה ל-{0} נכשלה"), {failed.join(QStringLiteral(", "))});
    if (emailed < 1)
        return I18n::t(QStringLiteral("הדוח הורד"));
    return I18n::t(QStringLiteral("הדוח הורד ונשלח ל-{0}"), {rpAddresses(emailed)});
}

// The counterpart of rpDoneToast for a file that was not saved: it speaks of the mailing alone and
// gives nothing when no mail was sent and none failed, leaving no toast to show.
std::optional<QString> rpNotSavedToast(qint64 emailed, const QStringList &failed)
{
    if (!failed.isEmpty())
        return I18n::t(QStringLiteral("השליחה ל-{0} נכשלה"), {failed.join(QStringLiteral(", "))});
    if (emailed < 1)
        return std::nullopt;
    return I18n::t(QStringLiteral("הדוח נשלח ל-{0}"), {rpAddresses(emailed)});
}

// ---- Live figures ----

QList<QPair<QString, Decimal>> rpPnlIncome(const PnlReport &report)
{
    // A cash-basis report has one row, the money received. Other methods list sales, with credit
    // invoices added as their own row when they are not zero.
    if (report.method == u"cash")
        return {{QStringLiteral("תקבולים בתקופה"), report.received}};
    QList<QPair<QString, Decimal>> rows{{QStringLiteral("הכנסות מעסקאות"), report.sales}};
    if (!report.credits.isZero())
        rows.append({QStringLiteral("חשבוניות זיכוי"), report.credits});
    return rows;
}

std::optional<ReportWarning> rpVatBad(const VatReport &report)
{
    // Missing and invalid allocation numbers are counted together: 2 missing and 1 invalid warn
    // about 3 invoices, with one amount for the VAT left out.
    const qint64 n = report.unallocated + report.invalidAllocation;
    if (n < 1)
        return std::nullopt;
    const QString amount = money(report.unclaimedVat, u"ILS");
    // A single invoice needs its own branch because the explanation below the title also changes
    // to the singular, and that text is not chosen by I18n::plural.
    if (n == 1) {
        return ReportWarning{I18n::t(QStringLiteral("חשבונית ספק אחת בלי מספר הקצאה תקין")),
                         I18n::t(QStringLiteral("{0} מע״מ תשומות לא נוכה, כי החשבונית מעל הסף ואין לה מספר הקצאה "
                                                "תקין. אחרי שהמספר יירשם בהוצאה, המע״מ ייכנס לדוח."),
                                 {amount})};
    }
    return ReportWarning{I18n::plural(n, QStringLiteral("חשבונית ספק אחת בלי מספר הקצאה תקין"),
                                  QStringLiteral("{0} חשבוניות ספקים בלי מספר הקצאה תקין")),
                     I18n::t(QStringLiteral("{0} מע״מ תשומות לא נוכה, כי החשבוניות מעל הסף ואין להן מספר הקצאה "
                                            "תקין. אחרי שהמספר יירשם בהוצאה, המע״מ ייכנס לדוח."),
                             {amount})};
}

// Prefixes the right-to-left mark U+200F for Hebrew and Arabic, so that text beginning with a
// digit or Latin letter still takes its base direction from the mark. Text that already starts
// with it is returned unchanged, so repeated calls do not stack marks.
QString rpRtl(const QString &text)
{
    const QString lang = I18n::lang();
    if (lang != u"he" && lang != u"ar")
        return text;
    if (text.startsWith(QChar(0x200F)))
        return text;
    return QChar(0x200F) + text;
}

bool rpHasLive(const QString &kind)
{
    return kind == u"vat" || kind == u"advance" || kind == u"expenses" || kind == u"pnl";
}

// Joins the inputs that a report's live figures depend on, so the key must gain any new input or a
// change of it would not reload them. The change count is part of it, so edited documents give a
// new key for the same period: 2025-01|2025-02|3 becomes 2025-01|2025-02|4. Kinds without live
// figures get an empty key, and the kinds named here must match rpHasLive.
QString rpLiveKey(const QString &kind, const QString &from, const QString &to, const QString &supplier,
                  const QString &share, const QString &by, qint64 changes)
{
    const QString rev = QString::number(changes);
    if (kind == u"vat" || kind == u"advance")
        return QStringList{from, to, rev}.join(u'|');
    if (kind == u"expenses")
        return QStringList{from, to, supplier, rev}.join(u'|');
    if (kind == u"pnl")
        return QStringList{from, to, share, by, rev}.join(u'|');
    return QString();
}

// ---- The hub's rows ----

const QList<ReportDef> RP_ACCOUNTING = {
    {QStringLiteral("yearend"), QStringLiteral("סיכום שנתי"), QStringLiteral("השנה, קובץ 6111 וחבילה לרואה החשבון"),
     QStringLiteral("עבור: רואה החשבון, הדוח השנתי"), false},
    {QStringLiteral("income"), QStringLiteral("דוח הכנסות"), QStringLiteral("חשבוניות וקבלות, לפי סוג ואמצעי תשלום"),
     QStringLiteral("עבור: רואה החשבון, ביטוח לאומי"), false},
    {QStringLiteral("expenses"), QStringLiteral("דוח הוצאות"), QStringLiteral("מסמכי ההוצאות, לפי סיווג או ספק"),
     QStringLiteral("עבור: רואה החשבון"), false},
    {QStringLiteral("pnl"), QStringLiteral("דוח רווח והפסד"), QStringLiteral("הכנסות פחות הוצאות, והרווח של התקופה"),
     QStringLiteral("עבור: רואה החשבון, הבנק, הדוח השנתי"), false},
    {QStringLiteral("vat"), QStringLiteral("דוח מע״מ"), QStringLiteral("מע״מ עסקאות פחות מע״מ תשומות"),
     QStringLiteral("עבור: דיווח המע״מ החודשי או הדו־חודשי"), false},
    {QStringLiteral("advance"), QStringLiteral("דוח מקדמות"), QStringLiteral("מקדמת מס הכנסה לפי המחזור"),
     QStringLiteral("עבור: תשלום המקדמות למס הכנסה"), false},
    {QStringLiteral("pcn"), QStringLiteral("דוח מע״מ מפורט (PCN874)"), QStringLiteral("דיווח מפורט, מסמך אחר מסמך"),
     QStringLiteral("עבור: רואה החשבון, כשיש חובת דיווח מפורט"), true},
};

const QList<ReportDef> RP_AUTHORITIES = {
    {QStringLiteral("export"), QStringLiteral("מבנה קבצים אחיד"), QStringLiteral("BKMVDATA ו-INI"),
     QStringLiteral("עבור: ביקורת של רשות המיסים, או מעבר לתוכנה אחרת"), false},
    {QStringLiteral("book"), QStringLiteral("ספר תקבולים ותשלומים"), QStringLiteral("כל התקבולים והתשלומים של התקופה"),
     QStringLiteral("עבור: רואה החשבון, ביקורת של רשות המיסים"), false},
    {QStringLiteral("continuity"), QStringLiteral("דוח רציפות מספור מסמכים"), QStringLiteral("בודק שלא חסר מספר בסוג מסמך"),
     QStringLiteral("עבור: ביקורת של רשות המיסים"), false},
};

// Rows marked `soon` are kept back unless the development server is in use; the table's order is
// preserved.
QList<ReportDef> rpAccountingRows(bool devServer)
{
    QList<ReportDef> rows;
    for (const ReportDef &row : RP_ACCOUNTING) {
        if (!row.soon || devServer)
            rows.append(row);
    }
    return rows;
}

// Searches the full tables, so a row that rpAccountingRows holds back still has its title. An
// unknown key gets the general word for a report.
QString rpTitle(const QString &kind)
{
    for (const QList<ReportDef> *table : {&RP_ACCOUNTING, &RP_AUTHORITIES}) {
        for (const ReportDef &row : *table) {
            if (row.key == kind)
                return row.title;
        }
    }
    return QStringLiteral("דוח");
}

// Decides whether a report's period is held as months or as days, and so which form rpPeriodRange
// must produce for it.
bool rpMonthMode(const QString &kind)
{
    return kind == u"vat" || kind == u"book" || kind == u"pnl";
}

// ---- Document types, formats and addresses ----

namespace {
// The tables below call this while the program's globals are initialised, so the type names are
// fetched once and kept.
QList<ReportOption> typeOptions(std::initializer_list<const char *> keys)
{
    QList<ReportOption> out;
    for (const char *key : keys)
        out.append({QString::fromLatin1(key), docTypeName(QString::fromLatin1(key))});
    return out;
}
} // namespace

const QList<ReportOption> RP_INCOME_TYPES = typeOptions({"tax_invoice", "tax_receipt", "receipt", "credit_invoice"});

// Built from the list above, which must stay defined earlier in this file because globals here are
// initialised in order of definition.
const QList<ReportOption> RP_ALL_TYPES = RP_INCOME_TYPES + typeOptions({"quote", "order", "delivery_note", "proforma"});

const QList<ReportOption> RP_FORMATS = {
    {QStringLiteral("pdf"), QStringLiteral("קובץ PDF")},
    {QStringLiteral("csv"), QStringLiteral("קובץ CSV (לאקסל)")},
    {QStringLiteral("hashavshevet"), QStringLiteral("חשבשבת")},
    {QStringLiteral("priority"), QStringLiteral("פריוריטי")},
    {QStringLiteral("sap"), QStringLiteral("SAP")},
};

// Must be kept in step with RP_FORMATS: these are its entries other than pdf and csv.
bool rpUniformFormat(const QString &format)
{
    return format == u"hashavshevet" || format == u"priority" || format == u"sap";
}

const QList<ReportOption> RP_FILE_TYPES = {
    {QStringLiteral("pdf"), QStringLiteral("קובץ PDF")},
    {QStringLiteral("csv"), QStringLiteral("קובץ CSV (לאקסל)")},
};

const QList<ReportOption> RP_EXPENSE_BY = {
    {QStringLiteral("category"), QStringLiteral("סיווג")},
    {QStringLiteral("code"), QStringLiteral("סעיף 6111")},
    {QStringLiteral("supplier"), QStringLiteral("ספק")},
    {QStringLiteral("list"), QStringLiteral("פירוט")},
};

const QList<ReportOption> RP_PNL_SHARE = {
    {QStringLiteral("recognized"), QStringLiteral("החלק המוכר למס")},
    {QStringLiteral("full"), QStringLiteral("הסכום המלא")},
};

const QList<ReportOption> RP_PNL_BY = {
    {QStringLiteral("category"), QStringLiteral("לפי סיווג")},
    {QStringLiteral("code"), QStringLiteral("לפי סעיף 6111")},
};

// The extra addresses replace the accountant's address rather than add to it. They are cut to the
// limit and joined in a form that splitEmails takes apart again.
QString reportEmailsOf(const ReportSettings &settings)
{
    if (settings.extraEmails.isEmpty())
        return settings.accountantEmail;
    return settings.extraEmails.mid(0, RP_MAX_EMAILS).join(QStringLiteral(", "));
}

// Splits at commas, semicolons and white space, and a run of separators yields no empty pieces:
// "a, ;b" gives a and b. The pieces are not checked as addresses, and duplicates stay and count
// towards the limit.
QStringList splitEmails(const QString &text)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if (c == u',' || c == u';' || c.isSpace()) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

QString mimeOf(const QString &name)
{
    QString ext;
    // A name without a dot has no extension, so a file called just "pdf" gets the general binary
    // type. Case is ignored, so report.PDF is a PDF.
    if (name.contains(u'.')) {
        const QStringList pieces = name.split(u'.', Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            ext = pieces.last().toLower();
    }
    if (ext == u"pdf")
        return QStringLiteral("application/pdf");
    if (ext == u"csv")
        return QStringLiteral("text/csv");
    if (ext == u"zip")
        return QStringLiteral("application/zip");
    if (ext == u"txt" || ext == u"dat")
        return QStringLiteral("text/plain");
    if (ext == u"xlsx")
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    return QStringLiteral("application/octet-stream");
}

// ---- The request of a report file ----

ReportPayload rpPayload(const ReportOptions &o)
{
    // Either a body with an empty refusal or a refusal without a body is returned. The refusal
    // texts are handed back as they stand, not translated here.
    const QStringList emails = splitEmails(o.emails);
    const std::optional<QStringList> mailTo = emails.isEmpty() ? std::nullopt : std::optional<QStringList>(emails);
    // The text states the limit itself, so it must change together with RP_MAX_EMAILS. The result
    // is used only by the income and expenses reports, the ones whose body carries addresses.
    const std::optional<QString> tooMany = emails.size() > RP_MAX_EMAILS
                                               ? std::optional<QString>(QStringLiteral("אפשר להזין עד 5 כתובות דוא״ל"))
                                               : std::nullopt;
    if (o.kind == u"income") {
        if (o.types.isEmpty())
            return {std::nullopt, QStringLiteral("יש לבחור לפחות סוג מסמך אחד")};
        if (tooMany)
            return {std::nullopt, *tooMany};
        // Walking the table instead of the selection sends the types in a fixed order, whatever
        // order they were picked in, and leaves out keys that are not income types.
        QStringList types;
        for (const ReportOption &t : RP_INCOME_TYPES) {
            if (o.types.contains(t.first))
                types.append(t.first);
        }
        const std::optional<QString> client = o.client.isEmpty() ? std::nullopt : std::optional<QString>(o.client);
        return {obj({{"from", o.from},
                     {"to", o.to},
                     {"clientId", client},
                     {"format", o.format},
                     {"types", types},
                     {"emails", mailTo}}),
                QString()};
    }
    if (o.kind == u"expenses") {
        if (tooMany)
            return {std::nullopt, *tooMany};
        const std::optional<QString> supplier =
            o.supplier.isEmpty() ? std::nullopt : std::optional<QString>(o.supplier);
        return {obj({{"from", o.from},
                     {"to", o.to},
                     {"by", o.by},
                     {"supplier", supplier},
                     {"format", o.format},
                     {"package", o.pack},
                     {"emails", mailTo}}),
                QString()};
    }
    if (o.kind == u"pnl")
        return {obj({{"from", o.from}, {"to", o.to}, {"share", o.share}, {"by", o.by}, {"format", o.format}}), QString()};
    if (o.kind == u"continuity")
        return {obj({{"from", o.from}, {"to", o.to}, {"type", o.docType}}), QString()};
    // Every remaining kind, VAT and advances among them, sends just its period; other options set
    // in the sheet are left out.
    return {obj({{"from", o.from}, {"to", o.to}}), QString()};
}

// Prefers the given name, unchanged, unless it is missing or blank. Otherwise the extension
// follows the MIME type, with PDF for an absent or unlisted type: key vat without a type gives
// vat.pdf.
QString rpFileName(const QString &key, const std::optional<QString> &name, const std::optional<QString> &mime)
{
    if (name && !name->trimmed().isEmpty())
        return *name;
    const QString type = mime.value_or(QString()).trimmed().toLower();
    if (type == u"text/csv")
        return key + QStringLiteral(".csv");
    if (type == u"application/zip" || type == u"application/x-zip-compressed")
        return key + QStringLiteral(".zip");
    return key + QStringLiteral(".pdf");
}
