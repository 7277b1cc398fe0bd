// The open business: opening and reloading it, its design, images, suggestions
// and catalogue, creating, switching, leaving and reactivating businesses, the
// pending editor saves, signing out and the sample-data switch.
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppChanges.h"

#include "Core/ui/DesignImage.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppModelSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>

using namespace std::chrono_literals;
using AppModelSupport::keepCancellation;
using AppModelSupport::settle;

namespace {

const QString OPENED_NOTE = QStringLiteral("העסק נפתח");
// The business's name stands whole after the words, whatever letter it starts
// with (a Hebrew prefix would join it: "ל-הדגמה"); the toast finds the words in
// the tables with the name in its place.
const QString SWITCHED_NOTE = QStringLiteral("עברת לעסק {0}");
const QString LEFT_NOTE = QStringLiteral("יצאת מ{0}");
const QString INACTIVE_NOTE = QStringLiteral(" אינו פעיל עכשיו");
const QChar GERSHAYIM(0x05F4);
const QString REACTIVATED = QStringLiteral("העסק פעיל שוב ומופיע ברשימת העסקים");
const QString SAMPLE_GONE = QStringLiteral("הדוגמה נמחקה");
const QString UNDO = QStringLiteral("ביטול");

Task<Catalog> fetchCatalog(ApiCore *api)
{
    auto reading = api->client<SettingsApi>().catalog();
    Catalog catalog = co_await std::move(reading);
    co_return catalog;
}

Task<Design> fetchDesign(ApiCore *api)
{
    auto reading = api->client<DocSettingsApi>().design();
    Design design = co_await std::move(reading);
    co_return design;
}

Task<Suggestions> fetchSuggestions(ApiCore *api)
{
    auto reading = api->client<SettingsApi>().businessSuggestions();
    Suggestions suggestions = co_await std::move(reading);
    co_return suggestions;
}

// A failed image read counts as no image.
Task<std::optional<QByteArray>> fetchImage(ApiCore *api, QString kind)
{
    std::optional<QByteArray> bytes;
    try {
        auto reading = api->client<DocSettingsApi>().designImage(kind);
        bytes = co_await std::move(reading);
    } catch (...) {
        keepCancellation();
    }
    co_return bytes;
}

// A failed list read gives no list.
// A design image: the one read when the design has it (the one shown is kept
// when the read gives nothing), none when it has not (the read let go).
Task<void> placeImage(bool has, Task<std::optional<QByteArray>> read,
                      std::function<void(std::shared_ptr<const DesignImage>)> place)
{
    if (!has) {
        place(nullptr);
        read.cancel();
        co_await settle(std::move(read));
        co_return;
    }
    const std::optional<QByteArray> bytes = co_await std::move(read);
    if (bytes)
        place(DesignImage::of(*bytes));
}

// Whether a write that failed may have been made all the same: the server (or a
// proxy before it) failed, or the write went out and no whole answer came. One
// that found no connection, or none in time, never reached the server.
bool mayHaveArrived(const ApiException &e)
{
    if (e.status >= 500)
        return true;
    return e.status == 0 && e.code != ErrorCode::NETWORK && e.code != ErrorCode::TIMEOUT;
}

Task<std::optional<QList<BusinessRef>>> fetchBusinessList(ApiCore *api)
{
    return AppModelSupport::maybe(api->client<SettingsApi>().businesses());
}

} // namespace

Task<Business> AppModelSupport::fetchBusiness(ApiCore *api)
{
    auto reading = api->client<SettingsApi>().business();
    Business business = co_await std::move(reading);
    co_return business;
}

// ---- Opening and reloading ----

