#include "Core/data/records/AllocationDoc.h"

#include "Core/data/records/RecordSupport.h"

const QMap<qint64, AllocType> &allocTypes()
{
    static const QMap<qint64, AllocType> types{
        {305, {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")}},
        {320, {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס - קבלה")}},
        {310, {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס ריכוז")}},
    };
    return types;
}

Doc allocDoc(const JObj &row)
{
    const auto &types = allocTypes();
    const auto code = Records::optInteger(row, "typeCode");
    const AllocType type = types.value(code.value_or(305), types.value(305));

    QString clientName = row.text("clientName");
    if (Records::isBlank(clientName))
        clientName = row.text("clientTaxId");

    // Built as the server would list such a document, then read by the one
    // decoder, so it carries every default a listed document does. Amounts are
    // taken only from texts; the number survives only as display text.
    const QString total = row.text("total");
    const JObj doc = obj({
        {"id", row.text("id")},
        {"type", type.key},
        {"typeName", type.name},
        {"status", "issued"},
        {"numberText", row.text("number")},
        {"issueDate", row.str("date")},
        {"clientId", row.str("clientId")},
        {"clientName", clientName},
        {"currency", "ILS"},
        {"vatRate", "0.18"},
        {"subtotal", row.text("net")},
        {"discountTotal", "0"},
        {"vatTotal", row.text("vat")},
        {"total", total},
        {"paidTotal", total},
        {"openAmount", "0"},
        {"issuedAt", row.text("createdAt")},
        {"origin", "allocation"},
        {"allocationNumber", row.str("allocationNumber")},
    });
    return Doc::of(doc);
}
