/*
 * Runs the sheet of one report kind: its period and options, its live figures, and the production,
 * locking and Drive saving started from it. Setters change the options, signal and call
 * refreshLive(), which loads figures when the key made of the inputs differs from the last one
 * asked for. start() must come before any live load; it reads the settings, which may move an
 * untouched period, and then the lists or the Drive state. Loads and production run in the sheet's
 * own task scope, while the lock and the Drive save run in the application model's and outlive the
 * sheet.
 */
#include "Core/ui/reports/ReportSheetModel.h"

#include "Core/Assign.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/HttpFile.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"

#include <QCollator>
#include <QPointer>

#include <algorithm>

namespace {

const QString LIVE_FAILURE = QStringLiteral("אירעה תקלה. נסו שוב.");
const QString PRODUCE_FAILURE = QStringLiteral("הפקת הדוח נכשלה. נסו שוב בעוד רגע");

// The keys follow the order of RP_INCOME_TYPES; a new sheet starts with all of them chosen.
QStringList allIncomeTypes()
{
    QStringList keys;
    for (const ReportOption &t : RP_INCOME_TYPES)
        keys.append(t.first);
    return keys;
}

// Locks the VAT period and, when the answer was lost, finds out what happened. It may outlive the
// sheet, so toasts go through the application model and the sheet is touched only behind a
// QPointer test.
Task<void> lockTask(AppModel &app, QPointer<ReportSheetModel> model, QString from, qint64 months)
{
    bool lost = false;
    try {
        ReportsApi *api = &apiOf<ReportsApi>(app);
        auto locking = app.grave([api, from, months] { return api->lockVatPeriod(from, months); });
        const QString until = co_await std::move(locking);
        if (model)
            model->lockedUntil(until);
        app.toast(rpLockToast(until));
    } catch (...) {
        // The flag carries the doubt out of the handler, because C++ allows no co_await inside a
        // catch block and the settings have to be read next.
        lost = outcomeUnknown(std::current_exception());
        if (const std::optional<QString> text = userMessage(std::current_exception(), GENERIC_FAILURE, Declined::said))
            app.toast(*text);
    }
    if (lost) {
        // Whether the books were locked is read from the settings: locked up to the
        // period's end or beyond, the period is; short of it, the lock is offered again.
        const std::optional<YearMonth> first = YearMonth::parseOrNull(from);
        auto reading = AppModelSupport::maybe(apiOf<ReportsApi>(app).reportSettings());
        const std::optional<ReportSettings> held = co_await std::move(reading);
        if (held && first) {
            // The period's last month is its first plus months - 1: from 2025-01 with 2 months
            // this is 2025-02, and `end` is 2025-02-28.
            const LocalDate last = LocalDate(first->year(), first->monthValue(), 1).plusMonths(months - 1);
            const QString end = YearMonth(last.year(), last.monthValue()).atEndOfMonth().toString();
            // Dates written year first, with padded month and day, sort as text in calendar order,
            // so comparing the strings compares the days.
            const bool locked = !held->booksLockedUntil.isEmpty() && held->booksLockedUntil >= end;
            if (model)
                model->lockedUntil(held->booksLockedUntil);
            app.toast(locked ? rpLockToast(held->booksLockedUntil) : GENERIC_FAILURE);
        }
    }
    // Runs on every way out of the steps above, known outcome or not, so that the lock button is
    // released.
    if (model)
        model->lockDone();
}

// Saves the VAT report to Drive for the given period and toasts the result, even when the sheet
// has closed meanwhile.
Task<void> driveTask(AppModel &app, QPointer<ReportSheetModel> model, YearMonth period, qint64 months)
{
    try {
        auto saving = apiOf<IntegrationsApi>(app).driveReport(QStringLiteral("vat"), period, months);
        const QList<DriveFile> files = co_await std::move(saving);
        app.toast(rpDriveToast(files));
    } catch (...) {
        if (const std::optional<QString> text = userMessage(std::current_exception()))
            app.toast(*text);
    }
    if (model)
        model->driveDone();
}

// Picks the month the expenses list should open at: that of the latest expense lacking an
// allocation number, otherwise the period's last month. For January to March with such expenses on
// 3 January and 9 February, it is February.
Task<void> monthTask(AppModel &app, QString from, QString to, std::function<void(std::optional<YearMonth>)> done)
{
    const std::optional<YearMonth> first = YearMonth::parseOrNull(from);
    const std::optional<YearMonth> last = YearMonth::parseOrNull(to);
    // An unreadable end falls back to the start. With neither readable, `done` receives an empty
    // optional; without a start no request is made.
    std::optional<YearMonth> month = last ? last : first;
    if (first && month) {
        try {
            auto reading = apiOf<ExpensesApi>(app).expenses(LocalDate(first->year(), first->monthValue(), 1),
                                                    month->atEndOfMonth(), std::nullopt);
            const auto answer = co_await std::move(reading);
            QString latest;
            for (const Expense &e : answer.first) {
                if (ReportSheetModel::lacksAllocation(e) && e.date > latest)
                    latest = e.date;
            }
            if (const std::optional<LocalDate> day = LocalDate::parseOrNull(latest))
                month = YearMonth(day->year(), day->monthValue());
        } catch (const CancelledError &) {
            // A cancelled task leaves without calling `done`; every other failure still calls it
            // with the fallback month.
            co_return;
        } catch (...) {
            // the list opens at the period's last month
        }
    }
    done(month);
}

} // namespace

