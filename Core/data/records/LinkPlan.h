#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

// One document taking part in a link plan, with the amount it has open.
struct LinkPlanDoc
{
    QString id;
    QString typeName;
    QString number;
    QString date;
    Decimal open;

    static LinkPlanDoc of(const JObj &o);
    bool operator==(const LinkPlanDoc &) const = default;
};

// A group of documents of a link plan, as shown to the user.
struct LinkPlanGroup
{
    QString kind;
    QString title;
    QList<LinkPlanDoc> docs;
    Decimal total;

    static LinkPlanGroup of(const JObj &o);
    bool operator==(const LinkPlanGroup &) const = default;
};

// The server's plan for linking a client's open invoices with receipts, answered
// by the trial run of the link; its token goes back when the plan is carried out.
struct LinkPlan
{
    QString token;
    QString clientName;
    QString currency = QStringLiteral("ILS");
    QList<LinkPlanDoc> invoices;
    QList<LinkPlanDoc> receipts;
    Decimal invoicesTotal;
    Decimal receiptsTotal;
    bool closesAll = false;
    QString action;
    QString outcome;
    qint64 ignored = 0; // selected documents that take no part
    QList<LinkPlanGroup> groups;
    bool warn = false;

    // Reads the object under "plan" of the trial answer.
    static LinkPlan of(const JObj &o);
    bool operator==(const LinkPlan &) const = default;
};

size_t qHash(const LinkPlanDoc &d, size_t seed = 0) noexcept;
size_t qHash(const LinkPlanGroup &d, size_t seed = 0) noexcept;
size_t qHash(const LinkPlan &d, size_t seed = 0) noexcept;
