/*
 * Puts an application model straight into a chosen state for a test, by static functions that hold
 * no state of their own. Each takes the model and one value and hands the value to a single
 * setter, so nothing here checks it or brings related fields into line with it. The setters belong
 * to the model's inner object, to the business and guide stores, to feature stores looked up by
 * type, or to the model itself. A test therefore names the model alone and need not know which of
 * them keeps a field. A state made of several fields takes one call for each.
 */
#pragma once

#include "Core/data/records/Bank.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/bank/BankStore.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/EditorStore.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/home/GuideStore.h"

#include <utility>

// The tests' way to the application model's private setters: a test puts the model
// in the state it starts from (a business open, a phase, a toast shown) without
// the flow that gets there, as the model's own files do.
//
//   AppModelTest::setPhase(app, Phase::ready);
//
// Tests of what the window does call the model's commands instead.
struct AppModelTest
{
    // Values that may own memory are taken by value and moved on: a temporary is passed along
    // without a copy, while a caller's named variable is copied once at the call and stays intact.
    static void setPhase(AppModel &m, Phase v) { m.d->setPhase(std::move(v)); }
    static void setPasskeyOffer(AppModel &m, bool v) { m.d->setPasskeyOffer(v); }
    static void setMe(AppModel &m, std::optional<Me> v) { m.d->setMe(std::move(v)); }
    static void setMfaMethods(AppModel &m, QStringList v) { m.d->setMfaMethods(std::move(v)); }
    static void setSignInNote(AppModel &m, std::optional<QString> v) { m.d->setSignInNote(std::move(v)); }
    static void setDemoAvailable(AppModel &m, bool v) { m.d->setDemoAvailable(v); }
    static void setAnonWanted(AppModel &m, bool v) { m.d->setAnonWanted(v); }
    static void setAllocWanted(AppModel &m, bool v) { m.d->setAllocWanted(v); }
    // An optional string has two empty-looking states: std::nullopt holds no value, while
    // QString() is a value that happens to be empty. A test that wants the field absent passes
    // std::nullopt.
    static void setInviteToken(AppModel &m, std::optional<QString> v) { m.d->setInviteToken(std::move(v)); }
    static void setInvitePeek(AppModel &m, std::optional<InvitePeek> v) { m.d->setInvitePeek(std::move(v)); }
    static void setInvitations(AppModel &m, QList<MyInvitation> v) { m.d->setInvitations(std::move(v)); }
    static void setPickNote(AppModel &m, std::optional<QString> v) { m.d->setPickNote(std::move(v)); }
    static void setBusinesses(AppModel &m, QList<BusinessRef> v) { m.d->setBusinesses(std::move(v)); }
    // This list has its own element type and its own setter. A business put here is not taken out
    // of the list given to setBusinesses by this call, so a test keeps the two consistent itself.
    static void setInactiveBusinesses(AppModel &m, QList<InactiveBusiness> v) { m.d->setInactiveBusinesses(std::move(v)); }
    static void setDevEmpty(AppModel &m, bool v) { m.d->setDevEmpty(v); }
    // Business state is set on the BusinessStore found from the model, not on m.d.
    static void setBusiness(AppModel &m, std::optional<Business> v) { BusinessStore::of(m).setBusiness(std::move(v)); }
    static void setCatalog(AppModel &m, std::optional<Catalog> v) { BusinessStore::of(m).setCatalog(std::move(v)); }
    static void setSuggestions(AppModel &m, std::optional<Suggestions> v) { BusinessStore::of(m).setSuggestions(std::move(v)); }
    static void setDesign(AppModel &m, Design v) { BusinessStore::of(m).setDesign(std::move(v)); }
    // The pointer is shared, not the pixels copied: the caller's image and the one handed over are
    // the same object, read-only through this type.
    static void setLogo(AppModel &m, std::shared_ptr<const DesignImage> v) { BusinessStore::of(m).setLogo(std::move(v)); }
    static void setSignature(AppModel &m, std::shared_ptr<const DesignImage> v) { BusinessStore::of(m).setSignature(std::move(v)); }
    static void setSampleOffSeq(AppModel &m, qint64 v) { BusinessStore::of(m).setSampleOffSeq(v); }
    // Feature stores are looked up by their type, so the template argument decides which store
    // receives the value.
    static void setReceiptHint(AppModel &m, std::optional<EditorStore::ReceiptHint> v) { AppStores::of(m).feature<EditorStore>().setReceiptHint(std::move(v)); }
    static void setMorningZip(AppModel &m, std::optional<QUrl> v) { AppStores::of(m).feature<ImportModel>().setMorningZip(std::move(v)); }
    static void setBusinessMenuOpen(AppModel &m, bool v) { BusinessStore::of(m).setBusinessMenuOpen(v); }
    static void setNewBusinessOpen(AppModel &m, bool v) { BusinessStore::of(m).setNewBusinessOpen(v); }
    static void setNewBusinessError(AppModel &m, std::optional<QString> v) { BusinessStore::of(m).setNewBusinessError(std::move(v)); }
    static void setTaxIdTaken(AppModel &m, bool v) { BusinessStore::of(m).setTaxIdTaken(v); }
    static void setTaxIdYours(AppModel &m, std::optional<BusinessStore::TaxIdOwner> v) { BusinessStore::of(m).setTaxIdYours(std::move(v)); }
    static void setSwitchingBusiness(AppModel &m, bool v) { BusinessStore::of(m).setSwitchingBusiness(v); }
    // Unlike the images, the object is not const: a test that keeps its own shared_ptr looks at
    // the same object it handed over, and changes through either pointer show in both.
    static void setMfaAsk(AppModel &m, std::shared_ptr<MfaAsk> v) { m.d->setMfaAsk(std::move(v)); }
    static void setPwAsk(AppModel &m, std::shared_ptr<PwAsk> v) { m.d->setPwAsk(std::move(v)); }
    static void setBusinessAsk(AppModel &m, std::shared_ptr<BusinessAsk> v) { m.d->setBusinessAsk(std::move(v)); }
    static void setTheme(AppModel &m, QString v) { m.d->setTheme(std::move(v)); }
    static void setLang(AppModel &m, QString v) { m.d->setLang(std::move(v)); }
    static void setLangChosen(AppModel &m, std::optional<QString> v) { m.d->setLangChosen(std::move(v)); }
    static void setSettingFocus(AppModel &m, std::optional<QString> v) { m.d->setSettingFocus(std::move(v)); }
    static void setGuideRev(AppModel &m, qint64 v) { GuideStore::of(m).setRev(v); }
    static void setGuideClients(AppModel &m, QList<Client> v) { GuideStore::of(m).setClients(std::move(v)); }
    static void setToast(AppModel &m, std::optional<ToastMsg> v) { m.d->setToast(std::move(v)); }
    static void setSampleOff(AppModel &m, bool v) { BusinessStore::of(m).setSampleOff(v); }
    static void setSlogans(AppModel &m, QList<SloganIdea> v) { BusinessStore::of(m).setSlogans(std::move(v)); }
    // The name differs from the store's: this ends in BankStore::setFind.
    static void setCashFind(AppModel &m, std::optional<BankTx> v) { AppStores::of(m).feature<BankStore>().setFind(std::move(v)); }
    // Goes to the model's own setter, not through m.d. Whatever the function captures by reference
    // must outlive every call the model may make to it.
    static void setWallClock(AppModel &m, std::function<qint64()> v) { m.setWallClock(std::move(v)); }
    static void setOnForgetBusiness(AppModel &m, std::function<void()> v) { m.setOnForgetBusiness(std::move(v)); }
};
