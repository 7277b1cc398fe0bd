#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct Client;
struct BankAccount;

// The clients: every status, one of them, their notes, bank details and logo, and
// the tenant made with a lease.
class ClientsApi : public ApiArea, public ApiPeeks<ClientsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Clients (Core/data/api/ApiClients.cpp) ----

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
};
