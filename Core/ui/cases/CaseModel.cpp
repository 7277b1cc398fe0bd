/*
 * Drives the page of one case: reads it from the server, runs the user's actions on it and keeps
 * the shared CaseHandOver in step with what is shown. load() replaces k through read(); an action
 * goes through act(), which counts it as running, and most end in apply(), which takes over the
 * case in the reply and hands the reply to the cases store. State changes are told by changed(),
 * so fields that belong together are set before it is emitted. The work runs as coroutines, so
 * actions copy the ids they need up front instead of reading k after an await.
 */
#include "Core/ui/cases/CaseModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseClock.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CasesStore.h"

namespace {

const QString NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

} // namespace

CaseModel::CaseModel(AppModel &app, QString id) : app(app), id_(std::move(id))
{
    CaseHandOver &store = AppStores::of(app).cases().shared();
    if (store.one() && store.one()->id == id_)
        k = store.one();
    if (store.tab()) {
        // Copied before the request is cleared, since tab() returns a reference to the very value
        // that setTab() empties.
        tab_ = *store.tab();
        store.setTab(std::nullopt);
    }
    AppChanges::of(app).onChange(this, lawyersRoots(), [this] { load(); });
    // The timer is not held here: timing() reads it from the store, so a change there has to
    // redraw this page too.
    connect(&store, &CaseHandOver::timerChanged, this, &CaseModel::changed);
}

void CaseModel::setTab(const QString &value)
{
    assignChanged(*this, tab_, value, &CaseModel::changed);
}

QString CaseModel::shownTab() const
{
    // tab_ keeps the chosen tab even while the case lacks it. With "trust" chosen and trustOn off,
    // "work" is drawn, and "trust" comes back once trustOn is set.
    return k ? caseShownTab(*k, tab_) : QStringLiteral("work");
}

void CaseModel::setSheet(const QString &value)
{
    assignChanged(*this, sheet_, value, &CaseModel::changed);
}

void CaseModel::setDelMove(std::optional<CaseMove> value)
{
    assignChanged(*this, delMove_, std::move(value), &CaseModel::changed);
}

void CaseModel::setLineMove(std::optional<CaseMove> value)
{
    assignChanged(*this, lineMove_, std::move(value), &CaseModel::changed);
}

bool CaseModel::canDraft() const
{
    return app.hasPermission(QStringLiteral("documents.draft"));
}

bool CaseModel::edit() const
{
    return k && k->active && canDraft();
}

void CaseModel::editing()
{
    // Passes the case as it is held now; before the first successful read this empties the store's
    // edit.
    AppStores::of(app).cases().shared().setEdit(k);
}

bool CaseModel::timing() const
{
    const auto &timer = AppStores::of(app).cases().shared().timer();
    return k && timer && timer->caseId == k->id;
}

bool CaseModel::lawyersChecked() const
{
    return app.lawyersChecked();
}

void CaseModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> CaseModel::read()
{
    try {
        auto reading = apiOf<CasesApi>(app).legalCase(id_);
        const CaseReply reply = co_await std::move(reading);
        // Set before the store is told, because setTimer() can emit changed() through the
        // connection made in the constructor, and that redraw must already find the new case.
        k = reply.lcase;
        AppStores::of(app).cases().shared().setOne(reply.lcase);
        AppStores::of(app).cases().shared().setTimer(reply.timer);
        Q_EMIT changed();
    } catch (const ApiException &e) {
        if (e.status == 404) {
            Q_EMIT goneBack();
            co_return;
        }
        // Only a page with nothing to draw shows the error. When a case is held, a failed refresh
        // leaves it standing and says nothing.
        if (!k) {
            error_ = userMessage(e);
            Q_EMIT changed();
        }
    } catch (...) {
        const auto text = userMessage(std::current_exception());
        // userMessage() can give no text for an exception; the failure then passes silently.
        if (text && !k) {
            error_ = *text;
            Q_EMIT changed();
        }
    }
}

void CaseModel::apply(const CaseReply &reply)
{
    // A reply without a case leaves the shown one in place, but the store still gets the reply.
    if (reply.lcase) {
        k = reply.lcase;
        AppStores::of(app).cases().shared().setOne(reply.lcase);
    }
    AppStores::of(app).cases().takeCase(reply, id_);
    Q_EMIT changed();
}

void CaseModel::act(std::function<Task<void>()> job)
{
    // A count and not a flag, because actions may overlap: with two running, the first to end
    // leaves 1 and busy() stays true.
    ++running;
    Q_EMIT changed();
    tasks.start([this, job = std::move(job)]() -> Task<void> {
        try {
            // Every action's answer goes into the store's page (apply()).
            auto work = ApiChange::writtenBy(&AppStores::of(app).cases(), job);
            co_await std::move(work);
        } catch (...) {
            if (const auto text = userMessage(std::current_exception(), NOT_SAVED))
                app.toast(*text);
        }
        // Placed after the try block, so a failed action lowers the count as well and the page
        // does not stay busy.
        --running;
        Q_EMIT changed();
    });
}

void CaseModel::toggleTimer()
{
    if (!k)
        return;
    // A copy, since a refresh may replace k while the clock is being switched.
    const LegalCase c = *k;
    act([this, c]() -> Task<void> {
        auto toggling = caseToggleClock(app, c);
        const std::optional<LegalCase> back = co_await std::move(toggling);
        // No case in the answer leaves k as it is. Nothing is emitted here, as act() emits
        // changed() when the job ends.
        if (back) {
            k = back;
            AppStores::of(app).cases().shared().setOne(back);
        }
    });
}

