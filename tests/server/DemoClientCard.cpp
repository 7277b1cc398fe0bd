/*
 * Answers the registry search and the requests that make, read and change a business's clients.
 * Each handler finds the asking business through DemoService and passes its id to DemoClients,
 * which holds the client values, so one business's request works on its own list. Open sums come
 * from the business's documents at each read; only the uploaded logo bytes are kept here. Several
 * handlers share a path pattern and return nothing for a request that is not theirs, which leaves
 * it to the others. install() must come before the first request, as the handlers use the pointers
 * it sets.
 */
#include "tests/server/DemoClientCard.h"

#include "tests/server/DemoClients.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// One company or association of the made-up registry. The Hebrew texts are UTF-16 literals that
// registry() turns into QString; `active` is what the reply's flag is taken from, not the wording
// of `status`.
struct Entry
{
    const char *number;
    const char16_t *name;
    const char *kind;
    const char16_t *status;
    bool active;
    const char16_t *address;
};

// Results come back in this order. Several names share a beginning on purpose of the search:
// "גלבוע" finds two entries, one active and one not.
const Entry ENTRIES[] = {
    {"515234565", u"אורן מערכות מידע בע״מ", "company", u"פעילה", true, u"הברזל 3, תל אביב"},
    {"516789013", u"אורן ושות׳ הנדסה בע״מ", "company", u"פעילה", true, u""},
    {"512554437", u"אורנים לוגיסטיקה בע״מ", "company", u"מחוקה", false, u"האשל 12, קיסריה"},
    {"580123453", u"עמותת אור לילדים", "amuta", u"פעילה", true, u"יפו 97, ירושלים"},
    {"513778894", u"גלבוע מזון בע״מ", "company", u"בפירוק", false, u"הנרקיס 4, עפולה"},
    {"514332212", u"גלבוע תיירות בע״מ", "company", u"פעילה", true, u""},
    {"514118785", u"נגריית העמק בע״מ", "company", u"פעילה", true, u"התעשייה 8, עפולה"},
};

// What follows "/api/clients/", cut at the slashes: "/api/clients/7/logo" gives "7" and "logo".
// Empty parts are dropped, so a trailing slash changes nothing, and the list may be empty: check
// its size before taking a part.
QStringList clientPath(const RecordedRequest &request)
{
    return QString::fromUtf8(request.path().mid(qsizetype(qstrlen("/api/clients/")))).split(u'/', Qt::SkipEmptyParts);
}

QString digitsOf(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out.append(c);
    }
    return out;
}

// Logos are kept per business: two businesses' clients may share an id.
QString logoKey(const QString &business, const QString &client)
{
    return business + u'/' + client;
}

} // namespace

// The service and the client list are kept by address and must outlive the handlers. Where two
// handlers share a method and pattern, as update() and putLogo() do, their path checks exclude
// each other, so a new subpath needs a check just as strict.
void DemoClientCard::install(TestServer &server, const DemoService &service, DemoClients &list)
{
    demo = &service;
    clients = &list;
    server.on("GET", "/api/registry", [this](const RecordedRequest &r) { return registry(r); });
    server.also("POST", "/api/clients", [this](const RecordedRequest &r) { return create(r); });
    server.also("PUT", "/api/clients/*", [this](const RecordedRequest &r) { return update(r); });
    server.also("GET", "/api/clients/*", [this](const RecordedRequest &r) { return statement(r); });
    server.also("POST", "/api/clients/*", [this](const RecordedRequest &r) { return sendStatement(r); });
    server.also("PUT", "/api/clients/*", [this](const RecordedRequest &r) { return putLogo(r); });
    server.also("DELETE", "/api/clients/*", [this](const RecordedRequest &r) { return dropLogo(r); });
    server.also("GET", "/api/clients/*", [this](const RecordedRequest &r) { return uploadedLogo(r); });
    import.install(server, service, list);
}

