/*
 * Runs the server writes and photo readings behind the cheque sheets. Each write follows one path:
 * begin() takes the busy flag, runWrite() carries out the call detached from the sheet, then
 * clears the stored rentals, shows the toast and hands the new lease back through the caller's
 * callback. On failure the sheet shows a text and becomes free again, if it is still held. The add
 * and minus sheets also remember a write whose outcome is unknown, and read the lease before
 * trying again, so that one user action does not take effect twice.
 */
#include "Core/ui/rentals/ChecksModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QPointer>
#include <algorithm>
#include <memory>

// ---- CheckWriteModel ----

CheckWriteModel::CheckWriteModel(AppModel &app) : app(app) {}

// Emits only on a real change, so repeated calls with the same value do not wake listeners.
void CheckWriteModel::setBusy(bool value)
{
    if (busy_ == value)
        return;
    busy_ = value;
    Q_EMIT busyChanged();
}

void CheckWriteModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &CheckWriteModel::errorChanged);
}

// The gate of every write: a false answer means one is still running and the caller must return
// without touching anything. A true answer has also wiped the previous attempt's error.
bool CheckWriteModel::begin()
{
    if (busy_)
        return false;
    setBusy(true);
    setError(std::nullopt);
    return true;
}

void CheckWriteModel::failed(std::exception_ptr failure)
{
    // The error is set before busy falls, so a listener woken by busyChanged already finds it.
    setError(mtErr(failure));
    setBusy(false);
}

// Call it only after begin(), since it does not take the busy flag itself but does release it on
// success. A caller that passes onFailure takes over the whole failure end, including
// setBusy(false); without one, failed() does it.
void CheckWriteModel::runWrite(std::function<Task<Written>()> write, std::function<void(std::exception_ptr)> onFailure)
{
    AppModel *a = &app;
    // The job can end after the sheet is gone, so it holds the model weakly and takes everything
    // else it needs by value.
    const QPointer<CheckWriteModel> self(this);
    // The lease is of the business open now: once another opens, the write's end is
    // told there by nothing (its sheet went with that business's page).
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    a->detached([a, self, as = writer, business, write = std::move(write), onFailure = std::move(onFailure)]() -> Task<void> {
        const auto elsewhere = [a, &business] { return BusinessStore::of(*a).openBusinessId() != business; };
        Written done;
        try {
            auto running = ApiChange::writtenBy(as, write);
            done = co_await std::move(running);
        } catch (...) {
            if (elsewhere())
                co_return;
            // A write that may have been made reads the lease again, which may draw
            // the cheques anew without this sheet (the lease pane keeps only its
            // add sheet): the words go to a toast too.
            if (outcomeUnknown(std::current_exception()))
                a->toast(userMessage(std::current_exception()).value_or(QString()));
            // Past this check the model exists and is still held, which is what lets the onFailure
            // functions below capture a bare this.
            if (!self || !self->held())
                co_return;
            if (onFailure)
                onFailure(std::current_exception());
            else
                self->failed(std::current_exception());
            co_return;
        }
        if (elsewhere())
            co_return;
        // The stored rentals are stale after any successful write, so they are dropped even when
        // the sheet has closed meanwhile.
        AppStores::of(*a).rentals().setRentals(std::nullopt);
        a->toast(done.toast);
        if (!self || !self->held()) {
            // With the sheet gone, handBack is not called and nobody receives the new lease from
            // it, so the change is announced to the rest of the app instead.
            if (as)
                AppChanges::of(*a).announce(ApiChange::on({ApiRoot::RENTALS}));
            co_return;
        }
        self->setBusy(false);
        // Busy is cleared first because the callback may close the sheet; the callback holds its
        // own copy of the answer and does not need the model.
        if (done.handBack)
            done.handBack();
    });
}

// Readings run in the model's own tasks and leave busy alone, so one does not block a save. The
// function passed in must handle its own errors and check for cancellation after each wait.
void CheckWriteModel::runRead(std::function<Task<void>()> read)
{
    tasks.start([as = writer, read = std::move(read)]() -> Task<void> {
        auto running = ApiChange::writtenBy(as, read);
        co_await std::move(running);
    });
}

// ---- CheckSheetModel ----

CheckSheetModel::CheckSheetModel(AppModel &app, Rental x, RentalCheck k)
    : CheckWriteModel(app), x(std::move(x)), k(std::move(k))
{
}

bool CheckSheetModel::may(const QString &permission) const
{
    // No permission is granted before the signed-in user is known.
    return app.me() && app.hasPermission(permission);
}

