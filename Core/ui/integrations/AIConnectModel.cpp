/*
 * Drives the page of connected AI apps: the list of connections, the sheet of an opened one, and
 * the guide for connecting another. AiTexts holds the guide's fixed table and builds the texts,
 * while the model keeps the state and emits changed for the view. load reads the list and runs
 * again when an "ai" change is reported, after a disconnect, and after a refused switch, to bring
 * back what the server has stored. The guide's pictures are fetched while connecting_ is set, for
 * the current tab and theme.
 */
#include "Core/ui/integrations/AIConnectModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/api/SitePictures.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

namespace AiTexts {

// A tab is a position in this table. The number before a picture is its step counted from zero: 1
// goes with "claude-2", which shows the Add button of the second step. Putting a new step in
// between means renumbering the pictures after it.
const QList<AiApp> &apps()
{
    static const QList<AiApp> table{
        {QStringLiteral("Claude"),
         {QStringLiteral("במחשב, פותחים את הדף של התוספים ב-Claude"), QStringLiteral("לוחצים על Add ובוחרים Add custom connector"),
          QStringLiteral("בשם כותבים Pelvo, מדביקים את הכתובת ולוחצים Continue"),
          QStringLiteral("מאשרים ב-Pelvo. מעכשיו זה עובד גם באפליקציה של Claude בטלפון")},
         2,
         std::nullopt,
         AiApp::Link{0, QStringLiteral("https://claude.ai/settings/connectors")},
         {{1, {QStringLiteral("claude-2"), QStringLiteral("המסך ב-Claude: הכפתור Add בדף Your plugins, והאפשרות Add custom connector")}},
          {2, {QStringLiteral("claude-3"), QStringLiteral("המסך ב-Claude: השם Pelvo, הכתובת של Pelvo, והכפתור Continue")}}}},
        {QStringLiteral("ChatGPT"),
         {QStringLiteral("במחשב, פותחים את הדף של Plugins ב-ChatGPT"), QStringLiteral("לוחצים על Add ובוחרים Add custom MCP server"),
          QStringLiteral("בשם כותבים Pelvo, מדביקים את הכתובת, ובאימות בוחרים OAuth"),
          QStringLiteral("מסמנים I understand and want to continue ולוחצים Create as a plugin"),
          QStringLiteral("נכנסים ל-Pelvo ומאשרים. בשיחה כותבים @ ובוחרים ב-Pelvo")},
         2,
         QStringLiteral("ב-ChatGPT Pro אפשר רק לשאול. פעולות כמו טיוטות והפקה עובדות ב-Business וב-Enterprise, ושם מנהל החשבון מוסיף את Pelvo."),
         AiApp::Link{0, QStringLiteral("https://chatgpt.com/#settings/Connectors")},
         {{1, {QStringLiteral("chatgpt-2"), QStringLiteral("המסך ב-ChatGPT: הכפתור Add בראש הדף Plugins, והאפשרות Add custom MCP server")}},
          {2, {QStringLiteral("chatgpt-3"), QStringLiteral("המסך ב-ChatGPT: השם Pelvo, הכתובת של Pelvo, ובאימות OAuth")}},
          {3, {QStringLiteral("chatgpt-4"),
               QStringLiteral("המסך ב-ChatGPT: הסימון I understand and want to continue והכפתור Create as a plugin")}},
          {4, {QStringLiteral("chatgpt-5"), QStringLiteral("המסך ב-ChatGPT: בשיחה כותבים @ ובוחרים ב-Pelvo")}}}},
        {QStringLiteral("Gemini"),
         {QStringLiteral("במחשב, פותחים את Gemini, ובהגדרות בוחרים Connected Apps"),
          QStringLiteral("ב-Custom apps לוחצים Add a custom app ומדביקים את הכתובת"),
          QStringLiteral("לוחצים Next ומאשרים ב-Pelvo. בשיחה כותבים @ ובוחרים ב-Pelvo")},
         1,
         QStringLiteral("כרגע Google מאפשרת את זה רק בארה״ב, בחשבון Google אישי ובאנגלית"),
         AiApp::Link{0, QStringLiteral("https://gemini.google.com/app")},
         {}},
        {QStringLiteral("Grok Bot"),
         {QStringLiteral("במחשב, פותחים את Grok Bot ובוחרים Connect apps"), QStringLiteral("למטה לוחצים על Add a custom connector"),
          QStringLiteral("בשם כותבים Pelvo, ב-Type בוחרים Remote HTTPS ומדביקים את הכתובת ב-Server URL"),
          QStringLiteral("לוחצים Add plugin ואז Connect"),
          QStringLiteral("מאשרים ב-Pelvo. בשיחה כותבים @ ובוחרים ב-Pelvo, גם באפליקציה בטלפון")},
         2,
         std::nullopt,
         std::nullopt,
         {}},
    };
    return table;
}

const AiApp &appAt(int tab)
{
    // An index out of range is pulled to the nearest end: with four entries, -1 gives the first
    // and 9 the last. The table must not become empty.
    const QList<AiApp> &all = apps();
    return all[qBound(0, tab, int(all.size()) - 1)];
}

Mark mark(const QString &app)
{
    // Any part of the name may match and the first hit wins, so a name holding both "claude" and
    // "google" gets the Claude mark. An unknown "cursor" ends up with the letter "C" and an empty
    // second field.
    const QString name = app.toLower();
    if (name.contains(u"claude"))
        return {QStringLiteral("C"), QStringLiteral("claude")};
    if (name.contains(u"chatgpt") || name.contains(u"openai"))
        return {QStringLiteral("Ch"), QStringLiteral("chatgpt")};
    if (name.contains(u"gemini") || name.contains(u"google"))
        return {QStringLiteral("Ge"), QStringLiteral("gemini")};
    if (name.contains(u"grok") || name.contains(u"xai"))
        return {QStringLiteral("Gr"), QStringLiteral("grok")};
    const QString bare = app.trimmed();
    return {bare.isEmpty() ? QStringLiteral("A") : bare.left(1).toUpper(), QString()};
}

QString picFile(const QString &base, bool dark)
{
    // "claude-2" in the dark theme gives "claude-2-dark.webp". pics_ and noPics_ hold these full
    // names, so each theme's picture is remembered apart.
    return base + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) + QStringLiteral(".webp");
}

