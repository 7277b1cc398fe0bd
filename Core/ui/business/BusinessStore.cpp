// The open business: opening and reloading it, its design, images, suggestions
// and catalogue, creating, switching, leaving and reactivating businesses, and the
// sample-data switch.
#include "Core/ui/business/BusinessStore.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiCore.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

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
// The placeholder is filled after I18n::t() has taken the words, so the lookup sees this template
// and never a business's name.
const QString LEFT_NOTE = QStringLiteral("יצאת מ{0}");
// The leading space belongs to the note: leaveTask() puts the name, between two GERSHAYIM,
// straight before these words.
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

// Takes the ApiCore by pointer so that the same read serves two callers: suggestionsJob() runs it
// on the store's own core, and loadSuggestions() on the one that peek() hands in.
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
        // Called inside the handler, as it takes no argument and has just the exception in flight
        // to go by. A failure that gets past it leaves `bytes` empty.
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
    // The read was created before the design was known, so it may prove needless. The old image
    // goes first, without waiting for the read to wind down; the cancelled read is then awaited,
    // so that it has ended when this task does.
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
    // With unanswered() true, status 502 gives true, status 0 with NETWORK or TIMEOUT gives false,
    // and status 0 with another code gives true. With unanswered() false the server's refusal
    // stands, and the result is false.
    return e.unanswered() && (e.status != 0 || (e.code != ErrorCode::NETWORK && e.code != ErrorCode::TIMEOUT));
}

// How a write of the businesses ended: made, failed with the server's or the
// line's words, or failed otherwise (cancelled among them).
struct Written
{
    // written() sets at most one of the two fields, so where made() is false and otherFailure is
    // false, `failure` holds a value. switchTask() relies on this when it dereferences it.
    std::optional<ApiException> failure;
    bool otherFailure = false;
    bool made() const { return !failure && !otherFailure; }
};

// Turns the exceptions of a write into a value. C++ allows no co_await inside a catch handler, and
// the callers must await movedAnyway() after some failures, so they branch on the result once the
// handler is left. It also lets them go on to lower switchingBusiness_ after a failed write.
Task<Written> written(Task<void> write)
{
    Written out;
    try {
        co_await std::move(write);
    } catch (const ApiException &e) {
        out.failure = e;
    } catch (...) {
        out.otherFailure = true;
    }
    co_return out;
}

// No list means that the read failed, which differs from an empty list: callers replace the
// businesses shown just when a value came.
Task<std::optional<QList<BusinessRef>>> fetchBusinessList(ApiCore *api)
{
    return AppModelSupport::maybe(api->client<SettingsApi>().businesses());
}

} // namespace

BusinessStore::BusinessStore(AppModel &app) : FeatureStore(app), api(apiCoreOf(app)) {}

BusinessStore::~BusinessStore() = default;

BusinessStore &BusinessStore::of(const AppModel &app)
{
    return AppStores::of(app).business();
}

// The design that clear() puts back, so that no accent, logo flag or template of the business just
// left stays behind. hasLogo and hasSignature are false to match the images, which clear() drops
// as well.
Design BusinessStore::defaultDesign()
{
    Design d;
    d.templateName = QStringLiteral("classic");
    d.accent = QStringLiteral("#2a78d6");
    d.showLogo = true;
    d.copies = QStringLiteral("both");
    d.showBank = false;
    d.hasLogo = false;
    d.hasSignature = false;
    d.logoClean = true;
    d.hasLogoOrig = false;
    return d;
}

QString BusinessStore::displayName(const Business &business)
{
    return isBlank(business.tradeName) ? business.legalName : business.tradeName;
}

QString BusinessStore::displayName(const BusinessRef &ref)
{
    return isBlank(ref.tradeName) ? ref.legalName : ref.tradeName;
}

// ---- Derived values ----

bool BusinessStore::rentalsOn() const
{
    // Two flags must agree, the one on the user's record and the one on the open business. While
    // either record is absent the answer is false, so it can change on a change of user as well as
    // of business.
    const std::optional<Me> &me = app.me();
    return me && me->rentals && business_ && business_->rentalsOn;
}

