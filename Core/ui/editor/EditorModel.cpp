#include "Core/ui/editor/EditorModel.h"

#include "Core/Deferred.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/Deferred.h"
#include "Core/Text.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/BixolApi.h"
#include "Core/data/DateEntry.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/Quiet.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/models/Business.h"
#include "Core/data/models/Integrations.h"
#include "Core/data/models/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelWrites.h"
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

QString numberTextOf(const Doc &doc)
{
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return QStringLiteral("טיוטה");
}

const QString DEV_EMPTY_TEXT = QStringLiteral(
    "מצב בדיקה ״משתמש בלי לקוחות״: כאן לא מפיקים מסמך אמיתי. כדי להפיק, מכבים את המצב בהגדרות.");
const QString ISSUE_FAILED = QStringLiteral("ההפקה נכשלה");
const QString SAVE_FAILED = QStringLiteral("השמירה נכשלה. נסו שוב.");

// The issued line of a document whose number is not known yet: its type name and
// "הופקה" ("הופק" for a proforma).
QString issuedWithoutNumber(const std::optional<DocDetail> &draft)
{
    if (!draft || isBlank(draft->doc.typeName))
        return QStringLiteral("המסמך הופק");
    return draft->doc.typeName + (draft->doc.type == u"proforma" ? QStringLiteral(" הופק") : QStringLiteral(" הופקה"));
}

const QString NO_DATE = QStringLiteral("לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״");

// One sending of the issue request: the body is read from the model each time, so
// a run after a prompt sends the values as they are then.
Task<BixolApi::Issued> issueOnce(EditorModel *m, LocalDate date, bool cancelFlag)
{
    BixolApi &a = apiOf(m->app());
    if (a.devEmpty())
        throw ApiException(409, QStringLiteral("dev_empty"), DEV_EMPTY_TEXT);
    const JObj body = obj({
        {"issueDate", date.toString()},
        {"allocateLater", m->allocLater()},
        {"sendEmail", m->sendEmail()},
        {"emailTo", m->emailRecipients().trimmed()},
        {"attachPdf", m->attachPdf()},
        {"cancelOriginal", cancelFlag},
        {"earlierDate", m->earlierOn()},
        {"noAllocation", m->noAllocation() ? std::optional<bool>(true) : std::nullopt},
    });
    auto call = issueDocument(a, m->docId(), body);
    BixolApi::Issued issued = co_await std::move(call);
    co_return issued;
}

Task<void> warmQuietly(BixolApi *a, QString id)
{
    try {
        auto warming = Quiet::active.withValue(true, [a, id] { return a->warmIssuedPdf(id); });
        co_await std::move(warming);
    } catch (...) {
        // the PDF is only made ready ahead; nobody waits for it
    }
}

} // namespace

struct EditorModel::PreviewJoin
{
    QString key;
    Deferred<std::pair<std::optional<DocPdf>, std::exception_ptr>> done;
};

EditorModel::EditorModel(AppModel &app, QString docId, bool practice)
    : app_(app), docId_(std::move(docId)), practice_(practice)
{
}

EditorModel::~EditorModel()
{
    if (onMainThread())
        onCleared();
}

template<class T>
void EditorModel::assign(T &field, std::type_identity_t<T> value, void (EditorModel::*changed)())
{
    assignChanged(*this, field, std::move(value), changed);
}

BixolApi &EditorModel::api() const
{
    return apiOf(app_);
}

UserDefaults &EditorModel::prefs() const
{
    return app_.sessionStore().prefs();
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
    app_.announce(ApiChange::on({ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}));
}

// ---- Loading ----

void EditorModel::start()
{
    if (started_)
        return;
    started_ = true;
    if (!practice_) {
        std::weak_ptr<EditorModel> weak = weak_from_this();
        app_.setUnsaved(this, [weak] { return leaveSaveOf(weak); });
    }
    load();
}

void EditorModel::load()
{
    auto self = shared_from_this();
    Async::spawn([self] { return self->loadPass(); });
}