Task<void> AppModel::loadBusiness(Me user)
{
    setMe(user);
    auto trusting = trustDevice(user);
    // Warm the first screens' lists: their answers stay in the transport's cache.
    spawn([this]() -> Task<void> {
        try {
            auto reading = api.client<DocsApi>().documents(std::nullopt);
            co_await std::move(reading);
        } catch (...) {
            // Warming only: the screen reads the list itself and shows its own failure.
        }
    });
    spawn([this]() -> Task<void> {
        try {
            auto reading = api.client<ClientsApi>().clients();
            co_await std::move(reading);
        } catch (...) {
            // Warming only: the screen reads the list itself and shows its own failure.
        }
    });
    auto businessRead = AppModelSupport::fetchBusiness(&api);
    auto catalogRead = fetchCatalog(&api);
    auto listRead = fetchBusinessList(&api);
    auto designLoad = loadDesign();

    std::exception_ptr failure;
    bool businessDone = false;
    bool catalogDone = false;
    try {
        const Business business = co_await std::move(businessRead);
        businessDone = true;
        setBusiness(business);
        if (!isBlank(business.activity))
            loadSuggestions();
        const Catalog catalog = co_await std::move(catalogRead);
        catalogDone = true;
        setCatalog(catalog);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        designLoad.cancel();
        listRead.cancel();
        trusting.cancel();
        co_await settle(std::move(designLoad));
        co_await settle(std::move(listRead));
        if (!catalogDone) {
            catalogRead.cancel();
            co_await settle(std::move(catalogRead));
        }
        if (!businessDone) {
            businessRead.cancel();
            co_await settle(std::move(businessRead));
        }
        co_await settle(std::move(trusting));
        std::rethrow_exception(failure);
    }

    const std::optional<QList<BusinessRef>> list = co_await std::move(listRead);
    if (list)
        setBusinesses(*list);
    co_await settle(std::move(designLoad));
    co_await std::move(trusting);
}

Task<void> AppModel::trustDevice(Me user)
{
    if (!store.rememberDevice() || !user.device.trustable)
        co_return;
    try {
        auto trusting = api.client<AccountApi>().trustDevice();
        co_await std::move(trusting);
        auto reading = api.client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        setMe(fresh);
    } catch (...) {
        // The device stays untrusted until a later opening.
    }
}

Task<void> AppModel::syncDeviceState()
{
    // Recent clients: the server's list wins, unless it has none and this device does.
    std::optional<QStringList> serverIds;
    try {
        auto reading = api.client<SettingsApi>().recentClients();
        serverIds = co_await std::move(reading);
    } catch (...) {
        keepCancellation();
    }
    if (serverIds) {
        const QStringList local = store.recentClients();
        if (serverIds->isEmpty() && !local.isEmpty()) {
            for (qsizetype i = local.size() - 1; i >= 0; --i) {
                try {
                    auto sending = api.client<DocsApi>().useClient(local[i]);
                    co_await std::move(sending);
                } catch (...) {
                    keepCancellation();
                }
            }
        } else {
            store.setRecentClients(*serverIds);
        }
    }

    // Scratch copies of this business's drafts: handed to the server when it has no
    // draft state, dropped once the document is no longer a draft. A copy whose
    // owner is not known is no copy of them.
    store.dropUnownedScratch();
    const QString businessId = business_ ? business_->id : QString();
    const QString userId = me_ ? me_->userId : QString();
    for (const QString &id : store.scratchIds(businessId, userId)) {
        const QString key = store.scratchKey(businessId, userId, id);
        const std::optional<QString> text = store.text(key);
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
            auto reading = api.client<DocsApi>().document(id);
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
                auto sending = api.client<DocsApi>().saveDraftState(id, *scratch);
                co_await std::move(sending);
            } catch (...) {
                keepCancellation();
            }
        } else {
            store.prefs().remove(key);
        }
    }
}

Task<void> AppModel::reloadBusiness()
{
    try {
        auto reading = api.client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        setMe(fresh);
    } catch (...) {
        keepCancellation();
    }
    try {
        auto reading = AppModelSupport::fetchBusiness(&api);
        Business business = co_await std::move(reading);
        setBusiness(business);
    } catch (...) {
        keepCancellation();
    }
    auto catalog = refreshCatalog();
    co_await std::move(catalog);
    co_await settle(loadDesign());
    changes_->announce(ApiChange::everything());
}

// ---- Design, images, suggestions, catalogue ----

