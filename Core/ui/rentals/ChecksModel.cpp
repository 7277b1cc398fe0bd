#include "Core/ui/rentals/ChecksModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/rentals/RentalsStore.h"

// ---- CheckWriteModel ----

CheckWriteModel::CheckWriteModel(AppModel &app) : app(app) {}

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
    setError(mtErr(failure));
    setBusy(false);
}

// ---- CheckSheetModel ----

CheckSheetModel::CheckSheetModel(AppModel &app, Rental x, RentalCheck k)
    : CheckWriteModel(app), x(std::move(x)), k(std::move(k))
{
}

bool CheckSheetModel::may(const QString &permission) const
{
    return app.hasPermission(permission);
}

bool CheckSheetModel::patur() const
{
    return app.business() && app.business()->entityType == u"osek_patur";
}

CheckSlots CheckSheetModel::offered() const
{
    return checkSlots(x, k, may(QStringLiteral("documents.draft")), patur());
}

void CheckSheetModel::deposit(OnLeaseDoc done)
{
    if (!begin())
        return;
    tasks.start([this, done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().depositCheck(k.id);
            const LeaseDoc answer = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            done(answer.rental, answer.documentId);
            app.toast(answer.documentId.isEmpty() ? QStringLiteral("הצ׳ק סומן כהופקד")
                                                  : QStringLiteral("המסמך מוכן. בודקים ומפיקים."));
            setBusy(false);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

void CheckSheetModel::markReturned(OnLeaseDoc done)
{
    if (!begin())
        return;
    tasks.start([this, done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().returnCheck(k.id);
            const LeaseDoc answer = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            app.toast(QStringLiteral("הצ׳ק סומן שחזר"));
            setBusy(false);
            done(answer.rental, answer.documentId);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

void CheckSheetModel::undo(OnLease done)
{
    if (!begin())
        return;
    tasks.start([this, done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().undoCheck(k.id);
            const Rental lease = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            app.toast(QStringLiteral("הצ׳ק חזר לממתין"));
            setBusy(false);
            done(lease);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

void CheckSheetModel::remove(OnLease done)
{
    if (!begin())
        return;
    tasks.start([this, done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().deleteCheck(k.id);
            const Rental lease = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            app.toast(QStringLiteral("הצ׳ק נמחק"));
            setBusy(false);
            done(lease);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

// ---- CheckEditModel ----

CheckEditModel::CheckEditModel(AppModel &app, QString checkId) : CheckWriteModel(app), id(std::move(checkId)) {}

void CheckEditModel::save(const CheckSeries &fields, std::function<void(const Rental &)> done)
{
    if (!begin())
        return;
    JObj body = checkEditBody(fields);
    tasks.start([this, body = std::move(body), done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().editCheck(id, body);
            const Rental lease = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            app.toast(QStringLiteral("הצ׳ק עודכן"));
            setBusy(false);
            done(lease);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

// ---- CheckMinusModel ----

CheckMinusModel::CheckMinusModel(AppModel &app, QString checkId) : CheckWriteModel(app), id(std::move(checkId)) {}

void CheckMinusModel::submit(const QString &reason, bool send,
                             std::function<void(const Rental &, const std::optional<Doc> &)> done)
{
    if (busy())
        return;
    if (reason.trimmed().isEmpty()) {
        setError(I18n::t(QStringLiteral("צריך לכתוב סיבת ביטול")));
        return;
    }
    begin();
    tasks.start([this, reason, send, done = std::move(done)]() -> Task<void> {
        std::exception_ptr failure;
        try {
            BixolApi *api = &app.apiClient();
            const QString checkId = id;
            auto call = app.grave([api, checkId, reason, send] { return api->minusCheck(checkId, reason, send); });
            const CheckMinus answer = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            const bool sent = answer.email && answer.email->text("status") == u"sent";
            app.toast(minusToast(answer.document, sent, send));
            if (Async::isCancelled())
                co_return;
            done(answer.rental, answer.document);
            setBusy(false);
            co_return;
        } catch (const ApiException &e) {
            setError(userMessage(e, I18n::t(QStringLiteral("לא הצלחנו להפיק קבלה במינוס"))));
            setBusy(false);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        // A declined prompt says why nothing happened; other faults show nothing.
        const auto said = userMessage(failure, QString(), Declined::said);
        setError(said && !said->isEmpty() ? said : std::nullopt);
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
    tasks.start([this, body = std::move(body)]() -> Task<void> {
        try {
            auto call = app.apiClient().readChecks(body);
            const JObj answer = co_await std::move(call);
            if (Async::isCancelled())
                co_return;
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

void ChecksAddModel::save(std::function<void(const Rental &, const QString &)> done)
{
    if (!begin())
        return;
    JObj body = checkSeriesBody(series_);
    tasks.start([this, body = std::move(body), done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().addChecks(rentalId, body);
            const LeaseDoc answer = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            app.toast(answer.documentId.isEmpty() ? QStringLiteral("הצ׳קים נוספו")
                                                  : QStringLiteral("הקבלה מוכנה. בודקים ומפיקים."));
            if (Async::isCancelled())
                co_return;
            done(answer.rental, answer.documentId);
            setBusy(false);
        } catch (...) {
            failed(std::current_exception());
        }
    });
}

// ---- ChecksReceiptModel ----

ChecksReceiptModel::ChecksReceiptModel(AppModel &app) : CheckWriteModel(app) {}

void ChecksReceiptModel::issue(const QString &rentalId, std::function<void(const Rental &, const QString &)> done)
{
    if (!begin())
        return;
    tasks.start([this, rentalId, done = std::move(done)]() -> Task<void> {
        try {
            auto call = app.apiClient().createChecksReceipt(rentalId);
            const LeaseDoc answer = co_await std::move(call);
            app.rentals().setRentals(std::nullopt);
            if (Async::isCancelled())
                co_return;
            done(answer.rental, answer.documentId);
            app.toast(QStringLiteral("הקבלה מוכנה. בודקים ומפיקים."));
            setBusy(false);
        } catch (...) {
            if (const auto text = mtErr(std::current_exception()))
                app.toast(*text);
            setBusy(false);
        }
    });
}
