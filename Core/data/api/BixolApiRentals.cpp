// The landlords' area: the rentals page, its switch and offer, buildings and
// units, leases, the rent card of a document, rent changes, month marks, ending a
// lease and its files. Every write here is under "/api/rentals", so it forgets the
// answers under "/api/rentals" and "/api/documents" (leases draft documents).

#include "Core/data/BixolApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/RentalAnswers.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/models/RentalInput.h"
#include "Core/data/models/RentalsPage.h"
#include "Core/data/models/RentalsPageIndex.h"

// An empty month leaves the query off, so the choice of month falls to the server; otherwise it
// goes encoded as "month".
Task<RentalsPage> BixolApi::rentals(QString month)
{
    QString path = QStringLiteral("/api/rentals");
    if (!month.isEmpty())
        path += u"?month=" + enc(month);
    // The decoder is handed to the read itself, so awaiting it gives a finished RentalsPage,
    // unlike the other reads here, which await a JObj and decode it afterwards.
    auto reading = http_.get(path, &indexedRentalsPage);
    RentalsPage page = co_await std::move(reading);
    co_return page;
}

Task<RentalSwitch> BixolApi::rentalSwitch()
{
    auto reading = http_.get(QStringLiteral("/api/rentals/switch"));
    const JObj answer = co_await std::move(reading);
    co_return RentalSwitch::of(answer);
}

// The result is decoded from the server's answer, not echoed from `on`, so a caller should show
// what comes back.
Task<RentalSwitch> BixolApi::setRentalSwitch(bool on)
{
    const JObj body = obj({{"on", on}});
    auto call = http_.put(QStringLiteral("/api/rentals/switch"), body);
    const JObj answer = co_await std::move(call);
    co_return RentalSwitch::of(answer);
}

// Sends an empty object and drops the answer; a failure reaches the caller through the co_await.
Task<void> BixolApi::closeRentalOffer()
{
    auto call = http_.post(QStringLiteral("/api/rentals/offer/close"), JObj());
    co_await std::move(call);
}

Task<void> BixolApi::deleteRentalUnit(QString id)
{
    auto call = http_.del(u"/api/rentals/units/" + enc(id));
    co_await std::move(call);
}

// The building and its units travel in one request, the units in the order of the list; with no
// units the body still carries an empty "units" array.
Task<QString> BixolApi::newRentalBuilding(QString name, QString address, QList<NewUnit> units)
{
    QList<Json> list;
    list.reserve(units.size());
    for (const NewUnit &u : units)
        list.append(obj({{"name", u.name}, {"kind", u.kind}, {"floor", u.floor}}));
    const JObj body = obj({{"name", name}, {"address", address}, {"units", JArr(list)}});
    auto call = http_.post(QStringLiteral("/api/rentals/buildings"), body);
    const JObj answer = co_await std::move(call);
    co_return answer.text("buildingId");
}

// Decoded by rentalIn, as are the answers of updateRental, rentStep, markRentalMonth, endRental
// and renewRental, so a change to the lease's answer shape touches them all.
Task<Rental> BixolApi::rental(QString id)
{
    auto reading = http_.get(u"/api/rentals/" + enc(id));
    const JObj answer = co_await std::move(reading);
    co_return rentalIn(answer);
}

Task<RentalDocCard> BixolApi::rentalDoc(QString documentId)
{
    auto reading = http_.get(u"/api/rentals/doc/" + enc(documentId));
    const JObj answer = co_await std::move(reading);
    co_return RentalDocCard::of(answer);
}

// The document is named in the path and the period in the body; the answer is a whole card,
// decoded as in rentalDoc, and can replace the one shown.
Task<RentalDocCard> BixolApi::setRentalDocMonth(QString documentId, QString period)
{
    const JObj body = obj({{"period", period}});
    auto call = http_.put(u"/api/rentals/doc/" + enc(documentId) + u"/month", body);
    const JObj answer = co_await std::move(call);
    co_return RentalDocCard::of(answer);
}

// Posts to the same address as makeTenant; the body alone tells the two apart, here the whole
// form.
Task<RentalSaved> BixolApi::createRental(RentalInput form)
{
    const JObj body = form.json();
    auto call = http_.post(QStringLiteral("/api/rentals"), body);
    const JObj answer = co_await std::move(call);
    co_return RentalSaved::of(answer);
}

// Sends nothing but the client's id, and the answer is decoded as for createRental.
Task<RentalSaved> BixolApi::makeTenant(QString clientId)
{
    const JObj body = obj({{"clientId", clientId}});
    auto call = http_.post(QStringLiteral("/api/rentals"), body);
    const JObj answer = co_await std::move(call);
    co_return RentalSaved::of(answer);
}

// Drafts are deleted under their own "drafts" path, so the id here must be a draft's.
Task<void> BixolApi::deleteRentalDraft(QString id)
{
    auto call = http_.del(u"/api/rentals/drafts/" + enc(id));
    co_await std::move(call);
}

// Sends the form in the same shape as createRental, but gives back the lease itself instead of a
// RentalSaved.
Task<Rental> BixolApi::updateRental(QString id, RentalInput form)
{
    const JObj body = form.json();
    auto call = http_.put(u"/api/rentals/" + enc(id), body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// Both the rent and its starting day go as the text given; nothing is parsed or checked on this
// side.
Task<Rental> BixolApi::rentStep(QString id, QString rent, QString from)
{
    const JObj body = obj({{"rent", rent}, {"from", from}});
    auto call = http_.post(u"/api/rentals/" + enc(id) + u"/rent", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// The period is part of the path here, unlike in setRentalDocMonth: id "7" and period "p1" give
// "/api/rentals/7/months/p1/mark", with the state alone in the body.
Task<Rental> BixolApi::markRentalMonth(QString id, QString period, QString state)
{
    const JObj body = obj({{"state", state}});
    auto call = http_.put(u"/api/rentals/" + enc(id) + u"/months/" + enc(period) + u"/mark", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// Ending a lease and undoing that share one address, so the body decides which of them happens.
Task<Rental> BixolApi::endRental(QString id, bool undo)
{
    // Ending sends the empty object; "undo" is never sent as false.
    const JObj body = undo ? obj({{"undo", true}}) : JObj();
    auto call = http_.post(u"/api/rentals/" + enc(id) + u"/end", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

// Not a coroutine: it hands on the task of download() as it is.
Task<std::optional<QByteArray>> BixolApi::rentalFile(QString id)
{
    return download(u"/api/rentals/files/" + enc(id));
}

// The file's own id is enough; the lease is not named.
Task<void> BixolApi::rentalFileDelete(QString id)
{
    auto call = http_.del(u"/api/rentals/files/" + enc(id));
    co_await std::move(call);
}

// The body passes through unchanged, so its fields are the caller's to get right.
Task<Rental> BixolApi::renewRental(QString id, JObj body)
{
    auto call = http_.post(u"/api/rentals/" + enc(id) + u"/renew", body);
    const JObj answer = co_await std::move(call);
    co_return rentalIn(answer);
}

Task<RentalFile> BixolApi::addRentalFile(QString id, QString name, QString contentType, QByteArray bytes)
{
    // The request body is the file's bytes alone, so the name has to go in the query, encoded;
    // `bytes` is moved from and must not be read after this.
    auto call = http_.postBytesRaw(u"/api/rentals/" + enc(id) + u"/files?name=" + enc(name), contentType,
                                   std::move(bytes));
    const JObj answer = co_await std::move(call);
    // An answer without a "file" object is decoded as an empty one rather than failing.
    co_return RentalFile::of(answer.obj("file").value_or(JObj()));
}