QString rowLine(const AIConnection &c)
{
    QStringList parts;
    if (!c.userName.isEmpty())
        parts.append(c.userName);
    // Never used is one phrase of its own: the label and "not yet" put side by side
    // read as two labels in other languages ("Last used Not yet").
    if (c.lastUsedAt)
        parts.append(I18n::t(QStringLiteral("שימוש אחרון")) + u' ' + heDate(c.lastUsedAt));
    else
        parts.append(I18n::t(QStringLiteral("שימוש אחרון עוד לא")));
    return parts.join(QStringLiteral(" · "));
}

QStringList examples()
{
    static const QStringList asks{QStringLiteral("מי עוד לא שילם לי?"), QStringLiteral("תפיק לדנה חשבונית על 2,000 ₪ ותשלח לה"),
                                  QStringLiteral("תוסיף הוצאה: דלק 250 ₪"), QStringLiteral("תזכיר לגל שיפוצים שהחשבונית פתוחה")};
    // Quotes and translation are worked out at each call, so a change of language shows the next
    // time. Only the opening quote differs for Hebrew; the closing one is shared.
    const QString open = I18n::lang() == u"he" ? QStringLiteral("\u201E") : QStringLiteral("\u201C");
    QStringList out;
    for (const QString &a : asks)
        out.append(open + I18n::t(a) + QStringLiteral("\u201D"));
    return out;
}

} // namespace AiTexts

AIConnectModel::AIConnectModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {u"ai"}, [this] { load(); });
}

// The pointer leads into st's list, so it must not be kept past the next load or setIssue, which
// replace st. It is null when the opened id is no longer in the list, even though opened_ is still
// set.
const AIConnection *AIConnectModel::openConnection() const
{
    if (!st || !opened_)
        return nullptr;
    for (const AIConnection &c : st->list) {
        if (c.id == *opened_)
            return &c;
    }
    return nullptr;
}

bool AIConnectModel::canSwitch(const AIConnection &c) const
{
    return st && st->canIssue && c.mine;
}

void AIConnectModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> AIConnectModel::read()
{
    // A failed read leaves st alone, so the last list remains beside the error, and a later
    // success clears err_. Exceptions other than ApiException, cancellation included, pass out to
    // the task.
    try {
        auto reading = apiOf<IntegrationsApi>(app).aiConnections();
        AIConnections answer = co_await std::move(reading);
        assignChanged(*this, st, std::optional<AIConnections>(std::move(answer)), &AIConnectModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &AIConnectModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &AIConnectModel::changed);
    }
}

void AIConnectModel::open(const QString &id)
{
    sheetErr_.reset();
    opened_ = id;
    Q_EMIT changed();
}

