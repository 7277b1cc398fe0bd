// The client import's reading of the server's review of a spreadsheet, over any
// JSON the parser takes: the review record, then every count, title and text the
// sheet shows of it. Counts are the server's: any size, never undefined.

#include "Core/data/records/ImportRecords.h"
#include "Core/ui/clients/ClientImportLogic.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<JObj> answer = FuzzSupport::rootObject(data, size);
    if (!answer)
        return 0;
    const ClientsFileReview review = ClientsFileReview::of(*answer);
    const qint64 fresh = ClientImport::newClients(review);
    const qint64 rows = ClientImport::rows(review);
    (void)ClientImport::rowsText(rows);
    (void)ClientImport::goTitle(fresh, false);
    for (const ClientImport::Stat &stat : ClientImport::stats(review))
        (void)stat.number;
    (void)ClientImport::doneToast(review.state);
    (void)ClientImport::stoppedToast(review.state);
    const ImportState state = ImportState::of(*answer);
    (void)ClientImport::doneToast(state);
    if (state.batch.result) {
        (void)state.batch.result->made();
        for (const KindOutcome &k : state.batch.result->byKind)
            (void)k.line();
    }
    return 0;
}