ReportSheetModel::ReportSheetModel(AppModel &app, QString kind, LocalDate today) : app(app)
{
    // The kind has to be set first, since setDefaultPeriod() branches on it.
    opts.kind = std::move(kind);
    opts.types = allIncomeTypes();
    setDefaultPeriod(1, today);
    // Remembers the period as first proposed, so that startTask() can tell whether the user has
    // changed it before the settings arrive.
    initial_ = {opts.from, opts.to};
    // Names at the first showing when the lists were read a moment ago.
    if (opts.kind == u"income" || opts.kind == u"expenses")
        tasks.start("names", [this] { return namesTask(); });
    // A change of what the figures are made of loads them again: the profit and
    // loss counts the payroll's salaries beside the documents and expenses.
    AppChanges::of(app).onChange(this, {ApiRoot::DOCUMENTS, ApiRoot::EXPENSES, u"payroll"}, [this] {
        // The counter is part of the live key. Without raising it the key would equal the loaded
        // one and refreshLive() would skip the reload.
        ++changes;
        refreshLive();
    });
}

ReportSheetModel::~ReportSheetModel() = default;

// Writes the period without signalling; startTask() compares before and after and emits
// periodChanged() itself. The lock date matters to the VAT kind alone.
void ReportSheetModel::setDefaultPeriod(qint64 vatMonths, const LocalDate &today, const QString &lockedUntil)
{
    const ReportLastPeriod last = rpLastPeriod(vatMonths, today);
    if (opts.kind == u"vat") {
        // A period reported and locked is done with: the sheet opens on the one still open.
        const ReportLastPeriod open = rpOpenVatPeriod(vatMonths, today, lockedUntil);
        opts.from = open.fromM;
        opts.to = open.toM;
    } else if (opts.kind == u"book") {
        opts.from = last.fromM;
        opts.to = last.toM;
    } else if (opts.kind == u"pnl") {
        // Profit and loss runs from January to the current month: on 14 August 2025, from 2025-01
        // to 2025-08.
        opts.from = YearMonth(today.year(), 1).toString();
        opts.to = YearMonth(today.year(), today.monthValue()).toString();
    } else {
        opts.from = last.from;
        opts.to = last.to;
    }
}

// ---- The period and the options ----

void ReportSheetModel::setPeriod(QString from, QString to)
{
    if (opts.from == from && opts.to == to)
        return;
    opts.from = std::move(from);
    opts.to = std::move(to);
    Q_EMIT periodChanged();
    refreshLive();
}

// The common path of the option setters: an equal value does nothing, a new one is stored and
// signalled before the live figures are considered. An option outside liveKey(), such as the
// format or the e-mails, signals but loads nothing.
template<class T>
void ReportSheetModel::setOption(T ReportOptions::*field, T value)
{
    if (opts.*field == value)
        return;
    opts.*field = std::move(value);
    Q_EMIT optionsChanged();
    refreshLive();
}

void ReportSheetModel::toggleType(const QString &key)
{
    // Works on a copy, because setOption() compares with the stored list and would see no change
    // if that list were edited in place. A key switched on again goes to the end.
    QStringList types = opts.types;
    if (types.contains(key))
        types.removeAll(key);
    else
        types.append(key);
    setOption(&ReportOptions::types, types);
}

void ReportSheetModel::setTypes(QStringList keys)
{
    setOption(&ReportOptions::types, std::move(keys));
}

void ReportSheetModel::setClient(QString id)
{
    setOption(&ReportOptions::client, std::move(id));
}

