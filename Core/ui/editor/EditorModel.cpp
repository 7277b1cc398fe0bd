/*
 * Loads one draft into the editor's parts, saves its edits, keeps its unfinished input and makes
 * its preview. Edits travel two ways: the document body goes through saveNow, whose lock lets one
 * write run at a time, while half-typed input goes to a local scratch copy and on to the server as
 * draft state. dirty_ and editCount_ tell whether the server has the latest body, unsentState_
 * whether it has the latest state. start() registers the save on leaving and loads the draft. The
 * flows take shared_from_this or weak_from_this, so a shared_ptr must own the model.
 */
#include "Core/ui/editor/EditorModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/Deferred.h"
#include "Core/Text.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/DateEntry.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/Quiet.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Integrations.h"
#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/SessionWork.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/watch/ChangeWatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace {

using std::chrono::milliseconds;

// The work that must finish once asked holds the model from its start; the rest
// of these tasks lock a weak handle when they begin and end at once without it.

Task<void> leaveSaveOf(std::weak_ptr<EditorModel> weak)
{
    auto self = weak.lock();
    if (!self)
        co_return;
    auto saving = self->saveBeforeLeaving();
    co_await std::move(saving);
}

// Turns a failed read into nullopt, so a client or item list that cannot be fetched leaves the
// draft usable. It catches cancellation as well.
template<class T>
Task<std::optional<T>> orNothing(Task<T> task)
{
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        co_return std::nullopt;
    }
}

// The keys of a stored interface state, read as the load reads them.
qint64 atOf(const JObj &state)
{
    // The time stamp may arrive as a number or as numeric text. Anything absent or unreadable
    // gives 0, which makes that state the oldest in the choice of restoreScratch.
    const auto member = state.member("at");
    if (!member)
        return 0;
    if (member->isNum()) {
        const auto value = Decimal::strict(member->literal());
        return value ? value->toLong() : 0;
    }
    if (member->isStr()) {
        const auto value = Decimal::strict(member->strValue());
        return value ? value->toLong() : 0;
    }
    return 0;
}

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

const QStringList VAT_TYPES = {QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"),
                               QStringLiteral("credit_invoice")};

const QString SAVE_FAILED = QStringLiteral("השמירה נכשלה. נסו שוב.");

// The editor's waits, each in its slot of the session's scope: a newer one replaces it.
constexpr std::string_view SAVE_WAIT = "editor-save";
constexpr std::string_view STATE_WAIT = "editor-state";

} // namespace

// One preview being made, shared by the calls that want the same content. done carries either the
// PDF or the exception, so a failure reaches the joined callers as well as the maker.
struct EditorModel::PreviewJoin
{
    QString key;
    Deferred<std::pair<std::optional<DocPdf>, std::exception_ptr>> done;
};

EditorModel::EditorModel(AppModel &app, QString docId, bool practice)
    : app_(app), docId_(std::move(docId)), practice_(practice)
{
}

// The last reference may be dropped on any thread, and the cleanup uses the session and the app,
// so it runs on the main thread only.
EditorModel::~EditorModel()
{
    if (onMainThread()) {
        SessionWork::cancel(app_, STATE_WAIT, this); // a state push waits without holding the editor
        onCleared();
    }
}

DocsApi &EditorModel::api() const
{
    return apiOf<DocsApi>(app_);
}

UserDefaults &EditorModel::prefs() const
{
    return sessionOf(app_).prefs();
}

QString EditorModel::scratchKey() const
{
    return sessionOf(app_).scratchKey(BusinessStore::of(app_).business() ? BusinessStore::of(app_).business()->id : QString(),
                                      app_.me() ? app_.me()->userId : QString(), docId_);
}

void EditorModel::toastFailure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        app_.toast(userMessage(e));
    } catch (...) {
        // a cancelled change shows nothing
    }
}

void EditorModel::announceIssued()
{
    // What the issue's own write would have announced, had its answer come.
    AppChanges::of(app_).announce(ApiChange::on({ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}));
}

// ---- Loading ----

void EditorModel::start()
{
    if (started_)
        return;
    started_ = true;
    if (!practice_) {
        // The app keeps this callback until onCleared removes it, so it holds a weak handle; a
        // strong one would keep the editor alive and hold its destructor off.
        std::weak_ptr<EditorModel> weak = weak_from_this();
        app_.setUnsaved(this, [weak] { return leaveSaveOf(weak); });
    }
    load();
}

void EditorModel::load()
{
    auto self = shared_from_this();
    app_.detached([self] { return self->loadPass(); });
}

