/*
 * Holds the process-wide list of client files and guards it against answers that come too late.
 * load() fixes the owner key and month before it waits and compares them again afterwards; pick()
 * and reset() change those same fields, which is how they make a running load's answer void.
 * boot() is a load followed by the decision where to land.
 */
#include "Core/ui/accountant/AccountantFiles.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"

AccountantFiles &AccountantFiles::shared()
{
    static AccountantFiles *one = new AccountantFiles; // lives for the process
    return *one;
}

QString AccountantFiles::ownerOf(const AppModel &app)
{
    // With neither user nor business the key is "|", not an empty string, so it still differs from
    // the owner_ of a list that was reset.
    const QString user = app.me() ? app.me()->userId : QString();
    const QString business = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    return user + u'|' + business;
}

template<class T>
void AccountantFiles::set(T &field, T value)
{
    assignChanged(*this, field, std::move(value), &AccountantFiles::changed);
}

Task<void> AccountantFiles::load(AppModel &app)
{
    const QString key = ownerOf(app);
    if (key != owner_) {
        // reset() clears the month too, so a new owner starts at the default month and not at the
        // one picked before.
        reset();
        set(owner_, key);
    }
    if (month_.isEmpty())
        set(month_, accountantMonthsNow(israelToday()).first());
    const QString m = month_;
    // A month the route carried that does not read asks the server for nothing.
    const auto ym = YearMonth::parseOrNull(m);
    // Only err_ changes here: files_ and loaded_ keep what they had.
    if (!ym) {
        set(err_, std::optional<QString>(I18n::t(QStringLiteral("החודש לא תקין"))));
        co_return;
    }
    try {
        auto reading = apiOf<AccountantApi>(app).accountantFiles(*ym);
        QList<AccountantFile> answer = co_await std::move(reading);
        if (month_ != m || owner_ != key)
            co_return;
        set(files_, std::move(answer));
        set(loaded_, true);
        set(err_, std::optional<QString>());
        set(zipNote_, std::optional<AccountantZipNote>());
    } catch (const ApiException &e) {
        // A failure is held to the same test as an answer, so an error of the former month or
        // owner is not shown over the present one.
        if (month_ == m && owner_ == key)
            set(err_, std::optional<QString>(userMessage(e)));
    }
}

bool AccountantFiles::pick(const QString &month)
{
    if (month == month_)
        return false;
    set(month_, month);
    set(loaded_, false);
    set(err_, std::optional<QString>());
    set(zipNote_, std::optional<AccountantZipNote>());
    return true;
}

Task<bool> AccountantFiles::boot(AppModel &app)
{
    auto loading = load(app);
    co_await std::move(loading);
    // After a failed read files_ is whatever list this owner already had, so the decision may rest
    // on an earlier answer.
    co_return accountantLandsOnFiles(app.businesses(), files_);
}

void AccountantFiles::reset()
{
    set(month_, QString());
    set(files_, QList<AccountantFile>());
    set(loaded_, false);
    set(err_, std::optional<QString>());
    set(zipNote_, std::optional<AccountantZipNote>());
    set(inviteOpen_, false);
    set(owner_, QString());
}

void AccountantFiles::setZipNote(std::optional<AccountantZipNote> note)
{
    set(zipNote_, std::move(note));
}

void AccountantFiles::setInviteOpen(bool open)
{
    set(inviteOpen_, open);
}
