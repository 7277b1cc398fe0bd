/*
 * Carries a client between its stored record and the editable texts of the form, and builds the
 * choices and labels shown with them. The constructor copies the record as it stands; problem()
 * judges trimmed texts, and applied() trims again and writes them into a copy of the record.
 * applied() does not check anything itself, so problem() has to come back empty before its result
 * is saved. The tax id helpers serve both steps, and clientSaveKey lets clientMadeAnyway find a
 * creation among the clients listed.
 */
#include "Core/ui/clients/ClientFormValues.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Client.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool sameText(const QString &a, const QString &b)
{
    // Normalising builds new strings, so it runs only when the plain comparison fails.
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

// A field added to the struct must be added here too; otherwise an edit to it alone compares equal
// and the form sees no unsaved change.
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
    // Passing true for left means an id of fewer than nine digits is tested as well. An id without
    // digits passes, so the field is optional.
    if (clientIdBad(taxId.trimmed(), kind != u"foreign", true))
        return Problem::badTaxId;
    // Static, so the pattern is built once. Each part of the domain has 1 to 63 characters (1 + 61
    // + 1) and neither starts nor ends with a hyphen. No dot is required: a@b passes.
    static const QRegularExpression EMAIL(QStringLiteral(
        R"(^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)"
        R"((?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$)"));
    const QString mail = email.trimmed();
    if (!mail.isEmpty() && !EMAIL.match(mail).hasMatch())
        return Problem::badEmail;
    // Bank and account number go together: both filled or both blank. The branch plays no part in
    // the test.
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
    // Reads c.kind, set just above, so an empty kind is already "company" here. A foreign id stays
    // as typed, since it may hold letters; others are reduced to digits, so "12-34567" is stored
    // as "001234567".
    c.taxId = tax.isEmpty() ? QString() : c.kind == u"foreign" ? tax : clientIdCanon(tax);
    c.email = email.trimmed();
    c.phone = phone.trimmed();
    c.contactName = contact.trimmed();
    c.address.street = street.trimmed();
    c.address.city = city.trimmed();
    c.address.zip = zip.trimmed();
    // The form has no country field, so the client's own is kept and only an empty one is filled
    // in.
    c.address.country = orDefault(client.address.country, QStringLiteral("IL"));
    c.paymentTermsDays = terms;
    // The form's currency comes first, then the one the client had, then "ILS".
    c.currency = orDefault(orDefault(currency, client.currency), QStringLiteral("ILS"));
    c.bank.bank = bank.trimmed();
    c.bank.branch = branch.trimmed();
    c.bank.account = account.trimmed();
    return c;
}

QString clientIdCanon(const QString &text)
{
    const QString digits = asciiDigitsOf(text);
    // Seven digits get two zeros in front (9 - 7).
    if (digits.size() >= 5 && digits.size() <= 8)
        return QString(9 - digits.size(), u'0') + digits;
    return digits;
}

bool clientIdBad(const QString &text, bool israeli, bool left)
{
    const QString digits = asciiDigitsOf(text);
    if (!israeli || digits.isEmpty())
        return false;
    // While the user is still typing, seven digits are merely unfinished and raise no flag; after
    // leaving the field the same seven are tested.
    if (digits.size() < 9 && !left)
        return false;
    return !IlId::canon(text).has_value();
}

QString clientSaveKey(const Client &client)
{
    // The separator keeps neighbouring fields from running together: "ab" with "c" and "a" with
    // "bc" make different keys. The tax id is only trimmed, so the same digits written with a
    // hyphen make another key.
    return client.name.trimmed() + QChar(0x1F) + client.taxId.trimmed() + QChar(0x1F)
           + client.email.toLower().trimmed() + QChar(0x1F) + client.phone.trimmed();
}

