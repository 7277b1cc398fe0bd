/*
 * Runs the reads, PDF loads and actions of one document's page as coroutines in a single task
 * scope. A read publishes the document first, then works out what hangs on it: the base document
 * still standing and the attention entry. An action passes through act() and runAction(), which
 * hold the busy flag, turn the result or failure into a toast and start a new read. An imported
 * document shows its original file, and the received PDF takes over only once that original has
 * failed. Results reach the page through the setters at the end and their signals.
 */
#include "Core/ui/docs/DocModel.h"

#include "Core/Assign.h"
#include "Core/Text.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/Quiet.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ImportApi.h"
#include "Core/data/api/ItaApi.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Whether the document's allocation state calls for a notice on the page (and so
// for its attention entry): the states the document status rules give a notice.
bool allocNoticeDue(const Doc &doc)
{
    const QString &state = doc.allocationState;
    // "required" alone is not enough: it earns a notice only while the document is being issued,
    // unlike the states below, which count whatever the status.
    if (state == u"required")
        return doc.status == u"issuing";
    return state == u"deferred" || state == u"failed" || state == u"pending" || state == u"held"
           || state == u"objection" || state == u"continued";
}

bool originalListed(const Doc &doc)
{
    return doc.imported && doc.imported->original;
}

// When the document was last sent: an internet date-time (fractions of seconds
// dropped, a time zone required), or nothing.
std::optional<qint64> sentAtMs(const Doc &doc)
{
    if (!doc.delivery || doc.delivery->sentAt.isEmpty())
        return std::nullopt;
    // "2024-05-01T10:20:30.125Z" loses ".125" and then fits the form. A text with no zone is
    // turned away, because Qt would read it as local time and the result would depend on the
    // machine.
    static const QRegularExpression fraction(QStringLiteral("\\.\\d+"));
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    QString text = doc.delivery->sentAt;
    text.remove(fraction);
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    // The form checks only the shape: month 13 passes it and is stopped here.
    if (!at.isValid())
        return std::nullopt;
    return at.toMSecsSinceEpoch();
}

// "<type name> | <number>" of a document, as the drafts' toasts name it.
QString named(const Doc &doc)
{
    return doc.typeName + QStringLiteral(" | ") + DraftText::numberText(doc);
}

} // namespace

DocModel::DocModel(AppModel &app, QString id, QObject *parent) : QObject(parent), app(app), id_(std::move(id))
{
    DocsApi &api = apiOf<DocsApi>(app);
    const QString docId = id_;
    detail_ = api.peek([docId](DocsApi &a) { return a.document(docId); });
    // A page kept open in a tab of its own follows what another screen does to its
    // document (a receipt for it, a credit note, a cancel), once it has read it.
    AppChanges::of(app).onChange(this, {ApiRoot::DOCUMENTS}, [this] {
        // Until the page has called load(), a change elsewhere starts no request.
        if (asked)
            load();
    });
}

DocModel::~DocModel() = default;

void DocModel::load()
{
    asked = true;
    // A newer read replaces one still on its way, which may tell of before the change.
    tasks.start("read", [this]() { return reload(); });
}

// The steps go from the most needed to the least: the document is on screen before the two side
// reads begin, and a failure of either leaves the page without an error. When the document's own
// read fails, the detail shown so far stays and the side values are not touched.
Task<void> DocModel::reload()
{
    setError(std::nullopt);
    ApiCore &api = apiCoreOf(app);
    DocDetail read;
    try {
        auto reading = api.client<DocsApi>().document(id_);
        read = co_await std::move(reading);
    } catch (const ApiException &e) {
        setError(userMessage(e));
        co_return;
    } catch (...) {
        // Cancellation shows nothing; anything else the generic text.
        if (auto text = userMessage(std::current_exception()))
            setError(*text);
        co_return;
    }
    // Copied before the record is moved into the model, as the side reads below still need it
    // after their awaits.
    const Doc doc = read.doc;
    setDetail(std::move(read));
    setLoaded(true);
    auto standing = standingBase(doc);
    std::optional<Doc> base = co_await std::move(standing);
    setBaseLeft(std::move(base));
    std::optional<Attention> entry;
    const auto &me = app.me();
    // The attention list is asked for only when the document's state can have an entry and the
    // user may view documents; otherwise the entry is cleared without a request.
    if (allocNoticeDue(doc) && me && me->permissions.contains(QStringLiteral("documents.view"))) {
        try {
            auto listing = api.client<ItaApi>().attention();
            const QList<Attention> list = co_await std::move(listing);
            for (const Attention &a : list) {
                if (a.documentId == id_) {
                    entry = a;
                    break;
                }
            }
        } catch (const CancelledError &) {
            // Passed on so that a cancelled read, perhaps replaced by a newer one, does not go on
            // to clear the entry below.
            throw;
        } catch (...) {
            entry.reset();
        }
    }
    setAttention(std::move(entry));
}

