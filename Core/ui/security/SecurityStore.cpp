/*
 * Carries out the account's security changes, each in a task that calls the server and reports
 * through the callbacks it was given. Refusals reach the user as a toast or as a message handed to
 * the callback, depending on the action. Several actions then read the account again through
 * rereadMe, so that app.me() reflects the change; whether the callback comes before or after that
 * reading differs between them and matters to what the callback sees.
 */
#include "Core/ui/security/SecurityStore.h"

#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/BankApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/ModelApi.h"

#include <chrono>

SecurityStore::SecurityStore(AppModel &app) : FeatureStore(app) {}

// Swallows every failure, cancellation included, so the callers carry on after it. A change the
// server has already made is therefore still reported as done when only this reading fails.
Task<void> SecurityStore::rereadMe()
{
    try {
        auto reading = apiOf<AccountApi>(app).me();
        Me fresh = co_await std::move(reading);
        AppModelWrites(app).setMe(std::move(fresh));
    } catch (...) {
        // The account keeps its last known state until the next refresh.
    }
}

void SecurityStore::revokeOthers(std::function<void(bool)> done)
{
    // The callback is captured by value because the task goes on after this function has returned.
    tasks.start([this, done]() -> Task<void> {
        qint64 count = 0;
        try {
            auto revoking = apiOf<AccountApi>(app).revokeOthers();
            count = co_await std::move(revoking);
        } catch (const ApiException &e) {
            done(false);
            app.toast(userMessage(e));
            co_return;
        } catch (...) {
            // Cancellation and failures other than ApiException end here: the callback hears
            // false, but no toast is shown.
            done(false);
            co_return;
        }
        app.toast(I18n::plural(count, QStringLiteral("נותקה התחברות אחת"), QStringLiteral("נותקו {0} התחברויות")));
        done(true);
    });
}

// The callback carries no result and runs on success, refusal and cancellation alike, so it can
// end a busy state but cannot tell whether the device was forgotten. The account is read again
// only after the server has agreed.
void SecurityStore::forgetDevice(QString id, std::function<void()> done)
{
    tasks.start([this, id, done]() -> Task<void> {
        try {
            auto forgetting = apiOf<AccountApi>(app).forgetDevice(id);
            co_await std::move(forgetting);
            auto reading = rereadMe();
            co_await std::move(reading);
        } catch (const ApiException &e) {
            app.toast(userMessage(e));
        } catch (...) {
            // A cancel shows nothing.
        }
        done();
    });
}

// Success is told through the callback alone: there is no toast, and the list of bank devices is
// not read again here.
void SecurityStore::removeBankDevice(QString id, std::function<void(bool)> done)
{
    tasks.start([this, id, done]() -> Task<void> {
        try {
            auto removing = apiOf<BankApi>(app).removeBankDevice(id);
            co_await std::move(removing);
        } catch (const ApiException &e) {
            app.toast(userMessage(e));
            done(false);
            co_return;
        } catch (...) {
            done(false);
            co_return;
        }
        done(true);
    });
}

void SecurityStore::linkGoogle(std::function<void(bool, std::optional<QString>)> done)
{
    // Taken before the task starts, as the state the result is compared with.
    const std::optional<GoogleLink> before = app.me() ? app.me()->google : std::nullopt;
    tasks.start([this, done, before]() -> Task<void> {
        auto linking = BrowserSignIn::of(app).googleLink();
        const std::optional<QString> failure = co_await std::move(linking);
        const std::optional<GoogleLink> after = app.me() ? app.me()->google : std::nullopt;
        // Success needs a link that is new or different. None before and one after gives true; the
        // same link before and after gives false with no message, which a caller must tell apart
        // from a failure that has one.
        done(!failure && after && after != before, failure);
    });
}

void SecurityStore::removeGoogleLink(std::function<void(bool, std::optional<QString>)> done)
{
    tasks.start([this, done]() -> Task<void> {
        try {
            // grave receives a function that makes the request, not a request already under way.
            auto removing = app.grave([this] { return apiOf<AccountApi>(app).removeGoogleLink(); });
            co_await std::move(removing);
        } catch (...) {
            done(false, userMessage(std::current_exception()));
            co_return;
        }
        // Read before the callback, so a caller that looks at app.me() from it finds the link
        // gone, provided the reading succeeded.
        auto reading = rereadMe();
        co_await std::move(reading);
        done(true, std::nullopt);
        app.toast(QStringLiteral("הכניסה עם Google הוסרה."));
    });
}

