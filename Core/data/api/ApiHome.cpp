// The home screen's reminders read, and the create of an occasional client.

#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/HomeApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Reminders.h"

// Decoded after the await, from the whole answer and not from one object inside it.
Task<Reminders> HomeApi::reminders()
{
    auto reading = http_.get(QStringLiteral("/api/reports/reminders"));
    const JObj answer = co_await std::move(reading);
    co_return Reminders::of(answer);
}

Task<std::pair<QString, std::optional<QString>>> ClientsApi::createOccasionalClient(QString name, QString taxId,
                                                                                 QString email, QString phone)
{
    // The occasional mark is fixed here, which is what sets this create apart. The four texts are
    // sent as given, empty ones included.
    const JObj body = obj({
        {"occasional", true},
        {"name", name},
        {"taxId", taxId},
        {"email", email},
        {"phone", phone},
    });
    auto call = http_.post(Writes::createClient, QStringLiteral("/api/clients"), body);
    const JObj answer = co_await std::move(call);
    // The first half is the client's id. The second hands on the answer's "existing" text as an
    // optional, so callers must be ready for it to be absent.
    co_return std::pair<QString, std::optional<QString>>(answer.text("id"), answer.str("existing"));
}
