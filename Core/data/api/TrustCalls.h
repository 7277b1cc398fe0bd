#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CasesApi;
struct CaseReply;
struct TrustBook;

// Calls of the client-money screens beside the cases' client (ApiTrust.cpp).

// The office's register of client money: GET "/api/cases/register".
Task<TrustBook> caseRegister(CasesApi &api);
// The register as the accountant's CSV, its bytes unread; none for a 404.
Task<std::optional<QByteArray>> caseRegisterCsv(CasesApi &api);
