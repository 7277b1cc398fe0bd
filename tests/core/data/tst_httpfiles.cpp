// File transfers: uploads of raw bytes and multipart bodies, downloads with their
// report headers, the public read, and the header readers behind them.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/HttpFile.h"
#include "Core/data/HttpResponse.h"
#include "Core/LocalFile.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/FileBody.h"
#include "Core/data/Multipart.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using OptText = std::optional<QString>;
using Pairs = QList<std::pair<QString, QString>>;
// Lets Pairs be a test data column. The alias is needed because the macro takes one argument, and
// the comma inside std::pair would split the written-out type in two.
Q_DECLARE_METATYPE(Pairs)

class TestHttpFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order they stand here. A slot ending in _data is not a
    // test itself: it fills the table for the slot of the same name without the suffix, which then
    // runs once per row.
    void dispositionName_data();
    void dispositionName();
    void percentDecode_data();
    void percentDecode();
    void zipLeftOf_data();
    void zipLeftOf();

    // The tests from here on take no state from each other: each one builds its own HttpFixture or
    // temporary directory, so it can be run alone.
    void rawUploads();
    void multipartUpload();
    void uploadFromDisk();
    void bodyOfSeveralFilesReadsInAnyPieces_data();
    void bodyOfSeveralFilesReadsInAnyPieces();
    void postFileReadsReportHeaders();
    void postFileFailures();
    void getFile();
    void headerNamesInAnyCase();
    void getPublic();
};

// Each row pairs a Content-Disposition value with the name it must give. An absent optional as
// header means the response had none; an absent optional as name means no usable name was found,
// which is not the same as an empty string.
void TestHttpFiles::dispositionName_data()
{
    // QFETCH finds columns by name and type, so these two must stay in step with the variables
    // fetched in dispositionName.
    QTest::addColumn<OptText>("header");
    QTest::addColumn<OptText>("name");

    QTest::newRow("nothing") << OptText() << OptText();
    QTest::newRow("blank") << OptText(" \t ") << OptText();
    QTest::newRow("plain quoted") << OptText(R"(attachment; filename="invoice 12.pdf")") << OptText("invoice 12.pdf");
    QTest::newRow("plain bare") << OptText("attachment; filename=a.pdf") << OptText("a.pdf");
    QTest::newRow("plain any case") << OptText("attachment; FileName=a.pdf") << OptText("a.pdf");
    // Percent escapes are decoded as UTF-8, two bytes to a Hebrew letter here: %D7%97 is the first
    // one. The plain name x.pdf is passed over even though it comes first.
    QTest::newRow("extended wins") << OptText(R"(attachment; filename="x.pdf"; filename*=UTF-8''%D7%97%D7%A9%D7%91%D7%95%D7%A0%D7%99%D7%AA.pdf)")
                                   << OptText(u"חשבונית.pdf"_qs);
    // The charset label is matched in lower case too, and the extended form wins from either
    // position.
    QTest::newRow("extended first") << OptText(R"(attachment; filename*=utf-8''a%20b.pdf; filename="x.pdf")")
                                    << OptText("a b.pdf");
    QTest::newRow("extended with language") << OptText("attachment; filename*=UTF-8''%41.pdf") << OptText("A.pdf");
    // Only the text after two apostrophes in a row is the name.
    QTest::newRow("extended language between") << OptText("attachment; filename*=UTF-8'he'%41.pdf") << OptText();
    // An extended name that cannot be read does not spoil the header: the value ends at the
    // semicolon, so %4 has one digit, the decoding fails and the plain name is used. The next rows
    // reach the same fallback by other routes.
    QTest::newRow("extended bad escape short") << OptText(R"(attachment; filename*=UTF-8''a%4; filename="p.pdf")")
                                               << OptText("p.pdf");
    QTest::newRow("extended bad escape hex") << OptText(R"(attachment; filename*=UTF-8''a%zz.pdf; filename="p.pdf")")
                                             << OptText("p.pdf");
    QTest::newRow("extended without quotes") << OptText(R"(attachment; filename*=a.pdf; filename="p.pdf")")
                                             << OptText("p.pdf");
    // This one decodes without error, but to a single space, and a blank name counts as no name.
    QTest::newRow("extended blank") << OptText(R"(attachment; filename*=UTF-8''%20; filename="p.pdf")")
                                    << OptText("p.pdf");
    // The same kind of failure with no plain name to fall back on gives no name at all.
    QTest::newRow("extended alone, bad") << OptText("attachment; filename*=UTF-8''%") << OptText();
    // Quotes are taken off as a pair. A single character cannot be both the opening and the
    // closing quote, so it stays as the name, while the pair in the next row leaves nothing and so
    // gives no name.
    QTest::newRow("one quote stays") << OptText(R"(attachment; filename=")") << OptText("\"");
    QTest::newRow("two quotes") << OptText(R"(attachment; filename="")") << OptText();
    QTest::newRow("no file name") << OptText("inline") << OptText();
    // The equals sign must follow the parameter name directly; a space before it hides the
    // parameter. Spaces after it are skipped, as the next row shows.
    QTest::newRow("spaces around") << OptText(R"(attachment ;  filename = "a.pdf" )") << OptText();
    QTest::newRow("spaces after equals") << OptText(R"(attachment;filename=  "a.pdf" )") << OptText("a.pdf");
    // The outer pair of quotes is removed and a backslash is not treated as an escape, so both the
    // backslash and the inner quote remain in the name.
    QTest::newRow("quotes kept inside") << OptText(R"(attachment; filename="a\"b.pdf")") << OptText(R"(a\"b.pdf)");
}