// Fills the editor in a fixed order: document, lists, client, the defaults that follow from the
// client, then the scratch copy. The scratch copy comes after the defaults because it must win
// over them: the terms, recipients and date it holds replace those just set.
Task<void> EditorModel::loadPass()
{
    setLoadError(std::nullopt);
    ApiCore &a = apiCoreOf(app_);
    auto clientsTask = Async::startApart([&a] { return orNothing(a.client<ClientsApi>().clients()); });
    auto itemsTask = Async::startApart([&a] { return orNothing(a.client<ItemsApi>().items()); });

    const QString id = docId_;
    std::optional<DocDetail> cached = a.client<DocsApi>().peek([id](DocsApi &api) { return api.document(id); });
    DocDetail d;
    if (cached) {
        d = *cached;
    } else {
        try {
            auto reading = a.client<DocsApi>().document(id);
            d = co_await std::move(reading);
        } catch (const ApiException &e) {
            if (e.status == 404)
                setGone(true);
            else
                setLoadError(userMessage(e));
            co_return;
        } catch (...) {
            setLoadError(userMessage(std::current_exception()));
            co_return;
        }
    }
    const Doc doc = d.doc;
    if (doc.status != u"draft") {
        setNotDraft(true);
        co_return;
    }
    setDetail(d);
    linesPart_.setLines(d.lines);
    paymentsPart_.setPayments(d.payments);
    if (cached) {
        std::weak_ptr<EditorModel> weak = weak_from_this();
        app_.detached([weak, d]() -> Task<void> {
            auto self = weak.lock();
            if (!self)
                co_return;
            auto refreshing = self->refreshCached(d);
            co_await std::move(refreshing);
        });
    }
    setTitle(doc.title);
    setNotes(doc.rare().notes);
    creditPart_.setCreditReason(doc.rare().creditReason);
    creditPart_.setCreditOther(!isBlank(creditPart_.creditReason()) && !CREDIT_REASONS().contains(creditPart_.creditReason()));
    if (doc.rare().creditRef) {
        creditPart_.setCreditRefNumber(doc.rare().creditRef->number);
        creditPart_.setCreditRefDate(parseIso(doc.rare().creditRef->date));
        creditPart_.setCreditManual(true);
    }
    setBrandId(doc.rare().brandId);
    if (d.lines.isEmpty())
        brandFromClient(doc.clientId);
    totalsPart_.setCurrency(doc.currency);
    totalsPart_.setRate(plainText(doc.rare().currencyRate));
    setLang(doc.rare().lang);
    totalsPart_.setRoundAgorot(doc.roundAgorot);
    setPayOnline(doc.payOnline);

    // The lists of the recent answers, recalled once the document is read (a
    // fresh answer that came meanwhile is among them): short ones at once, long
    // ones parsed and decoded in the pool, side by side, off the event loop. A
    // fresh list that came while the remembered one was decoded is the one shown.
    auto clientsKnown = a.client<ClientsApi>().recall([](ClientsApi &api) { return api.clients(); });
    auto itemsKnown = a.client<ItemsApi>().recall([](ItemsApi &api) { return api.items(); });
    std::optional<QList<Client>> freshClients;
    bool clientsTaken = false;
    std::optional<QList<Client>> knownClients = co_await std::move(clientsKnown);
    // The remembered list is shown only while the fresh one is still on its way. Once the fresh
    // read is done its result is used, and the remembered list serves only when that read failed;
    // with neither, the list is empty.
    if (knownClients && !clientsTask.isDone()) {
        setClients(*knownClients);
    } else {
        freshClients = co_await std::move(clientsTask);
        clientsTaken = true;
        setClients(freshClients ? *freshClients : knownClients.value_or(QList<Client>()));
    }
    std::optional<QList<Item>> freshItems;
    bool itemsTaken = false;
    std::optional<QList<Item>> knownItems = co_await std::move(itemsKnown);
    if (knownItems && !itemsTask.isDone()) {
        linesPart_.setItems(*knownItems);
    } else {
        freshItems = co_await std::move(itemsTask);
        itemsTaken = true;
        linesPart_.setItems(freshItems ? freshItems : knownItems);
    }
    std::optional<Client> found;
    if (doc.clientId) {
        for (const Client &c : clients_) {
            if (c.id == *doc.clientId) {
                found = c;
                break;
            }
        }
    }
    setClient(found);
    if (!client_ && doc.clientId) {
        auto asking = a.client<ClientsApi>().clientOrNull(*doc.clientId);
        std::optional<Client> one = co_await std::move(asking);
        setClient(one);
    }
    vatFromClient(client_, d.lines.isEmpty());
    setTerms(client_ ? client_->paymentTermsDays : 0);
    mailPart_.setEmailTo(client_ ? client_->email : QString());
    mailPart_.setSendEmail(!isBlank(mailPart_.emailTo()));

    // A new document starts on today; the scratch copy may give the date chosen before.
    if (!numberingPart_.issueDate())
        numberingPart_.setIssueDate(israelToday(), false);
    const bool restored = restoreScratch();
    bool suggest = false;
    if (restored) {
        // After a restore the payment suggestion runs only if the new payment is open (index 0
        // with no payments), untouched and without an amount; otherwise it could replace what the
        // user typed.
        suggest = doc.rare().basedOnId && doc.type == u"receipt" && paymentsPart_.payments().isEmpty()
                  && paymentsPart_.editPay() == 0 && !paymentsPart_.payBuf().touched && isBlank(paymentsPart_.payBuf().amount);
    } else if (const auto t = type(); t && t->hasPayments && paymentsPart_.payments().isEmpty()) {
        // Index 0 in an empty list opens a new payment. Its amount is what remains to pay, or
        // empty when nothing does, and it counts as untouched, so saveUnderLock may refresh it.
        paymentsPart_.setEditPay(0);
        PayBuf buf = PayBuf::fresh(numberingPart_.issueDate());
        const auto left = remaining();
        buf.amount = left ? plainText(*left) : QString();
        paymentsPart_.setPayBuf(buf);
        suggest = doc.rare().basedOnId && doc.type == u"receipt";
    }
    if (suggest) {
        auto self = shared_from_this();
        const QString baseId = *doc.rare().basedOnId;
        const std::optional<QString> clientId = doc.clientId;
        app_.detached([self, baseId, clientId] { return self->suggestPay(baseId, clientId); });
    }

    if (!clientsTaken)
        freshClients = co_await std::move(clientsTask);
    if (freshClients) {
        setClients(*freshClients);
        // The client may have been changed during the waits, so its id is read from detail_ again
        // and not from the copy taken at the start.
        const std::optional<QString> clientId = detail_ ? detail_->doc.clientId : doc.clientId;
        if (clientId) {
            for (const Client &c : clients_) {
                if (c.id == *clientId) {
                    setClient(c);
                    break;
                }
            }
        }
    }
    if (!itemsTaken)
        freshItems = co_await std::move(itemsTask);
    if (freshItems)
        linesPart_.setItems(freshItems);
}

