#pragma once

#include "Core/Json.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// The mark a document carries when it was brought in from another product: where
// it came from and what the source called it. Only documents whose origin is
// "imported" hold one.
struct DocImported
{
    QString source;
    QString ref;
    QString sourceType;
    QString number;
    std::optional<QString> allocation;  // never blank when present
    std::optional<QString> withholding; // never blank when present
    bool original = false;              // the original file came with the import

    // An absent object gives the empty mark.
    static DocImported of(const std::optional<JObj> &o);

    bool operator==(const DocImported &) const = default;
};

size_t qHash(const DocImported &d, size_t seed = 0) noexcept;
