/*
 * Carries out the password steps as coroutines that send their requests inside a try and fold the
 * outcome into the returned struct, so that a caller reads fields instead of catching. The count
 * that change() returns in revoked is what changed() takes to choose its words.
 */
#include "Core/ui/settings/PasswordSteps.h"

#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/ModelApi.h"

namespace PasswordSteps {

Task<Changed> change(AppModel &app, bool byCode, QString proof, std::function<QString()> fresh)
{
    Changed out;
    try {
        AppModel *model = &app;
        // The lambda may run again on a retry, so it captures by value and calls fresh() inside:
        // proof and byCode stay as first given.
        auto changing = app.grave([model, byCode, proof, fresh]() -> Task<qint64> {
            if (byCode)
                return apiOf<AccountApi>(*model).changePasswordByCode(proof, fresh());
            return apiOf<AccountApi>(*model).changePassword(proof, fresh());
        });
        out.revoked = co_await std::move(changing);
        out.ok = true;
    } catch (...) {
        out.failure = userMessage(std::current_exception());
    }
    co_return out;
}

Task<void> changed(AppModel &app, bool hadPassword, qint64 revoked)
{
    // The order of the tests matters: without a former password the count is ignored; with one,
    // revoked 2 picks the words about the other devices and 0 the plain ones.
    app.toast(!hadPassword  ? QStringLiteral("הסיסמה נקבעה")
              : revoked > 0 ? QStringLiteral("הסיסמה שונתה, וההתחברויות במכשירים האחרים נותקו")
                            : QStringLiteral("הסיסמה שונתה"));
    try {
        auto reading = apiOf<AccountApi>(app).me();
        Me fresh = co_await std::move(reading);
        AppModelWrites(app).setMe(std::move(fresh));
    } catch (...) {
        // The account keeps its last known state until the next refresh.
    }
}

Task<CodeSent> sendCode(AppModel &app)
{
    CodeSent out;
    try {
        auto sending = apiOf<AccountApi>(app).sendPasswordCode();
        QString address = co_await std::move(sending);
        // With no user loaded the fallback is an empty string, so address is set after each
        // success.
        if (isBlank(address))
            address = app.me() ? app.me()->email : QString();
        out.address = address;
    } catch (const ApiException &e) {
        out.refused = userMessage(e);
    } catch (...) {
        // Not the server's answer: nothing to show.
    }
    co_return out;
}

Task<CodeChecked> checkCode(AppModel &app, QString code)
{
    CodeChecked out;
    try {
        auto checking = apiOf<AccountApi>(app).checkPasswordCode(code);
        co_await std::move(checking);
        // kind starts as dropped and moves only here or on a server refusal, so a cancel is not
        // taken for a wrong code.
        out.kind = CodeChecked::Kind::good;
    } catch (const ApiException &e) {
        out.kind = CodeChecked::Kind::bad;
        out.note = userMessage(e, QStringLiteral("הקוד אינו נכון"));
    } catch (...) {
        // A cancel, or not the server's answer: nothing to show.
    }
    co_return out;
}

} // namespace PasswordSteps
