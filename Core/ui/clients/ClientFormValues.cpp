#include "Core/ui/clients/ClientFormValues.h"

#include "Core/data/Money.h"
#include "Core/data/models/Client.h"

#include <QRegularExpression>

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

} // namespace

ClientFormValues::ClientFormValues(const Client &client)
    : name(client.name), kind(orDefault(client.kind, QStringLiteral("company"))), taxId(client.taxId),
      street(client.address.street), city(client.address.city), zip(client.address.zip),
      contact(client.contactName), phone(client.phone), email(client.email), terms(client.paymentTermsDays),
      currency(orDefault(client.currency, QStringLiteral("ILS"))), bank(client.bank.bank),
      branch(client.bank.branch), account(client.bank.account)
{
}

bool operator==(const ClientFormValues &a, const ClientFormValues &b)
{
    return a.terms == b.terms && sameText(a.name, b.name) && sameText(a.kind, b.kind)
           && sameText(a.taxId, b.taxId) && sameText(a.street, b.street) && sameText(a.city, b.city)
           && sameText(a.zip, b.zip) && sameText(a.contact, b.contact) && sameText(a.phone, b.phone)
           && sameText(a.email, b.email) && sameText(a.currency, b.currency) && sameText(a.bank, b.bank)
           && sameText(a.branch, b.branch) && sameText(a.account, b.account);
}

bool operator==(const NewClientFields &a, const NewClientFields &b)
{
    return a.terms == b.terms && sameText(a.name, b.name) && sameText(a.kind, b.kind) && sameText(a.tax, b.tax)
           && sameText(a.phone, b.phone) && sameText(a.contact, b.contact) && sameText(a.email, b.email)
           && sameText(a.addr, b.addr);
}

std::optional<ClientFormValues::Problem> ClientFormValues::problem() const
{
    if (name.trimmed().isEmpty())
        return Problem::missingName;
    if (clientIdBad(taxId.trimmed(), kind != u"foreign", true))
        return Problem::badTaxId;
    static const QRegularExpression EMAIL(QStringLiteral(
        R"(^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)"
        R"((?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$)"));
    const QString mail = email.trimmed();
    if (!mail.isEmpty() && !EMAIL.match(mail).hasMatch())
        return Problem::badEmail;
    if (bank.trimmed().isEmpty() != account.trimmed().isEmpty())
        return Problem::halfBank;
    return std::nullopt;
}

Client ClientFormValues::applied(const Client &client) const
{
    Client c = client;
    c.name = name.trimmed();
    c.kind = orDefault(kind, QStringLiteral("company"));
    const QString tax = taxId.trimmed();
    c.taxId = tax.isEmpty() ? QString() : c.kind == u"foreign" ? tax : clientIdCanon(tax);
    c.email = email.trimmed();
    c.phone = phone.trimmed();
    c.contactName = contact.trimmed();
    c.address.street = street.trimmed();
    c.address.city = city.trimmed();
    c.address.zip = zip.trimmed();
    c.address.country = orDefault(client.address.country, QStringLiteral("IL"));
    c.paymentTermsDays = terms;
    c.currency = orDefault(orDefault(currency, client.currency), QStringLiteral("ILS"));
    c.bank.bank = bank.trimmed();
    c.bank.branch = branch.trimmed();
    c.bank.account = account.trimmed();
    return c;
}

QString clientIdCanon(const QString &text)
{
    const QString digits = asciiDigitsOf(text);
    if (digits.size() >= 5 && digits.size() <= 8)
        return QString(9 - digits.size(), u'0') + digits;
    return digits;
}

bool clientIdBad(const QString &text, bool israeli, bool left)
{
    const QString digits = asciiDigitsOf(text);
    if (!israeli || digits.isEmpty())
        return false;
    if (digits.size() < 9 && !left)
        return false;
    return !IlId::canon(text).has_value();
}

QString clientSaveKey(const Client &client)
{
    return client.name.trimmed() + QChar(0x1F) + client.taxId.trimmed() + QChar(0x1F)
           + client.email.toLower().trimmed() + QChar(0x1F) + client.phone.trimmed();
}

std::optional<Client> clientMadeAnyway(const QList<Client> &clients, const Client &like, qint64 above)
{
    const QString key = clientSaveKey(like);
    const Client *best = nullptr;
    for (const Client &c : clients) {
        if (c.number > above && (!best || c.number > best->number) && clientSaveKey(c) == key)
            best = &c;
    }
    return best ? std::optional<Client>(*best) : std::nullopt;
}
