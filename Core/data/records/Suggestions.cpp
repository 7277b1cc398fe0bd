#include "Core/data/records/Suggestions.h"

#include "Core/data/records/RecordSupport.h"

namespace {

// The string elements under the key that hold more than white space, in order
// and untrimmed.
QStringList nonBlank(const JObj &o, QAnyStringView key)
{
    QStringList out;
    for (const QString &s : o.strings(key))
        if (!Records::isBlank(s))
            out.append(s);
    return out;
}

} // namespace

size_t qHash(const SuggestGroup &g, size_t seed) noexcept
{
    return qHashMulti(seed, g.titles, g.notes);
}

size_t qHash(const SloganIdea &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.he, s.en);
}

Suggestions Suggestions::of(const JObj &o)
{
    Suggestions s;
    if (const auto byType = o.obj("byType")) {
        for (const auto &[key, value] : byType->entries())
            if (const auto group = value.asObj())
                s.byType.insert(key, SuggestGroup{nonBlank(*group, "titles"), nonBlank(*group, "notes")});
    }
    s.activity = o.text("activity");
    s.titles = nonBlank(o, "titles");
    s.notes = nonBlank(o, "notes");
    s.items = nonBlank(o, "items");
    s.pending = o.boolean("pending");
    for (const auto &idea : o.objs("slogans")) {
        SloganIdea slogan{idea.text("he"), idea.text("en")};
        if (!Records::isBlank(slogan.he))
            s.slogans.append(slogan);
    }
    s.catalog = nonBlank(o, "catalog");
    return s;
}

size_t qHash(const Suggestions &s, size_t seed) noexcept
{
    // QMap iterates in key order, so equal maps hash alike whatever order the
    // server sent their members in.
    size_t byType = 0;
    for (auto it = s.byType.cbegin(); it != s.byType.cend(); ++it)
        byType = qHashMulti(byType, it.key(), it.value());
    return qHashMulti(seed, s.activity, s.titles, s.notes, s.items, s.pending, byType, s.slogans, s.catalog);
}