// Replaces the cached draft with the server's answer if the two differ and no edit is under way. A
// failed read keeps the cached draft on screen.
Task<void> EditorModel::refreshCached(DocDetail cached)
{
    DocDetail fresh;
    try {
        auto reading = api().document(docId_);
        fresh = co_await std::move(reading);
    } catch (...) {
        co_return;
    }
    // An edit or a save that began during the read can make this answer older than the editor, and
    // a save reads the document back itself.
    if (dirty_ || saving_)
        co_return;
    if (fresh.doc.status == u"draft") {
        if (!(fresh == cached)) {
            setDetail(fresh);
            linesPart_.setLines(fresh.lines);
            paymentsPart_.setPayments(fresh.payments);
        }
    } else {
        setNotDraft(true);
    }
}

// ---- Type and body ----

std::optional<DocType> EditorModel::type() const
{
    if (!detail_ || !BusinessStore::of(app_).catalog())
        return std::nullopt;
    return BusinessStore::of(app_).catalog()->type(detail_->doc.type);
}

// Builds the body a save sends from the current fields. An argument that is given stands in for
// the model's own value, which lets changeType and changeClient send a change before the model
// adopts it. An absent clientId means the draft's present client, not a draft without one.
JObj EditorModel::body(std::optional<QList<Line>> lines, std::optional<QList<Payment>> payments,
                       std::optional<QString> typeKey, std::optional<QString> clientId) const
{
    DraftInput in;
    const Doc doc = detail_ ? detail_->doc : Doc();
    in.typeKey = typeKey ? *typeKey : doc.type;
    in.type = type();
    if (typeKey && BusinessStore::of(app_).catalog()) {
        if (auto given = BusinessStore::of(app_).catalog()->type(*typeKey))
            in.type = given;
    }
    in.clientId = clientId ? clientId : doc.clientId;
    in.currency = totalsPart_.currency();
    in.rate = totalsPart_.rate();
    in.title = title_;
    in.notes = notes_;
    in.lang = lang_;
    in.roundAgorot = totalsPart_.roundAgorot();
    if (payOnlineShown())
        in.payOnline = payOnline_;
    in.issueDate = numberingPart_.issueDate();
    in.terms = terms_;
    in.basedOnId = doc.rare().basedOnId;
    const auto &business = BusinessStore::of(app_).business();
    if (business && std::any_of(business->names.cbegin(), business->names.cend(),
                                [](const BrandName &n) { return !n.hidden; }))
        in.brandId = brandId_;
    in.creditReason = creditPart_.creditReason();
    in.creditManual = creditPart_.creditManual();
    in.creditRefNumber = creditPart_.creditRefNumber();
    in.creditRefDate = creditPart_.creditRefDate();
    in.rcItems = rcItems();
    in.lines = lines ? *lines : linesPart_.lines();
    in.payments = payments ? *payments : paymentsPart_.payments();
    return draftBody(in);
}

