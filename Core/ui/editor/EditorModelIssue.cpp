// The editor's issue: the credit note's reason and base, the issue date's limits,
// what stops the issue, the recipients, the issue itself with its outcomes, and the
// next number and the exchange rate it is issued at.

#include "Core/ui/editor/EditorModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/Quiet.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BusinessRecords.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"

#include <algorithm>

namespace {

// The pauses between the reads of a draft whose issue lost its answer, while the
// server does not answer them either: soon at first, then no more often than this.
constexpr Clock::Duration REREAD_FIRST{2000};
// The doubling pause is cut here: starting from 2000 it goes 4000, 8000, 16000, and then stays at
// 30000 where doubling would give 32000.
constexpr Clock::Duration REREAD_LONGEST{30000};

// The ready-made number text wins over the bare number. With neither, the word for a draft stands
// in, so the result is never empty for lack of a number.
QString numberTextOf(const Doc &doc)
{
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return QStringLiteral("טיוטה");
}

// Thrown by issueOnce as the error's message. issueBlock shows the same sentence from a literal of
// its own, so a change of wording has to be made in both.
const QString DEV_EMPTY_TEXT = QStringLiteral(
    "מצב בדיקה ״משתמש בלי לקוחות״: כאן לא מפיקים מסמך אמיתי. כדי להפיק, מכבים את המצב בהגדרות.");
const QString ISSUE_FAILED = QStringLiteral("ההפקה נכשלה");

// The issued line of a document whose number is not known yet: its type name and
// "הופקה" ("הופק" for a proforma).
QString issuedWithoutNumber(const std::optional<DocDetail> &draft)
{
    // Without a draft or a type name there is nothing to put before the verb, so a general "the
    // document was issued" line is used.
    if (!draft || isBlank(draft->doc.typeName))
        return QStringLiteral("המסמך הופק");
    return draft->doc.typeName + (draft->doc.type == u"proforma" ? QStringLiteral(" הופק") : QStringLiteral(" הופקה"));
}

// One sending of the issue request: the body is read from the model each time, so
// a run after a prompt sends the values as they are then.
Task<DocsApi::Issued> issueOnce(EditorModel *m, LocalDate date, bool cancelFlag)
{
    DocsApi &a = apiOf<DocsApi>(m->app());
    // Refused before a request is built. Because it is thrown as an ApiException, issueFailed
    // handles it like a server's refusal, and its code is in none of the lists there that lead to
    // a re-read.
    if (a.core().devEmpty())
        throw ApiException(409, QStringLiteral("dev_empty"), DEV_EMPTY_TEXT);
    // The date and the cancel flag come in as arguments and stay fixed for the whole issue; the
    // other values are read from the model here. noAllocation is either true or not set, never
    // false.
    const JObj body = obj({
        {"issueDate", date.toString()},
        {"allocateLater", m->numberingPart().allocLater()},
        {"sendEmail", m->mailPart().sendEmail()},
        {"emailTo", m->mailPart().emailRecipients().trimmed()},
        {"attachPdf", m->mailPart().attachPdf()},
        {"cancelOriginal", cancelFlag},
        {"earlierDate", m->earlierOn()},
        {"noAllocation", m->numberingPart().noAllocation() ? std::optional<bool>(true) : std::nullopt},
    });
    auto call = issueDocument(a, m->docId(), body);
    DocsApi::Issued issued = co_await std::move(call);
    co_return issued;
}

// Whether the document reads cancelled; nothing when it could not be read.
Task<std::optional<bool>> readsCancelled(DocsApi *a, QString id)
{
    try {
        auto reading = a->document(id);
        const DocDetail d = co_await std::move(reading);
        co_return d.doc.status == u"cancelled";
    } catch (const CancelledError &) {
        // A cancelled task has to stop. Turned into "not known", it would let cancelBase go on and
        // send its request.
        throw;
    } catch (...) {
        co_return std::nullopt; // the caller says that it is not known
    }
}

// These two lines are shared by issueSteps and cancelBase, so the user reads the same words
// whichever way the original was cancelled. {0} takes the reason.
const QString BASE_CANCELLED = QStringLiteral("המסמך המקורי סומן כמבוטל");
const QString BASE_NOT_CANCELLED = QStringLiteral("המסמך המקורי לא סומן כמבוטל: {0}");

Task<void> warmQuietly(DocsApi *a, QString id)
{
    try {
        // The request is started inside the callable, so that it begins while Quiet::active is
        // true.
        auto warming = Quiet::active.withValue(true, [a, id] { return a->warmIssuedPdf(id); });
        co_await std::move(warming);
    } catch (...) {
        // the PDF is only made ready ahead; nobody waits for it
    }
}

} // namespace

