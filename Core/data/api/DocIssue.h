#pragma once

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/BixolApi.h"
#include "Core/data/api/DocRecords.h"

#include <QString>

// Issuing a draft: POST "/api/documents/<id>/issue" with the issue body. Gives the
// issued document with the e-mail and cancel-original outcomes; MissingInResponse
// when a 2xx answer has no "document" object. Errors as every BixolApi call.
// Kept beside the client rather than in it so that the one caller, the editor
// model, is all that builds against it.
Task<BixolApi::Issued> issueDocument(BixolApi &api, QString id, JObj body);
