#pragma once

#include "Core/Json.h"
#include "Core/Task.h"

#include <QString>

#include <optional>

class AppModel;
struct Client;

// Client creation that never makes a second client when the answer to an earlier
// create was lost. A create that ends without a trustworthy answer (no answer at
// all, or a server error of 500 and above) records its save key (business,
// client's identifying details, occasional or not) with the highest client number
// known before it. The next create with that key first reads the full client list
// and takes a client with those details and a higher number as the one made
// after all, instead of posting again, and updates it to the whole record now
// saved: what the key leaves out (the contact, the payment terms) may have been
// edited since the lost create. The lease of a tenant made so stays as made.
//
// The record is process-wide (every instance shares it), lives in memory only and
// is never cleared as a whole: the business is part of every key. Main thread
// only. No retry of its own, no waiting between attempts.
//
//   ClientSaveOnce saver;
//   auto [id, existing] = co_await saver.create(app, client, occasional, rental);
class ClientSaveOnce
{
public:
    struct Result
    {
        QString id;                      // the client that now exists
        std::optional<QString> existing; // an occasional create: the name of the client the server picked
        friend bool operator==(const Result &, const Result &) = default;
    };

    // Fails with the error of the failing server call, unchanged. rental: a lease
    // object for a tenant client (ignored for an occasional one).
    Task<Result> create(AppModel &app, Client client, bool occasional, std::optional<JObj> rental);

    // The recorded top of a key (tests).
    static std::optional<qint64> recordedTop(const QString &key);
    static QString saveKey(const AppModel &app, const Client &client, bool occasional);
};
