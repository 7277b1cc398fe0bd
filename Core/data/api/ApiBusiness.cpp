// The user's businesses, the session's business, business (trading) names with
// their logos and uses, the change mark, the licensed-dealer date, the sample
// data switch and exchange rates. Writes under "/api/businesses" and
// "/api/session" forget every remembered answer; those under "/api/business"
// only the answers under "/api/business".

#include "Core/data/api/DocsApi.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/api/SettingsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Business.h"

namespace {

BusinessRef businessRefOf(const JObj &o)
{
    // The fields are filled by position and all are texts, so swapping two of them would still
    // compile. Keep this order in step with the struct's members.
    return BusinessRef{o.text("id"),       o.text("legalName"), o.text("tradeName"),
                       o.text("roleName"), o.text("roleKey"),   o.text("taxId")};
}

// Reads the entries of the "inactive" array, taking no role from them; these fields are filled by
// position too.
InactiveBusiness inactiveOf(const JObj &o)
{
    return InactiveBusiness{o.text("id"), o.text("legalName"), o.text("tradeName"), o.text("taxId")};
}

// The "business" object of a settings answer, which the caller needs.
Business businessIn(const JObj &answer)
{
    const auto business = answer.obj("business");
    // Throwing here keeps an incomplete answer from turning into a blank Business that a caller
    // would take for the saved one.
    if (!business)
        throw ApiCore::MissingInResponse();
    return Business::of(*business);
}

} // namespace

Task<QList<BusinessRef>> SettingsApi::businesses()
{
    auto reading = http_.get(QStringLiteral("/api/businesses"));
    const JObj answer = co_await std::move(reading);
    QList<BusinessRef> list;
    for (const JObj &o : answer.objs("businesses"))
        list.append(businessRefOf(o));
    co_return list;
}

Task<QList<InactiveBusiness>> SettingsApi::inactiveBusinesses()
{
    // Same request as businesses(), which reads the other array of the answer. Reads are joined
    // while in flight and remembered, so asking for both lists need not cost two requests.
    auto reading = http_.get(QStringLiteral("/api/businesses"));
    const JObj answer = co_await std::move(reading);
    QList<InactiveBusiness> list;
    for (const JObj &o : answer.objs("inactive"))
        list.append(inactiveOf(o));
    co_return list;
}

Task<void> SettingsApi::activateBusiness(QString id)
{
    auto call = http_.post(Writes::activateBusiness, u"/api/businesses/" + enc(id) + u"/activate");
    co_await std::move(call);
}

// Changes which business the session works on. Answers remembered before this call belong to the
// previous business, which is why they cannot be kept after it.
Task<void> SettingsApi::selectBusiness(QString id)
{
    const JObj body = obj({{"businessId", id}});
    auto call = http_.post(Writes::selectBusiness, QStringLiteral("/api/session/business"), body);
    co_await std::move(call);
}

// The request has no body, and only the new id is taken from the answer.
Task<QString> SettingsApi::starterBusiness()
{
    auto call = http_.post(Writes::starterBusiness, QStringLiteral("/api/businesses/starter"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("id");
}

// The record goes out as the caller built it; the id comes from the server and is what the other
// name methods expect.
Task<QString> NamesApi::createBrand(JObj record)
{
    auto call = http_.post(Writes::createBrand, QStringLiteral("/api/business/names"), std::move(record));
    const JObj answer = co_await std::move(call);
    co_return answer.text("id");
}

Task<void> NamesApi::updateBrand(QString id, JObj record)
{
    auto call = http_.put(Writes::updateBrand, u"/api/business/names/" + enc(id), std::move(record));
    co_await std::move(call);
}

Task<void> NamesApi::deleteBrand(QString id, bool keep)
{
    QString path = u"/api/business/names/" + enc(id);
    // The flag is sent only when it is set: false adds nothing to the path rather than "keep=0".
    if (keep)
        path += u"?keep=1";
    auto call = http_.del(Writes::deleteBrand, path);
    co_await std::move(call);
}

Task<QList<JObj>> NamesApi::brandUses(QString id)
{
    auto reading = http_.get(u"/api/business/name-uses/" + enc(id));
    const JObj answer = co_await std::move(reading);
    // The uses are handed on as raw objects, so the caller has to know their members.
    co_return answer.objs("uses");
}

Task<void> NamesApi::restoreBrand(QString id)
{
    auto call = http_.post(Writes::restoreBrand, u"/api/business/names/" + enc(id) + u"/restore");
    co_await std::move(call);
}

Task<void> NamesApi::putBrandLogo(QString id, QByteArray png)
{
    // The body is the image's raw bytes, not JSON. The content type is fixed, so the caller must
    // pass data already encoded as PNG.
    auto call = http_.putBytes(Writes::putBrandLogo, u"/api/business/names/" + enc(id) + u"/logo",
                               QStringLiteral("image/png"), std::move(png));
    co_await std::move(call);
}

Task<std::optional<QByteArray>> NamesApi::brandLogo(QString id)
{
    // A logo is read from "/logos/" with the id, but written under "/names/" with the id and
    // "/logo"; a change of routes has to cover both.
    return download(u"/api/business/logos/" + enc(id));
}

Task<QString> NamesApi::brandForClient(QString clientId)
{
    auto reading = http_.get(u"/api/business/names/for-client/" + enc(clientId));
    const JObj answer = co_await std::move(reading);
    co_return answer.text("brandId");
}

Task<JObj> ReportsApi::incomeByName(QString month)
{
    // One month serves as both ends of the range: "2024-05" gives "from=2024-05&to=2024-05". It is
    // encoded once and used twice.
    const QString m = enc(month);
    auto reading = http_.get(u"/api/reports/income-by-name?from=" + m + u"&to=" + m);
    const JObj answer = co_await std::move(reading);
    co_return answer;
}

Task<std::optional<QString>> SettingsApi::changes()
{
    // Declared outside the try block so that it outlives it; it stays empty only when the request
    // ended with 404.
    std::optional<JObj> answer;
    try {
        auto reading = http_.get(QStringLiteral("/api/changes"));
        answer = co_await std::move(reading);
    } catch (const ApiException &e) {
        // Only 404 is taken as an answer. Any other status is rethrown with its original
        // exception, so a lost session or a server error is not mistaken for a server without the
        // mark.
        if (e.status != 404)
            throw;
    }
    if (!answer)
        co_return std::nullopt; // a server without the change mark
    co_return answer->str("mark");
}

Task<Business> SettingsApi::setLicensedFrom(QString from)
{
    const JObj body = obj({{"from", from}});
    auto call = http_.put(Writes::setLicensedFrom, QStringLiteral("/api/business/licensed"), body);
    const JObj answer = co_await std::move(call);
    // The answer carries the business after the change, so the caller can use it without another
    // read.
    co_return businessIn(answer);
}

// The flag is negative: true turns the sample data off, false turns it on again.
Task<Business> SettingsApi::setSampleOff(bool off)
{
    const JObj body = obj({{"off", off}});
    auto call = http_.put(Writes::setSampleOff, QStringLiteral("/api/business/sample"), body);
    const JObj answer = co_await std::move(call);
    co_return businessIn(answer);
}

Task<ExchangeRate> DocsApi::exchangeRate(QString currency)
{
    auto reading = http_.get(u"/api/exchange-rate?currency=" + enc(currency));
    const JObj answer = co_await std::move(reading);
    // The rate stays the text the server sent, so no binary rounding enters here; the date beside
    // it is the server's own, not today's date from this device.
    ExchangeRate rate{answer.text("rate"), answer.text("date")};
    co_return rate;
}
