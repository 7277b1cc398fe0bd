#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct DriveFile;
struct PnlReport;
struct ReportSettings;
struct VatReport;

// The rules the report screens share, as plain functions: the named periods and
// the arithmetic of a period key, the label of a range, the last complete VAT
// period, the VAT-lock rule, the report rows of the hub, the document-type and
// option tables, the addresses a report goes to, the request body of each report,
// the live-figures key, and the texts of the toasts and warnings. Nothing here
// keeps state or calls the server.
//
// Dates travel as text: a day "yyyy-MM-dd", a month "yyyy-MM". Both are fixed
// width, so comparing two of them as text orders them in time. "Today" is the
// caller's: israelToday() at the moment of the call.

using ReportOption = QPair<QString, QString>; // key, Hebrew source text

// ---- Periods ----

// The named periods in menu order; "custom" has no range of its own.
extern const QList<ReportOption> RP_PERIODS;

struct ReportRange
{
    QString from;
    QString to;

    friend bool operator==(const ReportRange &, const ReportRange &) = default;
};

// The range of a period key: "ytd" 1 January to today, "lastyear" all of last
// year, any other key the previous calendar month. In month mode both ends are
// cut to "yyyy-MM".
ReportRange rpPeriodRange(const QString &key, bool month, const LocalDate &today);
// The key of the named period whose range is exactly from–to, else "custom".
QString rpPeriodOf(const QString &from, const QString &to, bool month, const LocalDate &today);
// One side of a range as shown: "MM/yyyy" for a seven-character month, else
// "dd/MM/yyyy" of the date it starts with, else "—".
QString rpSideLabel(const QString &side);
// "{0} עד {1}" translated, with both sides as rpSideLabel shows them.
QString rpRangeLabel(const QString &from, const QString &to);

// The last complete VAT period before today's month, as months and as days.
struct ReportLastPeriod
{
    QString fromM;
    QString toM;
    QString from;
    QString to;

    friend bool operator==(const ReportLastPeriod &, const ReportLastPeriod &) = default;
};
// vatMonths 2: the two-month periods January–February, March–April, …; any other
// value: monthly.
ReportLastPeriod rpLastPeriod(qint64 vatMonths, const LocalDate &today);
// The VAT period a sheet opens on: the last complete one, or, once the books are
// locked up to its end (lockedUntil, "yyyy-MM-dd", on or after its last day), the
// period after it, today's.
ReportLastPeriod rpOpenVatPeriod(qint64 vatMonths, const LocalDate &today, const QString &lockedUntil);

// The months a period covers, its ends counted: 1 for one month; 0 when either
// end is not a month.
qint64 rpMonthCount(const QString &from, const QString &to);

// ---- The VAT lock ----

// Which lock control a VAT period shows.
struct ReportVatLock
{
    enum class Kind { locked, early, ready, hidden };
    Kind kind = Kind::hidden;
    QString until; // locked: the last locked day, as the server wrote it

    friend bool operator==(const ReportVatLock &, const ReportVatLock &) = default;
};
// locked when the books are locked up to the period's end or later (for every
// user); else, for a user who may file, with the setting on and a period of one
// or two months, ready once it has ended and early before; else hidden. No
// settings, or months that do not read: hidden.
ReportVatLock rpVatLock(const std::optional<ReportSettings> &settings, const QString &fromM, const QString &toM,
                    bool canFile, const LocalDate &today);
// The locked note's text, "{0}" the locked day as dd/MM/yyyy (translated).
QString rpLockedNote(const QString &until);
// The toast after a lock: "התקופה נעולה עד {0}" (translated).
QString rpLockToast(const QString &until);
// The toast after a Drive save, from the first file of the answer (translated).
QString rpDriveToast(const QList<DriveFile> &files);

// ---- Toasts after a report was produced ----

// Saved to a file: what the server mailed, or failed to.
QString rpDoneToast(qint64 emailed, const QStringList &failed);
// The save dialog dismissed: nothing when nothing was mailed and nothing failed.
std::optional<QString> rpNotSavedToast(qint64 emailed, const QStringList &failed);

