#include "Core/ui/cases/CasesStore.h"

#include "Core/ThreadPool.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"

namespace {

constexpr qint64 CASES_FRESH_MS = 30000;

} // namespace

CasesStore::CasesStore(AppModel &app) : FeatureStore(app) {}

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
        if (Async::isCancelled() || !BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != id)
            co_return;
        caseOfferBiz = id;
        setCaseOffer(answer.on ? std::nullopt : answer.offer);
        if (answer.on != BusinessStore::of(app).lawyersOn()) {
            const bool on = answer.on;
            BusinessStore::of(app).changeBusiness([on](Business &b) { b.lawyersOn = on; });
        }
    });
}

void CasesStore::closeCaseOffer()
{
    setCaseOffer(std::nullopt);
    app.detached([this] { return apiOf<CasesApi>(app).closeCaseOffer(); });
}

Task<void> CasesStore::setLawyersOn(bool on)
{
    auto switching = apiOf<CasesApi>(app).setCaseSwitch(on);
    const bool now = co_await std::move(switching);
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
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setCases(page);
        casesAt = app.nowMs();
    });
}

void CasesStore::keepTimer()
{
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

void CasesStore::forget()
{
    tasks.cancel("cases");
    setCases(std::nullopt);
    casesAt = DISTANT_PAST;
    tasks.cancel("caseOffer");
    setCaseOffer(std::nullopt);
    caseOfferBiz.reset();
    tasks.cancel("keepTimer");
    shared_.clear();
}
