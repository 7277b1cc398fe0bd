// A case, a client and an expense from any bytes: when they parse to an object,
// each record's own reading (member by member, in the order sent) gives the
// record a reading by name gives; a case as the cases list reads it, made
// whole, gives that case too, and so does one whose parse left what only its
// own page shows unread, as the list's parse leaves it.

#include "Core/Json.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/LegalCase.h"
#include "tests/ListRecordsByName.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<JObj> record = FuzzSupport::rootObject(data, size);
    if (!record)
        return 0;
    const LegalCase byName = ListRecordsByName::caseByName(*record);
    if (!(LegalCase::of(*record) == byName) || !(LegalCase::listed(*record).whole() == byName))
        std::abort();
    static const JsonParser::Unread pageOnly{1, LegalCase::pageOnlyNames().data(),
                                             int(LegalCase::pageOnlyNames().size())};
    try {
        const std::optional<JObj> listed = JsonParser::parse(FuzzSupport::bytesOf(data, size), &pageOnly).asObj();
        if (!listed || !(LegalCase::listed(*listed).whole() == byName))
            std::abort();
    } catch (const JsonParseException &) {
        std::abort(); // what parses whole parses with parts left unread
    }
    if (!(Client::of(*record) == ListRecordsByName::clientByName(*record)))
        std::abort();
    if (!(Expense::of(*record) == ListRecordsByName::expenseByName(*record)))
        std::abort();
    return 0;
}
