/*
 * Holds the fixed tables and texts of API keys and runs their page: the list, one dialog at a
 * time, and the two writes of creating and revoking. Both writes take the same course: a guard on
 * the busy flag, the flag raised, a task sent through the app's step-up prompts, the list read
 * again, the flag lowered. A failure goes through one shared handler, which leaves the dialog open
 * with its reason. The new key's text lives beside the dialog's name and is dropped whenever that
 * name becomes anything but "shown".
 */
#include "Core/ui/integrations/ApiKeysModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"

namespace ApiKeyTexts {

const QList<ApiScope> &scopes()
{
    static const QList<ApiScope> table{
        {QStringLiteral("documents.view"), QStringLiteral("צפייה במסמכים"), QStringLiteral("רשימת המסמכים וצפייה בכל מסמך"),
         QStringLiteral("צפייה")},
        {QStringLiteral("documents.draft"), QStringLiteral("יצירת טיוטות"), QStringLiteral("מסמך שעוד לא הופק, לבדיקה ב-Pelvo"),
         QStringLiteral("טיוטות")},
        {QStringLiteral("documents.issue"), QStringLiteral("הפקת מסמכים"), QStringLiteral("מסמך אמיתי, עם מספר, בשם העסק"),
         QStringLiteral("הפקה")},
        {QStringLiteral("documents.send"), QStringLiteral("שליחה ללקוח והורדת PDF"),
         QStringLiteral("המסמך בדוא״ל ללקוח, והקובץ החתום"), QStringLiteral("שליחה ללקוח")},
        {QStringLiteral("expenses.view"), QStringLiteral("צפייה בהוצאות"), QStringLiteral("רשימת ההוצאות, כל הוצאה וסוגי ההוצאות"),
         QStringLiteral("הוצאות")},
        {QStringLiteral("expenses.edit"), QStringLiteral("רישום הוצאות"), QStringLiteral("הוצאה חדשה מחשבונית של ספק, והמסמך שלה"),
         QStringLiteral("רישום הוצאות")},
    };
    return table;
}

const QList<ApiKeyPeriod> &periods()
{
    static const QList<ApiKeyPeriod> table{
        {QStringLiteral("365"), 365, QStringLiteral("שנה")},
        {QStringLiteral("182"), 182, QStringLiteral("6 חודשים")},
        {QStringLiteral("91"), 91, QStringLiteral("3 חודשים")},
        {QStringLiteral("30"), 30, QStringLiteral("חודש")},
    };
    return table;
}

// A number that reads is passed on as it is, in the table of periods or not: "91" gives 91, while
// "" or "abc" gives 365.
qint64 days(const QString &id)
{
    bool ok = false;
    const qint64 read = id.toLongLong(&ok);
    return ok ? read : qint64(365);
}

QString periodLabel(qint64 days)
{
    for (const ApiKeyPeriod &p : periods()) {
        if (p.days == days)
            return p.label;
    }
    return QString();
}

// With no user known the list is empty, so sent() is empty too and canCreate() refuses.
QList<ApiScope> offered(const std::optional<Me> &me)
{
    QList<ApiScope> out;
    if (!me)
        return out;
    for (const ApiScope &s : scopes()) {
        if (me->permissions.contains(s.key))
            out.append(s);
    }
    return out;
}

// Walks the table rather than the set, because a QSet has no fixed order and two inputs are
// compared with their scope lists in order. Ticks of draft and view come out as view, draft
// whichever was ticked first; a ticked scope the user does not hold drops out.
QStringList sent(const QSet<QString> &ticked, const std::optional<Me> &me)
{
    QStringList out;
    for (const ApiScope &s : offered(me)) {
        if (ticked.contains(s.key))
            out.append(s.key);
    }
    return out;
}

QStringList tags(const ApiKey &key)
{
    QStringList out;
    for (const ApiScope &s : scopes()) {
        if (key.scopes.contains(s.key))
            out.append(s.tag);
    }
    return out;
}

namespace {

// The text is looked up with its placeholder still in it, so one source string serves every name
// and date.
QString fill(const QString &source, const QString &value)
{
    return I18n::t(source).replace(QStringLiteral("{0}"), value);
}

} // namespace

// Revocation is asked first, so a key revoked before its expiry tells the revocation date and not
// the expiry. A missing expiry leaves the date's place empty.
QString status(const ApiKey &key)
{
    if (key.revokedAt)
        return fill(QStringLiteral("בוטל {0}"), heDate(*key.revokedAt));
    const QString date = key.expiresAt ? heDate(*key.expiresAt) : QString();
    return fill(key.active() ? QStringLiteral("בתוקף עד {0}") : QStringLiteral("פג {0}"), date);
}

QString created(const ApiKey &key)
{
    return fill(QStringLiteral("נוצר {0} ע״י"), key.createdAt ? heDate(*key.createdAt) : QString());
}

QString revokeTitle(const QString &name)
{
    return fill(QStringLiteral("לבטל את המפתח \"{0}\"?"), name);
}

QString revokedToast(const QString &name)
{
    return fill(QStringLiteral("המפתח \"{0}\" בוטל"), name);
}

QString madeAsFirstSent(const QString &name)
{
    return fill(QStringLiteral("המפתח נוצר כפי שנשלח בפעם הראשונה, בשם \"{0}\": מפתח לא משתנה אחרי שנוצר. אפשר לבטל אותו וליצור אחר."), name);
}

} // namespace ApiKeyTexts

