#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What cancelling a receipt by a minus receipt would do, as the server previews it.
struct MinusPreview
{
    // One invoice the receipt paid, and what it would have open afterwards.
    struct Invoice
    {
        QString id;
        QString typeName;
        QString number;
        QString currency = QStringLiteral("ILS");
        Decimal openAfter;
        QStringList paidBy; // the other documents that still pay it

        static Invoice of(const JObj &o);
        bool operator==(const Invoice &) const = default;
    };

    // Present when the receipt cannot be cancelled this way; an empty text is
    // still a refusal.
    std::optional<QString> refused;
    QList<Invoice> invoices;
    QStringList sendTo;
    bool sentBefore = false;

    static MinusPreview of(const JObj &o);
    bool operator==(const MinusPreview &) const = default;
};

size_t qHash(const MinusPreview::Invoice &d, size_t seed = 0) noexcept;
size_t qHash(const MinusPreview &d, size_t seed = 0) noexcept;