bool CheckSheetModel::patur() const
{
    // False as well while no business is loaded.
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

CheckSlots CheckSheetModel::offered() const
{
    // Worked out afresh on each call, so a change of permission or business shows the next time it
    // is asked.
    return checkSlots(x, k, may(QStringLiteral("documents.draft")), patur());
}

void CheckSheetModel::deposit(OnLeaseDoc done)
{
    if (!begin())
        return;
    // The api pointer and the cheque's id are taken here, so the coroutine does not reach back
    // into a sheet that may have closed.
    RentalsApi *api = &apiOf<RentalsApi>(app);
    runWrite([api, id = k.id, done = std::move(done)]() -> Task<Written> {
        auto call = api->depositCheck(id);
        const LeaseDoc answer = co_await std::move(call);
        // A document id means the deposit prepared a draft, so the toast sends the user to review
        // it; without one the cheque was only marked. The id goes on to the caller, which can open
        // the draft.
        co_return Written{answer.documentId.isEmpty() ? QStringLiteral("הצ׳ק סומן כהופקד")
                                                      : QStringLiteral("המסמך מוכן. בודקים ומפיקים."),
                          [done, answer] { done(answer.rental, answer.documentId); }};
    });
}

void CheckSheetModel::markReturned(OnLeaseDoc done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    runWrite([api, id = k.id, done = std::move(done)]() -> Task<Written> {
        auto call = api->returnCheck(id);
        const LeaseDoc answer = co_await std::move(call);
        // The answer may carry a document id here too; it is passed on while the toast stays the
        // same.
        co_return Written{QStringLiteral("הצ׳ק סומן שחזר"), [done, answer] { done(answer.rental, answer.documentId); }};
    });
}

void CheckSheetModel::undo(OnLease done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    runWrite([api, id = k.id, done = std::move(done)]() -> Task<Written> {
        auto call = api->undoCheck(id);
        const Rental lease = co_await std::move(call);
        co_return Written{QStringLiteral("הצ׳ק חזר לממתין"), [done, lease] { done(lease); }};
    });
}

void CheckSheetModel::remove(OnLease done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    runWrite([api, id = k.id, done = std::move(done)]() -> Task<Written> {
        auto call = api->deleteCheck(id);
        const Rental lease = co_await std::move(call);
        co_return Written{QStringLiteral("הצ׳ק נמחק"), [done, lease] { done(lease); }};
    });
}

// ---- CheckEditModel ----

CheckEditModel::CheckEditModel(AppModel &app, QString checkId) : CheckWriteModel(app), id(std::move(checkId)) {}

void CheckEditModel::save(const CheckSeries &fields, std::function<void(const Rental &)> done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    // The body is built before the call starts, so later edits to the fields do not reach this
    // request.
    runWrite([api, checkId = id, body = checkEditBody(fields), done = std::move(done)]() -> Task<Written> {
        auto call = api->editCheck(checkId, body);
        const Rental lease = co_await std::move(call);
        co_return Written{QStringLiteral("הצ׳ק עודכן"), [done, lease] { done(lease); }};
    });
}

// ---- CheckMinusModel ----

CheckMinusModel::CheckMinusModel(AppModel &app, QString checkId, QString rentalId)
    : CheckWriteModel(app), id(std::move(checkId)), leaseId(std::move(rentalId))
{
}

void CheckMinusModel::submit(const QString &reason, bool send,
                             std::function<void(const Rental &, const std::optional<Doc> &)> done)
{
    // Busy is tested before the reason, so pressing again during a request cannot replace its
    // state with a complaint about the text.
    if (busy())
        return;
    if (reason.trimmed().isEmpty()) {
        setError(I18n::t(QStringLiteral("צריך לכתוב סיבת ביטול")));
        return;
    }
    // Its answer can be ignored, since busy was ruled out above; it also clears an earlier error
    // about the reason.
    begin();
    AppModel *a = &app;
    // A minus receipt whose answer was lost may have been issued: the lease is read
    // first, and the one its cheque holds ends the sheet as issued, so a reason
    // corrected meanwhile never issues a second one.
    const bool look = lost_ && !leaseId.isEmpty();
    runWrite(
        [a, checkId = id, rentalId = leaseId, look, reason, send, done = std::move(done)]() -> Task<Written> {
            RentalsApi *api = &apiOf<RentalsApi>(*a);
            if (look) {
                auto reading = api->rental(rentalId);
                const Rental now = co_await std::move(reading);
                const auto k = std::find_if(now.checks.cbegin(), now.checks.cend(),
                                            [&](const RentalCheck &c) { return c.id == checkId; });
                // If the cheque is gone from the lease or has no minus receipt, the earlier
                // attempt left nothing behind and the request below goes ahead.
                if (k != now.checks.cend() && k->minusDoc) {
                    // The lease gives only the document's id and number text, so a small Doc is
                    // put together from those for the toast and the callback.
                    const Doc made = Doc::of(obj({{"id", k->minusDoc->id},
                                                  {"number", k->minusDoc->number.toLongLong()},
                                                  {"numberText", k->minusDoc->number}}));
                    // The lease does not tell whether a mail was sent, so both flags are false and
                    // the toast makes no claim about it.
                    co_return Written{minusToast(made, false, false), [done, now, made] { done(now, made); }};
                }
            }
            // The request is passed as a function, not as a started call, which leaves starting it
            // to grave().
            auto call = a->grave([api, checkId, reason, send] { return api->minusCheck(checkId, reason, send); });
            const CheckMinus answer = co_await std::move(call);
            // Any mail status other than "sent", or no mail part at all, counts as not sent.
            const bool sent = answer.email && answer.email->text("status") == u"sent";
            co_return Written{minusToast(answer.document, sent, send),
                              [done, answer] { done(answer.rental, answer.document); }};
        },
        [this](std::exception_ptr failure) {
            // Remembered before any text is chosen, so the next submit reads the lease first
            // whatever the user is told.
            if (outcomeUnknown(failure))
                lost_ = true;
            // Rethrown to tell a server refusal, which gets a fallback text of its own, from the
            // other faults.
            try {
                std::rethrow_exception(failure);
            } catch (const ApiException &e) {
                setError(userMessage(e, I18n::t(QStringLiteral("לא הצלחנו להפיק קבלה במינוס"))));
            } catch (...) {
                // A declined prompt says why nothing happened; other faults show nothing.
                const auto said = userMessage(failure, QString(), Declined::said);
                // An empty text is stored as no error, so the sheet does not draw a blank error
                // line.
                setError(said && !said->isEmpty() ? said : std::nullopt);
            }
            setBusy(false);
        });
}

// ---- ChecksAddModel ----

ChecksAddModel::ChecksAddModel(AppModel &app, const Rental &x, const LocalDate &today)
    : CheckWriteModel(app), rentalId(x.id), series_(checkSeriesOf(x, today))
{
}

void ChecksAddModel::setSeries(CheckSeries value)
{
    assignChanged(*this, series_, std::move(value), &ChecksAddModel::seriesChanged);
}

void ChecksAddModel::setNote(std::optional<QString> value)
{
    assignChanged(*this, note_, std::move(value), &ChecksAddModel::noteChanged);
}

void ChecksAddModel::read(const QByteArray &bytes, const QString &name)
{
    setNote(I18n::t(QStringLiteral("קוראים את הצ׳קים…")));
    JObj body = obj({{"file", QString::fromLatin1(bytes.toBase64())}, {"name", name}});
    runRead([this, body = std::move(body)]() -> Task<void> {
        try {
            auto call = apiOf<RentalsApi>(app).readChecks(body);
            const JObj answer = co_await std::move(call);
            if (Async::isCancelled())
                co_return;
            // The copy is taken after the wait, so what the user typed meanwhile is kept except in
            // the fields the reading answered.
            CheckSeries next = series_;
            applyChecksRead(next, answer);
            setSeries(next);
            setNote(I18n::t(QStringLiteral("מולאו הפרטים מהצילום. בודקים לפני ההוספה.")));
        } catch (const ApiException &e) {
            setNote(userMessage(e, I18n::t(QStringLiteral("לא הצלחנו לקרוא את הצ׳קים. אפשר למלא ביד."))));
        } catch (...) {
            if (const auto text = userMessage(std::current_exception(),
                                              I18n::t(QStringLiteral("לא הצלחנו לקרוא את הצ׳קים. אפשר למלא ביד."))))
                setNote(*text);
        }
    });
}

namespace {

// Whether the lease holds every cheque of the series, by their numbers.
bool seriesHeld(const CheckSeries &series, const Rental &x)
{
    // A series "0098" with count 3 is held when 0098, 0099 and 0100 are all on the lease; one
    // missing number makes the answer false. An empty number or a count that is not positive is
    // never held.
    bool ok = false;
    const int count = series.count.trimmed().toInt(&ok);
    if (!ok || count <= 0 || series.number.trimmed().isEmpty())
        return false;
    QString number = series.number.trimmed();
    for (int i = 0; i < count; ++i) {
        const bool held = std::any_of(x.checks.cbegin(), x.checks.cend(),
                                      [&](const RentalCheck &k) { return k.number.trimmed() == number; });
        if (!held)
            return false;
        number = nextCheckNumber(number);
        // Numbering can run out, as with text that is not a whole number. That matters only while
        // more cheques are to be checked, so a series of one can still be held.
        if (number.isEmpty() && i + 1 < count)
            return false;
    }
    return true;
}

// The draft receipt the series' first cheque holds; "" without one.
QString seriesReceipt(const CheckSeries &series, const Rental &x)
{
    const QString first = series.number.trimmed();
    const auto k = std::find_if(x.checks.cbegin(), x.checks.cend(),
                                [&](const RentalCheck &c) { return c.number.trimmed() == first; });
    // A receipt that is already issued gives empty text, because there is no draft left to open.
    if (k == x.checks.cend() || !k->receiptDoc || k->receiptDoc->status != u"draft")
        return QString();
    return k->receiptDoc->id;
}

// The toast of an add that ends the sheet: a receipt to review, or the cheques alone.
QString addedToast(const QString &receiptId)
{
    return receiptId.isEmpty() ? QStringLiteral("הצ׳קים נוספו") : QStringLiteral("הקבלה מוכנה. בודקים ומפיקים.");
}

} // namespace

void ChecksAddModel::save(std::function<void(const Rental &, const QString &)> done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    // An add whose answer was lost may have been made whatever read told since (or
    // none did): the lease is read first, and holding its cheques the sheet is done,
    // so a series corrected meanwhile is never added beside it. The same series
    // pressed again is the same add, which its key makes once.
    const auto settled = std::make_shared<bool>(false);
    // The settled flag is shared by the two functions below: the write sets it once the lease was
    // read and lacked the lost series, and the failure handler reads it to judge what is known
    // about that series.
    runWrite(
        [api, leaseId = rentalId, body = checkSeriesBody(series_), lost = lost_, settled,
         done = std::move(done)]() -> Task<Written> {
            if (lost) {
                auto reading = api->rental(leaseId);
                const Rental now = co_await std::move(reading);
                // The test uses the lost series, not the one now in the form, since the user may
                // have corrected the form in between.
                if (seriesHeld(*lost, now)) {
                    const QString receipt = seriesReceipt(*lost, now);
                    co_return Written{addedToast(receipt), [done, now, receipt] { done(now, receipt); }};
                }
                *settled = true;
            }
            auto call = api->addChecks(leaseId, body);
            const LeaseDoc answer = co_await std::move(call);
            co_return Written{addedToast(answer.documentId), [done, answer] { done(answer.rental, answer.documentId); }};
        },
        [this, sent = series_, settled](std::exception_ptr failure) {
            // sent is the series as it stood when save was pressed, so edits made during the
            // request do not change what is looked for later. A refusal that comes before the
            // lease was read proves nothing about the lost add, so lost_ then stays.
            if (outcomeUnknown(failure))
                lost_ = sent;
            else if (*settled)
                lost_.reset(); // the lease had none of the lost add, and this one was refused
            failed(failure);
        });
}

// Lets the owner of a freshly read lease find out that a lost add did go through and end the sheet
// itself. Without a lost add the answer is false, even if the lease happens to hold the same
// numbers.
bool ChecksAddModel::madeIn(const Rental &x) const
{
    return lost_ && seriesHeld(*lost_, x);
}

QString ChecksAddModel::receiptIn(const Rental &x) const
{
    // Empty both when the add was not made and when it left no draft receipt, so ask madeIn() to
    // tell the two apart.
    return madeIn(x) ? seriesReceipt(*lost_, x) : QString();
}

QString ChecksAddModel::endedToast(const QString &receiptId)
{
    // Shares the wording of save(), so the sheet ends with the same toast whichever way it is
    // found done.
    return addedToast(receiptId);
}

// ---- ChecksReceiptModel ----

ChecksReceiptModel::ChecksReceiptModel(AppModel &app) : CheckWriteModel(app) {}

void ChecksReceiptModel::issue(const QString &rentalId, std::function<void(const Rental &, const QString &)> done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    runWrite(
        [api, rentalId, done = std::move(done)]() -> Task<Written> {
            auto call = api->createChecksReceipt(rentalId);
            const LeaseDoc answer = co_await std::move(call);
            co_return Written{QStringLiteral("הקבלה מוכנה. בודקים ומפיקים."),
                              [done, answer] { done(answer.rental, answer.documentId); }};
        },
        [this](std::exception_ptr failure) {
            // The failure goes to a toast and not to the model's error. A cancellation has no text
            // and shows nothing, but busy must still be cleared or no further receipt could be
            // requested.
            if (const auto text = mtErr(failure))
                app.toast(*text);
            setBusy(false);
        });
}
