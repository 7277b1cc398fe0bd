/*
 * Holds the lease shown in the pane, runs its server actions, and serves the pane's sheets and the
 * opening of a lease by id. Each action starts a task that awaits the API, then updates the held
 * lease and emits changed() so the view draws again. The pane's tasks check elsewhere() after an
 * await, because another business may have opened meanwhile. RentalsStore's hand-over carries the
 * opened id and the last lease read between these models, so a lease found by LeaseRouteModel can
 * be shown at once by LeasePaneModel::load().
 */
#include "Core/ui/rentals/LeasePane.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/records/RentalInput.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString NOT_SAVED_TEXT = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

} // namespace

// Picks a lease but reads nothing yet: the first read comes from load(), called directly or by a
// change announced on the two roots below. curId_ is computed from the member rents_, the
// parameter having been moved from, so rents_ must stay declared before curId_.
LeasePaneModel::LeasePaneModel(AppModel &app, QList<Rental> rents)
    : app(app), business(BusinessStore::of(app).openBusinessId()), rents_(std::move(rents)),
      curId_(leaseFirst(AppStores::of(app).rentals().handOver().opened, rents_))
{
    // A document issued, paid or taken back changes the months it bills or pays,
    // as the lease's own writes do: the lease is read again.
    AppChanges::of(app).onChange(this, {ApiRoot::RENTALS, ApiRoot::DOCUMENTS}, [this] { load(); });
}

void LeasePaneModel::setRents(QList<Rental> value)
{
    rents_ = std::move(value);
    // Only a pane without a lease picks one here. A later list leaves the current choice alone and
    // starts no read.
    if (curId_.isEmpty() && !rents_.isEmpty()) {
        curId_ = leaseFirst(AppStores::of(app).rentals().handOver().opened, rents_);
        load();
    }
}

bool LeasePaneModel::canDraft() const
{
    return app.hasPermission(QStringLiteral("documents.draft"));
}

LeaseRights LeasePaneModel::rights() const
{
    return {canDraft(), app.hasPermission(QStringLiteral("documents.send")),
            app.hasPermission(QStringLiteral("clients.edit"))};
}

void LeasePaneModel::load()
{
    if (curId_.isEmpty() || elsewhere())
        return;
    RentalsStore::HandOver &shared = AppStores::of(app).rentals().handOver();
    shared.opened = curId_;
    // A copy left by an earlier read or by the route model is shown while the fresh one is
    // fetched. It is used only when nothing is shown, so it never replaces a lease already held in
    // r.
    if (!r && shared.one && shared.one->id == curId_) {
        r = shared.one;
        Q_EMIT changed();
    }
    // The id is fixed for this read, since choose() may change curId_ before the answer comes;
    // read() compares the two.
    const QString id = curId_;
    tasks.start("load", [this, id] { return read(id); });
}

Task<void> LeasePaneModel::read(QString id)
{
    try {
        auto reading = apiOf<RentalsApi>(app).rental(id);
        const Rental got = co_await std::move(reading);
        // An answer for a lease no longer chosen, or for another business, is dropped before it
        // touches r or the hand-over.
        if (id != curId_ || elsewhere())
            co_return;
        show(got);
        AppStores::of(app).rentals().handOver().one = got;
    } catch (...) {
        const auto text = userMessage(std::current_exception());
        if (!text || id != curId_ || elsewhere())
            co_return;
        // The error takes the pane's place only when there is no lease to show; a failed re-read
        // keeps the lease on screen.
        if (!r)
            error_ = *text;
    }
    RentalsStore::HandOver &shared = AppStores::of(app).rentals().handOver();
    // Reached after a failed read too, when r may still hold the handed-over copy. The request to
    // renew is cleared as it is taken, so it opens the renewal once; if the lease is inactive or
    // the user may not draft, it stays pending.
    if (shared.renewNext == curId_ && r && r->active && canDraft()) {
        shared.renewNext = QString();
        renewing = true;
    }
    Q_EMIT changed();
}

