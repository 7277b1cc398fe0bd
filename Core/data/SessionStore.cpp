/*
 * Maps the values remembered on this device onto two stores: secrets go to the SecretStore,
 * everything else to the user defaults under fixed or prefixed keys. The constructor first drops a
 * stored development address and the secrets of an earlier installation, so later reads do not
 * meet them. The two cookies are also cached here under one mutex, and an unsettled read is
 * repeated at the next call; other values go to their store each time. Composed keys must be built
 * alike by reader and writer.
 */
#include "Core/data/SessionStore.h"

#include "Core/Text.h"

#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

namespace {

const QString SERVER = QStringLiteral("server");
const QString INSTALLED = QStringLiteral("installed");
const QString MAKE_KEYRING = QStringLiteral("make_keyring");

// Pieces of a joined list that hold something besides white space, unchanged.
QStringList nonBlankPieces(const QString &text, QChar separator)
{
    // Splitting empty text yields one empty piece; the blank test turns that into an empty list,
    // so a missing preference does not read as one blank id. "a,,b" gives a and b.
    QStringList out;
    for (const QString &piece : text.split(separator))
        if (!isBlank(piece))
            out.append(piece);
    return out;
}

} // namespace

const QStringList SessionStore::RETIRED_SERVERS = {
    QStringLiteral("https://api.pelvo.co.il"),
    QStringLiteral("https://beta.pelvo.app"),
};
const QString SessionStore::DEV_HOST = QStringLiteral("pelvo.internal");
// These names must match the keys used by the accessors below. A secret left out of the list would
// survive the clearing that the constructor does for a new installation.
const QStringList SessionStore::SECRET_ITEMS = {
    QStringLiteral("session"),
    QStringLiteral("trust_cookie"),
    QStringLiteral("google_verifier"),
    QStringLiteral("invite_token"),
};

SessionStore::SessionStore(QString defaultServer, std::shared_ptr<SecretStore> secrets,
                           std::shared_ptr<UserDefaults> defaults)
    : defaultServer_(std::move(defaultServer)), secrets_(std::move(secrets)), prefs_(std::move(defaults))
{
    // A development address must never outlive a switch to a production build.
    if (defaultServer_.startsWith(QLatin1String("https://"))) {
        const auto stored = prefs_->text(SERVER);
        if (stored && stored->contains(DEV_HOST))
            prefs_->remove(SERVER);
    }
    // A new user-defaults store means a new installation: whatever an earlier one
    // left in the secret store must not sign this one in.
    if (!prefs_->contains(INSTALLED)) {
        for (const QString &item : SECRET_ITEMS)
            secrets_->set(item, std::nullopt);
        // Set after the removals, so a start that is cut short between them clears the items again
        // next time.
        prefs_->setFlag(INSTALLED, true);
    }
    // Before any sign-in writes: a desktop without a keyring is asked once.
    if (const auto make = makeKeyring())
        secrets_->answerKeyring(*make);
}

std::optional<bool> SessionStore::makeKeyring() const
{
    // Tells "not answered yet" from a stored "no", which flag() alone would both give as a plain
    // bool.
    if (!prefs_->contains(MAKE_KEYRING))
        return std::nullopt;
    return prefs_->flag(MAKE_KEYRING);
}

void SessionStore::setMakeKeyring(bool make)
{
    prefs_->setFlag(MAKE_KEYRING, make);
    secrets_->answerKeyring(make);
}

QString SessionStore::serverUrl() const
{
    // An ignored address is passed over, not removed. Retired addresses are compared as whole
    // strings, so one differing by a single character still counts as the user's choice.
    const auto stored = prefs_->text(SERVER);
    if (stored && !isBlank(*stored) && !RETIRED_SERVERS.contains(*stored))
        return *stored;
    return defaultServer_;
}

std::optional<QString> SessionStore::cookie()
{
    // Held over the read as well, so a setCookie() from another thread cannot fall between the
    // store's answer and the cache and be overwritten by the older value.
    QMutexLocker locker(&lock);
    if (!cookieLoaded) {
        // A keyring still being read (or locked) is asked again next time.
        const SecretStore::Read found = secrets_->read(QStringLiteral("session"));
        // A settled "no value" is cached like any other and not asked for again. An unsettled one
        // is returned this time but leaves cookieLoaded false.
        cookieCache = found.value;
        cookieLoaded = found.settled;
    }
    return cookieCache;
}

void SessionStore::setCookie(const std::optional<QString> &value)
{
    QMutexLocker locker(&lock);
    // The new value counts as loaded even if cookie() was never called, so a later read does not
    // go back to the store. One lock over both writes keeps cache and store in the same order when
    // two threads set the cookie.
    cookieCache = value;
    cookieLoaded = true;
    secrets_->set(QStringLiteral("session"), value);
}

