#pragma once

#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/ImportRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts the import screens build from the import's records, apart from the
// widgets so that they are checked on their own. Hebrew source texts; the
// functions that say "translated" pass them through I18n::t, the others leave
// translation to the widget that shows them.

// One backup product the import page offers first.
struct BackupSource
{
    QString name;
    QString letter;
    QString zipName;
    QString note;
    QString source;
};
// SUMIT, morning and EZcount, in the page's order.
const QList<BackupSource> &BACKUP_SOURCES();

// A plan item's status -> what the plan view shows for it.
const QHash<QString, QString> &AUTO_STATE();
// The text of an item's status: AUTO_STATE, else the status itself.
QString autoStateText(const QString &status);

// The product a kept backup or a plan came from: "EZcount", "SUMIT", "Paperless",
// anything else "morning".
QString backupProduct(const QString &source);

// The date of a server time stamp as dd/MM/yyyy, "—" when its first ten
// characters are no date.
QString importDate(const std::optional<QString> &stamp);

// The display name of a source key: IMPORT_NAMES (translated), else the key.
QString importName(const QString &source);
// The name of the run's source on the progress views: the server's name when not
// blank, else IMPORT_NAMES, else empty.
QString runSourceName(const ImportState &state);
// The letter of a source's tile: the first character of the trimmed name, "?".
QString leadLetter(const QString &name);

// The sub-lines of the home's rows.
QString historySub(const ImportBatch &batch); // translated labels
QString backupSub(const KeptBackup &backup); // translated ("נשמר עד")

// The counts line, translated: "1,234 לקוחות   ·   3 מסמכים", or "עוד לא נקרא דבר".
QString countsLine(const ImportCounts &counts);

// The outcome's numbering line, translated; empty without numbering.
QString numberingLine(const ImportState &state);
// The rows that were not imported, as the outcome lists them.
QStringList problemLines(const ImportReview &review);

// The review's texts.
QString reviewDocName(const ReviewDocs &docs); // translated
QString reviewDocDates(const ReviewDocs &docs); // translated
// The number the next document of a type takes here.
qint64 reviewNext(const ReviewNumbering &numbering);
// Whether the business details found in the import are offered.
bool businessChoiceOffered(const ImportReview &review);
// The warning that the file's tax number is not this business's, translated; empty without one.
QString taxIdWarning(const ImportReview &review);
