/*
 * Decodes support view requests and service notices from JSON, and hashes single entries over the
 * same fields their equality compares. SupportViews and the notice list both delegate to the
 * decoder of one entry.
 */
#include "Core/data/api/UserRecords.h"

#include <QHashFunctions>

SupportView SupportView::of(const JObj &o)
{
    return SupportView{o.text("id"), o.text("by"), o.text("endsAt"), o.text("askExpiresAt")};
}

size_t qHash(const SupportView &v, size_t seed) noexcept
{
    return qHashMulti(seed, v.id, v.by, v.endsAt, v.askExpiresAt);
}

SupportViews SupportViews::of(const JObj &o)
{
    SupportViews views;
    // Without the object the optional stays empty, which differs from a view whose texts are all
    // empty.
    if (const auto ask = o.obj("ask"))
        views.ask = SupportView::of(*ask);
    if (const auto active = o.obj("active"))
        views.active = SupportView::of(*active);
    return views;
}

PelvoNotice PelvoNotice::of(const JObj &o)
{
    PelvoNotice n;
    n.id = o.text("id");
    n.body = o.text("body");
    n.place = o.text("place");
    n.at = o.text("at");
    // An empty object stands in for a missing button, leaving label and address empty.
    const JObj button = o.obj("button").value_or(JObj());
    n.buttonLabel = button.text("label");
    n.buttonUrl = button.text("url");
    return n;
}

QList<PelvoNotice> PelvoNotice::list(const JObj &answer)
{
    QList<PelvoNotice> notices;
    for (const JObj &o : answer.objs("notices"))
        notices.append(of(o));
    return notices;
}

size_t qHash(const PelvoNotice &n, size_t seed) noexcept
{
    return qHashMulti(seed, n.id, n.body, n.place, n.at, n.buttonLabel, n.buttonUrl);
}