// Stores the uploaded bytes under business and client, then records the new revision on the
// client. The body is judged by its first four bytes; a refused one leaves the earlier logo in
// place.
std::optional<ScriptedReply> DemoClientCard::putLogo(const RecordedRequest &request)
{
    const QStringList parts = clientPath(request);
    const std::optional<QString> business = demo->businessOf(request);
    if (parts.size() != 2 || parts[1] != u"logo" || !business)
        return std::nullopt;
    const auto client = clients->byId(*business, parts[0]);
    if (!client)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הלקוח לא נמצא."));
    if (!request.body.startsWith("\x89PNG"))
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("הקובץ אינו תמונה."));
    logos.insert(logoKey(*business, parts[0]), request.body);
    // A client with no logo value, or one below zero, starts from 0: its first upload gets
    // revision 1, and one at revision 3 goes to 4.
    const qint64 rev = std::max<qint64>(client->value("logo").toInteger(), 0) + 1;
    clients->update(*business, parts[0], QJsonObject{{"logo", rev}, {"logoState", "manual"}, {"logoLight", false}});
    return ScriptedReply::json(200, QJsonObject{{"ok", true}, {"logo", rev}});
}

// Removing a logo that was never uploaded still answers ok. The revision returns to 0, so the next
// upload gets 1 again.
std::optional<ScriptedReply> DemoClientCard::dropLogo(const RecordedRequest &request)
{
    const QStringList parts = clientPath(request);
    const std::optional<QString> business = demo->businessOf(request);
    if (parts.size() != 2 || parts[1] != u"logo" || !business)
        return std::nullopt;
    if (!clients->byId(*business, parts[0]))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הלקוח לא נמצא."));
    logos.remove(logoKey(*business, parts[0]));
    clients->update(*business, parts[0], QJsonObject{{"logo", 0}, {"logoState", "none"}});
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

// Returns nothing, not a 404, when no logo was uploaded for this client, so that another handler
// of the pattern may answer.
std::optional<ScriptedReply> DemoClientCard::uploadedLogo(const RecordedRequest &request) const
{
    const QStringList parts = clientPath(request);
    const std::optional<QString> business = demo->businessOf(request);
    if (parts.size() != 2 || parts[1] != u"logo" || !business || !logos.contains(logoKey(*business, parts[0])))
        return std::nullopt;
    return ScriptedReply::bytes(200, logos.value(logoKey(*business, parts[0])), "image/png");
}

ScriptedReply DemoClientCard::registry(const RecordedRequest &request) const
{
    if (!demo->businessOf(request))
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    const QString q = request.queryItem(QStringLiteral("q")).trimmed();
    const QString digits = digitsOf(q);
    QJsonArray out;
    for (const Entry &e : ENTRIES) {
        const QString name = QString::fromUtf16(e.name);
        // A query of exactly nine digits and nothing else is compared with the number; the rest
        // search the names. "515234565" finds one entry, "51-5234565" is taken for a name and
        // finds none, and an empty query matches nothing.
        const bool hit = digits.size() == 9 && digits == q ? digits == QLatin1String(e.number)
                                                             : !q.isEmpty() && name.contains(q);
        if (!hit)
            continue;
        out.append(QJsonObject{{"number", e.number},
                               {"name", name},
                               {"kind", e.kind},
                               {"status", QString::fromUtf16(e.status)},
                               {"active", e.active},
                               {"address", QString::fromUtf16(e.address)}});
    }
    return ScriptedReply::json(200, QJsonObject{{"results", out}});
}

// An occasional client with a tax id the list already holds is not added again: the reply is 200
// with the listed client's id and name, against 201 for a new one. Without a tax id no such lookup
// is made.
std::optional<ScriptedReply> DemoClientCard::create(const RecordedRequest &request)
{
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
    QJsonObject client = request.json();
    if (client.value("name").toString().trimmed().isEmpty())
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("חסר שם לקוח."));
    const QString taxId = client.value("taxId").toString();
    if (client.value("occasional").toBool() && !taxId.isEmpty()) {
        if (const auto known = clients->byTaxId(*business, taxId))
            return ScriptedReply::json(200, QJsonObject{{"id", known->value("id")}, {"existing", known->value("name")}});
    }
    // These two keys belong to the request and are taken out so that they are not stored with the
    // client.
    client.remove("occasional");
    client.remove("rental");
    const QJsonObject made = clients->add(*business, client);
    return ScriptedReply::json(201, QJsonObject{{"id", made.value("id")}});
}

// Writes either the whole body or, under "notes", that single text, ignoring other keys; a body
// without it clears the notes. Other subpaths, such as "logo", and clients the list cannot update
// return nothing.
std::optional<ScriptedReply> DemoClientCard::update(const RecordedRequest &request)
{
    const std::optional<QString> business = demo->businessOf(request);
    if (!business)
        return std::nullopt;
    const QStringList parts =
        QString::fromUtf8(request.path().mid(qsizetype(qstrlen("/api/clients/")))).split(u'/', Qt::SkipEmptyParts);
    // The card's fields, or its notes alone; the notes show in the client's list and read.
    const bool notes = parts.size() == 2 && parts[1] == u"notes";
    const QJsonObject values =
        notes ? QJsonObject{{"notes", request.json().value("notes").toString()}} : request.json();
    if ((parts.size() != 1 && !notes) || !clients->update(*business, parts[0], values))
        return std::nullopt;
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}

