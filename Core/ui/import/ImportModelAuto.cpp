// The automatic plan of a backup that holds several businesses: followed by one
// loop until no item runs, then marked finished, told and the business data read
// again; an item tried again, one item's VAT-report switch, and the plan closed.

#include "Core/data/api/ImportApi.h"
#include "Core/ui/import/ImportModel.h"

#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

namespace {

// What the loop compares to see progress: each item's status, counts and hold.
QString signatureOf(const AutoPlan &plan)
{
    QString out;
    // An item of status "s", not held, with one count "a" of 3, adds "s|-|a=3" and a line end, so
    // a change of status, hold or count gives another text.
    for (const AutoItem &item : plan.items) {
        out += item.status + u'|' + (item.held ? u'h' : u'-');
        for (auto it = item.counts.cbegin(); it != item.counts.cend(); ++it)
            out += u'|' + it.key() + u'=' + QString::number(it.value());
        out += u'\n';
    }
    return out;
}

// Tells autoRun() whether the plan it sent is still the current one when the answer comes:
// retryAuto(), setAutoReports() or finishAuto() may have changed or closed it during the request.
bool samePlan(const AutoPlan &a, const AutoPlan &b)
{
    return a.items == b.items && a.notes == b.notes && a.finished == b.finished && a.source == b.source;
}

} // namespace

QString ImportModel::sourceLabel(const QString &source)
{
    // Each label already carries the Hebrew prefix for "from", so autoComplete() joins it with
    // spaces alone. Any other key, the empty one included, gets the last label.
    if (source == u"ezcount")
        return QStringLiteral("מ-EZcount");
    if (source == u"sumit")
        return QStringLiteral("מ-SUMIT");
    if (source == u"paperless")
        return QStringLiteral("מ-Paperless");
    return QStringLiteral("מחשבונית ירוקה");
}

QString ImportModel::reportsToast(bool included, bool locked)
{
    if (locked)
        return included ? QStringLiteral("המסמכים וההוצאות שיובאו נכנסו לדוחות המע״מ, חוץ ממה שבתקופה שדווחה ונעולה")
                        : QStringLiteral("המסמכים וההוצאות שיובאו יצאו מדוחות המע״מ, חוץ ממה שבתקופה שדווחה ונעולה");
    return included ? QStringLiteral("המסמכים וההוצאות שיובאו נכנסו לדוחות המע״מ")
                    : QStringLiteral("המסמכים וההוצאות שיובאו יצאו מדוחות המע״מ");
}

void ImportModel::followAuto()
{
    if (autoLooping()) {
        // The running loop may be on its way out (its last answer, its completion):
        // the plan is followed again once it has ended.
        followAgain = true;
        return;
    }
    const quint64 g = gen;
    tasks.start("auto", [this, g] { return autoJob(g); });
}

Task<void> ImportModel::autoJob(quint64 g)
{
    // Cleared before the run, so only a followAuto() that arrives while this run is under way
    // calls for another one after it.
    followAgain = false;
    auto running = autoRun(g);
    co_await std::move(running);
    if (followAgain && g == gen && !Async::isCancelled()) {
        // This loop has nothing left to do: the slot passes to the next one.
        followAgain = false;
        tasks.start("auto", [this, g] { return autoJob(g); });
    }
}

