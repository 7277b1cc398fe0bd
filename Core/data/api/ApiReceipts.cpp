// Actions on issued receipts (voiding, the minus receipt that cancels one),
// reporting donation receipts to the tax authority, the business registry, a
// client's statement, and the user's theme and language on the server.

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"

#include "Core/data/ErrorCodes.h"
#include "Core/data/Http.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/MinusPreview.h"
#include "Core/data/records/Reminders.h"

namespace {

// Sends actions on issued receipts, along with registry, statement and user-setting calls. The
// receipt actions build their address from docPath plus a suffix, so id "7" with the void action
// gives "/api/documents/7/void-receipt". The two donation actions return the updated receipt
// through receiptIn, voidReceipt returns nothing, and minusReceipt returns a document with the
// e-mail result if there is one. Errors over a missing document arise after the server has
// answered, so they do not show that nothing was changed.
QString docPath(const QString &id)
{
    return u"/api/documents/" + ApiCore::enc(id);
}

// The updated receipt of a donation action.
Doc receiptIn(const JObj &answer)
{
    const auto document = answer.obj("document");
    // Without the document there is no updated receipt to show, and a default one could be taken
    // for the real state.
    if (!document)
        throw ApiCore::MissingInResponse();
    return Doc::of(*document);
}

} // namespace

Task<void> AccountApi::setTheme(QString theme)
{
    auto call = http_.put(Writes::setTheme, QStringLiteral("/api/me/theme"), obj({{"theme", theme}}));
    co_await std::move(call);
}

Task<void> AccountApi::setLang(QString lang)
{
    auto call = http_.put(Writes::setLang, QStringLiteral("/api/me/lang"), obj({{"lang", lang}}));
    co_await std::move(call);
}

Task<QList<RegistryHit>> ClientsApi::registry(QString q)
{
    auto reading = http_.get(u"/api/registry?q=" + enc(q));
    const JObj answer = co_await std::move(reading);
    QList<RegistryHit> hits;
    for (const JObj &o : answer.objs("results"))
        hits.append(RegistryHit::of(o));
    co_return hits;
}

Task<JObj> ClientsApi::sendStatement(QString clientId, QString channel, QString to, QString message)
{
    // The members are listed one by one with their JSON types. "payLink" is fixed to false, so no
    // caller can ask for a payment link through this method.
    const JObj body(QList<std::pair<QString, Json>>{{QStringLiteral("channel"), Json::str(channel)},
                                                    {QStringLiteral("to"), Json::str(to)},
                                                    {QStringLiteral("message"), Json::str(message)},
                                                    {QStringLiteral("payLink"), Json::boolean(false)}});
    auto call = http_.post(Writes::sendStatement, u"/api/clients/" + enc(clientId) + u"/statement", body);
    const JObj answer = co_await std::move(call);
    // The answer goes back undecoded, so the caller must know its members.
    co_return answer;
}

Task<ClientStatement> ClientsApi::clientStatement(QString clientId)
{
    auto reading = http_.get(u"/api/clients/" + enc(clientId) + u"/statement");
    const JObj answer = co_await std::move(reading);
    co_return ClientStatement::of(answer);
}

Task<Doc> DocsApi::donationReport(QString id, bool anonymous)
{
    auto call = http_.post(Writes::donationReport, docPath(id) + u"/donation-report", obj({{"anonymous", anonymous}}));
    const JObj answer = co_await std::move(call);
    co_return receiptIn(answer);
}

Task<Doc> DocsApi::donationCancel(QString id, QString reason)
{
    auto call = http_.post(Writes::donationCancel, docPath(id) + u"/donation-cancel",
                           obj({{"reason", reason.trimmed()}}));
    const JObj answer = co_await std::move(call);
    co_return receiptIn(answer);
}

Task<void> DocsApi::voidReceipt(QString id, QString reason)
{
    auto call = http_.post(Writes::voidReceipt, docPath(id) + u"/void-receipt", obj({{"reason", reason.trimmed()}}));
    co_await std::move(call);
}

Task<MinusPreview> DocsApi::minusReceiptPreview(QString id)
{
    // Same address as minusReceipt; the GET alone makes this a preview, while the POST carries out
    // the action.
    auto reading = http_.get(docPath(id) + u"/minus-receipt");
    const JObj answer = co_await std::move(reading);
    co_return MinusPreview::of(answer);
}

Task<std::pair<Doc, std::optional<JObj>>> DocsApi::minusReceipt(QString id, QString reason, bool send)
{
    auto call = http_.post(Writes::minusReceipt, docPath(id) + u"/minus-receipt",
                           obj({{"reason", reason.trimmed()}, {"send", send}}));
    const JObj answer = co_await std::move(call);
    const auto document = answer.obj("document");
    // Raises an ApiException with the BAD_ANSWER code and a message of its own, where receiptIn
    // throws MissingInResponse. Code that catches errors from both must allow for the two.
    if (!document)
        throw ApiException(0, ErrorCode::BAD_ANSWER, QStringLiteral("תשובה לא צפויה מהשרת"));
    // The e-mail part may be absent without an error, so the caller must test it even after asking
    // to send.
    co_return std::pair<Doc, std::optional<JObj>>(Doc::of(*document), answer.obj("email"));
}
