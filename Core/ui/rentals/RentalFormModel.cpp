/*
 * Carries one rental form from its first values to a saved lease or draft, with the reads and
 * sends running as tasks and changed() telling the views of each new state. start() fills the
 * values from the hand-over or reads the lease, and base_ is set only when an existing lease is
 * edited. save() freezes a normalised copy for send(), which chooses between create and update
 * from base_ and create_. A successful answer is written into the store's hand-over and the held
 * rentals page is dropped before the landing signal goes out.
 */
#include "Core/ui/rentals/RentalFormModel.h"

#include "Core/data/api/ClientsApi.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalInput.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalFormLogic.h"
#include "Core/ui/rentals/RentalsStore.h"

namespace {

const QString FORM_NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

} // namespace

RentalFormModel::RentalFormModel(AppModel &model, QString id) : app(model), id_(std::move(id)) {}

void RentalFormModel::setInput(const RentalInput &value)
{
    // An equal value ends here without a signal, so a view that writes back what it was just shown
    // does not start a loop.
    if (value == input_)
        return;
    input_ = value;
    Q_EMIT changed();
}

bool RentalFormModel::patur() const
{
    // While no business is held the answer is false, as for a dealer who is not exempt.
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

bool RentalFormModel::canSave() const
{
    // Until an edited lease has been read, base_ is empty and rfCanSave() would ask for no more
    // than a tenant; the two load checks keep saving closed in that time.
    return !loading_ && !loadError_ && rfCanSave(input_, base_.has_value());
}

void RentalFormModel::start()
{
    // A second run would find the hand-over's slots already emptied and overwrite what the user
    // has typed.
    if (started)
        return;
    started = true;
    RentalsStore::HandOver &handOver = AppStores::of(app).rentals().handOver();
    const bool stored = handOver.edit && handOver.edit->id == id_;
    if (!id_.isEmpty() && !stored) {
        // An edit route never starts a new lease: the lease is read and edited.
        loading_ = true;
        tasks.start("lease", [this] { return readLease(); });
    } else {
        const RentalFormStart begin = rfStart(id_, handOver, patur());
        input_ = begin.input;
        base_ = begin.base;
    }
    Q_EMIT changed();
    // The tenants are read under their own task name, beside a lease read that may still be
    // running, and announced by their own signal.
    tasks.start("clients", [this]() -> Task<void> {
        try {
            auto reading = apiOf<ClientsApi>(app).clients();
            QList<Client> list = co_await std::move(reading);
            clients_ = std::move(list);
            Q_EMIT clientsChanged();
        } catch (...) {
            // The tenant choice keeps only its placeholder.
        }
    });
}

void RentalFormModel::reload()
{
    if (!loadError_)
        return;
    // The error is cleared and loading_ set before the signal, so views go straight from the
    // failure to the loading state.
    loadError_.reset();
    loading_ = true;
    Q_EMIT changed();
    tasks.start("lease", [this] { return readLease(); });
}

Task<void> RentalFormModel::readLease()
{
    try {
        auto reading = apiOf<RentalsApi>(app).rental(id_);
        const Rental lease = co_await std::move(reading);
        // The fields are set only after the answer has arrived, so a failed read leaves both as
        // they were.
        const RentalFormStart begin = rfEditStart(lease);
        input_ = begin.input;
        base_ = begin.base;
    } catch (...) {
        loadError_ = userMessage(std::current_exception());
        if (!loadError_)
            co_return;
    }
    loading_ = false;
    Q_EMIT changed();
}

void RentalFormModel::save()
{
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    // The copy is made now and owned by the task, so typing during the send does not alter what is
    // sent.
    tasks.start([this, copy = rfNormalised(input_, base_)] { return send(copy); });
}

Task<void> RentalFormModel::send(RentalInput copy)
{
    RentalSaved reply;
    try {
        RentalsApi &api = apiOf<RentalsApi>(app);
        // Say a create with rent 4000 lost its answer and the rent is now 4500: the 4000 create is
        // sent again first, and the lease it yields is then updated to 4500. An edit has no create
        // to settle.
        const std::optional<RentalInput> owed = base_ ? std::nullopt : create_.owedBefore(copy);
        if (owed) {
            // A lease the lost create made takes these values; a draft it made is
            // the one these complete.
            auto again = api.createRental(*owed);
            const RentalSaved first = co_await std::move(again);
            if (first.rental) {
                create_.madeAs(first.rental->id);
            } else {
                create_.answered();
                // Carrying the draft's id makes the create below complete that draft instead of
                // adding another; an id already in the copy wins.
                if (first.draft && copy.draftId.isEmpty())
                    copy.draftId = first.draft->id;
            }
        }
        // Dereferencing made() is valid here because it is reached only when base_ is empty. The
        // update's lease goes into reply.rental, so both paths share the handling below.
        if (base_ || create_.made()) {
            auto updating = api.updateRental(base_ ? base_->id : *create_.made(), copy);
            reply.rental = co_await std::move(updating);
        } else {
            auto creating = api.createRental(copy);
            reply = co_await std::move(creating);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Only a create is recorded: an update names its lease, so repeating it lands on the same
        // one.
        if (!base_)
            create_.failed(copy, outcomeUnknown(failure));
        error_ = userMessage(failure, FORM_NOT_SAVED).value_or(FORM_NOT_SAVED);
        busy_ = false;
        Q_EMIT changed();
        co_return;
    }
    RentalsStore &store = AppStores::of(app).rentals();
    RentalsStore::HandOver &handOver = store.handOver();
    if (reply.draft) {
        const RentalDraft &d = *reply.draft;
        // The new draft comes first and replaces known ones with its id or its tenant: with drafts
        // for tenants A and B, a new one for A gives the new A, then B.
        QList<RentalDraft> drafts{d};
        if (handOver.knownDrafts) {
            for (const RentalDraft &old : *handOver.knownDrafts) {
                if (old.id != d.id && old.clientId != d.clientId)
                    drafts.append(old);
            }
        }
        handOver.knownDrafts = drafts;
        handOver.edit.reset();
        // Setting no page leaves the hand-over's known lists alone, so the drafts just stored
        // there survive.
        store.setRentals(std::nullopt);
        app.toast(QStringLiteral("השכירות נשמרה כטיוטה"));
        // The form is settled before savedDraft() is emitted, since its receiver may move the user
        // elsewhere.
        busy_ = false;
        Q_EMIT changed();
        Q_EMIT savedDraft(d.clientId);
        co_return;
    }
    if (reply.rental) {
        const Rental &lease = *reply.rental;
        // The tenant's known drafts are dropped here by hand, as the lists are otherwise replaced
        // only when a new page arrives.
        if (handOver.knownDrafts)
            handOver.knownDrafts->removeIf([&](const RentalDraft &d) { return d.clientId == lease.clientId; });
        handOver.one = lease;
        handOver.edit.reset();
        store.setRentals(std::nullopt);
        app.toast(base_ ? QStringLiteral("נשמר") : QStringLiteral("השכירות נוספה"));
        busy_ = false;
        Q_EMIT changed();
        Q_EMIT savedLease(lease.id);
        co_return;
    }
    // An answer with neither a draft nor a lease just frees the form, without a toast or a landing
    // signal.
    busy_ = false;
    Q_EMIT changed();
}
