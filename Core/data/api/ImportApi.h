#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct Doc;
struct DocPdf;
struct AutoPlan;
struct ClientsFileReview;
struct ImportBatch;
struct ImportSource;
struct ImportState;
struct KeptBackup;
struct ImportUploadOut;
struct UploadResume;
namespace LocalFile {
class Opened;
}

// Bringing a business's data over from another system: the sources, one run's
// steps, the uploads and their resumption, the past runs and the backups kept.
class ImportApi : public ApiArea, public ApiPeeks<ImportApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Import (Core/data/api/ApiImport.cpp) ----

    Task<ClientsFileReview> importClientsFile(QString fileName, QByteArray data);
    // The sources the business can import from, one run as it stands now, the
    // business's past runs and the backups the server keeps.
    Task<QList<ImportSource>> importSources();
    Task<ImportState> importRead(QString id);
    Task<QList<ImportBatch>> importHistory();
    Task<QList<KeptBackup>> importBackups();
    Task<ImportUploadOut> importUploadAny(QString source, QString kind,
                                          QList<std::pair<QString, QByteArray>> files, QString stage);
    // The same with files from disk, checked and opened beforehand (LocalFile::open,
    // in the thread pool), read as they are sent.
    Task<ImportUploadOut> importUploadFrom(QString source, QString kind,
                                           std::vector<std::pair<QString, LocalFile::Opened>> files, QString stage);
    // The import id and the storage address to send the archive to.
    Task<std::pair<QString, QString>> importUploadStart(QString fileName, qint64 size);
    Task<UploadResume> importUploadResume(QString id);
    Task<ImportUploadOut> importUploadDone(QString id);
    Task<ImportUploadOut> importBackupAgain(QString id);
    Task<void> deleteImportBackup(QString id);
    Task<ImportState> importConnect(QString source, QMap<QString, QString> credentials);
    Task<ImportState> importStep(QString id);
    Task<ImportState> importCancel(QString id);
    Task<ImportState> importCommit(QString id, bool inReports, bool useBusinessDetails);
    Task<ImportState> importCommitStep(QString id);
    Task<ImportState> importUndo(QString id);
    // Whether the documents count in the reports, and whether that is locked.
    Task<std::pair<bool, bool>> importSetReports(QString id, bool inReports,
                                                 std::optional<QString> business);
    // The plan with the answer merged in, and whether the server goes on alone.
    Task<std::pair<AutoPlan, bool>> importAuto(AutoPlan plan, bool step, std::optional<QString> retry);
    Task<std::optional<DocPdf>> importedFile(Doc doc);
    // A script the server serves outside "/api/" (a plain absolute path such as
    // "/bank-hapoalim.js"). A 404: ApiException "not_found".
    Task<QString> backupScript(QString path);
};
