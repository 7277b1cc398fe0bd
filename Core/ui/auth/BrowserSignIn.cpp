// Signing in through the browser, Google's and Apple's, and linking a Google
// account.
#include "Core/ui/auth/BrowserSignIn.h"

#include "Core/Text.h"
#include "Core/data/ApiCore.h"
#include "Core/data/ApiException.h"
#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/auth/ProofKey.h"

#include <QUrlQuery>

namespace {

const QString SCHEME = QStringLiteral("mirul");
const QString HOST = QStringLiteral("auth");
const QString PENDING_ITEM = QString::fromLatin1(BrowserSignIn::PENDING_ITEM);
const QString APPLE_VERIFIER_ITEM = QString::fromLatin1(BrowserSignIn::APPLE_VERIFIER_ITEM);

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

BrowserSignIn::BrowserSignIn(AppModel &app) : FeatureStore(app) {}

BrowserSignIn &BrowserSignIn::of(const AppModel &app)
{
    return AppStores::of(app).feature<BrowserSignIn>();
}

Task<std::optional<QUrl>> BrowserSignIn::webAuth(QUrl url)
{
    // The platform ends the session an earlier call left open.
    return app.appPlatform().webAuth(std::move(url), SCHEME);
}

std::optional<QUrl> BrowserSignIn::googleBrowserURL(const QString &platformWord)
{
    const ProofKey key = ProofKey::make();
    const QString state = ProofKey::randomToken();
    sessionOf(app).setGoogleVerifier(key.verifier);
    sessionOf(app).secrets().set(APPLE_VERIFIER_ITEM, std::nullopt); // its sign-in is no longer the pending one
    sessionOf(app).secrets().set(PENDING_ITEM, platformWord + u' ' + QString::number(app.nowMs()) + u' ' + state);
    const QString text = BrowserAddress::googleSignIn(sessionOf(app).serverUrl(), platformWord, key.challenge, state);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool BrowserSignIn::signInPending() const
{
    const auto pending = pendingOf(sessionOf(app).secrets().get(PENDING_ITEM));
    if (!pending || pending->word != QLatin1String("app"))
        return false;
    const qint64 age = app.nowMs() - pending->startedAt;
    return age >= 0 && age <= PENDING_MS;
}

void BrowserSignIn::forgetPending()
{
    sessionOf(app).setGoogleVerifier(std::nullopt);
    sessionOf(app).secrets().set(PENDING_ITEM, std::nullopt);
}

void BrowserSignIn::googleStart()
{
    const std::optional<QUrl> url = googleBrowserURL(QStringLiteral("app"));
    if (!url) {
        app.toast(NO_BROWSER);
        return;
    }
    const QUrl address = *url;
    tasks.start([this, address]() -> Task<void> {
        auto session = webAuth(address);
        const std::optional<QUrl> back = co_await std::move(session);
        if (!isAuthCallback(back))
            co_return;
        const QUrlQuery query(*back);
        googleReturn(firstItem(query, QStringLiteral("code")), firstItem(query, QStringLiteral("error")),
                     firstItem(query, QStringLiteral("state")));
    });
}

bool BrowserSignIn::authLink(const QUrl &link)
{
    if (!isAuthCallback(link))
        return false;
    const QUrlQuery query(link);
    const auto pending = pendingOf(sessionOf(app).secrets().get(PENDING_ITEM));
    if (pending && pending->word == QLatin1String("apple")) {
        // Checked again, in full, by the return itself.
        tasks.start([this, query] { return appleReturn(query); });
        return true;
    }
    if (!signInPending())
        return false;
    googleReturn(firstItem(query, QStringLiteral("code")), firstItem(query, QStringLiteral("error")),
                 firstItem(query, QStringLiteral("state")));
    return true;
}

void BrowserSignIn::googleReturn(std::optional<QString> code, std::optional<QString> error,
                            std::optional<QString> state)
{
    // Only the return of a sign-in this program started, still pending, while the
    // sign-in screen shows: a link made elsewhere must not sign this device in.
    if (!signInPending() || !(app.phase() == Phase::signedOut))
        return;
    // A return without the state of the pending sign-in is not its return: any
    // local program can hand a link to this one.
    const auto pending = pendingOf(sessionOf(app).secrets().get(PENDING_ITEM));
    if (!state || !pending || *state != pending->state)
        return;
    const std::optional<QString> verifier = sessionOf(app).googleVerifier();
    // One use: whatever comes of this return, the sign-in it belongs to is over.
    forgetPending();
    if (code && !isBlank(*code) && verifier) {
        const Phase before = app.phase();
        app.d->setPhase(Phase::entering);
        const QString c = *code;
        const QString v = *verifier;
        tasks.start([this, c, v, before] { return googleExchange(c, v, before); });
        return;
    }
    if (error)
        app.toast(GOOGLE_CANCELLED);
}

Task<void> BrowserSignIn::googleExchange(QString code, QString verifier, Phase before)
{
    auto exchanging = apiCoreOf(app).client<AccountApi>().googleExchange(code, verifier);
    auto finishing = browserLogin(std::move(exchanging), GOOGLE_FAILED, QStringLiteral("google"), before);
    co_await std::move(finishing);
}

// The end of a sign-in in the browser: the exchange of its code, then the
// second factor or the session's resolution; a failure goes back to the phase
// before it with a toast.
Task<void> BrowserSignIn::browserLogin(Task<LoginAnswer> exchanging, QString failed, QString via, Phase before)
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
        app.d->setPhase(before);
        if (failure)
            app.toast(*failure);
        co_return;
    }
    app.usage().event(QStringLiteral("login"), via);
    if (answer->created)
        app.d->newAccount_ = true;
    app.d->setSignInNote(std::nullopt);
    app.d->setMfaMethods(answer->mfaMethods);
    if (answer->mfaRequired) {
        app.d->setPhase(Phase::mfa);
        co_return;
    }
    auto resolving = app.resolve();
    co_await std::move(resolving);
}