// Holds `credit` by reference across an await. That works because reload() keeps its own copy in
// its coroutine frame until this task ends; a caller passing a temporary that dies earlier would
// break it.
Task<std::optional<Doc>> DocModel::standingBase(const Doc &credit)
{
    // Decided from the credit note alone, so most documents cost no second request. A note listing
    // two or more credited documents gives nothing.
    if (credit.type != u"credit_invoice" || credit.status != u"issued" || !credit.rare().basedOnId || credit.rare().creditOf.size() >= 2)
        co_return std::nullopt;
    DocDetail base;
    try {
        auto reading = apiOf<DocsApi>(app).document(*credit.rare().basedOnId);
        base = co_await std::move(reading);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return std::nullopt; // the next reading of the page asks again
    }
    // The sign of the credit is dropped before comparing: a credit of -117 is measured as 117
    // against the base's total.
    if (base.doc.status != u"issued" || !creditCoversBase(credit.total.abs(), base.doc.total))
        co_return std::nullopt;
    co_return base.doc;
}

void DocModel::cancelBase()
{
    if (!baseLeft_)
        return;
    // The ids are copied because a read can replace baseLeft_ while the step-up prompts are open.
    // The read that follows the action works out afresh whether the base still stands.
    DocsApi *api = &apiOf<DocsApi>(app);
    const QString base = baseLeft_->id;
    const QString credit = id_;
    act(std::nullopt, true, [api, base, credit]() -> Task<std::optional<QString>> {
        auto cancelling = api->cancel(base, credit);
        co_await std::move(cancelling);
        co_return QStringLiteral("המסמך המקורי סומן כמבוטל");
    });
}

void DocModel::loadOriginal(const Doc &doc)
{
    // Asked for once in the model's life: the flag is never lowered, and only retryPdf() fetches
    // again.
    if (originalAsked || !originalListed(doc))
        return;
    originalAsked = true;
    startOriginal(doc);
}

void DocModel::startOriginal(Doc doc)
{
    tasks.start([this, doc]() -> Task<void> {
        bool failed = false;
        try {
            auto fetching = apiOf<ImportApi>(app).importedFile(doc);
            std::optional<DocPdf> file = co_await std::move(fetching);
            // An empty file counts as no file, so it takes the same way to the received PDF as a
            // failed fetch.
            setOriginal(file && !file->bytes.isEmpty() ? std::optional<QByteArray>(file->bytes) : std::nullopt);
        } catch (...) {
            failed = true; // cancellation included
        }
        if (failed || !original_)
            originalUnreadable(doc);
    });
}

void DocModel::originalUnreadable(const Doc &doc)
{
    if (originalFailed_)
        return;
    // The flag has to go up before loadReal(), which returns at once for a listed original that
    // has not failed. It also makes a second report of the same failure do nothing.
    setOriginalFailed(true);
    setOriginal(std::nullopt);
    loadReal(doc, false);
}

void DocModel::loadReal(const Doc &doc, bool again)
{
    // Only issued and cancelled documents have a received PDF to show; a draft stops here without
    // an error.
    if (doc.status != u"issued" && doc.status != u"cancelled")
        return;
    if (originalListed(doc) && !originalFailed_)
        return; // the page shows the original file instead
    // The key tells when a new PDF is due: going from "issued|" to "cancelled|" loads again, while
    // a reread that changes neither part does not.
    const QString key = doc.status + u'|' + doc.rare().businessOriginalAt;
    if (realFor == key && !again)
        return;
    // Remembered when the load starts, not when it succeeds. A failed load is therefore not
    // repeated by each later call with the same key; that takes `again`.
    realFor = key;
    setRealError(std::nullopt);
    // real keeps an earlier PDF until the new one arrives.
    tasks.start([this]() -> Task<void> {
        const QString id = id_;
        DocsApi &api = apiOf<DocsApi>(app);
        try {
            auto quiet = Quiet::active.withValue(true, [&api, id] { return api.viewPdf(id); });
            QByteArray bytes = co_await std::move(quiet);
            setReal(std::move(bytes));
        } catch (const CancelledError &) {
        } catch (const ApiException &e) {
            if (!real_)
                setRealError(userMessage(e));
        } catch (...) {
            if (!real_)
                setRealError(userMessage(std::current_exception()).value_or(GENERIC_FAILURE));
        }
    });
}

