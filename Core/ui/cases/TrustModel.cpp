#include "Core/ui/cases/TrustModel.h"

#include "Core/ui/business/BusinessStore.h"

#include "Core/LocalFile.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/TrustCalls.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseAgreement.h"
#include "Core/ui/reports/ReportsLogic.h"

#include <QPointer>

#include <functional>
#include <utility>

namespace {

// How a sheet's client-money write ended: true when it went through, else the
// failure's text (none for a cancellation), and whether it may have been made
// all the same (its answer lost).
using TrustEnd = std::function<void(bool made, const std::optional<QString> &text, bool unknown)>;

// One client-money write: the call, its toast and the caller's answer, then the
// sheet's own ending. It runs on the app's scope, so a sheet closed meanwhile
// still gets its toast and answer; once another business has opened (the sheet
// gone with the office's page), its end is told there by nothing.
Task<void> trustWrite(AppModel *model, std::function<Task<CaseReply>()> call,
                      std::function<QString(const CaseReply &)> toastOf, std::function<void(const CaseReply &)> onDone,
                      TrustEnd finish)
{
    const std::optional<QString> business = BusinessStore::of(*model).openBusinessId();
    try {
        auto writing = call();
        const CaseReply reply = co_await std::move(writing);
        if (BusinessStore::of(*model).openBusinessId() != business)
            co_return;
        model->toast(toastOf(reply));
        if (onDone)
            onDone(reply);
        finish(true, std::nullopt, false);
    } catch (...) {
        if (BusinessStore::of(*model).openBusinessId() != business)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        finish(false, userMessage(failure), outcomeUnknown(failure));
    }
}

} // namespace

TrustModel::TrustModel(AppModel &app, LegalCase x, bool deposit, QString kind0) : CaseSheetModel(app, std::move(x))
{
    f.deposit = deposit;
    f.kind0 = std::move(kind0);
    f.date = israelToday();
}

void TrustModel::setForm(TrustForm value)
{
    const bool same = value.kind == f.kind && value.purpose == f.purpose && value.amount == f.amount
                      && value.date == f.date && value.party == f.party && value.ref == f.ref && value.offAmt == f.offAmt
                      && value.notify == f.notify && value.agreement == f.agreement;
    if (same)
        return;
    f = std::move(value);
    Q_EMIT changed();
}

bool TrustModel::checked() const
{
    return app.lawyersChecked();
}

void TrustModel::prefill(const QString &kind, const QString &purpose, const QString &amount, const QString &party)
{
    if (!f.kind.isEmpty())
        return;
    TrustForm next = f;
    next.kind = kind;
    next.purpose = purpose;
    next.amount = amount;
    next.party = party;
    setForm(std::move(next));
}

void TrustModel::pickKind(const QString &kind)
{
    TrustForm next = f;
    next.kind = kind;
    next.offAmt.reset();
    setForm(std::move(next));
}

void TrustModel::save(std::function<void(const CaseReply &)> onDone)
{
    if (busy_)
        return;
    if (const auto problem = trustCheck(x, f, checked())) {
        fail(*problem);
        return;
    }
    // While a movement whose answer was lost may have been made, the case is
    // read first, and only a movement it lacks is sent.
    sendOrCheck([this, onDone = std::move(onDone)] { send(onDone); });
}

void TrustModel::send(std::function<void(const CaseReply &)> onDone)
{
    // A retry of these values carries the key of the last attempt (the transport's).
    const JObj body = trustBody(x, f, checked());
    const QString caseId = x.id;
    const Decimal amount = trustCur(f) == u"offset" ? trustOffAmount(x, f, checked())
                                                    : Decimal::strict(body.text("amount")).value_or(Decimal());
    QStringList before;
    for (const CaseMove &mv : x.moves)
        before.append(mv.id);
    // The movement in the case read after its answer was lost, with the drafts an
    // offset opened, oldest first as an answer names them.
    MadeIn made = [body, amount, before](const CaseReply &read) -> std::optional<CaseReply> {
        const QList<CaseMove> moves = trustMadeBy(before, body, amount, *read.lcase);
        if (moves.isEmpty())
            return std::nullopt;
        CaseReply reply = read;
        for (const CaseMove &mv : moves)
            if (!mv.docId.isEmpty())
                reply.docs.append(mv.docId);
        return reply;
    };
    AppModel *model = &app;
    // The sheet's own ending, while it is there: a success clears its line; a lost
    // answer keeps it busy while the case is read again.
    const TrustEnd finish = [self = QPointer<TrustModel>(this), made, onDone](bool ok, const std::optional<QString> &text,
                                                                            bool unknown) {
        if (!self)
            return;
        if (ok)
            self->succeeded();
        else if (unknown)
            self->lostAnswer(text, made, onDone, trustToast);
        else
            self->finish(text);
    };
    // The write announces its change itself: the lists that show trust reload.
    model->detached([model, body, caseId, onDone = std::move(onDone), finish]() {
        return trustWrite(
            model, [model, caseId, body] { return apiOf<CasesApi>(*model).caseTrust(caseId, body); }, trustToast, onDone,
            finish);
    });
}

