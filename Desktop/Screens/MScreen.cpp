/*
 * Expands the screen table into a constant array, one row per case, and answers from it what a
 * route carries, its title and its navigation key. The public constructor and of() let the row's
 * payload kind decide which fields are filled, and qHash() lets it decide which are mixed in.
 * Fields a case does not carry keep their defaults, which the field by field comparison of routes
 * relies on.
 */
#include "Desktop/Screens/MScreen.h"

#include <QHash>

#include <iterator>

namespace {

using K = MScreen::Kind;
using P = MScreen::Payload;

// A title, or two for a form: one while its id is empty (a new record), one after.
struct Title
{
    // Implicit, so a bare literal in the title column converts; fresh stays null.
    constexpr Title(const char16_t *text) : existing(text) {} // NOLINT: one title for every payload

    const char16_t *fresh = nullptr;
    const char16_t *existing;
};

constexpr Title newOr(const char16_t *fresh, const char16_t *existing)
{
    Title t(existing);
    t.fresh = fresh;
    return t;
}

QString reportsKey(const MScreen &screen)
{
    // An absent key gives "reports" and a present empty one "reports:", so the two stay apart.
    return screen.text() ? QStringLiteral("reports:") + *screen.text() : QStringLiteral("reports");
}

QString marketKey(const MScreen &screen)
{
    return QStringLiteral("market:") + screen.id();
}

QString searchKey(const MScreen &screen)
{
    // No side-navigation item has such a key, so nothing lights on a search page.
    return QStringLiteral("search(\"") + screen.id() + QStringLiteral("\")");
}

struct CaseRow
{
    const char *name;
    P payload;
    Title title;
    MScreenCell navKey;
};

// The # turns the case into its name, and the trailing dots swallow the columns from screen on, so
// the view classes and icons named there need no declaration here.
#define MSCREEN_CASE(kind, payload, title, navKey, ...) {#kind, P::payload, title, navKey},
constexpr CaseRow CASES[] = {MSCREEN_TABLE(MSCREEN_CASE)};
#undef MSCREEN_CASE
static_assert(std::size(CASES) == MScreen::KIND_COUNT);

const CaseRow &row(K kind)
{
    // The kind's number is the index: the enum and the array expand the same table, so their order
    // matches.
    return CASES[int(kind)];
}

} // namespace

MScreen::MScreen(Kind kind) : kind_(kind)
{
    // A text case starts with a present empty text, so MScreen(Kind::doc) equals doc() given an
    // empty id; an optional text stays absent.
    switch (payload(kind)) {
    case Payload::text:
    case Payload::twoTexts:
        text_ = QString();
        break;
    case Payload::none:
    case Payload::optionalText:
    case Payload::year:
        break;
    }
}

// Stores its arguments without checking them against the kind, so a caller must pass only what the
// case carries.
MScreen::MScreen(Kind kind, std::optional<QString> text, QString month, int year)
    : kind_(kind), text_(std::move(text)), month_(std::move(month)), year_(year)
{
}

MScreen MScreen::doc(QString id) { return MScreen(Kind::doc, std::move(id)); }
MScreen MScreen::editor(std::optional<QString> docId) { return MScreen(Kind::editor, std::move(docId)); }
MScreen MScreen::wtype(std::optional<QString> clientId) { return MScreen(Kind::wtype, std::move(clientId)); }
MScreen MScreen::cpafile(QString id, QString month)
{
    return MScreen(Kind::cpafile, std::move(id), std::move(month));
}
MScreen MScreen::client(QString id) { return MScreen(Kind::client, std::move(id)); }
MScreen MScreen::search(QString text) { return MScreen(Kind::search, std::move(text)); }
MScreen MScreen::reports(std::optional<QString> key) { return MScreen(Kind::reports, std::move(key)); }
MScreen MScreen::nameform(QString id) { return MScreen(Kind::nameform, std::move(id)); }
MScreen MScreen::market(QString cat) { return MScreen(Kind::market, std::move(cat)); }
MScreen MScreen::addon(QString kind) { return MScreen(Kind::addon, std::move(kind)); }
MScreen MScreen::payrollMonth(QString monthKey) { return MScreen(Kind::payrollMonth, std::move(monthKey)); }
MScreen MScreen::bookList(QString kind) { return MScreen(Kind::bookList, std::move(kind)); }
MScreen MScreen::bookLedger(QString id) { return MScreen(Kind::bookLedger, std::move(id)); }
MScreen MScreen::bookEntry(QString id) { return MScreen(Kind::bookEntry, std::move(id)); }
MScreen MScreen::bookOpen(int year) { return MScreen(Kind::bookOpen, std::nullopt, QString(), year); }
MScreen MScreen::rental(QString id) { return MScreen(Kind::rental, std::move(id)); }
MScreen MScreen::rentalForm(QString id) { return MScreen(Kind::rentalForm, std::move(id)); }
MScreen MScreen::rentalBuilding(QString id) { return MScreen(Kind::rentalBuilding, std::move(id)); }
MScreen MScreen::lcase(QString id) { return MScreen(Kind::lcase, std::move(id)); }
MScreen MScreen::caseForm(QString id) { return MScreen(Kind::caseForm, std::move(id)); }

MScreen MScreen::of(Kind kind, std::optional<QString> text, QString month, int year)
{
    // Dropping the surplus here keeps routes equal that differ only in it: of(Kind::home, "x")
    // equals a plain home.
    switch (payload(kind)) {
    case Payload::none:
        return MScreen(kind);
    case Payload::text:
        return MScreen(kind, text.value_or(QString()));
    case Payload::optionalText:
        return MScreen(kind, std::move(text));
    case Payload::twoTexts:
        return MScreen(kind, text.value_or(QString()), std::move(month));
    case Payload::year:
        return MScreen(kind, std::nullopt, QString(), year);
    }
    // Reached only by a payload value outside the five cases, each of which returns above.
    return MScreen(kind);
}

QString MScreen::caseName(Kind kind)
{
    return QString::fromLatin1(row(kind).name);
}

MScreen::Payload MScreen::payload(Kind kind)
{
    return row(kind).payload;
}

QString MScreen::title() const
{
    const Title &t = row(kind_).title;
    // Only a title made by newOr() depends on the id: caseForm with an empty id gets the first
    // text, with id "7" the second.
    return QString::fromUtf16(t.fresh && id().isEmpty() ? t.fresh : t.existing);
}

QString MScreen::navKey() const
{
    return row(kind_).navKey.of(*this);
}

size_t qHash(const MScreen &screen, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(screen.kind()));
    // Mixes in only fields that equality compares too, so equal routes hash alike.
    switch (MScreen::payload(screen.kind())) {
    case MScreen::Payload::none:
        break;
    case MScreen::Payload::text:
        seed = combine(seed, screen.id());
        break;
    case MScreen::Payload::optionalText:
        if (screen.text()) {
            // The 1 or 0 records presence, so an absent text and an empty one feed the hash
            // differently.
            seed = combine(seed, 1);
            seed = combine(seed, *screen.text());
        } else {
            seed = combine(seed, 0);
        }
        break;
    case MScreen::Payload::twoTexts:
        seed = combine(seed, screen.id());
        seed = combine(seed, screen.month());
        break;
    case MScreen::Payload::year:
        seed = combine(seed, screen.year());
        break;
    }
    return seed;
}