void TestHttpFiles::dispositionName()
{
    QFETCH(OptText, header);
    QFETCH(OptText, name);
    QCOMPARE(HttpFile::dispositionName(header), name);
}

// Decoding is all or nothing: one malformed escape, or empty text, gives an absent result rather
// than a partly decoded name. dispositionName's fallback rows rest on this.
void TestHttpFiles::percentDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptText>("decoded");
    QTest::newRow("letters") << "%41%42" << OptText("AB");
    QTest::newRow("lower hex") << "%c3%a9" << OptText(u"é"_qs);
    // A plus sign is not a space here, unlike in form-encoded text.
    QTest::newRow("plus stays") << "a+b" << OptText("a+b");
    QTest::newRow("plain") << "abc" << OptText("abc");
    QTest::newRow("empty") << "" << OptText();
    QTest::newRow("percent at end") << "ab%" << OptText();
    QTest::newRow("one digit") << "ab%4" << OptText();
    QTest::newRow("not hex") << "%4G" << OptText();
    // A well-formed escape whose byte is not valid UTF-8 is not a failure: 0xFF becomes the
    // replacement character U+FFFD and its neighbours survive.
    QTest::newRow("invalid utf-8") << "a%FFb" << OptText(u"a\uFFFDb"_qs);
    // Characters beyond ASCII pass through unchanged beside a decoded escape, so the input need
    // not be pure ASCII.
    QTest::newRow("non-ascii kept") << u"שם%20א"_qs << OptText(u"שם א"_qs);
}

void TestHttpFiles::percentDecode()
{
    QFETCH(QString, text);
    QFETCH(OptText, decoded);
    QCOMPARE(HttpFile::percentDecode(text), decoded);
}

// The header carries a JSON array of name and reason objects in base64. A value that does not read
// as that gives an empty list, not an error, so a bad header cannot fail the download it came
// with.
void TestHttpFiles::zipLeftOf_data()
{
    QTest::addColumn<OptText>("header");
    QTest::addColumn<Pairs>("left");
    // Encodes the JSON with standard, padded base64, the form the header reader accepts.
    auto b64 = [](const char *json) { return OptText(QString::fromLatin1(QByteArray(json).toBase64())); };

    QTest::newRow("nothing") << OptText() << Pairs{};
    QTest::newRow("blank") << OptText("  ") << Pairs{};
    QTest::newRow("two") << b64(R"([{"name":"a.pdf","reason":"too big"},{"name":"b.pdf","reason":"missing"}])")
                         << Pairs{{"a.pdf", "too big"}, {"b.pdf", "missing"}};
    // Blanks around the encoded value are trimmed; a missing reason becomes an empty string and
    // the entry is kept.
    QTest::newRow("trimmed") << OptText(u" \t"_qs + *b64(R"([{"name":"a"}])") + u"\t "_qs) << Pairs{{"a", ""}};
    QTest::newRow("no reason") << b64(R"([{"name":"a"}])") << Pairs{{"a", ""}};
    // A name of the wrong type also becomes an empty string, and its reason is still reported.
    QTest::newRow("name not text") << b64(R"([{"name":7,"reason":"r"}])") << Pairs{{"", "r"}};
    QTest::newRow("object") << b64(R"({"name":"a"})") << Pairs{};
    // One element that is not an object discards the whole list, the good entry before it
    // included.
    QTest::newRow("array with a number") << b64(R"([{"name":"a"},3])") << Pairs{};
    // Three letters that survive the base64 step but are not JSON, so this row reaches the parser
    // where the next one stops at the decoding.
    QTest::newRow("not json") << b64("zip") << Pairs{};
    QTest::newRow("not base64") << OptText("!!!") << Pairs{};
    // The decoding is strict. Qt's default base64 decoding skips characters outside the alphabet
    // and would accept this line break; the reader must not.
    QTest::newRow("line break inside") << OptText(QString::fromLatin1(QByteArray(R"([{"name":"a"}])").toBase64()).insert(4, '\n'))
                                       << Pairs{};
    // The JSON is 14 bytes, which encode to 20 characters with one trailing equals sign. The 19
    // characters without it are refused.
    QTest::newRow("unpadded") << OptText(QString::fromLatin1(QByteArray(R"([{"name":"a"}])").toBase64(QByteArray::OmitTrailingEquals)))
                              << Pairs{};
}