bool BusinessStore::lawyersOn() const
{
    const std::optional<Me> &me = app.me();
    return me && me->lawyers && business_ && business_->lawyersOn;
}

std::optional<QString> BusinessStore::openBusinessId() const
{
    return business_ ? std::optional<QString>(business_->id) : std::nullopt;
}

int BusinessStore::catalogPct() const
{
    return sessionOf(app).catalogPct();
}

QString BusinessStore::catalogRound() const
{
    return sessionOf(app).catalogRound();
}

// ---- Fields ----

void BusinessStore::setBusiness(std::optional<Business> value)
{
    assign(business_, std::move(value), &BusinessStore::businessChanged);
}

// Edits the open business in place and signals afterwards, even when `change` altered nothing.
// With no business open, `change` is not called and nothing is signalled.
void BusinessStore::changeBusiness(const std::function<void(Business &)> &change)
{
    if (!business_)
        return;
    change(*business_);
    Q_EMIT businessChanged();
}

void BusinessStore::setCatalog(std::optional<Catalog> value)
{
    assign(catalog_, std::move(value), &BusinessStore::catalogChanged);
}

void BusinessStore::setSuggestions(std::optional<Suggestions> value)
{
    assign(suggestions_, std::move(value), &BusinessStore::suggestionsChanged);
}

void BusinessStore::setDesign(Design value)
{
    assign(design_, std::move(value), &BusinessStore::designChanged);
}

void BusinessStore::setLogo(std::shared_ptr<const DesignImage> value)
{
    // An image is held by reference: every write signals.
    logo_ = std::move(value);
    Q_EMIT logoChanged();
}

void BusinessStore::setSignature(std::shared_ptr<const DesignImage> value)
{
    // An image is held by reference: every write signals.
    signature_ = std::move(value);
    Q_EMIT signatureChanged();
}

void BusinessStore::setSampleOffSeq(qint64 value)
{
    assign(sampleOffSeq_, std::move(value), &BusinessStore::sampleOffSeqChanged);
}

void BusinessStore::setBusinessMenuOpen(bool value)
{
    assign(businessMenuOpen_, std::move(value), &BusinessStore::businessMenuOpenChanged);
}

void BusinessStore::setNewBusinessOpen(bool value)
{
    assign(newBusinessOpen_, std::move(value), &BusinessStore::newBusinessOpenChanged);
}

void BusinessStore::setNewBusinessError(std::optional<QString> value)
{
    assign(newBusinessError_, std::move(value), &BusinessStore::newBusinessErrorChanged);
}

void BusinessStore::setTaxIdTaken(bool value)
{
    assign(taxIdTaken_, std::move(value), &BusinessStore::taxIdTakenChanged);
}

void BusinessStore::setTaxIdYours(std::optional<TaxIdOwner> value)
{
    assign(taxIdYours_, std::move(value), &BusinessStore::taxIdYoursChanged);
}

void BusinessStore::setSwitchingBusiness(bool value)
{
    assign(switchingBusiness_, std::move(value), &BusinessStore::switchingBusinessChanged);
}

void BusinessStore::clear()
{
    setBusiness(std::nullopt);
    setCatalog(std::nullopt);
    // Cancelled before the value is cleared, so that a read under way cannot put the old
    // suggestions back.
    tasks.cancel("suggestJob");
    setSuggestions(std::nullopt);
    setDesign(defaultDesign());
    setLogo(nullptr);
    setSignature(nullptr);
    closeBusinessSheets();
}

void BusinessStore::dropSuggestions()
{
    // The cancel is essential here: the business stays open, so the id check at the end of
    // suggestionsJob() would let the old answer through.
    tasks.cancel("suggestJob");
    setSuggestions(std::nullopt);
}

// ---- Opening and reloading ----