void ReportSheetModel::setFormat(QString key)
{
    setOption(&ReportOptions::format, std::move(key));
}

void ReportSheetModel::setEmails(QString text)
{
    setOption(&ReportOptions::emails, std::move(text));
}

void ReportSheetModel::setBy(QString key)
{
    setOption(&ReportOptions::by, std::move(key));
}

void ReportSheetModel::setSupplier(QString name)
{
    setOption(&ReportOptions::supplier, std::move(name));
}

void ReportSheetModel::setPack(bool on)
{
    setOption(&ReportOptions::pack, on);
}

void ReportSheetModel::setShare(QString key)
{
    setOption(&ReportOptions::share, std::move(key));
}

void ReportSheetModel::setDocType(QString key)
{
    setOption(&ReportOptions::docType, std::move(key));
}

QList<ReportOption> ReportSheetModel::clientOptions() const
{
    QList<Client> sorted = clients_;
    QCollator order;
    // Names are ordered by the collator's language rules instead of raw character codes; the
    // stable sort keeps clients of equal name in the order received.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Client &a, const Client &b) { return order.compare(a.name, b.name) < 0; });
    // The entry for all clients has an empty id and is added after sorting, so it stays first.
    QList<ReportOption> out{{QString(), QStringLiteral("כל הלקוחות")}};
    for (const Client &c : sorted)
        out.append({c.id, c.name});
    return out;
}

QList<ReportOption> ReportSheetModel::supplierOptions() const
{
    QList<ReportOption> out{{QString(), QStringLiteral("כל הספקים")}};
    // A supplier is chosen by name, so the name serves as both key and label, in the order
    // received.
    for (const Supplier &s : suppliers_)
        out.append({s.name, s.name});
    return out;
}

// ---- Start-up ----

void ReportSheetModel::start()
{
    // Set before refreshLive() below, which returns at once until the sheet has started.
    started = true;
    tasks.start("start", [this] { return startTask(); });
    loadedKey.clear(); // shown again: the figures load afresh
    refreshLive();
}

void ReportSheetModel::setSettings(std::optional<ReportSettings> value)
{
    assignChanged(*this, settings_, std::move(value), &ReportSheetModel::loadedChanged);
}

Task<void> ReportSheetModel::startTask()
{
    ApiCore &api = apiCoreOf(app);
    try {
        auto reading = api.client<ReportsApi>().reportSettings();
        ReportSettings read = co_await std::move(reading);
        setSettings(std::move(read));
    } catch (const CancelledError &) {
        // Cancellation must end the whole task, so it is passed on; another failure leaves the
        // settings empty and the lists are still read.
        throw;
    } catch (...) {
        setSettings(std::nullopt);
    }
    if (settings_) {
        // The default moves to the business's VAT rhythm only while the period is still the one
        // first proposed, so a choice made during the read survives. Profit and loss is left out
        // because its period does not depend on that rhythm.
        if (opts.kind != u"pnl" && opts.from == initial_.from && opts.to == initial_.to) {
            const QString from = opts.from;
            const QString to = opts.to;
            setDefaultPeriod(settings_->vatMonths, israelToday(), settings_->booksLockedUntil);
            if (opts.from != from || opts.to != to) {
                Q_EMIT periodChanged();
                refreshLive();
            }
        }
        // Filled in only while the field is empty, which keeps addresses typed before the settings
        // came.
        if ((opts.kind == u"income" || opts.kind == u"expenses") && opts.emails.isEmpty())
            setEmails(reportEmailsOf(*settings_));
    }
    try {
        if (opts.kind == u"income") {
            auto reading = api.client<ClientsApi>().clients();
            QList<Client> read = co_await std::move(reading);
            clients_ = std::move(read);
            // Raised before the signal so that a slower namesTask() cannot put an older list over
            // this one.
            namesRead = true;
            Q_EMIT loadedChanged();
        } else if (opts.kind == u"expenses") {
            auto reading = api.client<ExpensesApi>().suppliers();
            QList<Supplier> read = co_await std::move(reading);
            suppliers_ = std::move(read);
            namesRead = true;
            Q_EMIT loadedChanged();
        } else if (opts.kind == u"vat") {
            auto reading = api.client<IntegrationsApi>().driveStatus();
            const DriveStatus status = co_await std::move(reading);
            assignChanged(*this, driveOn_, status.status == u"active", &ReportSheetModel::loadedChanged);
        }
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // A failed status read hides the Drive action. For the other kinds the flag is already
        // false, so nothing is signalled and their lists stay as they were.
        assignChanged(*this, driveOn_, false, &ReportSheetModel::loadedChanged);
    }
}

