#pragma once

#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/AlertsOpened.h"
#include "Core/ui/FeatureStore.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class AlertsSeenMark;
struct Doc;
struct ShipAlert;

// The unseen-alert count of the open business and what it is made of: suggested
// drafts and shipment events not yet seen, the tax authority's consent warning, and
// the other stores' parts (VAT reminder, online stores, mailbox, notices); marking
// everything seen, the reaction to a fresh document list, and which alerts the user
// opened.
class AlertsStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit AlertsStore(AppModel &app);
    ~AlertsStore() override; // where ShipAlert is complete

    // ---- Observed fields ----
    qint64 alerts() const { return alerts_; }
    void setAlerts(qint64 value);
    const std::optional<AlertsOpened> &alertsOpened() const { return alertsOpened_; }
    void setAlertsOpened(std::optional<AlertsOpened> value);
    const std::optional<Consent> &itaAlert() const { return itaAlert_; }
    void setItaAlert(std::optional<Consent> value);

    // ---- Counting and marking ----
    void recountAlerts();
    // Listens to the stores whose parts it counts, once the model has made its
    // whole list: each tells when its part may have moved, and never calls back.
    void followParts();
    void markAlertsSeen();
    // A fresh list of all documents: documentsPicked() of what alerting() keeps of it.
    void documentsArrived(const QList<Doc> &docs);
    // The documents alerting() kept of a fresh list of all documents, and whether
    // that list held none.
    void documentsPicked(const QList<Doc> &alerting, bool none);
    // The documents of a list the alerts read, in its order: the drafts a client
    // suggested that the user has not seen, and those shipAlerts() reads. Reads
    // only the list, so it runs where a long list is decoded, on any thread.
    static QList<Doc> alerting(const QList<Doc> &docs);
    // The tax authority's consent, kept while it warns.
    void loadItaAlert();
    // The alerts panel's marker (weak): set while it marks alerts seen.
    AlertsSeenMark *seenMark() const;
    void setSeenMark(AlertsSeenMark *mark);

    // ---- Opened alerts ----
    void loadAlertsOpened(bool force);
    bool alertUnopened(const QString &key, const std::optional<QString> &at) const;
    void openAlerts(QList<OpenedAlert> items, bool all);

    // Forgets what was loaded for the business (AppModel::forgetIta()).
    void forget() override;

Q_SIGNALS:
    void alertsChanged();
    void alertsOpenedChanged();
    void itaAlertChanged();

private:
    bool itaUnseen() const;
    static QString shipKey(const ShipAlert &alert);

    QList<QString> alertIds;
    QSet<QString> alertsSeenHere;
    QList<ShipAlert> shipUnseen;
    QPointer<AlertsSeenMark> seenMark_;
    qint64 alertsOpenedAt = DISTANT_PAST;
    QHash<QString, qint64> openedHere;
    qint64 itaCheckedAt = DISTANT_PAST;
    qint64 alerts_ = 0;
    std::optional<AlertsOpened> alertsOpened_;
    std::optional<Consent> itaAlert_;
};