void DocModel::retryPdf(const Doc &doc)
{
    // While the original has not failed, the retry is for that file. After that it goes to the
    // received PDF, with `again` set to get past the remembered key.
    if (originalListed(doc) && !originalFailed_) {
        originalAsked = true;
        startOriginal(doc);
        return;
    }
    loadReal(doc, true);
}

void DocModel::realUnreadable()
{
    if (!real_)
        return;
    // realFor keeps its key, so an ordinary loadReal() does not fetch the same bytes again; the
    // retry does.
    setReal(std::nullopt);
    setRealError(QStringLiteral("לא הצלחנו להציג את ה-PDF של המסמך."));
}

void DocModel::act(std::optional<QString> label, bool grave, Block block)
{
    if (busy_)
        return;
    // Raised here, before the task is started, so that a second click finds the flag already up.
    setBusy(true);
    tasks.start("job", [this, label, grave, block]() { return runAction(label, grave, block); });
}

// Ends in one of three ways. Success toasts the block's text, else the label, else nothing, and
// reads again. Failure toasts its message and reads again, since the server may have changed the
// document all the same. Cancellation does neither. No exception leaves the function, so all three
// reach the line that lowers the busy flag.
Task<void> DocModel::runAction(std::optional<QString> label, bool grave, Block block)
{
    std::optional<QString> failure;
    bool done = false;
    try {
        std::optional<QString> text;
        // The action's writes are the page's own: it reads again below, once.
        if (grave) {
            auto running = ApiChange::writtenBy(this, [this, &block] { return app.grave(block); });
            text = co_await std::move(running);
        } else {
            auto running = ApiChange::writtenBy(this, [&block] { return block(); });
            text = co_await std::move(running);
        }
        // A block can run to its end although it was cancelled meanwhile; it then counts as
        // cancelled, with no toast or read.
        done = !Async::isCancelled();
        if (done && !text)
            text = label;
        if (done && text)
            app.toast(*text);
    } catch (const ApiException &e) {
        if (!Async::isCancelled())
            failure = userMessage(e);
    } catch (const CancelledError &) {
    } catch (...) {
        if (!Async::isCancelled())
            failure = GENERIC_FAILURE;
    }
    if (done) {
        // The read is a task of its own, so the busy flag drops without waiting for it.
        load();
    } else if (failure) {
        app.toast(*failure);
        load();
    }
    setBusy(false);
}

void DocModel::allocate(const QString &id)
{
    // Taken before the request, to tell a send made earlier from one that came with the
    // allocation.
    const qint64 asked = app.nowMs();
    DocsApi *api = &apiOf<DocsApi>(app);
    act(std::nullopt, true, [this, api, id, asked]() -> Task<std::optional<QString>> {
        auto asking = api->allocate(id);
        const Doc doc = co_await std::move(asking);
        const std::optional<qint64> sent = sentAtMs(doc);
        // The second of slack makes up for the fractions sentAtMs() drops. Asked at 10,700 ms and
        // sent at 10,900, the send reads as 10,000, which is not below 9,700, so it counts as new.
        // A send at 8,000 is older, and the client holds a document without the number.
        if (doc.status == u"issued" && doc.allocationNumber && !isBlank(*doc.allocationNumber) && sent
            && *sent < asked - 1000) {
            setAllocResend(true); // the page offers to send it again instead of a toast
            co_return std::nullopt;
        }
        co_return QStringLiteral("התקבל מספר הקצאה");
    });
}

void DocModel::cancelJob()
{
    tasks.cancel("job");
}

void DocModel::sent(const Delivery &delivery)
{
    // A delivery the server told of is already here when the page read the document
    // again on the send's change before the sheet's own read came back.
    if (!detail_ || detail_->deliveries.contains(delivery))
        return;
    // Changed on a copy, so that setDetail() can compare it with the old record and signal.
    DocDetail changed = *detail_;
    changed.deliveries.append(delivery);
    // Starts from the state already there to keep its count of sendings: after two, this one makes
    // three. The reason and time of an earlier failure are cleared, as they do not belong to the
    // new delivery.
    DeliveryState state = changed.doc.delivery ? *changed.doc.delivery : DeliveryState();
    state.state = delivery.status;
    state.channel = delivery.channel;
    state.recipient = delivery.recipient;
    state.at = delivery.at;
    state.sentAt = delivery.at;
    state.reason.clear();
    state.failedAt.clear();
    ++state.sendings;
    changed.doc.delivery = state;
    setDetail(std::move(changed));
}

