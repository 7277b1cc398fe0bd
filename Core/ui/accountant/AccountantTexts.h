#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/Business.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The texts and rules of the accountant's client files: month values ("%04d-%02d")
// and their names, a file's type line, two-monthly VAT period and open items, the
// ZIP parts of a month and whether the program opens on the files screen.

// The root of the accountant's paths on the server ("/api/accountant/…"): what
// its screens listen to for changes (AppChanges::onChange).
inline constexpr QStringView ACCOUNTANT_ROOT = u"accountant";

// The server's entity-type keys and their Hebrew names.
struct AccountantEntity
{
    const char *key;
    const char16_t *name;
};
inline constexpr AccountantEntity ACCOUNTANT_ENTITY[] = {
    {"osek_murshe", u"עוסק מורשה"}, {"osek_patur", u"עוסק פטור"}, {"company", u"חברה"},
    {"amuta", u"עמותה"},            {"partnership", u"שותפות"},
};

// A file of an exempt dealer: no VAT figure, no VAT report.
bool accountantExempt(const AccountantFile &file);

// The user is an accountant in every business they can enter and has files.
bool accountantLandsOnFiles(const QList<BusinessRef> &businesses, const QList<AccountantFile> &files);
// Last month, then this month.
QStringList accountantMonthsNow(const LocalDate &today);
// 24 months, newest first, from two months before today's month.
QStringList accountantMonthsBack(const LocalDate &today);
// The month's name (with its year when asked); any other text unchanged.
QString accountantMonthName(const QString &month, bool year);
// The entity's name, " · ", the tax id.
QString accountantTypeLine(const AccountantFile &file);
// "ינואר-פברואר 2026" for a two-monthly VAT report; none otherwise.
std::optional<QString> accountantVatPeriod(const AccountantFile &file);
// The first open item as a short line; none when nothing is open.
std::optional<QString> accountantWhat(const AccountantFile &file);
// The same item in a few words and its count ("לא נקראו: 2"), for a column too
// narrow for the line; none when nothing is open.
std::optional<QString> accountantWhatBrief(const AccountantFile &file);
// Every open item as a sentence, with `month` as given.
QStringList accountantMissing(const AccountantFile &file, const QString &month);

// One ZIP part of a month's files: its number (from 1) and the 1-based range.
struct AccountantZipPart
{
    int part = 0;
    int from = 0;
    int to = 0;
    friend bool operator==(const AccountantZipPart &, const AccountantZipPart &) = default;
};
inline constexpr int ACCOUNTANT_ZIP_PER = 60;
QList<AccountantZipPart> accountantZipParts(int count, int per);
QString accountantZipLabel(const AccountantZipPart &part, int parts, const QString &month);
// The label without the files' range, for a bar with no room for the whole one.
QString accountantZipBriefLabel(const AccountantZipPart &part, int parts, const QString &month);

// The files a ZIP part left out, from its download.
struct AccountantZipNote
{
    QString month;
    int part = 1;
    int parts = 1;
    QList<QPair<QString, QString>> left; // name, reason

    friend bool operator==(const AccountantZipNote &, const AccountantZipNote &) = default;
};
// The note's heading and its lines ("name: reason", the reason translated).
QString accountantZipNoteHeading(const AccountantZipNote &note);
QStringList accountantZipNoteLines(const AccountantZipNote &note);

// The last sign-in of an accountant: today or yesterday (with the time) in the
// local calendar, else the stamp's date; "עוד לא נכנס" without a readable stamp.
QString accountantSeen(const std::optional<QString> &stamp, const QDateTime &now);
