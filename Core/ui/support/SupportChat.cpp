/*
 * Holds the state of the support chat's sheet and a cached answer for it. The sheet's load() wraps
 * the awaitable one, which serves the cache or asks the server, and hands the result to a
 * callback. recheck() works apart from both and touches only the user record.
 */
#include "Core/ui/support/SupportChat.h"

#include "Core/Assign.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/support/SupportReads.h"

#include <QPointer>

SupportChat &SupportChat::shared()
{
    static SupportChat *one = new SupportChat; // lives for the process
    return *one;
}

void SupportChat::setOpen(bool open)
{
    assignChanged(*this, isOpen, open, &SupportChat::openChanged);
}

QString SupportChat::keyOf(const AppModel &app)
{
    const QString user = app.me() ? app.me()->userId : QString();
    const QString business = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    // With no user or business its part stays empty but the bars remain, as in "he|u1|b2" and
    // "he||".
    return I18n::lang() + u'|' + user + u'|' + business;
}

Task<SupportWa> SupportChat::load(AppModel &app)
{
    // Taken before the request, so the answer is stored under what it was asked for, even if the
    // language or business changes meanwhile.
    const QString wanted = keyOf(app);
    const Clock::Duration now = Clock::current().now();
    // The comparison is strict: an answer 599 seconds old is served, one of 600 is asked for
    // again.
    if (box && key == wanted && at && now - *at < CACHE_FOR)
        co_return *box;
    auto call = SupportReads::chat(app);
    SupportWa answer = co_await std::move(call);
    box = answer;
    key = wanted;
    at = Clock::current().now();
    co_return answer;
}

void SupportChat::load(AppModel &app, QObject *sheet, Shown shown)
{
    AppModel *model = &app;
    tasks.startFor("load", sheet, [this, model, shown]() -> Task<void> {
        std::optional<SupportWa> answer;
        std::optional<QString> failure;
        try {
            auto call = load(*model);
            answer = co_await std::move(call);
        } catch (...) {
            failure = SupportReads::chatFailure(std::current_exception());
        }
        if (Async::isCancelled() || (!answer && !failure))
            co_return;
        shown(answer, failure);
    });
}

void SupportChat::recheck(AppModel &app)
{
    if (app.phase() != Phase::ready || !app.me() || app.me()->supportWhatsApp)
        return;
    const Clock::Duration now = Clock::current().now();
    if (checked && now - *checked < RECHECK_AFTER)
        return;
    // Set before the request starts, so activations during it are held off too: a check at 1000
    // seconds lets the next through at 1300.
    checked = now;
    QPointer<AppModel> model(&app);
    // A failed check waits for the next activation after five minutes.
    meCheck = Async::startApart([model] { return SupportReads::rereadMe(model); });
}

void SupportChat::forget()
{
    setOpen(false);
    box.reset();
    key.clear();
    at.reset();
}

QString supportNumberLine(const QString &number, bool rtl)
{
    QString line = QStringLiteral("Pelvo: ") + QChar(0x2066) + number + QChar(0x2069);
    // Without this mark the line's first strongly directed character would be the Latin "P", which
    // makes a line left to right where direction follows the text.
    if (rtl)
        line.prepend(QChar(0x200F));
    return line;
}