void TestHttpFiles::zipLeftOf()
{
    QFETCH(OptText, header);
    QFETCH(Pairs, left);
    QCOMPARE(HttpResponse::zipLeftOf(header), left);
}

// Covers bodies sent as they are, by PUT and by POST: bytes, content type and cookie must arrive
// unchanged, and a success must clear the related cached answers.
void TestHttpFiles::rawUploads()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=1"));
    f.server.on("*", "/api/business/logo", ScriptedReply::json(200, R"({"logo":"l1"})"));
    // This read puts an entry in the cache first; without it the empty cache checked after the
    // upload would prove nothing.
    f.server.on("GET", "/api/business", ScriptedReply::json(200, "{}"));
    Async::waitFor(f.http->get("/api/business"));

    // The length is passed explicitly because the data holds a zero byte, at which a plain C
    // string would end after eight bytes.
    QByteArray png("\x89PNG\r\n\x1a\n\0\xff", 10);
    png += QByteArray(3 * 1024 * 1024, 'x'); // large bodies go whole
    const JObj put = Async::waitFor(f.http->putBytes(TestWrite::put, "/api/business/logo", "image/png", png));
    QCOMPARE(put.text("logo"), QString("l1"));
    RecordedRequest r = f.server.lastRequest();
    QCOMPARE(r.method, QByteArray("PUT"));
    QCOMPARE(r.body, png);
    QCOMPARE(r.header("Content-Type"), QByteArray("image/png"));
    QCOMPARE(r.header("Cookie"), QByteArray("sid=1"));
    // As a write: the answers under its root are stale now.
    QVERIFY(f.http->cache().paths().isEmpty());

    Async::waitFor(f.http->postBytesRaw(TestWrite::post, "/api/business/logo", "text/csv; charset=utf-8", "a,b\r\n"));
    r = f.server.lastRequest();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.body, QByteArray("a,b\r\n"));
    QCOMPARE(r.header("Content-Type"), QByteArray("text/csv; charset=utf-8"));

    // An error answer to an upload is parsed like that of other calls: the code comes from the
    // server's JSON, not from the status.
    f.server.on("PUT", "/api/x", ScriptedReply::error(413, "too_big", "גדול מדי"));
    const auto error = apiError(f.http->putBytes(TestWrite::put, "/api/x", "image/png", "x"));
    QVERIFY(error);
    QCOMPARE(error->code, QString("too_big"));
}