std::optional<QString> SessionStore::trustCookie()
{
    QMutexLocker locker(&lock);
    if (!trustLoaded) {
        // Has its own loaded flag: one cookie may be settled while the other is still asked for.
        const SecretStore::Read found = secrets_->read(QStringLiteral("trust_cookie"));
        trustCache = found.value;
        trustLoaded = found.settled;
    }
    return trustCache;
}

void SessionStore::setTrustCookie(const std::optional<QString> &value)
{
    QMutexLocker locker(&lock);
    trustCache = value;
    trustLoaded = true;
    secrets_->set(QStringLiteral("trust_cookie"), value);
}

std::optional<QString> SessionStore::googleVerifier() const
{
    // Read from the store at each call with no copy kept here, so the cookie mutex is not needed.
    return secrets_->get(QStringLiteral("google_verifier"));
}

void SessionStore::setGoogleVerifier(const std::optional<QString> &value)
{
    secrets_->set(QStringLiteral("google_verifier"), value);
}

std::optional<QString> SessionStore::inviteToken() const
{
    return secrets_->get(QStringLiteral("invite_token"));
}

void SessionStore::setInviteToken(const std::optional<QString> &value)
{
    secrets_->set(QStringLiteral("invite_token"), value);
}

bool SessionStore::rememberDevice() const
{
    return prefs_->flag(QStringLiteral("remember_device"), true);
}

bool SessionStore::notifications() const
{
    return prefs_->flag(QStringLiteral("notifications"), true);
}

bool SessionStore::measureOff() const
{
    return prefs_->flag(QStringLiteral("measure_off"), false);
}

void SessionStore::setMeasureOff()
{
    prefs_->setFlag(QStringLiteral("measure_off"), true);
}

std::optional<QString> SessionStore::text(const QString &key) const
{
    return prefs_->text(key);
}

void SessionStore::setText(const QString &key, const std::optional<QString> &value)
{
    // Nothing removes the key, while an empty string is stored as a value; text() can tell the two
    // apart.
    if (value)
        prefs_->setText(key, *value);
    else
        prefs_->remove(key);
}

std::optional<QString> SessionStore::cookieOrigin() const { return text(QStringLiteral("cookie_origin")); }
void SessionStore::setCookieOrigin(const std::optional<QString> &origin) { setText(QStringLiteral("cookie_origin"), origin); }

std::optional<QString> SessionStore::langChoice() const { return text(QStringLiteral("lang")); }
void SessionStore::setLang(const std::optional<QString> &lang) { setText(QStringLiteral("lang"), lang); }
std::optional<QString> SessionStore::langPick() const { return text(QStringLiteral("lang_pick")); }
void SessionStore::setLangPick(const std::optional<QString> &lang) { setText(QStringLiteral("lang_pick"), lang); }

QString SessionStore::theme() const
{
    return text(QStringLiteral("theme")).value_or(QStringLiteral("system"));
}

void SessionStore::setTheme(const QString &theme) { prefs_->setText(QStringLiteral("theme"), theme); }
std::optional<QString> SessionStore::guideCarry() const { return text(QStringLiteral("guide-carry")); }
void SessionStore::setGuideCarry(const std::optional<QString> &value) { setText(QStringLiteral("guide-carry"), value); }
std::optional<QString> SessionStore::email() const { return text(QStringLiteral("email")); }
void SessionStore::setEmail(const QString &email) { prefs_->setText(QStringLiteral("email"), email); }

QStringList SessionStore::recentClients() const
{
    return nonBlankPieces(text(QStringLiteral("recent_clients")).value_or(QString()), QLatin1Char(','));
}

void SessionStore::setRecentClients(const QStringList &ids)
{
    // Keeps the first six, so callers put the most recent first. The comma is the separator, so an
    // id must not contain one.
    prefs_->setText(QStringLiteral("recent_clients"), ids.mid(0, 6).join(QLatin1Char(',')));
}

void SessionStore::rememberClient(const QString &id)
{
    // Moves the id to the front without repeating it: with a,b,c stored, remembering c gives
    // c,a,b. When six others are stored, the last of them falls off in setRecentClients().
    QStringList list{id};
    for (const QString &other : recentClients())
        if (other != id)
            list.append(other);
    setRecentClients(list);
}

QStringList SessionStore::dismissedNotices() const
{
    // Joined by line breaks rather than commas, so an entry may itself contain a comma.
    return nonBlankPieces(text(QStringLiteral("notices_dismissed")).value_or(QString()), QLatin1Char('\n'));
}

QString SessionStore::clientFreqText(const QString &businessId) const
{
    return text(QStringLiteral("client_freq:") + businessId).value_or(QString());
}

void SessionStore::setClientFreqText(const QString &businessId, const QString &value)
{
    prefs_->setText(QStringLiteral("client_freq:") + businessId, value);
}