void TrustModel::attach(QByteArray bytes, QString name, std::function<void(const CaseReply &)> onCase)
{
    if (bytes.size() > AGREEMENT_LIMIT) {
        refused(LocalFile::Failure::tooLarge);
        return;
    }
    setBusy(true);
    QPointer<TrustModel> self(this);
    attachAgreement(app, x.id, std::move(bytes), std::move(name),
                    {std::move(onCase),
                     [self](const CaseFile &file) {
                         if (!self)
                             return;
                         TrustForm next = self->f;
                         next.agreement = file;
                         self->setForm(std::move(next));
                     },
                     [self](const LegalCase &fresh) {
                         if (self)
                             self->x = fresh;
                     },
                     [self](std::optional<QString> text) {
                         if (self)
                             self->finish(text);
                     }});
}

TrustLineModel::TrustLineModel(AppModel &app, LegalCase x, CaseMove m)
    : CaseSheetModel(app, std::move(x)), m(std::move(m))
{
}

bool TrustLineModel::canUndo() const
{
    return trustCanUndo(m, x, app.hasPermission(QStringLiteral("documents.draft")));
}

void TrustLineModel::setWhy(const QString &value)
{
    if (value == why_)
        return;
    why_ = value;
    Q_EMIT changed();
}

void TrustLineModel::reverse(std::function<void(const CaseReply &)> onDone)
{
    if (busy_)
        return;
    if (trustTrim(why_).isEmpty()) {
        fail(I18n::t(QStringLiteral("יש לכתוב את סיבת הביטול")));
        return;
    }
    sendOrCheck([this, onDone = std::move(onDone)] { send(onDone); });
}

void TrustLineModel::send(std::function<void(const CaseReply &)> onDone)
{
    const QString reason = trustTrim(why_);
    const QString id = m.id;
    AppModel *model = &app;
    const auto toast = [](const CaseReply &) { return QStringLiteral("נוספה שורה נגדית"); };
    MadeIn made = [id](const CaseReply &read) -> std::optional<CaseReply> {
        if (!trustReversedIn(*read.lcase, id))
            return std::nullopt;
        return read;
    };
    const TrustEnd finish = [self = QPointer<TrustLineModel>(this), made, onDone, toast](
                                bool ok, const std::optional<QString> &text, bool unknown) {
        if (!self)
            return;
        if (ok)
            self->succeeded();
        else if (unknown)
            self->lostAnswer(text, made, onDone, toast);
        else
            self->finish(text);
    };
    model->detached([model, id, reason, onDone = std::move(onDone), finish, toast]() {
        return trustWrite(
            model, [model, id, reason] { return apiOf<CasesApi>(*model).caseTrustReverse(id, reason); }, toast, onDone,
            finish);
    });
}

void TrustLineModel::ack(Saver save)
{
    const QString id = m.id;
    tasks.start([this, id, save = std::move(save)]() -> Task<void> {
        try {
            auto fetching = apiOf<CasesApi>(app).caseTrustAck(id);
            const std::optional<QByteArray> bytes = co_await std::move(fetching);
            if (!bytes) {
                fail(I18n::t(QStringLiteral("התנועה לא נמצאה")));
                co_return;
            }
            save(*bytes, I18n::t(QStringLiteral("אישור הפקדה")) + u".pdf");
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                fail(*text);
        }
    });
}
