/*
 * Checks that cells written as CSV show in a spreadsheet as the value they were given and run no
 * formula. Single cells are compared with their exact written form, then whole tables with their
 * bytes, and then files from elsewhere that are parsed and written anew. The tests read results
 * back through the helpers in CsvReading, so the writer is not judged by its own reader alone.
 * Random cells and a real LibreOffice run then test the same promise from the outside.
 */
#include "Core/data/Csv.h"
#include "tests/CsvReading.h"
#include "tests/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Expected strings here carry up to three layers: the C++ escapes, the CSV quoting, and inside it
// the quoting of a formula's text constant. Peel them in that order when a row has to change.
class TestCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textCells_data()
    {
        // The column cell is the field as it stands in the file, outer quotes included. Text is
        // quoted even when empty or plain, which sets it apart from a number.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << u"דוד כהן"_qs << u"\"דוד כהן\""_qs;
        QTest::newRow("empty") << QString() << u"\"\""_qs;
        QTest::newRow("quotes doubled") << u"חברת \"אור\" בע\"מ"_qs << u"\"חברת \"\"אור\"\" בע\"\"מ\""_qs;
        QTest::newRow("comma and line end kept inside") << u"a,b\nc"_qs << u"\"a,b\nc\""_qs;
        // A formula start: the formula of the value's own text, ="value".
        QTest::newRow("formula =") << u"=HYPERLINK(\"x\")"_qs << u"\"=\"\"=HYPERLINK(\"\"\"\"x\"\"\"\")\"\"\""_qs;
        // Two steps: +972 becomes the formula ="+972", then the field is quoted and its quotes
        // doubled, giving "=""+972""". A quote inside the value is doubled in both steps, so it
        // ends up as four.
        QTest::newRow("formula +") << u"+972"_qs << u"\"=\"\"+972\"\"\""_qs;
        QTest::newRow("formula -") << u"-5"_qs << u"\"=\"\"-5\"\"\""_qs;
        QTest::newRow("formula @") << u"@SUM(A1)"_qs << u"\"=\"\"@SUM(A1)\"\"\""_qs;
        QTest::newRow("tab") << u"\tx"_qs << u"\"=\"\"\tx\"\"\""_qs;
        // No formula holds a line break: the guard mark.
        QTest::newRow("carriage return") << u"\rx"_qs << u"\"'\rx\""_qs;
        // The mark goes in front because the value starts with a line break. A break further
        // inside, as in the row with a comma and a line end, needs no mark.
        QTest::newRow("line feed") << u"\n=1+1"_qs << u"\"'\n=1+1\""_qs;
        // Numbers that would not show as written stay text.
        QTest::newRow("tax id led by a zero") << u"012345674"_qs << u"\"=\"\"012345674\"\"\""_qs;
        QTest::newRow("phone number") << u"+972-52-1234567"_qs << u"\"=\"\"+972-52-1234567\"\"\""_qs;
        QTest::newRow("local phone number") << u"03-1234567"_qs << u"\"=\"\"03-1234567\"\"\""_qs;
        // Spreadsheets keep numbers as doubles, which are sure to hold only fifteen decimal
        // digits. A sixteenth could change, so the value goes in as text.
        QTest::newRow("sixteen digits") << u"1234567890123456"_qs << u"\"=\"\"1234567890123456\"\"\""_qs;
        QTest::newRow("tax id with no zero first") << u"514123456"_qs << u"\"514123456\""_qs;
        // The leading zero alone does not decide: before a decimal point it is part of the usual
        // form, and the value stays a plain quoted field.
        QTest::newRow("fraction below one") << u"0.5"_qs << u"\"0.5\""_qs;
        // The equals sign and the letters after it come to exactly TEXT_FORMULA_MAX characters,
        // the last length still written as a formula. The next row adds one letter and falls back
        // to the guard mark.
        const QString longest = u'=' + QString(Csv::TEXT_FORMULA_MAX - 1, u'x');
        QTest::newRow("longest constant") << longest << u"\"=\"\""_qs + longest + u"\"\"\""_qs;
        QTest::newRow("too long for a constant") << longest + u'x' << u"\"'"_qs + longest + u"x\""_qs;
        QTest::newRow("sign later is kept") << u"a=b-c"_qs << u"\"a=b-c\""_qs;
        QTest::newRow("a quote and a comma (a currency from the server)") << u"IL\",S"_qs << u"\"IL\"\",S\""_qs;
    }

    void textCells()
    {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QCOMPARE(Csv::text(value).written(), cell);
    }

    // A value is written bare only if it is a plain number; anything else gets the form text()
    // would give it. So -12.50 keeps its sign and its last zero unquoted, while -1+2 becomes a
    // text formula.
    void numberCells_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("whole") << u"12"_qs << u"12"_qs;
        QTest::newRow("negative with fraction") << u"-12.50"_qs << u"-12.50"_qs;
        QTest::newRow("formula is no number") << u"-1+2"_qs << u"\"=\"\"-1+2\"\"\""_qs;
        QTest::newRow("grouped is no plain number") << u"1,200"_qs << u"\"1,200\""_qs;
        QTest::newRow("empty") << QString() << u"\"\""_qs;
        // A pattern ending in $ also matches before a final line feed. Taken for a number, this
        // value would put a bare line end into the file and split the row.
        QTest::newRow("trailing line feed") << u"5\n"_qs << u"\"5\n\""_qs;
    }

    void numberCells()
    {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QCOMPARE(Csv::number(value).written(), cell);
    }

    void fileBytes()
    {
        Csv::Table table({u"שם"_qs, u"עיר"_qs, u"=bad,name"_qs});
        // Header names are quoted only where they need it, unlike text cells, but a formula start
        // among them is guarded all the same. A table with no rows is its header with no line end.
        QCOMPARE(table.bytes(), QByteArray("\xEF\xBB\xBF") + (u"שם,עיר,\"=\"\"=bad,name\"\"\""_qs).toUtf8());
        table.add({Csv::text(u"א"_qs), Csv::number(u"-12.5"_qs), Csv::text(QString())});
        const QByteArray bytes = table.bytes();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the byte-order mark. Rows are parted by CR LF and none follows
        // the last one, so a reader finds no empty row at the end.
        QCOMPARE(bytes.mid(3), (u"שם,עיר,\"=\"\"=bad,name\"\"\"\r\n\"א\",-12.5,\"\""_qs).toUtf8());
        QVERIFY(!bytes.endsWith("\n"));
        QCOMPARE(table.text(), QString::fromUtf8(bytes.mid(3)));
    }

    // A file from elsewhere written again: each cell keeps its value, a plain
    // number stays a number, a formula start becomes a text formula, and the form is
    // the writer's own whatever the file's line ends, quotes and byte-order mark.
    void rewrittenFiles_data()
    {
        using Rows = QList<QStringList>;
        // The column cells holds what a CSV reader gets from the rewritten file, so the wrapping
        // ="..." or the guard mark is part of the expected value.
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<Rows>("cells");
        const QByteArray head = "\xEF\xBB\xBF" + u"תאריך,סכום\n"_qs.toUtf8();
        QTest::newRow("formula starts") << head + "\"=HYPERLINK(\"\"http://x\"\")\",\"+972\"\n@SUM(A1),\"-2+3\"\n"
                                        << Rows{{u"תאריך"_qs, u"סכום"_qs},
                                                {u"=\"=HYPERLINK(\"\"http://x\"\")\""_qs, u"=\"+972\""_qs},
                                                {u"=\"@SUM(A1)\""_qs, u"=\"-2+3\""_qs}};
        QTest::newRow("bare formula starts") << QByteArray("a,b\r\n=1+1,-cmd|' /C calc'!A0\r\n")
                                             << Rows{{u"a"_qs, u"b"_qs}, {u"=\"=1+1\""_qs, u"=\"-cmd|' /C calc'!A0\""_qs}};
        // A tab can stand inside a formula's constant, a line break cannot, hence the two
        // different guards. This file also ends without a line end.
        QTest::newRow("a tab and a line break first") << QByteArray("a,b\n\"\t=1\",\"\n=2\"")
                                                      << Rows{{u"a"_qs, u"b"_qs}, {u"=\"\t=1\""_qs, u"'\n=2"_qs}};
        // Quotes around -120.50 do not make it a formula start: it is a plain number, and its
        // minus sign is left alone.
        QTest::newRow("numbers stay numbers") << QByteArray("a,b,c\n\"-120.50\",300,\"1,200.00\"\n")
                                              << Rows{{u"a"_qs, u"b"_qs, u"c"_qs}, {u"-120.50"_qs, u"300"_qs, u"1,200.00"_qs}};
        // The line feed inside the quotes belongs to the cell. Taken for the end of a row it would
        // give three rows instead of two.
        QTest::newRow("quotes, commas and lines inside") << QByteArray("a\n\"חברת \"\"אור\"\", בע\"\"מ\nסניף\"\n")
                                                         << Rows{{u"a"_qs}, {u"חברת \"אור\", בע\"מ\nסניף"_qs}};
        QTest::newRow("a formula in the header") << QByteArray("=cmd,b\n1,2")
                                                 << Rows{{u"=\"=cmd\""_qs, u"b"_qs}, {u"1"_qs, u"2"_qs}};
        // A text formula a spreadsheet would not take as one: too long a constant,
        // or a line break inside it.
        const QString longText(Csv::TEXT_FORMULA_MAX + 1, u'a');
        // The first constant is a letter too long, so the whole formula is kept as text behind the
        // mark. The second holds 254 letters and a doubled quote that stands for one character,
        // 255 in all, and stays a formula.
        QTest::newRow("a server's text formula too long")
            << QByteArray("a,b\n\"=\"\"" + longText.toUtf8() + "\"\"\",\"=\"\"" + longText.left(254).toUtf8() + "\"\"\"\"\"\"\"\n")
            << Rows{{u"a"_qs, u"b"_qs}, {u"'=\""_qs + longText + u'"', u"=\""_qs + longText.left(254) + u"\"\"\""_qs}};
        QTest::newRow("a server's text formula over two lines")
            << QByteArray("\"=\"\"a\nb\"\"\"\n\"=\"\"x\r\n=1+1\"\"\"\n")
            << Rows{{u"'=\"a\nb\""_qs}, {u"'=\"x\r\n=1+1\""_qs}};
        // A lone carriage return ends a row too. Two commas make three empty cells, and a row
        // shorter than the header is left short, not filled up.
        QTest::newRow("empty cells and a short row") << QByteArray("a,b,c\r,,\rx")
                                                     << Rows{{u"a"_qs, u"b"_qs, u"c"_qs}, {QString(), QString(), QString()}, {u"x"_qs}};
    }

    void rewrittenFiles()
    {
        using Rows = QList<QStringList>;
        QFETCH(QByteArray, received);
        QFETCH(Rows, cells);
        const QByteArray bytes = Csv::rewritten(received);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // A mark that came with the file must be dropped when reading. Kept as part of the first
        // cell, it would follow the one the writer puts in.
        QVERIFY(!bytes.mid(3).startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QCOMPARE(CsvReading::rows(text), cells);
        for (const QStringList &row : CsvReading::rows(text)) {
            for (const QString &cell : row)
                QVERIFY2(CsvReading::runsNothing(cell), qPrintable(cell));
        }
        // What the writer writes reads back to the same cells, and written again
        // keeps them.
        QCOMPARE(CsvReading::rows(QString::fromUtf8(Csv::rewritten(bytes).mid(3))), cells);
        // The program's own reader must agree with the one used by the tests, cell by cell.
        QCOMPARE(Csv::read(text), cells);
    }

    // A file this writer made, written again (as saving any CSV file does), comes
    // out byte for byte as it went in.
    void ownFileRewrittenAsItWas()
    {
        Csv::Table table({QStringLiteral("מספר"), QStringLiteral("=sum"), QStringLiteral("a,b")});
        // The quoted "100" and the bare -12.50 are both plain numbers by value. To come out byte
        // for byte, rewriting has to keep which of them was quoted.
        table.add({Csv::text(QStringLiteral("100")), Csv::number(QStringLiteral("-12.50")), Csv::text(QStringLiteral("abc"))});
        table.add({Csv::text(QStringLiteral("0123")), Csv::text(QStringLiteral("-2+3")), Csv::text(QString())});
        // The first cell is too long for a formula and carries the guard mark in the file, which
        // must not be doubled. The second was given as a number but is written as quoted text
        // because of its comma.
        table.add({Csv::text(QString(Csv::TEXT_FORMULA_MAX + 1, u'=')), Csv::number(QStringLiteral("1,200")),
                   Csv::text(QStringLiteral("שורה\nשנייה"))});
        const QByteArray bytes = table.bytes();
        QCOMPARE(Csv::rewritten(bytes), bytes);
    }

    // Random rows of hostile cells: every row keeps its column count, every cell
    // shows as written (behind the guard mark only where no formula can hold the
    // value), and no cell runs a formula.
    void randomCellsKeepColumnsAndRunNothing()
    {
        const QString alphabet = u"=+-@\t\r\n\",;' 0123456789.aZאב₪\u200F"_qs;
        // A fixed seed makes the same 300 tables on every run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 300; ++round) {
            const int columns = 1 + int(random.bounded(7));
            QStringList header;
            for (int c = 0; c < columns; ++c)
                header.append(u"col"_qs + QString::number(c));
            Csv::Table table(header);
            QList<QStringList> values;
            QList<QList<bool>> numbers;
            const int rows = int(random.bounded(6));
            for (int r = 0; r < rows; ++r) {
                QList<Csv::Cell> row;
                QStringList texts;
                QList<bool> asNumber;
                for (int c = 0; c < columns; ++c) {
                    QString value;
                    // From 0 to 7 characters, so empty cells occur too. In a table of one column
                    // such a row is just a pair of quotes, and it must still count as a row.
                    const int length = int(random.bounded(8));
                    for (int k = 0; k < length; ++k)
                        value.append(alphabet[qsizetype(random.bounded(int(alphabet.size())))]);
                    const bool number = random.bounded(3) == 0;
                    row.append(number ? Csv::number(value) : Csv::text(value));
                    texts.append(value);
                    asNumber.append(number);
                }
                table.add(row);
                values.append(texts);
                numbers.append(asNumber);
            }
            const QList<QStringList> read = CsvReading::rows(table.text());
            // One more than the rows added, for the header. Line ends inside cells must not raise
            // the count, nor may a row be lost.
            QCOMPARE(read.size(), rows + 1);
            for (int r = 0; r < rows; ++r) {
                QCOMPARE(read[r + 1].size(), columns);
                for (int c = 0; c < columns; ++c) {
                    const QString &value = values[r][c];
                    const QString &cell = read[r + 1][c];
                    // A plain number has to come back unchanged, with no guard even after a minus
                    // sign. A value given as a number that is not one falls through to the checks
                    // for text.
                    if (numbers[r][c] && CsvReading::plainNumber(value)) {
                        QCOMPARE(cell, value);
                        continue;
                    }
                    QVERIFY2(CsvReading::runsNothing(cell), qPrintable(cell));
                    // Length is no excuse for the mark here, as no value has more than seven
                    // characters.
                    const bool noFormulaHoldsIt = value.contains(u'\r') || value.contains(u'\n');
                    QVERIFY2(CsvReading::shown(cell) == value || (noFormulaHoldsIt && cell == u'\'' + value),
                             qPrintable(cell));
                }
            }
        }
    }

    // LibreOffice opening the file as a user does (its own reading, formulas
    // evaluated as it does by default): each identifier and each hostile text
    // shows exactly as written, as text, and no formula but a text constant runs.
    void libreOfficeShowsTheTextAsWritten()
    {
        const QString office = QStandardPaths::findExecutable(u"soffice"_qs);
        if (office.isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup installs libreoffice-calc-nogui)");
        // The order matters: the check below expects a number in the last place and text in all
        // the others, so new text values go before it.
        const QStringList values{u"012345674"_qs,        u"+972-52-1234567"_qs, u"03-1234567"_qs,
                                 u"1234567890123456"_qs, u"=HYPERLINK(\"http://x.example\";\"y\")"_qs,
                                 u"=1+1"_qs,             u"-2+3"_qs,            u"@SUM(A1)"_qs,
                                 u"\t=1"_qs,             u"חברת \"אור\", בע\"מ"_qs,
                                 u"514123456"_qs}; // the last a number, shown with the same digits
        Csv::Table table({u"ערך"_qs});
        for (const QString &value : values)
            table.add({Csv::text(value)});
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"list.csv"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table.bytes());
        // Closing writes out what is still buffered, before another process opens the file.
        file.close();

        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        convert.start(office, {u"-env:UserInstallation=file://"_qs + dir.filePath(u"profile"_qs), u"--headless"_qs,
                               u"--infilter=CSV:44,34,76,1"_qs, u"--convert-to"_qs, u"fods"_qs, u"--outdir"_qs,
                               dir.path(), file.fileName()});
        QVERIFY(convert.waitForStarted(Hang::MS));
        QVERIFY2(convert.waitForFinished(Hang::MS), "LibreOffice did not end: a hang");
        QFile sheet(dir.filePath(u"list.fods"_qs));
        // The exit code is not looked at: a failed conversion shows as a sheet that cannot be
        // opened, and the output of the process, both channels merged, becomes the message.
        QVERIFY2(sheet.open(QIODevice::ReadOnly), convert.readAll().constData());

        struct Read
        {
            QString type, formula, text;
        };
        QList<Read> cells;
        QXmlStreamReader xml(&sheet);
        bool inText = false; // inside a cell's paragraph
        while (!xml.atEnd()) {
            xml.readNext();
            const QStringView name = xml.qualifiedName();
            if (xml.isStartElement() && name == u"table:table-cell") {
                const QXmlStreamAttributes a = xml.attributes();
                cells.append({a.value(u"office:value-type"_qs).toString(), a.value(u"table:formula"_qs).toString(), {}});
            } else if (xml.isStartElement() && name == u"text:p") {
                // A paragraph can come before the first cell, in the page headers among the
                // styles. It belongs to no cell, and last() may not be called on an empty list.
                inText = !cells.isEmpty();
            } else if (xml.isEndElement() && name == u"text:p") {
                inText = false;
            } else if (inText && xml.isStartElement() && name == u"text:tab") {
                // The sheet stores a tab as an element of its own, not as a character, so the
                // value led by a tab would otherwise lose it.
                cells.last().text.append(u'\t');
            } else if (inText && xml.isCharacters()) {
                cells.last().text.append(xml.text());
            }
        }
        // The loop also ends on broken XML, because atEnd() is true after an error. Without this
        // check a sheet read halfway could pass as a short one.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(cells.size() > values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The table has one column, so the cells come in row order and the first is the
            // header; value i is at i + 1. The size check above keeps that index in range.
            const Read &cell = cells[i + 1];
            QCOMPARE(cell.text, values[i]);
            const bool number = i == values.size() - 1;
            QVERIFY2(cell.type == (number ? u"float"_qs : u"string"_qs), qPrintable(values[i] + u": "_qs + cell.type));
            // A stored formula starts with the prefix of:, as in of:="+972". The first three
            // characters are cut off, and what remains must be a text constant and nothing else.
            QVERIFY2(cell.formula.isEmpty() || CsvReading::textFormula(cell.formula.mid(3)), qPrintable(cell.formula));
        }
    }
};

PELVO_TEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
