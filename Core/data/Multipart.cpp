/*
 * Builds form-data bodies from shared pieces: text fields, a head for each file, and a closing
 * delimiter. multipartBody() places the file bytes itself, while multipartGaps() returns only what
 * surrounds them, for a caller that sends the files separately. Both must write the same pieces in
 * the same order, or the two forms stop matching byte for byte.
 */
#include "Core/data/Multipart.h"

#include <QUuid>

namespace {

constexpr QByteArrayView CRLF = "\r\n";

// The file name as it may stand between the quotes of its header.
QByteArray quotedFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // Dropped, since a line break would end the header line early.
        if (c == u'\r' || c == u'\n')
            continue;
        if (c == u'"')
            safe += u"%22";
        else
            safe += c;
    }
    return safe.toUtf8();
}

void appendFields(QByteArray &body, const QByteArray &delimiter, const QList<std::pair<QString, QString>> &fields)
{
    for (const auto &[key, value] : fields) {
        body += delimiter;
        body += CRLF;
        body += "Content-Disposition: form-data; name=\"";
        body += key.toUtf8();
        body += '"';
        body += CRLF;
        // The second line end makes the blank line that separates a part's headers from its value.
        body += CRLF;
        body += value.toUtf8();
        body += CRLF;
    }
}

// A file part up to its first byte.
void appendFileHead(QByteArray &body, const QByteArray &delimiter, const QByteArray &fieldName, const QString &name)
{
    body += delimiter;
    body += CRLF;
    body += "Content-Disposition: form-data; name=\"";
    body += fieldName;
    body += "\"; filename=\"";
    body += quotedFileName(name);
    body += '"';
    body += CRLF;
    body += "Content-Type: application/octet-stream";
    body += CRLF;
    body += CRLF;
}

void appendEnd(QByteArray &body, const QByteArray &delimiter)
{
    body += delimiter;
    // The two dashes after the delimiter mark the end of the whole body, so no part may follow.
    body += "--";
    body += CRLF;
}

} // namespace

QByteArray multipartBody(const QString &boundary, const QString &field,
                         const QList<std::pair<QString, QByteArray>> &files,
                         const QList<std::pair<QString, QString>> &fields)
{
    const QByteArray delimiter = "--" + boundary.toUtf8();
    const QByteArray fieldName = field.toUtf8();

    // Only an estimate to avoid regrowing the buffer: a flat allowance for each part plus the file
    // bytes. Long field values or names can exceed it, and the array then grows as usual.
    qsizetype capacity = 64 + 100 * fields.size() + 200 * files.size();
    for (const auto &file : files)
        capacity += file.second.size();
    QByteArray body;
    body.reserve(capacity);

    appendFields(body, delimiter, fields);
    for (const auto &[name, bytes] : files) {
        appendFileHead(body, delimiter, fieldName, name);
        body += bytes;
        body += CRLF;
    }
    appendEnd(body, delimiter);
    return body;
}

MultipartFrame multipartFrame(const QString &boundary, const QString &field, const QString &fileName,
                              const QList<std::pair<QString, QString>> &fields)
{
    // One name yields exactly two gaps, so both indexes below exist.
    std::vector<QByteArray> gaps = multipartGaps(boundary, field, {fileName}, fields);
    return {std::move(gaps[0]), std::move(gaps[1])};
}

std::vector<QByteArray> multipartGaps(const QString &boundary, const QString &field, const QStringList &fileNames,
                                      const QList<std::pair<QString, QString>> &fields)
{
    const QByteArray delimiter = "--" + boundary.toUtf8();
    const QByteArray fieldName = field.toUtf8();
    // With no files there is a single gap, and front() and back() are the same array: the fields
    // followed by the closing delimiter.
    std::vector<QByteArray> gaps(size_t(fileNames.size()) + 1);
    appendFields(gaps.front(), delimiter, fields);
    for (qsizetype i = 0; i < fileNames.size(); ++i) {
        QByteArray &before = gaps[size_t(i)];
        // This line end belongs to the previous file's part, but can only be written after its
        // bytes, so it opens the next gap.
        if (i > 0)
            before += CRLF; // the end of the file before
        appendFileHead(before, delimiter, fieldName, fileNames.at(i));
    }
    QByteArray &last = gaps.back();
    if (!fileNames.isEmpty())
        last += CRLF;
    appendEnd(last, delimiter);
    return gaps;
}

QString newMultipartBoundary()
{
    // The random part keeps the delimiter from turning up inside a file's bytes, which are copied
    // without a search for it.
    return u"----mirul" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().remove(u'-');
}