void CaseModel::closeCase()
{
    if (!k)
        return;
    const QString id = k->id;
    act([this, id]() -> Task<void> {
        auto closing = apiOf<CasesApi>(app).closeCase(id, false);
        const CaseReply reply = co_await std::move(closing);
        apply(reply);
        // Reached only when the call succeeded: a failure throws at the await, so the sheet stays
        // open for another try.
        setSheet(QString());
        app.toast(QStringLiteral("התיק נסגר"));
    });
}

void CaseModel::reopen()
{
    if (!k)
        return;
    const QString id = k->id;
    act([this, id]() -> Task<void> {
        // The same call as in closeCase(); the second argument is what tells reopening (true) from
        // closing (false).
        auto opening = apiOf<CasesApi>(app).closeCase(id, true);
        const CaseReply reply = co_await std::move(opening);
        apply(reply);
        app.toast(QStringLiteral("התיק נפתח מחדש"));
    });
}

void CaseModel::deleteMove()
{
    if (!delMove_)
        return;
    const QString id = delMove_->id;
    act([this, id]() -> Task<void> {
        auto deleting = apiOf<CasesApi>(app).caseTrustDelete(id);
        const CaseReply reply = co_await std::move(deleting);
        apply(reply);
        // Cleared only after success. When the deletion fails, delMove_ still names the movement,
        // so it can be tried again.
        setDelMove(std::nullopt);
        app.toast(QStringLiteral("התנועה נמחקה"));
    });
}

void CaseModel::deleteTime(const QString &timeId)
{
    act([this, timeId]() -> Task<void> {
        auto deleting = apiOf<CasesApi>(app).caseTimeDelete(timeId);
        const CaseReply reply = co_await std::move(deleting);
        apply(reply);
        app.toast(QStringLiteral("הרישום נמחק"));
    });
}

void CaseModel::deleteCost(const QString &costId)
{
    act([this, costId]() -> Task<void> {
        auto deleting = apiOf<CasesApi>(app).caseCostDelete(costId);
        const CaseReply reply = co_await std::move(deleting);
        apply(reply);
    });
}

void CaseModel::reach(const QString &stepId)
{
    act([this, stepId]() -> Task<void> {
        auto reaching = apiOf<CasesApi>(app).caseReach(stepId);
        const CaseReply reply = co_await std::move(reaching);
        apply(reply);
        app.toast(QStringLiteral("אבן הדרך מוכנה לחיוב"));
    });
}

// Takes its parameters by value, so the coroutine owns its copies and they outlive the lambda that
// called it. An empty result toasts notFound and an exception toasts the server's words or
// `failed`; in neither case is a file handed to save.
Task<void> CaseModel::fetch(std::function<Task<std::optional<QByteArray>>()> download, QString name,
                            QString notFound, QString failed, Saver save)
{
    try {
        auto reading = download();
        const std::optional<QByteArray> bytes = co_await std::move(reading);
        if (!bytes) {
            app.toast(notFound);
            co_return;
        }
        // Inside the try, so an exception thrown by save is told to the user like a failed
        // download.
        save(*bytes, name);
    } catch (...) {
        if (const auto text = userMessage(std::current_exception(), failed))
            app.toast(*text);
    }
}

void CaseModel::statement(Saver save)
{
    if (!k)
        return;
    const QString id = k->id;
    const QString name = I18n::t(QStringLiteral("דף חשבון פיקדון")) + u".pdf";
    tasks.start([this, id, name, save = std::move(save)] {
        return fetch([this, id] { return apiOf<CasesApi>(app).caseTrustStatement(id); }, name,
                     QStringLiteral("הדף לא נמצא"), QStringLiteral("ההורדה נכשלה"), save);
    });
}

void CaseModel::report(const QString &fileId, Saver save)
{
    if (!k)
        return;
    const QString name = settleReportName(*k, fileId);
    tasks.start([this, fileId, name, save = std::move(save)] {
        return fetch([this, fileId] { return apiOf<CasesApi>(app).caseFile(fileId); }, name,
                     QStringLiteral("הקובץ לא נמצא"), QStringLiteral("ההורדה נכשלה"), save);
    });
}

void CaseModel::closeSheet()
{
    const bool trust = sheet_ == u"deposit" || sheet_ == u"withdraw";
    // Dropped before the sheet closes, so that the next trust sheet does not open with the values
    // of an earlier settlement.
    if (trust)
        prefill_.reset();
    setSheet(QString());
}

void CaseModel::sheetDone(const CaseReply &reply)
{
    // Read first, because closeSheet() empties sheet_ and the choice below depends on which sheet
    // was open. After "deposit" the first document opens; after "hours" none does, even if the
    // reply has some.
    const QString key = sheet_;
    apply(reply);
    closeSheet();
    const bool opens = key == u"issue" || key == u"issue-demand" || key == u"deposit" || key == u"withdraw"
                       || key == u"offset" || key == u"settle";
    if (opens && !reply.docs.isEmpty())
        Q_EMIT openDoc(reply.docs.first());
}

void CaseModel::settleTransfer(const QString &amount)
{
    if (!k)
        return;
    // Both fields are set directly and told with one changed(), so the withdraw sheet is not drawn
    // before its values are there.
    prefill_ = settlePrefill(*k, amount);
    sheet_ = QStringLiteral("withdraw");
    Q_EMIT changed();
}

void CaseModel::moveDone(const CaseReply &reply)
{
    apply(reply);
    setLineMove(std::nullopt);
}

void CaseModel::moveDoc(const QString &docId)
{
    setLineMove(std::nullopt);
    Q_EMIT openDoc(docId);
}