void TestHttpFiles::multipartUpload()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/clients/import", ScriptedReply::json(200, R"({"imported":2})"));

    // Holds a line break followed by two dashes, the way a multipart delimiter begins, and a zero
    // byte. The file content must pass through without being escaped or cut.
    const QByteArray binary("PK\x03\x04\r\n--\0\xff", 10);
    const JObj answer = Async::waitFor(f.http->postFiles(TestWrite::post, "/api/clients/import", "file",
                                                         {{"one.zip", binary}, {u"שתיים.csv"_qs, "a,b"}},
                                                         {{"kind", "clients"}}));
    QCOMPARE(answer.dec("imported")->toLong(), 2);

    const RecordedRequest r = f.server.lastRequest();
    const QByteArray type = r.header("Content-Type");
    // The boundary is new for each call, so the test captures it from the header and builds the
    // expected body around it.
    const QRegularExpression form("^multipart/form-data; boundary=(----mirul[0-9a-f]{32})$");
    const auto match = form.match(QString::fromLatin1(type));
    QVERIFY2(match.hasMatch(), type.constData());
    const QString boundary = match.captured(1);
    QCOMPARE(r.body, multipartBody(boundary, "file", {{"one.zip", binary}, {u"שתיים.csv"_qs, "a,b"}},
                                   {{"kind", "clients"}}));
    // The field comes first, then both files in order, under one form field name.
    const qsizetype kind = r.body.indexOf("name=\"kind\"");
    const qsizetype one = r.body.indexOf("name=\"file\"; filename=\"one.zip\"");
    // The file name travels as raw UTF-8 bytes inside the quotes, not percent-encoded, which is
    // why the search text is converted with toUtf8.
    const qsizetype two = r.body.indexOf(QStringLiteral("name=\"file\"; filename=\"שתיים.csv\"").toUtf8());
    QVERIFY(kind >= 0 && kind < one && one < two);

    // A fresh boundary each call.
    Async::waitFor(f.http->postFiles(TestWrite::post, "/api/clients/import", "file", {{"a", "b"}}));
    QVERIFY(f.server.lastRequest().header("Content-Type") != type);
}