Task<void> EditorModel::changeType(DocType newType)
{
    auto self = shared_from_this();
    auto pushing = pushOrToast(body(std::nullopt, std::nullopt, newType.key));
    co_await std::move(pushing);
}

// ---- Saving ----

void EditorModel::scheduleSave(int ms)
{
    // dirty_ is set and the count raised before the wait, so a flush during the delay sends the
    // edit, and a save already running does not clear dirty_ for it.
    setDirty(true);
    ++editCount_;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    SessionWork::start(app_, SAVE_WAIT, this, [weak, ms]() -> Task<void> {
        auto self = weak.lock(); // a waiting save holds the model until it has sent
        if (!self)
            co_return;
        auto saving = self->debouncedSave(ms);
        co_await std::move(saving);
    });
}

// Waits out the delay, then sends the body as it is at that moment, not as it was when the wait
// began. A newer edit cancels the wait, so a burst of edits ends in one save.
Task<void> EditorModel::debouncedSave(int ms)
{
    try {
        auto waiting = Async::sleep(milliseconds(std::max(ms, 0)));
        co_await std::move(waiting);
    } catch (...) {
        co_return; // cancelled during the delay: no effect
    }
    // Without a loaded document body() would be built from an empty Doc, and the save would
    // replace the stored draft with it.
    if (!detail_)
        co_return;
    std::optional<ApiException> refused;
    try {
        auto saving = saveNow(body(), editCount_);
        co_await std::move(saving);
    } catch (const ApiException &e) {
        refused = e;
    } catch (...) {
        co_return;
    }
    if (!refused)
        co_return;
    // The chosen trading name was refused: it is cleared, a fresh check for changes is asked for
    // and the save goes again without it. The test on brandId_ ends the loop, since a second
    // refusal with no name left becomes a save error.
    if (refused->code == u"bad_brand" && !brandId_.isEmpty()) {
        setBrandId(QString());
        app_.toast(userMessage(*refused));
        AppStores::of(app_).changeWatch().freshCheck(true);
        scheduleSave(SAVE_DELAY_MS);
    } else {
        setSaveError(userMessage(*refused));
    }
}

Task<void> EditorModel::push(JObj body)
{
    auto saving = saveNow(std::move(body), editCount_);
    co_await std::move(saving);
}

Task<bool> EditorModel::pushOrToast(JObj body)
{
    try {
        auto pushing = push(std::move(body));
        co_await std::move(pushing);
    } catch (...) {
        toastFailure(std::current_exception());
        co_return false;
    }
    co_return true;
}

// The caller builds the body before the lock is taken, with builtAt the edit count at that moment.
// Example: a body built at count 4 is on the wire when an edit raises the count to 5; 4 differs
// from 5, so dirty_ stays set and the edit's own save is still due.
Task<void> EditorModel::saveNow(JObj body, qint64 builtAt)
{
    auto self = shared_from_this();
    auto locked = saveLock_.withLock([this, body, builtAt] { return saveUnderLock(body, builtAt); });
    co_await std::move(locked);
}

Task<void> EditorModel::saveUnderLock(JObj body, qint64 builtAt)
{
    setSaving(true);
    DocDetail d;
    try {
        auto replacing = api().replaceDocument(docId_, body);
        co_await std::move(replacing);
        auto reading = api().document(docId_);
        d = co_await std::move(reading);
    } catch (...) {
        setSaving(false);
        throw;
    }
    setDetail(d);
    linesPart_.setLines(d.lines);
    paymentsPart_.setPayments(d.payments);
    const auto t = type();
    // A new payment whose amount the user has not typed follows the total. detail_ must be set
    // before this, because type() reads it. Example: if 500 was left to pay before the edit and
    // 620 after it, the offered amount changes from 500 to 620.
    if (paymentsPart_.newPayUntouched() && ((t && t->hasLines) || rcItemsTotal())) {
        PayBuf buf = paymentsPart_.payBuf();
        const auto left = remaining();
        buf.amount = left ? plainText(*left) : QString();
        paymentsPart_.setPayBuf(buf);
    }
    // An edit asked for after this body was built is not on the server yet.
    if (builtAt == editCount_)
        setDirty(false);
    setSaveError(std::nullopt);
    setSaving(false);
}

