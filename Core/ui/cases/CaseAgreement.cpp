#include "Core/ui/cases/CaseAgreement.h"

#include "Core/data/UserMessage.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/reports/ReportsLogic.h"

void attachAgreement(AppModel &app, const QString &caseId, QByteArray bytes, QString name, AgreementSteps steps)
{
    AppModel *model = &app;
    // Once another business has opened (the sheet gone with the office's page), the
    // upload's end is told there by nothing and the case is not read there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    model->detached([model, business, caseId, bytes = std::move(bytes), name = std::move(name),
                     steps = std::move(steps)]() mutable -> Task<void> {
        const auto elsewhere = [model, &business] { return BusinessStore::of(*model).openBusinessId() != business; };
        CaseFile file;
        try {
            auto sending = apiOf<CasesApi>(*model).caseFileUpload(caseId, name, QString(), mimeOf(name), std::move(bytes),
                                                             QStringLiteral("agreement"));
            file = co_await std::move(sending);
        } catch (...) {
            if (elsewhere())
                co_return;
            // A cancelled request shows nothing and leaves the line as it was.
            steps.ended(userMessage(std::current_exception()));
            co_return;
        }
        if (elsewhere())
            co_return;
        steps.attached(file);
        try {
            auto reading = apiOf<CasesApi>(*model).legalCase(caseId);
            const CaseReply reply = co_await std::move(reading);
            if (elsewhere())
                co_return;
            if (steps.onCase)
                steps.onCase(reply);
            if (reply.lcase)
                steps.reread(*reply.lcase);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // The file is on the case; the page keeps its older copy.
        }
        if (elsewhere())
            co_return;
        model->toast(QStringLiteral("הקובץ צורף"));
        steps.ended(std::nullopt);
    });
}
