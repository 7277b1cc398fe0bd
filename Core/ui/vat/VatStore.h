#pragma once

#include "Core/data/records/Reminders.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <optional>

// The VAT reminder the home screen hands over, and whether the user has seen it.
class VatStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit VatStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<Reminders::VatDue> &vatDue() const { return vatDue_; }
    void setVatDue(std::optional<Reminders::VatDue> value);
    const QString &vatClosedTo() const { return vatClosedTo_; }
    void setVatClosedTo(QString value);

    // Takes the reminder and the closed-to value recorded for the business.
    void setVatReminder(std::optional<Reminders::VatDue> vat);
    // The reminder that takes part in the alert count, and whether it is unseen.
    std::optional<Reminders::VatDue> vatAlert() const;
    bool vatUnseen() const;
    // Records the reminder of the open business as seen.
    void markSeen();
    // Forgets what was loaded for the business (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void vatDueChanged();
    void vatClosedToChanged();
    // The reminder's part of the unseen-alert count may have moved: the alerts
    // store, which adds the parts up, counts again.
    void unseenChanged();

private:
    std::optional<Reminders::VatDue> vatDue_;
    QString vatClosedTo_;
};
