/*
 * Describes a destination in the main window as a small value: a case plus, where needed, a text,
 * a second text or a year. A static table gives the case's name, payload kind, title and
 * navigation key, and the enum value is the index into it. Factories build the cases with a
 * payload; title() and navKey() read the table except where the payload changes the answer. The
 * payload kind also steers the plain constructor and qHash, so a new kind of payload must be
 * handled in both.
 */
#include "Mac/Shell/MScreen.h"

#include <QHash>

namespace {

using K = MScreen::Kind;
using P = MScreen::Payload;

// The fixed facts about one case. A row that leaves title empty or navKey null relies on a branch
// in title() or navKey(): rentalForm and caseForm for the first; search, reports and market for
// the second.
struct CaseRow
{
    const char *name;
    P payload;
    const char16_t *title; // empty when the payload decides it
    const char *navKey;    // null when the payload decides it
};

// One row per case, in declaration order.
const CaseRow CASES[MScreen::KIND_COUNT] = {
    {"lobby", P::none, u"ראשי", "lobby"},
    {"docs", P::none, u"מסמכי הכנסות", "docs"},
    {"drafts", P::none, u"טיוטות", "drafts"},
    {"doc", P::text, u"מסמך", "docs"},
    {"editor", P::optionalText, u"מסמך חדש", "docs"},
    {"wclient", P::none, u"מסמך חדש", "new"},
    {"wtype", P::optionalText, u"מסמך חדש", "new"},
    {"cpafiles", P::none, u"התיקים שלי", "cpafiles"},
    {"cpafile", P::twoTexts, u"תיק", "cpafiles"},
    {"clients", P::none, u"לקוחות", "clients"},
    {"client", P::text, u"לקוח", "clients"},
    {"items", P::none, u"קטלוג מוצרים או שירותים", "items"},
    {"expenses", P::none, u"מסמכי הוצאות", "expenses"},
    {"receipts", P::none, u"תקבולים", "receipts"},
    {"suppliers", P::none, u"ספקים", "suppliers"},
    {"classes", P::none, u"סיווגי הוצאות", "classes"},
    {"due", P::none, u"חיובים פתוחים", "due"},
    {"alerts", P::none, u"התראות", "alerts"},
    {"search", P::text, u"חיפוש", nullptr},
    {"reports", P::optionalText, u"הפקת דוחות", nullptr},
    {"cash", P::none, u"תנועות כספים", "cash"},
    {"vat", P::none, u"דוח מע\u05F4מ", "vat"},
    {"settings", P::none, u"הגדרות העסק", "settings"},
    {"appsettings", P::none, u"הגדרות החשבון והאפליקציה", "appsettings"},
    {"docsettings", P::none, u"הגדרות מסמכים", "docsettings"},
    {"acctsettings", P::none, u"הגדרות דוחות והנה״ח", "acctsettings"},
    {"users", P::none, u"משתמשים והרשאות", "users"},
    {"names", P::none, u"שמות העסק", "settings"},
    {"recurring", P::none, u"מסמכים חוזרים", "recurring"},
    {"more", P::none, u"עוד", "more"},
    {"itaconnect", P::none, u"חיבור לרשות המיסים", "itaconnect"},
    {"received", P::none, u"חשבוניות שהתקבלו", "expenses"},
    {"folder", P::none, u"תיקיית חשבוניות", "expenses"},
    {"nameform", P::text, u"שם העסק", "settings"},
    {"allocheck", P::none, u"בדיקת מספר הקצאה", "allocheck"},
    {"market", P::text, u"תוספים לעסק", nullptr},
    {"addon", P::text, u"תוסף", "market:all"},
    {"importer", P::none, u"מעבר מתוכנה אחרת", "importer"},
    {"payroll", P::none, u"שכר", "payroll"},
    {"payrollMonth", P::text, u"שכר", "payroll"},
    {"yearend", P::none, u"סיכום שנתי", "yearend"},
    {"books", P::none, u"הנהלת חשבונות", "books"},
    {"bookList", P::text, u"הנהלת חשבונות", "books"},
    {"bookLedger", P::text, u"כרטסת", "books"},
    {"bookEntry", P::text, u"פקודת יומן", "books"},
    {"bookNew", P::none, u"פקודת יומן חדשה", "books"},
    {"bookOpen", P::year, u"יתרות פתיחה", "books"},
    {"rentals", P::none, u"שוכרים", "rentals"},
    {"rental", P::text, u"שוכרים", "rentals"},
    {"rentalForm", P::text, u"", "rentals"},
    {"rentalBuilding", P::text, u"בניין", "rentals"},
    {"cases", P::none, u"תיקים", "cases"},
    {"lcase", P::text, u"תיקים", "cases"},
    {"caseForm", P::text, u"", "cases"},
    {"caseTrust", P::none, u"ספר פיקדונות", "cases"},
};

const CaseRow &row(K kind)
{
    // The enum value is the index: doc has value 3 and finds the fourth row. Nothing here compares
    // names, so a new case needs its row at the same position and KIND_COUNT raised with it.
    return CASES[int(kind)];
}

} // namespace

