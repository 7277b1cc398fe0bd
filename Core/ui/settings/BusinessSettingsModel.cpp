/*
 * Keeps the details being edited apart from the stored business and turns the user's actions into
 * server work, reporting back through signals. The store's first business fills the fields; edits
 * then change them in place, and a save sends them trimmed and has the store read the business
 * again. Saves, the licensed-dealer switch and reactivation run as tasks detached on the app, so
 * they hold the page by QPointer and test it before touching it. The leave decision runs in the
 * page's own task scope and uses the members directly. A save and the licensed-dealer switch also
 * remember which business was open when they began.
 */
#include "Core/ui/settings/BusinessSettingsModel.h"

#include "Core/Assign.h"
#include "Core/Json.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/api/MembersApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/settings/BusinessSettingsLogic.h"

#include <QPointer>

#include <memory>

namespace S = BusinessSettingsLogic;

namespace {

// Shared by the toast and the error line in save(), so both tell of unkept details in the same
// words.
const QString DETAILS_NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

} // namespace

BusinessSettingsModel::BusinessSettingsModel(AppModel &app) : app(app)
{
    // canEdit() and isOwner() read the app and the store live and keep no copy, so a change in
    // these sources has to be passed on for the page to ask again.
    connect(&app, &AppModel::meChanged, this, &BusinessSettingsModel::changed);
    connect(&app, &AppModel::businessesChanged, this, &BusinessSettingsModel::changed);
    connect(&app, &AppModel::inactiveBusinessesChanged, this, &BusinessSettingsModel::changed);
    connect(&BusinessStore::of(app), &BusinessStore::logoChanged, this, &BusinessSettingsModel::changed);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] {
        // A later change (a reload after saving, the setup form) keeps the edits.
        if (!loaded_)
            fill();
        // Sent even when the fields were left alone: isOwner() is worked out from the open
        // business, which has just changed.
        Q_EMIT changed();
    });
}

BusinessSettingsModel::~BusinessSettingsModel() = default;

bool BusinessSettingsModel::canEdit() const
{
    return app.hasPermission(QStringLiteral("settings.business"));
}

bool BusinessSettingsModel::isOwner() const
{
    return S::isOwner(BusinessStore::of(app).business(), app.businesses());
}

void BusinessSettingsModel::edit(const std::function<void(Fields &)> &change)
{
    // The cut runs after the caller's change, whichever field it touched: a pasted activity of 250
    // characters is held as at most its first 200 before save() can read it.
    change(f);
    f.activity = S::activityCut(f.activity);
}

void BusinessSettingsModel::fill()
{
    const std::optional<Business> &b = BusinessStore::of(app).business();
    if (!b)
        return;
    // Set only once there is a business to copy. Without one the flag stays false, and the next
    // businessChanged tries again.
    loaded_ = true;
    f.trade = b->tradeName;
    f.nameEn = b->nameEn;
    f.street = b->address.street;
    f.city = b->address.city;
    f.zip = b->address.zip;
    f.phone = b->phone;
    f.email = b->email;
    f.activity = b->activity;
    Q_EMIT filled();
}

void BusinessSettingsModel::setBusy(bool on)
{
    assignChanged(*this, busy_, on, &BusinessSettingsModel::changed);
}

