#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The summary of one production of the tax authority's uniform-structure files
// ("INI.TXT" and "BKMVDATA.TXT" in "OPENFRMT", packed in one ZIP archive), as
// POST /api/export/openformat answers it. Equatable, not hashable: it carries
// the archive itself.
struct OpenFormatExport
{
    // One record type of "BKMVDATA.TXT" with its count.
    struct RecordCount
    {
        QString code;
        QString name;
        qint64 count = 0;

        friend bool operator==(const RecordCount &, const RecordCount &) = default;
    };

    // One document type of the export: quantity and amount in shekels.
    struct DocTypeTotal
    {
        qint64 code = 0;
        QString name;
        qint64 count = 0;
        Decimal total;

        friend bool operator==(const DocTypeTotal &, const DocTypeTotal &) = default;
    };

    QString dir;          // the folder the export files were placed in
    QString primaryId;
    QString from;
    QString to;
    QString createdAt;    // yyyy-MM-dd, then the time after the eleventh character
    QString businessName;
    QString taxId;
    QString softwareName;
    QString softwareVersion;
    qint64 regNumber = 0; // the software's registration with the tax authority
    QList<RecordCount> records;
    qint64 total = 0;     // all records of "BKMVDATA.TXT"
    QList<DocTypeTotal> documentTypes;
    qint64 voided = 0;    // skipped document numbers included as voided documents
    QStringList warnings;
    QString fileName;
    QByteArray zip;       // the archive; empty when its text did not decode
    QString itaState;     // "sent", "failed"
    QString itaMessage;   // the transmission shows only when this is not empty

    static OpenFormatExport of(const JObj &o);

    friend bool operator==(const OpenFormatExport &a, const OpenFormatExport &b);
};
size_t qHash(const OpenFormatExport::DocTypeTotal &t, size_t seed = 0) noexcept;
size_t qHash(const OpenFormatExport::RecordCount &r, size_t seed = 0) noexcept;
