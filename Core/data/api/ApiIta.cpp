// The business's connection to the tax authority: the consent and its state,
// documents whose allocation number needs the user, starting, testing and
// ending the connection, checking a supplier's allocation number, and the
// invoices of the allocation-only service.

#include "Core/data/api/ItaApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Attention.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/AllocationDoc.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reminders.h"

// Carries the calls about the tax authority connection, each one request whose answer is reduced
// to a record, a list or a single value. itaConnect starts the connection by handing back a web
// address, consent reads the state, itaCheck tests it and itaDisconnect ends it. The two list
// reads build their rows one by one in the order of the answer. No state is kept here between
// calls, so a caller wanting the state after a change has to read it again.
Task<QList<Doc>> ItaApi::allocationInvoices()
{
    // This test comes before the request is made, so in that mode the caller gets an empty list
    // and no request goes out.
    if (core_.devEmpty())
        co_return QList<Doc>();
    auto reading = http_.get(QStringLiteral("/api/allocation-only?invoices=1"));
    const JObj answer = co_await std::move(reading);
    QList<Doc> docs;
    for (const JObj &o : answer.objs("items"))
        docs.append(allocDoc(o));
    co_return docs;
}

Task<Consent> ItaApi::consent()
{
    auto reading = http_.get(QStringLiteral("/api/ita/consent"));
    const JObj answer = co_await std::move(reading);
    // An answer without "consent" is read as an empty object instead of raising an error, so the
    // caller gets a Consent built from no members.
    co_return Consent::of(answer.obj("consent").value_or(JObj()));
}

Task<QString> ItaApi::itaConnect()
{
    auto call = http_.post(Writes::itaConnect, QStringLiteral("/api/ita/connect"));
    const JObj answer = co_await std::move(call);
    // The user's part is still ahead when this task ends: the result is an address to open, not a
    // sign that the connection exists.
    co_return webWindowAddress(answer.text("url")); // the consent page opens in the web window alone
}

Task<QString> ItaApi::itaDisconnect()
{
    auto call = http_.post(Writes::itaDisconnect, QStringLiteral("/api/ita/disconnect"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("message");
}

Task<qint64> ItaApi::itaCheck()
{
    auto call = http_.post(Writes::itaCheck, QStringLiteral("/api/ita/check"));
    const JObj answer = co_await std::move(call);
    co_return Records::integer(answer, "ms");
}

Task<ItaVerify> ItaApi::itaVerify(QString supplierTaxId, QString allocationNumber)
{
    auto call = http_.post(Writes::itaVerify, QStringLiteral("/api/ita/verify"),
                           obj({{"supplierTaxId", supplierTaxId}, {"allocationNumber", allocationNumber}}));
    const JObj answer = co_await std::move(call);
    co_return ItaVerify::of(answer);
}

Task<QList<Attention>> ItaApi::attention()
{
    auto reading = http_.get(QStringLiteral("/api/ita/attention"));
    const JObj answer = co_await std::move(reading);
    QList<Attention> list;
    for (const JObj &o : answer.objs("documents"))
        list.append(Attention::of(o));
    co_return list;
}
