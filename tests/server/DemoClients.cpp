/*
 * Holds the demo's client lists in memory and answers the client and rental routes from them. The
 * first business has its own list, filled by install from the documents and a fixed table, with
 * statuses kept apart in a map; other businesses live in a hash, filled by seed, adopt or add,
 * with the status on the client. listOf and of hide that split from the other methods. install has
 * to run before requests arrive, as it sets the service and documents the handlers use. Money
 * figures, statuses and late logos are laid over copies while a reply is built, so the stored
 * clients stay without them.
 */
#include "tests/server/DemoClients.h"

#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <algorithm>
#include <QSet>

namespace {

// Details that the documents lack, matched by id in install. An entry has an effect only when a
// document names that client, and a client without an entry gets no address and no logo state.
struct ClientFacts
{
    const char *id;
    const char16_t *city;
    qint64 logo;        // the logo's revision; 0: none
    const char *state;  // logo state
};

// The logos the home screen's part of the demo serves, and the two still looked for.
const ClientFacts FACTS[] = {
    {"c-demo-1", u"תל אביב", 2, "auto"},   {"c-demo-2", u"חיפה", 0, "none"},
    {"c-demo-3", u"ירושלים", 1, "auto"},   {"c-demo-4", u"רמת גן", 3, "manual"},
    {"c-demo-5", u"באר שבע", 0, "notfound"}, {"c-demo-6", u"נתניה", 0, "pending"},
    {"c-demo-7", u"חולון", 0, "skip"},     {"c-demo-8", u"תל אביב", 0, "none"},
    {"c-demo-9", u"הרצליה", 0, "pending"}, {"c-demo-10", u"פתח תקווה", 0, "none"},
    {"c-demo-11", u"Tel Aviv", 0, "none"}, {"c-demo-12", u"מודיעין", 0, "none"},
};

// Clients without documents: two the business stopped working with, one abroad.
struct Extra
{
    const char *id;
    const char16_t *name;
    const char16_t *city;
    // Empty means active. install copies it to the status map, where readers skip empty values.
    const char *status;
    const char *country;
    const char *currency;
};

const Extra EXTRAS[] = {
    {"c-demo-13", u"ברק שירותי ניקיון", u"אשדוד", "archived", "IL", "ILS"},
    {"c-demo-14", u"Globex GmbH", u"Berlin", "", "DE", "EUR"},
    {"c-demo-15", u"נגריית העמק", u"עפולה", "archived", "IL", "ILS"},
};

// The logo found later: the green one of the home screen's demo.
const char *const LATE_LOGO =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAZ0lEQVR42u3X0Q0AEAxF0Q5lE0vakgGEoNo+8SS+7/miFXntpJLr7IZETTGncTVCG1ZBbse3EFbxZUQowDo+RXjFh4i/Ad7xDkEAAQSEA/gSQgDCv2NORDBDKcRYDrGYwKxmEMup5WnfEhkDlhxf5wAAAABJRU5ErkJggg==";

// Counts the first business's reads of the client list. Its third read is the first to show the
// pending logos settled, and lateLogo serves the picture from that same read on, so the list never
// announces a logo that cannot be fetched yet.
constexpr int LOGO_FOUND_ON_READ = 3;

ScriptedReply signedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
}

// Splits what follows the prefix: "/api/clients/c-demo-2/archive" gives "c-demo-2" and "archive".
// The prefix is removed by length alone, so the path has to start with it.
QStringList segmentsOf(const RecordedRequest &request, const char *prefix)
{
    return QString::fromUtf8(request.path().mid(qsizetype(qstrlen(prefix)))).split(u'/', Qt::SkipEmptyParts);
}

// A company ("בע״מ", "חברת …") and a public body (a city, an association) carry
// the registrar's number; anyone else is a person (a sole trader too), known by
// their identity number.
bool isCompany(const QString &name)
{
    // The abbreviation is looked for with the Hebrew mark and with a plain quote, as both are
    // typed. The space after the prefix keeps a longer word with the same first letters from
    // matching.
    return name.contains(u"בע״מ") || name.contains(u"בע\"מ") || name.startsWith(u"חברת ");
}

bool isPublicBody(const QString &name)
{
    return name.startsWith(u"עיריית ") || name.startsWith(u"עמותת ") || name.startsWith(u"מועצה ");
}

