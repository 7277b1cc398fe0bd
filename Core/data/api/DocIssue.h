#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/DocRecords.h"

#include <QString>

#include <optional>

// The answer of issuing one document: the issued document, and the outcomes of
// the e-mail sent with it and of cancelling the document it replaces.
struct DocsApi::Issued
{
    Doc doc;
    std::optional<EmailResult> email;
    std::optional<BaseCancel> original;

    // From the issue answer; MissingInResponse when it has no "document" object.
    static Issued of(const JObj &answer);

    friend bool operator==(const Issued &, const Issued &) = default;
};

// Issuing a draft: POST "/api/documents/<id>/issue" with the issue body. Gives the
// issued document with the e-mail and cancel-original outcomes; MissingInResponse
// when a 2xx answer has no "document" object. Errors as every client call.
// Kept beside the client rather than in it so that the one caller, the editor
// model, is all that builds against it.
Task<DocsApi::Issued> issueDocument(DocsApi &api, QString id, JObj body);
