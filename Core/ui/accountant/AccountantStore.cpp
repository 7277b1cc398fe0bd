#include "Core/ui/accountant/AccountantStore.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/accountant/CpaFiles.h"

namespace {

const QString DOWNLOADED = QStringLiteral("הקובץ הורד");

QString named(const HttpFile &file, const QString &fallback)
{
    return file.name && !file.name->trimmed().isEmpty() ? *file.name : fallback;
}

// A month that does not read as one reaches the server as no month at all; the
// server then refuses it in its own words.
std::optional<YearMonth> monthOf(const QString &text)
{
    return YearMonth::parseOrNull(text);
}

} // namespace

AccountantStore::AccountantStore(AppModel &app) : FeatureStore(app) {}

void AccountantStore::forget()
{
    tasks.cancel("load");
}

bool AccountantStore::take(const QString &key)
{
    if (busy_.contains(key))
        return false;
    busy_.insert(key);
    Q_EMIT busyChanged();
    return true;
}

void AccountantStore::drop(const QString &key)
{
    if (busy_.remove(key))
        Q_EMIT busyChanged();
}

void AccountantStore::load()
{
    tasks.start("load", [this] { return CpaFiles::shared().load(app); });
}

void AccountantStore::pick(const QString &month)
{
    if (CpaFiles::shared().pick(month))
        load();
}

QString AccountantStore::zipKey(int part)
{
    return QStringLiteral("zip") + QString::number(part);
}

void AccountantStore::zip(int part, int parts, SaveFile save)
{
    if (!take(zipKey(part)))
        return;
    const QString month = CpaFiles::shared().month();
    tasks.start([this, month, part, parts, save] { return zipTask(month, part, parts, save); });
}

Task<void> AccountantStore::zipTask(QString month, int part, int parts, SaveFile save)
{
    const QString key = zipKey(part);
    try {
        const auto ym = monthOf(month);
        if (!ym)
            throw ApiException(400, QStringLiteral("bad_month"), I18n::t(QStringLiteral("החודש לא תקין")));
        auto call = app.apiClient().cpaZip(*ym, part);
        const HttpFile file = co_await std::move(call);
        if (save && save(file.bytes, named(file, QStringLiteral("Pelvo.zip")))) {
            CpaFiles &m = CpaFiles::shared();
            if (!file.zipLeft.isEmpty()) {
                m.setZipNote(CpaZipNote{month, part, parts, file.zipLeft});
            } else {
                if (m.zipNote() && m.zipNote()->month == month)
                    m.setZipNote(std::nullopt);
                app.toast(DOWNLOADED);
            }
        }
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        drop(key);
        throw;
    }
    drop(key);
}

void AccountantStore::inviteClient(QString name, QString email, std::function<void(Invite)> done)
{
    name = name.trimmed();
    email = email.trimmed();
    if (email.isEmpty()) {
        app.toast(QStringLiteral("כתבו את המייל של הלקוח"));
        if (done)
            done(Invite::noEmail);
        return;
    }
    if (!take(QString::fromLatin1(INVITE_KEY)))
        return;
    tasks.start([this, name, email, done] { return inviteTask(name, email, done); });
}

Task<void> AccountantStore::inviteTask(QString name, QString email, std::function<void(Invite)> done)
{
    const QString key = QString::fromLatin1(INVITE_KEY);
    Invite outcome = Invite::failed;
    try {
        auto call = app.apiClient().cpaInviteClient(name, email);
        co_await std::move(call);
        app.toast(QStringLiteral("ההזמנה נשלחה"));
        CpaFiles::shared().setInviteOpen(false);
        outcome = Invite::sent;
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        drop(key);
        throw;
    }
    if (done)
        done(outcome);
    drop(key);
}

QString AccountantStore::fileKey(const QString &id, const QString &month, const QString &what)
{
    return id + u'|' + month + u'|' + what;
}

QString AccountantStore::fallbackName(const QString &kind)
{
    if (kind == u"expenses")
        return QStringLiteral("Pelvo.zip");
    return kind + QStringLiteral(".pdf");
}

void AccountantStore::download(QString id, QString month, QString kindKey, SaveFile save)
{
    if (id.startsWith(u"sample"))
        return;
    BixolApi::CpaKind kind = BixolApi::CpaKind::Pnl;
    if (kindKey == u"vat")
        kind = BixolApi::CpaKind::Vat;
    else if (kindKey == u"expenses")
        kind = BixolApi::CpaKind::Expenses;
    else if (kindKey != u"pnl")
        return;
    if (!take(fileKey(id, month, kindKey)))
        return;
    tasks.start([this, id, month, kind, save] { return downloadTask(id, month, kind, save); });
}

Task<void> AccountantStore::downloadTask(QString id, QString month, BixolApi::CpaKind kind, SaveFile save)
{
    const QString key = fileKey(id, month, BixolApi::cpaKindKey(kind));
    try {
        const auto ym = monthOf(month);
        if (!ym)
            throw ApiException(400, QStringLiteral("bad_month"), I18n::t(QStringLiteral("החודש לא תקין")));
        auto call = app.apiClient().cpaDownload(id, kind, *ym);
        const HttpFile file = co_await std::move(call);
        if (save && save(file.bytes, named(file, fallbackName(BixolApi::cpaKindKey(kind)))))
            app.toast(DOWNLOADED);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        drop(key);
        throw;
    }
    drop(key);
}