Task<void> ImportModel::autoRun(quint64 g)
{
    // The first request only asks how the plan stands. Leaving the loop by break leads to
    // autoComplete() if the business is still the same; each co_return skips it and leaves the
    // plan unfinished.
    bool step = false;
    qint64 lastChange = Clock::current().now().count();
    QString signature;
    int failures = 0;
    ImportApi *api = &apiOf<ImportApi>(app);
    for (;;) {
        if (Async::isCancelled() || g != gen)
            break;
        if (!auto_)
            co_return;
        if (!auto_->live())
            break;
        // A copy, since auto_ may change while the request is under way; it is both what is sent
        // and what the answer is checked against.
        const AutoPlan sent = *auto_;
        bool failed = false;
        try {
            auto asking = app.grave([api, sent, step] { return api->importAuto(sent, step, std::nullopt); });
            const std::pair<AutoPlan, bool> answer = co_await std::move(asking);
            // An answer to a plan since replaced or closed is dropped, so it can't overwrite the
            // newer one.
            if (g != gen || !auto_ || !samePlan(*auto_, sent))
                co_return;
            setAuto(answer.first);
            saveAuto();
            const bool background = answer.second;
            // When the server works alone the next request only polls; otherwise it asks for the
            // next step, and goes out without a wait.
            step = !background;
            const QString now = signatureOf(answer.first);
            const qint64 at = Clock::current().now().count();
            // With the last change at 100000 ms and the same signature at 146000 ms, 46000 >
            // 45000: the next request asks for a step at once, skipping the 2 s wait. Resetting
            // lastChange keeps the next such push more than 45 s away.
            if (now == signature && at - lastChange > 45000) {
                step = true;
                lastChange = at;
                if (Async::isCancelled())
                    break;
                failures = 0;
                continue;
            }
            if (now != signature) {
                signature = now;
                lastChange = at;
            }
            failures = 0;
            if (background) {
                auto waiting = Async::sleep(std::chrono::seconds(2));
                co_await std::move(waiting);
            }
        } catch (const ApiException &) {
            // Failures count from 0 and return to 0 on a good answer, so 8 here means this is the
            // ninth in a row, after eight waits of 2 s.
            if (failures == 8)
                co_return;
            // Only noted here, because C++ allows no co_await inside a catch block; the wait
            // follows below it.
            failed = true;
        } catch (...) {
            // A declined prompt, or the loop was cancelled.
            co_return;
        }
        if (failed) {
            auto waiting = Async::sleep(std::chrono::seconds(2));
            co_await std::move(waiting);
            ++failures;
        }
    }
    if (g != gen)
        co_return;
    auto completing = autoComplete();
    co_await std::move(completing);
}

Task<void> ImportModel::autoComplete()
{
    // The finished mark makes completion happen once per plan. It is set and saved before the
    // first co_await, so a loop started during the reloads finds it and doesn't toast again.
    if (!auto_ || auto_->finished)
        co_return;
    AutoPlan done = *auto_;
    done.finished = true;
    const QString source = done.source;
    setAuto(std::move(done));
    saveAuto();
    // With the import screen showing, the user sees the result there. The toast's button may be
    // pressed after the store is gone, hence the QPointer.
    if (!onScreen_) {
        const QPointer<ImportModel> self(this);
        app.toast(u"הגיבוי " + sourceLabel(source) + u" יובא", QStringLiteral("הצגה"), false, [self] {
            if (self)
                self->setOpenAsk(true);
        });
    }
    auto reloading = BusinessStore::of(app).reloadBusiness();
    co_await std::move(reloading);
    auto reading = readBusinesses();
    co_await std::move(reading);
    // Comes last, after the business data and the list of businesses have been read again.
    app.askPassword();
}

void ImportModel::retryAuto(QString importId)
{
    if (!auto_)
        return;
    const AutoPlan plan = *auto_;
    const quint64 g = gen;
    launch([this, plan, importId, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            auto asking = app.grave([api, plan, importId] { return api->importAuto(plan, false, importId); });
            const std::pair<AutoPlan, bool> answer = co_await std::move(asking);
            if (g != gen)
                co_return;
            setAuto(answer.first);
            saveAuto();
            // If a loop still runs, this only sets followAgain: that loop drops its outdated
            // answer when the plan has changed, ends, and autoJob() starts a new one on the plan
            // stored here.
            followAuto();
        } catch (...) {
            if (g == gen)
                toastFailure(std::current_exception());
        }
    });
}

void ImportModel::setAutoReports(AutoItem item, bool include)
{
    if (busy_)
        return;
    setBusy(true);
    const quint64 g = gen;
    launch([this, item, include, g]() -> Task<void> {
        try {
            auto setting = apiOf<ImportApi>(app).importSetReports(item.import, include, item.business);
            const std::pair<bool, bool> answer = co_await std::move(setting);
            if (g != gen)
                co_return;
            // Works on auto_ as it is now, not as it was at the call, so progress the loop stored
            // during the request is kept; a plan closed meanwhile stays closed.
            if (auto_) {
                AutoPlan plan = *auto_;
                for (AutoItem &i : plan.items) {
                    // The switch takes the value the server answered, not the one asked for.
                    if (i.import == item.import)
                        i.inReports = answer.first;
                }
                setAuto(std::move(plan));
                saveAuto();
            }
            app.toast(reportsToast(answer.first, answer.second));
        } catch (...) {
            if (g == gen)
                toastFailure(std::current_exception());
        }
        if (g == gen)
            setBusy(false);
    });
}

void ImportModel::finishAuto()
{
    tasks.cancel("auto");
    // The loop is stopped first; then the plan goes both from memory and from the user's saved
    // key, so the next start() has none to follow.
    setAuto(std::nullopt);
    sessionOf(app).setImportAuto(autoKey(), std::nullopt);
    loadHistory();
}
