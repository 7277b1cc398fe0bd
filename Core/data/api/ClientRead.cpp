/*
 * Reads one client, sorting a missing client from a failed read.
 */
#include "Core/data/api/ClientRead.h"

#include "Core/data/ApiException.h"
#include "Core/data/Http.h"

Task<std::optional<Client>> clientOrGone(ClientsApi &api, QString id)
{
    // The co_await must stay inside this block: a failed read throws there, and outside it a 404
    // would reach the caller.
    try {
        auto reading = api.http().get(u"/api/clients/" + ApiCore::enc(id));
        const JObj answer = co_await std::move(reading);
        const auto client = answer.obj("client");
        if (!client)
            co_return std::nullopt;
        co_return Client::of(*client);
    } catch (const ApiException &e) {
        if (e.status == 404)
            co_return std::nullopt;
        throw;
    }
}
