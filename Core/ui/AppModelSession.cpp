// Session resolution at start, after a sign-in or a change of business, and the
// session's loss: an expired session, a removed business, a password demand.
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/MembersApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/AppChanges.h"

#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Http.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/ClientLogoCache.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString INVITE_INVALID_NOTE = QStringLiteral(
    "ההזמנה אינה בתוקף. ייתכן שבוטלה, שכבר התקבלה או שפג תוקפה. אפשר לבקש הזמנה חדשה.");
const QString EXPIRED_NOTE = QStringLiteral("תוקף הכניסה פג. יש להיכנס מחדש.");
const QString ACCESS_REMOVED_NOTE = QStringLiteral("הגישה לעסק הוסרה");

// How long the first session resolution waits for the keyring (an unlock prompt
// included) before it goes on without the stored session.
constexpr std::chrono::seconds SECRETS_WAIT{20};

} // namespace

// ---- Resolution ----

Task<void> AppModel::resolve(Unreached unreached)
{
    std::exception_ptr failure;
    try {
        auto steps = d->resolveSteps();
        co_await std::move(steps);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto failed = d->resolveFailed(failure, unreached);
        co_await std::move(failed);
    }
}

Task<void> AppModel::Fields::resolveSteps()
{
    // The keyring is read on a thread of its own and may be showing its unlock
    // prompt: the session waits for it a while, never blocking the window, then
    // goes on with what memory holds (signed out, when the wait ran out).
    auto reading = q.store.secrets().loaded(SECRETS_WAIT);
    co_await std::move(reading);
    if (!inviteToken_)
        setInviteToken(q.store.inviteToken()); // it may not have been read when the model was made
    if (!q.store.cookie()) {
        setPhase(Phase::signedOut);
        co_return;
    }

    // A flaky network gets two more tries, 1.5 s and 3 s apart.
    Me user;
    for (int attempt = 0;; ++attempt) {
        try {
            auto reading = q.api.client<AccountApi>().me();
            user = co_await std::move(reading);
            break;
        } catch (const ApiException &e) {
            const bool transient = e.code == ErrorCode::NETWORK || e.code == ErrorCode::TIMEOUT;
            if (!transient || attempt >= 2)
                throw;
        }
        co_await Async::sleep(std::chrono::milliseconds(1500LL << attempt));
    }

    setMe(user);
    setMfaMethods(user.mfaMethods);
    if (user.passwordWeak) {
        setPhase(Phase::weakPassword);
        co_return;
    }
    if (user.theme && *user.theme != theme_) {
        q.store.setTheme(*user.theme);
        setTheme(*user.theme);
    }
    q.syncLang(user);

    if (inviteToken_) {
        auto accepting = acceptInvite();
        if (co_await std::move(accepting)) {
            auto again = q.resolve();
            co_await std::move(again);
            co_return;
        }
    }

    if (!user.businessId.isEmpty()) {
        auto opening = stores_->business().open(user);
        co_await std::move(opening);
        readySteps(user);
        co_return;
    }

    auto listing = q.api.client<SettingsApi>().businesses();
    const QList<BusinessRef> list = co_await std::move(listing);
    setBusinesses(list);

    auto readingInactive = AppModelSupport::maybe(q.api.client<SettingsApi>().inactiveBusinesses());
    const QList<InactiveBusiness> inactive = (co_await std::move(readingInactive)).value_or(QList<InactiveBusiness>());
    setInactiveBusinesses(inactive);

    auto readingInvites = AppModelSupport::maybe(q.api.client<MembersApi>().myInvitations());
    const std::optional<QList<MyInvitation>> invitesRead = co_await std::move(readingInvites);
    const QList<MyInvitation> invites = invitesRead.value_or(QList<MyInvitation>());
    setInvitations(invites);

    if (list.size() == 1 && invites.isEmpty()) {
        auto selecting = q.api.client<SettingsApi>().selectBusiness(list.first().id);
        co_await std::move(selecting);
        auto again = q.resolve();
        co_await std::move(again);
        co_return;
    }
    if (list.isEmpty() && invites.isEmpty() && inactive.isEmpty() && invitesRead.has_value()) {
        auto starting = openStarter();
        if (co_await std::move(starting)) {
            auto again = q.resolve();
            co_await std::move(again);
            co_return;
        }
    }
    setPhase(Phase::pickBusiness);
}

