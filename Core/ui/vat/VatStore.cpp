/*
 * Keeps the VAT reminder of the open business and works out whether it counts as an unseen alert.
 * The reminder and the closed-to value are set together; the alert is derived from the pair on
 * each call and not stored. What the user has seen is kept in the session store under a key per
 * business, so switching businesses does not mix the marks.
 */
#include "Core/ui/vat/VatStore.h"

#include "Core/data/SessionStore.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppServices.h"

VatStore::VatStore(AppModel &app) : FeatureStore(app) {}

void VatStore::setVatDue(std::optional<Reminders::VatDue> value)
{
    assign(vatDue_, std::move(value), &VatStore::vatDueChanged);
}

void VatStore::setVatClosedTo(QString value)
{
    assign(vatClosedTo_, std::move(value), &VatStore::vatClosedToChanged);
}

std::optional<Reminders::VatDue> VatStore::vatAlert() const
{
    // Kept only when its period ends on the closed-to value recorded for the
    // business. Nothing records one yet, so only a reminder without an end
    // date takes part.
    if (vatDue_ && vatDue_->to == vatClosedTo_)
        return vatDue_;
    return std::nullopt;
}

bool VatStore::vatUnseen() const
{
    const auto vat = vatAlert();
    const auto &business = BusinessStore::of(app).business();
    if (!vat || !business)
        return false;
    // The mark is the end of the period last seen, so a reminder with another end counts as unseen
    // again.
    return sessionOf(app).text(QStringLiteral("vat_seen:") + business->id).value_or(QString()) != vat->to;
}

void VatStore::markSeen()
{
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    if (const auto vat = vatAlert(); vat && biz) {
        const QString key = QStringLiteral("vat_seen:") + *biz;
        if (sessionOf(app).text(key) != vat->to)
            sessionOf(app).setText(key, vat->to);
    }
}

void VatStore::setVatReminder(std::optional<Reminders::VatDue> vat)
{
    setVatDue(std::move(vat));
    const auto &business = BusinessStore::of(app).business();
    setVatClosedTo(business ? sessionOf(app).text(QStringLiteral("vat_closed:") + business->id).value_or(QString())
                            : QString());
    // Sent after both fields are set, so a listener that asks vatUnseen() gets the new pair, and
    // sent even when neither value changed.
    Q_EMIT unseenChanged();
}

void VatStore::forget()
{
    setVatDue(std::nullopt);
    setVatClosedTo(QString());
}