// Sends at once what an autosave would send later, cancelling the waiting one so that the same
// body does not go twice. If that save was cut off, dirty_ is still set and the push below sends
// everything.
Task<void> EditorModel::flush()
{
    auto self = shared_from_this();
    SessionWork::cancel(app_, SAVE_WAIT, this);
    if (!dirty_ || !detail_)
        co_return;
    auto pushing = push(body());
    co_await std::move(pushing);
}

// An empty draft is deleted instead of saved. Otherwise the waiting line goes first, then the
// body, then the state, and a refused body does not keep the state from going.
Task<void> EditorModel::saveBeforeLeaving()
{
    auto self = shared_from_this();
    if (abandonedEmpty()) {
        SessionWork::cancel(app_, SAVE_WAIT, this);
        // The state is dropped before the delete, so no push follows for a document that is gone.
        // setDiscarded then tells onCleared not to delete again; after a refused delete it stays
        // unset and onCleared tries once more.
        dropState();
        try {
            auto deleting = api().deleteDocument(docId_);
            co_await std::move(deleting);
            setDiscarded(true);
        } catch (const ApiException &) {
        }
        co_return;
    }
    // A line still waiting for its autosave goes now: the session may end right after.
    auto line = linesPart_.sendWaitingLine();
    co_await std::move(line);
    try {
        auto flushing = flush();
        co_await std::move(flushing);
    } catch (const ApiException &) {
    }
    auto sending = sendState();
    co_await std::move(sending);
}

// ---- Scratch copy and draft state ----

void EditorModel::saveScratch(bool user)
{
    Q_UNUSED(user) // the write and the push are the same for every caller
    const auto &day = numberingPart_.issueDate();
    // The state is written locally at once and pushed to the server after a pause; at lets
    // restoreScratch choose the newer of the two copies. docDate is stored only for a date that
    // was given, so a draft left on its default opens on the current day next time.
    const JObj state = obj({
        {"editLine", linesPart_.editLine()},
        {"line", linesPart_.lineBuf().toJson()},
        {"editPay", paymentsPart_.editPay()},
        {"pay", paymentsPart_.payBuf().toJson()},
        {"docDate", day && numberingPart_.dateGiven() ? std::optional<QString>(day->toString()) : std::nullopt},
        {"terms", terms_},
        {"sendEmail", mailPart_.sendEmail()},
        {"emailTo", mailPart_.emailTo()},
        {"attachPdf", mailPart_.attachPdf()},
        {"estimates", [this] {
             QStringList marks(estimates_.cbegin(), estimates_.cend());
             marks.sort();
             return marks;
         }()},
        {"rentGeneral", rentGeneral_ ? std::optional<bool>(true) : std::nullopt},
        {"rentWhat", rentGeneral_ ? std::optional<QString>(rentWhat_) : std::nullopt},
        {"at", app_.nowMs()},
    });
    prefs().setText(scratchKey(), QString::fromUtf8(state.description()));
    unsentState_ = state;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    // Unlike a waiting save, the push locks the handle only after the pause, so it does not delay
    // the end of the editor.
    SessionWork::start(app_, STATE_WAIT, this, [weak]() -> Task<void> {
        try {
            auto waiting = Async::sleep(milliseconds(STATE_PUSH_DELAY_MS));
            co_await std::move(waiting);
        } catch (...) {
            co_return;
        }
        auto self = weak.lock(); // gone: its release has sent the state
        if (!self)
            co_return;
        auto sending = self->sendState();
        co_await std::move(sending);
    });
}