Task<void> AppModel::loadDesign()
{
    auto designRead = fetchDesign(&api);
    auto logoRead = fetchImage(&api, QStringLiteral("logo"));
    auto signatureRead = fetchImage(&api, QStringLiteral("signature"));
    std::exception_ptr failure;
    Design design;
    try {
        design = co_await std::move(designRead);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logoRead.cancel();
        signatureRead.cancel();
        co_await settle(std::move(logoRead));
        co_await settle(std::move(signatureRead));
        std::rethrow_exception(failure);
    }
    setDesign(design);
    auto placingLogo = placeImage(design.hasLogo, std::move(logoRead),
                                  [this](std::shared_ptr<const DesignImage> image) { setLogo(std::move(image)); });
    co_await std::move(placingLogo);
    auto placingSignature =
        placeImage(design.hasSignature, std::move(signatureRead),
                   [this](std::shared_ptr<const DesignImage> image) { setSignature(std::move(image)); });
    co_await std::move(placingSignature);
}

void AppModel::refreshDesign()
{
    if (!(phase_ == Phase::ready) || !business_)
        return;
    spawn([this] { return settle(loadDesign()); });
}

Task<std::shared_ptr<const DesignImage>> AppModel::brandLogoData(QString id)
{
    if (const auto known = brandLogos.constFind(id); known != brandLogos.constEnd())
        co_return *known;
    std::optional<QByteArray> bytes;
    try {
        auto reading = api.client<NamesApi>().brandLogo(id);
        bytes = co_await std::move(reading);
    } catch (...) {
        keepCancellation();
    }
    if (!bytes)
        co_return nullptr;
    auto image = DesignImage::of(*bytes);
    if (image)
        brandLogos.insert(id, image);
    co_return image;
}

void AppModel::loadSuggestions()
{
    if (!me_ || !me_->permissions.contains(QStringLiteral("documents.draft")) || !business_)
        return;
    if (tasks.isRunning("suggestJob"))
        return;
    const QString id = business_->id;
    if (!suggestions_) {
        // The first paint takes what the transport still remembers, at once.
        auto cached = api.peek([](ApiCore &a) { return fetchSuggestions(&a); });
        if (cached)
            setSuggestions(*cached);
    }
    tasks.start("suggestJob", [this, id] { return suggestionsJob(id); });
}

Task<void> AppModel::suggestionsJob(QString businessId)
{
    Suggestions found;
    try {
        auto reading = fetchSuggestions(&api);
        found = co_await std::move(reading);
        if (found.pending) {
            // Still being prepared: one more look after a while, taken as it comes.
            co_await Async::sleep(5s);
            auto again = fetchSuggestions(&api);
            found = co_await std::move(again);
        }
    } catch (...) {
        co_return;
    }
    if (business_ && business_->id == businessId)
        setSuggestions(found);
}

void AppModel::setSlogans(QList<SloganIdea> ideas)
{
    Suggestions s;
    if (suggestions_)
        s = *suggestions_;
    else
        s.activity = business_ ? business_->activity : QString();
    s.slogans = std::move(ideas);
    setSuggestions(s);
}

Task<void> AppModel::refreshCatalog()
{
    try {
        auto reading = fetchCatalog(&api);
        Catalog catalog = co_await std::move(reading);
        setCatalog(catalog);
    } catch (...) {
        keepCancellation();
    }
}

// ---- Creating a business ----

void AppModel::createBusiness(QString legalName, QString tradeName, QString taxId, QString entity)
{
    if (switchingBusiness_)
        return;
    setSwitchingBusiness(true);
    setNewBusinessError(std::nullopt);
    spawn([this, legalName, tradeName, taxId, entity] {
        return createBusinessTask(legalName, tradeName, taxId, entity);
    });
}

