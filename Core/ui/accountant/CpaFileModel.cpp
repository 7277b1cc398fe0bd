/*
 * Loads one client file for one month and keeps either the file or an error text for the screen.
 * load() runs read() as a task, and a change reported under CPA_ROOT runs it again. The month is
 * chosen at construction: the one given, or the first of cpaMonthsNow() when that is empty.
 */
#include "Core/ui/accountant/CpaFileModel.h"

#include "Core/Assign.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/CpaTexts.h"

CpaFileModel::CpaFileModel(AppModel &app, QString id, QString month)
    : app(app), id_(std::move(id)), ym(month.isEmpty() ? cpaMonthsNow(israelToday()).first() : std::move(month))
{
    AppChanges::of(app).onChange(this, {CPA_ROOT}, [this] { load(); });
}

QString CpaFileModel::monthName() const
{
    return cpaMonthName(ym, false);
}

void CpaFileModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> CpaFileModel::read()
{
    try {
        const auto month = YearMonth::parseOrNull(ym);
        // Thrown here to be caught below, so a month that does not parse clears the file and shows
        // its text just as a server refusal does, with no request sent.
        if (!month)
            throw ApiException(400, QStringLiteral("bad_month"), I18n::t(QStringLiteral("החודש לא תקין")));
        auto reading = apiOf<AccountantApi>(app).cpaFile(id_, *month);
        std::optional<CpaFile> answer = co_await std::move(reading);
        const bool found = answer.has_value();
        assignChanged(*this, file_, std::move(answer), &CpaFileModel::changed);
        assignChanged(*this, err_, found ? std::nullopt : std::optional<QString>(QStringLiteral("התיק לא נמצא")),
                      &CpaFileModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, file_, std::optional<CpaFile>(), &CpaFileModel::changed);
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &CpaFileModel::changed);
    }
}
