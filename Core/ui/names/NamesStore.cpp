/*
 * Runs the trading-name writes as coroutines in the store's own task scope and reports them by
 * callback and toast. Saves go through saveTask(), one at a time under saving_. Restores and
 * removals share writeAndReload(), which settles a lost answer by reading the business and uses
 * unsure_ to carry an unsettled name over to the next press. A write that succeeds reloads the
 * business before its callback runs.
 */
#include "Core/ui/names/NamesStore.h"

#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/ModelApi.h"

namespace {
const QString SAVED = QStringLiteral("נשמר");
const QString NOT_KEPT = QStringLiteral("לא נשמר. אפשר לנסות שוב.");
const QString LOGO_FAILED = QStringLiteral("השם נשמר, אבל הלוגו לא נשמר. אפשר לנסות שוב");
const QString LOGO_TOO_LARGE = QStringLiteral("השם נשמר, אבל התמונה גדולה מ-512KB. אפשר לבחור אחרת");
} // namespace

NamesStore::NamesStore(AppModel &app) : FeatureStore(app) {}

void NamesStore::forget()
{
    // A write under way still ends; the names left unsure were the business's left.
    unsure_.clear();
}

void NamesStore::brandLogo(QString logoId, QObject *tile, std::function<void(std::shared_ptr<const DesignImage>)> got)
{
    readFor<std::shared_ptr<const DesignImage>>("logo", tile, [this, logoId] { return BusinessStore::of(app).brandLogoData(logoId); },
                                                std::move(got));
}

NamesStore::Use NamesStore::Use::of(const JObj &o)
{
    return Use{o.text("label"), o.dec("count").value_or(Decimal()).toLong()};
}

void NamesStore::save(QString savedId, NameDraft draft, std::optional<Logo> logo, std::function<void(Saved)> done,
                      std::shared_ptr<Opening> opening)
{
    // A call turned away here never calls done. The flag goes up before the task starts, so a
    // second press is refused from the first moment.
    if (!draft.savable() || saving_)
        return;
    saving_ = true;
    Q_EMIT busyChanged();
    tasks.start([this, savedId, draft, logo, done, opening] { return saveTask(savedId, draft, logo, done, opening); });
}

// The parameters are taken by value because the coroutine's frame must keep them across its
// awaits, after the caller has returned.
Task<void> NamesStore::saveTask(QString savedId, NameDraft draft, std::optional<Logo> logo,
                                std::function<void(Saved)> done, std::shared_ptr<Opening> opening)
{
    // The form may still pass an empty id although an earlier save of the same opening made the
    // name. Taking the id from the opening turns this save into an update, where a second create
    // could make a duplicate.
    if (savedId.isEmpty() && opening)
        savedId = opening->made().value_or(QString());
    Saved out;
    out.id = savedId;
    NamesApi &api = apiOf<NamesApi>(app);
    const bool creating = savedId.isEmpty();
    try {
        // An owed draft is an earlier one whose create must be repeated first. The repeat sends
        // that draft's own text, and what was typed since follows as an update to the id it gives.
        const std::optional<NameDraft> owed = creating && opening ? opening->owedBefore(draft) : std::nullopt;
        if (owed) {
            auto again = api.createBrand(owed->json());
            out.id = co_await std::move(again);
            // The id is handed to the opening before the update is sent, since that update can
            // throw and skip everything after it.
            opening->madeAs(out.id);
            auto updating = api.updateBrand(out.id, draft.json());
            co_await std::move(updating);
        } else if (creating) {
            auto making = api.createBrand(draft.json());
            out.id = co_await std::move(making);
            if (opening)
                opening->madeAs(out.id);
        } else {
            auto updating = api.updateBrand(savedId, draft.json());
            co_await std::move(updating);
        }
        out.ok = true;
    } catch (const ApiException &e) {
        if (creating && opening)
            opening->failed(draft, e.code == ErrorCode::OUTCOME_UNKNOWN);
        // A collision with a removed name fills removedId and leaves failure empty, so the toast
        // below stays silent. The same code without an id is told like an ordinary failure.
        if (e.code == u"name_removed" && !e.dataId.isEmpty())
            out.removedId = e.dataId;
        else
            out.failure = userMessage(e);
    } catch (...) {
        out.failure = userMessage(std::current_exception());
    }
    if (out.failure)
        app.toast(*out.failure);
    // The name is already written by now, so a logo problem leaves ok true and only changes the
    // closing toast. The limit itself still uploads: 524,288 bytes go out, 524,289 do not.
    if (out.ok && logo) {
        if (logo->png.isEmpty()) {
            out.logoProblem = LOGO_FAILED;
        } else if (logo->png.size() > LOGO_MAX) {
            out.logoProblem = LOGO_TOO_LARGE;
        } else {
            try {
                auto uploading = api.putBrandLogo(out.id, logo->png);
                co_await std::move(uploading);
            } catch (...) {
                out.logoProblem = LOGO_FAILED;
            }
        }
    }
    if (out.ok) {
        auto reloading = BusinessStore::of(app).reloadBusiness();
        co_await std::move(reloading);
        app.toast(out.logoProblem.value_or(SAVED));
    }
    // The flag drops before done runs, so the callback may start another save at once. Until then
    // it covers the logo upload and the reload as well.
    saving_ = false;
    Q_EMIT busyChanged();
    if (done)
        done(out);
}