Task<void> AppModel::createBusinessTask(QString legalName, QString tradeName, QString taxId, QString entity)
{
    std::optional<ApiException> failure;
    bool otherFailure = false;
    try {
        auto creating = api.client<SettingsApi>().createBusiness(legalName, tradeName, taxId, entity);
        co_await std::move(creating);
    } catch (const ApiException &e) {
        failure = e;
    } catch (...) {
        otherFailure = true;
    }
    if (!failure && !otherFailure) {
        reenter(OPENED_NOTE);
    } else if (failure && failure->code == ErrorCode::TAXID_TAKEN) {
        if (!failure->dataBusinessId.isEmpty())
            setTaxIdYours(TaxIdOwner{failure->dataBusinessId, failure->dataBusinessName});
        else
            setTaxIdTaken(true);
    } else if (failure && mayHaveArrived(*failure)) {
        // The business may exist although the answer was lost.
        auto checking = movedAnyway(std::nullopt, OPENED_NOTE);
        if (!co_await std::move(checking))
            setNewBusinessError(userMessage(*failure));
    } else if (failure) {
        setNewBusinessError(userMessage(*failure));
    }
    setSwitchingBusiness(false);
}

// ---- Switching, leaving, reactivating ----

void AppModel::closeBusinessSheets()
{
    setBusinessMenuOpen(false);
    setNewBusinessOpen(false);
    setNewBusinessError(std::nullopt);
}

void AppModel::newBusinessSheetClosed()
{
    setTaxIdTaken(false);
    setNewBusinessError(std::nullopt);
}

void AppModel::switchBusiness(QString id)
{
    setBusinessMenuOpen(false);
    if (switchingBusiness_)
        return;
    if (business_ && business_->id == id)
        return;
    QString name;
    for (const BusinessRef &ref : businesses_) {
        if (ref.id == id) {
            name = displayName(ref);
            break;
        }
    }
    setSwitchingBusiness(true);
    spawn([this, id, name] { return switchTask(id, name); });
}

Task<void> AppModel::switchTask(QString id, QString name)
{
    auto saving = saveUnsaved();
    co_await std::move(saving);
    const QString note = I18n::fill(SWITCHED_NOTE, {name});
    std::optional<ApiException> failure;
    bool otherFailure = false;
    try {
        auto selecting = api.client<SettingsApi>().selectBusiness(id);
        co_await std::move(selecting);
    } catch (const ApiException &e) {
        failure = e;
    } catch (...) {
        otherFailure = true;
    }
    if (!failure && !otherFailure) {
        reenter(note);
        setSwitchingBusiness(false);
        co_return;
    }
    if (otherFailure) {
        setSwitchingBusiness(false);
        co_return;
    }
    if (mayHaveArrived(*failure)) {
        auto checking = movedAnyway(id, note);
        if (co_await std::move(checking)) {
            setSwitchingBusiness(false);
            co_return;
        }
    }
    toast(userMessage(*failure));
    // A list that cannot be read either (the server down) leaves the one shown.
    spawn([this]() -> Task<void> {
        auto reading = fetchBusinessList(&api);
        if (const std::optional<QList<BusinessRef>> list = co_await std::move(reading))
            setBusinesses(*list);
    });
    setSwitchingBusiness(false);
}