// Picks the newer of the local copy and the server's draft state by their at stamps. Example:
// local 200 against server 150 keeps the local one, 100 against 150 takes the server's; on equal
// stamps the local copy wins, because it comes first and the test is strict. With neither copy it
// returns false and the defaults of loadPass stand.
bool EditorModel::restoreScratch()
{
    QList<JObj> candidates;
    if (const auto text = prefs().text(scratchKey())) {
        try {
            if (const auto o = JsonParser::parse(*text).asObj())
                candidates.append(*o);
        } catch (const JsonParseException &) {
        }
    }
    if (detail_ && detail_->draftState)
        candidates.append(*detail_->draftState);
    if (candidates.isEmpty())
        return false;
    JObj s = candidates.first();
    for (const JObj &c : candidates) {
        if (atOf(c) > atOf(s))
            s = c;
    }
    const auto intOr = [&](const char *key, qint64 fallback) {
        const auto value = s.dec(key);
        return value ? value->toLong() : fallback;
    };
    // An absent index gives -1, no line open. A stored index is held to the line count, where it
    // means a new line: index 5 with 3 lines becomes 3, and lineNew turns true. The lines must
    // therefore be loaded before this runs.
    linesPart_.setEditLine(std::min<qint64>(intOr("editLine", -1), linesPart_.lines().size()));
    linesPart_.setLineNew(linesPart_.editLine() >= linesPart_.lines().size());
    if (const auto line = s.obj("line"))
        linesPart_.setLineBuf(LineBuf::of(*line));
    paymentsPart_.setEditPay(std::min<qint64>(intOr("editPay", -1), paymentsPart_.payments().size()));
    if (const auto pay = s.obj("pay"))
        paymentsPart_.setPayBuf(PayBuf::of(*pay));
    if (const auto date = parseIso(s.str("docDate")); date && *date <= israelToday())
        numberingPart_.setIssueDate(date);
    if (const auto days = s.dec("terms"))
        setTerms(days->toLong());
    // An absent key keeps the setting loadPass took from the client, where a plain read could not
    // tell absent from false.
    if (s.contains("sendEmail"))
        mailPart_.setSendEmail(s.boolean("sendEmail"));
    if (const auto to = s.str("emailTo"))
        mailPart_.setEmailTo(*to);
    mailPart_.setAttachPdf(s.boolean("attachPdf"));
    const QStringList marks = s.strings("estimates");
    setEstimates(QSet<QString>(marks.cbegin(), marks.cend()));
    setRentGeneral(s.boolean("rentGeneral"));
    setRentWhat(s.text("rentWhat"));
    return true;
}

Task<void> EditorModel::sendState()
{
    try {
        auto sending = stateSent();
        co_await std::move(sending);
    } catch (...) {
        co_return; // the copy on this computer stays, and the next change sends it again
    }
}

Task<std::optional<QString>> EditorModel::stateSent()
{
    if (!unsentState_)
        co_return std::nullopt;
    const JObj state = *unsentState_;
    try {
        auto sending = api().saveDraftState(docId_, state);
        co_await std::move(sending);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return userMessage(std::current_exception()).value_or(GENERIC_FAILURE);
    }
    // A saveScratch during the request puts a new state here; it is another node, so it stays
    // waiting for its own push.
    if (unsentState_ && unsentState_->isSameNode(state))
        unsentState_.reset();
    co_return std::nullopt;
}

void EditorModel::dropState()
{
    SessionWork::cancel(app_, STATE_WAIT, this);
    unsentState_.reset();
    prefs().remove(scratchKey());
}

Task<void> EditorModel::deleteDraft()
{
    auto self = shared_from_this();
    SessionWork::cancel(app_, SAVE_WAIT, this);
    auto deleting = api().deleteDocument(docId_);
    co_await std::move(deleting);
    // Reached only when the server has deleted the draft: after a failure the exception leaves
    // above and the unfinished input is kept.
    dropState();
}

Task<bool> EditorModel::saveByUser()
{
    auto self = shared_from_this(); // the page may go while the save is on the wire
    try {
        auto flushing = flush();
        co_await std::move(flushing);
    } catch (const ApiException &e) {
        app_.toast(userMessage(e));
        co_return false;
    } catch (...) {
        app_.toast(SAVE_FAILED);
        co_return false;
    }
    // What the draft's form holds beside its body (its recipients, a line being
    // typed) too: the draft is said saved only once the server has all of it.
    setSaving(true);
    std::optional<QString> unsent;
    try {
        auto sending = stateSent();
        unsent = co_await std::move(sending);
    } catch (...) {
        setSaving(false);
        throw;
    }
    setSaving(false);
    if (unsent) {
        app_.toast(I18n::t(QStringLiteral("הטיוטה נשמרה רק במחשב הזה: {0}"), {*unsent}));
        co_return false;
    }
    app_.toast(QStringLiteral("הטיוטה נשמרה"));
    co_return true;
}

Task<bool> EditorModel::deleteByUser()
{
    auto self = shared_from_this();
    try {
        auto deleting = deleteDraft();
        co_await std::move(deleting);
    } catch (const ApiException &e) {
        app_.toast(userMessage(e)); // the confirmation stays open
        co_return false;
    } catch (...) {
        co_return false;
    }
    app_.toast(QStringLiteral("הטיוטה נמחקה"));
    co_return true;
}

void EditorModel::runApart(Task<bool> (EditorModel::*flow)(), void (EditorModel::*ended)(bool))
{
    std::shared_ptr<EditorModel> self = shared_from_this(); // the page may go while the write is on the wire
    app_.detached([self, flow, ended]() -> Task<void> {
        auto running = ((*self).*flow)();
        const bool done = co_await std::move(running);
        if (!Async::isCancelled())
            Q_EMIT((*self).*ended)(done);
    });
}

void EditorModel::runSave()
{
    runApart(&EditorModel::saveByUser, &EditorModel::userSaveEnded);
}

