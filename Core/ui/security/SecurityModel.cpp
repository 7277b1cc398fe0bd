/*
 * Loads the security page's data in two stages within one replaceable task. The status and trusted
 * devices are collected in locals and stored as a pair, then the signed-in devices are read. One
 * signal at the end covers both stages, so a listener that waits for it sees them together.
 */
#include "Core/ui/security/SecurityModel.h"

#include "Core/data/api/AccountApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

SecurityModel::SecurityModel(AppModel &app) : app(app) {}

SecurityModel::~SecurityModel() = default;

void SecurityModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> SecurityModel::read()
{
    AccountApi &api = apiOf<AccountApi>(app);
    {
        // Both calls are made before the first await, so the second need not wait for the first
        // one's answer.
        auto statusCall = api.mfaStatus();
        auto trustedCall = api.trustedDevices();
        bool failed = false;
        std::optional<MfaStatus> st;
        std::optional<QList<TrustedDevice>> tr;
        try {
            MfaStatus s = co_await std::move(statusCall);
            st = std::move(s);
            QList<TrustedDevice> t = co_await std::move(trustedCall);
            tr = std::move(t);
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            failed = true;
        }
        // Cancellation may also come without an exception, so it is checked again before any
        // member is changed.
        if (Async::isCancelled())
            co_return;
        if (failed) {
            // The other call, if still running, is cancelled with its handle here.
            trustedCall = {};
            failed_ = true;
        } else {
            status_ = std::move(st);
            trusted_ = std::move(tr);
            failed_ = false;
        }
    }
    std::optional<QList<Device>> list;
    try {
        auto devicesCall = api.devices();
        QList<Device> d = co_await std::move(devicesCall);
        list = std::move(d);
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        // Unlike the pair above, an old device list is not kept, and failed_ is left alone.
        list.reset();
    }
    if (Async::isCancelled())
        co_return;
    devices_ = std::move(list);
    Q_EMIT loaded();
}