void LeasePaneModel::choose(const QString &id)
{
    if (id == curId_)
        return;
    // Emptied before load(), which shows the handed-over copy only when r is empty. Without this
    // the former lease would stay on screen under the new id.
    r.reset();
    error_.reset();
    curId_ = id;
    Q_EMIT changed();
    load();
}

void LeasePaneModel::show(const Rental &lease)
{
    r = lease;
    if (!chargeOpen)
        return;
    const auto held = std::find_if(lease.charges.cbegin(), lease.charges.cend(),
                                   [this](const RentalCharge &g) { return g.id == chargeOpen->id; });
    // An open charge follows the new lease by its id: it takes the fresh values, or closes when
    // the charge is gone.
    if (held == lease.charges.cend())
        chargeOpen.reset();
    else
        chargeOpen = *held;
}

void LeasePaneModel::refresh(const Rental &lease, bool resetRentals)
{
    show(lease);
    AppStores::of(app).rentals().handOver().one = lease;
    // Dropping the stored list keeps its old figures from being used again;
    // LeaseRouteModel::open() then falls back to the hand-over's known list.
    if (resetRentals)
        AppStores::of(app).rentals().setRentals(std::nullopt);
    Q_EMIT changed();
}

// Lets the caller change several of the pane's fields in one go, with a single changed() after
// them all.
void LeasePaneModel::sheet(const std::function<void(LeasePaneModel &)> &set)
{
    set(*this);
    Q_EMIT changed();
}

void LeasePaneModel::toastFailure(const QString &fallback)
{
    // Must be called from inside a catch block, as it reads the exception being handled. When
    // userMessage gives no text, no toast is shown.
    if (const auto text = userMessage(std::current_exception(), fallback))
        app.toast(*text);
}

bool LeasePaneModel::elsewhere() const
{
    // Compares with the business that was open when this model was built, so the answer stays true
    // until that one is opened again.
    return BusinessStore::of(app).openBusinessId() != business;
}

void LeasePaneModel::end(bool undo)
{
    if (!r)
        return;
    const QString id = r->id;
    // A count and not a flag: two overlapping calls take it to 2, and it reaches 0 only when both
    // have finished.
    ++ending_;
    Q_EMIT changed();
    tasks.start([this, id, undo]() -> Task<void> {
        try {
            auto ending = apiOf<RentalsApi>(app).endRental(id, undo);
            const Rental back = co_await std::move(ending);
            if (!elsewhere()) {
                show(back);
                // The local task named ending hides the member of that name, so this-> is needed
                // to reach the member.
                this->ending = false;
                AppStores::of(app).rentals().setRentals(std::nullopt);
                app.toast(undo ? QStringLiteral("השכירות הוחזרה") : QStringLiteral("השכירות הסתיימה"));
            }
        } catch (...) {
            if (!elsewhere())
                toastFailure(NOT_SAVED_TEXT);
        }
        // Runs after success and failure alike, and also when another business has opened, so the
        // count always matches the increment above.
        --ending_;
        Q_EMIT changed();
    });
}

void LeasePaneModel::setFlag(std::optional<bool> autoDraft, std::optional<bool> remind)
{
    if (!r)
        return;
    // The form is filled from the whole lease and sent whole, so a flag passed as nothing keeps
    // the value r holds.
    RentalInput form = RentalInput::of(*r);
    if (autoDraft)
        form.autoDraft = *autoDraft;
    if (remind)
        form.remind = *remind;
    // Chooses the toast only. With autoDraft empty and remind true it is true; when both are
    // given, autoDraft decides.
    const bool on = autoDraft ? *autoDraft : remind.value_or(false);
    const QString id = r->id;
    tasks.start([this, id, form, on]() -> Task<void> {
        try {
            auto saving = apiOf<RentalsApi>(app).updateRental(id, form);
            const Rental back = co_await std::move(saving);
            if (elsewhere())
                co_return;
            show(back);
            AppStores::of(app).rentals().setRentals(std::nullopt);
            app.toast(on ? QStringLiteral("הופעל") : QStringLiteral("כובה"));
            Q_EMIT changed();
        } catch (...) {
            if (elsewhere())
                co_return;
            toastFailure(NOT_SAVED_TEXT);
            Q_EMIT changed(); // the switch shows the lease's value again
        }
    });
}

