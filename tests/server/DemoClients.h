#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class DemoDocs;
class DemoService;
class TestServer;
struct RecordedRequest;

// The demo business's clients: every client its documents name (in the order the
// documents first name them) with tax ids, phones, e-mails and cities, and a few
// more that have no documents: two inactive ones and one abroad. Two clients'
// logos are still being looked for and are found on the third read of the list.
// The clients' active switch changes the data:
//
//   GET    /api/clients                       all clients ("status" "archived" when inactive)
//   POST   /api/clients/<id>/archive|activate marks a client inactive or active again
//   GET    /api/rentals                       the landlord's seeded page (of another month
//                                              too); no leases for a business whose rentals
//                                              no other part keeps (tests/server/DemoBuildings.h)
//   POST   /api/rentals, DELETE /api/rentals/drafts/<id>
//                                              refused for such a business
//
// Every other business keeps its own list the same way: the law office's the
// clients its cases name, the landlord's its tenants and the few waiting for a
// lease (seed()), and any business the clients an import brought or the user
// made. Each list is the one every read of that business shows and every write
// changes: the list, one client, its card, its status and its logo. Handlers run on
// the server's thread.
class DemoClients
{
public:
    // Eight digits and their Israeli check digit: every second digit doubled, the
    // digits of the products summed, and the ninth making the sum a multiple of ten.
    static QString taxNumber(qint64 eight);
    // "company" for a company ("בע״מ", "חברת …") or a public body (a city, an
    // association), "individual" for anyone else: a person, a sole trader too.
    static QString kindOf(const QString &name);

    void install(TestServer &server, const DemoService &demo, const DemoDocs &docs);
    // Adds a client made elsewhere in the demo (the new-client sheet's part) to the
    // first business's list, giving it the next id and number; returns the stored client.
    QJsonObject add(QJsonObject client);
    // The first business's client with exactly this tax id, active or not.
    std::optional<QJsonObject> byTaxId(const QString &taxId) const;
    std::optional<QJsonObject> byId(const QString &id) const;
    // The first business's clients, active or not.
    QList<QJsonObject> all() const { return list; }
    // Writes a card's new values over the first business's client; false when unknown.
    bool update(const QString &id, const QJsonObject &values);
    // A business's clients as its list holds them: the first business's, or those an
    // import brought into another one (which otherwise starts with none here).
    QList<QJsonObject> of(const QString &business) const;
    // Adds an import's clients to a business's list, each numbered after the last;
    // and takes those of the ids out again, with what the list kept of them.
    void adopt(const QString &business, const QList<QJsonObject> &clients);
    void forget(const QString &business, const QSet<QString> &ids);

    // The clients a business starts with, in order: numbered from 1, each given the
    // kind and the tax number of what it is (a company's number, a person's identity
    // number, both with their check digit) unless it has one; "archived" is the only
    // status kept. Before any read of that business.
    void seed(const QString &business, const QList<QJsonObject> &clients);
    // The same over any business's list (the first business's too).
    std::optional<QJsonObject> byId(const QString &business, const QString &id) const;
    std::optional<QJsonObject> byTaxId(const QString &business, const QString &taxId) const;
    // The client as a read of it answers: byId with the status its list shows (the
    // first business keeps an archive's status apart from the client).
    std::optional<QJsonObject> asRead(const QString &business, const QString &id) const;
    QJsonObject add(const QString &business, QJsonObject client);
    bool update(const QString &business, const QString &id, const QJsonObject &values);
    // Told when a write gave a client another name, so that what shows the client's
    // name (a case, a lease) shows the new one.
    std::function<void(const QString &business, const QString &id, const QString &name)> renamed;
    // A row that names a client of the business (a lease, a lease draft) with the
    // client's name as the list holds it now; a client the list does not know keeps
    // the row's own.
    QJsonObject named(const QString &business, QJsonObject row) const;

private:
    ScriptedReply clients(const RecordedRequest &request);
    std::optional<ScriptedReply> clientState(const RecordedRequest &request);
    std::optional<ScriptedReply> lateLogo(const RecordedRequest &request) const;
    ScriptedReply rentals(const RecordedRequest &request) const;
    ScriptedReply makeTenant(const RecordedRequest &request) const;
    ScriptedReply deleteDraft(const RecordedRequest &request) const;
    bool firstBusiness(const RecordedRequest &request) const;
    QList<QJsonObject> &listOf(const QString &business);

    const DemoService *demo = nullptr;
    const DemoDocs *docs = nullptr;
    QList<QJsonObject> list;
    QHash<QString, QList<QJsonObject>> elsewhere; // other businesses' clients, each with its status
    QHash<QString, QString> status; // client id: "archived" or ""
    int reads = 0;
};
