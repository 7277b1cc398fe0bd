// What the session does around the open business: the device's trust and state
// on opening, the pending editor saves before a switch or a sign-out, and signing
// out.
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"

#include "Core/Clock.h"
#include "Core/data/ApiCore.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>

using namespace std::chrono_literals;
using AppModelSupport::keepCancellation;

Task<Business> AppModelSupport::fetchBusiness(ApiCore *api)
{
    auto reading = api->client<SettingsApi>().business();
    Business business = co_await std::move(reading);
    co_return business;
}

// ---- The device, on opening a business ----

Task<void> AppModel::Fields::trustDevice(Me user)
{
    if (!q.store.rememberDevice() || !user.device.trustable)
        co_return;
    try {
        auto trusting = q.api.client<AccountApi>().trustDevice();
        co_await std::move(trusting);
        auto reading = q.api.client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        setMe(fresh);
    } catch (...) {
        // The device stays untrusted until a later opening.
    }
}

Task<void> AppModel::Fields::syncDeviceState()
{
    // Recent clients: the server's list wins, unless it has none and this device does.
    std::optional<QStringList> serverIds;
    try {
        auto reading = q.api.client<SettingsApi>().recentClients();
        serverIds = co_await std::move(reading);
    } catch (...) {
        keepCancellation();
    }
    if (serverIds) {
        const QStringList local = q.store.recentClients();
        if (serverIds->isEmpty() && !local.isEmpty()) {
            for (qsizetype i = local.size() - 1; i >= 0; --i) {
                try {
                    auto sending = q.api.client<DocsApi>().useClient(local[i]);
                    co_await std::move(sending);
                } catch (...) {
                    keepCancellation();
                }
            }
        } else {
            q.store.setRecentClients(*serverIds);
        }
    }

    // Scratch copies of this business's drafts: handed to the server when it has no
    // draft state, dropped once the document is no longer a draft. A copy whose
    // owner is not known is no copy of them.
    q.store.dropUnownedScratch();
    const std::optional<Business> &business = stores_->business().business();
    const QString businessId = business ? business->id : QString();
    const QString userId = me_ ? me_->userId : QString();
    for (const QString &id : q.store.scratchIds(businessId, userId)) {
        const QString key = q.store.scratchKey(businessId, userId, id);
        const std::optional<QString> text = q.store.text(key);
        if (!text)
            continue;
        std::optional<JObj> scratch;
        try {
            scratch = JsonParser::parse(*text).asObj();
        } catch (const JsonParseException &) {
        }
        if (!scratch)
            continue;
        std::optional<DocDetail> detail;
        try {
            auto reading = q.api.client<DocsApi>().document(id);
            detail = co_await std::move(reading);
        } catch (...) {
            keepCancellation();
        }
        if (!detail)
            continue;
        if (detail->doc.status == QLatin1String("draft")) {
            if (detail->draftState)
                continue;
            try {
                auto sending = q.api.client<DocsApi>().saveDraftState(id, *scratch);
                co_await std::move(sending);
            } catch (...) {
                keepCancellation();
            }
        } else {
            q.store.prefs().remove(key);
        }
    }
}

// ---- Pending editor saves ----

Task<void> AppModel::saveUnsaved()
{
    QList<std::function<Task<void>()>> saves;
    for (const auto &entry : d->unsaved)
        saves.append(entry.second);
    if (saves.isEmpty())
        co_return;
    // The saves run one after another; the wait ends with them or after 5 s.
    Deferred<void> over;
    auto saving = std::make_shared<Task<void>>();
    *saving = Async::startApart([saves, over]() -> Task<void> {
        for (const auto &save : saves) {
            try {
                auto running = save();
                co_await std::move(running);
            } catch (...) {
                // A failed save must not keep the saves after it from running.
            }
        }
        over.complete();
    });
    Task<void> timer = Async::startApart([saving, over]() -> Task<void> {
        bool timedOut = true;
        try {
            co_await Async::sleep(5s);
        } catch (const CancelledError &) {
            timedOut = false;
        }
        if (timedOut)
            saving->cancel();
        over.complete(); // a completion after the first changes nothing
    });
    co_await over.get();
    timer.cancel();
    // A save cut short by the time limit still runs to its end: kept in the
    // store's scope so that the store outlives it.
    tasks.start(std::exchange(*saving, Task<void>()));
    tasks.start(std::move(timer));
}

// ---- Signing out ----

// A folder of this program's own data (under its application data location); empty
// when the program has no name of its own to keep it apart.
QString AppModel::dataFolder(const QString &name)
{
    // Only inside the program's own data folder, never the user's shared one,
    // where a folder of that name would be theirs.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || QDir::cleanPath(base) == QDir::cleanPath(shared))
        return {};
    return QDir(base).filePath(name);
}

void AppModel::logout()
{
    const QString scan = dataFolder(QStringLiteral("scan"));
    if (!scan.isEmpty()) {
        const QFileInfo info(scan);
        if (info.isSymLink())
            QFile::remove(scan); // the link alone, never what it points to
        else if (info.isDir())
            QDir(scan).removeRecursively();
    }
    d->signingOut_ = true;
    spawn([this] { return d->logoutTask(); });
}

Task<void> AppModel::Fields::logoutTask()
{
    // Unsent editor work goes first, as before a business switch (bounded by its own wait).
    auto saving = q.saveUnsaved();
    co_await std::move(saving);
    try {
        auto sending = q.api.client<AccountApi>().logout();
        co_await std::move(sending);
    } catch (...) {
        // Signed out on this device whatever the server answered.
    }
    q.clearSession();
    setPhase(Phase::signedOut);
    signingOut_ = false;
}
