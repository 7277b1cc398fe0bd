#pragma once

#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/components/Tone.h"

#include <QHash>
#include <QString>

#include <optional>

// The note shown above the expense form about a reading: what is wrong with the
// file, what was filled in from it, or why the paper is no expense. Texts are
// Hebrew source texts, translated when shown.
struct ReceiptNote
{
    Tone tone = Tone::plain;
    QString title; // may be empty
    QString text;
    std::optional<ReceiptRead> anyway; // a reading the user may still apply from the note
    std::optional<MissingPage> addPage; // the page the note invites the user to add

    friend bool operator==(const ReceiptNote &, const ReceiptNote &) = default;
};
size_t qHash(const ReceiptNote &n, size_t seed = 0) noexcept;

// A warning about the missing first or last page, inviting the user to add it.
ReceiptNote missingNote(const MissingPage &m);

// "n fields were filled from the invoice; check them against the paper."
ReceiptNote filledNote(qint64 n);

// Title of the note for a paper that is not an invoice, by its kind.
const QHash<QString, QString> &NOT_INVOICE_TITLE();
// Text of that note where it differs from the form's general text.
const QHash<QString, QString> &NOT_INVOICE_TEXT();
// The Hebrew name of each field a reading can fill.
const QHash<QString, QString> &RECEIPT_NAMES();
// Title of the note about a foreign-currency invoice, by currency code.
const QHash<QString, QString> &RECEIPT_CURRENCY();
