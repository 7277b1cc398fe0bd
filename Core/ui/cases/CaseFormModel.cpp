/*
 * Fills the form, watches it for conflicts and hands it to the cases store to be saved. Two named
 * tasks do the waiting: "load" reads the case if needed and then the clients and lawyers, and
 * "conflicts" runs the delayed check, restarted when the form's conflict key changes. base_ is the
 * state they share: once take() has set it, the form is an edit, so the check sends its id and
 * save() updates that case instead of creating one.
 */
#include "Core/ui/cases/CaseFormModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseFormRules.h"
#include "Core/ui/cases/CasesStore.h"

#include <QPointer>

#include <algorithm>

#include <chrono>

namespace {

// Each restart begins the wait anew: changes at 0 and 300 ms lead to one request, at 750 ms.
constexpr std::chrono::milliseconds CONFLICT_WAIT{450};

} // namespace

CaseFormModel::CaseFormModel(AppModel &app, QString id) : app(app), id_(std::move(id))
{
    // An edit of a case the store does not hold is read first: no blank form meanwhile.
    const auto &held = AppStores::of(app).cases().shared().edit();
    loading_ = !id_.isEmpty() && !(held && held->id == id_);
}

void CaseFormModel::setInput(CaseInput value)
{
    if (value == input_)
        return;
    input_ = std::move(value);
    Q_EMIT changed();
    // Before load() there is nothing to check, and load() starts the first run itself. Comparing
    // keys lets a change outside the client and the opposing party leave a waiting check alone.
    if (started && caseConflictKey(input_) != checkedKey)
        restartCheck();
}

void CaseFormModel::setAddingRate(bool value)
{
    assignChanged(*this, addingRate_, value, &CaseFormModel::changed);
}

QList<Client> CaseFormModel::clientChoice() const
{
    QList<Client> shown = visibleClients(clients_, clientQuery_, input_.clientId);
    // The chosen client stays offered whatever the search: the choice shows it.
    const auto chosen = std::find_if(clients_.cbegin(), clients_.cend(), [&](const Client &c) { return c.id == input_.clientId; });
    // A chosen id that is not in clients_, as before the list has arrived, adds nothing.
    if (chosen != clients_.cend()
        && std::none_of(shown.cbegin(), shown.cend(), [&](const Client &c) { return c.id == input_.clientId; }))
        shown.prepend(*chosen);
    return shown;
}

void CaseFormModel::setClientQuery(QString query)
{
    assignChanged(*this, clientQuery_, std::move(query), &CaseFormModel::changed);
}

void CaseFormModel::addClient(const Client &client)
{
    if (std::none_of(clients_.cbegin(), clients_.cend(), [&](const Client &c) { return c.id == client.id; }))
        clients_.append(client);
    clientQuery_.clear();
    CaseInput next = input_;
    next.clientId = client.id;
    // setInput() would return without a signal for an equal form, yet the list or the search may
    // have changed, so the signal is sent here. Otherwise setInput() sends the one signal for all
    // of it.
    if (next == input_) {
        Q_EMIT changed();
        return;
    }
    setInput(std::move(next));
}

bool CaseFormModel::mayAddClient() const
{
    return app.me().has_value() && app.hasPermission(QStringLiteral("clients.edit"));
}

