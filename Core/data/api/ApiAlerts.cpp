// What the user did with the alerts: the alerts and delivery marks seen, the
// alert lists opened, a mail alert seen.

#include "Core/data/api/AlertsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Chunked.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/Writes.h"

namespace {

// Ids and marks go up in pieces of this many, so no request grows without bound.
constexpr qsizetype PIECE = 1000;

const QString ALERTS_SEEN = QStringLiteral("/api/alerts/seen");
const QString ALERTS_OPENED = QStringLiteral("/api/alerts/opened");

} // namespace

Task<void> AlertsApi::alertsSeen(QStringList ids, QList<ShipMark> delivery)
{
    // One piece after the other; the first refusal ends it, the pieces before it
    // stay recorded on the server.
    for (const QStringList &piece : chunked(ids, PIECE)) {
        auto call = http_.post(Writes::alertsSeen, ALERTS_SEEN, obj({{"ids", piece}}));
        co_await std::move(call);
    }
    for (const QList<ShipMark> &piece : chunked(delivery, PIECE)) {
        QList<Json> marks;
        marks.reserve(piece.size());
        for (const ShipMark &m : piece)
            marks.append(obj({{"id", m.id}, {"kind", m.kind}, {"at", m.at}}));
        auto call = http_.post(Writes::alertsSeen, ALERTS_SEEN, obj({{"delivery", JArr(marks)}}));
        co_await std::move(call);
    }
}

Task<void> AlertsApi::openAlerts(QList<OpenedAlert> items, bool all)
{
    if (items.isEmpty()) {
        if (all) {
            auto call = http_.post(Writes::alertsOpened, ALERTS_OPENED, obj({{"all", true}}));
            co_await std::move(call);
        }
        co_return;
    }
    bool first = true;
    for (const QList<OpenedAlert> &piece : chunked(items, PIECE)) {
        QList<Json> opened;
        opened.reserve(piece.size());
        for (const OpenedAlert &item : piece)
            opened.append(obj({{"key", item.key}, {"at", item.at}}));
        // "all" rides on the first piece only, and is never sent as false.
        const std::optional<bool> allFlag = first && all ? std::optional<bool>(true) : std::nullopt;
        auto call = http_.post(Writes::alertsOpened, ALERTS_OPENED, obj({{"items", JArr(opened)}, {"all", allFlag}}));
        co_await std::move(call);
        first = false;
    }
}

Task<void> AlertsApi::mailAlertSeen(QString mail)
{
    auto call = http_.post(Writes::alertsSeen, ALERTS_SEEN, obj({{"mail", mail}}));
    co_await std::move(call);
}

