#pragma once

#include "Core/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class BixolApi;
struct TrustBook;

// Calls of the client-money screens beside BixolApi's own (BixolApiTrust.cpp).

// The office's register of client money: GET "/api/cases/register".
Task<TrustBook> caseRegister(BixolApi &api);
// The register as the accountant's CSV, its bytes unread; none for a 404.
Task<std::optional<QByteArray>> caseRegisterCsv(BixolApi &api);
