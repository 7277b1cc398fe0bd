#pragma once

#include "Core/data/api/UserRecords.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <functional>
#include <optional>

// The support team's requests to view the account: the one to answer and the
// viewing under way.
class SupportStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit SupportStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<SupportView> &supportAsk() const { return supportAsk_; }
    void setSupportAsk(std::optional<SupportView> value);
    const std::optional<SupportView> &supportActive() const { return supportActive_; }
    void setSupportActive(std::optional<SupportView> value);
    const QString &supportAsked() const { return supportAsked_; }
    void setSupportAsked(QString value);

    // The public support link for the model's language, for the object that shows
    // it (FeatureStore::readFor): `got` gets it, empty when the read failed.
    void publicLink(QObject *context, std::function<void(QString link)> got);

    void answerSupportView(QString id, bool yes);
    void stopSupportView();
    // Forgets the request and the viewing of the account that was open; the
    // requests already shown stay shown (their ids are the server's own).
    void forget() override;

Q_SIGNALS:
    void supportAskChanged();
    void supportActiveChanged();
    void supportAskedChanged();
    // The server has had an answer to a request (taken or refused): what the
    // service shows the customer is read again (the notices' round does it).
    void viewAnswered();

private:
    std::optional<SupportView> supportAsk_;
    std::optional<SupportView> supportActive_;
    QString supportAsked_;
};
