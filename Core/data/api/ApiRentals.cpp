// The landlords' area: the rentals page, its switch and offer, buildings and
// units, leases, the rent card of a document, rent changes, month marks, ending a
// lease and its files. Every write here is under "/api/rentals", so it forgets the
// answers under "/api/rentals" and "/api/documents" (leases draft documents).

#include "Core/data/api/RentalsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/RentalAnswers.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/RentalInput.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/data/records/RentalsPageIndex.h"

// Turns landlord actions into HTTP requests and their JSON answers into typed records. Ids are
// encoded into the path, writes pass a row of Writes along with the address, and the coroutine
// waits for the answer before parsing it. Changes to a lease give back the whole lease through
// rentalIn, so a caller can replace its copy instead of patching it. Arguments are taken by value
// because the coroutine frame must own them while it is suspended.
Task<RentalsPage> RentalsApi::rentals(QString month)
{
    QString path = QStringLiteral("/api/rentals");
    // An empty month leaves the query off altogether; "2024-05" gives
    // "/api/rentals?month=2024-05".
    if (!month.isEmpty())
        path += u"?month=" + enc(month);
    // The parser goes along with the request, so what is awaited is already a RentalsPage and not
    // a JObj as in the other reads here.
    auto reading = http_.get(path, &indexedRentalsPage);
    RentalsPage page = co_await std::move(reading);
    co_return page;
}

Task<RentalSwitch> RentalsApi::rentalSwitch()
{
    auto reading = http_.get(QStringLiteral("/api/rentals/switch"));
    const JObj answer = co_await std::move(reading);
    co_return RentalSwitch::of(answer);
}

// The result is read from the server's answer, not from the argument, so a caller should show what
// comes back rather than what it asked for.
Task<RentalSwitch> RentalsApi::setRentalSwitch(bool on)
{
    const JObj body = obj({{"on", on}});
    auto call = http_.put(Writes::setRentalSwitch, QStringLiteral("/api/rentals/switch"), body);
    const JObj answer = co_await std::move(call);
    co_return RentalSwitch::of(answer);
}

Task<void> RentalsApi::closeRentalOffer()
{
    auto call = http_.post(Writes::closeRentalOffer, QStringLiteral("/api/rentals/offer/close"), JObj());
    co_await std::move(call);
}

Task<void> RentalsApi::deleteRentalUnit(QString id)
{
    auto call = http_.del(Writes::deleteRentalUnit, u"/api/rentals/units/" + enc(id));
    co_await std::move(call);
}

// Building and units travel in one request, the units in the order given. Only the new building's
// id is returned; the units have to be read separately.
Task<QString> RentalsApi::newRentalBuilding(QString name, QString address, QList<NewUnit> units)
{
    QList<Json> list;
    list.reserve(units.size());
    for (const NewUnit &u : units)
        list.append(obj({{"name", u.name}, {"kind", u.kind}, {"floor", u.floor}}));
    const JObj body = obj({{"name", name}, {"address", address}, {"units", JArr(list)}});
    auto call = http_.post(Writes::newRentalBuilding, QStringLiteral("/api/rentals/buildings"), body);
    const JObj answer = co_await std::move(call);
    co_return answer.text("buildingId");
}

Task<Rental> RentalsApi::rental(QString id)
{
    auto reading = http_.get(u"/api/rentals/" + enc(id));
    const JObj answer = co_await std::move(reading);
    co_return rentalIn(answer);
}

Task<RentalDocCard> RentalsApi::rentalDoc(QString documentId)
{
    auto reading = http_.get(u"/api/rentals/doc/" + enc(documentId));
    const JObj answer = co_await std::move(reading);
    co_return RentalDocCard::of(answer);
}

// The document is named in the path and the month in the body. The answer is a full rent card,
// read the same way as in rentalDoc.
Task<RentalDocCard> RentalsApi::setRentalDocMonth(QString documentId, QString period)
{
    const JObj body = obj({{"period", period}});
    auto call = http_.put(Writes::setRentalDocMonth, u"/api/rentals/doc/" + enc(documentId) + u"/month", body);
    const JObj answer = co_await std::move(call);
    co_return RentalDocCard::of(answer);
}

