#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct BankAccount;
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

// The currency choices of the client form (code, label): shekel, dollar, euro,
// pound, then the current code itself when it is none of them (empty is "ILS").
QList<QPair<QString, QString>> clientCurrencyOptions(const QString &current);
// A currency code's label; any code outside the four is its own label.
QString clientCurName(const QString &code);
// The payment-terms choices (days, label): 0, 30, 45, 60, 90, 120 and the current
// terms among them in order when they are none of those.
QList<QPair<qint64, QString>> clientFormTerms(qint64 current);
// Whether a text reads left to right: a letter and no right-to-left character.
bool clientTextLtr(const QString &text);
// A client name ready to sit inside interface text: a right-to-left (Hebrew,
// Arabic) or left-to-right mark in front unless it reads left to right.
QString clientShown(const QString &name);
// One line for a bank account: "בנק 12 · סניף 345 · חשבון 678", words translated.
QString clientAcctText(const BankAccount &account);
