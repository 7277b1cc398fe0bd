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
inline constexpr QStringView CPA_ROOT = u"accountant";

// The server's entity-type keys and their Hebrew names.
struct CpaEntity
{
    const char *key;
    const char16_t *name;
};
inline constexpr CpaEntity CPA_ENTITY[] = {
    {"osek_murshe", u"עוסק מורשה"}, {"osek_patur", u"עוסק פטור"}, {"company", u"חברה"},
    {"amuta", u"עמותה"},            {"partnership", u"שותפות"},
};

// A file of an exempt dealer: no VAT figure, no VAT report.
bool cpaExempt(const CpaFile &file);

// The user is an accountant in every business they can enter and has files.
bool cpaLandsOnFiles(const QList<BusinessRef> &businesses, const QList<CpaFile> &files);
// Last month, then this month.
QStringList cpaMonthsNow(const LocalDate &today);
// 24 months, newest first, from two months before today's month.
QStringList cpaMonthsBack(const LocalDate &today);
// The month's name (with its year when asked); any other text unchanged.
QString cpaMonthName(const QString &month, bool year);
// The entity's name, " · ", the tax id.
QString cpaTypeLine(const CpaFile &file);
// "ינואר-פברואר 2026" for a two-monthly VAT report; none otherwise.
std::optional<QString> cpaVatPeriod(const CpaFile &file);
// The first open item as a short line; none when nothing is open.
std::optional<QString> cpaWhat(const CpaFile &file);
// The same item in a few words and its count ("לא נקראו: 2"), for a column too
// narrow for the line; none when nothing is open.
std::optional<QString> cpaWhatBrief(const CpaFile &file);
// Every open item as a sentence, with `month` as given.
QStringList cpaMissing(const CpaFile &file, const QString &month);

// One ZIP part of a month's files: its number (from 1) and the 1-based range.
struct CpaZipPart
{
    int part = 0;
    int from = 0;
    int to = 0;
    friend bool operator==(const CpaZipPart &, const CpaZipPart &) = default;
};
inline constexpr int CPA_ZIP_PER = 60;
QList<CpaZipPart> cpaZipParts(int count, int per);
QString cpaZipLabel(const CpaZipPart &part, int parts, const QString &month);
// The label without the files' range, for a bar with no room for the whole one.
QString cpaZipBriefLabel(const CpaZipPart &part, int parts, const QString &month);

// The files a ZIP part left out, from its download.
struct CpaZipNote
{
    QString month;
    int part = 1;
    int parts = 1;
    QList<QPair<QString, QString>> left; // name, reason

    friend bool operator==(const CpaZipNote &, const CpaZipNote &) = default;
};
// The note's heading and its lines ("name: reason", the reason translated).
QString cpaZipNoteHeading(const CpaZipNote &note);
QStringList cpaZipNoteLines(const CpaZipNote &note);

// The last sign-in of an accountant: today or yesterday (with the time) in the
// local calendar, else the stamp's date; "עוד לא נכנס" without a readable stamp.
QString cpaSeen(const std::optional<QString> &stamp, const QDateTime &now);