// A business's own spread of numbers, so that two businesses' clients do not share one.
qint64 businessSalt(const QString &business)
{
    // The remainder taken at each step keeps the value below 9973, so it cannot overflow however
    // long the id is. "ab" gives 97, then 97 * 31 + 98 = 3105. It depends on the characters alone
    // and so is the same in each run, unlike qHash with its random seed.
    qint64 salt = 0;
    for (QChar c : business)
        salt = (salt * 31 + c.unicode()) % 9973;
    return salt;
}

} // namespace

// Appends a check digit to eight digits, padded with zeros on the left. Every second digit is
// doubled, and a result above 9 loses 9, which equals adding its two digits. For 51400791 the
// parts are 5, 2, 4, 0, 0, 5, 9 and 2, the sum is 27 and the number becomes 514007913.
QString DemoClients::taxNumber(qint64 eight)
{
    const QString digits = QStringLiteral("%1").arg(eight % 100000000, 8, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        const int d = digits.at(i).digitValue() * (i % 2 ? 2 : 1);
        sum += d > 9 ? d - 9 : d;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten, so that
    // exactly one digit is added.
    return digits + QString::number((10 - sum % 10) % 10);
}

// A public body counts as a company here. A name that matches neither, an empty one included, is
// an individual.
QString DemoClients::kindOf(const QString &name)
{
    return isCompany(name) || isPublicBody(name) ? QStringLiteral("company") : QStringLiteral("individual");
}

// Builds the first business's list, then registers the routes. The service, the documents and this
// object are held by address and have to outlive the server's use of the handlers.
void DemoClients::install(TestServer &server, const DemoService &service, const DemoDocs &docs)
{
    demo = &service;
    this->docs = &docs;
    QSet<QString> seen;
    int n = 0;
    for (const QJsonObject &d : docs.documents()) {
        const QString id = d.value("clientId").toString();
        // A client appears once, under the name in the first document that has its id, and is
        // numbered in the order the documents bring it. Documents without a client are passed
        // over.
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        ++n;
        // The details are computed from n, so they are the same in each run. For n = 1 the tax
        // number comes from 514007919 / 10 = 51400791, which drops a digit to make room for the
        // check digit, and the phone is 052-1037111.
        QJsonObject c{{"id", id},
                      {"number", n},
                      {"name", d.value("clientName").toString()},
                      {"kind", "company"},
                      {"taxId", taxNumber((514000000 + n * 7919) / 10)},
                      {"phone", QStringLiteral("05%1-%2").arg(n % 9 + 1).arg(1000000 + n * 37111)},
                      {"email", QStringLiteral("office%1@example.co.il").arg(n)},
                      {"currency", "ILS"}};
        for (const ClientFacts &f : FACTS) {
            if (id == QLatin1String(f.id)) {
                c.insert("address", QJsonObject{{"city", QString::fromUtf16(f.city)}, {"country", "IL"}});
                c.insert("logo", f.logo);
                c.insert("logoState", f.state);
            }
        }
        // Replaces the generated address set above, so it has to come after the object is built
        // and before the list takes its copy.
        if (id == u"c-demo-1")
            c.insert("email", "client@example.com");
        list.append(c);
    }
    // The numbering goes on from the clients found in the documents, so numbers stay unique within
    // the list.
    for (const Extra &e : EXTRAS) {
        ++n;
        list.append(QJsonObject{{"id", e.id},
                                {"number", n},
                                {"name", QString::fromUtf16(e.name)},
                                {"kind", "company"},
                                {"taxId", taxNumber((514000000 + n * 7919) / 10)},
                                {"email", QStringLiteral("hello%1@example.com").arg(n)},
                                {"address", QJsonObject{{"city", QString::fromUtf16(e.city)}, {"country", e.country}}},
                                {"currency", e.currency},
                                {"logoState", "none"}});
        status.insert(QString::fromLatin1(e.id), QString::fromLatin1(e.status));
    }

    server.on("GET", "/api/clients", [this](const RecordedRequest &r) { return clients(r); });
    server.also("POST", "/api/clients/*", [this](const RecordedRequest &r) { return clientState(r); });
    server.also("GET", "/api/clients/*", [this](const RecordedRequest &r) { return lateLogo(r); });
    server.on("GET", "/api/rentals", [this](const RecordedRequest &r) { return rentals(r); });
    server.on("POST", "/api/rentals", [this](const RecordedRequest &r) { return makeTenant(r); });
    server.on("DELETE", "/api/rentals/drafts/*", [this](const RecordedRequest &r) { return deleteDraft(r); });
}

QJsonObject DemoClients::add(QJsonObject client)
{
    return add(QString::fromLatin1(DemoService::FIRST_BUSINESS), std::move(client));
}

// Gives the client the next number after the highest in use, and an id made from it: with 15 as
// the highest, the new one is number 16 and "c-new-16". Ids are counted per business, so two
// businesses can both have a "c-new-3". The returned copy carries the id, which an import keeps
// for its undo.
QJsonObject DemoClients::add(const QString &business, QJsonObject client)
{
    QList<QJsonObject> &into = listOf(business);
    qint64 top = 0;
    for (const QJsonObject &c : into)
        top = std::max<qint64>(top, c.value("number").toInteger());
    const QString id = QStringLiteral("c-new-%1").arg(top + 1);
    // An id or number the caller sent is overwritten, and a status is dropped, so that an added
    // client starts active.
    client.insert("id", id);
    client.insert("number", top + 1);
    client.remove("status");
    if (!client.contains("logoState"))
        client.insert("logoState", "none");
    into.append(client);
    return client;
}

std::optional<QJsonObject> DemoClients::byTaxId(const QString &taxId) const
{
    return byTaxId(QString::fromLatin1(DemoService::FIRST_BUSINESS), taxId);
}

// Compares the exact text and returns the first match. An empty tax id also matches a client that
// has none, so callers should ask with a number.
std::optional<QJsonObject> DemoClients::byTaxId(const QString &business, const QString &taxId) const
{
    for (const QJsonObject &c : of(business)) {
        if (c.value("taxId").toString() == taxId)
            return c;
    }
    return std::nullopt;
}

std::optional<QJsonObject> DemoClients::byId(const QString &id) const
{
    return byId(QString::fromLatin1(DemoService::FIRST_BUSINESS), id);
}

// Returns a copy, so changes to it do not reach the list; those go through update. For the first
// business the status is not on it, which is what asRead adds.
std::optional<QJsonObject> DemoClients::byId(const QString &business, const QString &id) const
{
    for (const QJsonObject &c : of(business)) {
        if (c.value("id").toString() == id)
            return c;
    }
    return std::nullopt;
}

std::optional<QJsonObject> DemoClients::asRead(const QString &business, const QString &id) const
{
    std::optional<QJsonObject> c = byId(business, id);
    if (c && business == QLatin1String(DemoService::FIRST_BUSINESS)) {
        if (const QString s = status.value(id); !s.isEmpty())
            c->insert("status", s);
    }
    return c;
}

bool DemoClients::update(const QString &id, const QJsonObject &values)
{
    return update(QString::fromLatin1(DemoService::FIRST_BUSINESS), id, values);
}

// Merges the given values into the client and leaves its other fields alone. Returns false only
// when the business has no client of that id.
bool DemoClients::update(const QString &business, const QString &id, const QJsonObject &values)
{
    for (QJsonObject &c : listOf(business)) {
        if (c.value("id").toString() != id)
            continue;
        const QString before = c.value("name").toString();
        for (auto it = values.begin(); it != values.end(); ++it) {
            // The id and number identify the client elsewhere and the status is changed by
            // clientState, so these keys are skipped silently.
            if (it.key() != u"id" && it.key() != u"number" && it.key() != u"status")
                c.insert(it.key(), it.value());
        }
        const QString after = c.value("name").toString();
        // The names are compared once the values are in, so saving the same name, or values
        // without a name, does not set off the callback.
        if (after != before && renamed)
            renamed(business, id, after);
        return true;
    }
    return false;
}

// Puts the given clients at the front of the business's list, numbered from 1, and fills in what
// they lack. A kind, tax id, currency or logo state already given is kept.
void DemoClients::seed(const QString &business, const QList<QJsonObject> &clients)
{
    QList<QJsonObject> &into = listOf(business);
    const qint64 salt = businessSalt(business);
    qint64 n = 0;
    QList<QJsonObject> seeded;
    for (QJsonObject c : clients) {
        ++n;
        c.insert("number", n);
        const QString name = c.value("name").toString();
        const bool company = isCompany(name) || isPublicBody(name);
        if (!c.contains("kind"))
            c.insert("kind", company ? "company" : "individual");
        if (c.value("taxId").toString().isEmpty()) {
            // A company's number starts 51 and a public body's 50; a person's 2 to 4.
            const qint64 serial = (salt * 7 + n * 104729) % 1000000;
            // The public body is tested first because company is true for it as well. For salt
            // 3105 and n = 1 the serial is 126464, so a company gets 51126464, and with its check
            // digit 511264640; a person gets 23061742 and then 230617425.
            const qint64 eight = isPublicBody(name) ? 50000000 + serial
                                 : company          ? 51000000 + serial
                                                    : 20000000 + (salt * 13 + n * 3021377) % 30000000;
            c.insert("taxId", taxNumber(eight));
        }
        // Only "archived" is kept as a status. An active client is one without the field.
        if (c.value("status").toString() != u"archived")
            c.remove("status");
        if (!c.contains("currency"))
            c.insert("currency", "ILS");
        if (!c.contains("logoState"))
            c.insert("logoState", "none");
        seeded.append(c);
    }
    // What an import brought before comes after the seeded clients, numbered after them.
    for (QJsonObject c : into) {
        // The id stays as it was, so an import's undo still finds its clients after they are
        // renumbered. With five seeded clients, "c-new-1" becomes number 6.
        c.insert("number", ++n);
        seeded.append(c);
    }
    // Assigned at the end, since the loop above still reads the old list.
    into = seeded;
}

// Replaces the row's client name with the current one, so a renamed client shows its new name. A
// row whose client is unknown keeps the name it came with.
QJsonObject DemoClients::named(const QString &business, QJsonObject row) const
{
    if (const auto client = byId(business, row.value("clientId").toString()))
        row.insert("clientName", client->value("name"));
    return row;
}

// The list itself, for changing it. A business not seen before gets an empty list, and that
// insertion may invalidate references taken earlier to other businesses' lists.
QList<QJsonObject> &DemoClients::listOf(const QString &business)
{
    return business == QLatin1String(DemoService::FIRST_BUSINESS) ? list : elsewhere[business];
}

// A copy for reading. An unknown business gives an empty list and no entry is created.
QList<QJsonObject> DemoClients::of(const QString &business) const
{
    return business == QLatin1String(DemoService::FIRST_BUSINESS) ? list : elsewhere.value(business);
}

// Appends clients with the ids they bring, unlike add, and numbers them on from the highest: after
// 15, two clients become 16 and 17.
void DemoClients::adopt(const QString &business, const QList<QJsonObject> &clients)
{
    QList<QJsonObject> &into = listOf(business);
    qint64 top = 0;
    for (const QJsonObject &c : into)
        top = std::max<qint64>(top, c.value("number").toInteger());
    for (QJsonObject c : clients) {
        c.insert("number", ++top);
        into.append(c);
    }
}

void DemoClients::forget(const QString &business, const QSet<QString> &ids)
{
    // Ids that are not in the list are ignored. The remaining clients keep their numbers, so
    // removing number 2 of three leaves 1 and 3.
    listOf(business).removeIf([&ids](const QJsonObject &c) { return ids.contains(c.value("id").toString()); });
    // The first business keeps its clients' status apart: a later client given one of
    // these ids starts active.
    if (business == QLatin1String(DemoService::FIRST_BUSINESS))
        for (const QString &id : ids)
            status.remove(id);
}

bool DemoClients::firstBusiness(const RecordedRequest &request) const
{
    // An empty optional is not equal to any value, so a request without a business gives false.
    return demo->businessOf(request) == QLatin1String(DemoService::FIRST_BUSINESS);
}

ScriptedReply DemoClients::clients(const RecordedRequest &request)
{
    if (!demo->businessOf(request))
        return signedOut();
    QJsonArray out;
    const QString business = *demo->businessOf(request);
    // What each client owes, and that less the money its receipts took and applied to
    // no document, as its documents have it.
    const QHash<QString, QJsonObject> figures = docs->figuresByClient(business);
    // Zero figures for a client that no document mentions, so that each client in the reply has
    // the same fields.
    const QJsonObject none = DemoDocs::figuresOf(0, 0);
    if (firstBusiness(request)) {
        // Counted before the loop, so the third read itself already shows the settled logos. Other
        // businesses' reads do not count.
        ++reads;
        // Works on copies. The stored logo state stays "pending", and the change is laid over it
        // again on each later read.
        for (QJsonObject c : list) {
            const QString id = c.value("id").toString();
            if (const QString s = status.value(id); !s.isEmpty())
                c.insert("status", s);
            c = DemoDocs::withFigures(c, figures.value(id, none));
            if (c.value("logoState").toString() == u"pending" && reads >= LOGO_FOUND_ON_READ) {
                const bool found = id == u"c-demo-9";
                c.insert("logoState", found ? "auto" : "notfound");
                if (found)
                    c.insert("logo", 1);
            }
            out.append(c);
        }
    } else {
        for (const QJsonObject &c : elsewhere.value(business))
            out.append(DemoDocs::withFigures(c, figures.value(c.value("id").toString(), none)));
    }
    return ScriptedReply::json(200, QJsonObject{{"clients", out}});
}

// The path is checked before the session, so an unrelated path returns nothing even when signed
// out. Repeating an action that already holds succeeds and changes nothing.
std::optional<ScriptedReply> DemoClients::clientState(const RecordedRequest &request)
{
    const QStringList parts = segmentsOf(request, "/api/clients/");
    if (parts.size() != 2 || (parts[1] != u"archive" && parts[1] != u"activate"))
        return std::nullopt;
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return signedOut();
    if (!byId(*business, parts[0]))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הלקוח לא נמצא."));
    const bool archive = parts[1] == u"archive";
    if (firstBusiness(request)) {
        // Activating stores an empty status and does not remove the entry; the readers take both
        // as active.
        status.insert(parts[0], archive ? QStringLiteral("archived") : QString());
    } else {
        // Another business keeps the status on the client itself, as its list shows it.
        for (QJsonObject &c : listOf(*business)) {
            if (c.value("id").toString() != parts[0])
                continue;
            if (archive)
                c.insert("status", "archived");
            else
                c.remove("status");
        }
    }
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

// Returns nothing until the client list has been read often enough by the first business, and
// nothing for other clients or businesses.
std::optional<ScriptedReply> DemoClients::lateLogo(const RecordedRequest &request) const
{
    const QStringList parts = segmentsOf(request, "/api/clients/");
    if (parts.size() != 2 || parts[0] != u"c-demo-9" || parts[1] != u"logo" || reads < LOGO_FOUND_ON_READ ||
        !firstBusiness(request))
        return std::nullopt;
    return ScriptedReply::bytes(200, QByteArray::fromBase64(LATE_LOGO), "image/png");
}

ScriptedReply DemoClients::rentals(const RecordedRequest &request) const
{
    if (!demo->businessOf(request))
        return signedOut();
    if (demo->businessOf(request) == QLatin1String(DemoService::LANDLORD_BUSINESS)) {
        // The calls run from the inside out: the landlord's rentals come first, the cheques are
        // laid over them and the charges over that result.
        QJsonObject page = demo->rentalCharges().overlay(demo->tenantCheques().overlay(demoLandlordRentals(demoToday())));
        const QString landlord = QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
        for (const char *key : {"rentals", "drafts"}) {
            QJsonArray rows = page.value(QLatin1String(key)).toArray();
            // Names are refreshed after the overlays, so rows they put in get the client's current
            // name too.
            for (qsizetype k = 0; k < rows.size(); ++k)
                rows[k] = named(landlord, rows.at(k).toObject());
            page.insert(QLatin1String(key), rows);
        }
        // Comes last, so that the alerts get the page with its overlays and names in place.
        demoRentalsAlerts(page, demoToday());
        return ScriptedReply::json(200, page);
    }
    // A business whose rentals are kept elsewhere (tests/server/DemoBuildings.h) answers
    // there; any other has no lease and no draft: nothing to alert about.
    QJsonObject page{{"rentals", QJsonArray()}, {"drafts", QJsonArray()}};
    demoRentalsAlerts(page, demoToday());
    return ScriptedReply::json(200, page);
}

// Refuses each signed-in request as invalid and stores nothing; without a session the answer is
// 401.
ScriptedReply DemoClients::makeTenant(const RecordedRequest &request) const
{
    if (!demo->businessOf(request))
        return signedOut();
    return ScriptedReply::error(400, QStringLiteral("bad_request"), QStringLiteral("הבקשה אינה תקינה."));
}

// No draft is looked up: a signed-in request is told that the draft was not found, whatever its
// id.
ScriptedReply DemoClients::deleteDraft(const RecordedRequest &request) const
{
    if (!demo->businessOf(request))
        return signedOut();
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הטיוטה לא נמצאה."));
}
