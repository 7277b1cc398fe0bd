/*
 * Reads one client file for one month and keeps either that file or the words to show in its
 * place. The constructor subscribes to changes of the accountant's data but reads nothing itself,
 * so the first load() must come from outside. load() runs read() in the model's task scope, and
 * read() stores both fields through assignChanged.
 */
#include "Core/ui/accountant/AccountantFileModel.h"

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
#include "Core/ui/accountant/AccountantTexts.h"

AccountantFileModel::AccountantFileModel(AppModel &app, QString id, QString month)
    : app(app), id_(std::move(id)), ym(month.isEmpty() ? accountantMonthsNow(israelToday()).first() : std::move(month))
{
    AppChanges::of(app).onChange(this, {ACCOUNTANT_ROOT}, [this] { load(); });
}

QString AccountantFileModel::monthName() const
{
    return accountantMonthName(ym, false);
}

void AccountantFileModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> AccountantFileModel::read()
{
    try {
        // A month that does not parse is thrown as an ApiException, so it ends in the catch below
        // like a server's refusal, with no request made.
        const auto month = YearMonth::parseOrNull(ym);
        if (!month)
            throw ApiException(400, QStringLiteral("bad_month"), I18n::t(QStringLiteral("החודש לא תקין")));
        auto reading = apiOf<AccountantApi>(app).accountantFile(id_, *month);
        std::optional<AccountantFile> answer = co_await std::move(reading);
        // Noted before the answer is moved into file_, because err_ depends on it afterwards.
        const bool found = answer.has_value();
        assignChanged(*this, file_, std::move(answer), &AccountantFileModel::changed);
        assignChanged(*this, err_, found ? std::nullopt : std::optional<QString>(QStringLiteral("התיק לא נמצא")),
                      &AccountantFileModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, file_, std::optional<AccountantFile>(), &AccountantFileModel::changed);
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &AccountantFileModel::changed);
    }
}
