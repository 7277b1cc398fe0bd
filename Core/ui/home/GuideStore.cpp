// The guide's hooks: its closing, whether the business still lacks its legal
// details, the guided setup of those details, and the hand-over of a guide begun
// before the account existed.
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppChanges.h"

#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Money.h"
#include "Core/data/SessionStore.h"
#include "Core/data/records/Bank.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/home/GuideState.h"

using AppModelSupport::keepCancellation;


void AppModel::closeGuide()
{
    setGuideRev(guideRev_ + 1);
    // The guide may have set up the business itself, which is announced to
    // nobody while it happens: every screen reads again.
    changes_->announce(ApiChange::everything());
}

void AppModel::postponeGuide()
{
    GuideState s = guideLoad();
    s.later = true;
    store.prefs().setText(QStringLiteral("guide:") + guideKey(), s.toJson());
    setGuideRev(guideRev_ + 1);
}

GuideState AppModel::resumeGuide()
{
    GuideState s = guideLoad();
    s.later = false;
    store.prefs().setText(QStringLiteral("guide:") + guideKey(), s.toJson());
    setGuideRev(guideRev_ + 1);
    return s;
}

QString AppModel::guideKey() const
{
    if (phase_ == Phase::signedOut && anonWanted_)
        return QStringLiteral("anon");
    return stores_->business().business() ? stores_->business().business()->id : QString();
}

GuideState AppModel::guideLoad() const
{
    return GuideState::of(store.text(QStringLiteral("guide:") + guideKey()));
}

bool AppModel::guideInvoice() const
{
    QString entity = guideLoad().ent;
    if (isBlank(entity))
        entity = guideBizNeeded() || !stores_->business().business() ? QString() : stores_->business().business()->entityType;
    return entity == u"osek_murshe" || entity == u"company" || entity == u"partnership";
}

bool AppModel::guideBizNeeded() const
{
    if (stores_->business().business() && stores_->business().business()->detailsPending)
        return true;
    return me_ && me_->businessPending;
}

Task<void> AppModel::guideBusiness(QString legalName, QString entity, QString taxId,
                                   std::optional<bool> acceptTerms)
{
    if (guideBizNeeded()) {
        auto setting = setupBusiness(legalName, entity, taxId, me_ ? me_->email.toLower() : QString(),
                                     QString(), acceptTerms);
        co_await std::move(setting);
        co_return;
    }
    auto reading = AppModelSupport::fetchBusiness(&api);
    const Business fetched = co_await std::move(reading);
    if (legalName == fetched.legalName && entity == fetched.entityType && taxId == fetched.taxId) {
        stores_->business().setBusiness(fetched);
        co_return;
    }
    // Only what changed of the legal details; the contact details as they are.
    const auto ifChanged = [](const QString &value, const QString &was) {
        return value == was ? std::nullopt : std::optional<QString>(value);
    };
    const JObj body = obj({
        {"tradeName", fetched.tradeName},
        {"address", Json(fetched.address.toJson())},
        {"phone", fetched.phone},
        {"email", fetched.email},
        {"legalName", ifChanged(legalName, fetched.legalName)},
        {"entityType", ifChanged(entity, fetched.entityType)},
        {"taxId", ifChanged(taxId, fetched.taxId)},
    });
    auto writing = api.client<SettingsApi>().updateBusiness(body);
    const Business updated = co_await std::move(writing);
    stores_->business().setBusiness(updated);
}

