/*
 * Decodes the server's answer for one opened document, with its sendings, related documents and
 * open delivery notes, into plain records. DocDetail::of reads most parts from the outer object
 * but takes the document and its brand from the nested "document" object, handing each list to the
 * element type's own of(). The comparison then tells whether a later answer brings anything new,
 * and the hashes cover the fields the defaulted comparisons look at.
 */
#include "Core/data/records/DocDetail.h"

#include "Core/Saturating.h"
#include "Core/data/DateTexts.h"
#include "Core/data/records/RecordSupport.h"

namespace {

bool sameDraft(const std::optional<JObj> &a, const std::optional<JObj> &b)
{
    // With this check passed, either both are set or neither is, so testing a alone below is
    // enough before b is dereferenced.
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->isSameNode(*b);
}

} // namespace

Delivery Delivery::of(const JObj &o)
{
    Delivery d;
    d.channel = o.text("channel");
    d.recipient = o.text("recipient");
    d.status = o.text("status");
    // Kept as an optional, so a missing error stays apart from an empty one; the other texts here
    // are plain strings.
    d.error = o.str("error");
    d.at = o.text("at");
    d.deliveredAt = o.text("deliveredAt");
    d.readAt = o.text("readAt");
    d.failedAt = o.text("failedAt");
    d.how = o.text("how");
    d.opens = Records::integer(o, "opens");
    d.lastOpenAt = o.text("lastOpenAt");
    d.reason = o.text("reason");
    return d;
}

RelDoc RelDoc::of(const JObj &o)
{
    RelDoc r;
    r.id = o.text("id");
    r.type = o.text("type");
    r.typeName = o.text("typeName");
    r.number = o.text("number");
    r.date = o.text("date");
    r.total = Records::decimal(o, "total");
    r.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    r.kind = o.text("kind");
    return r;
}

OpenNote OpenNote::of(const JObj &o)
{
    OpenNote n;
    n.id = o.text("id");
    n.type = o.text("type");
    n.number = o.text("number");
    n.date = o.text("date");
    n.total = Records::decimal(o, "total");
    n.lines = Records::listOf<Line>(o, "lines");
    return n;
}

DocDetail DocDetail::of(const JObj &o)
{
    DocDetail d;
    const auto opens = o.obj("opens");
    const JObj document = o.obj("document").value_or(JObj());
    d.doc = Doc::of(document);
    d.lines = Records::listOf<Line>(o, "lines");
    d.payments = Records::listOf<Payment>(o, "payments");
    d.deliveries = Records::listOf<Delivery>(o, "deliveries");
    if (opens) {
        // Three page openings and two PDF openings give 5. The sum goes through Saturating::add
        // because a plain qint64 addition that overflows is undefined.
        d.opens = Saturating::add(Records::integer(*opens, "page"), Records::integer(*opens, "pdf"));
        d.lastOpenedAt = opens->str("last");
    }
    if (const auto snapshot = o.obj("clientSnapshot"))
        d.snapshot = Client::ofSnapshot(*snapshot);
    d.draftState = o.obj("draftState");
    // The date limits become LocalDate values, while the dates in Delivery, RelDoc and OpenNote
    // stay texts.
    d.minIssueDate = parseIso(o.str("minIssueDate"));
    d.booksLockedUntil = parseIso(o.str("booksLockedUntil"));
    d.canIssueEarlier = o.boolean("canIssueEarlier");
    d.earlierMinIssueDate = parseIso(o.str("earlierMinIssueDate"));
    d.creditBaseDate = parseIso(o.str("creditBaseDate"));
    d.related = Records::listOf<RelDoc>(o, "related");
    // The printed name travels with the document, not beside it.
    if (const auto brand = document.obj("brand"))
        d.brand = BrandView::of(*brand);
    return d;
}

bool operator==(const DocDetail &a, const DocDetail &b)
{
    // Written out by hand, so a field added to DocDetail is ignored here until it is listed, and a
    // change in it alone would pass as nothing new.
    return a.doc == b.doc && a.lines == b.lines && a.payments == b.payments
        && a.deliveries == b.deliveries && a.opens == b.opens && a.lastOpenedAt == b.lastOpenedAt
        && a.snapshot == b.snapshot && a.minIssueDate == b.minIssueDate
        && a.booksLockedUntil == b.booksLockedUntil && a.canIssueEarlier == b.canIssueEarlier
        && a.earlierMinIssueDate == b.earlierMinIssueDate && a.creditBaseDate == b.creditBaseDate
        && a.related == b.related && sameDraft(a.draftState, b.draftState);
}

size_t qHash(const Delivery &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.channel, d.recipient, d.status, d.error, d.at, d.deliveredAt,
                      d.readAt, d.failedAt, d.how, d.opens, d.lastOpenAt, d.reason);
}

size_t qHash(const RelDoc &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.type, d.typeName, d.number, d.date, d.total, d.currency,
                      d.kind);
}

size_t qHash(const OpenNote &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.type, d.number, d.date, d.total, d.lines);
}
