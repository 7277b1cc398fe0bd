#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Line.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// One sending of a document (e-mail, WhatsApp, ...). Times are the server's text.
struct Delivery
{
    QString channel;
    QString recipient;
    QString status;
    std::optional<QString> error;
    QString at;
    QString deliveredAt;
    QString readAt;
    QString failedAt;
    QString how;
    qint64 opens = 0;
    QString lastOpenAt;
    QString reason;

    static Delivery of(const JObj &o);
    bool operator==(const Delivery &) const = default;
};

// A document related to the one opened.
struct RelDoc
{
    QString id;
    QString type;
    QString typeName;
    QString number;
    QString date;
    Decimal total;
    QString currency = QStringLiteral("ILS");
    QString kind;

    static RelDoc of(const JObj &o);
    bool operator==(const RelDoc &) const = default;
};

// A delivery note of a client that no tax invoice covers yet, with its lines.
struct OpenNote
{
    QString id;
    QString type;
    QString number;
    QString date;
    Decimal total;
    QList<Line> lines;

    static OpenNote of(const JObj &o);
    bool operator==(const OpenNote &) const = default;
};

// One document opened in full: the document with its lines, payments, sendings,
// the client as recorded on it, the editor's saved state and the issue-date limits.
struct DocDetail
{
    Doc doc;
    QList<Line> lines;
    QList<Payment> payments;
    QList<Delivery> deliveries;
    qint64 opens = 0; // as a page and as a PDF together
    std::optional<QString> lastOpenedAt;
    std::optional<Client> snapshot;
    std::optional<JObj> draftState; // kept unread, as the node of the answer's tree
    std::optional<LocalDate> minIssueDate;
    std::optional<LocalDate> booksLockedUntil;
    bool canIssueEarlier = false;
    std::optional<LocalDate> earlierMinIssueDate;
    std::optional<LocalDate> creditBaseDate;
    QList<RelDoc> related;
    std::optional<BrandView> brand;

    static DocDetail of(const JObj &o);

    // Lets a holder skip an update when a fresh read brings nothing new. The draft
    // state counts as the same only when it is the very same node (so a fresh
    // parsing always differs), and the brand is left out.
    friend bool operator==(const DocDetail &a, const DocDetail &b);
};

size_t qHash(const Delivery &d, size_t seed = 0) noexcept;
size_t qHash(const RelDoc &d, size_t seed = 0) noexcept;
size_t qHash(const OpenNote &d, size_t seed = 0) noexcept;
