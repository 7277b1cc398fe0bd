// Preferences the device and the account both keep: the interface language, the
// theme, and the clients used lately. Applied on the device first; the account
// is told without waiting, and a language or theme the account did not take is
// told on the toast. A language the server could not be reached for stays
// pending ("lang_pick") and goes out again with the next start of the session. A
// theme whose answer was lost is told as such, and the account is read again to
// say whether it took it.
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppModelSupport.h"

#include "Core/data/ApiException.h"
#include "Core/data/ClientFrequency.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/DocsApi.h"

namespace {

const QString LANG_PENDING =
    QStringLiteral("השפה הוחלפה במכשיר זה ותישמר בחשבון בכניסה הבאה. {0}");
const QString LANG_NOT_SAVED = QStringLiteral("השפה הוחלפה במכשיר זה בלבד ולא נשמרה בחשבון: {0}");
const QString SAVED = QStringLiteral("נשמר");
const QString THEME_NOT_SAVED =
    QStringLiteral("ערכת הנושא הוחלפה במכשיר זה, אך החשבון לא קיבל אותה: בכניסה הבאה עשויה לחזור זו שבחשבון. {0}");

// The language the device keeps for a choice code: none for "auto".
std::optional<QString> storedLang(const QString &code)
{
    const bool supported = code != QLatin1String("auto") && I18n::isLang(code);
    return supported ? std::optional<QString>(code) : std::nullopt;
}

// What the toast adds of the failure: nothing for a cancel, and nothing for a
// language whose answer was lost, which goes out again at the next start.
std::optional<QString> reasonOf(const std::exception_ptr &failure)
{
    if (outcomeUnknown(failure))
        return QString();
    return userMessage(failure);
}

// The toast of a preference the account did not take.
QString notTaken(const QString &text, const QString &reason)
{
    return I18n::fill(text, {reason}).trimmed();
}

} // namespace

void AppModel::showLang()
{
    const QString wanted = store.langChoice().value_or(I18n::autoLang());
    if (wanted == I18n::lang())
        return;
    I18n::use(wanted);
    d->setLang(I18n::lang());
}

void AppModel::chooseLang(const QString &code)
{
    store.setLang(storedLang(code));
    d->setLangChosen(store.langChoice());
    if (!d->me_) {
        // Signed out: the account hears of the choice at the next sign-in.
        store.setLangPick(code);
        showLang();
        return;
    }
    d->sendLang(code);
    showLang();
}

// Tells the account of a language choice (a code as chooseLang takes it); a failure
// is told, and kept pending when the server may take it later.
void AppModel::Fields::sendLang(const QString &code)
{
    q.spawn([this, code]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto sending = q.api.client<AccountApi>().setLang(code);
            co_await std::move(sending);
        } catch (const CancelledError &) {
            throw; // the program is closing: what is pending stays so
        } catch (...) {
            failure = std::current_exception();
        }
        // Only the latest choice decides what stays pending: an older write that
        // ends after a newer choice changes nothing.
        if (q.store.langChoice() != storedLang(code))
            co_return;
        // Asked again later, the server may take it: a refusal stays one.
        const bool again = failure && AppModelSupport::unanswered(failure);
        q.store.setLangPick(again ? std::optional<QString>(code) : std::nullopt);
        if (const std::optional<QString> reason = failure ? reasonOf(failure) : std::nullopt)
            q.toast(notTaken(again ? LANG_PENDING : LANG_NOT_SAVED, *reason));
    });
}

void AppModel::syncLang(const Me &user)
{
    if (const std::optional<QString> pick = store.langPick()) {
        // A choice made here that the account has not taken yet (made while signed
        // out, or while the server could not be reached) wins over the account's
        // language; it stays pending until the account has it.
        const std::optional<QString> wanted =
            *pick == QLatin1String("auto") ? std::nullopt : std::optional<QString>(*pick);
        if (wanted == user.lang) {
            store.setLangPick(std::nullopt);
            return;
        }
        d->sendLang(*pick);
        return;
    }
    const std::optional<QString> wanted =
        user.lang && I18n::isLang(*user.lang) ? user.lang : std::nullopt;
    if (wanted == store.langChoice())
        return;
    store.setLang(wanted);
    d->setLangChosen(wanted);
    showLang();
}

void AppModel::chooseTheme(const QString &theme)
{
    store.setTheme(theme);
    d->setTheme(theme);
    // Signed out there is no account to keep it: the device alone does.
    const bool signedIn = d->me_.has_value();
    spawn([this, theme, signedIn]() -> Task<void> {
        bool lost = false;
        try {
            auto sending = api.client<AccountApi>().setTheme(theme);
            co_await std::move(sending);
        } catch (...) {
            lost = outcomeUnknown(std::current_exception());
            if (lost && signedIn) {
                // Whether the account took it is not known: said so, then read.
                if (const std::optional<QString> unknown = userMessage(std::current_exception()))
                    toast(*unknown);
            } else if (const std::optional<QString> reason = reasonOf(std::current_exception()); reason && signedIn) {
                toast(notTaken(THEME_NOT_SAVED, *reason));
            }
        }
        if (!lost || !signedIn)
            co_return;
        auto reading = AppModelSupport::maybe(api.client<AccountApi>().me());
        const std::optional<Me> fresh = co_await std::move(reading);
        // Not read: what the account holds stays unknown, as told. A theme chosen
        // since has its own answer to tell.
        if (!fresh || d->theme_ != theme || !d->me_)
            co_return;
        toast(fresh->theme == theme ? SAVED : notTaken(THEME_NOT_SAVED, QString()));
    });
}

void AppModel::rememberClient(const QString &clientId)
{
    store.rememberClient(clientId);
    if (d->stores_->business().business()) {
        const QString biz = d->stores_->business().business()->id;
        const FreqMap ranked = bumpFreq(store.clientFreq(biz), clientId, nowMs());
        store.setClientFreqText(biz, encodeFreq(ranked));
    }
    detached([this, clientId] { return api.client<DocsApi>().useClient(clientId); });
}
