// Preferences the device and the account both keep: the interface language, the
// theme, and the clients used lately. Applied on the device first; the account
// is told without waiting.
#include "Core/ui/AppModel.h"

#include "Core/data/ClientFrequency.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/DocsApi.h"

void AppModel::showLang()
{
    const QString wanted = store.langChoice().value_or(I18n::autoLang());
    if (wanted == I18n::lang())
        return;
    I18n::use(wanted);
    setLang(I18n::lang());
}

void AppModel::chooseLang(const QString &code)
{
    const bool supported = code != QLatin1String("auto") && I18n::isLang(code);
    store.setLang(supported ? std::optional<QString>(code) : std::nullopt);
    setLangChosen(store.langChoice());
    if (!me_) {
        // Signed out: the account hears of the choice at the next sign-in.
        store.setLangPick(code);
        showLang();
        return;
    }
    detached([this, code] { return api.client<AccountApi>().setLang(code); });
    showLang();
}

void AppModel::syncLang(const Me &user)
{
    if (const std::optional<QString> pick = store.langPick()) {
        // A choice made here while signed out wins over the account's language.
        store.setLangPick(std::nullopt);
        const std::optional<QString> wanted =
            *pick == QLatin1String("auto") ? std::nullopt : std::optional<QString>(*pick);
        if (wanted == user.lang)
            return;
        const QString code = *pick;
        detached([this, code] { return api.client<AccountApi>().setLang(code); });
        return;
    }
    const std::optional<QString> wanted =
        user.lang && I18n::isLang(*user.lang) ? user.lang : std::nullopt;
    if (wanted == store.langChoice())
        return;
    store.setLang(wanted);
    setLangChosen(wanted);
    showLang();
}

void AppModel::chooseTheme(const QString &theme)
{
    store.setTheme(theme);
    setTheme(theme);
    detached([this, theme] { return api.client<AccountApi>().setTheme(theme); });
}

void AppModel::rememberClient(const QString &clientId)
{
    store.rememberClient(clientId);
    if (business_) {
        const QString biz = business_->id;
        const FreqMap ranked = bumpFreq(store.clientFreq(biz), clientId, nowMs());
        store.setClientFreqText(biz, encodeFreq(ranked));
    }
    detached([this, clientId] { return api.client<DocsApi>().useClient(clientId); });
}
