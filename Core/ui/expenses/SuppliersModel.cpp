/*
 * Reads the supplier list in a task named "load", orders it with supplierOrder() and announces the
 * outcome through changed().
 */
#include "Core/ui/expenses/SuppliersModel.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/PaymentsModel.h"

SuppliersModel::SuppliersModel(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

SuppliersModel::~SuppliersModel() = default;

void SuppliersModel::load()
{
    tasks.start("load", [this] { return loadTask(); });
}

void SuppliersModel::stop()
{
    // Must use the same name as load(), or the running read would go on.
    tasks.cancel("load");
}

Task<void> SuppliersModel::loadTask()
{
    try {
        auto reading = apiOf<ExpensesApi>(app).suppliers();
        QList<Supplier> answer = co_await std::move(reading);
        list = supplierOrder(answer);
    } catch (const ApiException &e) {
        failure = userMessage(e);
    }
    // Reached after a success and after an ApiException, so the page refreshes either way.
    Q_EMIT changed();
}
