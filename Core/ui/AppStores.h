#pragma once

#include "Core/ui/FeatureStore.h"

#include <QList>
#include <QtGlobal>

#include <memory>
#include <type_traits>
#include <vector>

class AppModel;
struct Doc;
class AlertsStore;
class BusinessStore;
class CasesStore;
class ChangeWatch;
class EventsStore;
class GuideStore;
class IntegrationsStore;
class NoticesStore;
class RentalsStore;
class SupportStore;
class VatStore;

// The feature stores of the open business (alerts, VAT reminder, connections and
// online stores, rentals, cases, events, notices, support view, change polling,
// payroll, books, …), each in a store of its own (Core/ui/<feature>/, a
// FeatureStore): one line of the store list makes it, the application
// model owns it and empties it through its forget() on every change of business
// and sign-out. A screen that only reads a store includes this header alone, not
// the model's. The list and what the session tells the stores are in
// Core/ui/AppStores.cpp, so that the session's own files include no area's store.
// Main thread only.
class AppStores
{
public:
    AppStores() = default;
    AppStores(const AppStores &) = delete;
    AppStores &operator=(const AppStores &) = delete;

    // The application model's stores.
    static AppStores &of(const AppModel &app);

    BusinessStore &business() const { return *businessStore; }
    AlertsStore &alerts() const { return *alertsStore; }
    VatStore &vat() const { return *vatStore; }
    IntegrationsStore &integrations() const { return *integrationsStore; }
    RentalsStore &rentals() const { return *rentalsStore; }
    CasesStore &cases() const { return *casesStore; }
    EventsStore &events() const { return *eventsStore; }
    NoticesStore &notices() const { return *noticesStore; }
    SupportStore &support() const { return *supportStore; }
    ChangeWatch &changeWatch() const { return *changeWatchStore; }
    GuideStore &guide() const { return *guideStore; }
    // The store of type S (every FeatureStore of the list).
    template<class S>
    S &feature() const;
    // Every store, in the order of the list.
    QList<FeatureStore *> all() const;

private:
    friend class AppModel;
    // The store list (Core/ui/AppStores.cpp): makes every store in its order, then
    // connects those that follow another.
    void makeAll(AppModel &app);
    template<class S>
    S *make(AppModel &app);
    // What the session tells the stores: documents the API client read (those
    // arrivingDocs() kept of a fresh list of all documents, and whether it held
    // none), its phase set, the business's answers forgotten (after every
    // store's forget()).
    void documentsArrived(const QList<Doc> &kept, bool none);
    // The documents of a fresh list that documentsArrived() reads, in its order.
    // Reads only the list: it runs where a long list is decoded, on any thread.
    static QList<Doc> arrivingDocs(const QList<Doc> &docs);
    // Whether a store holds back, for now, the demand that a signed-in user
    // without a password set one: it asks for it itself once it lets go
    // (AppModel::askPassword()).
    bool holdPasswordAsk() const;
    void phaseSet();
    void forgotten();

    std::vector<std::unique_ptr<FeatureStore>> stores;
    // The ones with an accessor of their own.
    BusinessStore *businessStore = nullptr;
    AlertsStore *alertsStore = nullptr;
    VatStore *vatStore = nullptr;
    IntegrationsStore *integrationsStore = nullptr;
    RentalsStore *rentalsStore = nullptr;
    CasesStore *casesStore = nullptr;
    EventsStore *eventsStore = nullptr;
    NoticesStore *noticesStore = nullptr;
    SupportStore *supportStore = nullptr;
    ChangeWatch *changeWatchStore = nullptr;
    GuideStore *guideStore = nullptr;
};

template<class S>
S *AppStores::make(AppModel &app)
{
    stores.push_back(std::make_unique<S>(app));
    return static_cast<S *>(stores.back().get());
}

template<class S>
S &AppStores::feature() const
{
    static_assert(std::is_base_of_v<FeatureStore, S>);
    for (const std::unique_ptr<FeatureStore> &s : stores) {
        if (S *found = dynamic_cast<S *>(s.get()))
            return *found;
    }
    qFatal("AppStores::feature: a store missing from the list");
}
