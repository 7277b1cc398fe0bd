/*
 * Posts the issue request for a draft and decodes its answer, where the document is required and
 * the other two outcomes are optional.
 */
#include "Core/data/api/DocIssue.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"

DocsApi::Issued DocsApi::Issued::of(const JObj &answer)
{
    const auto document = answer.obj("document");
    if (!document)
        throw MissingInResponse();
    // Outcomes absent from the answer stay unset, which tells "not reported" apart from a reported
    // failure.
    Issued issued;
    issued.doc = Doc::of(*document);
    if (const auto email = answer.obj("email"))
        issued.email = EmailResult::of(*email);
    if (const auto original = answer.obj("original"))
        issued.original = BaseCancel::of(*original);
    return issued;
}

Task<DocsApi::Issued> issueDocument(DocsApi &api, QString id, JObj body)
{
    auto call = api.http().post(Writes::issueDocument, u"/api/documents/" + ApiCore::enc(id) + u"/issue",
                                std::move(body));
    const JObj answer = co_await std::move(call);
    co_return DocsApi::Issued::of(answer);
}
