#include "Core/data/api/DocIssue.h"

#include "Core/data/Http.h"

Task<BixolApi::Issued> issueDocument(BixolApi &api, QString id, JObj body)
{
    auto call = api.http().post(u"/api/documents/" + BixolApi::enc(id) + u"/issue", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return BixolApi::Issued::of(answer);
}