void DocModel::loadVoidPdf(const Doc &doc)
{
    tasks.start("void", [this, doc]() { return fetchVoid(doc); });
}

void DocModel::cancelVoidPdf()
{
    tasks.cancel("void");
}

// One signal covers both the copy and its error, so it is sent directly rather than through a
// setter: at the start, once the old error is gone, and at the end. A cancelled load sends no
// second signal.
Task<void> DocModel::fetchVoid(Doc doc)
{
    voidPdfError_.reset();
    Q_EMIT voidPdfChanged();
    std::optional<QByteArray> bytes;
    std::optional<QString> failure;
    try {
        auto fetching = apiOf<DocsApi>(app).documentPdf(doc, false);
        DocPdf pdf = co_await std::move(fetching);
        bytes = pdf.bytes;
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        // A cancelled load may also surface as some other exception; it must not leave an error
        // behind.
        if (Async::isCancelled())
            co_return;
        failure = userMessage(std::current_exception());
    }
    // New bytes replace the copy. A failure with a copy in hand changes nothing, and only a
    // failure with none sets the error.
    if (bytes)
        voidPdf_ = std::move(bytes);
    else if (!voidPdf_)
        voidPdfError_ = failure.value_or(GENERIC_FAILURE);
    Q_EMIT voidPdfChanged();
}

void DocModel::download(const Doc &doc, std::function<void(const QByteArray &, const QString &)> save)
{
    DocsApi *api = &apiOf<DocsApi>(app);
    act(std::nullopt, false, [api, doc, save]() -> Task<std::optional<QString>> {
        auto fetching = api->documentPdf(doc, false);
        const DocPdf pdf = co_await std::move(fetching);
        // With no `save` given, the PDF is read and dropped. There is no text or label here, so a
        // good download shows no toast.
        if (save)
            save(pdf.bytes, pdf.name);
        co_return std::nullopt;
    });
}

void DocModel::donationReport(const QString &id, bool anonymous)
{
    DocsApi *api = &apiOf<DocsApi>(app);
    act(std::nullopt, true, [api, id, anonymous]() -> Task<std::optional<QString>> {
        auto reporting = api->donationReport(id, anonymous);
        const Doc doc = co_await std::move(reporting);
        // An answer without an exception does not yet mean the report went through; the donation's
        // state in the returned document decides the wording.
        if (doc.rare().donation && doc.rare().donation->state == u"reported")
            co_return QStringLiteral("התרומה דווחה לרשות המיסים");
        co_return QStringLiteral("התרומה עוד לא דווחה");
    });
}

void DocModel::draft(const JObj &body, const QString &toast)
{
    DocsApi *api = &apiOf<DocsApi>(app);
    act(std::nullopt, false, [this, api, body, toast]() -> Task<std::optional<QString>> {
        auto creating = api->createDocument(body);
        const QString id = co_await std::move(creating);
        // Sent from inside the block, so the page hears of the draft before the toast appears and
        // the busy flag drops.
        if (!Async::isCancelled())
            Q_EMIT draftMade(id);
        co_return toast;
    });
}

void DocModel::copyDoc(const DocDetail &detail)
{
    // This and the next two differ only in the function that builds the body. The body is made at
    // the call, from the detail passed in and the business as it is now.
    draft(duplicateDraft(detail, BusinessStore::of(app).business()),
          QStringLiteral("עותק של ") + named(detail.doc) + QStringLiteral(": טיוטה חדשה"));
}

void DocModel::creditDoc(const DocDetail &detail)
{
    draft(creditDraft(detail, BusinessStore::of(app).business()),
          QStringLiteral("חשבונית זיכוי ל") + named(detail.doc) + QStringLiteral(". בדקו והפיקו כדי לבטל"));
}

void DocModel::receiptDoc(const DocDetail &detail)
{
    draft(followDraft(detail, QStringLiteral("receipt"), BusinessStore::of(app).business()),
          QStringLiteral("קבלה מתוך ") + named(detail.doc));
}