// Sets the starting value of the "cancel the original" choice. It concerns only a credit invoice
// based on another document; for other documents the choice is left as it was.
Task<void> EditorModel::cancelOriginalDefault()
{
    auto self = shared_from_this();
    if (!detail_)
        co_return;
    // A copy, because detail_ can be replaced while the base is being read.
    const Doc doc = detail_->doc;
    if (!doc.rare().basedOnId || doc.type != u"credit_invoice")
        co_return;
    // With two or more credited documents the choice is turned on without comparing totals; the
    // single base read below could not stand for all of them.
    if (doc.rare().creditOf.size() >= 2) {
        setCancelOriginal(true);
        co_return;
    }
    DocDetail base;
    try {
        auto reading = api().document(*doc.rare().basedOnId);
        base = co_await std::move(reading);
    } catch (...) {
        // A base that could not be read decides nothing: the choice keeps the value it had.
        co_return;
    }
    setCancelOriginal(creditCoversBase(doc.total, base.doc.total));
}

QString EditorModel::creditBaseText(const LocalDate &date) const
{
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide. The short methods below do the same.
    return ::creditBaseText(date, detail_ && detail_->doc.rare().creditOf.size() >= 2);
}

// ---- Issue date ----

IssueLimits EditorModel::limits() const
{
    // The free date functions work on this plain set of values rather than on the model. Before
    // the document is loaded it goes out with its defaults, and loaded is set only past that
    // check.
    IssueLimits l;
    if (!detail_)
        return l;
    l.loaded = true;
    l.minIssueDate = detail_->minIssueDate;
    l.booksLockedUntil = detail_->booksLockedUntil;
    l.earlierMinIssueDate = detail_->earlierMinIssueDate;
    l.creditBaseDate = detail_->creditBaseDate;
    l.canIssueEarlier = detail_->canIssueEarlier;
    l.severalCredited = detail_->doc.rare().creditOf.size() >= 2;
    return l;
}

bool EditorModel::canPickDate() const
{
    return ::canPickDate(limits(), israelToday());
}

std::optional<LocalDate> EditorModel::pickMin() const
{
    return ::pickMin(limits(), numberingPart_.earlierDate());
}

std::optional<QString> EditorModel::minIssueText() const
{
    return ::minIssueText(limits());
}

bool EditorModel::earlierOn() const
{
    // The user's choice is weighed against the document's limits. issueOnce sends this result, not
    // the raw choice.
    return ::earlierOn(limits(), numberingPart_.earlierDate());
}

std::optional<QString> EditorModel::dateBlocker() const
{
    // An error in the typed date comes before the reasons the limits give, but it counts only
    // while a date can be picked at all. Otherwise the stored date is judged.
    if (const auto &typing = numberingPart_.typingError(); typing && ::canPickDate(limits(), israelToday()))
        return typing;
    return ::dateBlocker(limits(), numberingPart_.issueDate(), numberingPart_.earlierDate(), israelToday());
}

void EditorModel::setEarlierDate(bool on)
{
    numberingPart_.setEarlierDate(on);
    const auto &day = numberingPart_.issueDate();
    // Turning the choice off brings the ordinary minimum back. With a minimum on the 10th, a date
    // on the 5th is cleared, while the 10th itself stays because the comparison is strict.
    if (!on && day && detail_ && detail_->minIssueDate && *day < *detail_->minIssueDate) {
        // The date is emptied, not moved to the minimum, so the user has to choose again;
        // issueSteps refuses to issue without a date.
        numberingPart_.setIssueDate(std::nullopt);
        scheduleSave(SAVE_DELAY_MS);
        saveScratch(true);
    }
}

