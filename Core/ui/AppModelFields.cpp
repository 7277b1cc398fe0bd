// The getters and setters of the store's observed fields: a setter signals only
// a real change.
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"

#include "Core/ui/AppChanges.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/DesignImage.h"

#include <utility>

// Binds only the reference to the model. prompts, changes_ and stores_ are still null when this
// returns and have to be filled before anything reaches through them.
AppModel::Fields::Fields(AppModel &q) : q(q)
{
}

// Defined here because the unique_ptr members need the complete types of what they delete, which
// the includes above bring in. Members go in reverse order of declaration, so stores_ is destroyed
// before changes_ and prompts.
AppModel::Fields::~Fields() = default;

// ---- Getters ----

const Phase &AppModel::phase() const { return d->phase_; }
bool AppModel::passkeyOffer() const { return d->passkeyOffer_; }
// The references returned here follow the field, not the moment of the call. Code that holds one
// across a co_await may find another user in it, or none, so it should copy what it needs first.
const std::optional<Me> &AppModel::me() const { return d->me_; }
const QStringList &AppModel::mfaMethods() const { return d->mfaMethods_; }
const std::optional<QString> &AppModel::signInNote() const { return d->signInNote_; }
bool AppModel::demoAvailable() const { return d->demoAvailable_; }
bool AppModel::anonWanted() const { return d->anonWanted_; }
bool AppModel::allocWanted() const { return d->allocWanted_; }
const std::optional<QString> &AppModel::inviteToken() const { return d->inviteToken_; }
const std::optional<InvitePeek> &AppModel::invitePeek() const { return d->invitePeek_; }
const QList<MyInvitation> &AppModel::invitations() const { return d->invitations_; }
const std::optional<QString> &AppModel::pickNote() const { return d->pickNote_; }
const QList<BusinessRef> &AppModel::businesses() const { return d->businesses_; }
const QList<InactiveBusiness> &AppModel::inactiveBusinesses() const { return d->inactiveBusinesses_; }
bool AppModel::devEmpty() const { return d->devEmpty_; }
const std::shared_ptr<MfaAsk> &AppModel::mfaAsk() const { return d->mfaAsk_; }
const std::shared_ptr<PwAsk> &AppModel::pwAsk() const { return d->pwAsk_; }
const std::shared_ptr<BusinessAsk> &AppModel::businessAsk() const { return d->businessAsk_; }
const QString &AppModel::theme() const { return d->theme_; }
const QString &AppModel::lang() const { return d->lang_; }
const std::optional<QString> &AppModel::langChosen() const { return d->langChosen_; }
const std::optional<QString> &AppModel::settingFocus() const { return d->settingFocus_; }
const std::optional<ToastMsg> &AppModel::toast() const { return d->toast_; }
// No signal announces a change of this flag or of those below it, so callers have to ask at the
// moment they need the answer.
bool AppModel::signedOutSeen() const { return d->signedOutSeen_; }
bool AppModel::newAccount() const { return d->newAccount_; }
bool AppModel::startWaiting() const { return d->startWaiting_; }
bool AppModel::foreground() const { return d->foreground_; }
bool AppModel::losingBusiness() const { return d->losingBusiness_; }

// A hook run after the business's alert state was reset (nothing installs one).
void AppModel::setOnForgetBusiness(std::function<void()> action)
{
    // A later call replaces the earlier hook, and an empty function removes it, since forgetIta
    // tests the hook before calling it. The hook runs after the stores are reset and before the
    // alerts are recounted.
    d->onForgetBusiness_ = std::move(action);
}

// ---- Setters ----

void AppModel::Fields::setPasskeyOffer(bool value)
{
    // Member and signal are paired by hand here and in the setters below. The signals share one
    // shape, so a wrong pair would still compile and would notify the wrong listeners.
    assignChanged(q, passkeyOffer_, std::move(value), &AppModel::passkeyOfferChanged);
}

void AppModel::Fields::setMfaMethods(QStringList value)
{
    // The order of a list counts: going from a, b to b, a is a change and signals.
    assignChanged(q, mfaMethods_, std::move(value), &AppModel::mfaMethodsChanged);
}

