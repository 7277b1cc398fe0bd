// The guide's store: its closing, whether the business still lacks its legal
// details, the guided setup of those details, and the hand-over of a guide begun
// before the account existed.
#include "Core/ui/home/GuideStore.h"

#include "Core/Text.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiCore.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/Money.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideState.h"

using AppModelSupport::keepCancellation;

GuideStore::GuideStore(AppModel &app) : FeatureStore(app) {}

GuideStore::~GuideStore() = default;

GuideStore &GuideStore::of(const AppModel &app)
{
    return AppStores::of(app).guide();
}

void GuideStore::setRev(qint64 value)
{
    assign(rev_, value, &GuideStore::revChanged);
}

void GuideStore::setClients(QList<Client> value)
{
    // The list dropped may hold thousands of clients: freed in the pool.
    QList<Client> old = clients_;
    // The copy above shares the list's data, so this assignment drops one reference and leaves the
    // elements alive for the pool to free.
    assign(clients_, std::move(value), &GuideStore::clientsChanged);
    if (!old.isEmpty())
        Async::releaseInPool(std::move(old));
}

void GuideStore::handOver(const QString &text)
{
    sessionOf(app).setGuideCarry(text);
    sessionOf(app).prefs().remove(QStringLiteral("guide:anon"));
}

void GuideStore::close()
{
    // Raised even though no guide text was written: the home has to draw the guide's entry again
    // after it closes.
    setRev(rev_ + 1);
    // The guide may have set up the business itself, which is announced to
    // nobody while it happens: every screen reads again.
    AppChanges::of(app).announce(ApiChange::everything());
}

// Reads the stored state, changes one flag and writes the whole text back, so the answers given so
// far survive. The revision moves last, since a listener of revChanged() that calls load() must
// find the new text.
void GuideStore::postpone()
{
    GuideState s = load();
    s.later = true;
    sessionOf(app).prefs().setText(QStringLiteral("guide:") + key(), s.toJson());
    setRev(rev_ + 1);
}

GuideState GuideStore::resume()
{
    // Goes the same way as postpone() with the flag cleared; the step is not touched, and the
    // caller gets the very state that was written.
    GuideState s = load();
    s.later = false;
    sessionOf(app).prefs().setText(QStringLiteral("guide:") + key(), s.toJson());
    setRev(rev_ + 1);
    return s;
}

QString GuideStore::key() const
{
    // Both conditions are needed: signed out without the wish for an anonymous run falls through
    // to the business id, which may be empty and then gives the bare key "guide:".
    if (app.phase() == Phase::signedOut && app.anonWanted())
        return QStringLiteral("anon");
    return BusinessStore::of(app).openBusinessId().value_or(QString());
}

GuideState GuideStore::load() const
{
    return GuideState::of(sessionOf(app).text(QStringLiteral("guide:") + key()));
}

bool GuideStore::invoice() const
{
    QString entity = load().ent;
    const std::optional<Business> &business = BusinessStore::of(app).business();
    // The answer given in the guide wins. Without one the business's own type counts, but not
    // while its legal details are pending; then the entity stays empty and the result is false.
    if (isBlank(entity))
        entity = bizNeeded() || !business ? QString() : business->entityType;
    return entity == u"osek_murshe" || entity == u"company" || entity == u"partnership";
}

bool GuideStore::bizNeeded() const
{
    // Either flag is enough: the one on the open business, or the one on the user, which also
    // answers when no business is loaded.
    if (BusinessStore::of(app).business() && BusinessStore::of(app).business()->detailsPending)
        return true;
    return app.me() && app.me()->businessPending;
}