// ---- Readiness and recipients ----

std::optional<EditorModel::IssueBlock> EditorModel::issueBlock() const
{
    // Pairs the reason with the key of the field it concerns. The key stays empty when the reason
    // belongs to no field.
    const auto block = [](QString text, const char *field = "") {
        return std::optional<IssueBlock>(IssueBlock{std::move(text), QString::fromLatin1(field)});
    };
    // The first check that fails gives the answer, so the order decides which reason the user sees
    // first. This one must stay on top, since detail_ is dereferenced further down.
    if (!detail_)
        return block(QStringLiteral("המסמך עדיין נטען"));
    const auto t = type();
    if (!t)
        return block(QStringLiteral("סוג המסמך אינו מוכר"));
    if (api().core().devEmpty())
        return block(QStringLiteral("מצב בדיקה ״משתמש בלי לקוחות״: כאן לא מפיקים מסמך אמיתי. כדי להפיק, מכבים את המצב בהגדרות."));
    // Row 0 is a real row, so an open row is found with >= 0; a negative value means that none is
    // open. The payments check below works the same way.
    if (linesPart_.editLine() >= 0)
        return block(QStringLiteral("יש שורה פתוחה לעריכה. לחצו ״עדכן״ או סגרו אותה"), "line");
    if (paymentsPart_.editPay() >= 0)
        return block(QStringLiteral("יש תשלום פתוח לעריכה. לחצו ״עדכן״ או סגרו אותו"), "pay");
    const Doc &doc = detail_->doc;
    if (t->hasLines && linesPart_.lines().isEmpty())
        return block(QStringLiteral("אין שורות במסמך"), "lines");
    if (t->hasPayments) {
        if (paymentsPart_.payments().isEmpty())
            return block(QStringLiteral("אין תשלומים במסמך"), "payments");
        // Only a type with both lines and payments compares the two sums. They must be equal: for
        // a total of 1170, both 1000 and 1200 paid stop the issue.
        if (t->hasLines && doc.paidTotal != doc.total)
            return block(QStringLiteral("סכום התשלומים אינו שווה לסכום המסמך"), "payments");
    }
    // When rcItemsTotal gives nothing, there is no sum to compare with and the check is skipped.
    if (const auto items = rcItemsTotal(); items && doc.paidTotal != *items)
        return block(QStringLiteral("סכום התשלומים אינו שווה לסכום הפריטים"), "payments");
    if (!doc.clientId)
        return block(QStringLiteral("לפני ההפקה בוחרים לקוח"), "client");
    if (const auto date = dateBlocker())
        return block(*date, "date");
    if (mailPart_.sendEmail()) {
        // Two tests are needed. Each typed part must be an address by itself, but an empty list
        // has no bad part, so the search for "@" in the recipients is what catches having no
        // recipient at all.
        const QStringList typed = mailSplit(mailPart_.emailTyped());
        const bool typedBad = std::any_of(typed.cbegin(), typed.cend(), [](const QString &p) { return !isEmailAddress(p); });
        if (!mailPart_.emailRecipients().contains(u'@') || typedBad)
            return block(QStringLiteral("כתובת המייל אינה תקינה"), "email");
    }
    // A foreign currency is issued at the rate the user gave, never at the fallback.
    if (totalsPart_.rateMissing())
        return block(I18n::t(QStringLiteral("יש להזין שער המרה")), "rate");
    return std::nullopt;
}

std::optional<QString> EditorModel::issueBlocker() const
{
    if (const std::optional<IssueBlock> b = issueBlock())
        return b->text;
    return std::nullopt;
}

// ---- Issuing ----

