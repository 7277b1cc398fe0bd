// The transport's writes: the write entry points, the keys of keyed rows, and
// what becomes of a write's outcome (Core/data/Http.h). The request path and the
// reads are Http.cpp's.

#include "Core/data/Http.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/FileBody.h"
#include "Core/data/Multipart.h"
#include "Core/data/NetBusy.h"
#include "Core/data/NotRecalled.h"
#include "Core/data/WriteRow.h"

#include <QCryptographicHash>
#include <QMutexLocker>

#include <sys/stat.h>

namespace {

const QString UNREADABLE_FILE = QStringLiteral("לא הצלחנו לקרוא את הקובץ");

// Counts one call in NetBusy while it lives: raised at once, on the main thread,
// before the request goes; lowered by a later turn of the event loop after the
// call ends, whatever its outcome.
class BusyMark
{
public:
    explicit BusyMark(QStringView path) : counted(!Http::busyQuiet(path) && !Quiet::active.get())
    {
        if (counted) {
            NetBusy &busy = NetBusy::shared();
            busy.setCount(busy.count() + 1);
        }
    }
    ~BusyMark()
    {
        if (counted) {
            QMetaObject::invokeMethod(
                &NetBusy::shared(),
                [] {
                    NetBusy &busy = NetBusy::shared();
                    busy.setCount(busy.count() - 1);
                },
                Qt::QueuedConnection);
        }
    }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    const bool counted;
};

// A gateway's answer in place of the server's (502, 504 without the server's own
// error object), which says nothing of whether the server acted on the write
// before the gateway gave up on it. A 502 or 504 in the server's words is its
// refusal, as any other.
bool gatewayAnswer(const HttpResponse &response)
{
    if (response.status != 502 && response.status != 504)
        return false;
    const std::optional<Json> parsed = AnswerDecode::parse(response.bytes);
    const std::optional<JObj> answer = parsed ? parsed->asObj() : std::nullopt;
    const std::optional<JObj> error = answer ? answer->obj("error") : std::nullopt;
    return !error || !error->str("code");
}

void appendPiece(QCryptographicHash &hash, QByteArrayView piece)
{
    const qint64 size = piece.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
    hash.addData(piece);
}

// What a keyed write's key is bound to: its method, path and content, each piece
// with its length, so that no two writes run together into the same digest.
QByteArray contentDigest(QByteArrayView method, QStringView path, QByteArrayView content)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    appendPiece(hash, method);
    appendPiece(hash, path.toUtf8());
    appendPiece(hash, content);
    return hash.result();
}

QByteArray fieldsContent(const QString &field, const Http::Fields &fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    appendPiece(hash, field.toUtf8());
    for (const auto &[name, value] : fields) {
        appendPiece(hash, name.toUtf8());
        appendPiece(hash, value.toUtf8());
    }
    return hash.result();
}

// The content of a multipart body of files in memory, its boundary aside.
QByteArray filesContent(const QString &field, const Http::Files &files, const Http::Fields &fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    appendPiece(hash, fieldsContent(field, fields));
    for (const auto &[name, bytes] : files) {
        appendPiece(hash, name.toUtf8());
        appendPiece(hash, bytes);
    }
    return hash.result();
}

// The content of a multipart body of files from disk: their names and the files
// they are, by device, inode, size and last change (their bytes are read only as
// they are sent).
QByteArray openedContent(const QString &field, const QStringList &names, const std::vector<LocalFile::Opened> &opened,
                         const Http::Fields &fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    appendPiece(hash, fieldsContent(field, fields));
    for (size_t i = 0; i < opened.size(); ++i) {
        appendPiece(hash, names.at(qsizetype(i)).toUtf8());
        struct stat st = {};
        if (::fstat(opened[i].fd(), &st) != 0)
            st = {}; // no identity: its name and size alone
        const qint64 identity[] = {qint64(st.st_dev),         qint64(st.st_ino),          opened[i].size(),
                                   qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
                                   qint64(st.st_ctim.tv_nsec)};
        appendPiece(hash, QByteArrayView(reinterpret_cast<const char *>(identity), sizeof identity));
    }
    return hash.result();
}

// A keyed upload's boundary is made of its key, so that a repeat is the same body.
QString boundaryOf(const QString &key)
{
    if (key.isEmpty())
        return newMultipartBoundary();
    return u"----mirul" + QString(key).remove(u'-').toLower();
}

} // namespace

void Http::keyCall(const WriteRow &row, QStringView path, QByteArrayView content, Call &call)
{
    if (!row.keyed())
        return;
    call.content = contentDigest(row.method, path, content);
    call.key = keys_.of(call.content);
}