void EditorModel::runDelete()
{
    runApart(&EditorModel::deleteByUser, &EditorModel::userDeleteEnded);
}

void EditorModel::runPreview()
{
    std::shared_ptr<EditorModel> self = shared_from_this();
    app_.detached([self]() -> Task<void> {
        auto making = self->previewForUser();
        const std::optional<QByteArray> bytes = co_await std::move(making);
        if (!Async::isCancelled())
            Q_EMIT self->previewEnded(bytes);
    });
}

// Tells whether the draft holds nothing the user made, in which case leaving deletes it. Of the
// open line only description and price count, since its quantity starts as 1. A payment amount
// counts only when touched: an offered 500 does not keep the draft, a typed 500 does.
bool EditorModel::abandonedEmpty() const
{
    if (!detail_ || detail_->doc.status != u"draft")
        return false;
    if (notDraft_ || issuing_)
        return false;
    if (detail_->doc.rare().basedOnId)
        return false;
    if (!linesPart_.lines().isEmpty() || !paymentsPart_.payments().isEmpty())
        return false;
    if (!isBlank(title_) || !isBlank(notes_))
        return false;
    if (!isBlank(linesPart_.lineBuf().desc) || !isBlank(linesPart_.lineBuf().price))
        return false;
    return isBlank(paymentsPart_.payBuf().amount) || !paymentsPart_.payBuf().touched;
}

// Runs from the destructor, where no shared or weak handle to the model can be made any more. The
// detached requests therefore copy the id and the state and hold a pointer to the API, not to the
// editor.
void EditorModel::onCleared()
{
    app_.removeUnsaved(this);
    if (discarded_)
        return;
    DocsApi *a = &api();
    const QString id = docId_;
    if (abandonedEmpty()) {
        SessionWork::cancel(app_, SAVE_WAIT, this);
        dropState();
        app_.detached([a, id]() -> Task<void> {
            try {
                auto deleting = a->deleteDocument(id);
                co_await std::move(deleting);
            } catch (...) {
                co_return; // the editor is gone: nobody to tell
            }
        });
        return;
    }
    if (unsentState_) {
        const JObj state = *unsentState_;
        app_.detached([a, id, state]() -> Task<void> {
            try {
                auto sending = a->saveDraftState(id, state);
                co_await std::move(sending);
            } catch (...) {
                // the editor is gone; the local scratch copy still holds the state
            }
        });
    }
}

// ---- Lines ----

Task<void> EditorModel::changeClient(Client picked)
{
    auto self = shared_from_this();
    // The server takes the client first; a refusal leaves client, terms and mail as they were.
    // saveScratch comes after the terms and recipients are set, so that it stores the new ones.
    auto pushing = pushOrToast(body(std::nullopt, std::nullopt, std::nullopt, picked.id));
    const bool saved = co_await std::move(pushing);
    if (!saved)
        co_return;
    setClient(picked);
    app_.rememberClient(picked.id);
    setTerms(picked.paymentTermsDays);
    mailPart_.setEmailTo(picked.email);
    mailPart_.setSendEmail(!isBlank(picked.email));
    saveScratch(false);
    brandFromClient(picked.id);
    vatFromClient(picked, linesPart_.lines().isEmpty());
}

void EditorModel::brandFromClient(const std::optional<QString> &clientId)
{
    const auto &business = BusinessStore::of(app_).business();
    // The client's usual trading name is looked up only if the user has not chosen one, the
    // business has one that is not hidden, and the draft is not based on another document.
    if (!clientId || brandTouched_ || !business)
        return;
    if (std::none_of(business->names.cbegin(), business->names.cend(), [](const BrandName &n) { return !n.hidden; }))
        return;
    if (detail_ && detail_->doc.rare().basedOnId)
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    const QString id = *clientId;
    app_.detached([weak, id]() -> Task<void> {
        auto self = weak.lock();
        if (!self)
            co_return;
        auto asking = self->brandTask(id);
        co_await std::move(asking);
    });
}

Task<void> EditorModel::brandTask(QString clientId)
{
    QString answer;
    try {
        auto asking = apiOf<NamesApi>(app_).brandForClient(clientId);
        answer = co_await std::move(asking);
    } catch (...) {
        co_return;
    }
    // Checked again after the wait, since the user may have chosen a name meanwhile. An equal
    // answer would only cause a needless save.
    if (brandTouched_ || answer == brandId_)
        co_return;
    setBrandId(answer);
    scheduleSave(SAVE_DELAY_MS);
}