void AccountantStore::remind(QString id, QString month, std::function<void(bool)> done)
{
    if (id.startsWith(u"sample"))
        return;
    if (!take(fileKey(id, month, QStringLiteral("remind"))))
        return;
    tasks.start([this, id, month, done] { return remindTask(id, month, done); });
}

Task<void> AccountantStore::remindTask(QString id, QString month, std::function<void(bool)> done)
{
    const QString key = fileKey(id, month, QStringLiteral("remind"));
    bool ok = false;
    try {
        const auto ym = monthOf(month);
        if (!ym)
            throw ApiException(400, QStringLiteral("bad_month"), I18n::t(QStringLiteral("החודש לא תקין")));
        auto call = app.apiClient().cpaRemind(id, *ym);
        co_await std::move(call);
        app.toast(QStringLiteral("התזכורת נשלחה לבעל העסק"));
        ok = true;
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        drop(key);
        throw;
    }
    if (done)
        done(ok);
    drop(key);
}

namespace {
const QString YEAR_END = QStringLiteral("ye:");
} // namespace

QString AccountantStore::yearEndBusy() const
{
    for (const QString &key : busy_) {
        if (key.startsWith(YEAR_END))
            return key.mid(YEAR_END.size());
    }
    return {};
}

void AccountantStore::yearEndFile(QString key, qint64 year, qint64 part, QString asOf, SaveFile save)
{
    if (!yearEndBusy().isEmpty() || !take(YEAR_END + key))
        return;
    tasks.start([this, key, year, part, asOf, save] { return yearEndTask(key, year, part, asOf, save); });
}

Task<void> AccountantStore::yearEndTask(QString key, qint64 year, qint64 part, QString asOf, SaveFile save)
{
    const QString busyKey = YEAR_END + key;
    try {
        HttpFile file;
        if (part >= 1) {
            auto call = app.apiClient().yearEndPackage(year, part, asOf);
            file = co_await std::move(call);
        } else {
            auto call = app.apiClient().yearEnd6111(year);
            file = co_await std::move(call);
        }
        if (save && save(file.bytes, named(file, QStringLiteral("Pelvo.zip"))))
            app.toast(DOWNLOADED);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (const CancelledError &) {
        drop(busyKey);
        throw;
    } catch (...) {
        app.toast(QStringLiteral("ההורדה נקטעה. נסו שוב."));
    }
    drop(busyKey);
}

void AccountantStore::inviteAccountant(QString name, QString email, std::function<void()> sent)
{
    email = email.trimmed();
    if (email.isEmpty()) {
        app.toast(QStringLiteral("כתבו את המייל של רואה החשבון"));
        return;
    }
    if (!take(QStringLiteral("mine:send")))
        return;
    name = name.trimmed();
    BixolApi *api = &app.apiClient();
    tasks.start([this, api, name, email, sent] {
        return mineTask(QStringLiteral("mine:send"), [api, name, email] { return api->inviteAccountant(email, name); },
                        QStringLiteral("ההזמנה נשלחה"), [sent](bool ok) {
                            if (ok && sent)
                                sent();
                        });
    });
}

void AccountantStore::resendInvitation(QString id)
{
    BixolApi *api = &app.apiClient();
    tasks.start([this, api, id] {
        return mineTask(QString(), [api, id] { return api->resendInvitation(id); }, QStringLiteral("ההזמנה נשלחה שוב"), {});
    });
}

void AccountantStore::cancelInvitation(QString id, std::function<void()> done)
{
    BixolApi *api = &app.apiClient();
    tasks.start([this, api, id, done] {
        return mineTask(QString(), [api, id] { return api->cancelInvitation(id); }, QStringLiteral("ההזמנה בוטלה"),
                        [done](bool ok) {
                            if (ok && done)
                                done();
                        });
    });
}

void AccountantStore::accountantSetting(QString userId, QString key, bool on, std::function<void(bool ok)> done)
{
    BixolApi *api = &app.apiClient();
    const bool monthly = key == u"monthlyMail";
    tasks.start([this, api, userId, monthly, on, done] {
        return mineTask(QString(),
                        [api, userId, monthly, on] {
                            return api->accountantSettings(userId, monthly ? std::optional<bool>(on) : std::nullopt,
                                                           monthly ? std::nullopt : std::optional<bool>(on));
                        },
                        QString(), done);
    });
}

void AccountantStore::removeAccountant(QString userId, std::function<void()> done)
{
    const QString key = QStringLiteral("mine:remove:") + userId;
    if (isBusy(key))
        return;
    AppModel *model = &app;
    tasks.start([this, model, key, userId, done] {
        return mineTask(key,
                        [model, userId] {
                            return model->grave([model, userId] { return model->apiClient().removeMember(userId); });
                        },
                        QStringLiteral("רואה החשבון הוסר"), [done](bool ok) {
                            if (ok && done)
                                done();
                        });
    });
}

Task<void> AccountantStore::mineTask(QString busyKey, std::function<Task<void>()> call, QString toast,
                                     std::function<void(bool)> done)
{
    if (!busyKey.isEmpty())
        take(busyKey);
    bool ok = false;
    try {
        auto running = call();
        co_await std::move(running);
        ok = true;
        if (!toast.isEmpty())
            app.toast(toast);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (const CancelledError &) {
        drop(busyKey);
        throw;
    }
    if (done)
        done(ok);
    drop(busyKey);
}
