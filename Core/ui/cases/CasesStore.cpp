/*
 * Holds the open business's page of cases and keeps it in step with the server in two ways:
 * loadCases() replaces the whole page, while applyCase() patches one case into it after a write or
 * a single read. Reads run as named tasks that note the business before waiting and drop an answer
 * that arrives once another one is open. casesAt holds the time of the last full read, and
 * DISTANT_PAST in it marks the page as stale even though it can still be shown.
 */
#include "Core/ui/cases/CasesStore.h"

#include "Core/ThreadPool.h"
#include "Core/data/ApiChange.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CasesModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Milliseconds a page counts as fresh for a load that is not forced. At 29999 the held page is
// kept; at exactly 30000 it is read again, since the test is a strict "less than".
constexpr qint64 CASES_FRESH_MS = 30000;
const QString FORM_NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

// Adds the case's figures to the page's sums (sign -1 takes them out).
void addFigures(CasesPage &page, const LegalCase &c, int sign)
{
    const auto add = [sign](Decimal &sum, const Decimal &figure) { sum = sign < 0 ? sum - figure : sum + figure; };
    add(page.unbilled, c.unbilled);
    add(page.waiting, c.waiting);
    add(page.late, c.late);
    add(page.costs, c.costs);
    add(page.trust, c.trust);
}

} // namespace

CasesStore::CasesStore(AppModel &app) : FeatureStore(app)
{
    // The lawyers' data changed by a write that is not the store's own (whose
    // answer it puts into its page): an invoice of a case issued, paid or taken
    // back, client money moved. The page held is no longer what the server has,
    // whether or not the cases list is open, so nobody reads it as fresh again (the
    // alerts panel), and a page held is read again once the change's own reads have
    // started: the cases list reads it itself, and a read under way then is left to
    // bring the page.
    followChanges(
        lawyersRoots(), casesAt, [this] { return cases_.has_value(); }, "cases", [this] { loadCases(true); });
}

void CasesStore::setCases(std::optional<CasesPage> value)
{
    std::optional<CasesPage> old = cases_; // freed in the pool once the views hold the new page
    assign(cases_, std::move(value), &CasesStore::casesChanged);
    Async::releaseInPool(std::move(old));
}

void CasesStore::setCaseOffer(std::optional<CaseOffer> value)
{
    assign(caseOffer_, std::move(value), &CasesStore::caseOfferChanged);
}

