#include "Core/ui/cases/CaseClock.h"

#include "Core/data/I18n.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesStore.h"

QString caseClockStoppedText(const CaseReply &reply)
{
    if (reply.lcase && !reply.lcase->time.isEmpty())
        return I18n::fill(QStringLiteral("נרשמו {0} שעות"), {lwHours(reply.lcase->time.first().hours)});
    return QStringLiteral("השעון נעצר");
}

namespace {

// The answer's clock becomes the store's, and its case goes into the held page
// (the case named, read alone, when the answer carries none).
void keep(AppModel &app, const CaseReply &reply, const QString &caseId)
{
    CasesStore &store = AppStores::of(app).cases();
    store.shared().setTimer(reply.timer);
    store.takeCase(reply, caseId);
}

} // namespace

Task<std::optional<LegalCase>> caseToggleClock(AppModel &app, LegalCase c)
{
    const auto &running = AppStores::of(app).cases().shared().timer();
    const bool stopping = running && running->caseId == c.id;
    if (stopping) {
        auto stop = apiOf<CasesApi>(app).caseTimerStop();
        const CaseReply reply = co_await std::move(stop);
        keep(app, reply, c.id);
        app.toast(caseClockStoppedText(reply));
        co_return reply.lcase;
    }
    // A clock running on another case stops first, its time recorded there: that
    // case changes too, and the answer carries only this one.
    const std::optional<QString> stopped = running ? std::optional<QString>(running->caseId) : std::nullopt;
    auto start = apiOf<CasesApi>(app).caseTimerStart(c.id);
    const CaseReply reply = co_await std::move(start);
    keep(app, reply, c.id);
    if (stopped)
        AppStores::of(app).cases().readCase(*stopped);
    app.toast(QStringLiteral("השעון רץ"));
    co_return reply.lcase;
}

Task<void> caseStopClock(AppModel &app, QString caseId)
{
    auto stop = apiOf<CasesApi>(app).caseTimerStop();
    const CaseReply reply = co_await std::move(stop);
    keep(app, reply, caseId);
    app.toast(caseClockStoppedText(reply));
    if (reply.lcase && reply.lcase->id == caseId)
        AppStores::of(app).cases().shared().setOne(reply.lcase);
}