// Serves two reads: the client alone, with its figures, and its statement of open documents. An
// unknown client gives nothing in the first case but a 404 in the second.
std::optional<ScriptedReply> DemoClientCard::statement(const RecordedRequest &request) const
{
    const QStringList parts = clientPath(request);
    const std::optional<QString> asking = demo->businessOf(request);
    if (!asking)
        return std::nullopt;
    // One client of the business's list, as a card reads it back, owing what its
    // documents say.
    if (parts.size() == 1) {
        auto one = clients->asRead(*asking, parts[0]);
        if (!one)
            return std::nullopt;
        // A client read by itself carries the figures its business's clients list gives it.
        const QJsonObject figures = demo->documents().clientFigures(*asking, parts[0]);
        return ScriptedReply::json(200, QJsonObject{{"client", DemoDocs::withFigures(*one, figures)}});
    }
    if (parts.size() != 2 || parts[1] != u"statement")
        return std::nullopt;
    const auto client = clients->byId(*asking, parts[0]);
    if (!client)
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הלקוח לא נמצא."));
    // The client's open invoices, oldest first, as its documents have them.
    const QString business = *asking;
    const QDate today = demoToday();
    QList<QJsonObject> open;
    // Settled documents are left out. prepend() reverses the order of documentsOf(), so the
    // oldest-first result depends on that list being newest first.
    for (const QJsonObject &d : demo->documents().documentsOf(business))
        if (d.value("clientId").toString() == parts[0] && DemoDocs::openOf(d) > 0)
            open.prepend(d);
    QJsonArray items;
    qint64 total = 0;
    for (const QJsonObject &d : open) {
        const qint64 owed = DemoDocs::openOf(d);
        // The total is in shekels, while each item below keeps its open sum in the document's own
        // currency, so with a dollar invoice the items do not add up to the total.
        total += DemoDocs::inShekels(d, owed);
        // Without a due date the issue date counts. A document due 10 days ago is 10 days late;
        // one due in 5 days gives -5, raised to 0, and an unreadable date also gives 0.
        const QDate due = QDate::fromString(d.value("dueDate").toString(d.value("issueDate").toString()), Qt::ISODate);
        const QString number = d.value("numberText").toString(QString::number(d.value("number").toInteger()));
        items.append(QJsonObject{{"id", d.value("id")},
                                 {"typeName", d.value("typeName")},
                                 {"number", number},
                                 {"date", d.value("issueDate")},
                                 {"dueDate", d.value("dueDate")},
                                 {"currency", d.value("currency").toString(QStringLiteral("ILS"))},
                                 {"open", demoAmount(owed)},
                                 {"daysLate", due.isValid() ? std::max<qint64>(0, due.daysTo(today)) : 0}});
    }
    return ScriptedReply::json(200, QJsonObject{{"clientName", client->value("name")},
                                                {"email", client->value("email")},
                                                {"phone", client->value("phone")},
                                                {"items", items},
                                                {"total", demoAmount(total)},
                                                {"payable", !items.isEmpty()}});
}

// Nothing is sent or recorded. "share" returns the caller's message with the statement's address
// added; every other channel is handled as mail and needs a recipient in "to".
std::optional<ScriptedReply> DemoClientCard::sendStatement(const RecordedRequest &request) const
{
    const QStringList parts = clientPath(request);
    const std::optional<QString> business = demo->businessOf(request);
    if (parts.size() != 2 || parts[1] != u"statement" || !business)
        return std::nullopt;
    const QJsonObject body = request.json();
    if (body.value("channel").toString() == u"share") {
        const QString text = body.value("message").toString() + QStringLiteral("\nמצב החשבון: https://pelvo.example/s/") + parts[0];
        return ScriptedReply::json(200, QJsonObject{{"ok", true}, {"text", text}});
    }
    if (body.value("to").toString().isEmpty())
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("חסרה כתובת מייל."));
    return ScriptedReply::json(200, QJsonObject{{"ok", true}});
}
