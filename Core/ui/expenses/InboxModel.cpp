#include "Core/ui/expenses/InboxModel.h"

#include "Core/Clock.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

#include <chrono>

namespace {

// Calls stop once the open business is another than the one open now (or none).
template<class M>
QMetaObject::Connection stopOnSwitch(AppModel &app, M *model)
{
    const QString id = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    return QObject::connect(&BusinessStore::of(app), &BusinessStore::businessChanged, model, [&app, model, id] {
        if (!BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != id)
            model->stop();
    });
}

} // namespace

MailboxModel::MailboxModel(AppModel &a) : app(a) {}

MailboxModel::~MailboxModel()
{
    tasks.release(); // its loads guard the model with a QPointer
}

void MailboxModel::start()
{
    following = stopOnSwitch(app, this);
    QPointer<MailboxModel> self(this);
    tasks.start("first", [self]() -> Task<void> {
        if (self)
            co_await self->load(true);
    });
    tasks.start("reload", [self]() -> Task<void> {
        while (self && !Async::isCancelled()) {
            try {
                co_await Async::sleep(std::chrono::milliseconds(RELOAD_MS));
            } catch (...) {
                // An interrupted wait ends the loop at its next check.
            }
            if (!self || Async::isCancelled())
                co_return;
            if (self->paused_)
                continue;
            co_await self->load(false);
        }
    });
}

void MailboxModel::stop()
{
    disconnect(following);
    tasks.cancel("first");
    tasks.cancel("reload");
}

Task<void> MailboxModel::load(bool open)
{
    QPointer<MailboxModel> self(this);
    ExpensesApi *api = &apiOf<ExpensesApi>(app);
    try {
        auto reading = api->mailboxRead(open);
        const Mailbox got = co_await std::move(reading);
        if (!self)
            co_return;
        // A reload without an address is not shown: the last good one stays.
        if (got.address.isEmpty() && !open)
            co_return;
        const std::optional<Mailbox> &was = self->mailbox_;
        const bool newCode = got.gmail && (!was || !was->gmail || was->gmail->code != got.gmail->code);
        self->mailbox_ = got;
        self->error_.reset();
        // A new confirmation code opens the forwarding steps so that it is seen.
        if (newCode)
            Q_EMIT self->codeArrived();
        Q_EMIT self->changed();
    } catch (const ApiException &e) {
        if (self && open) {
            self->error_ = userMessage(e);
            Q_EMIT self->changed();
        }
    } catch (...) {
        // A cancelled load or a failed reload changes nothing.
    }
}

void MailboxModel::replace()
{
    if (replacing_)
        return;
    replacing_ = true;
    Q_EMIT changed();
    std::shared_ptr<MailboxModel> self = shared_from_this();
    app.detached([self] { return replaceRun(self); });
}

Task<void> MailboxModel::replaceRun(std::shared_ptr<MailboxModel> self)
{
    AppModel &app = self->app;
    // Once another business has opened, the change's end is told there by nothing.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    try {
        auto call = apiOf<ExpensesApi>(app).replaceMailbox();
        const Mailbox got = co_await std::move(call);
        if (BusinessStore::of(app).openBusinessId() != business) {
            self->replacing_ = false;
            co_return;
        }
        app.toast(QStringLiteral("הכתובת הוחלפה"));
        self->mailbox_ = got;
        Q_EMIT self->replaced();
    } catch (const ApiException &e) {
        if (BusinessStore::of(app).openBusinessId() != business) {
            self->replacing_ = false;
            co_return;
        }
        app.toast(userMessage(e));
    } catch (...) {
        // Cancelled, or not the server's refusal: nothing to tell.
    }
    self->replacing_ = false;
    Q_EMIT self->changed();
}

WaBoxModel::WaBoxModel(AppModel &a) : app(a) {}

WaBoxModel::~WaBoxModel()
{
    tasks.release(); // its loads guard the model with a QPointer
}

void WaBoxModel::start()
{
    following = stopOnSwitch(app, this);
    QPointer<WaBoxModel> self(this);
    ExpensesApi *api = &apiOf<ExpensesApi>(app);
    tasks.start("first", [self, api]() -> Task<void> {
        try {
            auto reading = api->waBox(true);
            const WaBox got = co_await std::move(reading);
            if (self) {
                self->box_ = got;
                Q_EMIT self->changed();
            }
        } catch (const ApiException &e) {
            if (self) {
                self->error_ = userMessage(e);
                Q_EMIT self->changed();
            }
        } catch (...) {
            // Cancelled, or not the server's refusal: nothing to tell.
        }
    });
    tasks.start("reload", [self, api]() -> Task<void> {
        while (self && !Async::isCancelled()) {
            try {
                co_await Async::sleep(std::chrono::milliseconds(RELOAD_MS));
            } catch (...) {
                // An interrupted wait ends the loop at its next check.
            }
            if (!self || Async::isCancelled())
                co_return;
            if (self->paused_)
                continue;
            try {
                auto reading = api->waBox(false);
                const WaBox got = co_await std::move(reading);
                // A box without a code is not shown: the last good one stays.
                if (self && !got.code.isEmpty()) {
                    self->box_ = got;
                    Q_EMIT self->changed();
                }
            } catch (...) {
                // A failed pass is ignored; the next one comes a period later.
            }
        }
    });
}

void WaBoxModel::stop()
{
    disconnect(following);
    tasks.cancel("first");
    tasks.cancel("reload");
}

void WaBoxModel::act(std::optional<WaLink> unlink)
{
    if (busy_)
        return;
    busy_ = true;
    Q_EMIT changed();
    std::shared_ptr<WaBoxModel> self = shared_from_this();
    app.detached([self, unlink] { return actRun(self, unlink); });
}

Task<void> WaBoxModel::actRun(std::shared_ptr<WaBoxModel> self, std::optional<WaLink> unlink)
{
    AppModel &app = self->app;
    // Once another business has opened, the change's end is told there by nothing,
    // and that business's box is not read.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    // True once another business has opened, the model then no longer busy.
    const auto elsewhere = [&] {
        if (BusinessStore::of(app).openBusinessId() == business)
            return false;
        self->busy_ = false;
        return true;
    };
    try {
        WaBox got;
        if (unlink) {
            auto call = apiOf<ExpensesApi>(app).unlinkWa(unlink->phone);
            co_await std::move(call);
            if (elsewhere())
                co_return;
            auto reading = apiOf<ExpensesApi>(app).waBox(false);
            got = co_await std::move(reading);
            if (elsewhere())
                co_return;
            app.toast(QStringLiteral("המספר נותק"));
        } else {
            auto call = apiOf<ExpensesApi>(app).replaceWa();
            got = co_await std::move(call);
            if (elsewhere())
                co_return;
            app.toast(QStringLiteral("קוד החיבור הוחלף"));
        }
        self->box_ = got;
        Q_EMIT self->acted();
    } catch (const ApiException &e) {
        if (elsewhere())
            co_return;
        app.toast(userMessage(e));
    } catch (...) {
        // Cancelled, or not the server's refusal: nothing to tell.
    }
    self->busy_ = false;
    Q_EMIT self->changed();
}
