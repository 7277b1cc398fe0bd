#include "Core/ui/cases/SettleModel.h"

#include "Core/data/BixolApi.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/TrustCalls.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/SettleRules.h"
#include "Core/ui/reports/ReportsLogic.h"

#include <QPointer>
#include <QUuid>

SettleModel::SettleModel(AppModel &app, LegalCase x)
    : app(app), x(std::move(x)), key_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

void SettleModel::setCase(const LegalCase &value)
{
    if (value == x)
        return;
    x = value;
    Q_EMIT changed();
}

void SettleModel::fail(const QString &text)
{
    error_ = text;
    Q_EMIT changed();
}

void SettleModel::finish(const std::optional<QString> &text)
{
    busy_ = false;
    if (text)
        error_ = *text;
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
    busy_ = true;
    Q_EMIT changed();
    const QString caseId = x.id;
    const QString key = key_;
    QPointer<SettleModel> self(this);
    AppModel *model = &app;
    // The write announces its change itself: the lists that show the case reload.
    model->detached([model, self, caseId, key, onDone = std::move(onDone)]() -> Task<void> {
        try {
            auto settling = caseSettleKeyed(model->apiClient(), caseId, key);
            const CaseReply reply = co_await std::move(settling);
            model->toast(settleToast(reply));
            if (onDone)
                onDone(reply);
            if (self)
                self->finish(std::nullopt);
        } catch (...) {
            // A cancelled request shows nothing and leaves the line as it was.
            const auto text = userMessage(std::current_exception());
            if (self)
                self->finish(text);
        }
    });
}

void SettleModel::tooBig()
{
    fail(QStringLiteral("הקובץ גדול מ-20MB"));
}

void SettleModel::attach(QByteArray bytes, QString name, std::function<void(const CaseReply &)> onCase)
{
    if (bytes.size() > AGREEMENT_LIMIT) {
        tooBig();
        return;
    }
    busy_ = true;
    Q_EMIT changed();
    const QString caseId = x.id;
    QPointer<SettleModel> self(this);
    AppModel *model = &app;
    model->detached([model, self, caseId, bytes = std::move(bytes), name = std::move(name),
                     onCase = std::move(onCase)]() mutable -> Task<void> {
        CaseFile file;
        try {
            auto sending = model->apiClient().caseFileUpload(caseId, name, QString(), mimeOf(name), std::move(bytes),
                                                             QStringLiteral("agreement"));
            file = co_await std::move(sending);
        } catch (...) {
            const auto text = userMessage(std::current_exception());
            if (self)
                self->finish(text);
            co_return;
        }
        if (self) {
            self->agreement_ = file;
            Q_EMIT self->changed();
        }
        try {
            auto reading = model->apiClient().legalCase(caseId);
            const CaseReply reply = co_await std::move(reading);
            if (onCase)
                onCase(reply);
            if (self && reply.lcase)
                self->setCase(*reply.lcase);
        } catch (...) {
            // The file is on the case; the page keeps its older copy.
        }
        model->toast(QStringLiteral("הקובץ צורף"));
        if (self)
            self->finish(std::nullopt);
    });
}
