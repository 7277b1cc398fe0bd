/*
 * Runs the client screens' server calls as tasks of the store and reports through callbacks, with
 * toasts where the user needs words. When an answer is lost, the activity switch and the details
 * save read the client back and compare, while the statement and the new-client sheet keep what
 * was sent in an opening object shared with the caller, so that the next attempt repeats it first.
 * The import reads its batch again and goes on from the status it finds. Changes that touch
 * rentals also refresh the rentals store.
 */
#include "Core/ui/clients/ClientsStore.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/ImportApi.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientImportLogic.h"
#include "Core/ui/clients/ClientSaveOnce.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <algorithm>

ClientsStore::ClientsStore(AppModel &app) : FeatureStore(app) {}

void ClientsStore::setActive(QString id, bool on, std::function<void(bool, std::optional<QString>)> done)
{
    // Everything is captured by value, because the task can go on after this method has returned.
    // The same holds for the other tasks started here.
    tasks.start([this, id, on, done]() -> Task<void> {
        std::optional<QString> why;
        std::optional<QString> unsure; // the lost answer's own words: the outcome is not known
        // Carries the unknown outcome out of the handler, since C++ allows no co_await inside a
        // catch block and the client has to be read again.
        bool lost = false;
        try {
            if (on) {
                auto call = apiOf<ClientsApi>(app).activateClient(id);
                co_await std::move(call);
            } else {
                auto call = apiOf<ClientsApi>(app).archiveClient(id);
                co_await std::move(call);
            }
        } catch (...) {
            lost = outcomeUnknown(std::current_exception());
            const std::optional<QString> text = userMessage(std::current_exception());
            why = text ? std::optional<QString>(I18n::t(QStringLiteral("השינוי לא נשמר:")) + u' ' + *text) : std::nullopt;
            if (!lost) {
                done(false, why);
                co_return;
            }
            unsure = text;
        }
        if (lost) {
            // The answer lost: the client read again tells whether the change was kept.
            auto reading = apiOf<ClientsApi>(app).clientOrNull(id);
            const std::optional<Client> held = co_await std::move(reading);
            // With no client to compare, the outcome stays open, so the lost answer's own text is
            // passed on rather than a claim that nothing was saved.
            if (!held) {
                done(false, unsure);
                co_return;
            }
            // Any status but "archived" counts as active. With on = true and a held status of
            // "archived", the left side is false and differs from on, so the change was not kept.
            if ((held->status != u"archived") != on) {
                done(false, I18n::t(QStringLiteral("לא נשמר. אפשר לנסות שוב.")));
                co_return;
            }
        }
        app.toast(on ? QStringLiteral("הלקוח פעיל שוב") : QStringLiteral("הלקוח סומן כלא פעיל"));
        done(true, std::nullopt);
    });
}