QStringList SessionStore::seen(const QString &prefix, const QString &businessId) const
{
    return prefs_->textList(prefix + businessId).value_or(QStringList());
}

void SessionStore::setSeen(const QString &prefix, const QString &businessId, const QStringList &ids)
{
    // Keeps the last 300: of 305 ids the first five are dropped. New ids must therefore be added
    // at the end, or they are the ones lost.
    prefs_->setTextList(prefix + businessId, ids.size() > 300 ? ids.mid(ids.size() - 300) : ids);
}

void SessionStore::setShopifySeen(const QString &b, const QStringList &ids) { setSeen(QStringLiteral("shopify_seen:"), b, ids); }
void SessionStore::setWixSeen(const QString &b, const QStringList &ids) { setSeen(QStringLiteral("wix_seen:"), b, ids); }
void SessionStore::setWooSeen(const QString &b, const QStringList &ids) { setSeen(QStringLiteral("woo_seen:"), b, ids); }
QStringList SessionStore::shopifySeen(const QString &b) const { return seen(QStringLiteral("shopify_seen:"), b); }
QStringList SessionStore::wixSeen(const QString &b) const { return seen(QStringLiteral("wix_seen:"), b); }
QStringList SessionStore::wooSeen(const QString &b) const { return seen(QStringLiteral("woo_seen:"), b); }

void SessionStore::setImportId(const QString &scope, const std::optional<QString> &id)
{
    setText(QStringLiteral("import:") + scope, id);
}

std::optional<QString> SessionStore::importId(const QString &scope) const
{
    return text(QStringLiteral("import:") + scope);
}

std::optional<QString> SessionStore::importAuto(const QString &scope) const
{
    // Shares the "import:" prefix with importId(), so a scope must not itself end in ":auto": the
    // id of scope "x:auto" would have the same key as the auto value of scope "x".
    return text(QStringLiteral("import:") + scope + QStringLiteral(":auto"));
}

void SessionStore::setImportAuto(const QString &scope, const std::optional<QString> &value)
{
    setText(QStringLiteral("import:") + scope + QStringLiteral(":auto"), value);
}

namespace {

const QString SCRATCH = QStringLiteral("scratch:");

QString scratchPart(const QString &text)
{
    // Encoding turns "/" inside a part into "%2F", so the only slashes in a key are the three
    // separators that scratchKey() adds. The result is plain ASCII, which Latin-1 holds without
    // loss.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString SessionStore::scratchKey(const QString &businessId, const QString &userId, const QString &docId) const
{
    // The server is the one in use at the time of the call, so changing it changes the keys.
    // Business "a/b", user "2" and draft "3" end the key with "/a%2Fb/2/3".
    return SCRATCH + scratchPart(serverUrl()) + u'/' + scratchPart(businessId) + u'/' + scratchPart(userId) + u'/'
           + scratchPart(docId);
}

QStringList SessionStore::scratchIds(const QString &businessId, const QString &userId) const
{
    // An empty draft id leaves a key ending in "/", which serves as the prefix. That last slash
    // keeps user "1" from also matching the keys of user "12".
    const QString owner = scratchKey(businessId, userId, QString());
    QStringList ids;
    // What follows the prefix is the encoded draft id; decoding it undoes scratchPart().
    for (const QString &key : prefs_->keysWithPrefix(owner))
        ids.append(QUrl::fromPercentEncoding(key.mid(owner.size()).toLatin1()));
    return ids;
}

void SessionStore::dropUnownedScratch()
{
    for (const QString &key : prefs_->keysWithPrefix(SCRATCH)) {
        // Three slashes after the prefix mark a key with an owner. "scratch:17" has none and is
        // removed; a key ending in "/7/4/17" after its encoded server has three and stays.
        if (key.mid(SCRATCH.size()).count(u'/') != 3)
            prefs_->remove(key);
    }
}

void SessionStore::clearNavStates()
{
    for (const QString &key : prefs_->keysWithPrefix(QStringLiteral("nav:")))
        prefs_->remove(key);
}

QString SessionStore::catalogRound() const
{
    const QString value = text(QStringLiteral("catalog_round")).value_or(QString());
    // Only these four texts are accepted; a missing value or any other reads as "90", and the
    // stored text is left as it is.
    static const QStringList allowed = {QStringLiteral("none"), QStringLiteral("10"),
                                        QStringLiteral("90"), QStringLiteral("1")};
    return allowed.contains(value) ? value : QStringLiteral("90");
}

int SessionStore::catalogPct() const
{
    const QString key = QStringLiteral("catalog_pct");
    // Tells an unset percentage, which gives 30, from a stored 0, which stays 0.
    if (!prefs_->contains(key))
        return 30;
    // Clamped as a 64-bit number before it is narrowed, so a huge stored value becomes 100 instead
    // of being cut to some other int; -5 becomes 0.
    return int(std::clamp<qint64>(prefs_->integer(key), 0, 100));
}