// The names of the recent answers: a short list at once, before the constructor
// returns; a long one parsed and decoded in the pool, and shown when it comes
// unless the sheet's own read has given the list meanwhile.
Task<void> ReportSheetModel::namesTask()
{
    ApiCore &api = apiCoreOf(app);
    if (opts.kind == u"income") {
        auto recalling = api.client<ClientsApi>().recall([](ClientsApi &a) { return a.clients(); });
        std::optional<QList<Client>> known = co_await std::move(recalling);
        // The remembered list is used if there is one, the fresh read has not come first and the
        // sheet has not been closed during the wait.
        if (known && !namesRead && !Async::isCancelled()) {
            clients_ = std::move(*known);
            Q_EMIT loadedChanged();
        }
    } else {
        auto recalling = api.client<ExpensesApi>().recall([](ExpensesApi &a) { return a.suppliers(); });
        std::optional<QList<Supplier>> known = co_await std::move(recalling);
        if (known && !namesRead && !Async::isCancelled()) {
            suppliers_ = std::move(*known);
            Q_EMIT loadedChanged();
        }
    }
}

// ---- Live figures ----

QString ReportSheetModel::liveKey() const
{
    return rpLiveKey(opts.kind, opts.from, opts.to, opts.supplier, opts.share, opts.by, changes);
}

void ReportSheetModel::refreshLive()
{
    if (!started || !hasLive())
        return;
    const QString key = liveKey();
    if (key == loadedKey)
        return;
    // Recorded before the load starts, so further calls with the same inputs start no second one.
    // It also stays after a failure: the next attempt needs changed inputs, an announced change or
    // start().
    loadedKey = key;
    tasks.start("live", [this, key] { return liveTask(key); });
}

Task<void> ReportSheetModel::liveTask(QString key)
{
    ReportsApi &api = apiOf<ReportsApi>(app);
    const QString from = opts.from;
    const QString to = opts.to;
    try {
        if (opts.kind == u"vat") {
            auto reading = api.vatReportRange(from, to);
            VatReport read = co_await std::move(reading);
            // The inputs may have changed during the wait. An answer for an older key is dropped
            // here, before it can replace figures that belong to the newer one.
            if (key != loadedKey)
                co_return;
            vat_ = std::move(read);
        } else if (opts.kind == u"advance") {
            auto reading = api.advanceReport(from, to);
            AdvanceReport read = co_await std::move(reading);
            if (key != loadedKey)
                co_return;
            adv_ = std::move(read);
        } else if (opts.kind == u"expenses") {
            const std::optional<QString> supplier =
                opts.supplier.isEmpty() ? std::nullopt : std::optional<QString>(opts.supplier);
            auto reading = api.expenseReport(from, to, supplier);
            ExpenseReport read = co_await std::move(reading);
            if (key != loadedKey)
                co_return;
            exp_ = std::move(read);
        } else {
            auto reading = api.pnlReport(from, to, opts.share, opts.by);
            PnlReport read = co_await std::move(reading);
            if (key != loadedKey)
                co_return;
            pnl_ = std::move(read);
        }
        // The old error goes together with the new figures under one signal, so a listener does
        // not see the two mixed.
        liveError_.reset();
        Q_EMIT liveChanged();
    } catch (...) {
        // A newer key's load, or the sheet gone: the answer belongs to nobody.
        if (key != loadedKey || Async::isCancelled())
            co_return;
        const std::optional<QString> text = userMessage(std::current_exception(), LIVE_FAILURE);
        // The figures loaded earlier are kept beside the error, and the same message twice in a
        // row signals once.
        if (text)
            assignChanged(*this, liveError_, text, &ReportSheetModel::liveChanged);
    }
}

// ---- Rules of the VAT figures ----

bool ReportSheetModel::canFile() const
{
    // Without a signed-in user the answer is no; the pointer test has to come before the
    // permissions are read.
    return app.me() && app.me()->permissions.contains(QStringLiteral("vat.file"));
}

ReportVatLock ReportSheetModel::vatLock(const LocalDate &today) const
{
    return rpVatLock(settings_, opts.from, opts.to, canFile(), today);
}

bool ReportSheetModel::showDrive() const
{
    const qint64 months = monthCount();
    return driveOn_ && (months == 1 || months == 2);
}

