// The ways to sign in: password, demonstration account, mailed code, Google and
// Apple through the browser; and linking a Google account.
#include "Core/data/api/AccountApi.h"
#include "Core/ui/AppModel.h"

#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/auth/ProofKey.h"
#include "Core/ui/home/GuideStore.h"

#include <QUrlQuery>

namespace {

const QString SCHEME = QStringLiteral("mirul");
const QString HOST = QStringLiteral("auth");
const QString PENDING_ITEM = QString::fromLatin1(AppModel::PENDING_ITEM);
const QString APPLE_VERIFIER_ITEM = QString::fromLatin1(AppModel::APPLE_VERIFIER_ITEM);

const QString NO_BROWSER = QStringLiteral("אין דפדפן במכשיר");
const QString GOOGLE_CANCELLED = QStringLiteral("הכניסה עם Google בוטלה");
const QString GOOGLE_FAILED = QStringLiteral("הכניסה עם Google לא הושלמה");
const QString LINK_FAILED = QStringLiteral("החיבור ל-Google לא הושלם");
const QString LINK_DONE = QStringLiteral("חשבון ה-Google חובר. מעכשיו נכנסים איתו.");
const QString APPLE_CANCELLED = QStringLiteral("הכניסה עם Apple בוטלה");
const QString APPLE_FAILED = QStringLiteral("הכניסה עם Apple לא הושלמה");

// The value of the first query item of that name; nothing when absent.
std::optional<QString> firstItem(const QUrlQuery &query, const QString &name)
{
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

bool isAuthCallback(const std::optional<QUrl> &url)
{
    return url && url->isValid() && url->scheme() == SCHEME && url->host() == HOST;
}

struct Pending
{
    QString word;
    qint64 startedAt = 0;
    QString state;
};

std::optional<Pending> pendingOf(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(u' ');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    const qint64 at = parts[1].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Pending{parts[0], at, parts[2]};
}

} // namespace

// ---- Password, demonstration and code ----

void AppModel::acceptLogin(const QStringList &mfaMethods, bool mfaRequired)
{
    setSignInNote(std::nullopt);
    setMfaMethods(mfaMethods);
    if (mfaRequired)
        setPhase(Phase::mfa);
    else
        enter();
}

Task<void> AppModel::login(QString identifier, QString password, bool afterSignUp)
{
    Q_UNUSED(afterSignUp);
    const QString key = identifier.trimmed();
    auto signingIn = api.client<AccountApi>().login(key, password, false);
    const LoginAnswer answer = co_await std::move(signingIn);
    measure.event(QStringLiteral("login"), QStringLiteral("password"));
    store.setEmail(key);
    acceptLogin(answer.mfaMethods, answer.mfaRequired);
}

Task<void> AppModel::demoLogin(std::optional<QString> kind)
{
    auto signingIn = api.client<AccountApi>().demoLogin(kind);
    const LoginAnswer answer = co_await std::move(signingIn);
    measure.event(QStringLiteral("login"), QStringLiteral("demo"));
    acceptLogin(answer.mfaMethods, answer.mfaRequired);
}

Task<void> AppModel::codeVerify(QString email, QString code, std::optional<QString> carry)
{
    auto verifying = api.client<AccountApi>().codeVerify(email, code);
    const std::pair<LoginAnswer, bool> answer = co_await std::move(verifying);
    const bool created = answer.second;
    if (created) {
        measure.event(QStringLiteral("sign_up"), QStringLiteral("email"));
        newAccount_ = true;
    } else {
        measure.event(QStringLiteral("login"), QStringLiteral("code"));
    }
    store.setEmail(email.trimmed().toLower());
    setSignInNote(std::nullopt);
    setMfaMethods(answer.first.mfaMethods);
    setAnonWanted(false);
    if (carry)
        GuideStore::of(*this).handOver(*carry);
    if (answer.first.mfaRequired)
        setPhase(Phase::mfa);
    else
        enter();
}

Task<void> AppModel::checkDemo()
{
    bool demo = false;
    try {
        auto reading = api.client<AccountApi>().demoOffered();
        demo = co_await std::move(reading);
    } catch (...) {
        AppModelSupport::keepCancellation();
    }
    setDemoAvailable(demo);
}

// ---- Browser sign-in ----

Task<std::optional<QUrl>> AppModel::webAuth(QUrl url)
{
    // The platform ends the session an earlier call left open.
    return platform.webAuth(std::move(url), SCHEME);
}

std::optional<QUrl> AppModel::googleBrowserURL(const QString &platformWord)
{
    const ProofKey key = ProofKey::make();
    const QString state = ProofKey::randomToken();
    store.setGoogleVerifier(key.verifier);
    store.secrets().set(APPLE_VERIFIER_ITEM, std::nullopt); // its sign-in is no longer the pending one
    store.secrets().set(PENDING_ITEM, platformWord + u' ' + QString::number(nowMs()) + u' ' + state);
    const QString text = BrowserAddress::googleSignIn(store.serverUrl(), platformWord, key.challenge, state);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool AppModel::browserSignInPending() const
{
    const auto pending = pendingOf(store.secrets().get(PENDING_ITEM));
    if (!pending || pending->word != QLatin1String("app"))
        return false;
    const qint64 age = nowMs() - pending->startedAt;
    return age >= 0 && age <= BROWSER_SIGN_IN_MS;
}

void AppModel::forgetBrowserSignIn()
{
    store.setGoogleVerifier(std::nullopt);
    store.secrets().set(PENDING_ITEM, std::nullopt);
}

void AppModel::googleStart()
{
    const std::optional<QUrl> url = googleBrowserURL(QStringLiteral("app"));
    if (!url) {
        toast(NO_BROWSER);
        return;
    }
    const QUrl address = *url;
    spawn([this, address]() -> Task<void> {
        auto session = webAuth(address);
        const std::optional<QUrl> back = co_await std::move(session);
        if (!isAuthCallback(back))
            co_return;
        const QUrlQuery query(*back);
        googleReturn(firstItem(query, QStringLiteral("code")), firstItem(query, QStringLiteral("error")),
                     firstItem(query, QStringLiteral("state")));
    });
}

bool AppModel::authLink(const QUrl &link)
{
    if (!isAuthCallback(link))
        return false;
    const QUrlQuery query(link);
    const auto pending = pendingOf(store.secrets().get(PENDING_ITEM));
    if (pending && pending->word == QLatin1String("apple")) {
        // Checked again, in full, by the return itself.
        spawn([this, query] { return appleReturn(query); });
        return true;
    }
    if (!browserSignInPending())
        return false;
    googleReturn(firstItem(query, QStringLiteral("code")), firstItem(query, QStringLiteral("error")),
                 firstItem(query, QStringLiteral("state")));
    return true;
}

void AppModel::googleReturn(std::optional<QString> code, std::optional<QString> error,
                            std::optional<QString> state)
{
    // Only the return of a sign-in this program started, still pending, while the
    // sign-in screen shows: a link made elsewhere must not sign this device in.
    if (!browserSignInPending() || !(phase_ == Phase::signedOut))
        return;
    // A return without the state of the pending sign-in is not its return: any
    // local program can hand a link to this one.
    const auto pending = pendingOf(store.secrets().get(PENDING_ITEM));
    if (!state || !pending || *state != pending->state)
        return;
    const std::optional<QString> verifier = store.googleVerifier();
    // One use: whatever comes of this return, the sign-in it belongs to is over.
    forgetBrowserSignIn();
    if (code && !isBlank(*code) && verifier) {
        const Phase before = phase_;
        setPhase(Phase::entering);
        const QString c = *code;
        const QString v = *verifier;
        spawn([this, c, v, before] { return googleExchange(c, v, before); });
        return;
    }
    if (error)
        toast(GOOGLE_CANCELLED);
}

Task<void> AppModel::googleExchange(QString code, QString verifier, Phase before)
{
    auto exchanging = api.client<AccountApi>().googleExchange(code, verifier);
    auto finishing = browserLogin(std::move(exchanging), GOOGLE_FAILED, QStringLiteral("google"), before);
    co_await std::move(finishing);
}

// The end of a sign-in in the browser: the exchange of its code, then the
// second factor or the session's resolution; a failure goes back to the phase
// before it with a toast.
Task<void> AppModel::browserLogin(Task<LoginAnswer> exchanging, QString failed, QString via, Phase before)
{
    std::optional<LoginAnswer> answer;
    std::optional<QString> failure;
    try {
        answer = co_await std::move(exchanging);
    } catch (...) {
        AppModelSupport::keepCancellation();
        failure = userMessage(std::current_exception(), failed);
    }
    if (!answer) {
        setPhase(before);
        if (failure)
            toast(*failure);
        co_return;
    }
    measure.event(QStringLiteral("login"), via);
    if (answer->created)
        newAccount_ = true;
    setSignInNote(std::nullopt);
    setMfaMethods(answer->mfaMethods);
    if (answer->mfaRequired) {
        setPhase(Phase::mfa);
        co_return;
    }
    auto resolving = resolve();
    co_await std::move(resolving);
}

Task<std::optional<QString>> AppModel::googleLink()
{
    const std::optional<QUrl> url = googleBrowserURL(QStringLiteral("link"));
    if (!url)
        co_return NO_BROWSER;
    auto session = webAuth(*url);
    const std::optional<QUrl> back = co_await std::move(session);
    if (!isAuthCallback(back))
        co_return std::nullopt;
    const QUrlQuery query(*back);
    const std::optional<QString> link = firstItem(query, QStringLiteral("link"));
    const std::optional<QString> state = firstItem(query, QStringLiteral("state"));
    const auto pending = pendingOf(store.secrets().get(PENDING_ITEM));
    const std::optional<QString> verifier = store.googleVerifier();
    // The return belongs to this linking only while it is the pending one, still
    // fresh, carrying its state, and the user is signed in: a return without the
    // state may have been handed in by any local program.
    const bool ours = pending && pending->word == QLatin1String("link")
                      && nowMs() - pending->startedAt <= BROWSER_SIGN_IN_MS
                      && state && *state == pending->state && phase_ == Phase::ready;
    if (!ours)
        co_return std::nullopt;
    forgetBrowserSignIn();
    if (!link || isBlank(*link) || !verifier)
        co_return std::nullopt;

    const QString code = *link;
    const QString v = *verifier;
    std::optional<QString> failure;
    try {
        auto exchanging = grave([this, code, v] { return api.client<AccountApi>().googleLinkExchange(code, v); });
        co_await std::move(exchanging);
    } catch (...) {
        AppModelSupport::keepCancellation();
        // Nothing to show when the user gave up a prompt.
        failure = userMessage(std::current_exception(), LINK_FAILED).value_or(QString());
    }
    if (failure)
        co_return failure->isEmpty() ? std::nullopt : failure;

    try {
        auto reading = api.client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        setMe(fresh);
    } catch (...) {
        AppModelSupport::keepCancellation();
    }
    toast(LINK_DONE);
    co_return std::nullopt;
}

Task<void> AppModel::appleWebStart()
{
    const ProofKey key = ProofKey::make();
    const QString state = ProofKey::randomToken();
    const QString text = BrowserAddress::appleSignIn(store.serverUrl(), key.challenge, state);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        co_return;
    // Kept in the secret store, as Google's, so that a return reaching a restarted
    // program through its link handler still finds it; the Google items stay as
    // they are, but a Google page opened before is no longer the pending sign-in.
    store.secrets().set(APPLE_VERIFIER_ITEM, key.verifier);
    store.secrets().set(PENDING_ITEM, QStringLiteral("apple ") + QString::number(nowMs()) + u' ' + state);
    auto session = webAuth(url);
    const std::optional<QUrl> back = co_await std::move(session);
    if (!isAuthCallback(back))
        co_return;
    auto taking = appleReturn(QUrlQuery(*back));
    co_await std::move(taking);
}

Task<void> AppModel::appleReturn(QUrlQuery query)
{
    // Taken only as the answer to the pending Apple page, carrying its state, in
    // time, on the sign-in screen; its verifier is used once.
    const auto pending = pendingOf(store.secrets().get(PENDING_ITEM));
    const std::optional<QString> echoed = firstItem(query, QStringLiteral("state"));
    if (!pending || pending->word != QLatin1String("apple") || !echoed || *echoed != pending->state)
        co_return;
    const qint64 age = nowMs() - pending->startedAt;
    if (age < 0 || age > BROWSER_SIGN_IN_MS || !(phase_ == Phase::signedOut))
        co_return;
    const std::optional<QString> verifier = store.secrets().get(APPLE_VERIFIER_ITEM);
    store.secrets().set(APPLE_VERIFIER_ITEM, std::nullopt);
    store.secrets().set(PENDING_ITEM, std::nullopt);

    const std::optional<QString> value = firstItem(query, QStringLiteral("apple"));
    if (!value || isBlank(*value) || !verifier) {
        if (query.hasQueryItem(QStringLiteral("error")))
            toast(APPLE_CANCELLED);
        co_return;
    }
    const Phase before = phase_;
    setPhase(Phase::entering);
    auto exchanging = api.client<AccountApi>().appleExchange(*value, *verifier);
    auto finishing = browserLogin(std::move(exchanging), APPLE_FAILED, QStringLiteral("apple"), before);
    co_await std::move(finishing);
}