template<class T>
Task<T> Http::change(const char *method, WriteRow row, QString path, std::optional<Body> body, Call call)
{
    constexpr bool fileAnswer = std::is_same_v<T, HttpFile>;
    const bool peek = Peek::active.get();
    if (peek || !row.matches(method, path) || (body && body->secret && row.keyed())) {
        if (peek)
            throw NotRecalled();
        throw badAddress(); // another method or path than its row's, or a keyed secret: sent nowhere
    }
    std::exception_ptr failure;
    T answer{};
    int answered = 0;
    bool cancelled = false;
    bool unknown = false;
    const void *writer = ApiChange::writerNow();
    const std::weak_ptr<const bool> life = life_;
    call.change = row.told == WriteRow::Told::unknown;
    {
        BusyMark busy(path);
        try {
            auto sending = request(QString::fromLatin1(method), path, std::move(body), call, nullptr, &answered);
            HttpResponse response = co_await std::move(sending);
            // Past a gateway, a write's answer may be the gateway's alone.
            if (call.change && gatewayAnswer(response))
                throw outcomeUnknown();
            if constexpr (fileAnswer) {
                if (!isSuccess(response.status))
                    failWith(response);
                answer = fileOf(response);
            } else {
                auto judging = json(std::move(response));
                answer = co_await std::move(judging);
            }
        } catch (const CancelledError &) {
            failure = std::current_exception();
            cancelled = true;
        } catch (const ApiException &e) {
            failure = std::current_exception();
            unknown = e.code == ErrorCode::OUTCOME_UNKNOWN;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (life.expired())
        throw CancelledError(); // the transport went away while the write was out
    const bool made = !failure || (cancelled && isSuccess(answered));
    // A content made is written anew next time; any other keeps its key for the
    // user's next try, so what the server may have made is made once.
    if (!call.content.isEmpty()) {
        if (made)
            keys_.made(call.content);
        else
            keys_.keep(call.content, call.key);
    }
    const ApiChange changed = ApiChange::of(path);
    // A file call's answer leaves the cached answers as they were; a write's
    // drops those it covers, whether it succeeded or not, and so does any write
    // that may have been made.
    if (!fileAnswer || unknown)
        cache_.forget(changed);
    // A write the server took is announced, also when its caller has gone
    // meanwhile: the change happened all the same. Any other failure after a 2xx
    // answer: the write is not taken as made. A write that may have been made is
    // announced as nobody's, so that whatever shows what it touches, its own
    // writer included, reads it again. A file call is announced only then.
    if (((made && !fileAnswer) || unknown) && !changed.isNothing() && !changed.isQuiet()) {
        std::function<void(const ApiChange &)> announce;
        {
            QMutexLocker locker(&lock);
            announce = onChange;
        }
        if (announce)
            announce(unknown ? changed : changed.writtenBy(writer));
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return answer;
}

Task<JObj> Http::post(const WriteRow &row, QString path, std::optional<JObj> body)
{
    std::optional<Body> sent = jsonBody(body);
    Call call = jsonCall();
    keyCall(row, path, sent ? QByteArrayView(sent->bytes) : QByteArrayView(), call);
    return change<JObj>("POST", row, std::move(path), std::move(sent), std::move(call));
}

Task<JObj> Http::postSecret(const WriteRow &row, QString path, QByteArray json)
{
    Body body{std::move(json), QStringLiteral("application/json; charset=utf-8"), nullptr, true};
    return change<JObj>("POST", row, std::move(path), std::move(body), jsonCall());
}

Task<JObj> Http::put(const WriteRow &row, QString path, JObj body)
{
    Body sent = jsonBody(body);
    Call call = jsonCall();
    keyCall(row, path, sent.bytes, call);
    return change<JObj>("PUT", row, std::move(path), std::move(sent), std::move(call));
}

Task<JObj> Http::del(const WriteRow &row, QString path, std::optional<JObj> body)
{
    std::optional<Body> sent = jsonBody(body);
    Call call = jsonCall();
    keyCall(row, path, sent ? QByteArrayView(sent->bytes) : QByteArrayView(), call);
    return change<JObj>("DELETE", row, std::move(path), std::move(sent), std::move(call));
}

// ---- File transfers ----

Task<JObj> Http::putBytes(const WriteRow &row, QString path, QString contentType, QByteArray bytes)
{
    return upload("PUT", row, std::move(path), Body{std::move(bytes), std::move(contentType)});
}

Task<JObj> Http::postBytesRaw(const WriteRow &row, QString path, QString contentType, QByteArray bytes)
{
    return upload("POST", row, std::move(path), Body{std::move(bytes), std::move(contentType)});
}

Task<void> Http::keyInPool(WriteRow row, QString path, std::function<QByteArray()> content, Call &call)
{
    if (Peek::active.get())
        throw NotRecalled();
    if (!row.keyed())
        co_return;
    const std::weak_ptr<const bool> life = life_;
    auto digesting = Async::runInPool([method = QByteArray(row.method), path, content = std::move(content)] {
        return contentDigest(method, path, content());
    });
    QByteArray digest = co_await std::move(digesting);
    if (life.expired())
        throw CancelledError();
    call.key = keys_.of(digest);
    call.content = std::move(digest);
}

Task<JObj> Http::upload(const char *method, WriteRow row, QString path, Body body)
{
    Call call = uploadCall();
    auto keying = keyInPool(
        row, path, [bytes = body.bytes] { return bytes; }, call);
    co_await std::move(keying);
    auto sending = change<JObj>(method, row, std::move(path), std::move(body), std::move(call));
    JObj answer = co_await std::move(sending);
    co_return answer;
}

Task<JObj> Http::postFiles(const WriteRow &row, QString path, QString field, Files files, Fields fields)
{
    const WriteRow kept = row;
    Call call = uploadCall();
    auto keying = keyInPool(
        kept, path, [field, files, fields] { return filesContent(field, files, fields); }, call);
    co_await std::move(keying);
    const QString boundary = boundaryOf(call.key);
    Body body{multipartBody(boundary, field, files, fields), u"multipart/form-data; boundary=" + boundary};
    auto sending = change<JObj>("POST", kept, std::move(path), std::move(body), std::move(call));
    JObj answer = co_await std::move(sending);
    co_return answer;
}

Task<JObj> Http::postFileFrom(const WriteRow &row, QString path, QString field, QString fileName,
                              LocalFile::Opened file, Fields fields)
{
    OpenedFiles files;
    files.emplace_back(std::move(fileName), std::move(file));
    return postFilesFrom(row, std::move(path), std::move(field), std::move(files), std::move(fields));
}

Task<JObj> Http::postFilesFrom(const WriteRow &row, QString path, QString field, OpenedFiles files, Fields fields)
{
    QStringList names;
    std::vector<LocalFile::Opened> opened;
    for (auto &[name, file] : files) {
        if (file.failure || file.fd() < 0)
            throw ApiException(422, ErrorCode::UNREADABLE, UNREADABLE_FILE); // never an empty file in its place
        names.append(name);
        opened.push_back(std::move(file));
    }
    Call call = uploadCall();
    keyCall(row, path, openedContent(field, names, opened, fields), call);
    const QString boundary = boundaryOf(call.key);
    auto source = std::make_shared<FileBody>(multipartGaps(boundary, field, names, fields), std::move(opened));
    source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    Body body{{}, u"multipart/form-data; boundary=" + boundary, source};
    std::exception_ptr failure;
    try {
        auto sending = change<JObj>("POST", row, std::move(path), std::move(body), std::move(call));
        JObj answer = co_await std::move(sending);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    // The request broke off because a file could not be read to its end: the
    // file is at fault, not the connection.
    if (source->failed())
        throw ApiException(422, ErrorCode::UNREADABLE, UNREADABLE_FILE);
    std::rethrow_exception(failure);
}

HttpFile Http::fileOf(const HttpResponse &response)
{
    HttpFile file;
    file.bytes = response.bytes;
    file.name = HttpFile::dispositionName(response.disposition);
    if (response.type) {
        QString mime;
        for (const QStringView piece : QStringView(*response.type).split(u';', Qt::SkipEmptyParts)) {
            mime = piece.toString();
            while (mime.startsWith(u' ') || mime.startsWith(u'\t'))
                mime.remove(0, 1);
            while (mime.endsWith(u' ') || mime.endsWith(u'\t'))
                mime.chop(1);
            break;
        }
        file.mime = mime;
    }
    file.emailed = response.emailed;
    file.failed = response.failed;
    file.zipLeft = response.zipLeft;
    return file;
}

Task<HttpFile> Http::postFile(const WriteRow &row, QString path, JObj body, qint64 maxBytes)
{
    Body sent = jsonBody(body);
    Call call = fileCall(maxBytes);
    keyCall(row, path, sent.bytes, call);
    return change<HttpFile>("POST", row, std::move(path), std::move(sent), std::move(call));
}
