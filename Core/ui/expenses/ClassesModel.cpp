/*
 * Reads expense classes and tax sections and adds a class, each in a task of the model's scope.
 * Results land in the fields first and a signal follows, so a view reads the accessors when
 * signalled. Adding changes no field here: the caller's onAdded decides what happens next.
 */
#include "Core/ui/expenses/ClassesModel.h"

#include "Core/Json.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

ClassesModel::ClassesModel(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

ClassesModel::~ClassesModel() = default;

void ClassesModel::load()
{
    tasks.start([this] { return loadTask(); });
}

Task<void> ClassesModel::loadTask()
{
    try {
        auto reading = apiOf<ExpensesApi>(app).expenseCategories();
        QList<ExpenseCategory> answer = co_await std::move(reading);
        list = std::move(answer);
    } catch (const ApiException &e) {
        failure = userMessage(e);
    }
    // Reached after a success or an ApiException; any other exception, cancellation included,
    // leaves the task without a signal.
    Q_EMIT classesChanged();
}

void ClassesModel::loadSections()
{
    // This assignment emits nothing, so sections() may already differ when the call returns;
    // sectionsChanged follows only a successful read.
    if (auto cached = apiOf<ExpensesApi>(app).peek([](ExpensesApi &a) { return a.taxSections(); }))
        taxSections = *cached;
    tasks.start([this] { return sectionsTask(); });
}

Task<void> ClassesModel::sectionsTask()
{
    try {
        auto reading = apiOf<ExpensesApi>(app).taxSections();
        QList<TaxSection> answer = co_await std::move(reading);
        taxSections = std::move(answer);
    } catch (...) {
        co_return;
    }
    Q_EMIT sectionsChanged();
}

void ClassesModel::add(const QString &name, std::function<void()> onAdded)
{
    tasks.start([this, name, onAdded = std::move(onAdded)] { return addTask(name, onAdded); });
}

Task<void> ClassesModel::addTask(QString name, std::function<void()> onAdded)
{
    const JObj body = obj({{"name", name},
                           {"taxCode", JValue(Json::null())},
                           {"taxShare", JValue(Json::null())},
                           {"vatShare", JValue(Json::null())}});
    try {
        auto saving = apiOf<ExpensesApi>(app).saveExpenseCategory(std::nullopt, body);
        co_await std::move(saving);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
        co_return;
    } catch (...) {
        co_return;
    }
    // Called outside the try, so an exception from the callback is not toasted as a failed save.
    onAdded();
}
