/*
 * Keeps the accountant's list of client files for one month, with its error, ZIP note and
 * invitation flag, in one object for the process. The list belongs to a pair of user and business:
 * load() compares that owner first and resets everything when it changed. pick() only changes the
 * month and returns true when there is a new one to load. startBoot() loads the list and then
 * signals landOnFiles() if the result calls for it.
 */
#include "Core/ui/accountant/CpaFiles.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"

CpaFiles &CpaFiles::shared()
{
    static CpaFiles *one = new CpaFiles; // lives for the process
    return *one;
}

QString CpaFiles::ownerOf(const AppModel &app)
{
    const QString user = app.me() ? app.me()->userId : QString();
    const QString business = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    return user + u'|' + business;
}

template<class T>
void CpaFiles::set(T &field, T value)
{
    assignChanged(*this, field, std::move(value), &CpaFiles::changed);
}

Task<void> CpaFiles::load(AppModel &app)
{
    const QString key = ownerOf(app);
    if (key != owner_) {
        // reset() clears owner_ too, so the new owner is set after it; the month goes as well and
        // is chosen again below.
        reset();
        set(owner_, key);
    }
    if (month_.isEmpty())
        set(month_, cpaMonthsNow(israelToday()).first());
    const QString m = month_;
    // A month the route carried that does not read asks the server for nothing.
    const auto ym = YearMonth::parseOrNull(m);
    if (!ym) {
        set(err_, std::optional<QString>(I18n::t(QStringLiteral("החודש לא תקין"))));
        co_return;
    }
    try {
        auto reading = apiOf<AccountantApi>(app).cpaFiles(*ym);
        QList<CpaFile> answer = co_await std::move(reading);
        // Another month or owner may have been set during the wait; an answer for the old pair is
        // dropped rather than shown under the new one.
        if (month_ != m || owner_ != key)
            co_return;
        set(files_, std::move(answer));
        set(loaded_, true);
        set(err_, std::optional<QString>());
        set(zipNote_, std::optional<CpaZipNote>());
    } catch (const ApiException &e) {
        // The files already held stay on a failure; only the error text changes.
        if (month_ == m && owner_ == key)
            set(err_, std::optional<QString>(userMessage(e)));
    }
}

bool CpaFiles::pick(const QString &month)
{
    if (month == month_)
        return false;
    set(month_, month);
    set(loaded_, false);
    set(err_, std::optional<QString>());
    set(zipNote_, std::optional<CpaZipNote>());
    return true;
}

Task<bool> CpaFiles::boot(AppModel &app)
{
    auto loading = load(app);
    // load() keeps an ApiException to itself, so after a failed load the decision rests on the
    // files still held, none after a reset.
    co_await std::move(loading);
    co_return cpaLandsOnFiles(app.businesses(), files_);
}

void CpaFiles::startBoot(AppModel &app)
{
    AppModel *model = &app;
    tasks.start("boot", [this, model]() -> Task<void> {
        auto booting = boot(*model);
        const bool lands = co_await std::move(booting);
        if (lands && !Async::isCancelled())
            Q_EMIT landOnFiles();
    });
}

void CpaFiles::reset()
{
    set(month_, QString());
    set(files_, QList<CpaFile>());
    set(loaded_, false);
    set(err_, std::optional<QString>());
    set(zipNote_, std::optional<CpaZipNote>());
    set(inviteOpen_, false);
    set(owner_, QString());
}

void CpaFiles::setZipNote(std::optional<CpaZipNote> note)
{
    set(zipNote_, std::move(note));
}

void CpaFiles::setInviteOpen(bool open)
{
    set(inviteOpen_, open);
}