void NamesStore::restore(QString id, std::function<void(bool)> done)
{
    // Marked before the task starts, so restoring(id) is true as soon as busyChanged is heard.
    // restoreTask() takes the mark off on success and failure alike.
    restoring_.insert(id);
    Q_EMIT busyChanged();
    tasks.start([this, id, done] { return restoreTask(id, done); });
}

Task<void> NamesStore::restoreTask(QString id, std::function<void(bool)> done)
{
    auto writing = writeAndReload(id, true, [this, id] { return apiOf<NamesApi>(app).restoreBrand(id); });
    const bool ok = co_await std::move(writing);
    if (ok)
        app.toast(SAVED);
    restoring_.remove(id);
    Q_EMIT busyChanged();
    if (done)
        done(ok);
}

void NamesStore::uses(QString id, std::function<void(QList<Use>)> done)
{
    tasks.start([this, id, done] { return usesTask(id, done); });
}

Task<void> NamesStore::usesTask(QString id, std::function<void(QList<Use>)> done)
{
    QList<Use> found;
    try {
        auto asking = apiOf<NamesApi>(app).brandUses(id);
        const QList<JObj> answer = co_await std::move(asking);
        for (const JObj &o : answer)
            found.append(Use::of(o));
    } catch (...) {
        if (const auto text = userMessage(std::current_exception()))
            app.toast(*text);
        // A failed read ends without calling done. An empty list would tell the caller that
        // nothing uses the name.
        co_return;
    }
    if (done)
        done(found);
}

void NamesStore::remove(QString id, bool keep, std::function<void(bool)> done)
{
    tasks.start([this, id, keep, done] { return removeTask(id, keep, done); });
}

Task<void> NamesStore::removeTask(QString id, bool keep, std::function<void(bool)> done)
{
    // Unlike a restore, a successful removal shows no toast here; the callback alone carries the
    // news.
    auto writing = writeAndReload(id, false, [this, id, keep] { return apiOf<NamesApi>(app).deleteBrand(id, keep); });
    const bool ok = co_await std::move(writing);
    if (done)
        done(ok);
}

Task<bool> NamesStore::writeAndReload(QString id, bool restoring, std::function<Task<void>()> write)
{
    // A name's restore and removal change the business record: the failure is the
    // user's text, a success reads the business again before it is told. Whether
    // the change holds is the name's place in the business: back among the names
    // in use, or out of them.
    const auto held = [id, restoring](const Business &b) {
        const std::optional<BrandName> n = b.nameOf(id);
        // A removed name may still be listed as hidden or be gone altogether, and both count as
        // removed. A restore needs it listed and not hidden.
        return restoring ? (n && !n->hidden) : (!n || n->hidden);
    };
    // After a lost answer whose check could not be read either, the business is
    // read before the press writes again: the change may already be there.
    bool check = unsure_.contains(id);
    bool wrote = false;
    // One call writes at most once. A first press writes, and only a lost answer brings it round
    // to the read; a press on an unsure name reads first and writes only if the change is not
    // there. Once wrote is set, the read either breaks out or returns, so the loop cannot write
    // again.
    for (;;) {
        if (check) {
            std::optional<Business> business;
            try {
                auto reading = apiOf<SettingsApi>(app).business();
                business = co_await std::move(reading);
            } catch (...) {
                if (wrote) {
                    unsure_.insert(id); // the lost answer's own words were told
                } else if (const auto text = userMessage(std::current_exception())) {
                    app.toast(*text);
                }
                co_return false;
            }
            // Any successful read settles the doubt, whatever it shows. A failed read before the
            // write returns above this line, so the name stays unsure for the next press.
            unsure_.remove(id);
            if (held(*business))
                break;
            if (wrote) {
                app.toast(NOT_KEPT);
                co_return false;
            }
        }
        try {
            auto writing = write();
            co_await std::move(writing);
        } catch (...) {
            const bool lost = outcomeUnknown(std::current_exception());
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            // A failure with a known outcome ends here, its text already shown. Only a lost answer
            // goes on to the check.
            if (!lost)
                co_return false;
            check = true;
            wrote = true;
            continue;
        }
        break;
    }
    // Reached after a plain success and also when the check found the change in place. The
    // business read for the check is used for that alone, so the shared one still has to be
    // reloaded.
    auto reloading = BusinessStore::of(app).reloadBusiness();
    co_await std::move(reloading);
    co_return true;
}
