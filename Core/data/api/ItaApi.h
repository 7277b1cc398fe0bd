#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>

struct Doc;
struct Attention;
struct Consent;
struct ItaVerify;

// The tax authority: allocation numbers, the consent and its connection, the
// supplier check and what needs the user's attention.
class ItaApi : public ApiArea, public ApiPeeks<ItaApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Tax authority (Core/data/api/ApiIta.cpp) ----

    Task<QList<Doc>> allocationInvoices();
    Task<Consent> consent();
    // The consent page to open: https only (ApiException "bad_address"
    // otherwise), "" when the answer has none.
    Task<QString> itaConnect();
    Task<QString> itaDisconnect(); // the server's message
    Task<qint64> itaCheck();       // milliseconds the test call took
    Task<ItaVerify> itaVerify(QString supplierTaxId, QString allocationNumber);
    Task<QList<Attention>> attention();
};
