#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QString>
#include <QStringList>

#include <optional>

// A document whose allocation number from the tax authority needs the user.
// Texts only from JSON strings; the date stays the server's text.
struct Attention
{
    QString documentId;
    QString type;
    std::optional<QString> numberText;
    std::optional<QString> issueDate;
    Decimal totalIls; // a number or a numeric string; else 0
    QString allocationState;
    QString status;
    std::optional<QString> errorText;
    QStringList actions;

    static Attention of(const JObj &o);

    friend bool operator==(const Attention &, const Attention &) = default;
};
