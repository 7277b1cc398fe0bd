#include "Core/ui/docs/ShipLogic.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"

#include <algorithm>

namespace {

constexpr qint64 WINDOW_MS = 2592000000LL; // 30 days

// An unreadable stamp is time 0.
qint64 timeOf(const QString &stamp)
{
    const auto s = parseStamp(stamp);
    return s ? s->epoch * 1000 + s->millis : 0;
}

bool hasNonSpace(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

// An issued quote the client decided on, at any time.
bool decided(const Doc &doc)
{
    return doc.type == QLatin1String("quote") && doc.status == QLatin1String("issued") && hasNonSpace(doc.rare().decision)
           && !isBlank(doc.rare().decidedAt);
}

// A document of this business whose latest sending failed, at any time.
bool bounced(const Doc &doc)
{
    return doc.delivery && (doc.status == QLatin1String("issued") || doc.status == QLatin1String("cancelled"))
           && !doc.imported && doc.delivery->state == QLatin1String("failed");
}

} // namespace

bool shipAlertable(const Doc &doc)
{
    return decided(doc) || bounced(doc);
}

size_t qHash(const ShipAlert &a, size_t seed) noexcept
{
    return qHashMulti(seed, a.doc, a.kind, a.at, a.seenAt, a.reason, a.decision, a.name);
}

QList<ShipAlert> shipAlerts(const QList<Doc> &docs, qint64 now)
{
    const qint64 cutoff = now - WINDOW_MS;
    QList<ShipAlert> alerts;
    for (const Doc &doc : docs) {
        if (decided(doc) && timeOf(doc.rare().decidedAt) >= cutoff) {
            ShipAlert a;
            a.doc = doc;
            a.kind = QStringLiteral("decided");
            a.at = doc.rare().decidedAt;
            a.seenAt = doc.delivery ? doc.delivery->seen.value(QStringLiteral("decided")) : QString();
            a.decision = doc.rare().decision;
            a.name = doc.rare().decidedName;
            alerts.append(a);
        }
        if (bounced(doc) && timeOf(doc.delivery->failedAt) >= cutoff) {
            ShipAlert a;
            a.doc = doc;
            a.kind = QStringLiteral("bounced");
            a.at = doc.delivery->failedAt;
            a.seenAt = doc.delivery->seen.value(QStringLiteral("bounced"));
            a.reason = doc.delivery->reason;
            alerts.append(a);
        }
    }
    std::stable_sort(alerts.begin(), alerts.end(), [](const ShipAlert &a, const ShipAlert &b) {
        return timeOf(a.at) > timeOf(b.at);
    });
    return alerts;
}