// A file from disk goes in pieces as it is read: the server receives the very
// body postFiles would send, of the declared length. A file that grew after it
// was checked sends what was checked; one that shrank fails as unreadable,
// never as a shorter body.
void TestHttpFiles::uploadFromDisk()
{
    // The steps below share one file on disk and one server, and their order matters: each leaves
    // the file or the scripts in the state the next one starts from or resets.
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/bank/import", ScriptedReply::json(200, R"({"added":1})"));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"גיבוי.zip"_qs);
    // Many of the network layer's pieces long, with a line end and what looks
    // like a boundary inside.
    QByteArray bytes(24 * 1024 * 1024 + 13, Qt::Uninitialized);
    // Fills the file with a repeatable pattern that drifts. i * 31 alone repeats every 256 bytes;
    // adding i / 4093 shifts it, so at i = 4093 the byte is 164 instead of 163. Neighbouring 16
    // KiB blocks therefore differ, and one sent in place of another shows.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + i / 4093) & 0xFF);
    // Thirteen bytes replace thirteen, so the size stays 25165837.
    bytes.replace(70000, 13, "\r\n------mirul");
    // Replaces the whole file and reports whether every byte was taken. The QFile closes as the
    // lambda returns, so the content is on disk before the next step opens it.
    const auto write = [&path](const QByteArray &content) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(content) == content.size();
    };
    QVERIFY(write(bytes));
    const qint64 limit = qint64(64) << 20;
    const Http::Fields fields{{"kind", "bank"}};
    // Rebuilds the expected body from the boundary in the received request and the original bytes,
    // not from the file as it is now. If the content type does not match, it gives an empty array,
    // so the comparison with a real body fails.
    const auto sentBody = [&](const RecordedRequest &r) {
        const auto match = QRegularExpression("^multipart/form-data; boundary=(----mirul[0-9a-f]{32})$")
                               .match(QString::fromLatin1(r.header("Content-Type")));
        return match.hasMatch() ? multipartBody(match.captured(1), "file", {{u"גיבוי.zip"_qs, bytes}}, fields)
                                : QByteArray();
    };

    // The opened file is moved into the upload, so each later upload needs a fresh
    // LocalFile::open. What the file held at that moment is what the upload promises to send.
    LocalFile::Opened file = LocalFile::open(path, limit);
    QVERIFY(!file.failure);
    const JObj answer = Async::waitFor(
        f.http->postFileFrom(TestWrite::post, "/api/bank/import", "file", u"גיבוי.zip"_qs, std::move(file), fields));
    QCOMPARE(answer.dec("added")->toLong(), 1);
    RecordedRequest r = f.server.lastRequest();
    // The sizes are compared first because a mismatch there prints both numbers, while the QVERIFY
    // after it tells only whether the bytes agree.
    QCOMPARE(r.body.size(), sentBody(r).size());
    QVERIFY(r.body == sentBody(r));
    // The length is declared up front, from the size known at opening, so the body is not sent
    // chunked.
    QCOMPARE(r.header("Content-Length"), QByteArray::number(r.body.size()));
    QVERIFY(!r.hasHeader("Transfer-Encoding"));

    // The connection reset once the server has the whole body: the network layer
    // does not send it again from its first byte; the upload may have been made.
    const int sent = f.server.requestCount();
    // The first reply drops the connection; the second stands ready for a repeat. If the upload
    // were sent again it would succeed and raise the request count, so both the error and the
    // count would give it away.
    f.server.queue("POST", "/api/bank/import",
                   {ScriptedReply::closeConnection(), ScriptedReply::json(200, R"({"added":2})")});
    file = LocalFile::open(path, limit);
    const auto lost = apiError(
        f.http->postFileFrom(TestWrite::post, "/api/bank/import", "file", u"גיבוי.zip"_qs, std::move(file), fields));
    QVERIFY(lost);
    // The client cannot tell whether the server acted on the upload, so it reports exactly that
    // instead of an ordinary network failure.
    QCOMPARE(lost->code, ErrorCode::OUTCOME_UNKNOWN);
    // Pending events run and the server goes idle before the count is read; otherwise a late
    // repeat could arrive after the check and go unnoticed.
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestCount(), sent + 1);
    r = f.server.lastRequest();
    QVERIFY(r.body == sentBody(r));
    // The second queued reply was not used. The scripts are cleared and the normal answer is set
    // again for the uploads that follow.
    f.server.clearScripts();
    f.server.on("POST", "/api/bank/import", ScriptedReply::json(200, R"({"added":1})"));

    // Grown after the check: the checked bytes alone.
    file = LocalFile::open(path, limit);
    {
        // The inner block closes the file, which flushes the 14 added bytes to disk before the
        // upload starts reading.
        QFile out(path);
        QVERIFY(out.open(QIODevice::Append));
        out.write("appended later");
    }
    Async::waitFor(
        f.http->postFileFrom(TestWrite::post, "/api/bank/import", "file", u"גיבוי.zip"_qs, std::move(file), fields));
    r = f.server.lastRequest();
    QVERIFY(r.body == sentBody(r));

    // Shrunk after the check: unreadable, and no whole request reached the server.
    QVERIFY(write(bytes));
    // Opened at the full 25165837 bytes, then cut to 12582918, so the reading runs out halfway
    // through the length already declared.
    file = LocalFile::open(path, limit);
    QVERIFY(write(bytes.left(bytes.size() / 2)));
    const int before = f.server.requestCount();
    const auto error = apiError(
        f.http->postFileFrom(TestWrite::post, "/api/bank/import", "file", "x.zip", std::move(file)));
    QVERIFY(error);
    // The 422 is made on the client: the request count below shows that no answer from the server
    // was involved.
    QCOMPARE(error->status, 422);
    QCOMPARE(error->code, ErrorCode::UNREADABLE);
    QCOMPARE(f.server.requestCount(), before);

    // A file that failed its check is never sent as an empty one.
    const auto refused = apiError(f.http->postFileFrom(TestWrite::post, "/api/bank/import", "file", "x.zip",
                                                       LocalFile::open(dir.filePath("missing.zip"), limit)));
    // LocalFile::open reports the missing file inside its result, and postFileFrom turns that into
    // an error without contacting the server.
    QVERIFY(refused);
    QCOMPARE(refused->code, ErrorCode::UNREADABLE);
    QCOMPARE(f.server.requestCount(), before);
}

void TestHttpFiles::bodyOfSeveralFilesReadsInAnyPieces_data()
{
    // A negative start is a marker, not an offset: -1 means three bytes before the end of the body
    // and -2 means inside the last file. The real places depend on the gap sizes, which are known
    // only in the test.
    QTest::addColumn<qint64>("piece"); // bytes asked for at a time
    QTest::addColumn<qint64>("from");  // where the reading starts again after a first pass
    QTest::newRow("a byte at a time") << qint64(1) << qint64(0);
    QTest::newRow("pieces across the files' edges") << qint64(7) << qint64(3);
    QTest::newRow("from inside the last file") << qint64(64 * 1024) << qint64(-2);
    // A piece of 4 MiB is larger than the whole body, so a single read has to cross every gap and
    // file.
    QTest::newRow("all at once, from the last gap") << qint64(1 << 22) << qint64(-1);
}