bool ReportSheetModel::lacksAllocation(const Expense &e)
{
    // Two separate grounds: a number is needed and blank (spaces count as blank), or its status is
    // "invalid", which counts even when a number is filled in.
    return (e.needsAllocation && e.allocationNumber.trimmed().isEmpty()) || e.rare().allocationStatus == u"invalid";
}

// ---- Production ----

std::optional<JObj> ReportSheetModel::payload()
{
    ReportPayload made = rpPayload(opts);
    // A refused payload has no body, and the reason is toasted here, so callers need only stop.
    if (!made.body)
        app.toast(made.refusal);
    return made.body;
}

void ReportSheetModel::produce(SaveFile save)
{
    if (busy_)
        return;
    std::optional<JObj> body = payload();
    if (!body)
        return;
    setBusy(true);
    // The kind and the body are copied at this moment; options edited while the report is being
    // made do not affect it.
    tasks.start("produce", [this, key = opts.kind, body = *body, save] { return produceTask(key, body, save); });
}

Task<void> ReportSheetModel::produceTask(QString key, JObj body, SaveFile save)
{
    try {
        auto making = apiOf<ReportsApi>(app).reportFile(key, body);
        const HttpFile file = co_await std::move(making);
        // Checked before save() so that a closed sheet does not bring up a save step. This early
        // exit has to clear the busy flag itself.
        if (Async::isCancelled()) { // the sheet closed while the server answered
            setBusy(false);
            co_return;
        }
        auto saving = save(file.bytes, rpFileName(key, file.name, file.mime));
        const bool saved = co_await std::move(saving);
        if (saved) {
            app.toast(rpDoneToast(file.emailed, file.failed));
        } else if (const std::optional<QString> text = rpNotSavedToast(file.emailed, file.failed)) {
            // A report that was not saved may still have been e-mailed; the helper returns a text
            // when there is something to tell and nothing otherwise.
            app.toast(*text);
        }
    } catch (...) {
        if (!Async::isCancelled()) {
            if (const std::optional<QString> text = userMessage(std::current_exception(), PRODUCE_FAILURE))
                app.toast(*text);
        }
    }
    // Reached after success, refusal to save and failure; produce() ignores calls for as long as
    // the flag is set.
    setBusy(false);
}

void ReportSheetModel::cancelProduction()
{
    tasks.cancel("produce");
}

void ReportSheetModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &ReportSheetModel::flagsChanged);
}

void ReportSheetModel::setLocking(bool value)
{
    assignChanged(*this, locking_, value, &ReportSheetModel::flagsChanged);
}

void ReportSheetModel::setSavingDrive(bool value)
{
    assignChanged(*this, savingDrive_, value, &ReportSheetModel::flagsChanged);
}

// ---- The lock and the Drive save ----

void ReportSheetModel::lock()
{
    if (locking_)
        return;
    setLocking(true);
    AppModel &a = app;
    const QPointer<ReportSheetModel> self(this);
    // Period and length are copied now, so changing the sheet's period later does not alter what
    // gets locked. The task holds a guarded pointer, not `this`.
    a.detached([&a, self, from = opts.from, months = monthCount()] { return lockTask(a, self, from, months); });
}

void ReportSheetModel::lockedUntil(const QString &until)
{
    // With no settings loaded there is nothing to update. Otherwise a changed copy goes through
    // setSettings(), which can then compare it with the old value and signal.
    if (!settings_)
        return;
    ReportSettings s = *settings_;
    s.booksLockedUntil = until;
    setSettings(std::move(s));
}

void ReportSheetModel::lockDone()
{
    setLocking(false);
}

void ReportSheetModel::saveDrive()
{
    if (savingDrive_)
        return;
    const std::optional<YearMonth> period = YearMonth::parseOrNull(opts.from);
    // Leaves before the flag is raised; raised earlier, it would stay set, as no task would run to
    // clear it.
    if (!period)
        return;
    setSavingDrive(true);
    AppModel &a = app;
    const QPointer<ReportSheetModel> self(this);
    a.detached([&a, self, period = *period, months = monthCount()] { return driveTask(a, self, period, months); });
}

void ReportSheetModel::driveDone()
{
    setSavingDrive(false);
}

void ReportSheetModel::expensesMonth(std::function<void(std::optional<YearMonth>)> done) const
{
    AppModel &a = app;
    // The task knows nothing of the sheet, so `done` may be called after the sheet is gone;
    // whatever it captures must allow for that.
    a.detached([&a, from = opts.from, to = opts.to, done] { return monthTask(a, from, to, done); });
}
