/*
 * Pairs a PDF's bytes with a usable file name.
 */
#include "Core/data/api/DocPdf.h"

#include "Core/Text.h"
#include "Core/data/HttpFile.h"
#include "Core/data/api/SafeFileName.h"

DocPdf DocPdf::from(const HttpFile &file, QStringView fallback)
{
    // A name of white space alone counts as none.
    const bool named = file.name && !isBlank(*file.name);
    return DocPdf{safeFileName(named ? QStringView(*file.name) : fallback, fallback), file.bytes};
}
