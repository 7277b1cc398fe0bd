/*
 * Pins the exact bytes of multipart/form-data bodies. The same content is assembled in one piece
 * by multipartBody, around a single file by multipartFrame and around any number of files by
 * multipartGaps, and the results must agree byte for byte. A fixed boundary "B" keeps the expected
 * text readable; a separate slot checks the generated boundaries.
 */
#include "Core/data/Multipart.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>

using Files = QList<std::pair<QString, QByteArray>>;
using Fields = QList<std::pair<QString, QString>>;

class TestMultipart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void body_data();
    void body();
    void reservesExactlyWhatItNeedsForLargeFiles();
    void boundaries();
};

void TestMultipart::body_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("nothing") << Files{} << Fields{} << QByteArray("--B--\r\n");

    // An empty file still gets its part. Of the two line breaks before the closing line, the first
    // ends the headers and the second belongs to the delimiter, with zero content bytes between
    // them.
    QTest::newRow("one empty file") << Files{{"a.csv", QByteArray()}} << Fields{}
                                    << QByteArray("--B\r\n"
                                                  "Content-Disposition: form-data; name=\"file\"; filename=\"a.csv\"\r\n"
                                                  "Content-Type: application/octet-stream\r\n"
                                                  "\r\n"
                                                  "\r\n"
                                                  "--B--\r\n");

    // Binary bytes, a CR LF inside the file included, go through untouched.
    const QByteArray binary("PK\x03\x04\r\n\x00\xff", 8);
    // Fields come out before files although files are the earlier argument. The line break at the
    // end of the second value is content, so the delimiter's own CR LF follows it.
    QTest::newRow("fields before files")
        << Files{{"one.zip", binary}, {"two.txt", "x"}} << Fields{{"kind", "clients"}, {"a\"b", "ש\"ל\r\n"}}
        << QByteArray(QByteArray("--B\r\n"
                       "Content-Disposition: form-data; name=\"kind\"\r\n"
                       "\r\n"
                       "clients\r\n"
                       "--B\r\n"
                       "Content-Disposition: form-data; name=\"a\"b\"\r\n"
                       "\r\n")
            + QStringLiteral("ש\"ל\r\n").toUtf8()
            + QByteArray("\r\n"
                         "--B\r\n"
                         "Content-Disposition: form-data; name=\"file\"; filename=\"one.zip\"\r\n"
                         "Content-Type: application/octet-stream\r\n"
                         "\r\n")
            + binary
            + QByteArray("\r\n"
                         "--B\r\n"
                         "Content-Disposition: form-data; name=\"file\"; filename=\"two.txt\"\r\n"
                         "Content-Type: application/octet-stream\r\n"
                         "\r\n"
                         "x\r\n"
                         "--B--\r\n"));

    // The return type is spelled out so that + yields a finished QByteArray; with Qt's string
    // builder enabled, a deduced type could refer to temporaries that are already gone.
    const auto filePart = [](const QByteArray &quotedName) -> QByteArray {
        return "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + quotedName
               + "\"\r\nContent-Type: application/octet-stream\r\n\r\nz\r\n--B--\r\n";
    };
    // A bare quote would end the filename parameter early, so it becomes %22.
    QTest::newRow("quote escaped") << Files{{"a\"b", "z"}} << Fields{} << filePart("a%22b");
    QTest::newRow("line breaks dropped") << Files{{"x\r\ny\nz\r.pdf", "z"}} << Fields{} << filePart("xyz.pdf");
    QTest::newRow("hebrew as utf-8") << Files{{"חשבונית.pdf", "z"}} << Fields{}
                                     << filePart(QStringLiteral("חשבונית.pdf").toUtf8());
    // The percent sign is not encoded itself, so a %22 already in the name stays as it is, and the
    // backslash is not doubled.
    QTest::newRow("backslash and percent kept") << Files{{"a\\%22.pdf", "z"}} << Fields{} << filePart("a\\%22.pdf");
    QTest::newRow("empty name") << Files{{"", "z"}} << Fields{} << filePart("");
    QTest::newRow("field and one file")
        << Files{{"b.zip", binary}} << Fields{{"k", "v"}}
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n"
                      "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"b.zip\"\r\n"
                      "Content-Type: application/octet-stream\r\n\r\n")
               + binary + QByteArray("\r\n--B--\r\n");
}

void TestMultipart::body()
{
    QFETCH(Files, files);
    QFETCH(Fields, fields);
    QFETCH(QByteArray, expected);
    QCOMPARE(multipartBody("B", "file", files, fields), expected);
    // A file sent from disk goes between the frame's head and tail: the same body.
    if (files.size() == 1) {
        const MultipartFrame frame = multipartFrame("B", "file", files.first().first, fields);
        QCOMPARE(frame.head + files.first().second + frame.tail, expected);
    }
    // Files sent from disk go between the gaps: the same body, whatever their number.
    QStringList names;
    for (const auto &file : files)
        names.append(file.first);
    // n files need n + 1 gaps: the text before the first file, the text between neighbours and the
    // closing tail. With no files the single gap is the whole body. The size is checked before the
    // loop because the indexing and back() rely on it.
    const std::vector<QByteArray> gaps = multipartGaps("B", "file", names, fields);
    QCOMPARE(gaps.size(), size_t(files.size()) + 1);
    QByteArray joined;
    for (qsizetype i = 0; i < files.size(); ++i)
        joined += gaps[size_t(i)] + files.at(i).second;
    joined += gaps.back();
    QCOMPARE(joined, expected);
}

void TestMultipart::reservesExactlyWhatItNeedsForLargeFiles()
{
    // A large file is appended once: the buffer never grows past its reservation.
    const QByteArray big(3 * 1024 * 1024, 'q');
    const QByteArray body = multipartBody(newMultipartBoundary(), "file", {{"big.zip", big}, {"b", "1"}}, {{"k", "v"}});
    QVERIFY(body.size() <= body.capacity());
    // The bound allows 565 bytes beyond the 3145728 of the large file. A buffer that grew by
    // doubling would overshoot it by far, so this catches a reservation that is missing or too
    // generous.
    QVERIFY(body.capacity() <= big.size() + 1 + 2 * 200 + 100 + 64);
    QVERIFY(body.contains(big));
}

void TestMultipart::boundaries()
{
    const QString a = newMultipartBoundary();
    const QString b = newMultipartBoundary();
    // Four dashes, five letters and 32 hex digits make 41 characters.
    QCOMPARE(a.size(), 41);
    QVERIFY(QRegularExpression("^----mirul[0-9a-f]{32}$").match(a).hasMatch());
    QVERIFY(a != b);
}

PELVO_TEST_GUILESS_MAIN(TestMultipart)
#include "tst_multipart.moc"
