// The lawyers' area: suggested cases, creating, changing and closing a case, the
// area's switch and offer, the conflict check, the office's lawyers, case files
// and the client's private link. Writes under "/api/cases" forget the answers
// under "/api/cases" and "/api/documents"; those under "/api/case-files" only
// their own.

#include "Core/data/api/CasesApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/CaseRecords.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/CaseInput.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

// Reads call http_.get with a path alone, while writes also pass their Writes name; both await the
// answer before decoding it. Methods that read or change one case return a CaseReply, so the
// caller can treat an opened case and a changed one alike. Others return a list, a switch, a link
// or nothing, and caseFile leaves its whole request to download. Failures aren't caught here and
// pass to the awaiting caller.
Task<QList<CaseSuggest>> CasesApi::caseSuggest()
{
    auto reading = http_.get(QStringLiteral("/api/cases/suggest"));
    const JObj answer = co_await std::move(reading);
    co_return CaseSuggest::listOf(answer);
}

Task<CaseReply> CasesApi::legalCase(QString id)
{
    auto reading = http_.get(u"/api/cases/" + enc(id));
    const JObj answer = co_await std::move(reading);
    co_return CaseReply::of(answer);
}

Task<CaseReply> CasesApi::createCase(CaseInput form)
{
    // The same CaseInput JSON serves creating and updating; a new case has no id to send, so the
    // caller takes the case from the reply.
    const JObj body = form.json();
    auto call = http_.post(Writes::createCase, QStringLiteral("/api/cases"), body);
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}

Task<CaseReply> CasesApi::updateCase(QString id, CaseInput form)
{
    const JObj body = form.json();
    // The id goes into the path separately from the form, so the path decides which case is
    // changed.
    auto call = http_.put(Writes::updateCase, u"/api/cases/" + enc(id), body);
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}

Task<CaseReply> CasesApi::closeCase(QString id, bool undo)
{
    // Closing sends the empty object; "undo" is never sent as false.
    const JObj body = undo ? obj({{"undo", true}}) : JObj();
    // Closing and undoing share this path and Writes name, so the body alone decides: undo = true
    // sends {"undo": true}.
    auto call = http_.post(Writes::closeCase, u"/api/cases/" + enc(id) + u"/close", body);
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}

Task<CaseSwitch> CasesApi::caseSwitchOffer()
{
    // setCaseSwitch writes to this same path, and closeCaseOffer writes below "/api/cases" too, so
    // either one also drops a remembered answer to this read.
    auto reading = http_.get(QStringLiteral("/api/cases/switch"));
    const JObj answer = co_await std::move(reading);
    co_return CaseSwitch::of(answer);
}

Task<void> CasesApi::closeCaseOffer()
{
    auto call = http_.post(Writes::closeCaseOffer, QStringLiteral("/api/cases/offer/close"), JObj());
    // The answer is dropped, but the await stays needed: the task ends only once the request has,
    // and a failure reaches the caller.
    co_await std::move(call);
}

Task<bool> CasesApi::setCaseSwitch(bool on)
{
    const JObj body = obj({{"on", on}});
    auto call = http_.put(Writes::setCaseSwitch, QStringLiteral("/api/cases/switch"), body);
    const JObj answer = co_await std::move(call);
    // The result is the state the server reports, not the argument, so a caller should show this
    // value rather than the one it asked for.
    co_return answer.boolean("on");
}

Task<QList<CaseConflict>> CasesApi::caseConflicts(QString client, QString opposing, QString opposingId,
                                                  QString lcase)
{
    // All four names always go out, an empty value included.
    const QString path = u"/api/cases/conflicts?client=" + enc(client) + u"&opposing=" + enc(opposing)
                         + u"&opposingId=" + enc(opposingId) + u"&case=" + enc(lcase);
    auto reading = http_.get(path);
    const JObj answer = co_await std::move(reading);
    QList<CaseConflict> list;
    // Rows keep the answer's order, and an empty "conflicts" gives an empty list.
    for (const JObj &o : answer.objs("conflicts"))
        list.append(CaseConflict::of(o));
    co_return list;
}

Task<QList<Lawyer>> CasesApi::caseLawyers()
{
    auto reading = http_.get(QStringLiteral("/api/cases/lawyers"));
    const JObj answer = co_await std::move(reading);
    QList<Lawyer> list;
    for (const JObj &o : answer.objs("lawyers"))
        list.append(Lawyer::of(o));
    co_return list;
}

Task<std::optional<QByteArray>> CasesApi::caseFile(QString id)
{
    // Not a coroutine itself: it has no co_await or co_return and hands back download's task as it
    // is.
    return download(u"/api/case-files/" + enc(id));
}

Task<void> CasesApi::caseFileDelete(QString id)
{
    // This path lies outside "/api/cases", so a remembered case answer stays as it was; with no
    // reply returned either, the caller has to update its own view of the case.
    auto call = http_.del(Writes::caseFileDelete, u"/api/case-files/" + enc(id));
    co_await std::move(call);
}

Task<CaseLink> CasesApi::caseLinkUntil(QString id)
{
    auto call = http_.post(Writes::caseLinkUntil, u"/api/cases/" + enc(id) + u"/link", JObj());
    const JObj answer = co_await std::move(call);
    // The members are filled by position, address first and end second. Both come from text(), so
    // swapping them would still compile.
    CaseLink link{answer.text("url"), answer.text("until")};
    co_return link;
}

Task<CaseReply> CasesApi::caseLinksOff(QString id)
{
    // The same path as caseLinkUntil, told apart by the DELETE method; this one returns the case
    // instead of a link.
    auto call = http_.del(Writes::caseLinksOff, u"/api/cases/" + enc(id) + u"/link");
    const JObj answer = co_await std::move(call);
    co_return CaseReply::of(answer);
}
