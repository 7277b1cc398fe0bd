#pragma once

#include "Core/data/api/UserRecords.h"
#include "Core/data/records/Members.h"
#include "Core/ui/FeatureStore.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The service's notices to the user, and the minimum version the server asks for;
// read again every 60 s while the window is in front (ChangeWatch runs the loop).
class NoticesStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit NoticesStore(AppModel &app);

    // ---- Observed fields ----
    const QList<PelvoNotice> &pelvoNotices() const { return pelvoNotices_; }
    void setPelvoNotices(QList<PelvoNotice> value);
    qint64 pelvoNoticesAt() const { return pelvoNoticesAt_; }
    void setPelvoNoticesAt(qint64 value);
    const std::optional<MinVersion> &minVersion() const { return minVersion_; }
    void setMinVersion(std::optional<MinVersion> value);

    // Refreshes the user, then the notices, the minimum version and the support
    // view every 60 s, until cancelled.
    Task<void> watchNotices();
    // One round of that loop.
    Task<void> refreshCustomerScreens();
    void closePelvoNotice(const QString &id);
    void openNoticeLink(const QString &link);
    // What a notice's link opens: a path beginning with "/" joined to the server
    // address (`server`, its final "/" dropped), then only an https address with a
    // host (BrowserAddress::httpsLink); nothing for anything else.
    static std::optional<QUrl> noticeLinkUrl(const QString &link, const QString &server);
    // Listens to the support store, once the model has made its whole list: an
    // answer to the support team's request reads the round again.
    void followSupport();
    // Forgets the notices shown, so that the next round reads them for the user
    // and business that come next; the minimum version stays (the program's own).
    void forget() override;

Q_SIGNALS:
    void pelvoNoticesChanged();
    void pelvoNoticesAtChanged();
    void minVersionChanged();
    // The notices' part of the unseen-alert count may have moved: the alerts
    // store, which adds the parts up, counts again.
    void unseenChanged();

private:
    QList<PelvoNotice> pelvoNotices_;
    qint64 pelvoNoticesAt_ = DISTANT_PAST;
    std::optional<MinVersion> minVersion_;
};