Task<void> EditorModel::loadPass()
{
    setLoadError(std::nullopt);
    BixolApi &a = api();
    auto clientsTask = Async::startApart([&a] { return orNothing(a.clients()); });
    auto itemsTask = Async::startApart([&a] { return orNothing(a.client<ItemsApi>().items()); });

    const QString id = docId_;
    std::optional<DocDetail> cached = a.peek([id](BixolApi &api) { return api.document(id); });
    DocDetail d;
    if (cached) {
        d = *cached;
    } else {
        try {
            auto reading = a.document(id);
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
    setLines(d.lines);
    setPayments(d.payments);
    if (cached) {
        std::weak_ptr<EditorModel> weak = weak_from_this();
        Async::spawn([weak, d]() -> Task<void> {
            auto self = weak.lock();
            if (!self)
                co_return;
            auto refreshing = self->refreshCached(d);
            co_await std::move(refreshing);
        });
    }
    setTitle(doc.title);
    setNotes(doc.notes);
    setCreditReason(doc.creditReason);
    setCreditOther(!isBlank(creditReason_) && !CREDIT_REASONS().contains(creditReason_));
    if (doc.creditRef) {
        setCreditRefNumber(doc.creditRef->number);
        setCreditRefDate(parseIso(doc.creditRef->date));
        setCreditManual(true);
    }
    setBrandId(doc.brandId);
    if (d.lines.isEmpty())
        brandFromClient(doc.clientId);
    setCurrency(doc.currency);
    setRate(plainText(doc.currencyRate));
    setLang(doc.lang);
    setRoundAgorot(doc.roundAgorot);
    setPayOnline(doc.payOnline);

    std::optional<QList<Client>> freshClients;
    bool clientsTaken = false;
    if (auto list = a.peek([](BixolApi &api) { return api.clients(); })) {
        setClients(*list);
    } else {
        freshClients = co_await std::move(clientsTask);
        clientsTaken = true;
        setClients(freshClients.value_or(QList<Client>()));
    }
    std::optional<QList<Item>> freshItems;
    bool itemsTaken = false;
    if (auto list = a.peek([](BixolApi &api) { return api.client<ItemsApi>().items(); })) {
        setItems(*list);
    } else {
        freshItems = co_await std::move(itemsTask);
        itemsTaken = true;
        setItems(freshItems);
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
    setEmailTo(client_ ? client_->email : QString());
    setSendEmail(!isBlank(emailTo_));

    // A new document starts on today; the scratch copy may give the date chosen before.
    if (!issueDate_) {
        setIssueDate(israelToday());
        dateGiven_ = false;
    }
    const bool restored = restoreScratch();
    bool suggest = false;
    if (restored) {
        suggest = doc.basedOnId && doc.type == u"receipt" && payments_.isEmpty() && editPay_ == 0
                  && !payBuf_.touched && isBlank(payBuf_.amount);
    } else if (const auto t = type(); t && t->hasPayments && payments_.isEmpty()) {
        setEditPay(0);
        PayBuf buf = PayBuf::fresh(issueDate_);
        const auto left = remaining();
        buf.amount = left ? plainText(*left) : QString();
        setPayBuf(buf);
        suggest = doc.basedOnId && doc.type == u"receipt";
    }
    if (suggest) {
        auto self = shared_from_this();
        const QString baseId = *doc.basedOnId;
        const std::optional<QString> clientId = doc.clientId;
        Async::spawn([self, baseId, clientId] { return self->suggestPay(baseId, clientId); });
    }

    if (!clientsTaken)
        freshClients = co_await std::move(clientsTask);
    if (freshClients) {
        setClients(*freshClients);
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
        setItems(freshItems);
}

Task<void> EditorModel::refreshCached(DocDetail cached)
{
    DocDetail fresh;
    try {
        auto reading = api().document(docId_);
        fresh = co_await std::move(reading);
    } catch (...) {
        co_return;
    }
    if (dirty_ || saving_)
        co_return;
    if (fresh.doc.status == u"draft") {
        if (!(fresh == cached)) {
            setDetail(fresh);
            setLines(fresh.lines);
            setPayments(fresh.payments);
        }
    } else {
        setNotDraft(true);
    }
}

// ---- Type and body ----

std::optional<DocType> EditorModel::type() const
{
    if (!detail_ || !app_.catalog())
        return std::nullopt;
    return app_.catalog()->type(detail_->doc.type);
}

JObj EditorModel::body(std::optional<QList<Line>> lines, std::optional<QList<Payment>> payments,
                       std::optional<QString> typeKey, std::optional<QString> clientId) const
{
    DraftInput in;
    const Doc doc = detail_ ? detail_->doc : Doc();
    in.typeKey = typeKey ? *typeKey : doc.type;
    in.type = type();
    if (typeKey && app_.catalog()) {
        if (auto given = app_.catalog()->type(*typeKey))
            in.type = given;
    }
    in.clientId = clientId ? clientId : doc.clientId;
    in.currency = currency_;
    in.rate = rate_;
    in.title = title_;
    in.notes = notes_;
    in.lang = lang_;
    in.roundAgorot = roundAgorot_;
    if (payOnlineShown())
        in.payOnline = payOnline_;
    in.issueDate = issueDate_;
    in.terms = terms_;
    in.basedOnId = doc.basedOnId;
    const auto &business = app_.business();
    if (business && std::any_of(business->names.cbegin(), business->names.cend(),
                                [](const BrandName &n) { return !n.hidden; }))
        in.brandId = brandId_;
    in.creditReason = creditReason_;
    in.creditManual = creditManual_;
    in.creditRefNumber = creditRefNumber_;
    in.creditRefDate = creditRefDate_;
    in.rcItems = rcItems();
    in.lines = lines ? *lines : lines_;
    in.payments = payments ? *payments : payments_;
    return draftBody(in);
}

Task<void> EditorModel::changeType(DocType newType)
{
    auto self = shared_from_this();
    try {
        auto pushing = push(body(std::nullopt, std::nullopt, newType.key));
        co_await std::move(pushing);
    } catch (...) {
        toastFailure(std::current_exception());
    }
}

// ---- Saving ----

void EditorModel::scheduleSave(int ms)
{
    setDirty(true);
    ++editCount_;
    pendingSave_.cancel();
    std::weak_ptr<EditorModel> weak = weak_from_this();
    pendingSave_ = Async::startApart([weak, ms]() -> Task<void> {
        auto self = weak.lock(); // a waiting save holds the model until it has sent
        if (!self)
            co_return;
        auto saving = self->debouncedSave(ms);
        co_await std::move(saving);
    });
}

Task<void> EditorModel::debouncedSave(int ms)
{
    try {
        auto waiting = Async::sleep(milliseconds(std::max(ms, 0)));
        co_await std::move(waiting);
    } catch (...) {
        co_return; // cancelled during the delay: no effect
    }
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
    if (refused->code == u"bad_brand" && !brandId_.isEmpty()) {
        setBrandId(QString());
        app_.toast(userMessage(*refused));
        app_.changeWatch().freshCheck(true);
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
    setLines(d.lines);
    setPayments(d.payments);
    const auto t = type();
    if (editPay_ >= payments_.size() && !payBuf_.touched && ((t && t->hasLines) || rcItemsTotal())) {
        PayBuf buf = payBuf_;
        const auto left = remaining();
        buf.amount = left ? plainText(*left) : QString();
        setPayBuf(buf);
    }
    // An edit asked for after this body was built is not on the server yet.
    if (builtAt == editCount_)
        setDirty(false);
    setSaveError(std::nullopt);
    setSaving(false);
}

Task<void> EditorModel::flush()
{
    auto self = shared_from_this();
    pendingSave_.cancel();
    if (!dirty_ || !detail_)
        co_return;
    auto pushing = push(body());
    co_await std::move(pushing);
}

Task<void> EditorModel::saveBeforeLeaving()
{
    auto self = shared_from_this();
    if (abandonedEmpty()) {
        pendingSave_.cancel();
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
    if (lineSaveWaiting_) {
        lineSave_.cancel();
        lineSaveWaiting_ = false;
        ++lineSaveGen_;
        setLineSavePending(false);
        try {
            auto saving = saveLine();
            co_await std::move(saving);
        } catch (const ApiException &e) {
            setLineError(userMessage(e));
        }
    }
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
    const JObj state = obj({
        {"editLine", editLine_},
        {"line", lineBuf_.toJson()},
        {"editPay", editPay_},
        {"pay", payBuf_.toJson()},
        {"docDate", issueDate_ && dateGiven_ ? std::optional<QString>(issueDate_->toString()) : std::nullopt},
        {"terms", terms_},
        {"sendEmail", sendEmail_},
        {"emailTo", emailTo_},
        {"attachPdf", attachPdf_},
        {"estimates", [this] {
             QStringList marks(estimates_.cbegin(), estimates_.cend());
             marks.sort();
             return marks;
         }()},
        {"rentGeneral", rentGeneral_ ? std::optional<bool>(true) : std::nullopt},
        {"rentWhat", rentGeneral_ ? std::optional<QString>(rentWhat_) : std::nullopt},
        {"at", app_.nowMs()},
    });
    prefs().setText(scratchKey(docId_), QString::fromUtf8(state.description()));
    unsentState_ = state;
    statePush_.cancel();
    std::weak_ptr<EditorModel> weak = weak_from_this();
    statePush_ = Async::startApart([weak]() -> Task<void> {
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

bool EditorModel::restoreScratch()
{
    QList<JObj> candidates;
    if (const auto text = prefs().text(scratchKey(docId_))) {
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
    setEditLine(std::min<qint64>(intOr("editLine", -1), lines_.size()));
    setLineNew(editLine_ >= lines_.size());
    if (const auto line = s.obj("line"))
        setLineBuf(LineBuf::of(*line));
    setEditPay(std::min<qint64>(intOr("editPay", -1), payments_.size()));
    if (const auto pay = s.obj("pay"))
        setPayBuf(PayBuf::of(*pay));
    if (const auto date = parseIso(s.str("docDate")); date && *date <= israelToday())
        setIssueDate(date);
    if (const auto days = s.dec("terms"))
        setTerms(days->toLong());
    if (s.contains("sendEmail"))
        setSendEmail(s.boolean("sendEmail"));
    if (const auto to = s.str("emailTo"))
        setEmailTo(*to);
    setAttachPdf(s.boolean("attachPdf"));
    const QStringList marks = s.strings("estimates");
    setEstimates(QSet<QString>(marks.cbegin(), marks.cend()));
    setRentGeneral(s.boolean("rentGeneral"));
    setRentWhat(s.text("rentWhat"));
    return true;
}

Task<void> EditorModel::sendState()
{
    if (!unsentState_)
        co_return;
    const JObj state = *unsentState_;
    try {
        auto sending = api().saveDraftState(docId_, state);
        co_await std::move(sending);
    } catch (...) {
        co_return;
    }
    if (unsentState_ && unsentState_->isSameNode(state))
        unsentState_.reset();
}

void EditorModel::dropState()
{
    statePush_.cancel();
    unsentState_.reset();
    prefs().remove(scratchKey(docId_));
}

Task<void> EditorModel::deleteDraft()
{
    auto self = shared_from_this();
    pendingSave_.cancel();
    auto deleting = api().deleteDocument(docId_);
    co_await std::move(deleting);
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

bool EditorModel::abandonedEmpty() const
{
    if (!detail_ || detail_->doc.status != u"draft")
        return false;
    if (notDraft_ || issuing_)
        return false;
    if (detail_->doc.basedOnId)
        return false;
    if (!lines_.isEmpty() || !payments_.isEmpty())
        return false;
    if (!isBlank(title_) || !isBlank(notes_))
        return false;
    if (!isBlank(lineBuf_.desc) || !isBlank(lineBuf_.price))
        return false;
    return isBlank(payBuf_.amount) || !payBuf_.touched;
}

void EditorModel::onCleared()
{
    app_.removeUnsaved(this);
    if (discarded_)
        return;
    BixolApi *a = &api();
    const QString id = docId_;
    if (abandonedEmpty()) {
        pendingSave_.cancel();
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

bool EditorModel::lineEmptyNew() const
{
    return lineNew_ && isBlank(lineBuf_.desc) && isBlank(lineBuf_.price);
}

LineBuf EditorModel::newLine() const
{
    LineBuf buf;
    buf.vat = clientVat_.isEmpty() ? QStringLiteral("standard") : clientVat_;
    const auto &business = app_.business();
    buf.incVat = business && business->pricesIncludeVat && business->entityType != u"osek_patur";
    return buf;
}

void EditorModel::openLine(qint64 index)
{
    if (index == editLine_ && editLine_ >= 0) {
        if (index >= lines_.size() && isBlank(lineBuf_.desc) && isBlank(lineBuf_.price))
            return;
        settleLineSave();
        setEditLine(-1);
        setLineError(std::nullopt);
        saveScratch(false);
        return;
    }
    if (editLine_ >= 0)
        settleLineSave();
    setEditLine(index);
    setLineNew(index >= lines_.size());
    setLineBuf(index >= lines_.size() ? newLine() : LineBuf::of(lines_.at(index)));
    setLineError(std::nullopt);
    saveScratch(false);
}

void EditorModel::settleLineSave()
{
    // Leaving the open line: its typing that still waited for the autosave goes now.
    const bool waiting = lineSaveWaiting_;
    lineSave_.cancel();
    lineSaveWaiting_ = false;
    ++lineSaveGen_;
    setLineSavePending(false);
    if (waiting && lineFrom(lineBuf_, lang_).line)
        Async::spawn([self = shared_from_this()] { return self->saveLineReporting(); });
}

void EditorModel::editLineDesc(const QString &text)
{
    LineBuf buf = lineBuf_;
    buf.desc = text;
    const QString trimmed = text.trimmed();
    if (items_) {
        const auto match = std::find_if(items_->cbegin(), items_->cend(), [&](const Item &i) { return i.name == trimmed; });
        if (match != items_->cend())
            withItem(buf, *match);
        else
            buf.sku.clear();
    }
    setLineBuf(buf);
    setLineError(std::nullopt);
    saveScratch(false);
    scheduleLineSave();
}

void EditorModel::editLineBuf(LineBuf buf)
{
    setLineBuf(std::move(buf));
    setLineError(std::nullopt);
    saveScratch(false);
    scheduleLineSave();
}

void EditorModel::closeLine()
{
    lineSave_.cancel();
    lineSaveWaiting_ = false;
    ++lineSaveGen_;
    setLineSavePending(false);
    setEditLine(-1);
    setLineNew(false);
    setLineBuf(LineBuf());
    setLineError(std::nullopt);
    saveScratch(false);
}

void EditorModel::scheduleLineSave()
{
    lineSave_.cancel();
    lineSaveWaiting_ = false;
    ++lineSaveGen_;
    setLineSavePending(false);
    lineSave_ = Task<void>();
    lineSaveWaiting_ = false;
    ++lineSaveGen_;
    setLineSavePending(false);
    if (editLine_ < 0 || !lineFrom(lineBuf_, lang_).line)
        return;
    lineSaveWaiting_ = true;
    setLineSavePending(true);
    std::weak_ptr<EditorModel> weak = weak_from_this();
    const qint64 gen = lineSaveGen_;
    lineSave_ = Async::startApart([weak, gen]() -> Task<void> {
        auto self = weak.lock(); // a waiting line save holds the model until it has sent
        if (!self)
            co_return;
        auto saving = self->lineSaveAfterWait();
        co_await std::move(saving);
        if (self->lineSaveGen_ == gen) // a newer schedule or a cancel owns the mark now
            self->setLineSavePending(false);
    });
}

Task<void> EditorModel::lineSaveAfterWait()
{
    try {
        auto waiting = Async::sleep(milliseconds(LINE_SAVE_DELAY_MS));
        co_await std::move(waiting);
    } catch (...) {
        co_return;
    }
    lineSaveWaiting_ = false;
    auto saving = saveLineReporting();
    co_await std::move(saving);
}

Task<void> EditorModel::saveLineReporting()
{
    try {
        auto saving = saveLine();
        co_await std::move(saving);
    } catch (const ApiException &e) {
        setLineError(userMessage(e));
    } catch (...) {
        // cancelled: the next change schedules another try
    }
}

Task<void> EditorModel::saveLine()
{
    const qint64 i = editLine_;
    const LineRead read = lineFrom(lineBuf_, lang_);
    if (i < 0 || !read.line)
        co_return;
    if (i < lines_.size() && lines_.at(i) == *read.line)
        co_return;
    QList<Line> copy = lines_;
    if (i < copy.size())
        copy[i] = *read.line;
    else
        copy.append(*read.line);
    auto pushing = push(body(copy));
    co_await std::move(pushing);
    estClear(QStringLiteral("lines"), i);
    saveScratch(false);
}

void EditorModel::commitLine()
{
    lineSave_.cancel();
    lineSaveWaiting_ = false;
    ++lineSaveGen_;
    setLineSavePending(false);
    if (editLine_ < 0)
        return;
    const qint64 i = editLine_;
    if (lineEmptyNew()) {
        if (i < lines_.size())
            removeOpenLine(i);
        else
            closeLine();
        return;
    }
    const LineRead read = lineFrom(lineBuf_, lang_);
    if (!read.line) {
        setLineError(read.error);
        return;
    }
    if (i < lines_.size() && lines_.at(i) == *read.line) {
        estClear(QStringLiteral("lines"), i);
        closeLine();
        return;
    }
    QList<Line> copy = lines_;
    if (i < copy.size())
        copy[i] = *read.line;
    else
        copy.append(*read.line);
    setLines(copy);
    scheduleSave(0);
    estClear(QStringLiteral("lines"), i);
    closeLine();
}

void EditorModel::removeOpenLine(qint64 index)
{
    QList<Line> copy = lines_;
    copy.removeAt(index);
    setLines(copy);
    estShift(QStringLiteral("lines"), index);
    closeLine();
    scheduleSave(0);
}

void EditorModel::cancelLine()
{
    lineSave_.cancel();
    lineSaveWaiting_ = false;
    ++lineSaveGen_;
    setLineSavePending(false);
    if (editLine_ >= 0 && editLine_ < lines_.size())
        removeOpenLine(editLine_);
    else
        closeLine();
}

void EditorModel::deleteLine()
{
    cancelLine();
}

void EditorModel::removeLine(qint64 index)
{
    if (index < 0 || index >= lines_.size() || editLine_ >= 0)
        return;
    QList<Line> copy = lines_;
    copy.removeAt(index);
    auto self = shared_from_this();
    Async::spawn([self, index, copy] { return self->removeLineTask(index, copy); });
}

Task<void> EditorModel::removeLineTask(qint64 index, QList<Line> copy)
{
    try {
        auto pushing = push(body(copy));
        co_await std::move(pushing);
    } catch (...) {
        toastFailure(std::current_exception());
        co_return;
    }
    estShift(QStringLiteral("lines"), index);
    saveScratch(false);
}

void EditorModel::withItem(LineBuf &buf, const Item &item) const
{
    buf.sku = item.sku;
    Decimal rate;
    if (buf.vat == u"standard") {
        if (detail_)
            rate = detail_->doc.vatRate;
        else if (app_.business())
            rate = app_.business()->vatRate;
    }
    const CatalogPrice price = catalogPrice(item, rate, buf.incVat);
    buf.price = price.price;
    buf.exact = price.exact;
    buf.incVat = price.incVat;
}

// ---- Estimates and rent months ----

void EditorModel::estClear(const QString &kind, qint64 index)
{
    const QSet<QString> kept = estCleared(estimates_, kind, index);
    if (kept.size() != estimates_.size())
        setEstimates(kept);
}

void EditorModel::estShift(const QString &kind, qint64 index)
{
    setEstimates(estShifted(estimates_, kind, index));
}

void EditorModel::setRentMonth(const QString &title, const Decimal &rent, bool inclVat, bool pick, qint64 months,
                               const QList<Decimal> &autoAmounts)
{
    static const QString RENT = QStringLiteral("שכר דירה");
    if (editLine_ >= 0 || notDraft_)
        return;
    const auto isRent = [](const Line &l) { return l.description.startsWith(RENT); };
    const auto isEmpty = [](const Line &l) { return l.description.isEmpty() && l.unitPrice.isZero(); };
    if (!pick) {
        QString t = title_;
        while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'\t'))
            t.remove(0, 1);
        while (!t.isEmpty() && (t.back() == u' ' || t.back() == u'\t'))
            t.chop(1);
        const bool rentTitle = t.isEmpty() || t.startsWith(RENT);
        const bool rentLines = std::any_of(lines_.cbegin(), lines_.cend(), isRent)
                               || std::all_of(lines_.cbegin(), lines_.cend(), isEmpty);
        if (!rentTitle || !rentLines)
            return;
    }
    qint64 index = -1;
    for (qint64 i = 0; i < lines_.size() && index < 0; ++i) {
        if (isRent(lines_.at(i)))
            index = i;
    }
    for (qint64 i = 0; i < lines_.size() && index < 0; ++i) {
        if (isEmpty(lines_.at(i)))
            index = i;
    }
    Line target;
    if (index >= 0) {
        target = lines_.at(index);
    } else {
        target.description.clear();
        target.quantity = 1;
        target.vatKind = clientVat_.isEmpty() ? QStringLiteral("standard") : clientVat_;
    }
    bool match = false;
    if (pick) {
        for (const Decimal &a : autoAmounts) {
            if (target.unitPrice == a || (target.grossUnitPrice && *target.grossUnitPrice == a))
                match = true;
        }
    }
    if (title_ == title && target.description == RENT && !target.unitPrice.isZero() && !match)
        return;
    setTitle(title);
    if (rent > Decimal(0) && (match || (target.unitPrice.isZero() && !target.grossUnitPrice))) {
        target.unitPrice = rent;
        target.grossUnitPrice = inclVat ? std::optional<Decimal>(rent) : std::nullopt;
        if (months >= 2 || match)
            target.quantity = months;
    }
    target.description = RENT;
    QList<Line> copy = lines_;
    if (index >= 0)
        copy[index] = target;
    else
        copy.append(target);
    auto self = shared_from_this();
    Async::spawn([self, copy] { return self->rentSaveTask(copy); });
}

Task<void> EditorModel::rentSaveTask(QList<Line> copy)
{
    try {
        auto pushing = push(body(copy));
        co_await std::move(pushing);
    } catch (...) {
        toastFailure(std::current_exception());
        co_return;
    }
    saveScratch(false);
}

// ---- Credit notes ----

void EditorModel::pickCreditReason(std::optional<QString> reason)
{
    setCreditOther(!reason.has_value());
    if (reason)
        setCreditReason(*reason);
    else if (CREDIT_REASONS().contains(creditReason_))
        setCreditReason(QString());
    scheduleSave(SAVE_DELAY_MS);
}

Task<void> EditorModel::cancelOriginalDefault()
{
    auto self = shared_from_this();
    if (!detail_)
        co_return;
    const Doc doc = detail_->doc;
    if (!doc.basedOnId || doc.type != u"credit_invoice")
        co_return;
    if (doc.creditOf.size() >= 2) {
        setCancelOriginal(true);
        co_return;
    }
    DocDetail base;
    try {
        auto reading = api().document(*doc.basedOnId);
        base = co_await std::move(reading);
    } catch (...) {
        co_return;
    }
    setCancelOriginal(creditCoversBase(doc.total, base.doc.total));
}

QString EditorModel::creditBaseText(const LocalDate &date) const
{
    return ::creditBaseText(date, detail_ && detail_->doc.creditOf.size() >= 2);
}

// ---- Issue date ----

IssueLimits EditorModel::limits() const
{
    IssueLimits l;
    if (!detail_)
        return l;
    l.loaded = true;
    l.minIssueDate = detail_->minIssueDate;
    l.booksLockedUntil = detail_->booksLockedUntil;
    l.earlierMinIssueDate = detail_->earlierMinIssueDate;
    l.creditBaseDate = detail_->creditBaseDate;
    l.canIssueEarlier = detail_->canIssueEarlier;
    l.severalCredited = detail_->doc.creditOf.size() >= 2;
    return l;
}

bool EditorModel::canPickDate() const
{
    return ::canPickDate(limits(), israelToday());
}

std::optional<LocalDate> EditorModel::pickMin() const
{
    return ::pickMin(limits(), earlierDate_);
}

std::optional<QString> EditorModel::minIssueText() const
{
    return ::minIssueText(limits());
}

bool EditorModel::earlierOn() const
{
    return ::earlierOn(limits(), earlierDate_);
}

std::optional<QString> EditorModel::dateBlocker() const
{
    if (dateTypingError_ && ::canPickDate(limits(), israelToday()))
        return dateTypingError_;
    return ::dateBlocker(limits(), issueDate_, earlierDate_, israelToday());
}

void EditorModel::setEarlierDate(bool on)
{
    assign(earlierDate_, on, &EditorModel::earlierDateChanged);
    if (!on && issueDate_ && detail_ && detail_->minIssueDate && *issueDate_ < *detail_->minIssueDate) {
        setIssueDate(std::nullopt);
        scheduleSave(SAVE_DELAY_MS);
        saveScratch(true);
    }
}

// ---- Readiness and recipients ----

std::optional<EditorModel::IssueBlock> EditorModel::issueBlock() const
{
    const auto block = [](QString text, const char *field = "") {
        return std::optional<IssueBlock>(IssueBlock{std::move(text), QString::fromLatin1(field)});
    };
    if (!detail_)
        return block(QStringLiteral("המסמך עדיין נטען"));
    const auto t = type();
    if (!t)
        return block(QStringLiteral("סוג המסמך אינו מוכר"));
    if (api().devEmpty())
        return block(QStringLiteral("מצב בדיקה ״משתמש בלי לקוחות״: כאן לא מפיקים מסמך אמיתי. כדי להפיק, מכבים את המצב בהגדרות."));
    if (editLine_ >= 0)
        return block(QStringLiteral("יש שורה פתוחה לעריכה. לחצו ״עדכן״ או סגרו אותה"), "line");
    if (editPay_ >= 0)
        return block(QStringLiteral("יש תשלום פתוח לעריכה. לחצו ״עדכן״ או סגרו אותו"), "pay");
    const Doc &doc = detail_->doc;
    if (t->hasLines && lines_.isEmpty())
        return block(QStringLiteral("אין שורות במסמך"), "lines");
    if (t->hasPayments) {
        if (payments_.isEmpty())
            return block(QStringLiteral("אין תשלומים במסמך"), "payments");
        if (t->hasLines && doc.paidTotal != doc.total)
            return block(QStringLiteral("סכום התשלומים אינו שווה לסכום המסמך"), "payments");
    }
    if (const auto items = rcItemsTotal(); items && doc.paidTotal != *items)
        return block(QStringLiteral("סכום התשלומים אינו שווה לסכום הפריטים"), "payments");
    if (!doc.clientId)
        return block(QStringLiteral("לפני ההפקה בוחרים לקוח"), "client");
    if (const auto date = dateBlocker())
        return block(*date, "date");
    if (sendEmail_) {
        const QStringList typed = mailSplit(emailTyped_);
        const bool typedBad = std::any_of(typed.cbegin(), typed.cend(), [](const QString &p) { return !isEmailAddress(p); });
        if (!emailRecipients().contains(u'@') || typedBad)
            return block(QStringLiteral("כתובת המייל אינה תקינה"), "email");
    }
    // A foreign currency is issued at the rate the user gave, never at the fallback.
    if (!currency_.isEmpty() && currency_ != u"ILS" && !rateReads(rate_))
        return block(I18n::t(QStringLiteral("יש להזין שער המרה")), "rate");
    return std::nullopt;
}

std::optional<QString> EditorModel::issueBlocker() const
{
    if (const std::optional<IssueBlock> b = issueBlock())
        return b->text;
    return std::nullopt;
}

QString EditorModel::emailRecipients() const
{
    return emailRecipientsOf(emailTo_, emailTyped_);
}

bool EditorModel::addEmails(const QString &text, bool send)
{
    const auto added = emailsAdded(emailTo_, text);
    if (!added)
        return false;
    if (mailSplit(text).isEmpty())
        return true;
    setEmailTo(*added);
    if (send)
        setSendEmail(true);
    saveScratch(true);
    return true;
}

void EditorModel::removeEmail(qsizetype position)
{
    setEmailTo(emailRemoved(emailTo_, position));
    saveScratch(true);
}

// ---- Issuing ----

Task<EditorModel::IssueOutcome> EditorModel::issue()
{
    auto self = shared_from_this();
    if (issuing_)
        co_return IssueOutcome{IssueOutcome::Kind::Failed, QStringLiteral("ההפקה כבר בדרך"), false};
    if (practice_) {
        // A practice document is only checked; nothing is sent.
        if (auto blocker = issueBlocker())
            co_return IssueOutcome{IssueOutcome::Kind::Failed, *blocker, false};
        co_return IssueOutcome{IssueOutcome::Kind::PracticeChecked, QString(), false};
    }
    setIssuing(true);
    auto steps = issueSteps();
    IssueOutcome outcome = co_await std::move(steps);
    co_return outcome;
}

Task<EditorModel::IssueOutcome> EditorModel::issueSteps()
{
    std::exception_ptr failure;
    try {
        auto flushing = flush();
        co_await std::move(flushing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto failing = issueFailed(failure);
        IssueOutcome outcome = co_await std::move(failing);
        co_return outcome;
    }
    if (unsentState_) {
        auto sending = sendState();
        co_await std::move(sending);
    }
    if (!issueDate_ || !detail_ || dateTypingError_) {
        setIssuing(false);
        co_return IssueOutcome{IssueOutcome::Kind::Failed, dateTypingError_.value_or(NO_DATE), false};
    }
    const LocalDate date = *issueDate_;
    const Doc draft = detail_->doc;
    const bool cancelFlag = draft.basedOnId && draft.type == u"credit_invoice" && cancelOriginal_;

    BixolApi::Issued issued;
    try {
        auto sending = app_.grave([this, date, cancelFlag] { return issueOnce(this, date, cancelFlag); });
        issued = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto failing = issueFailed(failure);
        IssueOutcome outcome = co_await std::move(failing);
        co_return outcome;
    }

    QString note;
    const bool several = draft.creditOf.size() >= 2;
    if (draft.basedOnId && issued.doc.type == u"credit_invoice" && cancelFlag) {
        if (issued.original) {
            if (several) {
                note = issued.original->cancelled
                           ? QStringLiteral("החשבוניות המקוריות סומנו כמבוטלות")
                           : QStringLiteral("לא כל החשבוניות המקוריות סומנו כמבוטלות: ") + issued.original->message;
            } else {
                note = issued.original->cancelled
                           ? QStringLiteral("המסמך המקורי סומן כמבוטל")
                           : QStringLiteral("המסמך המקורי לא סומן כמבוטל: ") + issued.original->message;
            }
        } else {
            BixolApi *a = &api();
            const QString base = *draft.basedOnId;
            const QString id = docId_;
            try {
                auto cancelling = app_.grave([a, base, id] { return a->cancel(base, id); });
                co_await std::move(cancelling);
                note = QStringLiteral("המסמך המקורי סומן כמבוטל");
            } catch (const ApiException &e) {
                note = QStringLiteral("המסמך המקורי לא סומן כמבוטל: ") + userMessage(e);
            } catch (...) {
                // The document is issued: this call only changes the note.
                note = QStringLiteral("המסמך המקורי לא סומן כמבוטל: ")
                       + userMessage(std::current_exception()).value_or(GENERIC_FAILURE);
            }
        }
    }
    dropState();
    if (app_.me() && app_.me()->permissions.contains(QStringLiteral("documents.send"))) {
        BixolApi *a = &api();
        const QString id = issued.doc.id;
        Async::spawn([a, id] { return warmQuietly(a, id); });
    }
    auto refreshing = app_.refreshCatalog();
    co_await std::move(refreshing);

    // Each part is translated whole and the parts joined after: a line put together
    // first would reach the tables as one text that no entry holds.
    QString text = I18n::t(issuedText(issued.doc.type, issued.doc.typeName, numberTextOf(issued.doc)));
    if (issued.doc.allocationNumber)
        text += QStringLiteral(" · ") + I18n::t(QStringLiteral("מספר הקצאה {0}"), {issued.doc.allocationNumber->right(9)});
    if (!note.isEmpty())
        text += QStringLiteral(" · ") + I18n::t(note);
    if (issued.email && !isBlank(issued.email->message))
        text += QStringLiteral(" · ") + I18n::t(issued.email->message);
    setIssuing(false);
    co_return IssueOutcome{IssueOutcome::Kind::Issued, text, false};
}

Task<EditorModel::IssueOutcome> EditorModel::issueFailed(std::exception_ptr failure)
{
    std::optional<ApiException> error;
    bool undecodable = false; // a 2xx answer that did not read as an issue answer
    try {
        std::rethrow_exception(failure);
    } catch (const BixolApi::MissingInResponse &) {
        undecodable = true;
    } catch (const ApiException &e) {
        error = e;
        undecodable = e.code == u"bad_server" && e.status >= 200 && e.status < 300;
    } catch (...) {
        // not a server error: the issue failed on this side
    }
    static const QStringList MAYBE_ISSUED = {QStringLiteral("timeout"), QStringLiteral("network"),
                                             ErrorCode::OUTCOME_UNKNOWN, QStringLiteral("not_draft"),
                                             QStringLiteral("document_frozen")};
    if (undecodable || (error && MAYBE_ISSUED.contains(error->code))) {
        std::optional<DocDetail> reread;
        try {
            auto reading = api().document(docId_);
            DocDetail d = co_await std::move(reading);
            reread = d;
        } catch (...) {
            // the re-read only tells whether the draft was issued after all
        }
        if (reread && reread->doc.status != u"draft") {
            dropState();
            announceIssued();
            setIssuing(false);
            const Doc &doc = reread->doc;
            const auto kind = doc.status == u"issuing" ? IssueOutcome::Kind::IssuedAllocationOpen
                                                       : IssueOutcome::Kind::Issued;
            co_return IssueOutcome{kind, issuedText(doc.type, doc.typeName, numberTextOf(doc)), false};
        }
    }
    setIssuing(false);
    if (!error || undecodable)
        co_return IssueOutcome{IssueOutcome::Kind::Failed, ISSUE_FAILED, false};
    static const QStringList ALLOCATION = {
        QStringLiteral("allocation_held"),     QStringLiteral("allocation_failed"),
        QStringLiteral("allocation_busy"),     QStringLiteral("allocation_rejected"),
        QStringLiteral("allocation_invalid"),  QStringLiteral("allocation_decided"),
        QStringLiteral("allocation_incomplete"),
    };
    if (ALLOCATION.contains(error->code)) {
        announceIssued();
        // Issued all the same: without the server's words, the issued line of the draft's type.
        co_return IssueOutcome{IssueOutcome::Kind::IssuedAllocationOpen, userMessage(*error, issuedWithoutNumber(detail_)),
                               false};
    }
    const QString told = userMessage(*error, ISSUE_FAILED);
    if (error->code == u"ita_consent_missing")
        co_return IssueOutcome{IssueOutcome::Kind::Failed, told, true};
    if (error->code == u"client_tax_id_required") {
        if (noAllocation_)
            co_return IssueOutcome{IssueOutcome::Kind::Failed, told, false};
        co_return IssueOutcome{IssueOutcome::Kind::NoVat, told, false};
    }
    co_return IssueOutcome{IssueOutcome::Kind::Failed, told, false};
}

// ---- Payments ----

void EditorModel::openPay(qint64 index)
{
    if (index == editPay_) {
        setEditPay(-1);
    } else {
        setEditPay(index);
        if (index < payments_.size()) {
            setPayBuf(PayBuf::of(payments_.at(index)));
        } else {
            PayBuf buf = PayBuf::fresh(issueDate_);
            const auto left = remaining();
            buf.amount = left ? plainText(*left) : QString();
            setPayBuf(fillBank(buf));
        }
    }
    setPayError(std::nullopt);
    saveScratch(false);
}

void EditorModel::editPayBuf(PayBuf buf)
{
    setPayBuf(std::move(buf));
    setPayError(std::nullopt);
    saveScratch(false);
}

void EditorModel::editPayAmount(const QString &typed)
{
    PayBuf buf = payBuf_;
    buf.amount = amountText(typed);
    buf.touched = true; // no save answer replaces what the user typed
    editPayBuf(buf);
}

void EditorModel::pickPayMethod(const QString &key)
{
    PayBuf buf = payBuf_;
    buf.method = key;
    buf.picked = true;
    editPayBuf(fillBank(buf));
}

void EditorModel::commitPay()
{
    if (editPay_ < 0)
        return;
    const PayRead read = payFrom(payBuf_, app_.catalog());
    if (!read.payment) {
        setPayError(read.error);
        return;
    }
    setPayError(std::nullopt);
    const qint64 i = editPay_;
    QList<Payment> copy = payments_;
    if (i < copy.size())
        copy[i] = *read.payment;
    else
        copy.append(*read.payment);
    auto self = shared_from_this();
    const Payment row = *read.payment;
    Async::spawn([self, i, copy, row] { return self->payTask(i, copy, row); });
}

void EditorModel::deletePay()
{
    const qint64 i = editPay_;
    if (i < 0 || i >= payments_.size()) {
        setEditPay(-1);
        setPayBuf(PayBuf::fresh());
        saveScratch(false);
        return;
    }
    QList<Payment> copy = payments_;
    copy.removeAt(i);
    auto self = shared_from_this();
    Async::spawn([self, i, copy] { return self->payTask(i, copy, std::nullopt); });
}

Task<void> EditorModel::payTask(qint64 index, QList<Payment> copy, std::optional<Payment> committed)
{
    try {
        auto pushing = push(body(std::nullopt, copy));
        co_await std::move(pushing);
    } catch (const ApiException &e) {
        setPayError(userMessage(e));
        co_return;
    } catch (...) {
        co_return;
    }
    if (committed)
        estClear(QStringLiteral("payments"), index);
    else
        estShift(QStringLiteral("payments"), index);
    if (editPay_ != -1)
        setEditPay(-1);
    setPayBuf(PayBuf::fresh());
    saveScratch(false);
    if (committed) {
        offerBank(*committed);
        setPayCommits(payCommits_ + 1);
    }
}

// ---- Remaining amount and suggestion ----

bool EditorModel::rcItems() const
{
    if (!detail_)
        return false;
    const Doc &doc = detail_->doc;
    if (doc.type != u"receipt" || doc.basedOnId || !doc.receiptOf.isEmpty())
        return false;
    const auto &business = app_.business();
    if (!business || business->entityType != u"osek_patur")
        return false;
    if (!business->licensedFrom)
        return true;
    const QString date = (issueDate_ ? *issueDate_ : israelToday()).toString();
    return date < *business->licensedFrom;
}

std::optional<Decimal> EditorModel::rcItemsTotal() const
{
    if (!rcItems() || lines_.isEmpty())
        return std::nullopt;
    return receiptItemsTotal(lines_);
}

std::optional<Decimal> EditorModel::remaining() const
{
    if (!detail_)
        return std::nullopt;
    Decimal due;
    if (const auto t = type(); t && t->hasLines) {
        due = detail_->doc.total;
    } else if (const auto items = rcItemsTotal()) {
        due = *items;
    } else {
        return std::nullopt;
    }
    return remainingAfter(due, payments_);
}

Task<void> EditorModel::suggestPay(QString baseId, std::optional<QString> clientId)
{
    auto self = shared_from_this();
    std::optional<DocDetail> base = api().peek([baseId](BixolApi &a) { return a.document(baseId); });
    if (!base) {
        try {
            auto reading = api().document(baseId);
            DocDetail d = co_await std::move(reading);
            base = d;
        } catch (...) {
            // no base document: no amount to suggest
        }
    }
    std::optional<Decimal> open;
    if (base) {
        const Doc &b = base->doc;
        if (b.status == u"issued" && PAYABLE_TYPES().contains(b.type)) {
            Decimal left = b.openAmount ? *b.openAmount : b.total - b.paidTotal;
            open = left < Decimal(0) ? Decimal(0) : left;
        } else {
            open = Decimal(0);
        }
    }
    std::optional<QString> lastMethod;
    if (clientId) {
        try {
            auto asking = api().clientLastPayment(*clientId);
            std::optional<QString> key = co_await std::move(asking);
            if (key && app_.catalog() && app_.catalog()->method(*key))
                lastMethod = key;
        } catch (...) {
            // the last method only informs the suggestion
        }
    }
    PayBuf copy = payBuf_;
    if (!payments_.isEmpty() || editPay_ != 0 || copy.touched)
        co_return;
    if (lastMethod && !copy.picked)
        copy.method = *lastMethod;
    // An amount left for this very document elsewhere in the application comes first.
    if (const auto &hint = app_.receiptHint(); hint && hint->id == docId_) {
        open = hint->amount;
        AppModelWrites(app_).setReceiptHint(std::nullopt);
    }
    if (open && *open > Decimal(0))
        copy.amount = plainText(*open);
    copy.suggested = true;
    setPayBuf(fillBank(copy));
    saveScratch(false);
}

bool EditorModel::payOnlineShown() const
{
    const auto &grow = app_.integrations().grow();
    if (!grow || !grow->available || grow->status != u"active")
        return false;
    QString key;
    if (const auto t = type())
        key = t->key;
    else if (detail_)
        key = detail_->doc.type;
    static const QStringList GROW_TYPES = {QStringLiteral("tax_invoice"), QStringLiteral("proforma"),
                                           QStringLiteral("quote"), QStringLiteral("order")};
    return GROW_TYPES.contains(key) && (currency_.isEmpty() || currency_ == u"ILS");
}

// ---- Client bank details ----

PayBuf EditorModel::fillBank(PayBuf buf) const
{
    if (!client_ || !app_.catalog())
        return buf;
    const auto method = app_.catalog()->method(buf.method);
    if (!method)
        return buf;
    if (method->needsBank && !buf.acctFilled && client_->bank.has()) {
        if (isBlank(buf.bank) && isBlank(buf.branch) && isBlank(buf.account)) {
            buf.bank = client_->bank.bank;
            buf.branch = client_->bank.branch;
            buf.account = client_->bank.account;
        }
        buf.acctFilled = true;
    }
    return buf;
}

void EditorModel::offerBank(const Payment &payment)
{
    if (practice_) {
        setBankOffer(std::nullopt);
        return;
    }
    if (!client_)
        return;
    const BankAccount entered{payment.bankCode, payment.branchCode, payment.accountNumber};
    const QString key = client_->id + u':' + entered.key();
    const auto method = app_.catalog() ? app_.catalog()->method(payment.methodKey) : std::nullopt;
    const bool offer = app_.hasPermission(QStringLiteral("clients.edit")) && method && method->needsBank
                       && entered.has() && entered.key() != client_->bank.key() && key != bankDismissed_;
    if (!offer) {
        setBankOffer(std::nullopt);
        return;
    }
    setBankOffer(BankOffer{client_->name, entered,
                           client_->bank.has() ? std::optional<BankAccount>(client_->bank) : std::nullopt, false});
}

void EditorModel::dismissBankOffer()
{
    if (!bankOffer_)
        return;
    bankDismissed_ = (client_ ? client_->id : QString()) + u':' + bankOffer_->entered.key();
    setBankOffer(std::nullopt);
}

void EditorModel::saveBankOffer()
{
    std::weak_ptr<EditorModel> weak = weak_from_this();
    Async::spawn([weak]() -> Task<void> {
        auto self = weak.lock();
        if (!self)
            co_return;
        auto saving = self->bankSaveTask();
        co_await std::move(saving);
    });
}

Task<void> EditorModel::bankSaveTask()
{
    if (!bankOffer_ || !client_)
        co_return;
    const BankOffer offer = *bankOffer_;
    Client updated = *client_;
    try {
        auto saving = api().client<ClientsApi>().saveClientBank(updated.id, offer.entered);
        co_await std::move(saving);
    } catch (...) {
        toastFailure(std::current_exception());
        co_return;
    }
    updated.bank = offer.entered;
    setClient(updated);
    QList<Client> list = clients_;
    for (Client &c : list) {
        if (c.id == updated.id)
            c = updated;
    }
    setClients(list);
    BankOffer done = offer;
    done.done = true;
    setBankOffer(done);
    try {
        auto waiting = Async::sleep(milliseconds(BANK_DONE_MS));
        co_await std::move(waiting);
    } catch (...) {
        co_return;
    }
    if (bankOffer_ && bankOffer_->done)
        setBankOffer(std::nullopt);
}

// ---- Client, brand, VAT ----

Task<void> EditorModel::changeClient(Client picked)
{
    auto self = shared_from_this();
    try {
        auto pushing = push(body(std::nullopt, std::nullopt, std::nullopt, picked.id));
        co_await std::move(pushing);
    } catch (...) {
        toastFailure(std::current_exception());
        co_return;
    }
    setClient(picked);
    app_.rememberClient(picked.id);
    setTerms(picked.paymentTermsDays);
    setEmailTo(picked.email);
    setSendEmail(!isBlank(picked.email));
    saveScratch(false);
    brandFromClient(picked.id);
    vatFromClient(picked, lines_.isEmpty());
}

void EditorModel::brandFromClient(const std::optional<QString> &clientId)
{
    const auto &business = app_.business();
    if (!clientId || brandTouched_ || !business)
        return;
    if (std::none_of(business->names.cbegin(), business->names.cend(), [](const BrandName &n) { return !n.hidden; }))
        return;
    if (detail_ && detail_->doc.basedOnId)
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    const QString id = *clientId;
    Async::spawn([weak, id]() -> Task<void> {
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
        auto asking = api().brandForClient(clientId);
        answer = co_await std::move(asking);
    } catch (...) {
        co_return;
    }
    if (brandTouched_ || answer == brandId_)
        co_return;
    setBrandId(answer);
    scheduleSave(SAVE_DELAY_MS);
}

void EditorModel::vatFromClient(const std::optional<Client> &client, bool empty)
{
    clientVat_.clear();
    if (!client || client->kind != u"foreign" || !empty)
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    const Client c = *client;
    Async::spawn([weak, c]() -> Task<void> {
        auto self = weak.lock();
        if (!self)
            co_return;
        auto asking = self->vatTask(c);
        co_await std::move(asking);
    });
}

Task<void> EditorModel::vatTask(Client forClient)
{
    try {
        auto listing = api().documents(forClient.id);
        const DocPage page = co_await std::move(listing);
        std::optional<Doc> latest;
        for (const Doc &d : page.items) {
            if (d.status != u"issued" || !VAT_TYPES.contains(d.type))
                continue;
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
        if (kinds.size() == 1 && client_ && client_->id == forClient.id)
            clientVat_ = *kinds.cbegin();
    } catch (...) {
        // the VAT kind only informs new lines
    }
}

// ---- Numbering and currency ----

Task<void> EditorModel::loadNextNumber(QString typeKey)
{
    auto self = shared_from_this();
    if (practice_)
        co_return;
    setNextNumber(std::nullopt);
    std::optional<NextNumber> answer;
    try {
        auto asking = api().nextNumber(typeKey, docId_);
        NextNumber n = co_await std::move(asking);
        answer = n;
    } catch (...) {
        // no answer: no number shown, the limits stay
    }
    setNextNumber(answer && !isBlank(answer->text) ? std::optional<QString>(answer->text) : std::nullopt);
    if (answer && detail_ && detail_->doc.type == typeKey) {
        const DocDetail &d = *detail_;
        if (d.minIssueDate != answer->minIssueDate || d.booksLockedUntil != answer->booksLockedUntil
            || d.canIssueEarlier != answer->canIssueEarlier || d.earlierMinIssueDate != answer->earlierMinIssueDate
            || d.creditBaseDate != answer->creditBaseDate) {
            DocDetail fresh = d;
            fresh.minIssueDate = answer->minIssueDate;
            fresh.booksLockedUntil = answer->booksLockedUntil;
            fresh.canIssueEarlier = answer->canIssueEarlier;
            fresh.earlierMinIssueDate = answer->earlierMinIssueDate;
            fresh.creditBaseDate = answer->creditBaseDate;
            setDetail(fresh);
        }
    }
    setFirstNumber(answer && answer->canSet ? answer : std::nullopt);
}

void EditorModel::loadRate()
{
    setRateInfo(std::nullopt);
    const QString code = currency_;
    if (code == u"ILS")
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    Async::spawn([weak, code]() -> Task<void> {
        auto self = weak.lock();
        if (!self)
            co_return;
        auto asking = self->rateTask(code);
        co_await std::move(asking);
    });
}

Task<void> EditorModel::rateTask(QString code)
{
    RateInfo info;
    try {
        auto asking = api().exchangeRate(code);
        const ExchangeRate answer = co_await std::move(asking);
        info.rate = answer.rate;
        info.date = answer.date;
    } catch (...) {
        const auto text = userMessage(std::current_exception());
        if (!text)
            co_return; // cancelled
        info.error = text;
    }
    if (currency_ == code)
        setRateInfo(info);
}

void EditorModel::pickCurrency(const QString &code)
{
    setCurrency(code);
    setRate(code == u"ILS" ? QStringLiteral("1") : QString());
    scheduleSave(SAVE_DELAY_MS);
    loadRate();
}

// ---- Preview ----

QString EditorModel::previewKey() const
{
    return QString::fromUtf8(body().description()) + u'|' + (issueDate_ ? issueDate_->toString() : QString());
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
    const std::optional<QString> date = issueDate_ ? std::optional<QString>(issueDate_->toString()) : std::nullopt;
    if (practice_) {
        auto asking = api().practicePdf(body(), date);
        DocPdf pdf = co_await std::move(asking);
        co_return pdf;
    }
    auto flushing = flush();
    co_await std::move(flushing);
    const std::optional<QString> sentDate =
        issueDate_ ? std::optional<QString>(issueDate_->toString()) : std::nullopt;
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
    if (previewing_ == mine)
        previewing_.reset();
    mine->done.complete(std::pair<std::optional<DocPdf>, std::exception_ptr>(made, failure));
    if (failure)
        std::rethrow_exception(failure);
    ready_ = std::pair<QString, DocPdf>(key, *made);
    co_return *made;
}

// ---- Setters ----

void EditorModel::setDetail(std::optional<DocDetail> value)
{
    assign(detail_, std::move(value), &EditorModel::detailChanged);
}

void EditorModel::setPayCommits(qint64 value)
{
    assign(payCommits_, value, &EditorModel::payCommitsChanged);
}

void EditorModel::setLineSavePending(bool value)
{
    assign(lineSavePending_, value, &EditorModel::lineSavePendingChanged);
}

void EditorModel::setGone(bool value)
{
    assign(gone_, value, &EditorModel::goneChanged);
}

void EditorModel::setClient(std::optional<Client> value)
{
    assign(client_, std::move(value), &EditorModel::clientChanged);
}

void EditorModel::setBrandId(QString value)
{
    assign(brandId_, std::move(value), &EditorModel::brandIdChanged);
}

void EditorModel::setNextNumber(std::optional<QString> value)
{
    assign(nextNumber_, std::move(value), &EditorModel::nextNumberChanged);
}

void EditorModel::setFirstNumber(std::optional<NextNumber> value)
{
    assign(firstNumber_, std::move(value), &EditorModel::firstNumberChanged);
}

void EditorModel::setClients(QList<Client> value)
{
    assign(clients_, std::move(value), &EditorModel::clientsChanged);
}

void EditorModel::setLoadError(std::optional<QString> value)
{
    assign(loadError_, std::move(value), &EditorModel::loadErrorChanged);
}

void EditorModel::setNotDraft(bool value)
{
    assign(notDraft_, value, &EditorModel::notDraftChanged);
}

void EditorModel::setLines(QList<Line> value)
{
    assign(lines_, std::move(value), &EditorModel::linesChanged);
}

void EditorModel::setItems(std::optional<QList<Item>> value)
{
    assign(items_, std::move(value), &EditorModel::itemsChanged);
}

void EditorModel::setPayments(QList<Payment> value)
{
    assign(payments_, std::move(value), &EditorModel::paymentsChanged);
}

void EditorModel::setEditLine(qint64 value)
{
    assign(editLine_, value, &EditorModel::editLineChanged);
}

void EditorModel::setLineBuf(LineBuf value)
{
    assign(lineBuf_, std::move(value), &EditorModel::lineBufChanged);
}

void EditorModel::setLineError(std::optional<QString> value)
{
    assign(lineError_, std::move(value), &EditorModel::lineErrorChanged);
}

void EditorModel::setLineNew(bool value)
{
    assign(lineNew_, value, &EditorModel::lineNewChanged);
}

void EditorModel::setEditPay(qint64 value)
{
    assign(editPay_, value, &EditorModel::editPayChanged);
}

void EditorModel::setPayBuf(PayBuf value)
{
    assign(payBuf_, std::move(value), &EditorModel::payBufChanged);
}

void EditorModel::setPayError(std::optional<QString> value)
{
    assign(payError_, std::move(value), &EditorModel::payErrorChanged);
}

void EditorModel::setBankOffer(std::optional<BankOffer> value)
{
    assign(bankOffer_, std::move(value), &EditorModel::bankOfferChanged);
}

void EditorModel::setTitle(QString value)
{
    assign(title_, std::move(value), &EditorModel::titleChanged);
}

void EditorModel::setNotes(QString value)
{
    assign(notes_, std::move(value), &EditorModel::notesChanged);
}

void EditorModel::setCreditReason(QString value)
{
    assign(creditReason_, std::move(value), &EditorModel::creditReasonChanged);
}

void EditorModel::setCreditOther(bool value)
{
    assign(creditOther_, value, &EditorModel::creditOtherChanged);
}

void EditorModel::setCreditRefNumber(QString value)
{
    assign(creditRefNumber_, std::move(value), &EditorModel::creditRefNumberChanged);
}

void EditorModel::setCreditRefDate(std::optional<LocalDate> value)
{
    assign(creditRefDate_, std::move(value), &EditorModel::creditRefDateChanged);
}

void EditorModel::setCreditManual(bool value)
{
    assign(creditManual_, value, &EditorModel::creditManualChanged);
}

void EditorModel::setIssueDate(std::optional<LocalDate> value)
{
    dateGiven_ = true;
    assign(issueDate_, std::move(value), &EditorModel::issueDateChanged);
}

void EditorModel::setDateTyping(const std::optional<QString> &typed)
{
    if (!typed) {
        if (!dateTyping_)
            return;
        dateTyping_ = false;
        dateTypingError_.reset();
        const std::optional<LocalDate> before = dateBeforeTyping_;
        dateBeforeTyping_.reset();
        setIssueDate(before);
        dateGiven_ = givenBeforeTyping_;
        return;
    }
    if (!dateTyping_) {
        dateTyping_ = true;
        dateBeforeTyping_ = issueDate_;
        givenBeforeTyping_ = dateGiven_;
    }
    const DateEntry read = readTypedDate(*typed);
    if (read.date)
        dateTypingError_.reset();
    else
        dateTypingError_ = read.empty ? NO_DATE : read.error;
    setIssueDate(read.date ? read.date : dateBeforeTyping_);
}

void EditorModel::setTerms(qint64 value)
{
    assign(terms_, value, &EditorModel::termsChanged);
}

void EditorModel::setCurrency(QString value)
{
    assign(currency_, std::move(value), &EditorModel::currencyChanged);
}

void EditorModel::setRate(QString value)
{
    assign(rate_, std::move(value), &EditorModel::rateChanged);
}

void EditorModel::setLang(QString value)
{
    assign(lang_, std::move(value), &EditorModel::langChanged);
}

void EditorModel::setSendEmail(bool value)
{
    assign(sendEmail_, value, &EditorModel::sendEmailChanged);
}

void EditorModel::setEmailTo(QString value)
{
    assign(emailTo_, std::move(value), &EditorModel::emailToChanged);
}

void EditorModel::setEmailTyped(QString value)
{
    assign(emailTyped_, std::move(value), &EditorModel::emailTypedChanged);
}

void EditorModel::setAttachPdf(bool value)
{
    assign(attachPdf_, value, &EditorModel::attachPdfChanged);
}

void EditorModel::setAllocLater(bool value)
{
    assign(allocLater_, value, &EditorModel::allocLaterChanged);
}

void EditorModel::setNoAllocation(bool value)
{
    assign(noAllocation_, value, &EditorModel::noAllocationChanged);
}

void EditorModel::setCancelOriginal(bool value)
{
    assign(cancelOriginal_, value, &EditorModel::cancelOriginalChanged);
}


void EditorModel::setRoundAgorot(bool value)
{
    assign(roundAgorot_, value, &EditorModel::roundAgorotChanged);
}

void EditorModel::setPayOnline(bool value)
{
    assign(payOnline_, value, &EditorModel::payOnlineChanged);
}

void EditorModel::setSaving(bool value)
{
    assign(saving_, value, &EditorModel::savingChanged);
}

void EditorModel::setSaveError(std::optional<QString> value)
{
    assign(saveError_, std::move(value), &EditorModel::saveErrorChanged);
}

void EditorModel::setIssuing(bool value)
{
    assign(issuing_, value, &EditorModel::issuingChanged);
}

void EditorModel::setDirty(bool value)
{
    assign(dirty_, value, &EditorModel::dirtyChanged);
}

void EditorModel::setRateInfo(std::optional<RateInfo> value)
{
    assign(rateInfo_, std::move(value), &EditorModel::rateInfoChanged);
}

void EditorModel::setEstimates(QSet<QString> value)
{
    assign(estimates_, std::move(value), &EditorModel::estimatesChanged);
}

void EditorModel::setRentGeneral(bool value)
{
    assign(rentGeneral_, value, &EditorModel::rentGeneralChanged);
}

void EditorModel::setRentWhat(QString value)
{
    assign(rentWhat_, std::move(value), &EditorModel::rentWhatChanged);
}

void EditorModel::setDiscarded(bool value)
{
    assign(discarded_, value, &EditorModel::discardedChanged);
}
