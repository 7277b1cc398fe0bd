/*
 * Reads one client's account statement in a task named "load" and stores either the statement or a
 * text saying why it could not be read.
 */
#include "Core/ui/clients/StatementModel.h"

#include "Core/Assign.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

StatementModel::StatementModel(AppModel &app, QString clientId) : app(app), clientId(std::move(clientId)) {}

StatementModel::~StatementModel() = default;

void StatementModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> StatementModel::read()
{
    std::optional<ClientStatement> answer;
    std::optional<QString> failure;
    try {
        auto reading = apiOf<ClientsApi>(app).clientStatement(clientId);
        answer = co_await std::move(reading);
    } catch (const CancelledError &) {
        // A cancelled read ends here and changes neither field.
        throw;
    } catch (...) {
        failure = userMessage(std::current_exception(), I18n::t(QStringLiteral("החשבוניות לא נטענו")));
    }
    // Stored outside the try block, so nothing thrown while storing is taken for a failed read.
    // After a failure the statement read earlier stays in place.
    if (failure)
        assignChanged(*this, error_, failure, &StatementModel::errorChanged);
    if (answer)
        assignChanged(*this, statement_, answer, &StatementModel::statementChanged);
}