std::optional<Client> clientMadeAnyway(const QList<Client> &clients, const Client &like, qint64 above)
{
    const QString key = clientSaveKey(like);
    const Client *best = nullptr;
    for (const Client &c : clients) {
        // The key is compared last because it builds strings for each client; the number tests
        // rule out most of the work first. best points into the caller's list and is copied on
        // return.
        if (c.number > above && (!best || c.number > best->number) && clientSaveKey(c) == key)
            best = &c;
    }
    return best ? std::optional<Client>(*best) : std::nullopt;
}

namespace {

struct CurrencyRow
{
    const char *code;
    const char16_t *label;
};

// The order here is the order of the choices offered. clientCurrencyOptions and clientCurName both
// read this table, so a currency added here appears in both.
const CurrencyRow CURRENCIES[] = {
    {"ILS", u"₪ שקל"}, {"USD", u"$ דולר"}, {"EUR", u"€ אירו"}, {"GBP", u"£ לירה שטרלינג"}};


} // namespace

QList<QPair<QString, QString>> clientCurrencyOptions(const QString &current)
{
    const QString code = current.isEmpty() ? QStringLiteral("ILS") : current;
    QList<QPair<QString, QString>> out;
    bool known = false;
    for (const CurrencyRow &row : CURRENCIES) {
        out.append({QString::fromLatin1(row.code), QString::fromUtf16(row.label)});
        known = known || code == QLatin1String(row.code);
    }
    // Keeps the client's present currency selectable. The comparison minds case, so "usd" is added
    // as a choice of its own.
    if (!known)
        out.append({code, code});
    return out;
}

QString clientCurName(const QString &code)
{
    const QString c = code.isEmpty() ? QStringLiteral("ILS") : code;
    for (const CurrencyRow &row : CURRENCIES) {
        if (c == QLatin1String(row.code))
            return QString::fromUtf16(row.label);
    }
    return c;
}

QList<QPair<qint64, QString>> clientFormTerms(qint64 current)
{
    QList<qint64> days{0, 30, 45, 60, 90, 120};
    // Terms of 75 days give 0, 30, 45, 60, 75, 90, 120, so opening the form does not lose an
    // unusual value.
    if (!days.contains(current)) {
        days.append(current);
        std::sort(days.begin(), days.end());
    }
    QList<QPair<qint64, QString>> out;
    for (qint64 d : days)
        out.append({d, d == 0 ? QStringLiteral("מיידי") : u"שוטף + " + QString::number(d)});
    return out;
}

bool clientTextLtr(const QString &text)
{
    bool letter = false;
    // Whole code points are needed: a letter outside the basic plane is two surrogates in a
    // QString, and neither counts as a letter by itself.
    for (const char32_t u : text.toUcs4()) {
        // One character in these ranges settles it, even after Latin letters. The ranges are whole
        // blocks, so their marks and digits count as well.
        if ((u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF))
            return false;
        switch (QChar::category(u)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
            letter = true;
            break;
        default:
            break;
        }
    }
    return letter;
}

QString clientShown(const QString &name)
{
    if (name.isEmpty() || clientTextLtr(name))
        return name;
    const QString lang = I18n::lang();
    const bool rtl = lang == u"he" || lang == u"ar";
    // Names without letters come here too: "123" gets U+200F in a Hebrew or Arabic interface and
    // U+200E in others.
    return QChar(rtl ? 0x200F : 0x200E) + name;
}

QString clientAcctText(const BankAccount &account)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    QString out = I18n::t(QStringLiteral("בנק")) + u' ' + asciiDigitsOf(account.bank);
    const QString branch = asciiDigitsOf(account.branch);
    // Only the branch may drop out; the words for bank and account stay even when their numbers
    // hold no digits.
    if (!branch.isEmpty())
        out += dot + I18n::t(QStringLiteral("סניף")) + u' ' + branch;
    out += dot + I18n::t(QStringLiteral("חשבון")) + u' ' + asciiDigitsOf(account.account);
    return out;
}
