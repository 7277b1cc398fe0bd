#pragma once

#include "Core/Json.h"

#include <QList>
#include <QString>

#include <optional>

// The support agent's requests to view the account, and the service's notices.

// One request of support to view the account, or one view in progress.
// Identified by id.
struct SupportView
{
    QString id;
    QString by;           // who asks
    QString endsAt;       // when a granted view ends
    QString askExpiresAt; // when an unanswered request lapses

    static SupportView of(const JObj &o);

    friend bool operator==(const SupportView &, const SupportView &) = default;
};
size_t qHash(const SupportView &v, size_t seed = 0) noexcept;

// GET "/api/support-view": a request waiting for an answer and a view in
// progress; either, both or neither.
struct SupportViews
{
    std::optional<SupportView> ask;
    std::optional<SupportView> active;

    static SupportViews of(const JObj &o);

    friend bool operator==(const SupportViews &, const SupportViews &) = default;
};

// One notice of the service to this user. Identified by id.
struct PelvoNotice
{
    QString id;
    QString body;
    QString place; // where the application shows it
    QString at;
    QString buttonLabel; // no button when empty
    QString buttonUrl;

    static PelvoNotice of(const JObj &o);
    // The object elements of "notices", in order.
    static QList<PelvoNotice> list(const JObj &answer);

    friend bool operator==(const PelvoNotice &, const PelvoNotice &) = default;
};
size_t qHash(const PelvoNotice &n, size_t seed = 0) noexcept;
