#pragma once

#include "Core/Json.h"
#include "Core/data/records/Client.h"
#include "Core/ui/clients/ClientFormValues.h"

#include <QString>

#include <optional>

struct RegistryHit;

// The rental details of a tenant, as typed in the tenant box.
struct NewRental
{
    QString addr;
    QString kind;
    QString rent;
    QString day = QStringLiteral("1");
    QString start; // yyyy-MM-dd, empty until chosen
};

// The rules of the new-client form: pure, so that they can be checked as tables.
namespace NewClient {

// The form as the sheet opens it: a company, paid at 60 days.
NewClientFields blank();

// Spaces and tabs removed at both ends (line ends stay).
QString trimmed(const QString &text);
// The whole trimmed address matches the HTML standard's valid e-mail pattern.
bool emailOk(const QString &trimmedEmail);
// The tax id judged as Israeli: always for an occasional client, else unless foreign.
bool israeli(bool occasional, const QString &kind);
// The client record a save creates from the form.
Client record(const NewClientFields &f, bool occasional);
// The rental object sent with a tenant.
JObj rentalObject(const NewRental &r);
// Whether the name search may ask the registry at all (else the card is emptied).
bool nameSearchable(const NewClientFields &f, bool nameOn, const QString &picked);
// The nine ASCII digits a company number lookup asks for, or none.
std::optional<QString> lookupDigits(const NewClientFields &f);
// The warning under the tax id for a registry entry that is not active.
QString registryWarnText(const RegistryHit &hit);
// The keys of the two searches that follow typing.
QString nameKey(const NewClientFields &f, bool nameOn);
QString taxKey(const NewClientFields &f);
// The first archived client carrying exactly this tax id (the inactive twin).
std::optional<Client> asleepTwin(const QList<Client> &all, const QString &taxId);

} // namespace NewClient
