#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Catalog.h"

#include <QString>

#include <optional>

// One customer of the business as the server reports it. Identified by id: lists
// of clients are keyed by it. Equality and hashing cover every field.
struct Client
{
    QString id;
    qint64 number = 0;
    QString name;
    QString kind;
    QString taxId;
    QString email;
    QString phone;
    QString contactName;
    Address address;
    qint64 paymentTermsDays = 0;
    QString currency = QStringLiteral("ILS");
    QString notes;
    QString status;             // "archived" for an archived client
    std::optional<Decimal> openTotal;
    BankAccount bank;
    qint64 logo = 0;            // revision of the client's logo; none fetched while 0
    bool logoLight = false;
    QString logoState;          // "auto", "manual", "none", "notfound", "skip"
    QString logoSource;
    QString logoSite;
    std::optional<Decimal> generalTotal;

    // A full client: an element of a client list, or the "client" member of a
    // single-client answer.
    static Client of(const JObj &o);
    // The copy of a client that a document carries ("clientSnapshot"): no
    // identity, totals, bank account or logo, and "company" as the kind when
    // the snapshot names none.
    static Client ofSnapshot(const JObj &o);

    // The body of a client create or update: the eleven fields the user edits.
    JObj toJson() const;

    friend bool operator==(const Client &, const Client &) = default;
};
size_t qHash(const Client &c, size_t seed = 0) noexcept;