Task<void> AppModel::Fields::resolveFailed(std::exception_ptr failure, Unreached unreached)
{
    QString code;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        code = e.code;
    } catch (...) {
        // No server answer, so no code: handled below as a failure without one.
    }
    if (q.closing)
        co_return;
    if (code == ErrorCode::MFA_REQUIRED) {
        setPhase(Phase::mfa);
    } else if (code == ErrorCode::PASSWORD_CHANGE_REQUIRED) {
        setPhase(Phase::weakPassword);
    } else if (code == ErrorCode::UNAUTHENTICATED) {
        setPhase(Phase::signedOut);
    } else if (code == ErrorCode::NO_BUSINESS) {
        QList<BusinessRef> list;
        try {
            auto reading = q.api.client<SettingsApi>().businesses();
            list = co_await std::move(reading);
        } catch (...) {
            // Without the list the picker shows none; the failure has no screen of its own.
        }
        setBusinesses(list);
        QList<MyInvitation> invites;
        try {
            auto reading = q.api.client<MembersApi>().myInvitations();
            invites = co_await std::move(reading);
        } catch (...) {
            // Without the invitations the picker shows none; nothing else depends on them.
        }
        setInvitations(invites);
        setPhase(Phase::pickBusiness);
    } else if (unreached == Unreached::tell) {
        setPhase(Phase::offline(userMessage(failure).value_or(GENERIC_FAILURE)));
    } else {
        setPhase(offlineOrWait());
    }
}

void AppModel::Fields::readySteps(const Me &user)
{
    const std::optional<QString> carry = q.store.guideCarry();
    setPasskeyOffer(!carry && signedOutSeen_ && !newAccount_ && !allocWanted_ && !user.hasPasskey
                    && !user.passwordUnset && !user.passkeyOfferOff);
    signedOutSeen_ = false;
    newAccount_ = false;
    setPhase(Phase::ready);
    if (carry) {
        q.store.setGuideCarry(std::nullopt);
        const QString text = *carry;
        q.spawn([this, text] { return GuideStore::of(q).carry(text); });
    } else {
        GuideStore::of(q).carriedNothing();
    }
    if (pickNote_) {
        q.toast(*pickNote_, std::nullopt, true);
        setPickNote(std::nullopt);
    }
    q.spawn([this] { return syncDeviceState(); });
}

// `entering`, then a resolution in a task of its own.
void AppModel::enter()
{
    d->setPhase(Phase::entering);
    spawn([this] { return resolve(); });
}

// The offline screen's retry: the spinner at once (`starting`), then the session
// resolved again, as at launch.
void AppModel::retryStart()
{
    // Tried again from the screen that says the server cannot be reached, a try
    // that reaches it no better says so there again, rather than behind the spinner.
    const Unreached unreached = d->phase_.kind() == Phase::Kind::Offline ? Unreached::tell : Unreached::wait;
    d->setPhase(Phase::starting);
    spawn([this, unreached] { return resolve(unreached); });
}

// Leaves the open business and resolves again; the note is shown once the
// resolution ends in `ready`.
void AppModel::reenter(std::optional<QString> note)
{
    api.forget();
    d->setPickNote(std::nullopt);
    d->clearBusinessState();
    d->setPhase(Phase::entering);
    spawn([this, note]() -> Task<void> {
        auto resolving = resolve();
        co_await std::move(resolving);
        d->changes_->announce(ApiChange::everything()); // another business: every screen reads again
        if (note && d->phase_ == Phase::ready)
            toast(*note);
    });
}

void AppModel::Fields::clearBusinessState()
{
    stores_->business().clear();
}

// The business is left for the screen that says the server cannot be reached,
// with its retry: where the session stands is known again only from the server.
void AppModel::Fields::cannotReach(const QString &message)
{
    q.api.forget();
    setPickNote(std::nullopt);
    clearBusinessState();
    setPhase(Phase::offline(message));
}