void EditorModel::vatFromClient(const std::optional<Client> &client, bool empty)
{
    // Cleared before the tests, so the former client's kind does not carry over to the new one.
    clientVat_.clear();
    if (!client || client->kind != u"foreign" || !empty)
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    const Client c = *client;
    app_.detached([weak, c]() -> Task<void> {
        auto self = weak.lock();
        if (!self)
            co_return;
        auto asking = self->vatTask(c);
        co_await std::move(asking);
    });
}

// Finds the VAT kind last used for this client: the newest issued document of VAT_TYPES on the
// listed page is read in full for its lines. One kind shared by its lines is taken; two kinds, or
// no lines, leave clientVat_ empty.
Task<void> EditorModel::vatTask(Client forClient)
{
    try {
        auto listing = api().documents(forClient.id);
        const DocPage page = co_await std::move(listing);
        std::optional<Doc> latest;
        for (const Doc &d : page.items) {
            if (d.status != u"issued" || !VAT_TYPES.contains(d.type))
                continue;
            // Dates compare as text, which follows the calendar for year-first dates. A missing
            // date counts as the empty text and loses to a dated document, and on a tie the first
            // one listed stays.
            if (!latest || d.issueDate.value_or(QString()) > latest->issueDate.value_or(QString()))
                latest = d;
        }
        if (!latest)
            co_return;
        auto reading = api().document(latest->id);
        const DocDetail full = co_await std::move(reading);
        QSet<QString> kinds;
        for (const Line &l : full.lines)
            kinds.insert(l.vatKind);
        // The user may have picked another client during the two reads, so the answer is kept only
        // for the client still chosen.
        if (kinds.size() == 1 && client_ && client_->id == forClient.id)
            clientVat_ = *kinds.cbegin();
    } catch (...) {
        // the VAT kind only informs new lines
    }
}

// ---- Numbering and currency ----

QString EditorModel::previewKey() const
{
    // Identifies the content of a preview: the body from the current fields, and the date, which
    // the request sends apart from the body. A difference in either gives a new key and so a new
    // PDF.
    const auto &day = numberingPart_.issueDate();
    return QString::fromUtf8(body().description()) + u'|' + (day ? day->toString() : QString());
}

Task<std::optional<QByteArray>> EditorModel::previewForUser()
{
    auto self = shared_from_this();
    try {
        auto making = previewPdf();
        const DocPdf pdf = co_await std::move(making);
        co_return pdf.bytes;
    } catch (const ApiException &e) {
        app_.toast(userMessage(e));
    } catch (...) {
        // a cancelled or failed preview shows nothing
    }
    co_return std::nullopt;
}

Task<DocPdf> EditorModel::previewPdf()
{
    auto self = shared_from_this();
    const std::optional<QString> date =
        numberingPart_.issueDate() ? std::optional<QString>(numberingPart_.issueDate()->toString()) : std::nullopt;
    if (practice_) {
        auto asking = api().practicePdf(body(), date);
        DocPdf pdf = co_await std::move(asking);
        co_return pdf;
    }
    // The server makes this preview from the stored document, as the request carries only its id
    // and the date, so unsaved edits must be flushed first. A failed flush throws and no preview
    // is made.
    auto flushing = flush();
    co_await std::move(flushing);
    // Read again after the flush, because the date may have changed during the wait; key and
    // sentDate are taken together, so the remembered PDF belongs to the date it was made with.
    const std::optional<QString> sentDate =
        numberingPart_.issueDate() ? std::optional<QString>(numberingPart_.issueDate()->toString()) : std::nullopt;
    const QString key = previewKey();
    if (ready_ && ready_->first == key)
        co_return ready_->second;
    if (previewing_ && previewing_->key == key) {
        // The same content is being made already: its answer serves this call too.
        const std::shared_ptr<PreviewJoin> joined = previewing_;
        auto waiting = joined->done.get();
        const auto [pdf, failure] = co_await std::move(waiting);
        if (failure)
            std::rethrow_exception(failure);
        co_return *pdf;
    }
    const auto mine = std::make_shared<PreviewJoin>();
    mine->key = key;
    previewing_ = mine;
    std::optional<DocPdf> made;
    std::exception_ptr failure;
    try {
        auto asking = api().previewPdf(docId_, sentDate);
        made = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    // A call for other content may have put its own join here meanwhile; that one must stay.
    if (previewing_ == mine)
        previewing_.reset();
    // Completed on success and failure alike, or the joined callers would wait without end.
    // previewing_ is reset first, so a later call does not join an attempt that is over.
    mine->done.complete(std::pair<std::optional<DocPdf>, std::exception_ptr>(made, failure));
    if (failure)
        std::rethrow_exception(failure);
    // Only a finished PDF is remembered, and only the latest one, so after a failure the next call
    // tries again.
    ready_ = std::pair<QString, DocPdf>(key, *made);
    co_return *made;
}

