#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ClientFrequency.h"
#include "Core/data/SecretStore.h"
#include "Core/UserDefaults.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the program remembers on this device between launches: the server address,
// the session and device-trust cookies (in the secret store), two short-lived
// sign-in values, and the preferences and per-business marks kept in the
// user-defaults store. Every key below is read and written only through here.
class SessionStore
{
public:
    // Server addresses that are no longer in service; a stored one is ignored.
    static const QStringList RETIRED_SERVERS;
    // The host name of the developers' private network: a stored address on it
    // is dropped when the built-in address is a production (https) one.
    static const QString DEV_HOST;

    SessionStore(QString defaultServer, std::shared_ptr<SecretStore> secrets,
                 std::shared_ptr<UserDefaults> defaults);

    // The secret items kept here, which start-up reads ahead (BackgroundSecretStore).
    static const QStringList SECRET_ITEMS;

    QString defaultServer() const { return defaultServer_; }
    SecretStore &secrets() const { return *secrets_; }
    UserDefaults &prefs() const { return *prefs_; }

    QString serverUrl() const;

    // The cookie pairs ("name=value"), exactly as the server set them.
    std::optional<QString> cookie();
    void setCookie(const std::optional<QString> &value);
    std::optional<QString> trustCookie();
    void setTrustCookie(const std::optional<QString> &value);
    // The origin ("https://host:443") of the server that set the two cookies,
    // which they are sent to alone. Not a secret: kept in the user defaults.
    std::optional<QString> cookieOrigin() const;
    void setCookieOrigin(const std::optional<QString> &origin);

    // The browser sign-in verifier and a pending invitation token (secrets).
    std::optional<QString> googleVerifier() const;
    void setGoogleVerifier(const std::optional<QString> &value);
    std::optional<QString> inviteToken() const;
    void setInviteToken(const std::optional<QString> &value);

    // Whether to make a keyring on a desktop that has none (SecretStore.h): the
    // user's answer, kept across starts and handed to the secret store as this
    // store is made; nothing before the user answered.
    std::optional<bool> makeKeyring() const;
    void setMakeKeyring(bool make);

    bool rememberDevice() const;
    bool notifications() const;
    bool measureOff() const;
    void setMeasureOff();

    std::optional<QString> langChoice() const;
    void setLang(const std::optional<QString> &lang);
    std::optional<QString> langPick() const;
    void setLangPick(const std::optional<QString> &lang);
    QString theme() const;
    void setTheme(const QString &theme);
    std::optional<QString> guideCarry() const;
    void setGuideCarry(const std::optional<QString> &value);
    std::optional<QString> email() const;
    void setEmail(const QString &email);

    QStringList recentClients() const;
    void setRecentClients(const QStringList &ids);
    void rememberClient(const QString &id);

    QStringList dismissedNotices() const;

    // The client-use frequency table of a business, and its stored text form.
    FreqMap clientFreq(const QString &businessId) const { return decodeFreq(clientFreqText(businessId)); }
    QString clientFreqText(const QString &businessId) const;
    void setClientFreqText(const QString &businessId, const QString &text);

    void setShopifySeen(const QString &businessId, const QStringList &ids);
    void setWixSeen(const QString &businessId, const QStringList &ids);
    void setWooSeen(const QString &businessId, const QStringList &ids);
    QStringList shopifySeen(const QString &businessId) const;
    QStringList wixSeen(const QString &businessId) const;
    QStringList wooSeen(const QString &businessId) const;

    void setImportId(const QString &scope, const std::optional<QString> &id);
    std::optional<QString> importId(const QString &scope) const;
    std::optional<QString> importAuto(const QString &scope) const;
    void setImportAuto(const QString &scope, const std::optional<QString> &value);

    // The editor's scratch copy of a draft is kept per server, business, account
    // and draft (the key "scratch:" and the four, each percent-encoded, joined by
    // "/"): draft ids start again on another server, so a copy is never applied to
    // a draft of the same id elsewhere, in another business or of another account.
    QString scratchKey(const QString &businessId, const QString &userId, const QString &docId) const;
    // The drafts of this server, business and account with a copy here.
    QStringList scratchIds(const QString &businessId, const QString &userId) const;
    // Removes the copies kept under a draft's id alone, from before copies had an
    // owner: nothing tells which server, business or account they were of.
    void dropUnownedScratch();
    void clearNavStates();

    QString catalogRound() const;
    int catalogPct() const;

    // Optional text preferences by key: nothing removes the key.
    std::optional<QString> text(const QString &key) const;
    void setText(const QString &key, const std::optional<QString> &value);

private:
    QStringList seen(const QString &prefix, const QString &businessId) const;
    void setSeen(const QString &prefix, const QString &businessId, const QStringList &ids);

    const QString defaultServer_;
    const std::shared_ptr<SecretStore> secrets_;
    const std::shared_ptr<UserDefaults> prefs_;

    // The four cookie fields; held across the secret store's call, which answers
    // from memory (a keyring is behind BackgroundSecretStore).
    QMutex lock;
    std::optional<QString> cookieCache;
    bool cookieLoaded = false;
    std::optional<QString> trustCache;
    bool trustLoaded = false;
};
