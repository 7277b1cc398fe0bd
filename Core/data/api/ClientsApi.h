#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"
#include "Core/data/api/StepBeside.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

struct BankAccount;
struct Client;
struct ClientStatement;
struct RegistryHit;

// The clients: every status, one of them, their notes, bank details and logo, the
// tenant made with a lease, one-off clients, the business registry and a client's
// statement.
class ClientsApi : public ApiArea, public ApiPeeks<ClientsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Clients (Core/data/api/ApiClients.cpp) ----

    // Clients of every status, occasional ones left out: the list the screens of
    // every area pick a client from and peek at.
    Task<QList<Client>> clients();
    // clients(), with step(list) worked out where the list is decoded (for a long
    // answer in the very pool job that parses and decodes it) and given beside it:
    // for a screen that works something out of a long list as it comes. The step
    // runs on any thread and must not throw; a read that joins another's request
    // decodes the shared answer again (its decoding is its own). The decoded list
    // of a long answer is kept beside its remembered text (Http::getKept): a
    // recall of the same answer works out the step alone, and shares the list.
    //   auto reading = clients.clientsWith([](const QList<Client> &list) { return list.size(); });
    template<class F>
    auto clientsWith(F step) -> Task<std::pair<QList<Client>, std::invoke_result_t<const F &, const QList<Client> &>>>;
    // clients() in Hebrew name order (Core/data/ClientNameOrder.h), put in order
    // where the answer is decoded: for a long list in the answer's own pool job,
    // so that the list's screen is woken once, with the ordered list. Its own
    // read of the same address, which a peek of clients() also finds.
    Task<QList<Client>> clientsByName();
    // The decoding of clientsByName()'s answer. Any thread.
    static QList<Client> clientsByNameIn(const JObj &answer);
    // The client of a recall of clients() (ApiPeeks::recall: a long remembered list
    // is parsed and decoded in the pool, not on the thread that asks); nothing when
    // the list is not remembered or lacks the id. Sends nothing.
    Task<std::optional<Client>> recalledClient(QString id);
    // Clients of every status, occasional ones too.
    Task<QList<Client>> clientsAll();
    // Nothing also when the read fails in any way.
    Task<std::optional<Client>> clientOrNull(QString id);
    Task<QString> createClient(Client client); // the new id ("" when the answer has none)
    Task<QString> createTenantClient(Client client, JObj rental);
    Task<void> updateClient(QString id, Client client);
    Task<void> saveClientNotes(QString id, QString notes);
    Task<void> saveClientBank(QString id, BankAccount bank);
    Task<void> archiveClient(QString id);
    Task<void> activateClient(QString id);
    // rev: the logo's revision, so each revision has its own address.
    Task<std::optional<QByteArray>> clientLogo(QString id, qint64 rev);
    Task<void> putClientLogo(QString id, QByteArray png);
    Task<void> deleteClientLogo(QString id);

    // ---- Registry and statement (Core/data/api/ApiReceipts.cpp) ----

    Task<QList<RegistryHit>> registry(QString q);
    Task<ClientStatement> clientStatement(QString clientId);
    // Sends the statement ("email" to the recipients, or "share": the reply's "text"
    // is the message to share); the reply as it came.
    Task<JObj> sendStatement(QString clientId, QString channel, QString to, QString message);

    // ---- One-off clients (Core/data/api/ApiHome.cpp) ----

    // Creates an occasional (one-off) client from its four identifying fields, sent
    // as typed; gives the new client's id ("" when the answer has none) and, when
    // the server picked an existing client instead, that client's name.
    Task<std::pair<QString, std::optional<QString>>> createOccasionalClient(QString name, QString taxId,
                                                                           QString email, QString phone);

private:
    Task<QList<Client>> allClients(QList<Client> (*decode)(const JObj &));
    // What the step made of the decoded list (the list given it to share).
    using ListStep = StepBeside::Erased<QList<Client>>;
    Task<std::shared_ptr<void>> clientsStepped(ListStep step);
};

template<class F>
auto ClientsApi::clientsWith(F step)
    -> Task<std::pair<QList<Client>, std::invoke_result_t<const F &, const QList<Client> &>>>
{
    return StepBeside::read<QList<Client>>(std::move(step),
                                           [this](ListStep erased) { return clientsStepped(std::move(erased)); });
}