Task<void> BusinessStore::open(Me user)
{
    // Set before anything is loaded, because loadSuggestions() further down reads the permissions
    // from app.me().
    app.d->setMe(user);
    auto trusting = app.d->trustDevice(user);
    // Warm the first screens' lists: their answers stay in the transport's cache.
    tasks.start([this]() -> Task<void> {
        try {
            auto reading = api.client<DocsApi>().documents(std::nullopt);
            co_await std::move(reading);
        } catch (...) {
            // Warming only: the screen reads the list itself and shows its own failure.
        }
    });
    tasks.start([this]() -> Task<void> {
        try {
            auto reading = api.client<ClientsApi>().clients();
            co_await std::move(reading);
        } catch (...) {
            // Warming only: the screen reads the list itself and shows its own failure.
        }
    });
    // These reads are all created before the first await and collected below in a fixed order.
    // From here on, each way out has to await or settle every one of them, and `trusting` too.
    auto businessRead = AppModelSupport::fetchBusiness(&api);
    auto catalogRead = fetchCatalog(&api);
    auto listRead = fetchBusinessList(&api);
    auto designLoad = loadDesign();

    // The exception is carried out of the handler because the clean-up below awaits tasks, which a
    // catch block may not do.
    std::exception_ptr failure;
    // Each flag goes up after its await has returned a value. If the catalogue fails, businessDone
    // is already true and that read is passed over; if the business fails, both flags are false
    // and both reads are cancelled.
    bool businessDone = false;
    bool catalogDone = false;
    try {
        const Business business = co_await std::move(businessRead);
        businessDone = true;
        setBusiness(business);
        // Comes after setBusiness(), since loadSuggestions() returns at once while business_ is
        // empty. A business with no activity gets no request.
        if (!isBlank(business.activity))
            loadSuggestions();
        const Catalog catalog = co_await std::move(catalogRead);
        catalogDone = true;
        setCatalog(catalog);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The cancels go out together before the first settle, so that no read runs on in full
        // while another is being waited for.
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
        // Rethrown last, when the tasks made above have ended, so the caller can start over with
        // nothing left running from this attempt but the two warming reads and any suggestions
        // job.
        std::rethrow_exception(failure);
    }

    const std::optional<QList<BusinessRef>> list = co_await std::move(listRead);
    if (list)
        app.d->setBusinesses(*list);
    // A design that fails to load does not fail the opening: settle() takes its outcome.
    // `trusting` is awaited plainly, so an exception from it does leave open().
    co_await settle(std::move(designLoad));
    co_await std::move(trusting);
}