Task<std::optional<QString>> BrowserSignIn::googleLink()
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
    const auto pending = pendingOf(sessionOf(app).secrets().get(PENDING_ITEM));
    const std::optional<QString> verifier = sessionOf(app).googleVerifier();
    // The return belongs to this linking only while it is the pending one, still
    // fresh, carrying its state, and the user is signed in: a return without the
    // state may have been handed in by any local program.
    const bool ours = pending && pending->word == QLatin1String("link")
                      && app.nowMs() - pending->startedAt <= PENDING_MS
                      && state && *state == pending->state && app.phase() == Phase::ready;
    if (!ours)
        co_return std::nullopt;
    forgetPending();
    if (!link || isBlank(*link) || !verifier)
        co_return std::nullopt;

    const QString code = *link;
    const QString v = *verifier;
    std::optional<QString> failure;
    try {
        auto exchanging = app.grave([this, code, v] { return apiCoreOf(app).client<AccountApi>().googleLinkExchange(code, v); });
        co_await std::move(exchanging);
    } catch (...) {
        AppModelSupport::keepCancellation();
        // Nothing to show when the user gave up a prompt.
        failure = userMessage(std::current_exception(), LINK_FAILED).value_or(QString());
    }
    if (failure)
        co_return failure->isEmpty() ? std::nullopt : failure;

    try {
        auto reading = apiCoreOf(app).client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        app.d->setMe(fresh);
    } catch (...) {
        AppModelSupport::keepCancellation();
    }
    app.toast(LINK_DONE);
    co_return std::nullopt;
}

Task<void> BrowserSignIn::appleWebStart()
{
    const ProofKey key = ProofKey::make();
    const QString state = ProofKey::randomToken();
    const QString text = BrowserAddress::appleSignIn(sessionOf(app).serverUrl(), key.challenge, state);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        co_return;
    // Kept in the secret store, as Google's, so that a return reaching a restarted
    // program through its link handler still finds it; the Google items stay as
    // they are, but a Google page opened before is no longer the pending sign-in.
    sessionOf(app).secrets().set(APPLE_VERIFIER_ITEM, key.verifier);
    sessionOf(app).secrets().set(PENDING_ITEM, QStringLiteral("apple ") + QString::number(app.nowMs()) + u' ' + state);
    auto session = webAuth(url);
    const std::optional<QUrl> back = co_await std::move(session);
    if (!isAuthCallback(back))
        co_return;
    auto taking = appleReturn(QUrlQuery(*back));
    co_await std::move(taking);
}

Task<void> BrowserSignIn::appleReturn(QUrlQuery query)
{
    // Taken only as the answer to the pending Apple page, carrying its state, in
    // time, on the sign-in screen; its verifier is used once.
    const auto pending = pendingOf(sessionOf(app).secrets().get(PENDING_ITEM));
    const std::optional<QString> echoed = firstItem(query, QStringLiteral("state"));
    if (!pending || pending->word != QLatin1String("apple") || !echoed || *echoed != pending->state)
        co_return;
    const qint64 age = app.nowMs() - pending->startedAt;
    if (age < 0 || age > PENDING_MS || !(app.phase() == Phase::signedOut))
        co_return;
    const std::optional<QString> verifier = sessionOf(app).secrets().get(APPLE_VERIFIER_ITEM);
    sessionOf(app).secrets().set(APPLE_VERIFIER_ITEM, std::nullopt);
    sessionOf(app).secrets().set(PENDING_ITEM, std::nullopt);

    const std::optional<QString> value = firstItem(query, QStringLiteral("apple"));
    if (!value || isBlank(*value) || !verifier) {
        if (query.hasQueryItem(QStringLiteral("error")))
            app.toast(APPLE_CANCELLED);
        co_return;
    }
    const Phase before = app.phase();
    app.d->setPhase(Phase::entering);
    auto exchanging = apiCoreOf(app).client<AccountApi>().appleExchange(*value, *verifier);
    auto finishing = browserLogin(std::move(exchanging), APPLE_FAILED, QStringLiteral("apple"), before);
    co_await std::move(finishing);
}