ApiKeysModel::ApiKeysModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {u"api-keys"}, [this] { load(); });
    // A new key is the signed-in user's alone: it goes with the session.
    connect(&app, &AppModel::phaseChanged, this, [this] {
        // Closing through setDlg() is what wipes the key's text as well as the dialog.
        if (this->app.phase() == Phase::signedOut)
            setDlg(QString());
    });
}

void ApiKeysModel::load()
{
    tasks.start("load", [this] { return read(); });
}

// An ApiException ends here as err_ and leaves keys_ untouched, so a write that awaits this read
// goes on to lower its busy flag. The error is cleared only once an answer has come.
Task<void> ApiKeysModel::read()
{
    try {
        auto reading = apiOf<IntegrationsApi>(app).apiKeys();
        QList<ApiKey> answer = co_await std::move(reading);
        assignChanged(*this, keys_, std::optional<QList<ApiKey>>(std::move(answer)), &ApiKeysModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &ApiKeysModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &ApiKeysModel::changed);
    }
}

void ApiKeysModel::setBusy(bool on)
{
    assignChanged(*this, busy_, on, &ApiKeysModel::changed);
}

void ApiKeysModel::setDlg(QString dlg)
{
    // A new key is shown once: kept only while its dialog is open.
    if (dlg != u"shown")
        secret_.clear();
    // The secret is cleared before the dialog's name changes, so a listener of the signal cannot
    // still find it under another dialog.
    assignChanged(*this, dlg_, std::move(dlg), &ApiKeysModel::changed);
}

void ApiKeysModel::setDlgErr(std::optional<QString> err)
{
    assignChanged(*this, dlgErr_, std::move(err), &ApiKeysModel::changed);
}

void ApiKeysModel::failed(std::exception_ptr failure)
{
    // A refusal (a declined step-up prompt too) shows in the open dialog; a
    // cancellation shows nothing.
    const std::optional<QString> text = failureOf(failure, GENERIC_FAILURE, Declined::said).text;
    // The form's values stay as they are, so the user can press again after reading the reason.
    if (text)
        setDlgErr(*text);
    setBusy(false);
}

void ApiKeysModel::openCreate()
{
    name_.clear();
    // These ticks are set whatever the user holds; sent() later leaves out those not permitted.
    scopes_ = {QStringLiteral("documents.view"), QStringLiteral("documents.draft")};
    days_ = 365;
    dlgErr_.reset();
    secret_.clear();
    madeAs_.reset();
    // Forgets any create still owed from an earlier opening, so the first press in this one sends
    // what its own form says.
    create_ = {};
    dlg_ = QStringLiteral("create");
    Q_EMIT changed();
}

void ApiKeysModel::openRevoke(const ApiKey &key)
{
    // Keeps a copy of the row's key, so a list read while the dialog is open does not change what
    // will be revoked.
    revoking_ = key;
    dlgErr_.reset();
    secret_.clear();
    dlg_ = QStringLiteral("revoke");
    Q_EMIT changed();
}

