// Client money held in trust: movements of a case's money, their reversal, the
// deposit confirmation and the case statement, the trust bank account, the month
// check against the bank and the settlement of a case's compensation. Writes
// under "/api/cases" forget the answers under "/api/cases" and "/api/documents";
// those under "/api/case-trust" only their own.

#include "Core/data/api/CasesApi.h"

#include "Core/data/Http.h"
#include "Core/data/HttpFile.h"
#include "Core/data/api/TrustCalls.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"

namespace {

// Bank details and the bank balance as typed: spaces and tabs at the ends go;
// line breaks are left for the server to judge.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

Task<CaseReply> CasesApi::caseTrust(QString caseId, JObj body)
{
    auto call = http_.post(Writes::caseTrust, u"/api/cases/" + enc(caseId) + u"/trust", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}

Task<TrustBook> caseRegister(CasesApi &api)
{
    auto reading = api.http().get(QStringLiteral("/api/cases/register"), &TrustBook::of);
    TrustBook book = co_await std::move(reading);
    co_return book;
}

Task<std::optional<QByteArray>> caseRegisterCsv(CasesApi &api)
{
    auto fetching = api.http().getFile(QStringLiteral("/api/cases/register?format=csv"));
    const std::optional<HttpFile> file = co_await std::move(fetching);
    if (!file)
        co_return std::nullopt;
    co_return file->bytes;
}

Task<CaseReply> CasesApi::caseTrustDelete(QString id)
{
    auto call = http_.del(Writes::caseTrustDelete, u"/api/case-trust/" + enc(id));
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}

Task<CaseReply> CasesApi::caseTrustReverse(QString id, QString reason)
{
    const JObj body = obj({{"reason", reason}});
    auto call = http_.post(Writes::caseTrustReverse, u"/api/case-trust/" + enc(id) + u"/reverse", body);
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}

Task<std::optional<QByteArray>> CasesApi::caseTrustAck(QString id)
{
    return download(u"/api/case-trust/" + enc(id) + u"/ack");
}

Task<std::optional<QByteArray>> CasesApi::caseTrustStatement(QString caseId)
{
    return download(u"/api/cases/" + enc(caseId) + u"/trust-statement");
}

Task<std::optional<TrustAccount>> CasesApi::caseTrustAccount(QString bank, QString branch, QString account)
{
    const JObj body = obj({{"bank", trimSpacesAndTabs(bank)},
                           {"branch", trimSpacesAndTabs(branch)},
                           {"account", trimSpacesAndTabs(account)}});
    auto call = http_.put(Writes::caseTrustAccount, QStringLiteral("/api/cases/trust-account"), body);
    const JObj answer = co_await std::move(call);
    const auto saved = answer.obj("account");
    if (!saved)
        co_return std::nullopt;
    co_return TrustAccount::of(*saved);
}

Task<TrustBook> CasesApi::caseTrustCheck(QString month, QString bankBalance)
{
    const JObj body = obj({{"month", month}, {"bankBalance", trimSpacesAndTabs(bankBalance)}});
    auto call = http_.post(Writes::caseTrustCheck, QStringLiteral("/api/cases/trust-check"), body);
    const JObj answer = co_await std::move(call);
    co_return TrustBook::of(answer);
}

Task<CaseReply> CasesApi::caseSettle(QString caseId, QString agreementId)
{
    auto call = http_.post(Writes::caseSettle, u"/api/cases/" + enc(caseId) + u"/settle",
                           obj({{"agreement", agreementId}}));
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}