// A body of several files, an empty one among them: read in pieces of any size,
// and again from any place (as the network layer does when it starts a body
// again), it is multipartBody of those files byte for byte; a file that shrank
// after its check breaks it rather than send it short.
void TestHttpFiles::bodyOfSeveralFilesReadsInAnyPieces()
{
    QFETCH(qint64, piece);
    QFETCH(qint64, from);
    QTemporaryDir dir;
    QByteArray big(300 * 1024 + 11, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char((i * 7 + i / 251) & 0xFF);
    // The empty file in the middle makes two gaps meet with nothing between them, an edge the
    // reader must step over without taking it for the end of the body.
    const Http::Files files{{"INI.TXT", "A000\r\n"}, {"empty.csv", QByteArray()}, {u"נתונים.txt"_qs, big}};
    QStringList names;
    std::vector<LocalFile::Opened> opened;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The files are named 0, 1 and 2 on disk; the names in the form come from the separate
        // list. The last step finds the big file again as 2.
        const QString path = dir.filePath(QString::number(i));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(files.at(i).second), files.at(i).second.size());
        // Closing flushes the content, so that LocalFile::open sees the full size.
        f.close();
        names.append(files.at(i).first);
        opened.push_back(LocalFile::open(path, qint64(1) << 20));
        QVERIFY(!opened.back().failure);
    }
    const QByteArray expected = multipartBody("B", "file", files, {{"k", "v"}});
    // The gaps are the multipart text around the files: the gap at each index comes before the
    // file of that index, and the closing text follows the last file.
    std::vector<QByteArray> gaps = multipartGaps("B", "file", names, {{"k", "v"}});
    // Lands five bytes into the third file: the first file adds its 6 bytes and the empty second
    // one adds none. It must be worked out here, before the gaps are moved into the body.
    const qint64 secondFile = gaps[0].size() + files.at(0).second.size() + gaps[1].size() + gaps[2].size() + 5;
    FileBody body(std::move(gaps), std::move(opened));
    // Unbuffered, so that reads reach FileBody in the piece size under test and not through
    // QIODevice's own buffer.
    QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QCOMPARE(body.size(), expected.size());
    // Seeks, then reads to the end in pieces. A read of 0 is the end and returns what was
    // gathered; a negative one is a failure and returns a marker text, so a broken read cannot
    // pass for a short body.
    const auto readFrom = [&](qint64 at) {
        QByteArray got;
        if (!body.seek(at))
            return QByteArray("no seek");
        QByteArray buffer(qsizetype(piece), '\0');
        for (;;) {
            const qint64 n = body.read(buffer.data(), piece);
            if (n <= 0)
                return n < 0 ? QByteArray("failed") : got;
            got.append(buffer.constData(), qsizetype(n));
        }
    };
    QCOMPARE(readFrom(0), expected);
    const qint64 again = from == -1 ? expected.size() - 3 : from == -2 ? secondFile : from;
    // The same device is sought back after a full pass, so FileBody must find the right gap or
    // file again from a bare offset.
    QCOMPARE(readFrom(again), expected.mid(qsizetype(again)));
    QVERIFY(!body.failed());

    // The last file shrinks: the read breaks once it gets there.
    {
        // Leaves 100 of the last file's 307211 bytes, while the body still counts on the size
        // taken at opening.
        QFile f(dir.filePath(QStringLiteral("2")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(big.left(100));
    }
    QCOMPARE(readFrom(0), QByteArray("failed"));
    QVERIFY(body.failed());
}

void TestHttpFiles::postFileReadsReportHeaders()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/reports", ScriptedReply::json(200, "{}"));
    const QByteArray left = QByteArray(R"([{"name":"x.pdf","reason":"gone"}])").toBase64();
    // The blanks and empty parts are deliberate: the type must be cut at the semicolon and
    // trimmed, and the list of failures must drop its blank entries, leaving two.
    f.server.on("POST", "/api/reports/send",
                ScriptedReply::bytes(200, "%PDF-1.7 body", "application/pdf ; name=x")
                    .header("Content-Disposition", "attachment; filename*=UTF-8''%D7%93%D7%95%D7%97.pdf")
                    .header("X-Report-Emailed", "3")
                    .header("X-Report-Failed", " vat , , income ,")
                    .header("X-Pelvo-Cut", "1")
                    .header("X-Zip-Left-Out", left));
    // Puts one path in the cache, so the check after the download can show that a file request,
    // though a POST, does not clear it as an upload does.
    Async::waitFor(f.http->get("/api/reports"));

    const HttpFile file = Async::waitFor(f.http->postFile(TestWrite::file, "/api/reports/send", obj({{"year", 2026}})));
    QCOMPARE(file.bytes, QByteArray("%PDF-1.7 body"));
    QCOMPARE(file.name, OptText(u"דוח.pdf"_qs));
    QCOMPARE(file.mime, OptText("application/pdf"));
    QCOMPARE(file.emailed, 3);
    QCOMPARE(file.failed, (QStringList{"vat", "income"}));
    QCOMPARE(file.zipLeft, (Pairs{{"x.pdf", "gone"}}));
    QVERIFY(!file.cut); // a posted file is never reported cut
    const RecordedRequest r = f.server.lastRequest();
    QCOMPARE(r.body, QByteArray(R"({"year":2026})"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    // Nothing forgotten by a download.
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/reports"});

    // Values that do not read give the empty value; a missing type gives no type.
    f.server.on("POST", "/api/reports/odd",
                ScriptedReply(200).body("x").header("X-Report-Emailed", "three").header("X-Zip-Left-Out", "%%%"));
    const HttpFile odd = Async::waitFor(f.http->postFile(TestWrite::file, "/api/reports/odd", obj({})));
    // A count that is not a number reads as 0, and the file itself is still delivered.
    QCOMPARE(odd.emailed, 0);
    QCOMPARE(odd.mime, OptText());
    QVERIFY(odd.zipLeft.isEmpty());
    QCOMPARE(odd.name, OptText());

    // An empty part before the semicolon is skipped, so the parameter ends up as the type.
    f.server.on("POST", "/api/reports/semi", ScriptedReply::bytes(200, "x", ";charset=x"));
    QCOMPARE(Async::waitFor(f.http->postFile(TestWrite::file, "/api/reports/semi", obj({}))).mime,
             OptText("charset=x"));
    // A header with nothing but a semicolon gives an empty type, which differs from the absent
    // type of a response without the header.
    f.server.on("POST", "/api/reports/empty-type", ScriptedReply(200).body("x").header("Content-Type", ";"));
    QCOMPARE(Async::waitFor(f.http->postFile(TestWrite::file, "/api/reports/empty-type", obj({}))).mime, OptText(""));
}

void TestHttpFiles::postFileFailures()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=1"));
    f.server.on("POST", "/api/docs/pdf", ScriptedReply::error(422, "no_lines", "אין שורות", QJsonObject{{"id", "d1"}}));
    f.server.on("POST", "/api/docs/lost", ScriptedReply::error(401, "unauthenticated", "x"));
    const auto error = apiError(f.http->postFile(TestWrite::file, "/api/docs/pdf", obj({})));
    QVERIFY(error);
    QCOMPARE(error->status, 422);
    QCOMPARE(error->code, QString("no_lines"));
    // The id inside the error's data is carried over to the caller.
    QCOMPARE(error->dataId, QString("d1"));

    // The session-loss handling applies to downloads too.
    int calls = 0;
    f.http->setUnauthenticated([&calls] { ++calls; });
    QVERIFY(apiError(f.http->postFile(TestWrite::file, "/api/docs/lost", obj({}))));
    QCOMPARE(calls, 1);
    // The 401 both calls the handler, once, and removes the stored cookie.
    QCOMPARE(f.store->cookie(), std::nullopt);
}

void TestHttpFiles::getFile()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=1"));
    f.server.on("GET", "/api/files/cut",
                ScriptedReply::bytes(200, "part", "application/pdf")
                    .header("Content-Disposition", R"(inline; filename="scan.pdf")")
                    .header("X-Pelvo-Cut", "1")
                    .header("X-Report-Emailed", "2")
                    .header("X-Report-Failed", "a")
                    .header("X-Zip-Left-Out", QByteArray(R"([{"name":"x"}])").toBase64()));
    // Only the value 1 marks a file as cut; "true" does not. The empty body matters too: it must
    // come back as a file with no bytes, not as a missing one.
    f.server.on("GET", "/api/files/whole", ScriptedReply::bytes(200, "", "image/png").header("X-Pelvo-Cut", "true"));
    f.server.on("GET", "/api/files/broken", ScriptedReply::error(500, "disk", "תקלה"));

    const auto cut = Async::waitFor(f.http->getFile("/api/files/cut"));
    QVERIFY(cut);
    QCOMPARE(cut->bytes, QByteArray("part"));
    QCOMPARE(cut->name, OptText("scan.pdf"));
    QVERIFY(cut->cut);
    // A plain download never reports what only report downloads carry.
    QCOMPARE(cut->mime, OptText());
    QCOMPARE(cut->emailed, 0);
    QVERIFY(cut->failed.isEmpty());
    QVERIFY(cut->zipLeft.isEmpty());
    QCOMPARE(f.server.lastRequest().header("Cookie"), QByteArray("sid=1"));

    const auto whole = Async::waitFor(f.http->getFile("/api/files/whole"));
    QVERIFY(whole);
    QVERIFY(whole->bytes.isEmpty());
    QVERIFY(!whole->cut);

    // A missing file is not an error.
    QCOMPARE(Async::waitFor(f.http->getFile("/api/files/missing")), std::nullopt);

    // Other failures stay errors, so a caller can tell a missing file from a server that could not
    // deliver it.
    const auto error = apiError(f.http->getFile("/api/files/broken"));
    QVERIFY(error);
    QCOMPARE(error->status, 500);
    QCOMPARE(error->code, QString("disk"));
    QVERIFY(f.http->cache().paths().isEmpty()); // downloads are never cached
}

