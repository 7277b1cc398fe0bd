// The CSV writer over any cells: rows split at 0x1E, cells at 0x1F, a cell's
// first byte choosing a text or a number cell. Every row must read back with its
// column count, every cell show as written (behind the guard mark only where no
// formula can hold the value), and no cell may run a formula (a plain number and
// the formula of a text constant aside). The program's reader reads what the
// writer wrote as a spreadsheet does; and the input taken as a file from
// elsewhere, written again, runs no formula either and keeps its cells when
// written again once more.

#include "Core/data/Csv.h"
#include "tests/CsvReading.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QChar(0x1E));
    const qsizetype columns = lines.first().split(QChar(0x1F)).size();
    Csv::Table table(lines.first().split(QChar(0x1F)));
    QList<QStringList> values;
    QList<QList<bool>> numbers;
    for (qsizetype r = 1; r < lines.size(); ++r) {
        QStringList cells = lines[r].split(QChar(0x1F));
        cells.resize(columns);
        QList<Csv::Cell> row;
        QList<bool> asNumber;
        for (QString &cell : cells) {
            const bool number = !cell.isEmpty() && cell.front() == u'#';
            if (number)
                cell.remove(0, 1);
            row.append(number ? Csv::number(cell) : Csv::text(cell));
            asNumber.append(number);
        }
        table.add(row);
        values.append(cells);
        numbers.append(asNumber);
    }
    const QList<QStringList> read = CsvReading::rows(table.text());
    if (read.size() != lines.size() || read.first().size() != columns)
        std::abort();
    for (qsizetype r = 0; r < values.size(); ++r) {
        if (read[r + 1].size() != columns)
            std::abort();
        for (qsizetype c = 0; c < columns; ++c) {
            const QString &value = values[r][c];
            const QString &cell = read[r + 1][c];
            if (numbers[r][c] && CsvReading::plainNumber(value)) {
                if (cell != value)
                    std::abort();
                continue;
            }
            const bool noFormulaHoldsIt =
                value.size() > Csv::TEXT_FORMULA_MAX || value.contains(u'\r') || value.contains(u'\n');
            if (!CsvReading::runsNothing(cell)
                || !(CsvReading::shown(cell) == value || (noFormulaHoldsIt && cell == u'\'' + value)))
                std::abort();
        }
    }
    if (!table.bytes().startsWith("\xEF\xBB\xBF"))
        std::abort();
    if (!table.text().isEmpty() && Csv::read(table.text()) != read)
        std::abort();

    const QByteArray again = Csv::rewritten(FuzzSupport::bytesOf(data, size));
    if (!again.startsWith("\xEF\xBB\xBF"))
        std::abort();
    const QList<QStringList> cells = CsvReading::rows(QString::fromUtf8(again.mid(3)));
    for (const QStringList &row : cells) {
        for (const QString &cell : row) {
            if (!CsvReading::runsNothing(cell))
                std::abort();
        }
    }
    // Written again, the cells are the same (a guarded header may lose its quotes).
    if (CsvReading::rows(QString::fromUtf8(Csv::rewritten(again).mid(3))) != cells)
        std::abort();
    return 0;
}
