#pragma once

#include "Core/ui/FeatureStore.h"

#include <QString>

#include <optional>

// What keeps the open business fresh while the window is in front and the phase
// is `ready`: the change mark every 30 s (a new mark reloads the business and
// announces a change of everything), and the notices' loop of NoticesStore
// every 60 s.
class ChangeWatch : public FeatureStore
{
    Q_OBJECT

public:
    explicit ChangeWatch(AppModel &app);

    // ---- Observed fields ----
    const std::optional<QString> &freshMark() const { return freshMark_; }
    void setFreshMark(std::optional<QString> value);
    const std::optional<QString> &freshBiz() const { return freshBiz_; }
    void setFreshBiz(std::optional<QString> value);
    double freshAt() const { return freshAt_; }
    void setFreshAt(double value);
    bool freshBusy() const { return freshBusy_; }
    void setFreshBusy(bool value);

    // The window tells whether it is the active one.
    void setWindowActive(bool active);
    // Starts or ends the loops as the window and the phase now want.
    void updateWatchers();
    Task<void> watchChanges();
    void freshCheck(bool now);
    // Forgets the change mark of the business that was open: the next business's
    // first mark is only its reference.
    void forget() override;

Q_SIGNALS:
    void freshMarkChanged();
    void freshBizChanged();
    void freshAtChanged();
    void freshBusyChanged();

private:
    Task<void> runWatchers();
    Task<void> freshTask(QString businessId);

    bool windowActive = false;
    std::optional<QString> freshMark_;
    std::optional<QString> freshBiz_;
    double freshAt_ = 0;
    bool freshBusy_ = false;
};
