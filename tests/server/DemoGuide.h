#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

class DemoService;
class TestServer;
struct RecordedRequest;

// The demo's answers to the first-document guide and the home's sample switch (the
// client it makes is the business's own, DemoClientCard's): a document's share text and its PDF warm-up (the first number of a document type is DemoDesign's), the example switched off or on ("/api/business/sample") and the
// business's legal details ("/api/business", "/api/business/setup"), where a tax
// number of another demo business is refused as "taxid_taken". Changes live in
// memory for the server's run, per business.
//
// Installed after the demo's other parts; its answers under routes they share are
// asked first and fall through to theirs for what is not the guide's.
class DemoGuide
{
public:
    explicit DemoGuide(const DemoService &demo);

    void install(TestServer &server);

    // The tax numbers of the demo businesses (another business's is taken).
    static bool taxTaken(const QString &business, const QString &taxId);
    // The new demo business waits for its owner to accept the terms, until its
    // details are set up with them accepted.
    bool termsPending(const QString &business) const;
    // The business's consent with the tax authority, the one record every answer that
    // shows the connection reads (the connection page, the check, the catalogue and so
    // the allocation numbers): the first business connected with its consent about to
    // expire, the second's expired, the others never connected. "/api/ita/connect"
    // only hands out the consent page, the demo's own "/demo-ita/consent" on the same
    // server, whose buttons go to the return page; the consent completes, for a year,
    // when the browser comes back to "/api/ita/callback" without an error; a
    // disconnect leaves it on file but not connected.
    QJsonObject itaConsent(const QString &business) const;
    bool itaConnected(const RecordedRequest &request) const;
    bool consented(const QString &business) const { return connected.contains(business); }
    void setItaConnected(const QString &business, bool on)
    {
        if (on) {
            connected.insert(business);
            revoked.remove(business);
        } else {
            connected.remove(business);
            revoked.insert(business);
        }
    }
    // The business record with this run's changes, and a change made elsewhere
    // (the settings pages' writes).
    QJsonObject businessNow(const RecordedRequest &request) const { return record(request); }
    void changeBusiness(const QString &business, const QJsonObject &fields)
    {
        QJsonObject &changed = changes[business];
        for (auto it = fields.begin(); it != fields.end(); ++it)
            changed.insert(it.key(), it.value());
    }

private:
    std::optional<ScriptedReply> documentAction(const RecordedRequest &request);
    std::optional<ScriptedReply> business(const RecordedRequest &request);
    ScriptedReply updateBusiness(const RecordedRequest &request);
    ScriptedReply setupBusiness(const RecordedRequest &request);
    ScriptedReply sample(const RecordedRequest &request);
    ScriptedReply itaConnect(const RecordedRequest &request);
    ScriptedReply itaCallback(const RecordedRequest &request);
    static ScriptedReply consentPage();

    std::optional<QString> businessOf(const RecordedRequest &request) const;
    // The business record with this run's changes.
    QJsonObject record(const RecordedRequest &request) const;

    const DemoService &demo;
    QHash<QString, QJsonObject> changes;                 // business → changed fields
    QSet<QString> accepted;                              // businesses whose terms were accepted
    QSet<QString> connected;                             // businesses connected to the tax authority
    QSet<QString> asked;                                 // consent pages handed out, not come back yet
    QSet<QString> revoked;                               // disconnected in this run
};