void EditorModel::runIssue()
{
    std::shared_ptr<EditorModel> self = shared_from_this(); // the issue outlives a page that goes
    app_.detached([self]() -> Task<void> {
        auto issuing = self->issue();
        const IssueOutcome outcome = co_await std::move(issuing);
        // It can be cleared only after issue() has ended: issueOnce sends the flag, and
        // issueFailed reads it to choose between two outcomes.
        self->numberingPart().setNoAllocation(false); // one attempt only, whatever came of it
        // Work that was cancelled reports no outcome.
        if (!Async::isCancelled())
            Q_EMIT self->issueEnded(outcome);
    });
}

Task<EditorModel::IssueOutcome> EditorModel::issue()
{
    auto self = shared_from_this();
    // A second call returns without touching issuing_, which belongs to the run already under way.
    if (issuing_)
        co_return IssueOutcome{IssueOutcome::Kind::Failed, QStringLiteral("ההפקה כבר בדרך"), false};
    if (practice_) {
        // A practice document is only checked; nothing is sent.
        if (auto blocker = issueBlocker())
            co_return IssueOutcome{IssueOutcome::Kind::Failed, *blocker, false};
        co_return IssueOutcome{IssueOutcome::Kind::PracticeChecked, QString(), false};
    }
    // Set before the first await, so that a second call made meanwhile is turned away. Each
    // co_return in issueSteps has to come after it is cleared; on the failure paths issueFailed
    // clears it.
    setIssuing(true);
    auto steps = issueSteps();
    IssueOutcome outcome = co_await std::move(steps);
    co_return outcome;
}