Task<void> GuideStore::saveBusiness(QString legalName, QString entity, QString taxId, std::optional<bool> acceptTerms)
{
    // The setup takes the user's e-mail in lower case, or an empty one without a user. The
    // accepted terms are passed on here only; the update below does not send them.
    if (bizNeeded()) {
        auto setting = setupBusiness(legalName, entity, taxId, app.me() ? app.me()->email.toLower() : QString(),
                                     QString(), acceptTerms);
        co_await std::move(setting);
        co_return;
    }
    auto reading = AppModelSupport::fetchBusiness(&apiCoreOf(app));
    // The comparison is made with a fresh read rather than the business held in the store, so a
    // change made elsewhere is neither missed nor overwritten by old contact details.
    const Business fetched = co_await std::move(reading);
    if (legalName == fetched.legalName && entity == fetched.entityType && taxId == fetched.taxId) {
        // Nothing to write, yet the fresh read is still shown.
        AppModelWrites(app).setBusiness(fetched);
        co_return;
    }
    // Only what changed of the legal details; the contact details as they are.
    const auto ifChanged = [](const QString &value, const QString &was) {
        // An absent value leaves its member out of the body. With a new tax id alone, the body
        // holds the four contact members and "taxId", but no "legalName" or "entityType".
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
    auto writing = apiOf<SettingsApi>(app).updateBusiness(body);
    const Business updated = co_await std::move(writing);
    AppModelWrites(app).setBusiness(updated);
}

Task<void> GuideStore::setupBusiness(QString legalName, QString entity, QString taxId, QString email,
                                      QString activity, std::optional<bool> acceptTerms)
{
    const std::optional<Business> &business = BusinessStore::of(app).business();
    // The guide does not ask for a trade name, so the one the business already has is sent back
    // with the rest.
    const JObj body = obj({
        {"legalName", legalName},
        {"tradeName", business ? business->tradeName : QString()},
        {"entityType", entity},
        {"taxId", taxId},
        {"email", email},
        {"activity", isBlank(activity) ? std::nullopt : std::optional<QString>(activity)},
        {"acceptTerms", acceptTerms},
    });
    try {
        auto writing = apiOf<SettingsApi>(app).setupBusiness(body);
        co_await std::move(writing);
    } catch (const ApiException &e) {
        // Other errors leave the method here, so the steps below run only for a business that is
        // set up.
        if (e.code != ErrorCode::BUSINESS_READY)
            throw; // "business_ready": set up already, as wanted
    }
    // Removed only after the setup went through; a failed attempt leaves this preference in place.
    sessionOf(app).prefs().remove(QStringLiteral("business_setup"));
    // Each read again on its own; one that fails leaves what is shown.
    auto readingBusiness = AppModelSupport::maybe(apiOf<SettingsApi>(app).business());
    std::optional<Business> fresh = co_await std::move(readingBusiness);
    if (fresh)
        AppModelWrites(app).setBusiness(std::move(*fresh));
    auto readingMe = AppModelSupport::maybe(apiOf<AccountApi>(app).me());
    std::optional<Me> user = co_await std::move(readingMe);
    if (user)
        AppModelWrites(app).setMe(std::move(*user));
    auto readingList = AppModelSupport::maybe(apiOf<SettingsApi>(app).businesses());
    std::optional<QList<BusinessRef>> list = co_await std::move(readingList);
    if (list)
        AppModelWrites(app).setBusinesses(std::move(*list));
    // Suggestions made before the setup go first, and new ones are loaded only when an activity
    // was given.
    AppModelWrites(app).dropSuggestions();
    if (!isBlank(activity))
        BusinessStore::of(app).loadSuggestions();
    // Comes after the reads, so whoever waits for this answer goes on with the refreshed business,
    // user and list where those reads succeeded.
    app.answerAsk(GraveStep::Business, true); // a business prompt that waits: answered
}

Task<void> GuideStore::carry(QString text)
{
    const GuideState carried = GuideState::of(text);
    // Absent when the typed tax id has no canonical form; the carry then neither sets up nor
    // switches a business and only keeps the answers.
    const std::optional<QString> number = IlId::canon(carried.tax);
    const QString legal = carried.legal.value_or(QString()).trimmed();
    std::exception_ptr failure;
    // Read and cleared in one step: the flag holds for the one pass that follows a switch, and a
    // later carry may switch again.
    const bool switched = std::exchange(switched_, false);
    const std::optional<Business> &business = BusinessStore::of(app).business();

    if (bizNeeded()) {
        // All three details are needed for a setup. With one missing, the guide is kept in the
        // business and asks for it there.
        if (!isBlank(legal) && !isBlank(carried.ent) && number) {
            // Acceptance is sent only for a loaded user who has not accepted the terms yet;
            // otherwise the member stays absent.
            const std::optional<bool> terms =
                app.me() && !app.me()->termsAccepted ? std::optional<bool>(true) : std::nullopt;
            try {
                auto setting = setupBusiness(legal, carried.ent, *number,
                                             app.me() ? app.me()->email.toLower() : QString(), QString(), terms);
                co_await std::move(setting);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    } else if (!switched && number && IlId::canon(business ? business->taxId : QString()) != number) {
        // The guide describes another business: find it among the user's, or make it.
        QList<BusinessRef> list;
        try {
            auto reading = apiOf<SettingsApi>(app).businesses();
            list = co_await std::move(reading);
        } catch (...) {
            // When control goes on past this handler the list is empty, nothing is found below,
            // and the business is created instead of selected.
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
        sessionOf(app).setGuideCarry(text);
        try {
            if (found) {
                auto selecting = apiOf<SettingsApi>(app).selectBusiness(found->id);
                co_await std::move(selecting);
            } else {
                const QString entity = isBlank(carried.ent) ? QStringLiteral("osek_murshe") : carried.ent;
                auto creating = apiOf<SettingsApi>(app).createBusiness(legal, QString(), *number, entity);
                co_await std::move(creating);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            // The flag must be set before reenter(), because the pass it starts reads it.
            // Returning here skips the keeping below: that pass does it, under the id of the
            // business then open.
            switched_ = true;
            app.reenter(std::nullopt);
            co_return;
        }
    }

    if (failure) {
        // The carry is given up after a failure, so the next resolution does not try it again. The
        // method still goes on and keeps the answers in the business that is open now.
        sessionOf(app).setGuideCarry(std::nullopt);
        try {
            // Thrown again only to sort the failure by its type. A taken tax id that comes with a
            // business id is reported as the user's own business, one without as taken.
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            if (e.code == ErrorCode::TAXID_TAKEN) {
                if (e.dataBusinessId.isEmpty())
                    AppModelWrites(app).setTaxIdTaken(true);
                else
                    AppModelWrites(app).setTaxIdYours(BusinessStore::TaxIdOwner{e.dataBusinessId, e.dataBusinessName});
            } else {
                app.toast(userMessage(e));
            }
        } catch (...) {
            // A cancel, or a failure without a server answer, shows nothing here.
        }
    }

    // Keep: the guide starts over at its first step, with the business step on.
    GuideState kept = carried;
    // The client and draft ids and the e-mail are dropped, as they were gathered before this
    // business was open; the other answers stay.
    kept.clientId.clear();
    kept.clientMine = false;
    kept.draftId.clear();
    kept.later = false;
    kept.email.clear();
    kept.bizStep = true;
    kept.step = 1;
    // Built from the open business's id and not from key(), which could still answer "anon" here
    // and store the guide out of the business's reach.
    sessionOf(app).setText(QStringLiteral("guide:") + BusinessStore::of(app).openBusinessId().value_or(QString()), kept.toJson());
}