void LeasePaneModel::deposit(const QString &checkId)
{
    // The guard is per cheque: a second press on the same one is ignored, while different cheques
    // can be deposited side by side.
    if (deposits.contains(checkId))
        return;
    deposits.insert(checkId);
    Q_EMIT changed();
    tasks.start([this, checkId]() -> Task<void> {
        try {
            auto depositing = apiOf<RentalsApi>(app).depositCheck(checkId);
            const LeaseDoc back = co_await std::move(depositing);
            // Taken out before refresh() emits changed(), so the view finds the cheque no longer
            // under way. It also comes before the elsewhere() return, which would otherwise leave
            // the id in the set.
            deposits.remove(checkId);
            if (elsewhere())
                co_return;
            refresh(back.rental, true);
            app.toast(back.documentId.isEmpty() ? QStringLiteral("הצ׳ק סומן כהופקד")
                                                : QStringLiteral("המסמך מוכן. בודקים ומפיקים."));
            if (!back.documentId.isEmpty())
                Q_EMIT openDoc(back.documentId);
        } catch (...) {
            deposits.remove(checkId);
            if (elsewhere())
                co_return;
            toastFailure(GENERIC_FAILURE);
            Q_EMIT changed();
        }
    });
}

void LeasePaneModel::receiptFor(const QString &billId)
{
    // One receipt at a time for the whole pane, whichever bill it is for.
    if (!r || receipting_)
        return;
    receipting_ = true;
    Q_EMIT changed();
    // Worked out before the task starts, from the lease on screen at the press; r may be another
    // lease, or empty, once the bill has been read.
    const QString method = leaseReceiptMethod(*r, BusinessStore::of(app).catalog());
    tasks.start([this, billId, method]() -> Task<void> {
        try {
            DocsApi &api = apiOf<DocsApi>(app);
            // The bill as it stands now: what it still owes is what the receipt pays.
            auto reading = api.document(billId);
            const DocDetail bill = co_await std::move(reading);
            auto creating = api.createDocument(leaseBillReceipt(bill, method, israelToday(), BusinessStore::of(app).business()));
            const QString made = co_await std::move(creating);
            receipting_ = false;
            Q_EMIT changed();
            // The draft exists on the server by now, but it is opened only if the task was not
            // cancelled and the same business is still open.
            if (!Async::isCancelled() && !elsewhere())
                Q_EMIT draftMade(made);
        } catch (...) {
            receipting_ = false;
            if (!elsewhere())
                toastFailure(GENERIC_FAILURE);
            Q_EMIT changed();
        }
    });
}

void LeasePaneModel::download(const RentalFile &file, Saver save)
{
    const QString id = file.id;
    // A name from the server never points the save panel into another folder.
    const QString name = safeFileName(file.name, u"file");
    // Everything the task needs is captured by value, since the file is passed by reference and
    // may be gone before the answer comes.
    tasks.start([this, id, name, save = std::move(save)]() -> Task<void> {
        try {
            auto reading = apiOf<RentalsApi>(app).rentalFile(id);
            const std::optional<QByteArray> bytes = co_await std::move(reading);
            if (elsewhere())
                co_return;
            // No bytes without an exception means the file was not found, which has its own text
            // apart from a failed download.
            if (!bytes) {
                app.toast(QStringLiteral("הקובץ לא נמצא"));
                co_return;
            }
            save(*bytes, name);
        } catch (...) {
            if (!elsewhere())
                toastFailure(QStringLiteral("ההורדה נכשלה"));
        }
    });
}

