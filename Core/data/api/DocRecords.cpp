#include "Core/data/api/DocRecords.h"

EmailResult EmailResult::of(const JObj &o)
{
    return {o.text("status"), o.text("message"), o.str("link")};
}

BaseCancel BaseCancel::of(const JObj &o)
{
    return {o.boolean("cancelled"), o.text("message")};
}

BixolApi::Issued BixolApi::Issued::of(const JObj &answer)
{
    const auto document = answer.obj("document");
    if (!document)
        throw MissingInResponse();
    Issued issued;
    issued.doc = Doc::of(*document);
    if (const auto email = answer.obj("email"))
        issued.email = EmailResult::of(*email);
    if (const auto original = answer.obj("original"))
        issued.original = BaseCancel::of(*original);
    return issued;
}

DocShare DocShare::of(const JObj &o)
{
    return {o.text("text"), o.text("url"), o.text("payUrl"), o.text("payText")};
}