Task<EditorModel::IssueOutcome> EditorModel::issueSteps()
{
    // C++ does not allow co_await inside a catch block, so the exception is kept here and handled
    // after the block. cancelBase and the re-read loop do the same.
    std::exception_ptr failure;
    try {
        auto flushing = flush();
        co_await std::move(flushing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // No base is passed on, because the issue request has not been sent yet and there is
        // nothing to cancel for it.
        auto failing = issueFailed(failure, std::nullopt);
        IssueOutcome outcome = co_await std::move(failing);
        co_return outcome;
    }
    if (unsentState_) {
        auto sending = sendState();
        co_await std::move(sending);
    }
    // Checked here, after the awaits above, because the date and the document can change while
    // they run. The typing error is the message if there is one, otherwise the text for a missing
    // date.
    if (const auto &typing = numberingPart_.typingError(); !numberingPart_.issueDate() || !detail_ || typing) {
        setIssuing(false);
        co_return IssueOutcome{IssueOutcome::Kind::Failed, typing.value_or(EditorNumberingPart::noDateText()), false};
    }
    const LocalDate date = *numberingPart_.issueDate();
    // A copy taken before sending: the steps after the answer judge by the draft as it was issued,
    // whatever happens to detail_ meanwhile.
    const Doc draft = detail_->doc;
    const bool cancelFlag = draft.rare().basedOnId && draft.type == u"credit_invoice" && cancelOriginal_;

    DocsApi::Issued issued;
    try {
        // grave is given a callable, not a running task, so the sending can be started again. The
        // date and the flag are captured by value and stay the same in each run.
        auto sending = app_.grave([this, date, cancelFlag] { return issueOnce(this, date, cancelFlag); });
        issued = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto failing = issueFailed(failure, cancelFlag ? draft.rare().basedOnId : std::nullopt);
        IssueOutcome outcome = co_await std::move(failing);
        co_return outcome;
    }

    QString note; // translated
    const bool several = draft.rare().creditOf.size() >= 2;
    if (draft.rare().basedOnId && issued.doc.type == u"credit_invoice" && cancelFlag) {
        // When the answer already tells what became of the original, its word is used and no
        // further request is made. Otherwise the cancel is asked for separately below.
        if (issued.original) {
            if (several) {
                note = issued.original->cancelled
                           ? I18n::t(QStringLiteral("החשבוניות המקוריות סומנו כמבוטלות"))
                           : I18n::t(QStringLiteral("לא כל החשבוניות המקוריות סומנו כמבוטלות: {0}"),
                                     {issued.original->message});
            } else {
                note = issued.original->cancelled ? I18n::t(BASE_CANCELLED)
                                                  : I18n::t(BASE_NOT_CANCELLED, {issued.original->message});
            }
        } else {
            auto cancelling = cancelBase(*draft.rare().basedOnId, false);
            note = co_await std::move(cancelling);
        }
    }
    dropState();
    if (app_.me() && app_.me()->permissions.contains(QStringLiteral("documents.send"))) {
        // The detached work takes only the API pointer and the id, so it does not hold the model
        // while the PDF is made ready.
        DocsApi *a = &api();
        const QString id = issued.doc.id;
        app_.detached([a, id] { return warmQuietly(a, id); });
    }
    auto refreshing = BusinessStore::of(app_).refreshCatalog();
    co_await std::move(refreshing);

    // Each part is translated whole and the parts joined after: a line put together
    // first would reach the tables as one text that no entry holds.
    QString text = I18n::t(issuedText(issued.doc.type, issued.doc.typeName, numberTextOf(issued.doc)));
    // Only the last nine characters are shown: 1234567890123 appears as 567890123. A shorter
    // number is shown whole.
    if (issued.doc.allocationNumber)
        text += QStringLiteral(" · ") + I18n::t(QStringLiteral("מספר הקצאה {0}"), {issued.doc.allocationNumber->right(9)});
    if (!note.isEmpty())
        text += QStringLiteral(" · ") + note;
    if (issued.email && !isBlank(issued.email->message))
        text += QStringLiteral(" · ") + I18n::t(issued.email->message);
    setIssuing(false);
    co_return IssueOutcome{IssueOutcome::Kind::Issued, text, false};
}

// Cancels the credited document and returns a translated line about the result. Failures become
// words in that line; only a cancelled task is thrown on, apart from errors outside the request
// itself.
Task<QString> EditorModel::cancelBase(QString base, bool readFirst)
{
    auto self = shared_from_this();
    DocsApi *a = &api();
    const QString credit = docId_;
    if (readFirst) {
        auto reading = readsCancelled(a, base);
        const std::optional<bool> cancelled = co_await std::move(reading);
        // A base that could not be read counts as not cancelled, so the cancel request is still
        // sent.
        if (cancelled.value_or(false))
            co_return I18n::t(BASE_CANCELLED);
    }
    std::exception_ptr failure;
    try {
        auto cancelling = app_.grave([a, base, credit] { return a->cancel(base, credit); });
        co_await std::move(cancelling);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return I18n::t(BASE_CANCELLED);
    // A clear refusal is reported with its reason. Only an unknown outcome goes on to read the
    // document again.
    if (!outcomeUnknown(failure))
        co_return I18n::t(BASE_NOT_CANCELLED, {userMessage(failure).value_or(GENERIC_FAILURE)});
    // The answer was lost: the document tells whether the cancel was made.
    auto reading = readsCancelled(a, base);
    const std::optional<bool> cancelled = co_await std::move(reading);
    if (!cancelled)
        co_return I18n::t(QStringLiteral("לא ידוע אם המסמך המקורי סומן כמבוטל. דף המסמך בודק שוב."));
    // The re-read shows only that the base is not cancelled, not why, so the general failure text
    // fills the reason.
    co_return *cancelled ? I18n::t(BASE_CANCELLED) : I18n::t(BASE_NOT_CANCELLED, {GENERIC_FAILURE});
}

// Sorts a failure into an outcome. It first finds out whether the document may have been issued in
// spite of the error, and only then treats it as a failure. cancelledBase is set only when the
// original was to be cancelled too.
Task<EditorModel::IssueOutcome> EditorModel::issueFailed(std::exception_ptr failure, std::optional<QString> cancelledBase)
{
    std::optional<ApiException> error;
    bool undecodable = false; // a 2xx answer that did not read as an issue answer
    try {
        std::rethrow_exception(failure);
    } catch (const ApiCore::MissingInResponse &) {
        undecodable = true;
    } catch (const ApiException &e) {
        error = e;
        // With the same code, a status of 200 means an answer arrived but could not be read, so
        // the issue may have been made; a status of 502 does not count as that.
        undecodable = e.code == u"bad_server" && e.status >= 200 && e.status < 300;
    } catch (...) {
        // not a server error: the issue failed on this side
    }
    static const QStringList LOST = {QStringLiteral("timeout"), QStringLiteral("network"), ErrorCode::OUTCOME_UNKNOWN};
    // The codes of LOST and two more. Those two also call for a re-read, but they are answers from
    // the server, so they do not count as lost and their own message can still be shown.
    static const QStringList MAYBE_ISSUED = {QStringLiteral("timeout"), QStringLiteral("network"),
                                             ErrorCode::OUTCOME_UNKNOWN, QStringLiteral("not_draft"),
                                             QStringLiteral("document_frozen")};
    // The issue's answer was lost on the way: whether it was made is not known.
    const bool lost = error && LOST.contains(error->code);
    std::optional<DocDetail> reread;
    if (undecodable || (error && MAYBE_ISSUED.contains(error->code))) {
        // The re-read tells whether the draft was issued after all. The screen says it
        // is checking, so it goes on reading while the server does not answer (a server
        // that hangs loses the re-read's answer too) until the server says, or the work
        // ends with the session.
        if (lost)
            setIssueChecking(userMessage(*error, ISSUE_FAILED));
        // The loop ends on a successful read, on a failure that is not transient, or on
        // cancellation. In the last two cases reread stays empty and nothing is taken as issued.
        for (Clock::Duration pause = REREAD_FIRST;; pause = std::min(pause * 2, REREAD_LONGEST)) {
            std::exception_ptr readFailure;
            try {
                auto reading = api().document(docId_);
                DocDetail d = co_await std::move(reading);
                reread = d;
            } catch (...) {
                readFailure = std::current_exception();
            }
            if (!readFailure || !transientFailure(readFailure) || Async::isCancelled())
                break;
            bool cancelled = false;
            try {
                auto waiting = Async::sleep(pause);
                co_await std::move(waiting);
            } catch (const CancelledError &) {
                cancelled = true;
            }
            if (cancelled)
                break;
        }
        // Any status other than draft means that the issue went through, so the error is dropped
        // and the outcome is a success.
        if (reread && reread->doc.status != u"draft") {
            dropState();
            announceIssued();
            const Doc doc = reread->doc;
            QString text = issuedText(doc.type, doc.typeName, numberTextOf(doc));
            // Issued all the same: the credit note still cancels what it credits.
            if (cancelledBase && doc.type == u"credit_invoice") {
                // The lost request already carried the wish to cancel the original, so the base is
                // read first and a cancel is sent only if it is still needed.
                auto cancelling = cancelBase(*cancelledBase, true);
                const QString note = co_await std::move(cancelling);
                text += QStringLiteral(" · ") + note;
            }
            setIssuing(false);
            // A document still in the "issuing" status exists, but its allocation is open, so it
            // gets the same outcome as the allocation errors below.
            const auto kind = doc.status == u"issuing" ? IssueOutcome::Kind::IssuedAllocationOpen
                                                       : IssueOutcome::Kind::Issued;
            co_return IssueOutcome{kind, text, false};
        }
    }
    setIssuing(false);
    // There is no server message fit to show here: the error arose on this side, or the answer
    // could not be read.
    if (!error || undecodable)
        co_return IssueOutcome{IssueOutcome::Kind::Failed, ISSUE_FAILED, false};
    static const QStringList ALLOCATION = {
        QStringLiteral("allocation_held"),     QStringLiteral("allocation_failed"),
        QStringLiteral("allocation_busy"),     QStringLiteral("allocation_rejected"),
        QStringLiteral("allocation_invalid"),  QStringLiteral("allocation_decided"),
        QStringLiteral("allocation_incomplete"),
    };
    // These codes arrive as errors, yet the document counts as issued with its allocation open.
    // They must be caught before the plain failures below.
    if (ALLOCATION.contains(error->code)) {
        announceIssued();
        // Issued all the same: without the server's words, the issued line of the draft's type.
        co_return IssueOutcome{IssueOutcome::Kind::IssuedAllocationOpen, userMessage(*error, issuedWithoutNumber(detail_)),
                               false};
    }
    // Read back still a draft, a lost answer was an issue not made.
    const QString told = lost && reread ? ISSUE_FAILED : userMessage(*error, ISSUE_FAILED);
    // The only outcome whose last field is true, which sets a missing consent apart from other
    // failures.
    if (error->code == u"ita_consent_missing")
        co_return IssueOutcome{IssueOutcome::Kind::Failed, told, true};
    if (error->code == u"client_tax_id_required") {
        // With noAllocation already on, the same refusal ends as a plain failure. Returning NoVat
        // again would repeat an outcome that the last attempt has already answered.
        if (numberingPart_.noAllocation())
            co_return IssueOutcome{IssueOutcome::Kind::Failed, told, false};
        co_return IssueOutcome{IssueOutcome::Kind::NoVat, told, false};
    }
    co_return IssueOutcome{IssueOutcome::Kind::Failed, told, false};
}

// ---- Payments ----

Task<void> EditorModel::loadNextNumber(QString typeKey)
{
    auto self = shared_from_this();
    if (practice_)
        co_return;
    // Cleared before asking, so the number of the previous type is not shown while the answer is
    // on its way.
    numberingPart_.setNextNumber(std::nullopt);
    std::optional<NextNumber> answer;
    try {
        auto asking = api().nextNumber(typeKey, docId_);
        NextNumber n = co_await std::move(asking);
        answer = n;
    } catch (...) {
        // no answer: no number shown, the limits stay
    }
    numberingPart_.setNextNumber(answer && !isBlank(answer->text) ? std::optional<QString>(answer->text) : std::nullopt);
    // The type can change during the await. Limits that were asked for one type must not be
    // written onto a document that now has another.
    if (answer && detail_ && detail_->doc.type == typeKey) {
        const DocDetail &d = *detail_;
        // The detail is set again only when at least one of the five limits differs, so an
        // unchanged answer causes no update.
        if (d.minIssueDate != answer->minIssueDate || d.booksLockedUntil != answer->booksLockedUntil
            || d.canIssueEarlier != answer->canIssueEarlier || d.earlierMinIssueDate != answer->earlierMinIssueDate
            || d.creditBaseDate != answer->creditBaseDate) {
            // The whole record is copied and only the limits replaced, so the other fields keep
            // the values they have now, after the await.
            DocDetail fresh = d;
            fresh.minIssueDate = answer->minIssueDate;
            fresh.booksLockedUntil = answer->booksLockedUntil;
            fresh.canIssueEarlier = answer->canIssueEarlier;
            fresh.earlierMinIssueDate = answer->earlierMinIssueDate;
            fresh.creditBaseDate = answer->creditBaseDate;
            setDetail(fresh);
        }
    }
    numberingPart_.setFirstNumber(answer && answer->canSet ? answer : std::nullopt);
}

void EditorModel::loadRate()
{
    // The old rate goes first, so it never stands beside a newly chosen currency. ILS needs no
    // rate and stays without one.
    totalsPart_.setRateInfo(std::nullopt);
    const QString code = totalsPart_.currency();
    if (code == u"ILS")
        return;
    // A weak pointer lets the model go before the work starts. Once locked, self keeps it alive
    // through the await, which rateTask relies on since it takes no hold of its own.
    std::weak_ptr<EditorModel> weak = weak_from_this();
    app_.detached([weak, code]() -> Task<void> {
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
        // No text means the request was cancelled, and then the rate info is left alone instead of
        // showing an error.
        const auto text = userMessage(std::current_exception());
        if (!text)
            co_return; // cancelled
        info.error = text;
    }
    // If the user moved from USD to EUR while the USD rate was being asked for, that late answer,
    // or its error, is dropped.
    if (totalsPart_.currency() == code)
        totalsPart_.setRateInfo(info);
}

// ---- Preview ----