void LeasePaneModel::addFile(const QString &path)
{
    if (!r)
        return;
    const QString id = r->id;
    const QString name = QFileInfo(path).fileName();
    tasks.start([this, id, path, name]() -> Task<void> {
        // The disk read runs in the pool, so a slow file does not hold up the interface. Its size
        // limit is passed along, so too large a file comes back as a failure and not as bytes.
        auto reading = Async::runInPool([path] { return LocalFile::read(path, LEASE_FILE_MAX); });
        const LocalFile::Result file = co_await std::move(reading);
        // Refused before anything is sent, in words: the limit, or a file that is
        // no regular file or cannot be opened (a FIFO, a folder, no permission).
        if (file.failure) {
            app.toast(LocalFile::refusedText(*file.failure, QStringLiteral("הקובץ גדול מ-20MB")));
            co_return;
        }
        try {
            auto sending = apiOf<RentalsApi>(app).addRentalFile(id, name, leaseFileType(name), file.bytes);
            const RentalFile added = co_await std::move(sending);
            if (elsewhere())
                co_return;
            // Another lease may have been chosen during the upload. The file is then left out of
            // the one on screen, but the toast still tells that it was attached.
            if (r && r->id == id) {
                r->files.append(added);
                Q_EMIT changed();
            }
            app.toast(QStringLiteral("הקובץ צורף"));
        } catch (...) {
            if (!elsewhere())
                toastFailure(QStringLiteral("ההעלאה נכשלה. אפשר לנסות שוב."));
        }
    });
}

void LeasePaneModel::removeFile(const QString &fileId)
{
    tasks.start([this, fileId]() -> Task<void> {
        try {
            auto removing = apiOf<RentalsApi>(app).rentalFileDelete(fileId);
            co_await std::move(removing);
            if (r && !elsewhere()) {
                // Matched by id in whichever lease is shown now; if that one does not hold the
                // file, nothing is removed.
                r->files.removeIf([&](const RentalFile &f) { return f.id == fileId; });
                Q_EMIT changed();
            }
        } catch (...) {
            if (!elsewhere())
                toastFailure(QStringLiteral("לא נמחק. אפשר לנסות שוב."));
        }
    });
}

// ---- LeaseSheetModel ----

LeaseSheetModel::LeaseSheetModel(AppModel &app) : app(app) {}

// The shared path of the sheet's writes. It does not refuse a second call itself, so callers test
// busy_ first. The call is made inside the task's try, so a failure while starting it is handled
// like a failed answer.
void LeaseSheetModel::run(std::function<Task<Rental>()> call, QString toast, bool closeOnFailure)
{
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    tasks.start([this, call = std::move(call), toast, closeOnFailure]() -> Task<void> {
        try {
            auto sending = call();
            const Rental back = co_await std::move(sending);
            app.toast(toast);
            // Cleared before done() goes out, so whoever receives the lease finds the sheet idle.
            busy_ = false;
            Q_EMIT changed();
            Q_EMIT done(back);
        } catch (...) {
            busy_ = false;
            if (closeOnFailure) {
                if (const auto text = userMessage(std::current_exception()))
                    app.toast(*text);
                // The sheet is asked to close even when there was no text to toast.
                Q_EMIT closeAsked();
                co_return;
            }
            error_ = userMessage(std::current_exception(), NOT_SAVED_TEXT);
            Q_EMIT changed();
        }
    });
}

