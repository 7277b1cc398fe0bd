#pragma once

#include "Core/Json.h"
#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/ImportReview.h"
#include "Core/data/records/ImportTexts.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The records of bringing a business's data over from another product: the
// sources offered, one import run with its state and outcome, the backups the
// server keeps, and the answers of the upload calls.

// One credential a direct connection to a source asks for. The typed value is
// never part of the record.
struct ImportField
{
    QString key;
    QString label;
    bool secret = false; // mask the entry
    QString hint;

    static ImportField of(const JObj &o);

    friend bool operator==(const ImportField &, const ImportField &) = default;
};
size_t qHash(const ImportField &f, size_t seed = 0) noexcept;

// A source the business can import from.
struct ImportSource
{
    QString source; // the key of IMPORT_NAMES and IMPORT_NOTES
    QString name;
    QString kind;
    QList<ImportField> fields; // empty: no credentials
    QString upload;
    QString hint;

    static ImportSource of(const JObj &o);
    // The sources of the answer's "sources", in order.
    static QList<ImportSource> list(const JObj &answer);

    friend bool operator==(const ImportSource &, const ImportSource &) = default;
};
size_t qHash(const ImportSource &s, size_t seed = 0) noexcept;

// What a committed run did with one kind of record.
struct KindOutcome
{
    qint64 created = 0;
    qint64 matched = 0;
    qint64 duplicate = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    qint64 noted = 0; // never shown

    static KindOutcome of(const JObj &o);

    // "3 נוספו · 2 כבר יובאו קודם" in the language in force: the counts of 1 or
    // more, noted left out.
    QString line() const;

    friend bool operator==(const KindOutcome &, const KindOutcome &) = default;
};
size_t qHash(const KindOutcome &k, size_t seed = 0) noexcept;

// The outcome of a committed run.
struct ImportResult
{
    QMap<QString, KindOutcome> byKind;
    QList<std::pair<QString, qint64>> numbering; // (document type, next number)

    static ImportResult of(const JObj &o);

    // What was created, in IMPORT_KINDS order: "12 לקוחות · 3 מסמכים".
    QString made() const;

    friend bool operator==(const ImportResult &, const ImportResult &) = default;
};
size_t qHash(const ImportResult &r, size_t seed = 0) noexcept;

// One import run.
struct ImportBatch
{
    QString id;
    QString source;
    QString status; // "reading", "ready", "committing", "done", "undone", "failed", "cancelled"
    ImportCounts counts;
    std::optional<ImportResult> result;
    QString error;
    QString createdAt;
    std::optional<QString> committedAt;
    std::optional<QString> undoneAt;
    bool inReports = false; // imported documents count in the VAT reports

    static ImportBatch of(const JObj &o);
    // The runs of the answer's "imports", in order.
    static QList<ImportBatch> list(const JObj &answer);

    // Done, with a readable commit time less than 30 days before now.
    bool canUndo(const QDateTime &now) const;

    friend bool operator==(const ImportBatch &, const ImportBatch &) = default;
};
size_t qHash(const ImportBatch &b, size_t seed = 0) noexcept;

// A run as the server reports it.
struct ImportState
{
    ImportBatch batch;
    ImportReview review;
    QString sourceName;
    bool background = false;

    static ImportState of(const JObj &o);

    friend bool operator==(const ImportState &, const ImportState &) = default;
};
size_t qHash(const ImportState &s, size_t seed = 0) noexcept;

// A backup uploaded for an import, kept by the server for a later run.
// Identified by id.
struct KeptBackup
{
    QString id;
    QString name;
    qint64 size = 0;
    QStringList businesses;
    QString createdAt;
    QString expiresAt;
    QString source;

    static KeptBackup of(const JObj &o);
    // The backups of the answer's "backups", in order.
    static QList<KeptBackup> list(const JObj &answer);

    friend bool operator==(const KeptBackup &, const KeptBackup &) = default;
};
size_t qHash(const KeptBackup &b, size_t seed = 0) noexcept;

// Where a broken upload of a large backup goes on.
struct UploadResume
{
    QString uploadUrl;
    qint64 have = 0; // bytes the storage holds: the offset to go on from
    qint64 size = 0;
    bool complete = false;

    static UploadResume of(const JObj &o);

    friend bool operator==(const UploadResume &, const UploadResume &) = default;
};
size_t qHash(const UploadResume &u, size_t seed = 0) noexcept;

// The answer to an upload of import files: one run, or an automatic plan.
struct ImportUploadOut
{
    std::optional<ImportState> state;
    std::optional<AutoPlan> autoPlan; // the plan the upload started ("auto")

    // An "auto" object makes a plan, and only a plan; otherwise the whole
    // answer is the state of a run.
    static ImportUploadOut of(const JObj &answer);

    friend bool operator==(const ImportUploadOut &, const ImportUploadOut &) = default;
};
size_t qHash(const ImportUploadOut &u, size_t seed = 0) noexcept;

// What the server made of a client spreadsheet's columns.
struct SheetInfo
{
    QStringList columns;
    QStringList ignored;
    qint64 noName = 0; // rows without a name

    static SheetInfo of(const std::optional<JObj> &o);

    friend bool operator==(const SheetInfo &, const SheetInfo &) = default;
};
size_t qHash(const SheetInfo &s, size_t seed = 0) noexcept;

// The answer to the upload of a client spreadsheet.
struct ClientsFileReview
{
    ImportState state;
    SheetInfo sheet;

    static ClientsFileReview of(const JObj &answer);

    friend bool operator==(const ClientsFileReview &, const ClientsFileReview &) = default;
};
size_t qHash(const ClientsFileReview &r, size_t seed = 0) noexcept;