void DocModel::invoiceFromQuote(const Doc &doc)
{
    // Used when the catalog is not loaded or does not know the type.
    QString typeName = QStringLiteral("חשבונית מס");
    if (BusinessStore::of(app).catalog()) {
        if (const auto type = BusinessStore::of(app).catalog()->type(u"tax_invoice"))
            typeName = type->name;
    }
    DocsApi *api = &apiOf<DocsApi>(app);
    const std::optional<Business> biz = BusinessStore::of(app).business();
    const QString id = doc.id;
    act(std::nullopt, false, [this, api, biz, id, typeName]() -> Task<std::optional<QString>> {
        // Read again because lines may have been invoiced since the page was drawn. If no line is
        // free, the action ends with a toast and makes no draft.
        auto reading = api->document(id);
        const DocDetail fresh = co_await std::move(reading);
        const QList<Line> free = DocRules::freeLines(fresh.lines);
        if (free.isEmpty())
            co_return QStringLiteral("על כל השורות בהצעה כבר יצאה חשבונית");
        const JObj body = DocRules::invoiceLinesDraft(fresh.doc, free, QStringLiteral("tax_invoice"), typeName, biz);
        auto creating = api->createDocument(body);
        const QString made = co_await std::move(creating);
        if (!Async::isCancelled())
            Q_EMIT draftMade(made);
        co_return DocRules::invoiceLinesToast(fresh.doc, free.size(), typeName);
    });
}

void DocModel::monthly(const Doc &doc, const QList<OpenNote> &notes)
{
    // An empty pick returns before act(), so neither the busy flag nor a read is set off.
    const QList<OpenNote> sorted = DocRules::notesInOrder(notes);
    if (sorted.isEmpty())
        return;
    // The draft takes its client and details from the first note. When that is
    // another document, its summary comes from the remembered lists, which a
    // large business keeps long: they are searched in the thread pool.
    DocsApi *api = &apiOf<DocsApi>(app);
    const std::optional<Business> biz = BusinessStore::of(app).business();
    const QString firstId = sorted.first().id;
    act(std::nullopt, false, [this, api, biz, doc, notes, firstId]() -> Task<std::optional<QString>> {
        // The page's own document stands in when the first note's summary cannot be recalled, so
        // the draft is still made.
        Doc base = doc;
        if (firstId != doc.id) {
            auto recalling = api->recalledDocSummary(firstId);
            const std::optional<Doc> recalled = co_await std::move(recalling);
            if (recalled)
                base = *recalled;
        }
        const std::optional<JObj> body = DocRules::monthlyDraft(base, notes, biz);
        // No body means no draft and no toast, yet the action counts as done and the page reads
        // again.
        if (!body)
            co_return std::nullopt;
        auto creating = api->createDocument(*body);
        const QString id = co_await std::move(creating);
        if (!Async::isCancelled())
            Q_EMIT draftMade(id);
        co_return DocRules::monthlyToast(notes.size());
    });
}

void DocModel::setDetail(std::optional<DocDetail> value)
{
    // A read that brings back an equal record causes no signal, so following other screens'
    // changes does not by itself redraw the page.
    assignChanged(*this, detail_, std::move(value), &DocModel::detailChanged);
}

void DocModel::setAllocResend(bool value)
{
    assignChanged(*this, allocResend_, value, &DocModel::allocResendChanged);
}

void DocModel::setAttention(std::optional<Attention> value)
{
    assignChanged(*this, attention_, std::move(value), &DocModel::attentionChanged);
}

void DocModel::setBaseLeft(std::optional<Doc> value)
{
    assignChanged(*this, baseLeft_, std::move(value), &DocModel::baseLeftChanged);
}

void DocModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &DocModel::errorChanged);
}

void DocModel::setBusy(bool value)
{
    // Raised only in act() and lowered only at the end of runAction().
    assignChanged(*this, busy_, value, &DocModel::busyChanged);
}

void DocModel::setLoaded(bool value)
{
    // Set after the first good read and never lowered, so a later failed read leaves the page
    // loaded.
    assignChanged(*this, loaded_, value, &DocModel::loadedChanged);
}

void DocModel::setOriginal(std::optional<QByteArray> value)
{
    assignChanged(*this, original_, std::move(value), &DocModel::originalChanged);
}

void DocModel::setOriginalFailed(bool value)
{
    // The only caller passes true: once an original has failed, the model stays with the received
    // PDF.
    assignChanged(*this, originalFailed_, value, &DocModel::originalFailedChanged);
}

void DocModel::setReal(std::optional<QByteArray> value)
{
    assignChanged(*this, real_, std::move(value), &DocModel::realChanged);
}

void DocModel::setRealError(std::optional<QString> value)
{
    // Cleared at the start of each received PDF load, so an old message does not stand beside a
    // new attempt.
    assignChanged(*this, realError_, std::move(value), &DocModel::realErrorChanged);
}