Task<void> AppModel::saveUnsaved()
{
    QList<std::function<Task<void>()>> saves;
    for (const auto &entry : unsaved)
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

Task<bool> AppModel::movedAnyway(std::optional<QString> target, QString note)
{
    api.forget();
    std::optional<Me> user;
    std::exception_ptr unread;
    try {
        auto reading = api.client<AccountApi>().me();
        user = co_await std::move(reading);
    } catch (...) {
        keepCancellation();
        unread = std::current_exception();
    }
    if (!user && AppModelSupport::unanswered(unread)) {
        // The server cannot say where the session went: the business it may have
        // left is not shown meanwhile.
        cannotReach(userMessage(unread).value_or(GENERIC_FAILURE));
        co_return true;
    }
    if (!user) {
        reenter(std::nullopt);
        co_return true;
    }
    const QString open = business_ ? business_->id : QString();
    if (user->businessId == open)
        co_return false;
    if (target && user->businessId != *target)
        reenter(std::nullopt);
    else
        reenter(note);
    co_return true;
}

void AppModel::deactivateBusiness()
{
    spawn([this] { return leaveTask(false); });
}

void AppModel::leaveBusiness()
{
    spawn([this] { return leaveTask(true); });
}

Task<void> AppModel::leaveTask(bool leaving)
{
    const QString name = business_ ? displayName(*business_) : QString();
    std::optional<QString> refusal;
    bool failed = false;
    try {
        auto sending = leaving ? api.client<SettingsApi>().leaveBusiness() : api.client<SettingsApi>().deactivateBusiness();
        co_await std::move(sending);
    } catch (const ApiException &e) {
        refusal = userMessage(e);
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed) {
        if (refusal)
            toast(*refusal);
        co_return;
    }
    clearBusinessState();
    if (leaving)
        setPickNote(I18n::t(LEFT_NOTE).replace(QStringLiteral("{0}"), name));
    else
        setPickNote(GERSHAYIM + name + GERSHAYIM + INACTIVE_NOTE);
    setPhase(Phase::starting);
    auto resolving = resolve();
    co_await std::move(resolving);
}

Task<std::optional<QString>> AppModel::activateBusiness(QString id)
{
    std::optional<QString> refusal;
    bool failed = false;
    try {
        auto sending = api.client<SettingsApi>().activateBusiness(id);
        co_await std::move(sending);
    } catch (const ApiException &e) {
        refusal = userMessage(e);
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed)
        co_return refusal;
    QList<InactiveBusiness> inactive = inactiveBusinesses_;
    inactive.removeIf([&id](const InactiveBusiness &b) { return b.id == id; });
    setInactiveBusinesses(inactive);
    try {
        auto reading = api.client<SettingsApi>().businesses();
        const QList<BusinessRef> list = co_await std::move(reading);
        setBusinesses(list);
    } catch (...) {
        keepCancellation();
    }
    toast(REACTIVATED);
    co_return std::nullopt;
}

void AppModel::refreshInactive()
{
    spawn([this]() -> Task<void> {
        auto reading = api.client<SettingsApi>().inactiveBusinesses();
        const QList<InactiveBusiness> list = co_await std::move(reading);
        setInactiveBusinesses(list);
    });
}

// ---- Signing out ----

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
    signingOut_ = true;
    spawn([this] { return logoutTask(); });
}

Task<void> AppModel::logoutTask()
{
    // Unsent editor work goes first, as before a business switch (bounded by its own wait).
    auto saving = saveUnsaved();
    co_await std::move(saving);
    try {
        auto sending = api.client<AccountApi>().logout();
        co_await std::move(sending);
    } catch (...) {
        // Signed out on this device whatever the server answered.
    }
    clearSession();
    setPhase(Phase::signedOut);
    signingOut_ = false;
}

// ---- Sample data ----

void AppModel::hideSample()
{
    setSampleOff(true);
}

void AppModel::setSampleOff(bool off)
{
    if (!business_)
        return;
    setSampleOffSeq(sampleOffSeq_ + 1);
    const qint64 seq = sampleOffSeq_;
    const QString id = business_->id;
    const bool before = business_->sampleOff;
    Business changed = *business_;
    changed.sampleOff = off;
    setBusiness(changed);
    if (off) {
        const QPointer<AppModel> self(this);
        toast(SAMPLE_GONE, UNDO, false, [self] {
            if (self)
                self->setSampleOff(false);
        });
    }
    spawn([this, off, seq, id, before] { return sampleTask(off, seq, id, before); });
}

Task<void> AppModel::sampleTask(bool off, qint64 seq, QString businessId, bool before)
{
    std::optional<Business> answer;
    QString message;
    try {
        auto sending = api.client<SettingsApi>().setSampleOff(off);
        answer = co_await std::move(sending);
    } catch (const ApiException &e) {
        message = userMessage(e);
    } catch (...) {
        keepCancellation();
    }
    if (seq != sampleOffSeq_)
        co_return; // a later call decides
    if (answer) {
        if (business_ && business_->id == answer->id)
            setBusiness(*answer);
        co_return;
    }
    // Back to the value the switch had before this call.
    if (business_ && business_->id == businessId) {
        Business restored = *business_;
        restored.sampleOff = before;
        setBusiness(restored);
    }
    toast(message);
}
