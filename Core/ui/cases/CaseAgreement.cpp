#include "Core/ui/cases/CaseAgreement.h"

#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/reports/ReportsLogic.h"

void attachAgreement(AppModel &app, const QString &caseId, QByteArray bytes, QString name, AgreementSteps steps)
{
    AppModel *model = &app;
    model->detached([model, caseId, bytes = std::move(bytes), name = std::move(name),
                     steps = std::move(steps)]() mutable -> Task<void> {
        CaseFile file;
        try {
            auto sending = apiOf<CasesApi>(*model).caseFileUpload(caseId, name, QString(), mimeOf(name), std::move(bytes),
                                                             QStringLiteral("agreement"));
            file = co_await std::move(sending);
        } catch (...) {
            // A cancelled request shows nothing and leaves the line as it was.
            steps.ended(userMessage(std::current_exception()));
            co_return;
        }
        steps.attached(file);
        try {
            auto reading = apiOf<CasesApi>(*model).legalCase(caseId);
            const CaseReply reply = co_await std::move(reading);
            if (steps.onCase)
                steps.onCase(reply);
            if (reply.lcase)
                steps.reread(*reply.lcase);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The file is on the case; the page keeps its older copy.
        }
        model->toast(QStringLiteral("הקובץ צורף"));
        steps.ended(std::nullopt);
    });
}
