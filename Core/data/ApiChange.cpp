/*
 * Works out which roots under "/api/" a write makes stale, and answers whether a root or a path is
 * among them. of() picks the roots by fixed rules and add() keeps them sorted and unique;
 * touches() compares whole roots, while covers() matches a path by its prefix. A change to
 * everything is a flag with no roots listed, so the lookups test that flag first.
 */
#include "Core/data/ApiChange.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {

// Writes under these roots change who is signed in or which business is open.
constexpr std::array<QStringView, 4> IDENTITY{u"auth", u"session", u"businesses", u"invitations"};
// Writes under these roots also create or change documents.
constexpr std::array<QStringView, 7> DRAFT_WRITERS{u"rentals", u"events", u"cases", u"clinics",
                                                   u"time",    u"recurring", u"fill-links"};

template<std::size_t N>
bool isIn(const std::array<QStringView, N> &set, QStringView root)
{
    return std::find(set.begin(), set.end(), root) != set.end();
}

// The root must end where its segment ends: "clients" takes "/api/clients", "/api/clients/8" and
// "/api/clients?status=all", but not "/api/clients-old".
bool isUnderRoot(QStringView path, QStringView root)
{
    const QStringView base = u"/api/";
    if (!path.startsWith(base) || !path.sliced(base.size()).startsWith(root))
        return false;
    const QStringView rest = path.sliced(base.size() + root.size());
    return rest.isEmpty() || rest.startsWith(u'/') || rest.startsWith(u'?');
}

} // namespace

ApiChange ApiChange::of(QStringView writePath)
{
    const qsizetype query = writePath.indexOf(u'?');
    const QStringView bare = query < 0 ? writePath : writePath.first(query);

    if (bare == u"/api/documents/practice" || bare == u"/api/documents/practice/pdf"
        || bare.endsWith(u"/preview-pdf"))
        return ApiChange();
    // The root here is "business", which IDENTITY does not hold, so without this check the write
    // would change that root alone.
    if (writePath.startsWith(u"/api/business/deactivate"))
        return everything();

    QList<QStringView> pieces;
    for (const QStringView piece : bare.split(u'/')) {
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    // A path that names no root, such as "/api/", counts as changing everything.
    if (pieces.size() < 2)
        return everything();
    // With the empty pieces dropped, "/api/clients/7" gives api, clients and 7, so the root is the
    // second piece.
    const QStringView root = pieces[1];
    if (isIn(IDENTITY, root))
        return everything();

    ApiChange change;
    change.add(root);
    change.quiet = bare.endsWith(u"/draft-state");
    if (root == u"documents") {
        change.add(u"clients");
    } else if (bare == u"/api/reports/vat/lock") {
        change.add(u"documents");
        change.add(u"report-settings");
    } else if (isIn(DRAFT_WRITERS, root)) {
        change.add(u"documents");
    } else if (root == u"expense-categories") {
        change.add(u"expenses"); // the expenses carry their category's name
    }
    return change;
}

ApiChange ApiChange::everything()
{
    ApiChange change;
    change.all = true;
    return change;
}

ApiChange ApiChange::on(std::initializer_list<QStringView> roots)
{
    ApiChange change;
    for (const QStringView root : roots)
        change.add(root);
    return change;
}

void ApiChange::add(QStringView root)
{
    if (all || root.isEmpty())
        return;
    // Inserting at the sorted place skips duplicates and lets two changes with the same roots
    // compare equal in whatever order they were added.
    const auto at = std::lower_bound(changed.begin(), changed.end(), root,
                                     [](const QString &a, QStringView b) { return QStringView(a) < b; });
    if (at == changed.end() || QStringView(*at) != root)
        changed.insert(at, root.toString());
}

bool ApiChange::touches(QStringView root) const
{
    if (all)
        return true;
    return std::any_of(changed.cbegin(), changed.cend(), [root](const QString &r) { return QStringView(r) == root; });
}

bool ApiChange::touchesAny(const QStringList &roots) const
{
    if (all)
        return true;
    return std::any_of(roots.cbegin(), roots.cend(), [this](const QString &r) { return touches(r); });
}

bool ApiChange::covers(QStringView path) const
{
    if (all)
        return true;
    return std::any_of(changed.cbegin(), changed.cend(), [path](const QString &r) { return isUnderRoot(path, r); });
}

ApiChange ApiChange::writtenBy(const void *writer) const
{
    ApiChange change = *this;
    change.by = writer;
    return change;
}

ApiChange &ApiChange::operator|=(const ApiChange &other)
{
    // A change of nothing takes over the other's writer and quietness whole: under the rule below,
    // its default false would make a quiet change loud. This is settled before roots are added,
    // because adding them ends the emptiness tested here.
    if (isNothing()) {
        by = other.by;
        quiet = other.quiet;
    } else if (!other.isNothing()) {
        // Differing writers leave none, and the sum stays quiet only when both sides are.
        if (by != other.by)
            by = nullptr;
        quiet = quiet && other.quiet;
    }
    if (other.all) {
        all = true;
        changed.clear();
        return *this;
    }
    for (const QString &root : other.changed)
        add(root);
    return *this;
}

bool staleAfter(QStringView write, QStringView cached)
{
    return ApiChange::of(write).covers(cached);
}