// False while no business is open.
bool CaseFormModel::patur() const
{
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

bool CaseFormModel::canSave() const
{
    return caseCanSave(input_);
}

bool CaseFormModel::mayRemind() const
{
    return app.hasPermission(QStringLiteral("clients.edit"));
}

void CaseFormModel::setRemind(bool on)
{
    if (!mayRemind()) {
        Q_EMIT changed(); // the switch goes back to what the form holds
        return;
    }
    CaseInput next = input_;
    next.remind = on;
    setInput(std::move(next));
}

// Replaces the whole input and shows the findings stored with the case until a check brings newer
// ones. It sends no signal; its callers do, once their other fields are set.
void CaseFormModel::take(const LegalCase &c)
{
    base_ = c;
    input_ = CaseInput::of(c);
    conflicts_ = c.rare().conflicts;
    locked_ = caseLocked(c);
}

void CaseFormModel::load()
{
    if (started)
        return;
    started = true;
    CaseHandOver &store = AppStores::of(app).cases().shared();
    bool reading = false;
    if (store.edit() && store.edit()->id == id_) {
        take(*store.edit());
    } else if (id_.isEmpty()) {
        if (store.suggest()) {
            // Copied before the store's field is emptied, and emptied so that the next new form
            // does not start from it again. A suggestion goes before an offer, which then stays
            // waiting in the store.
            const CaseSuggest s = *store.suggest();
            store.setSuggest(std::nullopt);
            caseFillSuggest(input_, s);
        } else if (store.prefill()) {
            const CaseOffer o = *store.prefill();
            store.setPrefill(std::nullopt);
            caseFillOffer(input_, o);
        }
    } else {
        // An edit of a case the store does not hold: read it, never create.
        reading = true;
        loading_ = true;
    }
    Q_EMIT changed();
    // While the case is still to be read the input is blank, so read() starts the check after
    // take().
    if (!reading)
        restartCheck();
    tasks.start("load", [this, reading] { return fill(reading); });
}

// load() cannot serve here, as started stays set. A failed read also skipped the lookups, so
// fill(true) runs both.
void CaseFormModel::reload()
{
    if (!readError_)
        return;
    readError_.reset();
    loading_ = true;
    Q_EMIT changed();
    tasks.start("load", [this] { return fill(true); });
}

Task<void> CaseFormModel::fill(bool reading)
{
    if (reading) {
        auto caseRead = read();
        co_await std::move(caseRead);
        // No case was read: the lookups wait for reload(), and no rate row is seeded into a blank
        // edit.
        if (!base_)
            co_return;
    }
    auto looking = lookups();
    co_await std::move(looking);
}

Task<void> CaseFormModel::read()
{
    try {
        auto reading = apiOf<CasesApi>(app).legalCase(id_);
        const CaseReply reply = co_await std::move(reading);
        loading_ = false;
        if (reply.lcase) {
            take(*reply.lcase);
            restartCheck();
        } else {
            // An answer without a case counts as a failed read, so the form never opens blank for
            // an existing id.
            readError_ = GENERIC_FAILURE;
        }
        Q_EMIT changed();
    } catch (...) {
        const auto text = userMessage(std::current_exception());
        if (!text)
            co_return; // cancelled: the form is going
        loading_ = false;
        readError_ = *text;
        Q_EMIT changed();
    }
}

// The two reads fail apart: without the clients the lawyers are still asked for. A failed client
// read keeps the clients already held, while a failed lawyer read leaves the office's list empty.
// Neither failure is shown; only a cancelled run stops early.
Task<void> CaseFormModel::lookups()
{
    try {
        auto reading = apiOf<ClientsApi>(app).clients();
        QList<Client> list = co_await std::move(reading);
        clients_ = std::move(list);
        Q_EMIT changed();
    } catch (...) {
        if (Async::isCancelled())
            co_return;
    }
    QList<Lawyer> office;
    try {
        auto reading = apiOf<CasesApi>(app).caseLawyers();
        office = co_await std::move(reading);
    } catch (...) {
        if (Async::isCancelled())
            co_return;
    }
    lawyers_ = office;
    // Copied after both waits, so what the user typed meanwhile is kept. Assigning input_ directly
    // leaves the conflict check alone and lets one signal cover the lawyers and the seeded rates.
    CaseInput next = input_;
    caseSeedRates(next, lawyers_);
    input_ = std::move(next);
    Q_EMIT changed();
}

void CaseFormModel::restartCheck()
{
    // Set when a run starts, not when it ends, so setInput() compares with the key already being
    // checked.
    checkedKey = caseConflictKey(input_);
    tasks.start("conflicts", [this] { return checkConflicts(); });
}

Task<void> CaseFormModel::checkConflicts()
{
    try {
        auto waiting = Async::sleep(CONFLICT_WAIT);
        co_await std::move(waiting);
    } catch (...) {
        // A cancelled wait: a newer key has started its own run.
        co_return;
    }
    if (Async::isCancelled())
        co_return;
    // Nothing to ask about: findings for an earlier client or opposing party must not stay on
    // show.
    if (!caseConflictAsks(input_)) {
        if (!conflicts_.isEmpty()) {
            conflicts_.clear();
            Q_EMIT changed();
        }
        co_return;
    }
    try {
        auto asking = apiOf<CasesApi>(app).caseConflicts(input_.clientId, input_.opposing, input_.opposingId,
                                                    base_ ? base_->id : QString());
        QList<CaseConflict> found = co_await std::move(asking);
        // An answer that comes after a newer run has started is dropped, or it would overwrite
        // findings for the newer input.
        if (Async::isCancelled())
            co_return;
        if (found != conflicts_) {
            conflicts_ = std::move(found);
            Q_EMIT changed();
        }
    } catch (...) {
        // The earlier findings stay.
    }
}

// One save at a time: busy_ stays set until the store reports the outcome.
void CaseFormModel::save()
{
    if (busy_)
        return;
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    const CaseInput copy = caseRequestCopy(input_);
    // Three cases: the loaded case's id, else the id of a case this form's earlier create is known
    // to have made, else none, which makes this save a create.
    const std::optional<QString> editing = base_ ? std::optional<QString>(base_->id) : create_.made();
    const bool creating = !editing;
    // An earlier create still without an answer, when it differs from this copy. The store gets it
    // along with the copy and reports the case it made through madeFirst, so that a later save
    // from this form edits that case.
    const std::optional<CaseInput> lost = creating ? create_.owedBefore(copy) : std::nullopt;
    // In the store: leaving the form does not stop the write or what follows it.
    QPointer<CaseFormModel> form(this);
    const auto madeFirst = [form](const QString &caseId) {
        if (!form)
            return;
        form->create_.madeAs(caseId);
    };
    AppStores::of(app).cases().saveCase(
        editing, copy,
        [form, creating, copy](bool ok, std::optional<QString> caseId, std::optional<QString> failure, bool unknown) {
            // The form was closed meanwhile; the store has finished the write without it.
            if (!form)
                return;
            form->busy_ = false;
            if (creating)
                form->create_.failed(copy, unknown);
            if (!ok && failure)
                form->error_ = *failure;
            Q_EMIT form->changed();
            // Sent last, with busy_ and error_ already settled, since its receiver replaces the
            // form with the case's page.
            if (ok && caseId)
                Q_EMIT form->saved(*caseId);
        },
        lost, madeFirst);
}