// ---- Live figures ----

// The income rows of the profit-and-loss preview: (Hebrew source label, amount).
QList<QPair<QString, Decimal>> rpPnlIncome(const PnlReport &report);
// The warning about supplier invoices without a valid allocation number: its
// title and text, translated; nothing when there are none.
struct ReportWarning
{
    QString title;
    QString text;
};
std::optional<ReportWarning> rpVatBad(const VatReport &report);
// The text made to start right to left in Hebrew and Arabic (a right-to-left mark
// in front, unless it already starts with one); unchanged in other languages.
QString rpRtl(const QString &text);

// The reports that have live figures, and the key their figures are loaded for:
// every input the figures depend on and the count of changes heard, joined by
// "|"; empty for a report without figures.
bool rpHasLive(const QString &kind);
QString rpLiveKey(const QString &kind, const QString &from, const QString &to, const QString &supplier,
                  const QString &share, const QString &by, qint64 changes);

// ---- The hub's rows ----

struct ReportDef
{
    QString key;
    QString title; // Hebrew source texts
    QString sub;
    QString who;
    bool soon = false; // listed only against a development server
};
extern const QList<ReportDef> RP_ACCOUNTING;
extern const QList<ReportDef> RP_AUTHORITIES;
// The accounting rows a user sees: the soon rows only on a development server.
QList<ReportDef> rpAccountingRows(bool devServer);
// A report's title: the first row of either table with the key, else "דוח".
QString rpTitle(const QString &kind);
// Whether a report's period is made of months (the VAT, book and P&L reports)
// rather than days.
bool rpMonthMode(const QString &kind);

// ---- Document types, formats and addresses ----

extern const QList<ReportOption> RP_INCOME_TYPES;
extern const QList<ReportOption> RP_ALL_TYPES;
// The income report's file types.
extern const QList<ReportOption> RP_FORMATS;
// Whether the income report's file type is a bookkeeping program's, which takes
// the file in the uniform structure (not the PDF, not the CSV).
bool rpUniformFormat(const QString &format);
// The expenses and P&L reports' file types.
extern const QList<ReportOption> RP_FILE_TYPES;
// The expenses report's summaries, the P&L's expense shares and groupings.
extern const QList<ReportOption> RP_EXPENSE_BY;
extern const QList<ReportOption> RP_PNL_SHARE;
extern const QList<ReportOption> RP_PNL_BY;

// Who receives the reports: the first five extra addresses joined with ", ", or
// the accountant's address when there are none.
QString reportEmailsOf(const ReportSettings &settings);
// The pieces of a typed list cut at every ",", ";" and white space, empty pieces
// dropped; nothing checked, repeats kept.
QStringList splitEmails(const QString &text);
// The MIME type of a file name by its last extension (case aside).
QString mimeOf(const QString &name);

// ---- The request of a report file ----

// What the sheet's options hold when a report is produced.
struct ReportOptions
{
    QString kind;
    QString from;
    QString to;
    QStringList types; // keys of RP_INCOME_TYPES, any order
    QString client;    // empty: every client
    QString format = QStringLiteral("pdf");
    QString emails;    // as typed
    QString by = QStringLiteral("category");
    QString supplier;  // empty: every supplier
    bool pack = false;
    QString share = QStringLiteral("recognized");
    QString docType = QStringLiteral("tax_invoice");

    friend bool operator==(const ReportOptions &, const ReportOptions &) = default;
};
// The most addresses a report is mailed to.
inline constexpr int RP_MAX_EMAILS = 5;
// The body of the report file request, members in a fixed order and the optional
// ones left out; or the refusal to show (a Hebrew source text) and no body.
struct ReportPayload
{
    std::optional<JObj> body;
    QString refusal;
};
ReportPayload rpPayload(const ReportOptions &options);
// The name a produced file is offered under: the server's, else the report key
// with ".csv" for a CSV answer, ".zip" for a ZIP answer, else ".pdf".
QString rpFileName(const QString &key, const std::optional<QString> &name, const std::optional<QString> &mime);
