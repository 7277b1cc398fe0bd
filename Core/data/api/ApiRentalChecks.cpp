// Tenants' cheques (receipts, deposit, return, minus receipt, undo) and a lease's
// extra charges. Each answers with the changed lease; all writes are under
// "/api/rentals".

#include "Core/data/api/RentalsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/RentalAnswers.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/Writes.h"

namespace {

// Runs the steps of a tenant's cheque and of a lease's extra charges, with the server answering
// each change with the lease. rentalIn takes that lease out, so callers can replace the one they
// hold. Steps that also involve a document go through leaseDocIn, which adds the document's id,
// read under a member name that differs by step. minusCheck returns more, and chargeFile fetches a
// file's bytes and no lease.
LeaseDoc leaseDocIn(const JObj &answer, QAnyStringView key)
{
    return LeaseDoc{rentalIn(answer), answer.text(key)};
}

} // namespace

Task<LeaseDoc> RentalsApi::createChecksReceipt(QString rentalId)
{
    // The id here is the lease's and stands before "checks". The other cheque calls take a
    // cheque's own id after it: "/api/rentals/5/checks/receipt" against
    // "/api/rentals/checks/5/deposit".
    auto call = http_.post(Writes::createChecksReceipt, u"/api/rentals/" + enc(rentalId) + u"/checks/receipt", JObj());
    const JObj answer = co_await std::move(call);
    co_return leaseDocIn(answer, "documentId");
}

Task<Rental> RentalsApi::deleteCheck(QString id)
{
    auto call = http_.del(Writes::deleteCheck, u"/api/rentals/checks/" + enc(id));
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<LeaseDoc> RentalsApi::depositCheck(QString id)
{
    auto call = http_.post(Writes::depositCheck, u"/api/rentals/checks/" + enc(id) + u"/deposit", JObj());
    const JObj answer = co_await std::move(call);
    co_return leaseDocIn(answer, "documentId");
}

Task<LeaseDoc> RentalsApi::returnCheck(QString id)
{
    auto call = http_.post(Writes::returnCheck, u"/api/rentals/checks/" + enc(id) + u"/return", JObj());
    const JObj answer = co_await std::move(call);
    // The member is "issuedDocumentId" here and "documentId" for the receipt and the deposit;
    // using the wrong name would lose the id without a compile error.
    co_return leaseDocIn(answer, "issuedDocumentId");
}

Task<CheckMinus> RentalsApi::minusCheck(QString id, QString reason, bool send)
{
    const JObj body = obj({{"reason", reason.trimmed()}, {"send", send}});
    auto call = http_.post(Writes::minusCheck, u"/api/rentals/checks/" + enc(id) + u"/minus-receipt", body);
    const JObj answer = co_await std::move(call);
    // Filled by position: lease, document, e-mail. The document starts out empty and is set below
    // only if the answer has one, so its absence is no error here, unlike in
    // DocsApi::minusReceipt.
    CheckMinus minus{rentalIn(answer), std::nullopt, answer.obj("email")};
    if (const auto document = answer.obj("document"))
        minus.document = Doc::of(*document);
    co_return minus;
}

Task<Rental> RentalsApi::undoCheck(QString id)
{
    auto call = http_.post(Writes::undoCheck, u"/api/rentals/checks/" + enc(id) + u"/undo", JObj());
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<Rental> RentalsApi::stopCharge(QString id)
{
    // Stopping is a POST to an address below the charge, while deleteCharge sends a DELETE to the
    // charge itself; both return the changed lease.
    auto call = http_.post(Writes::stopCharge, u"/api/rentals/charges/" + enc(id) + u"/stop", JObj());
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<Rental> RentalsApi::deleteCharge(QString id)
{
    auto call = http_.del(Writes::deleteCharge, u"/api/rentals/charges/" + enc(id));
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<std::optional<QByteArray>> RentalsApi::chargeFile(QString id)
{
    // Passes on download's own task without becoming a coroutine, so a caller awaits that task
    // directly and may get no bytes.
    return download(u"/api/rentals/charges/" + enc(id) + u"/file");
}
