// The bank backup import's reading of the server's answer to one archive, over any
// JSON the parser takes: the counts (any size, read as the server sends them)
// and the first account problem, then the result text of the totals.

#include "Core/Saturating.h"
#include "Core/ui/bank/BankBackup.h"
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
    const BankBackup::ImportReply reply = BankBackup::readReply(*answer);
    // Two answers added up, as the upload adds them.
    const qint64 added = Saturating::add(reply.added, reply.added);
    const qint64 cheques = Saturating::add(reply.cheques, reply.cheques);
    (void)BankBackup::toast(added, cheques);
    (void)BankBackup::toast(reply.added, reply.cheques);
    return 0;
}
