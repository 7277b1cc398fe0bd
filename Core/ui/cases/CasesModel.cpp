#include "Core/ui/cases/CasesModel.h"

#include "Core/data/ApiChange.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseClock.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CasesStore.h"

#include <QPointer>

QStringList lawyersRoots()
{
    return {QStringLiteral("cases"),          QStringLiteral("case-time"),  QStringLiteral("case-timer"),
            QStringLiteral("case-expenses"),  QStringLiteral("case-trust"), QStringLiteral("case-milestones"),
            QStringLiteral("case-files"),     ApiRoot::DOCUMENTS.toString()};
}

CasesModel::CasesModel(AppModel &app) : app(app)
{
    CasesStore *store = &AppStores::of(app).cases();
    // The store's writes put their answers into its page, which the list follows:
    // only the other changes read the whole list again.
    connect(&AppChanges::of(app), &AppChanges::changed, this, [this, store](const ApiChange &change) {
        if (change.writer() != store && change.touchesAny(lawyersRoots()))
            load();
    });
    connect(store, &CasesStore::casesChanged, this, [this, store] {
        if (!store->cases())
            return; // the store forgot its page: the list keeps what it shows until it reads
        page_ = store->cases();
        Q_EMIT changed();
    });
    connect(&store->shared(), &CaseHandOver::timerChanged, this, &CasesModel::changed);
    page_ = store->cases();
}

void CasesModel::setFilter(const QString &value)
{
    if (filter_ == value)
        return;
    filter_ = value;
    Q_EMIT changed();
}

void CasesModel::showAllSuggestions()
{
    if (showAll)
        return;
    showAll = true;
    Q_EMIT changed();
}

bool CasesModel::canDraft() const
{
    return app.hasPermission(QStringLiteral("documents.draft"));
}

QList<LegalCase> CasesModel::shown() const
{
    return page_ ? casesFiltered(page_->cases, filter_) : QList<LegalCase>();
}

void CasesModel::load()
{
    if (!page_ && AppStores::of(app).cases().cases()) {
        page_ = AppStores::of(app).cases().cases();
        Q_EMIT changed();
    }
    tasks.start("load", [this] { return read(); });
}

Task<void> CasesModel::read()
{
    try {
        auto reading = apiOf<CasesApi>(app).cases();
        CasesPage answer = co_await std::move(reading);
        CasesStore &store = AppStores::of(app).cases();
        store.setCases(std::move(answer)); // the list takes it from there (casesChanged)
        store.shared().setTimer(page_->timer);
    } catch (...) {
        const std::optional<QString> text = userMessage(std::current_exception());
        if (!text || page_)
            co_return; // cancelled, or a page stays on screen: the next read tries again
        error_ = *text;
        Q_EMIT changed();
        co_return;
    }
    readSuggestions();
}

void CasesModel::readSuggestions()
{
    const bool empty = page_ && page_->cases.isEmpty();
    if (emptyKey == empty)
        return;
    emptyKey = empty;
    if (!empty || !canDraft()) {
        tasks.cancel("suggest");
        return;
    }
    tasks.start("suggest", [this]() -> Task<void> {
        try {
            auto reading = apiOf<CasesApi>(app).caseSuggest();
            suggestions_ = co_await std::move(reading);
        } catch (...) {
            if (!userMessage(std::current_exception()))
                co_return; // cancelled
            suggestions_.reset(); // the empty card shows instead
        }
        Q_EMIT changed();
    });
}

void CasesModel::act(std::function<Task<void>()> job)
{
    tasks.start([this, job = std::move(job)]() -> Task<void> {
        bool failed = false;
        try {
            // The store's write: its answer goes into the store's page.
            auto running = ApiChange::writtenBy(&AppStores::of(app).cases(), job);
            co_await std::move(running);
        } catch (...) {
            failed = true;
            if (const auto text = userMessage(std::current_exception(), QStringLiteral("לא נשמר. אפשר לנסות שוב.")))
                app.toast(*text);
        }
        ++tick_;
        // A failed action may still have been made: the list reads what holds now.
        if (failed)
            load();
        else
            Q_EMIT changed();
    });
}

void CasesModel::toggle(const LegalCase &c)
{
    act([this, c]() -> Task<void> {
        auto toggling = caseToggleClock(app, c);
        co_await std::move(toggling);
    });
}

void CasesModel::stopTimer()
{
    const auto &timer = AppStores::of(app).cases().shared().timer();
    if (!timer)
        return;
    const QString id = timer->caseId;
    act([this, id] { return caseStopClock(app, id); });
}

void CasesModel::opening(const LegalCase &c)
{
    // The list's case without its own lists: the case page draws them at once.
    AppStores::of(app).cases().shared().setOne(c.whole());
}

void CasesModel::startingNew()
{
    AppStores::of(app).cases().shared().setEdit(std::nullopt);
}

void CasesModel::startingFrom(const CaseSuggest &s)
{
    AppStores::of(app).cases().shared().setEdit(std::nullopt);
    AppStores::of(app).cases().shared().setSuggest(s);
}
