#pragma once

#include "Core/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class BixolApi;
struct CaseFile;
struct TrustBook;

// Calls of the client-money screens beside BixolApi's own (BixolApiTrust.cpp).

// A file put on a case under a role ("agreement": the signed fee agreement),
// its bytes as they are on disk with the content type given: POST
// "/api/cases/<id>/files?name=…&role=…". The answer's "file" (an empty record
// when it has none). Forgets the answers under "/api/cases" as every case write.
Task<CaseFile> caseFileUpload(BixolApi &api, QString caseId, QString name, QString role, QString contentType,
                              QByteArray bytes);
// The office's register of client money: GET "/api/cases/register".
Task<TrustBook> caseRegister(BixolApi &api);
// The register as the accountant's CSV, its bytes unread; none for a 404.
Task<std::optional<QByteArray>> caseRegisterCsv(BixolApi &api);