void CasesStore::loadCaseOffer()
{
    if (!app.me() || !app.me()->lawyers || BusinessStore::of(app).lawyersOn() || !app.hasPermission(QStringLiteral("settings.business"))
        || !BusinessStore::of(app).business()) {
        setCaseOffer(std::nullopt);
        return;
    }
    // caseOfferBiz is set only once an answer has come, so a business is asked about once, while a
    // failed read leaves it open for the next call to try again.
    if (caseOfferBiz == BusinessStore::of(app).business()->id)
        return;
    const QString id = BusinessStore::of(app).business()->id;
    tasks.start("caseOffer", [this, id]() -> Task<void> {
        CaseSwitch answer;
        try {
            auto reading = apiOf<CasesApi>(app).caseSwitchOffer();
            answer = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        // The business can change during the wait, and an offer made for one must not appear under
        // another. Leaving here also keeps caseOfferBiz as it was.
        if (Async::isCancelled() || !BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != id)
            co_return;
        caseOfferBiz = id;
        setCaseOffer(answer.on ? std::nullopt : answer.offer);
        // The held business can lag behind the server's switch. This answer carries the current
        // state, so the held flag is brought in line with it.
        if (answer.on != BusinessStore::of(app).lawyersOn()) {
            const bool on = answer.on;
            BusinessStore::of(app).changeBusiness([on](Business &b) { b.lawyersOn = on; });
        }
    });
}

void CasesStore::closeCaseOffer()
{
    // The offer leaves the screen before the server is told, so closing does not wait for a reply.
    // caseOfferBiz stays set, which keeps loadCaseOffer() from asking again for the same business.
    setCaseOffer(std::nullopt);
    app.detached([this] { return apiOf<CasesApi>(app).closeCaseOffer(); });
}

Task<void> CasesStore::setLawyersOn(bool on)
{
    auto switching = apiOf<CasesApi>(app).setCaseSwitch(on);
    // What the server answers is applied, not what was asked for. A failure leaves through the
    // caller's await before anything held has changed.
    const bool now = co_await std::move(switching);
    // This has to come before loadCases(), which tests the business's switch and would drop the
    // page instead of reading it while the switch is still off.
    BusinessStore::of(app).changeBusiness([now](Business &b) { b.lawyersOn = now; });
    setCaseOffer(std::nullopt);
    setCases(std::nullopt);
    casesAt = DISTANT_PAST;
    if (now)
        loadCases(true);
}

void CasesStore::loadCases(bool force)
{
    if (!app.hasPermission(QStringLiteral("documents.view")) || !BusinessStore::of(app).lawyersOn()) {
        setCases(std::nullopt);
        return;
    }
    if (!force && cases_ && app.nowMs() - casesAt < CASES_FRESH_MS)
        return;
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("cases", [this, biz]() -> Task<void> {
        std::optional<CasesPage> page;
        try {
            auto reading = apiOf<CasesApi>(app).cases();
            page = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        // A page that belongs to a business no longer open is dropped, and casesAt with it, so it
        // never counts as a fresh read of the present one.
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setCases(page);
        // Stamped when the answer is in, not when the read began, so a slow read does not use up
        // its own fresh time.
        casesAt = app.nowMs();
    });
}

void CasesStore::keepTimer()
{
    // The question closes at once, before the server has confirmed. A failure shows its words as a
    // toast and does not open the question again here.
    shared_.setAsking(false);
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("keepTimer", [this, biz]() -> Task<void> {
        std::optional<CaseTimer> timer;
        try {
            auto keeping = apiOf<CasesApi>(app).caseTimerKeep();
            timer = co_await std::move(keeping);
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            co_return;
        }
        // A reply without the clock changes nothing: the local clock keeps its stamp.
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz || !timer)
            co_return;
        shared_.setTimer(timer);
    });
}

void CasesStore::applyCase(const LegalCase &c)
{
    if (!cases_)
        return;
    // The changes are made on a copy and handed over in one setCases(), so no view sees the new
    // case beside the old sums.
    CasesPage page = *cases_;
    const auto held = std::find_if(page.cases.begin(), page.cases.end(), [&](const LegalCase &k) { return k.id == c.id; });
    if (held != page.cases.end()) {
        // The old figures must come out before the case is overwritten, as they are known only
        // from the held copy. With a page sum of 500 and a case going from 200 to 300, 500 - 200 +
        // 300 gives 600.
        addFigures(page, *held, -1);
        *held = c;
    } else {
        page.cases.prepend(c);
    }
    addFigures(page, c, 1);
    page.open = CasesPage::openOf(page.cases);
    casesAt = DISTANT_PAST;
    setCases(std::move(page));
}

void CasesStore::takeCase(const CaseReply &reply, const QString &caseId)
{
    if (reply.lcase)
        applyCase(*reply.lcase);
    else if (!caseId.isEmpty())
        readCase(caseId);
}

void CasesStore::readCase(const QString &caseId)
{
    if (!cases_)
        return;
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    // The id is part of the task's name, so reads of two different cases run under separate names.
    tasks.start("case:" + caseId.toStdString(), [this, biz, caseId]() -> Task<void> {
        CaseReply reply;
        try {
            auto reading = apiOf<CasesApi>(app).legalCase(caseId);
            reply = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz || !reply.lcase)
            co_return;
        applyCase(*reply.lcase);
    });
}

void CasesStore::saveCase(std::optional<QString> editing, CaseInput form, Saved done, std::optional<CaseInput> lost,
                          std::function<void(const QString &)> madeFirst)
{
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start([this, biz, editing = std::move(editing), form = std::move(form), done = std::move(done),
                 lost = std::move(lost), madeFirst = std::move(madeFirst)]() mutable -> Task<void> {
        CaseReply reply;
        // Taken before a resent create fills in editing, so a save that began as a new case still
        // counts as one below.
        const bool creating = !editing;
        try {
            CasesApi &api = apiOf<CasesApi>(app);
            if (lost) {
                auto again = ApiChange::writtenBy(this, [&api, &lost] { return api.createCase(*lost); });
                const CaseReply made = co_await std::move(again);
                if (!made.lcase)
                    throw std::runtime_error("a case's create answered without the case");
                // From here the form has a case to go to, so the write below becomes an update and
                // does not create a second case.
                editing = made.lcase->id;
                // Told before the form itself is written: if that update then fails, the caller
                // already knows the id and can save onto the same case.
                if (madeFirst)
                    madeFirst(made.lcase->id);
            }
            auto writing = ApiChange::writtenBy(this, [&api, &editing, &form] {
                return editing ? api.updateCase(*editing, form) : api.createCase(form);
            });
            reply = co_await std::move(writing);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            done(false, std::nullopt, userMessage(failure, FORM_NOT_SAVED), outcomeUnknown(failure));
            co_return;
        }
        // Only the held state depends on the business still being open. The toast and done()
        // follow in either case, because the server has saved the case.
        if (BusinessStore::of(app).openBusinessId() == biz) {
            shared_.setOne(reply.lcase);
            shared_.setEdit(std::nullopt);
            // When the reply lacks the case, an edited one is read by its id. A create has no id
            // to offer, and the empty text makes takeCase() do nothing.
            takeCase(reply, editing.value_or(QString()));
            if (creating && BusinessStore::of(app).business() && !BusinessStore::of(app).business()->lawyersOn)
                BusinessStore::of(app).changeBusiness([](Business &b) { b.lawyersOn = true; });
        }
        app.toast(QStringLiteral("התיק נשמר"));
        done(true, reply.lcase ? std::optional<QString>(reply.lcase->id) : std::nullopt, std::nullopt, false);
    });
}

void CasesStore::forget()
{
    // Each named read is cancelled before the field it fills is cleared, so that a late answer
    // does not bring back what was just forgotten.
    tasks.cancel("cases");
    setCases(std::nullopt);
    casesAt = DISTANT_PAST;
    tasks.cancel("caseOffer");
    setCaseOffer(std::nullopt);
    // Without this, loadCaseOffer() would take the offer as already asked for when the same
    // business is opened again.
    caseOfferBiz.reset();
    tasks.cancel("keepTimer");
    shared_.clear();
}
