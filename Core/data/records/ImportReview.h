#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/ImportTexts.h"

#include <QList>
#include <QString>

#include <optional>

// What the server found in an import's source before the run is committed, and
// the name under which an imported document's original file is saved.

// A business as one side of the import describes it.
struct ImportBusiness
{
    QString legalName;
    QString taxId;
    QString entityType;
    bool pending = false;

    static ImportBusiness of(const std::optional<JObj> &o);

    friend bool operator==(const ImportBusiness &, const ImportBusiness &) = default;
};
size_t qHash(const ImportBusiness &b, size_t seed = 0) noexcept;

// The documents of one type found in the source.
struct ReviewDocs
{
    QString type;
    std::optional<QString> name;
    qint64 n = 0;
    std::optional<QString> from; // first issue date
    std::optional<QString> to;   // last issue date
    std::optional<Decimal> total;
    std::optional<qint64> minNumber;
    std::optional<qint64> maxNumber;

    static ReviewDocs of(const JObj &o);

    // "1001–1250", "1001" for a single number, "–1250" with only a maximum, ""
    // with neither.
    QString numbers() const;

    friend bool operator==(const ReviewDocs &, const ReviewDocs &) = default;
};
size_t qHash(const ReviewDocs &d, size_t seed = 0) noexcept;

// Where one document type's numbering continues after the import.
struct ReviewNumbering
{
    QString type;
    QString name;
    std::optional<qint64> importedMax;
    std::optional<qint64> current;

    static ReviewNumbering of(const JObj &o);

    friend bool operator==(const ReviewNumbering &, const ReviewNumbering &) = default;
};
size_t qHash(const ReviewNumbering &n, size_t seed = 0) noexcept;

// A note from the reading.
struct ImportNote
{
    QString kind;
    QString ref;
    QString message;

    static ImportNote of(const JObj &o);

    friend bool operator==(const ImportNote &, const ImportNote &) = default;
};
size_t qHash(const ImportNote &n, size_t seed = 0) noexcept;

// A record that will not be imported, and why.
struct ImportProblem
{
    QString kind;
    QString ref;
    QString outcome;
    QString error;

    static ImportProblem of(const JObj &o);

    friend bool operator==(const ImportProblem &, const ImportProblem &) = default;
};
size_t qHash(const ImportProblem &p, size_t seed = 0) noexcept;

struct ImportReview
{
    ImportCounts counts;
    QList<ReviewDocs> documents;
    qint64 numberConflicts = 0; // documents whose number already exists; not imported
    qint64 clientsExisting = 0; // source clients that already exist here
    QList<ReviewNumbering> numbering;
    ImportBusiness current;                // the business being imported into
    std::optional<ImportBusiness> imported; // the business as the source describes it
    qint64 originals = 0;                   // documents that come with their original PDF
    QList<ImportNote> warnings;
    QList<ImportProblem> problems;

    // No object: the empty review.
    static ImportReview of(const std::optional<JObj> &o);

    // The display name of a document type: the first documents row of that type
    // when its name is not blank, else the key itself.
    QString typeName(const QString &type) const;

    friend bool operator==(const ImportReview &, const ImportReview &) = default;
};
size_t qHash(const ImportReview &r, size_t seed = 0) noexcept;

// The file name an imported document's original is saved under: the server's
// name unless it is missing, blank or the generic "document.pdf"; else type
// name, a space, number and ".pdf". Slashes and backslashes become "-", so the
// name never reaches into another folder.
QString importedFileName(const std::optional<QString> &name, const QString &typeName, const QString &number);
