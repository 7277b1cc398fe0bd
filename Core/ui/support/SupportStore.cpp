/*
 * Holds the support team's pending view request and the active viewing, and sends the user's
 * decisions on them. Both actions clear their field first and send afterwards in the store's task
 * scope, so the interface reacts at once and the outcome arrives as a toast.
 */
#include "Core/ui/support/SupportStore.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/UserMessage.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/SupportApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/support/SupportReads.h"

#include <chrono>

using namespace std::chrono_literals;
using AppModelSupport::keepCancellation;
using AppModelSupport::settle;

SupportStore::SupportStore(AppModel &app) : FeatureStore(app) {}

void SupportStore::setSupportAsk(std::optional<SupportView> value)
{
    assign(supportAsk_, std::move(value), &SupportStore::supportAskChanged);
}

void SupportStore::setSupportActive(std::optional<SupportView> value)
{
    assign(supportActive_, std::move(value), &SupportStore::supportActiveChanged);
}

void SupportStore::setSupportAsked(QString value)
{
    assign(supportAsked_, std::move(value), &SupportStore::supportAskedChanged);
}

void SupportStore::answerSupportView(QString id, bool yes)
{
    // Cleared before the request goes out, so the question is not left open for a second answer; a
    // failure does not bring it back.
    AppStores::of(app).support().setSupportAsk(std::nullopt);
    tasks.start([this, id, yes]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto answering = apiOf<SupportApi>(app).supportViewAnswer(id, yes);
            co_await std::move(answering);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // A failure for which userMessage() has no words stays silent, and so does a
            // successful no.
            if (const auto text = userMessage(failure))
                app.toast(*text);
        } else if (yes) {
            app.toast(QStringLiteral("התמיכה יכולה לצפות עכשיו, 30 דקות"));
        }
        // A cancelled task stops short of the signal, since it cannot tell whether the server had
        // the answer.
        if (Async::isCancelled())
            co_return;
        Q_EMIT viewAnswered();
    });
}

void SupportStore::publicLink(QObject *context, std::function<void(QString)> got)
{
    readFor<QString>("link", context, [this] { return SupportReads::publicLink(app); }, std::move(got));
}

void SupportStore::forget()
{
    setSupportAsk(std::nullopt);
    setSupportActive(std::nullopt);
}

void SupportStore::stopSupportView()
{
    // The field is cleared below before the request is sent, so a second call for the same viewing
    // ends here.
    if (!supportActive_)
        return;
    // Copied first, because the next statement empties supportActive_ and the id would go with it.
    const QString id = supportActive_->id;
    AppStores::of(app).support().setSupportActive(std::nullopt);
    tasks.start([this, id]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto stopping = apiOf<SupportApi>(app).supportViewStop(id);
            co_await std::move(stopping);
        } catch (...) {
            failure = std::current_exception();
        }
        // Success has fixed words; a failure without words leaves text empty and shows no toast.
        const std::optional<QString> text =
            failure ? userMessage(failure) : std::optional<QString>(QStringLiteral("הצפייה הופסקה"));
        if (text)
            app.toast(*text);
    });
}
