// A lease's series of tenant cheques (typed in or read from a photo), the edit
// of one cheque, and its extra charges (read from a bill). Each write answers
// with the changed lease; all are under "/api/rentals".

#include "Core/data/api/RentalsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/RentalAnswers.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/Writes.h"

Task<Rental> RentalsApi::editCheck(QString id, JObj body)
{
    auto call = http_.put(Writes::editCheck, u"/api/rentals/checks/" + enc(id), std::move(body));
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<JObj> RentalsApi::readChecks(JObj body)
{
    auto call = http_.post(Writes::readChecks, QStringLiteral("/api/rentals/checks/read"), std::move(body));
    const JObj answer = co_await std::move(call);
    co_return answer;
}

Task<LeaseDoc> RentalsApi::addChecks(QString rentalId, JObj body)
{
    auto call = http_.post(Writes::addChecks, u"/api/rentals/" + enc(rentalId) + u"/checks", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return LeaseDoc{rentalIn(answer), answer.text("documentId")};
}

Task<JObj> RentalsApi::readBill(JObj body)
{
    auto call = http_.post(Writes::readBill, QStringLiteral("/api/rentals/charges/read"), std::move(body));
    const JObj answer = co_await std::move(call);
    co_return answer;
}

Task<LeaseDoc> RentalsApi::addCharge(QString rentalId, JObj body)
{
    auto call = http_.post(Writes::addCharge, u"/api/rentals/" + enc(rentalId) + u"/charges", std::move(body));
    const JObj answer = co_await std::move(call);
    co_return LeaseDoc{rentalIn(answer), answer.text("documentId")};
}