Task<RentalSaved> RentalsApi::createRental(RentalInput form)
{
    const JObj body = form.json();
    auto call = http_.post(Writes::createRental, QStringLiteral("/api/rentals"), body);
    const JObj answer = co_await std::move(call);
    co_return RentalSaved::of(answer);
}

// Shares the write row and address of createRental, but the body holds the client's id alone
// instead of a filled form. A change to that row or address therefore touches both methods.
Task<RentalSaved> RentalsApi::makeTenant(QString clientId)
{
    const JObj body = obj({{"clientId", clientId}});
    auto call = http_.post(Writes::createRental, QStringLiteral("/api/rentals"), body);
    const JObj answer = co_await std::move(call);
    co_return RentalSaved::of(answer);
}

// Drafts are deleted under their own "drafts/" segment, so the id must be that of a draft.
Task<void> RentalsApi::deleteRentalDraft(QString id)
{
    auto call = http_.del(Writes::deleteRentalDraft, u"/api/rentals/drafts/" + enc(id));
    co_await std::move(call);
}

Task<Rental> RentalsApi::updateRental(QString id, RentalInput form)
{
    const JObj body = form.json();
    auto call = http_.put(Writes::updateRental, u"/api/rentals/" + enc(id), body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// The rent and its starting day stay text from the caller to the body; nothing is parsed or
// checked here.
Task<Rental> RentalsApi::rentStep(QString id, QString rent, QString from)
{
    const JObj body = obj({{"rent", rent}, {"from", from}});
    auto call = http_.post(Writes::rentStep, u"/api/rentals/" + enc(id) + u"/rent", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// Period is part of the address and state is the body, so one month is addressed at a time: lease
// "r1" with "2024-05" puts to "/api/rentals/r1/months/2024-05/mark".
Task<Rental> RentalsApi::markRentalMonth(QString id, QString period, QString state)
{
    const JObj body = obj({{"state", state}});
    auto call = http_.put(Writes::markRentalMonth, u"/api/rentals/" + enc(id) + u"/months/" + enc(period) + u"/mark",
                          body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// Ending and undoing share one address and one write row; the body alone tells them apart.
Task<Rental> RentalsApi::endRental(QString id, bool undo)
{
    // Ending sends the empty object; "undo" is never sent as false.
    const JObj body = undo ? obj({{"undo", true}}) : JObj();
    auto call = http_.post(Writes::endRental, u"/api/rentals/" + enc(id) + u"/end", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// Not a coroutine itself: it hands on the task made by download, so an empty optional reaches the
// caller unchanged.
Task<std::optional<QByteArray>> RentalsApi::rentalFile(QString id)
{
    return download(u"/api/rentals/files/" + enc(id));
}

Task<void> RentalsApi::rentalFileDelete(QString id)
{
    auto call = http_.del(Writes::rentalFileDelete, u"/api/rentals/files/" + enc(id));
    co_await std::move(call);
}

// The body is passed on as the caller built it, so its member names are the caller's
// responsibility.
Task<Rental> RentalsApi::renewRental(QString id, JObj body)
{
    auto call = http_.post(Writes::renewRental, u"/api/rentals/" + enc(id) + u"/renew", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<RentalFile> RentalsApi::addRentalFile(QString id, QString name, QString contentType, QByteArray bytes)
{
    // The body is the file's raw bytes, so the name has to travel in the query, encoded to keep a
    // character such as "&" from starting another parameter. The bytes are moved out here and must
    // not be read afterwards.
    auto call = http_.postBytesRaw(Writes::addRentalFile, u"/api/rentals/" + enc(id) + u"/files?name=" + enc(name),
                                   contentType, std::move(bytes));
    const JObj answer = co_await std::move(call);
    // An answer without a "file" object is parsed as an empty one, so RentalFile::of still gets an
    // object to read.
    co_return RentalFile::of(answer.obj("file").value_or(JObj()));
}
