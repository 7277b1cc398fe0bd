/*
 * Decodes the import mark of a document and hashes it over the same seven fields that equality
 * compares.
 */
#include "Core/data/records/DocImported.h"

#include "Core/data/records/RecordSupport.h"

DocImported DocImported::of(const std::optional<JObj> &o)
{
    DocImported d;
    if (!o)
        return d;
    d.source = o->text("source");
    d.ref = o->text("ref");
    d.sourceType = o->text("sourceType");
    d.number = o->text("number");
    // Allocation and withholding go through nonBlankStr and stay optional, unlike the plain texts
    // above.
    d.allocation = Records::nonBlankStr(*o, "allocation");
    d.withholding = Records::nonBlankStr(*o, "withholding");
    d.original = o->boolean("original");
    return d;
}

size_t qHash(const DocImported &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.source, d.ref, d.sourceType, d.number, d.allocation, d.withholding,
                      d.original);
}
