// Importing a business's data from elsewhere: client spreadsheets, other
// products' backup archives (whole as a form upload, or resumably to a storage
// address), connections with another service's credentials, the batch read and
// written step by step on the server, cancel and undo, kept backups, the
// automatic plan over several businesses, and the file a document came from.
// Every write lies under "/api/import" and forgets the remembered import answers.

#include "Core/data/api/ImportApi.h"

#include "Core/LocalFile.h"
#include "Core/Text.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Http.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/ImportRecords.h"
#include "Core/data/records/ImportReview.h"
#include "Core/data/records/RecordSupport.h"

#include <stdexcept>

namespace {

// The id is encoded here and nowhere else, so callers pass it raw and append only fixed endings
// such as "/step". Encoding it again beforehand would name another import.
QString importPath(const QString &id)
{
    return u"/api/import/" + ImportApi::enc(id);
}

// A path of our own server outside "/api/": one absolute path, nothing that
// could leave the server address or climb out of it.
bool plainServerPath(const QString &path)
{
    // A path that starts with two slashes is refused because URL rules read "//name/x" as a host
    // followed by a path, which would leave our server.
    if (!path.startsWith(u'/') || path.startsWith(u"//"))
        return false;
    // Only printable ASCII without spaces passes: the lower bound drops control characters and the
    // space, the upper one DEL and everything beyond ASCII. A question mark or hash would start a
    // query or fragment, and a percent sign could hide dots, as in "%2e%2e", from the segment test
    // below.
    for (const QChar c : path) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == u'\\' || c == u'?' || c == u'#' || c == u'%')
            return false;
    }
    // Whole segments are compared, so "/a/../b" is refused while "/a..b" passes.
    for (const QString &segment : path.split(u'/')) {
        if (segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

} // namespace

Task<ClientsFileReview> ImportApi::importClientsFile(QString fileName, QByteArray data)
{
    // Goes to the same route as the general uploads, with source and kind fixed in the address,
    // but its answer is decoded as a ClientsFileReview.
    auto call = http_.postFiles(Writes::importUpload, QStringLiteral("/api/import/upload?source=sheet&kind=clients"),
                                QStringLiteral("file"), {{fileName, data}});
    const JObj answer = co_await std::move(call);
    co_return ClientsFileReview::of(answer);
}

Task<QList<ImportSource>> ImportApi::importSources()
{
    auto reading = http_.get(QStringLiteral("/api/import/sources"));
    const JObj answer = co_await std::move(reading);
    co_return ImportSource::list(answer);
}

Task<ImportState> ImportApi::importRead(QString id)
{
    auto reading = http_.get(importPath(id));
    const JObj answer = co_await std::move(reading);
    co_return ImportState::of(answer);
}

Task<QList<ImportBatch>> ImportApi::importHistory()
{
    auto reading = http_.get(QStringLiteral("/api/import"));
    const JObj answer = co_await std::move(reading);
    co_return ImportBatch::list(answer);
}

Task<QList<KeptBackup>> ImportApi::importBackups()
{
    auto reading = http_.get(QStringLiteral("/api/import/backups"));
    const JObj answer = co_await std::move(reading);
    co_return KeptBackup::list(answer);
}

namespace {

// The upload's address: its source, and its kind and stage when given.
QString importUploadPath(const QString &source, const QString &kind, const QString &stage)
{
    // The source is written even when empty, while a blank kind or stage is left out altogether.
    // Source "sheet" with kind "clients" and no stage gives
    // "/api/import/upload?source=sheet&kind=clients".
    QString path = u"/api/import/upload?source=" + ImportApi::enc(source);
    if (!isBlank(kind))
        path += u"&kind=" + ImportApi::enc(kind);
    if (!isBlank(stage))
        path += u"&stage=" + ImportApi::enc(stage);
    return path;
}

} // namespace

// For files whose bytes are already in memory. importUploadFrom() sends opened local files to the
// same address, and both answers are decoded alike.
Task<ImportUploadOut> ImportApi::importUploadAny(QString source, QString kind, QList<std::pair<QString, QByteArray>> files,
                                                QString stage)
{
    auto call = http_.postFiles(Writes::importUpload, importUploadPath(source, kind, stage), QStringLiteral("file"),
                                std::move(files));
    const JObj answer = co_await std::move(call);
    co_return ImportUploadOut::of(answer);
}

Task<ImportUploadOut> ImportApi::importUploadFrom(QString source, QString kind,
                                                 std::vector<std::pair<QString, LocalFile::Opened>> files, QString stage)
{
    // The opened files are moved into the request, so they must not be used here after this call.
    auto call = http_.postFilesFrom(Writes::importUpload, importUploadPath(source, kind, stage), QStringLiteral("file"),
                                    std::move(files));
    const JObj answer = co_await std::move(call);
    co_return ImportUploadOut::of(answer);
}

// Opens a resumable upload but sends no file content, only the name and size. The id returned is
// the one importUploadResume() and importUploadDone() need, and the second text is the address the
// content goes to.
Task<std::pair<QString, QString>> ImportApi::importUploadStart(QString fileName, qint64 size)
{
    auto call = http_.post(Writes::importUploadStart, QStringLiteral("/api/import/upload/start"),
                           obj({{"name", fileName}, {"size", size}}));
    const JObj answer = co_await std::move(call);
    // If the answer has no "import" object, the id is read from an empty one and nothing is
    // thrown, so the caller should check it before going on.
    std::pair<QString, QString> started(answer.obj("import").value_or(JObj()).text("id"), answer.text("uploadUrl"));
    co_return started;
}

Task<UploadResume> ImportApi::importUploadResume(QString id)
{
    auto call = http_.post(Writes::importUploadResume, importPath(id) + u"/upload/resume");
    const JObj answer = co_await std::move(call);
    co_return UploadResume::of(answer);
}

// Called once the content has been sent. It answers with the same record as a direct upload, so
// the steps after it can be shared.
Task<ImportUploadOut> ImportApi::importUploadDone(QString id)
{
    auto call = http_.post(Writes::importUploadDone, importPath(id) + u"/upload/done");
    const JObj answer = co_await std::move(call);
    co_return ImportUploadOut::of(answer);
}

// The id names a kept backup and not an import, which is why the path is built by hand and not
// with importPath(). deleteImportBackup() takes the same kind of id.
Task<ImportUploadOut> ImportApi::importBackupAgain(QString id)
{
    auto call = http_.post(Writes::importBackupAgain, u"/api/import/backups/" + enc(id) + u"/import");
    const JObj answer = co_await std::move(call);
    co_return ImportUploadOut::of(answer);
}

Task<void> ImportApi::deleteImportBackup(QString id)
{
    auto call = http_.del(Writes::deleteImportBackup, u"/api/import/backups/" + enc(id));
    co_await std::move(call);
}

Task<ImportState> ImportApi::importConnect(QString source, QMap<QString, QString> credentials)
{
    // The credentials go in the body only; nothing here keeps or shows them.
    auto call = http_.post(Writes::importConnect, QStringLiteral("/api/import/connect"),
                           obj({{"source", source}, {"credentials", credentials}}));
    const JObj answer = co_await std::move(call);
    co_return ImportState::of(answer);
}

// Each call asks the server for one step and returns the state after it, so the caller has to
// repeat it and judge by that state when to stop.
Task<ImportState> ImportApi::importStep(QString id)
{
    auto call = http_.post(Writes::importStep, importPath(id) + u"/step");
    const JObj answer = co_await std::move(call);
    co_return ImportState::of(answer);
}

Task<ImportState> ImportApi::importCancel(QString id)
{
    auto call = http_.post(Writes::importCancel, importPath(id) + u"/cancel");
    const JObj answer = co_await std::move(call);
    co_return ImportState::of(answer);
}

// Both choices are sent with this call only. importCommitStep() carries no body, so they cannot be
// changed through the later steps.
Task<ImportState> ImportApi::importCommit(QString id, bool inReports, bool useBusinessDetails)
{
    auto call = http_.post(Writes::importCommit, importPath(id) + u"/commit",
                           obj({{"inReports", inReports}, {"useBusinessDetails", useBusinessDetails}}));
    const JObj answer = co_await std::move(call);
    co_return ImportState::of(answer);
}

Task<ImportState> ImportApi::importCommitStep(QString id)
{
    auto call = http_.post(Writes::importCommitStep, importPath(id) + u"/commit/step");
    const JObj answer = co_await std::move(call);
    co_return ImportState::of(answer);
}

Task<ImportState> ImportApi::importUndo(QString id)
{
    auto call = http_.post(Writes::importUndo, importPath(id) + u"/undo");
    const JObj answer = co_await std::move(call);
    co_return ImportState::of(answer);
}

// The first half is the setting as the server's answer gives it, which need not be the value asked
// for. The second says whether something holds the choice: a "locked" of 0 gives false, 3 gives
// true.
Task<std::pair<bool, bool>> ImportApi::importSetReports(QString id, bool inReports, std::optional<QString> business)
{
    auto call = http_.post(Writes::importSetReports, importPath(id) + u"/reports",
                           obj({{"inReports", inReports}, {"business", business}}));
    const JObj answer = co_await std::move(call);
    // "locked" is a count of what holds the choice; a bare true is not one.
    std::pair<bool, bool> reports(answer.boolean("inReports"), Records::integer(answer, "locked") >= 1);
    co_return reports;
}

Task<std::pair<AutoPlan, bool>> ImportApi::importAuto(AutoPlan plan, bool step, std::optional<QString> retry)
{
    // Only the business and import of each item are sent; whatever else the plan holds stays on
    // this side.
    QList<Json> items;
    items.reserve(plan.items.size());
    for (const AutoItem &item : plan.items)
        items.append(obj({{"business", item.business}, {"import", item.import}}));
    auto call = http_.post(Writes::importAuto, QStringLiteral("/api/import/auto"),
                           obj({{"items", JArr(items)}, {"step", step}, {"retry", retry}}));
    const JObj answer = co_await std::move(call);
    // The answer is applied to the plan the caller passed in, so the caller should go on with the
    // returned plan and pass that one next time.
    std::pair<AutoPlan, bool> followed(plan.with(answer), answer.boolean("background"));
    co_return followed;
}

// Gives nullopt when the server has no such file, so a document without one is an ordinary result
// here; backupScript() throws in that case.
Task<std::optional<DocPdf>> ImportApi::importedFile(Doc doc)
{
    auto fetching = http_.getFile(u"/api/documents/" + enc(doc.id) + u"/imported-file");
    const std::optional<HttpFile> file = co_await std::move(fetching);
    if (!file)
        co_return std::nullopt;
    // The written number wins when there is one, then a document with no number gets the Hebrew
    // word for a draft, and only then is the numeric one used. The order matters, as the last
    // branch dereferences doc.number and relies on the test before it.
    QString number;
    if (doc.numberText)
        number = *doc.numberText;
    else if (!doc.number)
        number = QStringLiteral("טיוטה");
    else
        number = QString::number(*doc.number);
    // The name to fall back on: with a number of 1042 it is the type name, a space and "1042.pdf".
    const QString fallback = doc.typeName + u' ' + number + u".pdf";
    // The server's name is outside input: reduced to a plain file name.
    DocPdf pdf{safeFileName(importedFileName(file->name, doc.typeName, number), fallback), file->bytes};
    co_return pdf;
}

Task<QString> ImportApi::backupScript(QString path)
{
    // Checked before any request goes out, because the path is used as it stands, without enc(). A
    // bad one is a caller's error and so throws a different type than a missing file.
    if (!plainServerPath(path))
        throw std::invalid_argument("backupScript takes a plain absolute path");
    auto fetching = http_.getFile(path);
    const std::optional<HttpFile> file = co_await std::move(fetching);
    if (!file)
        throw ApiException(404, ErrorCode::NOT_FOUND, QStringLiteral("הקובץ של הגיבוי לא נמצא בשרת"));
    // Bytes that are not valid UTF-8 become replacement characters and raise no error.
    co_return QString::fromUtf8(file->bytes);
}
