#pragma once

#include "Core/Task.h"

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <functional>

// The upload of a large backup archive straight to the storage address the
// server handed out, not through the API transport: one PUT of the file, or of
// its tail from a byte offset when a broken transfer goes on. One request per
// call, no retry: when and from where to try again is the caller's decision.
// Neither the archive nor its tail is held in memory.

// Why an archive upload failed.
class BucketPutError : public std::exception
{
public:
    enum class Kind {
        badURL,            // the address does not parse, or is not http(s)
        badServerResponse, // the storage answered with a status other than 200 or 201
        file,              // the file's size could not be read, or its tail not copied
        transfer,          // the transfer itself failed (no connection, time-out, reset …)
    };

    BucketPutError(Kind kind, QString message,
                   QNetworkReply::NetworkError network = QNetworkReply::NoError, int status = 0);
    const char *what() const noexcept override { return utf8.constData(); }

    Kind kind;
    QString message;
    QNetworkReply::NetworkError network; // the transport's code, for transfer
    int status;                          // the HTTP status, for badServerResponse

private:
    QByteArray utf8;
};

namespace BucketPut {

// PUTs file to url as "application/zip", with no cookie, no authorization and no
// header of the application's (whatever the storage needs travels in the
// address). With from > 0 only the bytes from that offset go, with
// "Content-Range: bytes from-(size-1)/size", through a temporary copy of the
// tail ("upload-rest-<UUID>.zip" in the temporary folder) that is gone when the
// call ends, however it ends. progress receives the position reached in the
// whole file (from plus the bytes sent). 120 s without progress is a time-out.
// The address must be https (plain http only to this machine); the tail copy is
// readable by the user alone. An offset equal to the file's size leaves nothing
// to send and succeeds without a request; one past it fails as a file error.
// Cancelling the task aborts the transfer.
Task<void> put(QString url, QString file, qint64 from, std::function<void(qint64)> progress);

// Removes the tail copies ("upload-rest-<UUID>.zip") a run that was killed left in
// the folder: the user's own regular files that no running call holds. Answers
// how many went. Lists the folder: run it in the thread pool.
int removeLeftovers(const QString &folder);

} // namespace BucketPut

// The file's size in bytes; 0 when it cannot be read.
qint64 fileSize(const QString &file);

// The name a chosen backup archive is uploaded under, which tells the server
// the product that made it: "ezcount-backup.zip", "sumit-backup.zip",
// "paperless-backup.zip" by the start of the file name (case-sensitive), else
// "morning-backup.zip".
QString backupZipName(const QString &file);