// Makes a text case hold an empty text rather than none. MScreen(Kind::client) thus equals
// MScreen::client with an empty id, which operator== would deny if text_ stayed unset.
MScreen::MScreen(Kind kind) : kind_(kind)
{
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

// Stores what it gets without comparing it with payload(kind). The factories below keep case and
// payload matched, and the constructor is private so that callers outside the class go through
// them.
MScreen::MScreen(Kind kind, std::optional<QString> text, QString month, int year)
    : kind_(kind), text_(std::move(text)), month_(std::move(month)), year_(year)
{
}

MScreen MScreen::doc(QString id) { return MScreen(Kind::doc, std::move(id)); }
MScreen MScreen::editor(std::optional<QString> docId) { return MScreen(Kind::editor, std::move(docId)); }
MScreen MScreen::wtype(std::optional<QString> clientId) { return MScreen(Kind::wtype, std::move(clientId)); }
// The id goes into text_, so id() returns it; this is the one factory that fills month_.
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
// The year travels alone: text_ stays unset and id() is empty.
MScreen MScreen::bookOpen(int year) { return MScreen(Kind::bookOpen, std::nullopt, QString(), year); }
MScreen MScreen::rental(QString id) { return MScreen(Kind::rental, std::move(id)); }
MScreen MScreen::rentalForm(QString id) { return MScreen(Kind::rentalForm, std::move(id)); }
MScreen MScreen::rentalBuilding(QString id) { return MScreen(Kind::rentalBuilding, std::move(id)); }
MScreen MScreen::lcase(QString id) { return MScreen(Kind::lcase, std::move(id)); }
MScreen MScreen::caseForm(QString id) { return MScreen(Kind::caseForm, std::move(id)); }

QString MScreen::caseName(Kind kind)
{
    return QString::fromLatin1(row(kind).name);
}

MScreen::Payload MScreen::payload(Kind kind)
{
    return row(kind).payload;
}

// The two form cases tell new from edit by the id: an empty one, which is also what the plain
// constructor gives, means new.
QString MScreen::title() const
{
    switch (kind_) {
    case Kind::rentalForm:
        return id().isEmpty() ? QStringLiteral(u"שוכר חדש") : QStringLiteral(u"עריכת השכירות");
    case Kind::caseForm:
        return id().isEmpty() ? QStringLiteral(u"תיק חדש") : QStringLiteral(u"עריכת התיק");
    default:
        return QString::fromUtf16(row(kind_).title);
    }
}

QString MScreen::navKey() const
{
    switch (kind_) {
    case Kind::reports:
        // Tests presence, not emptiness: an absent key gives "reports", while an empty text gives
        // "reports:" with the colon.
        return text_ ? QStringLiteral("reports:") + *text_ : QStringLiteral("reports");
    case Kind::market:
        // The category "all" yields "market:all", the same key that the addon row carries, so both
        // stand for one navigation item.
        return QStringLiteral("market:") + id();
    case Kind::search:
        // No side-navigation item has such a key, so nothing lights on a search page.
        return QStringLiteral("search(\"") + id() + QStringLiteral("\")");
    default:
        return QString::fromLatin1(row(kind_).navKey);
    }
}

// Hashes the case and the fields its payload uses. Since operator== compares these fields too,
// equal screens get equal hashes.
size_t qHash(const MScreen &screen, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(screen.kind()));
    switch (MScreen::payload(screen.kind())) {
    case MScreen::Payload::none:
        break;
    case MScreen::Payload::text:
        seed = combine(seed, screen.id());
        break;
    case MScreen::Payload::optionalText:
        // The 1 or 0 mixed in first keeps an absent text apart from an empty one, as operator==
        // does.
        if (screen.text()) {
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