// Serves both kinds of code with one answer type. For an email, `way` is unused, sentTo takes the
// server's answer and via is left empty; for a phone, the server's answer is passed on whole.
void SecurityStore::sendCode(bool phone, QString value, QString way,
                             std::function<void(std::optional<PhoneSent>, std::optional<QString>)> done)
{
    tasks.start([this, phone, value, way, done]() -> Task<void> {
        PhoneSent sent;
        try {
            if (!phone) {
                auto sending = app.grave([this, value] { return apiOf<AccountApi>(app).changeEmail(value); });
                sent.sentTo = co_await std::move(sending);
                sent.via.clear();
            } else {
                auto sending = app.grave([this, value, way] { return apiOf<AccountApi>(app).smsEnroll(value, way); });
                sent = co_await std::move(sending);
            }
        } catch (...) {
            done(std::nullopt, userMessage(std::current_exception()));
            co_return;
        }
        done(sent, std::nullopt);
    });
}

// Reports progress through repeated calls of step. A phone goes accepted, settled, reread; an
// email goes accepted, settled. A code the server turns down gives a single refused step, while
// cancellation and other failures end the task without any step.
void SecurityStore::confirmCode(bool phone, QString code, std::function<bool(const CodeStep &)> step)
{
    tasks.start([this, phone, code, step]() -> Task<void> {
        std::optional<EmailChanged> answer;
        try {
            if (phone) {
                auto confirming = apiOf<AccountApi>(app).smsConfirm(code);
                co_await std::move(confirming);
            } else {
                auto confirming = apiOf<AccountApi>(app).confirmEmailChange(code);
                answer = co_await std::move(confirming);
            }
        } catch (const ApiException &e) {
            step({CodeStep::refused, userMessage(e, QStringLiteral("הקוד אינו נכון")), std::nullopt});
            co_return;
        } catch (...) {
            co_return;
        }
        const QString good = phone ? QStringLiteral("הטלפון אושר") : QStringLiteral("הכתובת אושרה");
        // Only this answer of step is used: false ends the task here, skipping the pause, the
        // account reading and the toast.
        if (!step({CodeStep::accepted, good, std::nullopt}))
            co_return;
        auto pause = []() -> Task<void> {
            try {
                auto waiting = Async::sleep(std::chrono::milliseconds(SETTLE_MS));
                co_await std::move(waiting);
            } catch (...) {
                // A cancelled pause only ends it early.
            }
        };
        // The phone settles first and has a separate step for the finished reading.
        if (phone) {
            auto waiting = pause();
            co_await std::move(waiting);
            step({CodeStep::settled, std::nullopt, std::nullopt});
            app.toast(QStringLiteral("הטלפון נשמר. בכניסה אפשר לקבל אליו את הקוד"));
            auto reading = rereadMe();
            co_await std::move(reading);
            step({CodeStep::reread, std::nullopt, std::nullopt});
            co_return;
        }
        // For an email the account is read before the pause, so it is already up to date when the
        // settled step arrives.
        auto reading = rereadMe();
        co_await std::move(reading);
        auto waiting = pause();
        co_await std::move(waiting);
        const std::optional<GoogleUnlinked> unlinked = answer ? answer->googleUnlinked : std::nullopt;
        step({CodeStep::settled, std::nullopt, unlinked});
        // When the change also removed the Google link, the settled step carries that fact and the
        // usual toast is left out.
        if (!unlinked)
            app.toast(QStringLiteral("כתובת הדוא״ל הוחלפה. מעכשיו נכנסים איתה"));
    });
}

// The callbacks split the work in two: done(true) comes as soon as the server has removed the
// phone, while app.me() may still show it, and reread follows once the account reading has ended,
// even if it failed. On failure only done is called, with the message.
void SecurityStore::removePhone(std::function<void(bool, std::optional<QString>)> done, std::function<void()> reread)
{
    tasks.start([this, done, reread]() -> Task<void> {
        try {
            auto removing = app.grave([this] { return apiOf<AccountApi>(app).removeSmsFactor(); });
            co_await std::move(removing);
        } catch (...) {
            done(false, userMessage(std::current_exception()));
            co_return;
        }
        done(true, std::nullopt);
        app.toast(QStringLiteral("הטלפון הוסר. הקוד ימשיך להגיע בדוא״ל"));
        auto reading = rereadMe();
        co_await std::move(reading);
        reread();
    });
}