void ApiKeysModel::closeDialog()
{
    setDlg(QString());
}

void ApiKeysModel::setName(const QString &name)
{
    // The cut comes before any trimming: 85 typed characters keep the first 80, and surrounding
    // spaces count towards them until create() trims.
    assignChanged(*this, name_, name.left(NAME_LIMIT), &ApiKeysModel::changed);
}

void ApiKeysModel::toggleScope(const QString &key)
{
    // QSet::remove answers whether the key was there, so a single call both unticks it and tells
    // that it need not be added.
    if (!scopes_.remove(key))
        scopes_.insert(key);
    Q_EMIT changed();
}

void ApiKeysModel::pickDays(const QString &id)
{
    assignChanged(*this, days_, ApiKeyTexts::days(id), &ApiKeysModel::changed);
}

bool ApiKeysModel::canCreate() const
{
    // Asks what would really be sent, not what is ticked: if the only tick is a scope the user
    // does not hold, the list is empty and the answer is no.
    return !name_.trimmed().isEmpty() && !ApiKeyTexts::sent(scopes_, app.me()).isEmpty();
}

void ApiKeysModel::create()
{
    if (busy_ || !canCreate())
        return;
    // Raised before the task starts, so a second press meets the guard above.
    setBusy(true);
    setDlgErr(std::nullopt);
    ApiKeyInput now{name_.trimmed(), ApiKeyTexts::sent(scopes_, app.me()), days_};
    // A key has no change of its name or scopes once made: after a lost create the
    // one owed is sent as it went, and the key it made is the one shown.
    ApiKeyInput sent = create_.owedBefore(now).value_or(now);
    // Both inputs travel by value: one is what goes to the server, the other what the form held at
    // the press, and later typing alters neither.
    tasks.start([this, sent = std::move(sent), now = std::move(now)] { return creating(sent, now); });
}

Task<void> ApiKeysModel::creating(ApiKeyInput input, ApiKeyInput typed)
{
    try {
        auto call = app.grave([api = &apiOf<IntegrationsApi>(app), input] {
            return api->createApiKey(input.name, input.scopes, input.days);
        });
        QString key = co_await std::move(call);
        create_.answered();
        // If "Shop" was sent and its answer lost, and the form now says "Store", "Shop" goes out
        // again; the two inputs differ and madeAs_ becomes "Shop". With equal inputs it is empty.
        madeAs_ = input != typed ? std::optional<QString>(input.name) : std::nullopt;
        secret_ = std::move(key);
        dlg_ = QStringLiteral("shown");
        // One signal after all three fields are set, so the dialog appears with its key and its
        // note already in place.
        Q_EMIT changed();
    } catch (...) {
        // Records the input that went out, not the typed one, so a repeated resend stays the same
        // create. Whether the outcome is unknown is passed along with it.
        create_.failed(input, outcomeUnknown(std::current_exception()));
        failed(std::current_exception());
        co_return;
    }
    // The key is already on show here; a refused list read only sets err_ and does not take it
    // away. The busy flag holds until the read ends.
    auto reading = read();
    co_await std::move(reading);
    setBusy(false);
}

void ApiKeysModel::revoke()
{
    if (busy_ || !revoking_)
        return;
    setBusy(true);
    // Copied because revoking_ can be set anew by openRevoke() while the task runs; the id sent
    // and the name in the toast stay of one key.
    const ApiKey key = *revoking_;
    tasks.start([this, key] { return revoking(key); });
}

Task<void> ApiKeysModel::revoking(ApiKey key)
{
    try {
        auto call = app.grave([api = &apiOf<IntegrationsApi>(app), id = key.id] { return api->revokeApiKey(id); });
        co_await std::move(call);
    } catch (...) {
        failed(std::current_exception());
        co_return;
    }
    // The dialog closes and the toast comes before the list is read, so neither waits for that
    // answer.
    setDlg(QString());
    app.toast(ApiKeyTexts::revokedToast(key.name));
    auto reading = read();
    co_await std::move(reading);
    setBusy(false);
}