void AppModel::Fields::setSignInNote(std::optional<QString> value)
{
    // No note and an empty note are different values, so going from nullopt to an empty string
    // signals. A null QString and an empty one compare equal and do not.
    assignChanged(q, signInNote_, std::move(value), &AppModel::signInNoteChanged);
}

void AppModel::Fields::setDemoAvailable(bool value)
{
    assignChanged(q, demoAvailable_, std::move(value), &AppModel::demoAvailableChanged);
}

void AppModel::Fields::setAnonWanted(bool value)
{
    assignChanged(q, anonWanted_, std::move(value), &AppModel::anonWantedChanged);
}

void AppModel::Fields::setAllocWanted(bool value)
{
    assignChanged(q, allocWanted_, std::move(value), &AppModel::allocWantedChanged);
}

void AppModel::Fields::setInviteToken(std::optional<QString> value)
{
    assignChanged(q, inviteToken_, std::move(value), &AppModel::inviteTokenChanged);
}

void AppModel::Fields::setInvitePeek(std::optional<InvitePeek> value)
{
    assignChanged(q, invitePeek_, std::move(value), &AppModel::invitePeekChanged);
}

void AppModel::Fields::setInvitations(QList<MyInvitation> value)
{
    assignChanged(q, invitations_, std::move(value), &AppModel::invitationsChanged);
}

void AppModel::Fields::setPickNote(std::optional<QString> value)
{
    assignChanged(q, pickNote_, std::move(value), &AppModel::pickNoteChanged);
}

void AppModel::Fields::setBusinesses(QList<BusinessRef> value)
{
    assignChanged(q, businesses_, std::move(value), &AppModel::businessesChanged);
}

void AppModel::Fields::setInactiveBusinesses(QList<InactiveBusiness> value)
{
    assignChanged(q, inactiveBusinesses_, std::move(value), &AppModel::inactiveBusinessesChanged);
}

void AppModel::Fields::setDevEmpty(bool value)
{
    assignChanged(q, devEmpty_, std::move(value), &AppModel::devEmptyChanged);
}

void AppModel::Fields::setMfaAsk(std::shared_ptr<MfaAsk> value)
{
    // The pointers are compared, not the prompts. Editing the current prompt in place and setting
    // it again signals nothing, while a new prompt with the same contents does; a null pointer
    // takes the prompt away.
    assignChanged(q, mfaAsk_, std::move(value), &AppModel::mfaAskChanged);
}

void AppModel::Fields::setPwAsk(std::shared_ptr<PwAsk> value)
{
    assignChanged(q, pwAsk_, std::move(value), &AppModel::pwAskChanged);
}

void AppModel::Fields::setBusinessAsk(std::shared_ptr<BusinessAsk> value)
{
    assignChanged(q, businessAsk_, std::move(value), &AppModel::businessAskChanged);
}

void AppModel::Fields::setTheme(QString value)
{
    // Choosing the current theme again signals nothing, though chooseTheme still sends it to the
    // account.
    assignChanged(q, theme_, std::move(value), &AppModel::themeChanged);
}

void AppModel::Fields::setLang(QString value)
{
    // showLang switches I18n before calling this, so whoever reacts to langChanged already gets
    // texts in the new language.
    assignChanged(q, lang_, std::move(value), &AppModel::langChanged);
}

void AppModel::Fields::setLangChosen(std::optional<QString> value)
{
    // Holds the choice, where lang_ holds the language in use. Choosing "auto" makes this nullopt,
    // and lang_ stays the same if the automatic language is the one already showing.
    assignChanged(q, langChosen_, std::move(value), &AppModel::langChosenChanged);
}

void AppModel::Fields::setSettingFocus(std::optional<QString> value)
{
    // Asking for the same setting twice in a row signals once; the focus has to be cleared in
    // between for the second request to be noticed.
    assignChanged(q, settingFocus_, std::move(value), &AppModel::settingFocusChanged);
}

void AppModel::Fields::setToast(std::optional<ToastMsg> value)
{
    // Since toasts compare by id, the same words shown again under a new id signal again, while
    // new words under the old id do not.
    assignChanged(q, toast_, std::move(value), &AppModel::toastChanged);
}