Task<void> AppModel::setupBusiness(QString legalName, QString entity, QString taxId, QString email,
                                   QString activity, std::optional<bool> acceptTerms)
{
    const JObj body = obj({
        {"legalName", legalName},
        {"tradeName", stores_->business().business() ? stores_->business().business()->tradeName : QString()},
        {"entityType", entity},
        {"taxId", taxId},
        {"email", email},
        {"activity", isBlank(activity) ? std::nullopt : std::optional<QString>(activity)},
        {"acceptTerms", acceptTerms},
    });
    try {
        auto writing = api.client<SettingsApi>().setupBusiness(body);
        co_await std::move(writing);
    } catch (const ApiException &e) {
        if (e.code != ErrorCode::BUSINESS_READY)
            throw; // "business_ready": set up already, as wanted
    }
    store.prefs().remove(QStringLiteral("business_setup"));
    try {
        auto reading = api.client<SettingsApi>().business();
        const Business fresh = co_await std::move(reading);
        stores_->business().setBusiness(fresh);
    } catch (...) {
        keepCancellation();
    }
    try {
        auto reading = api.client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        setMe(fresh);
    } catch (...) {
        keepCancellation();
    }
    try {
        auto reading = api.client<SettingsApi>().businesses();
        const QList<BusinessRef> list = co_await std::move(reading);
        setBusinesses(list);
    } catch (...) {
        keepCancellation();
    }
    stores_->business().dropSuggestions();
    if (!isBlank(activity))
        stores_->business().loadSuggestions();
    if (businessAsk_) {
        businessAsk_->result.complete(true);
        setBusinessAsk(nullptr);
    }
}

Task<void> AppModel::carryGuide(QString text)
{
    const GuideState carried = GuideState::of(text);
    const std::optional<QString> number = IlId::canon(carried.tax);
    const QString legal = carried.legal.value_or(QString()).trimmed();
    std::exception_ptr failure;
    const bool switched = std::exchange(guideSwitched_, false);

    if (guideBizNeeded()) {
        if (!isBlank(legal) && !isBlank(carried.ent) && number) {
            const std::optional<bool> terms =
                me_ && !me_->termsAccepted ? std::optional<bool>(true) : std::nullopt;
            try {
                auto setting = setupBusiness(legal, carried.ent, *number,
                                             me_ ? me_->email.toLower() : QString(), QString(), terms);
                co_await std::move(setting);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    } else if (!switched && number && IlId::canon(stores_->business().business() ? stores_->business().business()->taxId : QString()) != number) {
        // The guide describes another business: find it among the user's, or make it.
        QList<BusinessRef> list;
        try {
            auto reading = api.client<SettingsApi>().businesses();
            list = co_await std::move(reading);
        } catch (...) {
            keepCancellation();
        }
        std::optional<BusinessRef> found;
        for (const BusinessRef &ref : list) {
            if (IlId::canon(ref.taxId) == number) {
                found = ref;
                break;
            }
        }
        // The resolution after the switch runs the carry again, in that business.
        store.setGuideCarry(text);
        try {
            if (found) {
                auto selecting = api.client<SettingsApi>().selectBusiness(found->id);
                co_await std::move(selecting);
            } else {
                const QString entity = isBlank(carried.ent) ? QStringLiteral("osek_murshe") : carried.ent;
                auto creating = api.client<SettingsApi>().createBusiness(legal, QString(), *number, entity);
                co_await std::move(creating);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            guideSwitched_ = true;
            reenter(std::nullopt);
            co_return;
        }
    }

    if (failure) {
        store.setGuideCarry(std::nullopt);
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            if (e.code == ErrorCode::TAXID_TAKEN) {
                if (e.dataBusinessId.isEmpty())
                    stores_->business().setTaxIdTaken(true);
                else
                    stores_->business().setTaxIdYours(BusinessStore::TaxIdOwner{e.dataBusinessId, e.dataBusinessName});
            } else {
                toast(userMessage(e));
            }
        } catch (...) {
            // A cancel, or a failure without a server answer, shows nothing here.
        }
    }

    // Keep: the guide starts over at its first step, with the business step on.
    GuideState kept = carried;
    kept.clientId.clear();
    kept.clientMine = false;
    kept.draftId.clear();
    kept.later = false;
    kept.email.clear();
    kept.bizStep = true;
    kept.step = 1;
    store.setText(QStringLiteral("guide:") + (stores_->business().business() ? stores_->business().business()->id : QString()), kept.toJson());
}
