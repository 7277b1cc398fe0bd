// The setters of the store's observed fields: each signals only a real change.
#include "Core/ui/AppModel.h"

#include "Core/ui/DesignImage.h"

void AppModel::setPasskeyOffer(bool value)
{
    assign(passkeyOffer_, std::move(value), &AppModel::passkeyOfferChanged);
}

void AppModel::setMfaMethods(QStringList value)
{
    assign(mfaMethods_, std::move(value), &AppModel::mfaMethodsChanged);
}

void AppModel::setSignInNote(std::optional<QString> value)
{
    assign(signInNote_, std::move(value), &AppModel::signInNoteChanged);
}

void AppModel::setDemoAvailable(bool value)
{
    assign(demoAvailable_, std::move(value), &AppModel::demoAvailableChanged);
}

void AppModel::setAnonWanted(bool value)
{
    assign(anonWanted_, std::move(value), &AppModel::anonWantedChanged);
}

void AppModel::setAllocWanted(bool value)
{
    assign(allocWanted_, std::move(value), &AppModel::allocWantedChanged);
}

void AppModel::setInviteToken(std::optional<QString> value)
{
    assign(inviteToken_, std::move(value), &AppModel::inviteTokenChanged);
}

void AppModel::setInvitePeek(std::optional<InvitePeek> value)
{
    assign(invitePeek_, std::move(value), &AppModel::invitePeekChanged);
}

void AppModel::setInvitations(QList<MyInvitation> value)
{
    assign(invitations_, std::move(value), &AppModel::invitationsChanged);
}

void AppModel::setPickNote(std::optional<QString> value)
{
    assign(pickNote_, std::move(value), &AppModel::pickNoteChanged);
}

void AppModel::setBusinesses(QList<BusinessRef> value)
{
    assign(businesses_, std::move(value), &AppModel::businessesChanged);
}

void AppModel::setInactiveBusinesses(QList<InactiveBusiness> value)
{
    assign(inactiveBusinesses_, std::move(value), &AppModel::inactiveBusinessesChanged);
}

void AppModel::setDevEmpty(bool value)
{
    assign(devEmpty_, std::move(value), &AppModel::devEmptyChanged);
}

void AppModel::setMfaAsk(std::shared_ptr<MfaAsk> value)
{
    assign(mfaAsk_, std::move(value), &AppModel::mfaAskChanged);
}

void AppModel::setPwAsk(std::shared_ptr<PwAsk> value)
{
    assign(pwAsk_, std::move(value), &AppModel::pwAskChanged);
}

void AppModel::setBusinessAsk(std::shared_ptr<BusinessAsk> value)
{
    assign(businessAsk_, std::move(value), &AppModel::businessAskChanged);
}

void AppModel::setTheme(QString value)
{
    assign(theme_, std::move(value), &AppModel::themeChanged);
}

void AppModel::setLang(QString value)
{
    assign(lang_, std::move(value), &AppModel::langChanged);
}

void AppModel::setLangChosen(std::optional<QString> value)
{
    assign(langChosen_, std::move(value), &AppModel::langChosenChanged);
}

void AppModel::setSettingFocus(std::optional<QString> value)
{
    assign(settingFocus_, std::move(value), &AppModel::settingFocusChanged);
}

void AppModel::setToast(std::optional<ToastMsg> value)
{
    assign(toast_, std::move(value), &AppModel::toastChanged);
}
