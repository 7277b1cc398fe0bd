#pragma once

#include "Core/data/DataLayer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The multipart/form-data body of every file upload (client spreadsheets, import
// files, bank backups). Text fields come first, then one part per file, all
// files under the same form field name and typed application/octet-stream.
// Lines end with CR LF. Keys and values of text fields are written unescaped;
// a file name loses its CR and LF and has its double quotes written as %22, so
// it cannot break out of its header.
QByteArray multipartBody(const QString &boundary, const QString &field,
                         const QList<std::pair<QString, QByteArray>> &files,
                         const QList<std::pair<QString, QString>> &fields = {});

// The same body for one file, without the file's bytes: what goes before them
// and what after, so a large file can be sent in pieces between the two
// (head + bytes + tail is multipartBody of that one file, byte for byte).
struct MultipartFrame
{
    QByteArray head;
    QByteArray tail;
};
MultipartFrame multipartFrame(const QString &boundary, const QString &field, const QString &fileName,
                              const QList<std::pair<QString, QString>> &fields = {});

// The same body for several files, without their bytes: the bytes before the
// first file, between each file and the next, and after the last one (one more
// than there are names); with each file's bytes in its place they make
// multipartBody of those files, byte for byte.
std::vector<QByteArray> multipartGaps(const QString &boundary, const QString &field, const QStringList &fileNames,
                                      const QList<std::pair<QString, QString>> &fields = {});

// A fresh boundary for one request: "----mirul" and a new random UUID as 32
// lower-case hexadecimal digits. The matching header value is
// "multipart/form-data; boundary=" followed by it.
QString newMultipartBoundary();
