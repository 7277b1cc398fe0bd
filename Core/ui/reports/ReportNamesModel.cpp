/*
 * Loads this month's income per trading name and tells the view when the figures or their
 * visibility may have changed. setShown() and announced document changes lead to load(), which
 * asks the server through read() if the box is on screen and on() holds. on(), index() and scale()
 * are computed at each call from the business, the user and the stored figures, so one signal,
 * changed(), covers them all.
 */
#include "Core/ui/reports/ReportNamesModel.h"

#include "Core/Assign.h"
#include "Core/LocalDate.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"

#include <algorithm>

ReportNamesModel::ReportNamesModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {ApiRoot::DOCUMENTS}, [this] { load(); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &ReportNamesModel::changed);
    connect(&app, &AppModel::meChanged, this, &ReportNamesModel::changed);
}

ReportNamesModel::~ReportNamesModel() = default;

bool ReportNamesModel::on() const
{
    return BusinessStore::of(app).business() && !BusinessStore::of(app).business()->shownNames().isEmpty() && app.me()
           && app.me()->permissions.contains(QStringLiteral("vat.view"));
}

qint64 ReportNamesModel::index(const QString &brandId) const
{
    if (brandId.isEmpty() || !BusinessStore::of(app).business())
        return 0;
    const QList<BrandName> &names = BusinessStore::of(app).business()->names;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The place is one more than the list index, which frees 0 to mean "not found": the id at
        // i = 2 gives 3.
        if (names[i].id == brandId)
            return i + 1;
    }
    return 0;
}

double ReportNamesModel::scale() const
{
    // Incomes of 120 and -300 give 300, as a loss needs a bar as long as its magnitude. Incomes
    // that are all zero give 0.01, so dividing by the result stays possible.
    double max = 1;
    if (data_ && !data_->names.isEmpty()) {
        max = 0;
        for (const IncomeByName::Entry &e : data_->names)
            max = std::max(max, e.income.abs().toString().toDouble());
    }
    return std::max(0.01, max);
}

void ReportNamesModel::setShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    if (shown)
        load();
    else
        tasks.cancel("load");
}

void ReportNamesModel::load()
{
    if (!shown_ || !on())
        return;
    tasks.start("load", [this] { return read(); });
}

Task<void> ReportNamesModel::read()
{
    // The first seven characters of the date are its year and month: 2025-03-14 becomes 2025-03.
    const QString month = israelToday().toString().left(7);
    // Stays empty when the request or the decoding throws, so the assignment at the end then
    // clears the old figures.
    std::optional<IncomeByName> read;
    try {
        auto reading = apiOf<ReportsApi>(app).incomeByName(month);
        const JObj answer = co_await std::move(reading);
        read = IncomeByName::of(answer);
    } catch (...) {
        // hidden until a later load works
    }
    assignChanged(*this, data_, std::move(read), &ReportNamesModel::changed);
}
