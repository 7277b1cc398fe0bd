#pragma once

#include "Core/data/records/EventsPage.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <optional>

// The events area of the open business: its page of events and the offer to
// switch the area on. The events screens fill them; the store forgets them with
// the business.
class EventsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit EventsStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<EventsPage> &events() const { return events_; }
    void setEvents(std::optional<EventsPage> value);
    const std::optional<EventOffer> &eventOffer() const { return eventOffer_; }
    void setEventOffer(std::optional<EventOffer> value);

    // Forgets what was loaded for the business (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void eventsChanged();
    void eventOfferChanged();

private:
    qint64 eventsAt = DISTANT_PAST;
    std::optional<QString> eventOfferBiz;
    std::optional<EventsPage> events_;
    std::optional<EventOffer> eventOffer_;
};