void BusinessSettingsModel::save()
{
    // A press while a save is running is dropped, not queued.
    if (!BusinessStore::of(app).business() || busy_)
        return;
    // A copy, because the store's business can be replaced while the save waits, and the typed
    // activity is compared with the one stored at the press.
    const Business before = *BusinessStore::of(app).business();
    // Starting from the stored address carries along the parts the page has no field for.
    Address address = before.address;
    address.street = f.street.trimmed();
    address.city = f.city.trimmed();
    address.zip = f.zip.trimmed();
    // Cleared before setBusy() signals, so the redraw it causes no longer shows the old error.
    saveError_.reset();
    setBusy(true);
    AppModel *a = &app;
    const QPointer<BusinessSettingsModel> self(this);
    // Each attempt sends the fields as they are then (a prompt may come between);
    // the last one sent is what a lost answer is checked against.
    const Fields start = f;
    // Shared, because `body` is copied into the prompting call while the check after a lost answer
    // must see what its latest run wrote.
    const auto sent = std::make_shared<JObj>();
    auto body = [self, start, before, address, sent]() {
        // With the page gone there are no live fields to read, so the ones copied at the press are
        // sent.
        const Fields now = self ? self->f : start;
        // Trimmed before it is compared: with "Design" stored, a typed "Design " counts as
        // unchanged and is not sent.
        const QString activity = now.activity.trimmed();
        *sent = obj({{"tradeName", now.trade.trimmed()},
                     {"address", address.toJson()},
                     {"phone", now.phone.trimmed()},
                     {"email", now.email.trimmed()},
                     {"activity", activity != before.activity ? std::optional<QString>(activity) : std::nullopt},
                     {"nameEn", now.nameEn.trimmed()}});
        return *sent;
    };
    // The details are of the business open now. Once another opens (a switch while
    // they are sent), nothing of the save is told or read there.
    const std::optional<QString> business = before.id;
    app.detached([a, self, body, sent, address, business]() -> Task<void> {
        // True once another business has opened, the page then no longer busy.
        const auto elsewhere = [a, &self, &business] {
            if (BusinessStore::of(*a).openBusinessId() == business)
                return false;
            // The callers return right after a true answer and so skip the clearing at the end of
            // the task; without this the page would stay busy in the next business.
            if (self)
                self->setBusy(false);
            return true;
        };
        bool lost = false;
        try {
            auto saving = a->grave([a, body] { return apiOf<SettingsApi>(*a).updateBusiness(body()); });
            co_await std::move(saving);
            if (elsewhere())
                co_return;
            auto reading = BusinessStore::of(*a).reloadBusiness();
            co_await std::move(reading);
            a->toast(QStringLiteral("הפרטים נשמרו"));
        } catch (...) {
            // A refusal in the server's words, the declined prompt's words: the
            // details were not saved. An answer lost: said so until the business
            // read again tells. An answer without the business, a cancellation:
            // nothing to say.
            const Failure failure = failureOf(std::current_exception(), GENERIC_FAILURE, Declined::said);
            if (elsewhere())
                co_return;
            // A catch handler cannot contain co_await, so the lost answer is only noted here and
            // looked into after the handler.
            lost = failure.outcomeUnknown;
            if ((failure.kind == Failure::Kind::api || failure.kind == Failure::Kind::declined) && failure.text) {
                a->toast(*failure.text);
                if (self)
                    self->saveError_ = failure.text;
            }
        }
        if (lost) {
            // The whole details were put: whether the server keeps them is read from it.
            auto reading = AppModelSupport::maybe(apiOf<SettingsApi>(*a).business());
            const std::optional<Business> held = co_await std::move(reading);
            if (elsewhere())
                co_return;
            // When the business could not be read, nothing is known either way, and the error line
            // stays as it was.
            if (held) {
                // Compared with what the last attempt sent, not with the fields, which may have
                // been edited since. One differing value is enough to count as not kept; an
                // activity that was not sent is left out of the comparison.
                const JObj &put = *sent;
                const std::optional<QString> activity = put.str("activity");
                const bool kept = held->tradeName == put.text("tradeName") && held->phone == put.text("phone") &&
                                  held->email == put.text("email") && held->nameEn == put.text("nameEn") &&
                                  held->address.street == address.street && held->address.city == address.city &&
                                  held->address.zip == address.zip && (!activity || held->activity == *activity);
                if (self)
                    self->saveError_ = kept ? std::nullopt : std::optional<QString>(DETAILS_NOT_SAVED);
                if (kept) {
                    // Every screen shows the details as kept (the fields keep what was typed).
                    auto reloading = BusinessStore::of(*a).reloadBusiness();
                    co_await std::move(reloading);
                }
                a->toast(kept ? QStringLiteral("הפרטים נשמרו") : DETAILS_NOT_SAVED);
            }
        }
        if (self)
            self->setBusy(false);
    });
}

void BusinessSettingsModel::start()
{
    BusinessStore::of(app).refreshInactive();
    tasks.start("leave", [this] { return decideLeave(); });
}

Task<void> BusinessSettingsModel::decideLeave()
{
    // Stays false unless a case below proves otherwise: any role but owner may leave without a
    // call, while an owner needs the members list. An owner without "users.view" cannot read that
    // list, so the button stays hidden.
    bool allowed = false;
    const std::optional<Business> &b = BusinessStore::of(app).business();
    // Points to an entry of a list the app may replace, so it is used only before the wait below.
    const BusinessRef *mine = nullptr;
    if (b) {
        for (const BusinessRef &r : app.businesses()) {
            if (!mine && r.id == b->id)
                mine = &r;
        }
    }
    if (mine && mine->roleKey != u"owner") {
        allowed = true;
    } else if (mine && app.hasPermission(QStringLiteral("users.view"))) {
        try {
            auto reading = apiOf<MembersApi>(app).members();
            const MemberList got = co_await std::move(reading);
            allowed = S::ownersAllowLeaving(got.members);
        } catch (const CancelledError &) {
            // Passed on so that a cancelled decision ends here and leaves canLeave_ as it was.
            throw;
        } catch (...) {
            allowed = false; // the button stays hidden
        }
    }
    assignChanged(*this, canLeave_, allowed, &BusinessSettingsModel::changed);
}