void AIConnectModel::close()
{
    assignChanged(*this, opened_, std::optional<QString>(), &AIConnectModel::changed);
}

void AIConnectModel::setConnecting(bool on)
{
    if (connecting_ == on)
        return;
    connecting_ = on;
    Q_EMIT changed();
    // Closing cancels by the name loadPics starts its task under. Pictures already in pics_ stay
    // and are not fetched again.
    if (on)
        loadPics();
    else
        tasks.cancel("pics");
}

void AIConnectModel::setTab(int tab)
{
    if (tab_ == tab)
        return;
    tab_ = tab;
    Q_EMIT changed();
    if (connecting_)
        loadPics();
}

void AIConnectModel::setDark(bool dark)
{
    if (dark_ == dark)
        return;
    dark_ = dark;
    if (connecting_)
        loadPics();
}

void AIConnectModel::setIssue(const AIConnection &c, bool on)
{
    // The new value goes into the list before the request is sent, so the switch moves at once;
    // issuing reloads the list if the server refuses. Before the first answer there is no list to
    // change, but the request still goes out.
    if (st) {
        AIConnections now = *st;
        for (AIConnection &x : now.list) {
            if (x.id == c.id)
                x.canIssue = on;
        }
        assignChanged(*this, st, std::optional<AIConnections>(std::move(now)), &AIConnectModel::changed);
    }
    tasks.start([this, id = c.id, on] { return issuing(id, on); });
}

Task<void> AIConnectModel::issuing(QString id, bool on)
{
    try {
        // The switch already shows the new value: the change is this page's own.
        IntegrationsApi *api = &apiOf<IntegrationsApi>(app);
        auto call = ApiChange::writtenBy(this, [api, id, on] { return api->aiSetIssue(id, on); });
        co_await std::move(call);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
        load(); // the stored value comes back
    }
}

void AIConnectModel::disconnectFrom(const AIConnection &c)
{
    // A second press is dropped until disconnecting has set busy_ back.
    if (busy_)
        return;
    busy_ = true;
    sheetErr_.reset();
    Q_EMIT changed();
    tasks.start([this, id = c.id] { return disconnecting(id); });
}

Task<void> AIConnectModel::disconnecting(QString id)
{
    // Success clears opened_, while a refusal keeps it and fills sheetErr_. Both catches fall
    // through to the last lines: if an exception left the coroutine instead, busy_ would stay set
    // and disconnectFrom would ignore later presses.
    try {
        IntegrationsApi *api = &apiOf<IntegrationsApi>(app);
        auto call = ApiChange::writtenBy(this, [api, id] { return api->aiDisconnect(id); });
        co_await std::move(call);
        app.toast(QStringLiteral("החיבור נותק"));
        opened_.reset();
        load();
    } catch (const ApiException &e) {
        sheetErr_ = userMessage(e);
    } catch (...) {
        // A cancellation says nothing; the button is free again all the same.
    }
    busy_ = false;
    Q_EMIT changed();
}

void AIConnectModel::loadPics()
{
    // Tab and theme are copied here and handed on by value, since the coroutine outlives this call
    // and either may change while it waits.
    AiApp shown = AiTexts::appAt(tab_);
    const bool dark = dark_;
    tasks.start("pics", [this, shown, dark] { return fetching(shown, dark); });
}

Task<void> AIConnectModel::fetching(AiApp shown, bool dark)
{
    for (const AiApp::Pic &pic : shown.pics) {
        const QString file = AiTexts::picFile(pic.name, dark);
        if (pics_.contains(file) || noPics_.contains(file))
            continue;
        std::optional<QByteArray> bytes;
        try {
            auto fetch = SitePictures::fetch(apiOf<IntegrationsApi>(app), file);
            bytes = co_await std::move(fetch);
        } catch (const CancelledError &) {
            // Rethrown ahead of the catch-all, which would take the cancellation for a failed
            // picture and go on to the next one.
            throw;
        } catch (...) {
            continue; // tried again the next time the guide loads
        }
        // No bytes and no exception is taken as a final answer: fetching skips a name in noPics_
        // from then on.
        if (!bytes) {
            noPics_.insert(file);
            continue;
        }
        // Without a decoder the file enters neither set, so the next load of the guide fetches it
        // again. The same holds for a picture the decoder turns down.
        if (!decoder)
            continue;
        auto decoding = decoder(file, *bytes);
        const bool decoded = co_await std::move(decoding);
        if (decoded) {
            pics_.insert(file);
            Q_EMIT changed();
        }
    }
}
