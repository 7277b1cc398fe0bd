// The two statements of a uniform-structure export over any answer the parser
// takes: the summary decoded as the server's, then both reports built from it.
// The document total is the counts' sum held within a count's range, the rows
// are the summary's own, one each, and both files are named as PDFs.

#include "Core/data/ApiException.h"
#include "Core/data/ApiCore.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/ui/reports/ReportPdfLogic.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<JObj> root = FuzzSupport::rootObject(data, size);
    if (!root)
        return 0;
    OpenFormatExport e;
    try {
        e = OpenFormatExport::of(*root);
    } catch (const ApiException &) {
        return 0;
    } catch (const ApiCore::MissingInResponse &) {
        return 0;
    }

    __int128 wide = 0;
    for (const OpenFormatExport::DocTypeTotal &t : e.documentTypes) {
        wide += t.count;
        wide = std::clamp<__int128>(wide, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    }
    const qint64 count = documentCount(e);
    if (count != qint64(wide))
        std::abort();

    const PdfReport types = typesPdfReport(e);
    // The head (five blocks, a line, a heading, the column names), a row a type,
    // the total and the closing sentence.
    if (types.blocks.size() != 8 + e.documentTypes.size() + 2 || !types.fileName.endsWith(u".pdf"))
        std::abort();
    const PdfBlock &total = types.blocks[types.blocks.size() - 2];
    if (total.kind != PdfBlock::Kind::total || total.cells.value(1).text != QString::number(count))
        std::abort();

    const PdfReport production = exportPdfReport(e);
    if (production.blocks.size() != 9 + e.records.size() + 2 || !production.fileName.endsWith(u".pdf"))
        std::abort();
    if (production.blocks[production.blocks.size() - 2].cells.value(1).text != QString::number(e.total))
        std::abort();
    return 0;
}
