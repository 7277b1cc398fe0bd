#include "Core/ui/cases/SettleModel.h"

#include "Core/LocalFile.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CaseAgreement.h"
#include "Core/ui/cases/SettleRules.h"
#include "Core/ui/reports/ReportsLogic.h"

#include <QPointer>

SettleModel::SettleModel(AppModel &app, LegalCase x) : CaseSheetModel(app, std::move(x)) {}

void SettleModel::setCase(const LegalCase &value)
{
    if (value == x)
        return;
    x = value;
    Q_EMIT changed();
}

void SettleModel::settle(std::function<void(const CaseReply &)> onDone)
{
    if (busy_)
        return;
    if (const auto problem = settleCheck(x, agreement_)) {
        fail(*problem);
        return;
    }
    sendOrCheck([this, onDone = std::move(onDone)] { send(onDone); });
}

void SettleModel::send(std::function<void(const CaseReply &)> onDone)
{
    const QString caseId = x.id;
    // What the server records is its own figures for the case and its agreement:
    // another agreement is another settlement.
    const QString signedId = agreement_ ? agreement_->id : x.agreementFile ? x.agreementFile->id : QString();
    const QString lastBefore = x.settle && x.settle->last ? x.settle->last->id : QString();
    QStringList movesBefore;
    for (const CaseMove &mv : x.moves)
        movesBefore.append(mv.id);
    // The settlement in the case read after its answer was lost: a new last
    // settlement, with its fee's draft and the costs' receipt it set off.
    MadeIn made = [lastBefore, movesBefore](const CaseReply &read) -> std::optional<CaseReply> {
        const LegalCase &now = *read.lcase;
        if (!now.settle || !now.settle->last || now.settle->last->id == lastBefore)
            return std::nullopt;
        CaseReply reply = read;
        if (!now.settle->last->feeDocId.isEmpty())
            reply.docs.append(now.settle->last->feeDocId);
        for (auto mv = now.moves.crbegin(); mv != now.moves.crend(); ++mv)
            if (!movesBefore.contains(mv->id) && !mv->docId.isEmpty() && !reply.docs.contains(mv->docId))
                reply.docs.append(mv->docId);
        reply.reportFileId = now.settle->last->reportFileId;
        return reply;
    };
    QPointer<SettleModel> self(this);
    AppModel *model = &app;
    // Once another business has opened (the sheet gone with the office's page), the
    // settlement's end is told there by nothing.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    // The write announces its change itself: the lists that show the case reload.
    model->detached([model, self, business, caseId, signedId, made, onDone = std::move(onDone)]() -> Task<void> {
        try {
            auto settling = apiOf<CasesApi>(*model).caseSettle(caseId, signedId);
            const CaseReply reply = co_await std::move(settling);
            if (BusinessStore::of(*model).openBusinessId() != business)
                co_return;
            model->toast(settleToast(reply));
            if (onDone)
                onDone(reply);
            if (self)
                self->succeeded();
        } catch (...) {
            if (BusinessStore::of(*model).openBusinessId() != business)
                co_return;
            // A cancelled request shows nothing and leaves the line as it was.
            const std::exception_ptr failure = std::current_exception();
            const auto text = userMessage(failure);
            if (self && outcomeUnknown(failure))
                self->lostAnswer(text, made, onDone, settleToast);
            else if (self)
                self->finish(text);
        }
    });
}

void SettleModel::attach(QByteArray bytes, QString name, std::function<void(const CaseReply &)> onCase)
{
    if (bytes.size() > AGREEMENT_LIMIT) {
        refused(LocalFile::Failure::tooLarge);
        return;
    }
    setBusy(true);
    QPointer<SettleModel> self(this);
    attachAgreement(app, x.id, std::move(bytes), std::move(name),
                    {std::move(onCase),
                     [self](const CaseFile &file) {
                         if (!self)
                             return;
                         self->agreement_ = file;
                         // The line asking for the agreement has been answered: it goes.
                         if (self->error_ && self->error_ == settleCheck(LegalCase(), std::nullopt))
                             self->error_.reset();
                         Q_EMIT self->changed();
                     },
                     [self](const LegalCase &fresh) {
                         if (self)
                             self->setCase(fresh);
                     },
                     [self](std::optional<QString> text) {
                         if (self)
                             self->finish(text);
                     }});
}
