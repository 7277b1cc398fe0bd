// Work recorded on a case: the timer, time entries, costs, milestones and bills.
// Writes under "/api/cases" forget the answers under "/api/cases" and
// "/api/documents"; those under "/api/case-timer", "/api/case-time",
// "/api/case-expenses" and "/api/case-milestones" only their own, so the caller
// takes the changed case from the returned reply.

#include "Core/data/api/CasesApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

namespace {

// Each method sends one write through http_, passing its Writes name and a path, awaits the answer
// and turns it into a record. Most answers go through replyOf, so a caller handles a started
// timer, a deleted cost and a bill in the same way. The exceptions are caseTimerKeep, which
// returns a timer or nothing, and caseFileUpload, which returns the stored file. Nothing is caught
// here, so a failure thrown while awaiting reaches whoever awaits the method.
CaseReply replyOf(const JObj &answer)
{
    return CaseReply::of(answer);
}

} // namespace

Task<CaseReply> CasesApi::caseTimerStart(QString caseId)
{
    auto call = http_.post(Writes::caseTimerStart, u"/api/cases/" + enc(caseId) + u"/timer", JObj());
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseTimerStop()
{
    // The path names no case, unlike the start; the caller learns which case changed from the
    // reply.
    auto call = http_.post(Writes::caseTimerStop, QStringLiteral("/api/case-timer/stop"), JObj());
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseTimerStopAt(QString stoppedAt)
{
    // Same path and Writes name as caseTimerStop; only this body tells the two requests apart. The
    // text goes out as the caller gave it, with no check of its form here.
    const JObj body = obj({{"stoppedAt", stoppedAt}});
    auto call = http_.post(Writes::caseTimerStop, QStringLiteral("/api/case-timer/stop"), body);
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<std::optional<CaseTimer>> CasesApi::caseTimerKeep()
{
    auto call = http_.post(Writes::caseTimerKeep, QStringLiteral("/api/case-timer/keep"), JObj());
    const JObj answer = co_await std::move(call);
    const auto timer = answer.obj("timer");
    // An answer without a "timer" object is a normal result, handed on as no timer rather than as
    // an error.
    if (!timer)
        co_return std::nullopt;
    co_return CaseTimer::of(*timer);
}

Task<CaseReply> CasesApi::caseTimeDelete(QString id)
{
    auto call = http_.del(Writes::caseTimeDelete, u"/api/case-time/" + enc(id));
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseCost(QString caseId, JObj body)
{
    // The body is the caller's own JSON, sent without a check here. It is moved because this
    // coroutine owns its copy and doesn't read it again.
    auto call = http_.post(Writes::caseCost, u"/api/cases/" + enc(caseId) + u"/expenses", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseCostDelete(QString id)
{
    auto call = http_.del(Writes::caseCostDelete, u"/api/case-expenses/" + enc(id));
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseReach(QString milestoneId)
{
    auto call = http_.post(Writes::caseReach, u"/api/case-milestones/" + enc(milestoneId) + u"/reach", JObj());
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseBill(QString caseId, JObj body)
{
    auto call = http_.post(Writes::caseBill, u"/api/cases/" + enc(caseId) + u"/bill", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseReply> CasesApi::caseTime(QString caseId, JObj body)
{
    auto call = http_.post(Writes::caseTime, u"/api/cases/" + enc(caseId) + u"/time", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return replyOf(answer);
}

Task<CaseFile> CasesApi::caseFileUpload(QString caseId, QString name, QString expenseId, QString contentType,
                                        QByteArray bytes, QString role)
{
    // The body holds the file's bytes alone, so everything said about the file goes in the query.
    // "name" is always present, which lets the optional parts below start with "&". Case "7", name
    // "scan", expense "3" and an empty role give "/api/cases/7/files?name=scan&expense=3".
    QString path = u"/api/cases/" + enc(caseId) + u"/files?name=" + enc(name);
    // An empty expense or role means none, and its parameter is left out altogether.
    if (!expenseId.isEmpty())
        path += u"&expense=" + enc(expenseId);
    if (!role.isEmpty())
        path += u"&role=" + enc(role);
    auto call = http_.postBytesRaw(Writes::caseFileUpload, path, std::move(contentType), std::move(bytes));
    const JObj answer = co_await std::move(call);
    // An answer without "file" is decoded from an empty object, so the caller gets a CaseFile and
    // no error.
    co_return CaseFile::of(answer.obj("file").value_or(JObj()));
}