Task<void> BusinessStore::reloadBusiness()
{
    // Each part of the reload has its own try, so a failed read keeps the value already shown and
    // the next part still runs.
    try {
        auto reading = api.client<AccountApi>().me();
        Me fresh = co_await std::move(reading);
        app.d->setMe(fresh);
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
    // Announced last, so that a listener reading this store finds the values already replaced. It
    // goes out even when some of the reads failed.
    AppChanges::of(app).announce(ApiChange::everything());
}

Task<void> BusinessStore::loadDesign()
{
    // Both images are asked for before the design can say whether it has them; placeImage() later
    // drops the one that is not needed.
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
    // Nothing has been stored yet at this point, so a failed design read leaves the present
    // design, logo and signature as a matching set.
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

void BusinessStore::refreshDesign()
{
    // Outside the ready phase, or with no business open, there is no design to refresh. The load
    // runs through settle() because nobody awaits this task to hear of a failure.
    if (!(app.phase() == Phase::ready) || !business_)
        return;
    tasks.start([this] { return settle(loadDesign()); });
}

Task<std::shared_ptr<const DesignImage>> BusinessStore::brandLogoData(QString id)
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
    // Just a usable image is remembered. A failed read, or bytes that made no image, leaves no
    // entry, so the next call for this id asks the server again.
    if (image)
        brandLogos.insert(id, image);
    co_return image;
}

void BusinessStore::loadSuggestions()
{
    // Needs a signed-in user who may draft documents, and an open business; otherwise the request
    // is not sent and the suggestions stay as they are.
    if (!app.me() || !app.me()->permissions.contains(QStringLiteral("documents.draft")) || !business_)
        return;
    // One job at a time: a second call while a job waits out its pause adds no further reads.
    // clear() and dropSuggestions() cancel the job by the same name.
    if (tasks.isRunning("suggestJob"))
        return;
    // Copied into the job, which compares it with the business open when the answer comes.
    const QString id = business_->id;
    // The remembered answer is used just to fill an empty place. Taken at other times it could put
    // older suggestions over newer ones, such as slogans set by setSlogans().
    if (!suggestions_) {
        // The first paint takes what the transport still remembers, at once.
        auto cached = api.peek([](ApiCore &a) { return fetchSuggestions(&a); });
        if (cached)
            setSuggestions(*cached);
    }
    tasks.start("suggestJob", [this, id] { return suggestionsJob(id); });
}

Task<void> BusinessStore::suggestionsJob(QString businessId)
{
    Suggestions found;
    try {
        auto reading = fetchSuggestions(&api);
        found = co_await std::move(reading);
        // At most two reads are made. If the second is pending as well, it is stored as it stands
        // and no third follows.
        if (found.pending) {
            // Still being prepared: one more look after a while, taken as it comes.
            co_await Async::sleep(5s);
            auto again = fetchSuggestions(&api);
            found = co_await std::move(again);
        }
    } catch (...) {
        // What is shown stays. When the second read fails, the pending answer of the first is
        // dropped with it, as `found` is stored only after the try.
        co_return;
    }
    // The user may have moved to another business during the pause or the reads; suggestions for
    // the former one are then discarded.
    if (business_ && business_->id == businessId)
        setSuggestions(found);
}

void BusinessStore::setSlogans(QList<SloganIdea> ideas)
{
    // Works on a copy of the present suggestions, so that everything but the slogans is kept. With
    // none loaded yet, the activity comes from the open business, or is empty when there is none.
    Suggestions s;
    if (suggestions_)
        s = *suggestions_;
    else
        s.activity = business_ ? business_->activity : QString();
    s.slogans = std::move(ideas);
    setSuggestions(s);
}

Task<void> BusinessStore::refreshCatalog()
{
    // A failed read keeps the catalogue already shown, and the caller is not told.
    // reloadBusiness() counts on this to reach its later steps.
    try {
        auto reading = fetchCatalog(&api);
        Catalog catalog = co_await std::move(reading);
        setCatalog(catalog);
    } catch (...) {
        keepCancellation();
    }
}

void BusinessStore::createBusiness(QString legalName, QString tradeName, QString taxId, QString entity)
{
    // The flag is shared with switchBusiness(), as both end by moving the session to another
    // business. It is raised before the task starts, so a second press finds it up.
    if (switchingBusiness_)
        return;
    setSwitchingBusiness(true);
    setNewBusinessError(std::nullopt);
    tasks.start([this, legalName, tradeName, taxId, entity] {
        return createBusinessTask(legalName, tradeName, taxId, entity);
    });
}

Task<void> BusinessStore::createBusinessTask(QString legalName, QString tradeName, QString taxId, QString entity)
{
    // Five outcomes follow: made, tax id taken, possibly made, refused, and other failures. The
    // last, a cancellation among them, matches no branch and shows nothing.
    auto creating = written(api.client<SettingsApi>().createBusiness(legalName, tradeName, taxId, entity));
    const Written outcome = co_await std::move(creating);
    const std::optional<ApiException> &failure = outcome.failure;
    if (outcome.made()) {
        app.reenter(OPENED_NOTE);
    } else if (failure && failure->code == ErrorCode::TAXID_TAKEN) {
        // The server may name the business that holds this tax id. With an id the page gets that
        // owner to show; without one it learns just that the number is taken.
        if (!failure->dataBusinessId.isEmpty())
            setTaxIdYours(TaxIdOwner{failure->dataBusinessId, failure->dataBusinessName});
        else
            setTaxIdTaken(true);
    } else if (failure && mayHaveArrived(*failure)) {
        // The business may exist although the answer was lost.
        auto checking = movedAnyway(std::nullopt, OPENED_NOTE);
        // False means the session is still on the business it was on before, so the form stays and
        // shows the failure. On true, movedAnyway() has already set the app moving.
        if (!co_await std::move(checking))
            setNewBusinessError(userMessage(*failure));
    } else if (failure) {
        setNewBusinessError(userMessage(*failure));
    }
    setSwitchingBusiness(false);
}

void BusinessStore::closeBusinessSheets()
{
    setBusinessMenuOpen(false);
    setNewBusinessOpen(false);
    setNewBusinessError(std::nullopt);
}

void BusinessStore::newBusinessSheetClosed()
{
    setTaxIdTaken(false);
    setNewBusinessError(std::nullopt);
}

void BusinessStore::switchBusiness(QString id)
{
    setBusinessMenuOpen(false);
    if (switchingBusiness_)
        return;
    // Choosing the business already open closes the menu and does nothing else.
    if (business_ && business_->id == id)
        return;
    // Looked up now, while the list that was clicked is at hand. An id that is not in the list
    // leaves the name empty, and the switch goes on all the same.
    QString name;
    for (const BusinessRef &ref : app.businesses()) {
        if (ref.id == id) {
            name = displayName(ref);
            break;
        }
    }
    setSwitchingBusiness(true);
    tasks.start([this, id, name] { return switchTask(id, name); });
}

Task<void> BusinessStore::switchTask(QString id, QString name)
{
    // Unsaved work is saved before the selection is sent, while the session is still on the
    // business it belongs to.
    auto saving = app.saveUnsaved();
    co_await std::move(saving);
    const QString note = I18n::fill(SWITCHED_NOTE, {name});
    auto selecting = written(api.client<SettingsApi>().selectBusiness(id));
    const Written outcome = co_await std::move(selecting);
    const std::optional<ApiException> &failure = outcome.failure;
    if (outcome.made()) {
        app.reenter(note);
        setSwitchingBusiness(false);
        co_return;
    }
    // Ends without a word. Past this point `failure` is sure to hold a value, so it can be
    // dereferenced below.
    if (outcome.otherFailure) {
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
    app.toast(userMessage(*failure));
    // A list that cannot be read either (the server down) leaves the one shown.
    tasks.start([this]() -> Task<void> {
        auto reading = fetchBusinessList(&api);
        if (const std::optional<QList<BusinessRef>> list = co_await std::move(reading))
            app.d->setBusinesses(*list);
    });
    // Lowered without waiting for the list, which is read in a task of its own, so the user can
    // choose again at once.
    setSwitchingBusiness(false);
}

// Asks the server where the session stands after a write whose answer was lost. True means that
// this method has dealt with the screen, by re-entering or by saying that the server is out of
// reach; false means that nothing moved and the caller reports the failure.
Task<bool> BusinessStore::movedAnyway(std::optional<QString> target, QString note)
{
    // Comes before the read, so that me() is not answered from what was remembered before the
    // write.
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
    // `unread` is set when the read threw, so the test on `user` comes first.
    if (!user && AppModelSupport::unanswered(unread)) {
        // The server cannot say where the session went: the business it may have
        // left is not shown meanwhile.
        app.d->cannotReach(userMessage(unread).value_or(GENERIC_FAILURE));
        co_return true;
    }
    // The server did answer, but not with a user. Re-entering without a note lets the app find out
    // anew where it stands.
    if (!user) {
        app.reenter(std::nullopt);
        co_return true;
    }
    const QString open = business_ ? business_->id : QString();
    // Say A was open and B was asked for. If the server says A, the write did not take and the
    // result is false; if B, the app re-enters with the note; if C, it re-enters without it, since
    // the note would name the wrong business.
    if (user->businessId == open)
        co_return false;
    // createBusinessTask() passes no target, because the new id is unknown to it. Any business
    // other than the one open before then counts as the one created.
    if (target && user->businessId != *target)
        app.reenter(std::nullopt);
    else
        app.reenter(note);
    co_return true;
}

void BusinessStore::deactivateBusiness()
{
    tasks.start([this] { return leaveTask(false); });
}

void BusinessStore::leaveBusiness()
{
    tasks.start([this] { return leaveTask(true); });
}

Task<void> BusinessStore::leaveTask(bool leaving)
{
    // Read before the request, because the note is put together after clearBusinessState().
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
    // A failure returns before any state is cleared, so the business stays open. Words are shown
    // when the server's refusal gave some; other failures are silent.
    if (failed) {
        if (refusal)
            app.toast(*refusal);
        co_return;
    }
    app.d->clearBusinessState();
    if (leaving)
        app.d->setPickNote(I18n::t(LEFT_NOTE).replace(QStringLiteral("{0}"), name));
    else
        app.d->setPickNote(GERSHAYIM + name + GERSHAYIM + INACTIVE_NOTE);
    app.d->setPhase(Phase::starting);
    auto resolving = app.resolve();
    co_await std::move(resolving);
}

Task<std::optional<QString>> BusinessStore::activateBusiness(QString id)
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
    // The entry is taken out of the local list without another read, so it goes even if the
    // request below fails.
    QList<InactiveBusiness> inactive = app.inactiveBusinesses();
    inactive.removeIf([&id](const InactiveBusiness &b) { return b.id == id; });
    app.d->setInactiveBusinesses(inactive);
    // The business is active by now, so a failed read of the list does not undo that: the old list
    // stays and the success is still told.
    try {
        auto reading = api.client<SettingsApi>().businesses();
        const QList<BusinessRef> list = co_await std::move(reading);
        app.d->setBusinesses(list);
    } catch (...) {
        keepCancellation();
    }
    app.toast(REACTIVATED);
    co_return std::nullopt;
}

void BusinessStore::refreshInactive()
{
    tasks.start([this]() -> Task<void> {
        auto reading = api.client<SettingsApi>().inactiveBusinesses();
        const QList<InactiveBusiness> list = co_await std::move(reading);
        app.d->setInactiveBusinesses(list);
    });
}

void BusinessStore::hideSample()
{
    setSampleOff(true);
}

void BusinessStore::setSampleOff(bool off)
{
    if (!business_)
        return;
    // Numbers this call, so that sampleTask() can tell whether a later one has replaced it. The
    // switch shows its new value at once, before the server has answered.
    setSampleOffSeq(sampleOffSeq_ + 1);
    const qint64 seq = sampleOffSeq_;
    const QString id = business_->id;
    // Kept for the way back if the request fails. It must be read before the change below.
    const bool before = business_->sampleOff;
    Business changed = *business_;
    changed.sampleOff = off;
    setBusiness(changed);
    if (off) {
        // The toast may outlive the store, so its action holds a guarded pointer. Undo is a full
        // call with a number of its own, and as it passes false it raises no toast of this kind.
        const QPointer<BusinessStore> self(this);
        app.toast(SAMPLE_GONE, UNDO, false, [self] {
            if (self)
                self->setSampleOff(false);
        });
    }
    tasks.start([this, off, seq, id, before] { return sampleTask(off, seq, id, before); });
}

Task<void> BusinessStore::sampleTask(bool off, qint64 seq, QString businessId, bool before)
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
    // Say the sample is hidden as call 1 and undone as call 2 before the first answer comes. Call
    // 1 then finds 2 here and leaves without touching the business or showing a message, whether
    // it succeeded or failed.
    if (seq != sampleOffSeq_)
        co_return; // a later call decides
    if (answer) {
        // The answer replaces the whole business record, so it is taken just for the business
        // still open.
        if (business_ && business_->id == answer->id)
            setBusiness(*answer);
        co_return;
    }
    // Back to the value the switch had before this call.
    if (business_ && business_->id == businessId) {
        // Built from the business as it is now, not from a copy made before the request, so other
        // fields changed in the meantime keep their new values.
        Business restored = *business_;
        restored.sampleOff = before;
        setBusiness(restored);
    }
    app.toast(message);
}