void BusinessSettingsModel::activate(const QString &id, std::function<void()> closeSheet)
{
    // Serves as both flag and name: the id of the business being reactivated, empty when none is.
    assignChanged(*this, sheetBusy_, id, &BusinessSettingsModel::changed);
    AppModel *a = &app;
    const QPointer<BusinessSettingsModel> self(this);
    app.detached([a, self, id, closeSheet]() -> Task<void> {
        auto activating = BusinessStore::of(*a).activateBusiness(id);
        const std::optional<QString> refusal = co_await std::move(activating);
        if (refusal)
            a->toast(*refusal);
        if (self) {
            // Judged by the lists as they stand after the wait. The sheet goes only when no
            // inactive business is left and the user does not own the open one; for an owner it
            // stays.
            if (!self->isOwner() && a->inactiveBusinesses().isEmpty() && closeSheet)
                closeSheet();
            assignChanged(*self, self->sheetBusy_, QString(), &BusinessSettingsModel::changed);
        }
    });
}

void BusinessSettingsModel::openLicensed()
{
    licBusy_ = false;
    licError_.clear();
    // Opened on 15 March with no stored date, the dialog starts at 1 April.
    licDate_ = S::licensedStart(BusinessStore::of(app).business() ? BusinessStore::of(app).business()->licensedFrom : std::nullopt, israelToday());
    Q_EMIT changed();
}

void BusinessSettingsModel::setLicDate(const LocalDate &date)
{
    assignChanged(*this, licDate_, std::optional<LocalDate>(date), &BusinessSettingsModel::changed);
}

void BusinessSettingsModel::saveLicensed(std::function<void()> close)
{
    if (licBusy_)
        return;
    // Tested before licBusy_ is set, so this refusal leaves the dialog ready for another press.
    if (!licDate_) {
        licError_ = QStringLiteral("בוחרים את התאריך שממנו העסק עוסק מורשה");
        Q_EMIT changed();
        return;
    }
    // Both members are set before the single signal, so the dialog is redrawn once, already busy
    // and without the old error.
    licBusy_ = true;
    licError_.clear();
    Q_EMIT changed();
    // Copied, so that the date sent and the date told in the toast are the same even if the
    // dialog's date changes meanwhile.
    const LocalDate date = *licDate_;
    AppModel *a = &app;
    const QPointer<BusinessSettingsModel> self(this);
    // The answer is the business the switch was sent in: once another has opened,
    // it is not put in its place, and nothing is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    app.detached([a, self, date, close, business]() -> Task<void> {
        try {
            auto saving = apiOf<SettingsApi>(*a).setLicensedFrom(S::isoDay(date));
            Business stored = co_await std::move(saving);
            if (BusinessStore::of(*a).openBusinessId() != business) {
                if (self) {
                    // The return below skips the common ending, so the flag is cleared here as
                    // well.
                    self->licBusy_ = false;
                    Q_EMIT self->changed();
                }
                co_return;
            }
            // Read before `stored` is moved away. A business still of this type has the switch set
            // for a date but not yet made, which decides between the two toasts.
            const bool stillExempt = stored.entityType == u"osek_patur";
            AppModelWrites(*a).setBusiness(std::move(stored));
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
            if (self && close)
                close();
            // The date replaces {0} only after the translation: 1 April 2025 goes in as
            // 01/04/2025.
            a->toast(stillExempt ? I18n::t(QStringLiteral("המעבר לעוסק מורשה נקבע ל-{0}"))
                                       .replace(QStringLiteral("{0}"), S::shownDay(date))
                                 : QStringLiteral("העסק עבר לעוסק מורשה"));
        } catch (const ApiException &e) {
            // `close` has not run on this path, so the dialog is still there to show the error.
            if (self)
                self->licError_ = userMessage(e);
        } catch (...) {
            // Nothing to say; the dialog stays open.
        }
        // Reached after success and after either handler, so a failed save can be tried again.
        if (self) {
            self->licBusy_ = false;
            Q_EMIT self->changed();
        }
    });
}