// Switching on makes the client a tenant in one call; switching off deletes the waiting drafts one
// after another and stops at the first failure. The rentals hand-over is touched only after the
// server calls have succeeded.
void ClientsStore::setTenant(QString id, bool on, QList<RentalDraft> waiting, std::function<void(bool)> done)
{
    tasks.start([this, id, on, waiting, done]() -> Task<void> {
        RentalSaved saved;
        try {
            if (on) {
                auto call = apiOf<RentalsApi>(app).makeTenant(id);
                saved = co_await std::move(call);
            } else {
                for (const RentalDraft &d : waiting) {
                    auto call = apiOf<RentalsApi>(app).deleteRentalDraft(d.id);
                    co_await std::move(call);
                }
            }
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        RentalsStore::HandOver &store = AppStores::of(app).rentals().handOver();
        if (!on) {
            // A draft list that was never filled stays unset, which is not the same as an empty
            // list.
            if (store.knownDrafts)
                store.knownDrafts->removeIf([&](const RentalDraft &d) { return d.clientId == id; });
        } else {
            if (saved.draft) {
                // The saved draft goes first and takes the place of that client's other drafts:
                // known drafts A1, B1 and a saved A2 give A2, B1.
                QList<RentalDraft> list{*saved.draft};
                for (const RentalDraft &d : store.knownDrafts.value_or(QList<RentalDraft>())) {
                    if (d.clientId != saved.draft->clientId)
                        list.append(d);
                }
                store.knownDrafts = list;
            }
            // The new rental is put in front of the known ones, or starts the list when none are
            // known.
            if (saved.rental)
                store.known = QList<Rental>{*saved.rental} + store.known.value_or(QList<Rental>());
        }
        AppStores::of(app).rentals().setRentals(std::nullopt);
        AppStores::of(app).rentals().loadRentals(true);
        app.toast(on ? QStringLiteral("נוסף לשוכרים") : QStringLiteral("הוסר מהשוכרים"));
        done(true);
    });
}

void ClientsStore::saveDetails(QString id, Client updated, std::function<void(bool)> done)
{
    tasks.start([this, id, updated, done]() -> Task<void> {
        bool lost = false;
        try {
            auto sending = apiOf<ClientsApi>(app).updateClient(id, updated);
            co_await std::move(sending);
        } catch (...) {
            lost = outcomeUnknown(std::current_exception());
            // A lost answer is shown without the "not saved" prefix, because the details may have
            // been kept after all.
            if (const auto text = userMessage(std::current_exception()))
                app.toast(lost ? *text : I18n::t(QStringLiteral("הפרטים לא נשמרו:")) + u' ' + *text);
            if (!lost) {
                done(false);
                co_return;
            }
        }
        if (lost) {
            // The answer lost: the client read again tells whether it holds the
            // details sent (the whole set, so saving again is harmless).
            auto reading = apiOf<ClientsApi>(app).clientOrNull(id);
            const std::optional<Client> held = co_await std::move(reading);
            // Every compared field must match; one difference, or no client at all, counts as not
            // kept.
            const bool kept = held && held->name == updated.name && held->kind == updated.kind
                              && held->taxId == updated.taxId && held->email == updated.email
                              && held->phone == updated.phone && held->contactName == updated.contactName
                              && held->address == updated.address && held->paymentTermsDays == updated.paymentTermsDays
                              && held->currency == updated.currency && held->notes == updated.notes
                              && held->bank == updated.bank;
            if (!kept) {
                // The lost answer's message has already been shown. Only a client that was really
                // read and differs justifies the firmer words that nothing was saved.
                if (held)
                    app.toast(QStringLiteral("לא נשמר. אפשר לנסות שוב."));
                done(false);
                co_return;
            }
        }
        done(true);
        app.toast(QStringLiteral("פרטי הלקוח נשמרו"));
    });
}

// A png stores the picture, no value removes it. The two ways share one error path, and png also
// picks the wording of both toasts.
void ClientsStore::setLogo(QString id, std::optional<QByteArray> png, std::function<void(bool)> done)
{
    tasks.start([this, id, png, done]() -> Task<void> {
        try {
            if (png) {
                auto putting = apiOf<ClientsApi>(app).putClientLogo(id, *png);
                co_await std::move(putting);
            } else {
                auto removing = apiOf<ClientsApi>(app).deleteClientLogo(id);
                co_await std::move(removing);
            }
        } catch (...) {
            if (const auto text = userMessage(std::current_exception())) {
                app.toast(I18n::t(png ? QStringLiteral("הלוגו לא נשמר:") : QStringLiteral("הלוגו לא הוסר:")) + u' '
                          + *text);
            }
            done(false);
            co_return;
        }
        done(true);
        app.toast(png ? QStringLiteral("הלוגו נשמר") : QStringLiteral("הלוגו הוסר"));
    });
}

// Hands the call's task straight to the caller, so errors reach whoever awaits it. The callback
// overload below is built on this one and turns them into "no logo".
Task<std::optional<QByteArray>> ClientsStore::logo(QString id, qint64 rev)
{
    return apiOf<ClientsApi>(app).clientLogo(std::move(id), rev);
}

void ClientsStore::logo(QString id, qint64 rev, std::function<void(std::optional<QByteArray>)> got)
{
    // With the scope closed, got is answered at once, before this method returns, so a caller must
    // be ready for a callback during its own call.
    if (tasks.isClosed()) {
        got(std::nullopt); // the program is going: nothing is asked
        return;
    }
    tasks.start([this, id, rev, got]() -> Task<void> {
        std::optional<QByteArray> bytes;
        try {
            auto reading = logo(id, rev);
            bytes = co_await std::move(reading);
        } catch (...) {
            // The catch-all takes a cancellation too, so got still runs in that case, with no
            // bytes.
            bytes.reset(); // any failure: no logo this time
        }
        got(std::move(bytes));
    });
}

// Shows no toast of its own: the words of a failure travel through done, for the caller to place.
void ClientsStore::saveBank(QString id, BankAccount bank, std::function<void(bool, std::optional<QString>)> done)
{
    tasks.start([this, id, bank, done]() -> Task<void> {
        try {
            auto call = apiOf<ClientsApi>(app).saveClientBank(id, bank);
            co_await std::move(call);
        } catch (...) {
            const std::optional<QString> text = userMessage(std::current_exception(), QString());
            // Two wordless cases are kept apart: no text at all is passed on as none, while a
            // blank text is replaced by an invitation to try again.
            if (!text)
                done(false, std::nullopt);
            else
                done(false, text->trimmed().isEmpty() ? I18n::t(QStringLiteral("אפשר לנסות שוב.")) : *text);
            co_return;
        }
        done(true, std::nullopt);
    });
}

namespace {

// The addresses of a statement's e-mail as a set: order and case aside.
QStringList addressesOf(const QString &to)
{
    // Gives lists that can be compared with ==. For example "B, a, ,b" is trimmed and lowered to
    // b, a, blank, b, and ends as a, b.
    QStringList list;
    for (const QString &a : to.split(u',', Qt::SkipEmptyParts))
        list.append(a.trimmed().toLower());
    // SkipEmptyParts drops only pieces with nothing between the commas; a piece of spaces becomes
    // empty after trimming and has to be removed here.
    list.removeAll(QString());
    // Sorting must come first, so that two texts naming the same addresses in another order give
    // equal lists.
    list.sort();
    list.removeDuplicates();
    return list;
}

} // namespace

// The opening remembers e-mails whose outcome is unknown. Passing the same object to later
// attempts is what lets them recognise a lost mail; the channel "share" neither looks there nor
// adds to it.
void ClientsStore::sendStatement(QString id, QString channel, QString to, QString message,
                                 std::function<void(bool, QString)> done, std::shared_ptr<StatementOpening> opening)
{
    // An opening made here lives no longer than this attempt, so a mail lost in it is not found by
    // a later call.
    if (!opening)
        opening = std::make_shared<StatementOpening>();
    tasks.start([this, id, channel, to, message, done, opening]() -> Task<void> {
        const bool share = channel == u"share";
        // A lost e-mail to these addresses goes again as it was: its key mails it once.
        const QStringList addresses = addressesOf(to);
        const auto lostOne = std::find_if(opening->lost.cbegin(), opening->lost.cend(),
                                          [&](const StatementOpening::Mail &m) { return addressesOf(m.to) == addresses; });
        const bool owed = !share && lostOne != opening->lost.cend();
        // The earlier mail wins over newly typed words. If "A" was lost and "B" is now sent to the
        // same addresses, "A" goes out again, and asBefore picks the toast that tells the user so.
        const StatementOpening::Mail mail = owed ? *lostOne : StatementOpening::Mail{to, message};
        const bool asBefore = owed && mail.message != message;
        // Clears by address set, as the search above does, so an entry written in another order or
        // case goes too.
        const auto settle = [opening, addresses] {
            opening->lost.removeIf([&](const StatementOpening::Mail &m) { return addressesOf(m.to) == addresses; });
        };
        QString text;
        try {
            auto sending = apiOf<ClientsApi>(app).sendStatement(id, channel, mail.to, mail.message);
            const JObj reply = co_await std::move(sending);
            text = reply.text(QStringLiteral("text"));
        } catch (...) {
            if (!share) {
                if (outcomeUnknown(std::current_exception())) {
                    // When a repeated mail is lost once more, its entry is still in the list and
                    // must not be added twice.
                    if (!owed)
                        opening->lost.append(mail);
                } else if (owed && refusedByServer(std::current_exception())) {
                    // The server answered the lost one's key: it made nothing of it.
                    settle();
                }
            }
            const QString fallback = share ? QStringLiteral("לא הצלחנו להכין את ההודעה")
                                           : QStringLiteral("השליחה נכשלה. אפשר לנסות שוב.");
            if (const auto why = userMessage(std::current_exception(), fallback))
                app.toast(*why);
            done(false, QString());
            co_return;
        }
        if (owed)
            settle();
        // A share sends nothing by itself: its prepared text goes back through done, and no toast
        // claims a sending.
        if (!share)
            app.toast(asBefore ? QStringLiteral("מצב החשבון נשלח כפי שנכתב בשליחה שתשובתה לא הגיעה")
                               : QStringLiteral("מצב החשבון נשלח"));
        done(true, text);
    });
}

// ---- The new-client sheet ----

void ClientsStore::create(Client record, bool occasional, std::optional<NewRental> rental,
                          std::function<void(Created)> done, std::shared_ptr<CreateOpening> opening)
{
    // The lambda is mutable because the task writes the new id into its own copy of the record
    // before handing it back.
    tasks.start([this, record, occasional, rental, done, opening]() mutable -> Task<void> {
        // Before a regular client with a tax id is created, the list is searched for an asleep
        // twin. If there is one, nothing is created and the caller gets that client, whose id
        // wake() can activate.
        if (!occasional && !record.taxId.isEmpty()) {
            std::optional<Client> sleeper;
            try {
                auto reading = apiOf<ClientsApi>(app).clients();
                const QList<Client> all = co_await std::move(reading);
                sleeper = NewClient::asleepTwin(all, record.taxId);
            } catch (const CancelledError &) {
                // Cancellation has to be let through ahead of the catch-all, or the task would go
                // on and create the client.
                throw;
            } catch (...) {
                // An unreadable list must not stop the creation.
            }
            if (sleeper) {
                done(Created{Created::Kind::asleep, *sleeper, std::nullopt});
                co_return;
            }
        }
        std::optional<JObj> lease;
        if (rental)
            lease = NewClient::rentalObject(*rental);
        ClientSaveOnce once;
        ClientSaveOnce::Result made;
        // An occasional client keeps no trace in the opening and takes the plain create below.
        // Null here switches off each use of the record, so every access must check kept first.
        const std::shared_ptr<CreateOpening> kept = occasional ? nullptr : opening;
        try {
            ClientsApi &api = apiOf<ClientsApi>(app);
            std::optional<QString> onto = kept ? kept->create.made() : std::nullopt;
            // An owed record is sent again exactly as it was, then updated to what is typed now.
            // If "A" got no answer and the name is now "B", creating "B" directly would form
            // another save key, and ClientSaveOnce would not look for the client made as "A".
            if (const std::optional<Client> owed = kept ? kept->create.owedBefore(record) : std::nullopt) {
                auto again = once.create(app, *owed, false, lease);
                const ClientSaveOnce::Result first = co_await std::move(again);
                // The id is noted as soon as it is known and not after the update, which may still
                // throw.
                kept->create.madeAs(first.id);
                onto = first.id;
            }
            // With an id in hand, saving again means an update of that client, never a second
            // create.
            if (onto) {
                auto updating = api.updateClient(*onto, record);
                co_await std::move(updating);
                made.id = *onto;
            } else {
                auto creating = once.create(app, record, occasional, lease);
                made = co_await std::move(creating);
                if (kept)
                    kept->create.madeAs(made.id);
            }
        } catch (...) {
            // No answer, or the server's own failure: the client may be made all the
            // same, and the next save sends this create again first.
            if (kept)
                kept->create.failed(record, AppModelSupport::unanswered(std::current_exception()));
            // A regular client's message gets the "not saved" prefix; an occasional one's is shown
            // as it is. A failure without a message shows no toast, but done is called either way.
            if (const auto why = userMessage(std::current_exception()))
                app.toast(occasional ? *why : I18n::t(QStringLiteral("הלקוח לא נשמר:")) + u' ' + *why);
            done(Created{});
            co_return;
        }
        // The lease was sent along with the client, so the rentals held so far are dropped and
        // loaded again.
        if (lease) {
            AppStores::of(app).rentals().setRentals(std::nullopt);
            AppStores::of(app).rentals().loadRentals(true);
        }
        // The caller gets the record as typed plus its id; it is not read back from the server.
        record.id = made.id;
        if (occasional && made.existing) {
            // The name is filled in after translation, so the lookup uses the fixed sentence and a
            // translation may place {0} anywhere.
            app.toast(I18n::t(QStringLiteral("{0} כבר ברשימת הלקוחות, והוא נבחר"))
                          .replace(QStringLiteral("{0}"), *made.existing));
        }
        done(Created{Created::Kind::made, record, made.existing});
    });
}

// Unlike setActive(), this shows no toast and does not read the client again after a lost answer.
void ClientsStore::wake(QString id, std::function<void(bool, std::optional<QString>)> done)
{
    tasks.start([this, id, done]() -> Task<void> {
        try {
            auto waking = apiOf<ClientsApi>(app).activateClient(id);
            co_await std::move(waking);
        } catch (const ApiException &e) {
            // Only an API error brings words along; a failure of another kind reports false
            // without a reason.
            done(false, userMessage(e));
            co_return;
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            done(false, std::nullopt);
            co_return;
        }
        done(true, std::nullopt);
    });
}

void ClientsStore::importFile(QString name, QByteArray data, std::function<void(Uploaded)> done)
{
    tasks.start([this, name, data, done]() -> Task<void> {
        Uploaded out;
        try {
            // A pointer, because capturing a reference by value would copy the ImportApi into the
            // lambda.
            ImportApi *api = &apiOf<ImportApi>(app);
            // grave() is given a callable rather than a call already begun, so the upload starts
            // only when the callable is run.
            auto uploading = app.grave([api, name, data] { return api->importClientsFile(name, data); });
            out.review = co_await std::move(uploading);
            out.kind = Uploaded::Kind::review;
        } catch (...) {
            const Failure failure = failureOf(std::current_exception());
            if (failure.kind == Failure::Kind::cancelled)
                throw;
            // Being declined or cancelled by choice is kept apart from an error, so it carries no
            // error text.
            if (failure.kind == Failure::Kind::declined || failure.code == u"cancelled") {
                out.kind = Uploaded::Kind::declined;
            } else {
                out.kind = Uploaded::Kind::failed;
                // An API failure speaks for itself, with the generic sentence when it has no text;
                // everything else is reported as an unreadable file.
                out.error = failure.kind == Failure::Kind::api ? failure.text.value_or(GENERIC_FAILURE)
                                                               : QString::fromUtf16(ClientImport::UNREADABLE);
            }
        }
        done(std::move(out));
    });
}

// Starts the commit, then asks for one step at a time while the batch says "committing". begun
// runs once, as soon as a first state is known, and done runs at the end whether or not anything
// was added.
void ClientsStore::importCommit(QString batch, std::function<void()> begun, std::function<void(bool)> done)
{
    tasks.start([this, batch, begun, done]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        std::optional<QString> toast;
        bool added = false;
        bool longToast = false;
        try {
            // A commit or a step whose answer was lost may have been made: the
            // batch is read and goes on from where it stands, rather than a step
            // sent to a batch already done (refused: "not in progress").
            ImportState state;
            bool unsure = false;
            try {
                auto committing = app.grave([api, batch] { return api->importCommit(batch, false, true); });
                state = co_await std::move(committing);
            } catch (const ApiException &e) {
                // Only an unknown outcome is followed by a read. Every other API error leaves
                // through the outer handler, before begun has been called.
                if (e.code != ErrorCode::OUTCOME_UNKNOWN)
                    throw;
                unsure = true;
            }
            if (unsure) {
                auto reading = api->importRead(batch);
                state = co_await std::move(reading);
            }
            if (begun)
                begun();
            // Counts failed steps in a row; a step that is answered sets it back to 0, so a long
            // import does not use up its tries on scattered failures.
            int n = 0;
            while (state.batch.status == u"committing") {
                unsure = false;
                try {
                    auto stepping = api->importCommitStep(batch);
                    state = co_await std::move(stepping);
                    n = 0;
                    continue;
                } catch (const ApiException &e) {
                    const std::optional<std::chrono::milliseconds> wait =
                        ClientImport::stepRetryable(e) ? ClientImport::stepWait(n) : std::nullopt;
                    // The tries end when the error is not retryable or stepWait() has no further
                    // wait; the error then goes to the outer handler.
                    if (!wait)
                        throw;
                    unsure = e.code == ErrorCode::OUTCOME_UNKNOWN;
                    // Read or waited below, outside the handler: a co_await may not sit in one.
                }
                ++n;
                if (unsure) {
                    // The read state decides whether another step is due, with no wait in between.
                    // The count is not reset by a read, so steps that keep losing their answers
                    // still move towards the end of the tries.
                    auto reading = api->importRead(batch);
                    state = co_await std::move(reading);
                    continue;
                }
                // n has already been raised, so n - 1 is the index the handler checked: the first
                // failure tests stepWait(0), makes n 1 and sleeps for stepWait(0).
                co_await Async::sleep(*ClientImport::stepWait(n - 1));
            }
            if (state.batch.status == u"done") {
                // The server has made the clients by now: the clients' lists read again.
                AppChanges::of(app).announce(ApiChange::on({ApiRoot::CLIENTS}));
                added = true;
                longToast = true;
                toast = ClientImport::doneToast(state);
            } else {
                toast = ClientImport::stoppedToast(state);
            }
        } catch (...) {
            // Declined: the review stays and the commit can be tried again. A
            // failure that is no refusal has nothing to say.
            const Failure failure = failureOf(std::current_exception());
            if (failure.kind == Failure::Kind::cancelled)
                throw;
            if (failure.kind == Failure::Kind::api && failure.code != u"cancelled")
                toast = failure.text;
        }
        // added is true only when the batch reached "done"; a stopped batch and a failure both
        // report false and differ only in the toast.
        done(added);
        if (toast)
            app.toast(*toast, std::nullopt, longToast);
    });
}

// Takes no callback, so the caller cannot learn whether the cancelling worked.
void ClientsStore::importCancel(QString batch)
{
    tasks.start([this, batch]() -> Task<void> {
        try {
            auto cancelling = apiOf<ImportApi>(app).importCancel(batch);
            co_await std::move(cancelling);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The batch stays on the migration screen; nothing to tell here.
        }
    });
}
