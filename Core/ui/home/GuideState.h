#pragma once

#include <QString>

#include <optional>

// The first-document guide's answers, stored as one JSON text per business (and
// "guide:anon" before an account exists). Every reader and writer of that text
// goes through toJson() and of().
struct GuideState
{
    QString name;
    QString contact;
    QString desc;
    QString amount;
    QString clientId; // "clientUid"
    bool clientMine = false;
    QString draftId; // "draftUid"
    qint64 step = 1;
    bool later = false;
    std::optional<QString> legal;
    QString ent;
    QString tax;
    QString type; // "typeKey"
    bool paid = false;
    QString pay = QStringLiteral("transfer");
    bool incVat = false;
    QString num;
    QString alloc;
    QString clientTax;
    bool bizStep = false;
    QString email;
    bool full = false;
    bool paidAsked = false;
    QString prev;
    QString last;
    bool thenImport = false;

    // Compact JSON, members in field order; "legal" left out when absent.
    QString toJson() const;
    // Never fails: unreadable text gives the default state, a member of the
    // wrong kind its field's default.
    static GuideState of(const std::optional<QString> &text);

    friend bool operator==(const GuideState &, const GuideState &) = default;
};
