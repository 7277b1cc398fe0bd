#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class TestServer;
struct RecordedRequest;

// The demo business's add-ons. API keys: one active, one expired, one revoked;
// creating hands out a new key once, revoking stamps the key. Shopify: one shop
// connected with recent orders (a document, a stuck one to retry, one waiting for
// payment, one without a document); retrying the stuck order issues its document.
// WooCommerce: nothing connected; connecting by address answers the store's https
// consent page and the store counts as connected at the next read. Wix: offered,
// to install. Automations: the Zapier and Make links and two connections, either
// removable. AI apps: Claude (the user's own, may issue documents) and ChatGPT
// (another user's), the connect address, and the guide's screenshots under
// "/site/" but one. The Drive backup starts connected for the first demo business (since
// the first of the month a year back) and not connected for the others (disconnecting
// shows the first that way too); connecting answers Google's https consent page and
// counts at the next read (with its folder, a sync, and a month's reports whose expense
// summary fails for want of room). While connected, every document the business issues
// is saved there, and so are the month before's income summary, expense summary and VAT
// report at the start of each month; "done" counts what was saved (the reports saved on
// request with them). Each business keeps its own.
class DemoAddons
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);
    // The ids and issue dates of a business's issued documents (cancelled ones with them).
    using IssuedOf = std::function<QList<std::pair<QString, QString>>(const QString &business)>;
    void setIssuedOf(IssuedOf of) { issuedOf = std::move(of); }
    // The rights of the request's user: API keys are made and revoked with "users.manage".
    using RightsOf = std::function<QStringList(const RecordedRequest &)>;
    void setRightsOf(RightsOf of) { rightsOf = std::move(of); }

private:
    struct Books
    {
        QList<QJsonObject> keys;
        QJsonObject shopify;
        QJsonObject woo;
        QJsonObject wix;
        QList<QJsonObject> zaps;
        QList<QJsonObject> ais;
        QString wooPending; // an address sent to connect, linked at the next read
        // The Drive backup: "off" until connected (then "pending", counted at the
        // next read), "on" once connected; a folder chosen in the picker.
        QString drive = QStringLiteral("off");
        bool folderPicked = false;
        // Since when it is connected, the documents issued before that (not saved), the
        // reports saved on request, and what was saved before it was last disconnected.
        QDate since;
        QSet<QString> unsaved;
        qint64 reportsSaved = 0;
        qint64 reportsFailed = 0; // saves the Drive refused, with the last one's words
        QString lastError;
        qint64 savedEarlier = 0;
    };

    Books &books(const QString &business);
    ScriptedReply keys(const RecordedRequest &r);
    ScriptedReply keyCreate(const RecordedRequest &r);
    ScriptedReply keyRevoke(const RecordedRequest &r);
    ScriptedReply store(const RecordedRequest &r, const QString &kind);
    ScriptedReply storeOptions(const RecordedRequest &r, const QString &kind);
    ScriptedReply storeUnlink(const RecordedRequest &r, const QString &kind);
    ScriptedReply retry(const RecordedRequest &r, const QString &kind);
    ScriptedReply wooConnect(const RecordedRequest &r);
    ScriptedReply zap(const RecordedRequest &r);
    ScriptedReply ai(const RecordedRequest &r);
    ScriptedReply aiIssue(const RecordedRequest &r);
    static ScriptedReply sitePicture(const RecordedRequest &r);
    std::optional<ScriptedReply> connectionRemove(const RecordedRequest &r);
    QJsonObject driveOf(const QString &business, Books &b);
    // What the Drive holds of the business's since it was first connected.
    qint64 savedOf(const QString &business, const Books &b) const;
    // Connects the Drive on a day: the documents issued so far stay unsaved (or, for a
    // connection the demo starts with, those dated before it).
    void connectFrom(const QString &business, Books &b, const QDate &since, bool issuedSoFar);
    // The state of one kind of store link (woo, wix or shopify).
    static QJsonObject &storeOf(Books &b, const QString &kind);
    ScriptedReply driveCall(const RecordedRequest &r);
    ScriptedReply driveReport(const RecordedRequest &r);

    BusinessOf businessOf;
    IssuedOf issuedOf;
    RightsOf rightsOf;
    QHash<QString, Books> byBusiness;
    int made = 0;
};
