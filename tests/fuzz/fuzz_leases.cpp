// A lease from any bytes: when they parse to an object, the lease's own reading
// (member by member, in the order sent) gives the record a reading by name
// gives, field for field, and a cursor reads every member as the getters do.

#include "Core/Json.h"
#include "Core/JsonCursor.h"
#include "Core/data/records/Rental.h"
#include "tests/RentalByName.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>

#include <cstdlib>

namespace {

void sameAsGetters(const JObj &object)
{
    const JsonCursor cursor(object);
    if (cursor.size() != object.size())
        std::abort();
    for (qsizetype i = 0; i < cursor.size(); ++i) {
        const QString name = QString::fromUtf8(cursor.nameAt(i));
        const JsonCursor value = cursor.valueAt(i);
        const std::optional<Json> member = object.member(name);
        if (!member || !(value.node() == *member) || value.kind() != member->kind())
            std::abort();
        if (value.text() != object.text(name) || value.str() != object.str(name) || value.dec() != object.dec(name)
            || value.boolValue() != object.boolean(name))
            std::abort();
        if (const std::optional<JObj> inner = value.asObj())
            sameAsGetters(*inner);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<JObj> lease = FuzzSupport::rootObject(data, size);
    if (!lease)
        return 0;
    sameAsGetters(*lease);
    if (!RentalByName::leaseDifference(Rental::of(*lease), RentalByName::leaseByName(*lease)).isEmpty())
        std::abort();
    return 0;
}
