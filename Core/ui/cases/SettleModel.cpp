#include "Core/ui/cases/SettleModel.h"

#include "Core/LocalFile.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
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
    setBusy(true);
    const QString caseId = x.id;
    // What the server records is its own figures for the case and its agreement:
    // another agreement is another settlement.
    const QString signedId = agreement_ ? agreement_->id : x.agreementFile ? x.agreementFile->id : QString();
    QPointer<SettleModel> self(this);
    AppModel *model = &app;
    // The write announces its change itself: the lists that show the case reload.
    model->detached([model, self, caseId, signedId, onDone = std::move(onDone)]() -> Task<void> {
        try {
            auto settling = apiOf<CasesApi>(*model).caseSettle(caseId, signedId);
            const CaseReply reply = co_await std::move(settling);
            model->toast(settleToast(reply));
            if (onDone)
                onDone(reply);
            if (self)
                self->succeeded();
        } catch (...) {
            // A cancelled request shows nothing and leaves the line as it was.
            const auto text = userMessage(std::current_exception());
            if (self)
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
