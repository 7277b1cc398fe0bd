/*
 * Keeps observed values whose setters pass through assign() with their change signal.
 */
#include "Core/ui/events/EventsStore.h"


EventsStore::EventsStore(AppModel &app) : FeatureStore(app) {}

void EventsStore::setEvents(std::optional<EventsPage> value)
{
    assign(events_, std::move(value), &EventsStore::eventsChanged);
}

void EventsStore::setEventOffer(std::optional<EventOffer> value)
{
    assign(eventOffer_, std::move(value), &EventsStore::eventOfferChanged);
}

void EventsStore::forget()
{
    // Each task is cancelled before its value is cleared, so the clearing comes last.
    tasks.cancel("events");
    setEvents(std::nullopt);
    eventsAt = DISTANT_PAST;
    tasks.cancel("eventOffer");
    setEventOffer(std::nullopt);
    eventOfferBiz.reset();
}
