#pragma once

#include <QList>
#include <QString>

#include <optional>

struct Client;

// The editable values of a client card, as the client form edits them: filled
// from a client record, checked with problem() and written back with
// applied(to:). The form keeps its pending edits only while they differ from the
// values built from the client, so equality decides whether it has unsaved
// changes. Texts compare as Unicode texts: canonically equivalent spellings
// (a precomposed letter and its decomposed form) are equal.
struct ClientFormValues
{
    // The first fault problem() finds, in the order checked.
    enum class Problem { missingName, badTaxId, badEmail, halfBank };

    QString name;
    QString kind = QStringLiteral("company");
    QString taxId;
    QString street;
    QString city;
    QString zip;
    QString contact;
    QString phone;
    QString email;
    qint64 terms = 0;
    QString currency = QStringLiteral("ILS");
    QString bank;
    QString branch;
    QString account;

    ClientFormValues() = default;
    // Every field as the client stores it, nothing trimmed; an empty kind is
    // "company" and an empty currency "ILS" (a kind of spaces stays as it is).
    explicit ClientFormValues(const Client &client);

    std::optional<Problem> problem() const;
    // The client with the form's values written in; identity, notes, status,
    // totals and logo keep the client's.
    Client applied(const Client &client) const;

    friend bool operator==(const ClientFormValues &a, const ClientFormValues &b);
};

// The fields of the new-client sheet.
struct NewClientFields
{
    QString name;
    QString kind;
    QString tax;
    QString phone;
    QString contact;
    QString email;
    QString addr;
    qint64 terms = 0;

    friend bool operator==(const NewClientFields &a, const NewClientFields &b);
};

// A typed tax id's canonical form: its ASCII digits, 5 to 8 of them padded with
// leading zeros to 9; other counts come back as the digits alone.
QString clientIdCanon(const QString &text);
// Whether a typed tax id is to be flagged: only for an Israeli client, only once
// it holds a digit, and before the user left the field only once it has nine.
bool clientIdBad(const QString &text, bool israeli, bool left);

// What identifies one client creation: name, tax id, lower-cased e-mail and
// phone, each trimmed, joined by U+001F.
QString clientSaveKey(const Client &client);
// Among the clients numbered above `above` whose key equals like's, the one with
// the greatest number (the first of equal numbers); nothing when none.
std::optional<Client> clientMadeAnyway(const QList<Client> &clients, const Client &like, qint64 above);
