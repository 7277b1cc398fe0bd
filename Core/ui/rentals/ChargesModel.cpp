#include "Core/ui/rentals/ChargesModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <algorithm>
#include <memory>

ChargeAddModel::ChargeAddModel(AppModel &app, const Rental &x, const LocalDate &today)
    : CheckWriteModel(app), rentalId(x.id), nm(chargeMonth(x, today))
{
    for (const RentalCharge &c : x.charges)
        known_.insert(c.id);
}

void ChargeAddModel::setForm(ChargeForm value)
{
    assignChanged(*this, form_, std::move(value), &ChargeAddModel::formChanged);
}

void ChargeAddModel::setNote(std::optional<QString> value)
{
    assignChanged(*this, note_, std::move(value), &ChargeAddModel::noteChanged);
}

void ChargeAddModel::removeFile()
{
    file_.reset();
    Q_EMIT fileChanged();
    setNote(std::nullopt);
}

void ChargeAddModel::read(const QByteArray &bytes, const QString &name)
{
    file_ = std::pair{bytes, name};
    Q_EMIT fileChanged();
    setNote(I18n::t(QStringLiteral("קוראים את החשבון…")));
    JObj body = obj({{"file", QString::fromLatin1(bytes.toBase64())}, {"name", name}});
    runRead([this, body = std::move(body)]() -> Task<void> {
        const QString failedText = I18n::t(QStringLiteral("לא הצלחנו לקרוא את החשבון. אפשר למלא ביד."));
        try {
            auto call = apiOf<RentalsApi>(app).readBill(body);
            const JObj answer = co_await std::move(call);
            if (Async::isCancelled())
                co_return;
            ChargeForm next = form_;
            applyBillRead(next, answer);
            setForm(next);
            setNote(I18n::t(QStringLiteral("מולאו הפרטים מהחשבון. בודקים לפני ההוספה.")));
        } catch (const ApiException &e) {
            setNote(userMessage(e, failedText));
        } catch (...) {
            if (const auto text = userMessage(std::current_exception(), failedText))
                setNote(*text);
        }
    });
}

void ChargeAddModel::save(std::function<void(const Rental &, const QString &)> done)
{
    if (!begin())
        return;
    RentalsApi *api = &apiOf<RentalsApi>(app);
    // An add whose answer was lost may have been made: the lease is read first, and
    // a charge of the lost add's values beyond those it had when the sheet opened is
    // that add's, so the sheet is done and a corrected amount or kind is never a
    // second charge; another's charge added meanwhile is not taken for it. The same
    // charge pressed again is the same add, which its key makes once.
    const auto settled = std::make_shared<bool>(false);
    runWrite(
        [api, leaseId = rentalId, body = chargeBody(form_, nm, file_), lost = lost_, known = known_, settled,
         done = std::move(done)]() -> Task<Written> {
            if (lost) {
                auto reading = api->rental(leaseId);
                const Rental now = co_await std::move(reading);
                const auto made = std::find_if(now.charges.cbegin(), now.charges.cend(), [&](const RentalCharge &c) {
                    return !known.contains(c.id) && chargeIsForm(c, *lost);
                });
                if (made != now.charges.cend()) {
                    const QString doc = made->doc && made->doc->status == u"draft" ? made->doc->id : QString();
                    co_return Written{QStringLiteral("החיוב נוסף"), [done, now, doc] { done(now, doc); }};
                }
                *settled = true;
            }
            auto call = api->addCharge(leaseId, body);
            const LeaseDoc answer = co_await std::move(call);
            co_return Written{QStringLiteral("החיוב נוסף"), [done, answer] { done(answer.rental, answer.documentId); }};
        },
        [this, sent = form_, settled](std::exception_ptr failure) {
            if (outcomeUnknown(failure)) {
                if (!lost_ || *settled)
                    lost_ = sent;
            } else if (*settled) {
                lost_.reset(); // the lease had no charge of the lost add, and this one was refused
            }
            failed(failure);
        });
}