Task<bool> AppModel::Fields::acceptInvite()
{
    if (!inviteToken_)
        co_return false;
    std::optional<ApiException> refused;
    try {
        auto accepting = q.api.client<MembersApi>().acceptInvitation(*inviteToken_);
        co_await std::move(accepting);
    } catch (const ApiException &e) {
        if (e.status == 0)
            throw; // no answer: the token is kept for the next try
        refused = e;
    }
    setInvitePeek(std::nullopt);
    q.store.setInviteToken(std::nullopt);
    setInviteToken(std::nullopt);
    if (!refused)
        co_return true;
    setPickNote(refused->code == ErrorCode::INVITE_INVALID ? INVITE_INVALID_NOTE : userMessage(*refused));
    co_return false;
}

Task<bool> AppModel::Fields::openStarter()
{
    try {
        auto creating = q.api.client<SettingsApi>().starterBusiness();
        co_await std::move(creating);
    } catch (const ApiException &e) {
        if (e.status == 0)
            throw;
        setPickNote(userMessage(e));
        co_return false;
    }
    co_return true;
}

Phase AppModel::Fields::offlineOrWait()
{
    startWaiting_ = true;
    q.tasks.start("startTimer", [this]() -> Task<void> {
        co_await Async::sleep(10s);
        if (foreground_)
            startAgain();
    });
    return Phase::starting;
}

void AppModel::Fields::startAgain()
{
    if (!startWaiting_ || !(phase_ == Phase::starting))
        return;
    startWaiting_ = false;
    q.tasks.cancel("startTimer");
    q.spawn([this] { return q.resolve(); });
}

// ---- Loss ----

void AppModel::unauthenticated()
{
    if (d->phase_ == Phase::signedOut || d->phase_ == Phase::starting || d->signingOut_)
        return;
    AppModelSupport::later(this, [this] {
        if (d->signingOut_)
            return; // the sign-out already under way clears the session itself
        clearSession();
        d->setSignInNote(EXPIRED_NOTE);
        d->setPhase(Phase::signedOut);
    });
}

void AppModel::noBusiness()
{
    if (!(d->phase_ == Phase::ready) || d->losingBusiness_)
        return;
    d->losingBusiness_ = true;
    AppModelSupport::later(this, [this] {
        spawn([this]() -> Task<void> {
            auto losing = d->lostBusiness();
            co_await std::move(losing);
            d->losingBusiness_ = false;
        });
    });
}

Task<void> AppModel::Fields::lostBusiness()
{
    auto readingList = AppModelSupport::maybe(q.api.client<SettingsApi>().businesses());
    const QList<BusinessRef> list = (co_await std::move(readingList)).value_or(QList<BusinessRef>());
    setBusinesses(list);
    auto readingInvites = AppModelSupport::maybe(q.api.client<MembersApi>().myInvitations());
    const QList<MyInvitation> invites = (co_await std::move(readingInvites)).value_or(QList<MyInvitation>());
    setInvitations(invites);
    if (!(phase_ == Phase::ready))
        co_return;
    clearBusinessState();
    setPickNote(ACCESS_REMOVED_NOTE);
    setPhase(Phase::pickBusiness);
}

void AppModel::clearSession()
{
    // The usage sink (none in the desktop program) learns of the sign-out from
    // the next signed-in user record. A call still out for the ended session
    // may answer later: its cookie must not bring that session back.
    api.http().endSession();
    store.setCookie(std::nullopt);
    api.forget();
    store.clearNavStates();
    d->setMe(std::nullopt);
    d->stores_->business().clear();
    d->setBusinesses({});
    d->setInvitations({});
    d->setPickNote(std::nullopt);
    store.prefs().remove(QStringLiteral("business_setup"));
    if (const auto &forget = ClientLogoCache::forget())
        forget();
}

void AppModel::Fields::passwordSetRequired()
{
    AppModelSupport::later(&q, [this] { q.spawn([this] { return passwordSetTask(); }); });
}

Task<void> AppModel::Fields::passwordSetTask()
{
    if (!(me_ && me_->passwordUnset)) {
        try {
            auto reading = q.api.client<AccountApi>().me();
            Me fresh = co_await std::move(reading);
            setMe(fresh);
        } catch (...) {
            AppModelSupport::keepCancellation();
        }
    }
    if (!stores_->holdPasswordAsk())
        q.askPassword();
}

// `ready` with an account without password: `setPassword`.
void AppModel::askPassword()
{
    if (d->phase_ == Phase::ready && d->me_ && d->me_->passwordUnset)
        d->setPhase(Phase::setPassword);
}
