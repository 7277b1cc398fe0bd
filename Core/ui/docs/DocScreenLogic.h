#pragma once

#include "Core/Json.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Line.h"
#include "Core/ui/business/BusinessStore.h"

#include <QList>
#include <QString>

#include <optional>

// The bodies of new drafts made from an existing document, for its callers to post
// with DocsApi::createDocument(): a copy, a follow-on document of a chosen type
// (a receipt for an invoice starts empty, any other type takes the lines), a
// credit note, and a tax invoice for a receipt. Keys come in a fixed order and an
// absent value leaves its key out. Pure; they call nothing and keep nothing.
//
//   JObj body = creditDraft(detail, BusinessStore::of(app).business());
//   QString id = co_await api.createDocument(body);
//
// The document page model (DocModel) lives in DocModel.h beside it.

// Body of a copy of the document.
JObj duplicateDraft(const DocDetail &detail, const std::optional<Business> &business);
// Body of a document of `type` based on the document.
JObj followDraft(const DocDetail &detail, const QString &type, const std::optional<Business> &business);
// Title of a receipt for the document: "קבלה עבור <type> | <number>[ <title>]".
QString receiptTitle(const Doc &doc);
// Body of a credit note for the document.
JObj creditDraft(const DocDetail &detail, const std::optional<Business> &business);
// Body of a tax invoice for a receipt, for the payments chosen among its own
// (none chosen: what the receipt has not yet invoiced).
JObj receiptInvoiceDraft(const DocDetail &receipt, const QList<Payment> &chosen);
// An imported document's lines priced the way the business enters prices (with
// or without VAT); unchanged for an exempt dealer or without a VAT rate.
QList<Line> importedLinesAsDefault(const QList<Line> &lines, const std::optional<Business> &business);
// A payment's short name: the method, in the language in force, and its cheque
// number, card digits or (withDate) its date as dd/mm/yy.
QString payLabel(const Payment &payment, bool withDate);

// The pieces the builders share, open for the screens that show them.
namespace DraftText {
// numberText, else the number, else "טיוטה".
QString numberText(const Doc &doc);
// The title without a leading type name (and a dash, colon or spaces after it).
QString cleanedTitle(const Doc &doc);
} // namespace DraftText