// HTTP header names are case-insensitive, so the readers must find them in lower and upper case
// alike. The count also accepts a leading plus sign.
void TestHttpFiles::headerNamesInAnyCase()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/r",
                ScriptedReply(200)
                    .body("x")
                    .header("content-type", "text/plain")
                    .header("content-disposition", "attachment; filename=a.txt")
                    .header("x-report-emailed", "+4")
                    .header("X-REPORT-FAILED", "q"));
    const HttpFile file = Async::waitFor(f.http->postFile(TestWrite::file, "/api/r", obj({})));
    QCOMPARE(file.mime, OptText("text/plain"));
    QCOMPARE(file.name, OptText("a.txt"));
    QCOMPARE(file.emailed, 4);
    QCOMPARE(file.failed, QStringList{"q"});
}

// Public reads go without the session and cache handling of the other calls, and their errors are
// built from the status alone.
void TestHttpFiles::getPublic()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/public/support", ScriptedReply::json(200, R"({"url":"https://help"})"));
    f.server.on("GET", "/api/public/down", ScriptedReply::error(503, "maintenance", "בתחזוקה"));
    f.server.on("GET", "/api/public/portal", ScriptedReply::bytes(200, "<html/>", "text/html"));

    QCOMPARE(Async::waitFor(f.http->getPublic("/api/public/support")).text("url"), QString("https://help"));
    QCOMPARE(f.http->cache().paths(), QStringList()); // not a read of the cache

    const auto down = apiError(f.http->getPublic("/api/public/down"));
    QVERIFY(down);
    QCOMPARE(down->status, 503);
    QCOMPARE(down->code, QString("http_503")); // the body is not read
    // The message is the client's own text for the status, not the one the server sent.
    QCOMPARE(down->message, serverErrorText(503));
    QCOMPARE(down->dataId, QString());

    // A success whose body is not JSON is reported as a bad server answer, not as an empty object.
    const auto portal = apiError(f.http->getPublic("/api/public/portal"));
    QVERIFY(portal);
    QCOMPARE(portal->code, QString("bad_server"));

    // A 401 of a public read is only an error: no session is cleared.
    f.store->setCookie(QString("sid=1"));
    f.server.on("GET", "/api/public/x", ScriptedReply::error(401, "unauthenticated", "x"));
    // The cookie and the handler are both in place before the call, so an unwanted session loss
    // would show in either check below.
    int calls = 0;
    f.http->setUnauthenticated([&calls] { ++calls; });
    const auto lost = apiError(f.http->getPublic("/api/public/x"));
    QVERIFY(lost);
    QCOMPARE(lost->code, QString("http_401"));
    QCOMPARE(calls, 0);
    QCOMPARE(f.store->cookie(), OptText("sid=1"));
}

// The moc include after this is needed because a class with Q_OBJECT is declared in a source file
// and not in a header.
PELVO_TEST_GUILESS_MAIN(TestHttpFiles)
#include "tst_httpfiles.moc"