void LeaseSheetModel::renew(const Rental &x, const LocalDate &from, const std::optional<LocalDate> &to,
                            const QString &rent, const LocalDate &rentFrom)
{
    if (busy_)
        return;
    // Text that gives no number and a rent of zero or less get the same error, and nothing is
    // sent: "0" has signum 0 and stops here.
    const std::optional<Decimal> value = readRent(rent);
    if (!value || value->signum() <= 0) {
        error_ = QStringLiteral("יש לכתוב את שכר הדירה בחודש");
        Q_EMIT changed();
        return;
    }
    const JObj body = renewBody(x, from, to, *value, rentFrom);
    const QString id = x.id;
    run([this, id, body] { return apiOf<RentalsApi>(app).renewRental(id, body); }, QStringLiteral("החוזה חודש"), false);
}

void LeaseSheetModel::step(const Rental &x, const QString &rent, const std::optional<LocalDate> &from)
{
    if (busy_)
        return;
    const std::optional<Decimal> value = readRent(rent);
    if (!value || value->signum() <= 0) {
        error_ = QStringLiteral("יש לכתוב את שכר הדירה בחודש");
        Q_EMIT changed();
        return;
    }
    // Checked after the rent, so with both missing only the rent's error is shown.
    if (!from) {
        error_ = QStringLiteral("יש לבחור מאיזה תאריך שכר הדירה החדש");
        Q_EMIT changed();
        return;
    }
    const QString id = x.id;
    const QString amount = plainAmount(*value);
    const QString day = from->toString();
    run([this, id, amount, day] { return apiOf<RentalsApi>(app).rentStep(id, amount, day); },
        QStringLiteral("שכר הדירה עודכן"), false);
}

void LeaseSheetModel::mark(const Rental &x, const QString &period, const QString &state, const QString &cur)
{
    // For example, state equal to cur while idle gives Close: the sheet closes without a request.
    const MarkStep next = lpMarkStep(state, cur, busy_);
    if (next == MarkStep::Nothing)
        return;
    if (next == MarkStep::Close) {
        Q_EMIT closeAsked();
        return;
    }
    const QString id = x.id;
    // Passing true makes a failure close the sheet with a toast, where renew() and step() keep it
    // open with an error line.
    run([this, id, period, state] { return apiOf<RentalsApi>(app).markRentalMonth(id, period, state); },
        QStringLiteral("החודש עודכן"), true);
}

// ---- LeaseRouteModel ----

LeaseRouteModel::LeaseRouteModel(AppModel &app, QString id) : app(app), id(std::move(id)) {}

void LeaseRouteModel::reach(const Rental &lease)
{
    // Set before found() is emitted, so a pane built in answer to the signal can start on this
    // lease.
    AppStores::of(app).rentals().handOver().opened = id;
    Q_EMIT found(lease.clientId);
}

void LeaseRouteModel::open()
{
    RentalsStore &store = AppStores::of(app).rentals();
    // The loaded list comes first, then the hand-over's known one; with neither, the lease is read
    // from the server.
    const std::optional<QList<Rental>> held =
        store.rentals() ? std::optional<QList<Rental>>(store.rentals()->rentals) : store.handOver().known;
    if (held) {
        for (const Rental &r : *held) {
            if (r.id == id) {
                // A lease found in the list needs no request, so found() is emitted before open()
                // returns.
                reach(r);
                return;
            }
        }
    }
    tasks.start("load", [this]() -> Task<void> {
        try {
            auto reading = apiOf<RentalsApi>(app).rental(id);
            const Rental lease = co_await std::move(reading);
            // Left for LeasePaneModel::load(), which can then show this lease while it reads it
            // again.
            AppStores::of(app).rentals().handOver().one = lease;
            reach(lease);
        } catch (const ApiException &e) {
            // A lease the server does not know is no error to show: the route goes back. Other API
            // failures stay here with their text.
            if (e.status == 404) {
                Q_EMIT goneBack();
                co_return;
            }
            error_ = userMessage(e);
            Q_EMIT changed();
        } catch (...) {
            if (const auto text = userMessage(std::current_exception())) {
                error_ = *text;
                Q_EMIT changed();
            }
        }
    });
}
