#include "Shared/KeychainSecretStore.h"

#include <QAtomicInteger>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QLibrary>
#include <QMutexLocker>
#include <QStringList>

#include <libsecret/secret.h>

#include <cstring>
#include <optional>
#include <utility>

namespace {

// libsecret and what it brings (gio, gobject and their own libraries, most of the
// libraries the program would otherwise map at start) are loaded when the keyring
// is first asked, and only when a Secret Service is there to answer: a desktop
// without one never loads them. GLib itself comes with Qt and is linked.
struct SecretApi
{
    decltype(&secret_password_lookup) lookup = nullptr;
    decltype(&secret_password_lookup_binary_finish) lookupFinish = nullptr;
    decltype(&secret_value_get) valueGet = nullptr;
    decltype(&secret_value_unref) valueUnref = nullptr;
    decltype(&secret_password_search) search = nullptr;
    decltype(&secret_password_search_finish) searchFinish = nullptr;
    decltype(&secret_password_store) store = nullptr;
    decltype(&secret_password_store_finish) storeFinish = nullptr;
    decltype(&secret_password_clear) clear = nullptr;
    decltype(&secret_password_clear_finish) clearFinish = nullptr;
    decltype(&secret_error_get_quark) secretError = nullptr;
    decltype(&g_cancellable_new) cancellableNew = nullptr;
    decltype(&g_cancellable_cancel) cancellableCancel = nullptr;
    decltype(&g_dbus_error_quark) dbusError = nullptr;
    decltype(&g_io_error_quark) ioError = nullptr;
    decltype(&g_object_ref) objectRef = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;

    // The library's functions, or nothing when it or one of them is missing (the
    // keyring is then out of reach, as on a desktop without one).
    static const SecretApi *get()
    {
        static const std::optional<SecretApi> api = []() -> std::optional<SecretApi> {
            QLibrary lib(QStringLiteral("secret-1"), 0);
            if (!lib.load())
                return std::nullopt; // stays loaded once loaded: the functions are kept
            SecretApi a;
            // gio's and gobject's functions through libsecret, which depends on them.
            const auto take = [&lib](auto &fn, const char *name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
                return fn != nullptr;
            };
            if (!take(a.lookup, "secret_password_lookup")
                || !take(a.lookupFinish, "secret_password_lookup_binary_finish")
                || !take(a.valueGet, "secret_value_get") || !take(a.valueUnref, "secret_value_unref")
                || !take(a.search, "secret_password_search")
                || !take(a.searchFinish, "secret_password_search_finish")
                || !take(a.store, "secret_password_store") || !take(a.storeFinish, "secret_password_store_finish")
                || !take(a.clear, "secret_password_clear") || !take(a.clearFinish, "secret_password_clear_finish")
                || !take(a.secretError, "secret_error_get_quark") || !take(a.cancellableNew, "g_cancellable_new")
                || !take(a.cancellableCancel, "g_cancellable_cancel") || !take(a.dbusError, "g_dbus_error_quark")
                || !take(a.ioError, "g_io_error_quark") || !take(a.objectRef, "g_object_ref")
                || !take(a.objectUnref, "g_object_unref"))
                return std::nullopt;
            return a;
        }();
        return api ? &*api : nullptr;
    }
};

const QString SECRET_SERVICE = QStringLiteral("org.freedesktop.secrets");

// Whether a Secret Service could answer on the session bus: one is running, or the
// bus starts one when asked. Neither means the calls would fail as unreachable.
bool serviceOnTheBus()
{
    const QString &name = SECRET_SERVICE;
    // A connection of this call's own: the store is asked from a worker thread, and
    // the shared session connection may not be made there.
    const QString link = QStringLiteral("pelvo-secret-probe");
    bool found = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, link);
        if (bus.isConnected()) {
            QDBusConnectionInterface *iface = bus.interface();
            found = iface->isServiceRegistered(name).value();
            if (!found) {
                const QDBusReply<QStringList> activatable = iface->activatableServiceNames();
                found = activatable.isValid() && activatable.value().contains(name);
            }
        }
    }
    QDBusConnection::disconnectFromBus(link);
    return found;
}

// Whether the Secret Service has a default collection, the keyring a write goes
// to: its alias "default" names one. Asking for the alias shows no prompt, where
// a write with none there makes the desktop ask for a new keyring's password. An
// answer that tells nothing (a service without aliases, a call that failed) counts
// as one being there: the write then goes as it would have.
bool defaultKeyringThere()
{
    // A connection of this call's own, as above; named apart for each call, since
    // two stores may ask at once from threads of their own.
    static QAtomicInteger<quint32> calls;
    const QString link = QStringLiteral("pelvo-secret-alias-") + QString::number(++calls);
    bool there = true;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, link);
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(SECRET_SERVICE, QStringLiteral("/org/freedesktop/secrets"),
                                                               QStringLiteral("org.freedesktop.Secret.Service"),
                                                               QStringLiteral("ReadAlias"));
            call << QStringLiteral("default");
            const QDBusReply<QDBusObjectPath> alias = bus.call(call);
            there = !alias.isValid() || alias.value().path() != QLatin1String("/");
        }
    }
    QDBusConnection::disconnectFromBus(link);
    return there;
}

// The keyring's functions when a Secret Service is there to use them on. Looked at
// once per process: a service that is not there at the first call counts as out of
// reach for the whole run, as an unreachable one does (KeychainSecretStore.h).
const SecretApi *keyring()
{
    static const bool there = serviceOnTheBus();
    return there ? SecretApi::get() : nullptr;
}

// The items are found by the service and the key alone, not by the schema's name
// as well: a keyring that a new desktop session loads locked from the disk shows
// its items under a generic schema until it is unlocked, so that a search by the
// name would find nothing there and raise no prompt to unlock it.
const SecretSchema *schema()
{
    static const SecretSchema s = {
        "org.pelvo.Secret",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SecretSchemaAttributeType(0)},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// A missing bus or an absent Secret Service is not a passing fault: nothing will
// answer for the rest of the process.
bool isUnreachable(const SecretApi &api, const GError *error)
{
    if (!error)
        return false;
    if (error->domain == api.dbusError()) {
        switch (error->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_NOT_SUPPORTED:
        case G_DBUS_ERROR_FILE_NOT_FOUND:
        case G_DBUS_ERROR_ADDRESS_IN_USE:
        case G_DBUS_ERROR_BAD_ADDRESS:
        case G_DBUS_ERROR_NO_SERVER:
            return true;
        default:
            return false;
        }
    }
    // g_bus_get_sync fails with a G_IO_ERROR when there is no session bus at all.
    return error->domain == api.ioError()
        && (error->code == G_IO_ERROR_NOT_FOUND || error->code == G_IO_ERROR_FAILED
            || error->code == G_IO_ERROR_NOT_SUPPORTED);
}

bool isLocked(const SecretApi &api, const GError *error)
{
    return error && error->domain == api.secretError() && error->code == SECRET_ERROR_IS_LOCKED;
}

bool isCancelled(const SecretApi &api, const GError *error)
{
    return error && error->domain == api.ioError() && error->code == G_IO_ERROR_CANCELLED;
}

// One libsecret call run on a main context of this thread's own (as libsecret's
// blocking calls do inside), with a time limit: past it the call is cancelled,
// which also takes down a prompt it is showing.
class LimitedCall
{
public:
    LimitedCall(const SecretApi &api, std::chrono::milliseconds limit)
        : api(api), context(g_main_context_new()), loop(g_main_loop_new(context, FALSE)),
          cancellable(api.cancellableNew()), timer(g_timeout_source_new(guint(limit.count())))
    {
        g_main_context_push_thread_default(context);
        g_source_set_callback(timer, &LimitedCall::expire, this, nullptr);
        g_source_attach(timer, context);
    }
    ~LimitedCall()
    {
        g_source_destroy(timer);
        g_source_unref(timer);
        if (result)
            api.objectUnref(result);
        api.objectUnref(cancellable);
        g_main_loop_unref(loop);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }
    LimitedCall(const LimitedCall &) = delete;
    LimitedCall &operator=(const LimitedCall &) = delete;

    GCancellable *cancel() const { return cancellable; }
    static void done(GObject *, GAsyncResult *res, gpointer self)
    {
        auto *call = static_cast<LimitedCall *>(self);
        call->result = static_cast<GAsyncResult *>(call->api.objectRef(res));
        g_main_loop_quit(call->loop);
    }
    // Runs the context until the call has ended; its result.
    GAsyncResult *wait()
    {
        if (!result)
            g_main_loop_run(loop);
        return result;
    }
    bool expired() const { return timedOut; }

private:
    static gboolean expire(gpointer self)
    {
        auto *call = static_cast<LimitedCall *>(self);
        call->timedOut = true;
        call->api.cancellableCancel(call->cancellable);
        return G_SOURCE_REMOVE;
    }

    const SecretApi &api;
    GMainContext *context;
    GMainLoop *loop;
    GCancellable *cancellable;
    GSource *timer;
    GAsyncResult *result = nullptr;
    bool timedOut = false;
};

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

int KeychainSecretStore::keyringCalls() const
{
    QMutexLocker locker(&lock);
    return calls;
}

namespace {

// What a failed call means. A cancellation that is not the time limit's is the
// user's: the prompt was dismissed. A locked collection after a store or a lookup
// means its unlock prompt was turned down.
KeychainSecretStore::Outcome outcomeOf(const SecretApi &api, const GError *error, bool expired)
{
    using Outcome = KeychainSecretStore::Outcome;
    if (expired || isCancelled(api, error))
        return Outcome::Refused;
    if (isUnreachable(api, error))
        return Outcome::Unreachable;
    if (isLocked(api, error))
        return Outcome::Locked;
    return Outcome::Failed;
}

} // namespace

KeychainSecretStore::Outcome KeychainSecretStore::lookup(const QString &key, std::optional<QString> &value)
{
    ++calls;
    const SecretApi *api = keyring();
    if (!api)
        return Outcome::Unreachable;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8();
    LimitedCall call(*api, callLimit);
    api->lookup(schema(), call.cancel(), &LimitedCall::done, &call, "service", svc.constData(),
                           "account", acc.constData(), nullptr);
    SecretValue *secret = api->lookupFinish(call.wait(), &error);
    if (error) {
        const Outcome o = outcomeOf(*api, error, call.expired());
        g_error_free(error);
        return o;
    }
    if (!secret)
        return lockedItem(key) ? Outcome::Refused : Outcome::NotFound;
    gsize length = 0;
    const gchar *bytes = api->valueGet(secret, &length);
    const QByteArray raw(bytes, qsizetype(length));
    api->valueUnref(secret);
    // Bytes that are not valid UTF-8 are no value at all.
    if (!g_utf8_validate(raw.constData(), raw.size(), nullptr))
        value.reset();
    else
        value = QString::fromUtf8(raw);
    return Outcome::Ok;
}

bool KeychainSecretStore::lockedItem(const QString &key)
{
    // A lookup unlocks what it finds, showing the keyring's prompt; when the user
    // dismisses it, the lookup answers nothing at all, as for an item that is not
    // there. An item that is there still, found without unlocking (no prompt),
    // tells the two apart. It is part of the read: not counted as a call of its own.
    const SecretApi *api = keyring();
    if (!api)
        return false;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8();
    LimitedCall call(*api, callLimit);
    api->search(schema(), SECRET_SEARCH_ALL, call.cancel(), &LimitedCall::done, &call, "service",
                           svc.constData(), "account", acc.constData(), nullptr);
    GList *items = api->searchFinish(call.wait(), &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    const bool found = items != nullptr;
    g_list_free_full(items, api->objectUnref);
    return found;
}

KeychainSecretStore::Outcome KeychainSecretStore::store(const QString &key, const QString &value)
{
    ++calls;
    const SecretApi *api = keyring();
    if (!api)
        return Outcome::Unreachable;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8(), data = value.toUtf8();
    const QByteArray label = (QStringLiteral("Pelvo: ") + key).toUtf8();
    LimitedCall call(*api, callLimit);
    api->store(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), data.constData(),
                          call.cancel(), &LimitedCall::done, &call, "service", svc.constData(), "account",
                          acc.constData(), nullptr);
    api->storeFinish(call.wait(), &error);
    if (!error)
        return Outcome::Ok;
    const Outcome o = outcomeOf(*api, error, call.expired());
    g_error_free(error);
    return o;
}

KeychainSecretStore::Outcome KeychainSecretStore::clear(const QString &key)
{
    ++calls;
    const SecretApi *api = keyring();
    if (!api)
        return Outcome::Unreachable;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8();
    LimitedCall call(*api, callLimit);
    api->clear(schema(), call.cancel(), &LimitedCall::done, &call, "service", svc.constData(),
                          "account", acc.constData(), nullptr);
    const gboolean removed = api->clearFinish(call.wait(), &error);
    if (!error)
        return removed ? Outcome::Ok : Outcome::NotFound;
    const Outcome o = outcomeOf(*api, error, call.expired());
    g_error_free(error);
    return o;
}

void KeychainSecretStore::setCallLimit(std::chrono::milliseconds limit)
{
    QMutexLocker locker(&lock);
    callLimit = limit;
}

bool KeychainSecretStore::declined() const
{
    QMutexLocker locker(&lock);
    return refused;
}

bool KeychainSecretStore::awaitsKeyring() const
{
    QMutexLocker locker(&lock);
    return waiting;
}

void KeychainSecretStore::onAwaitingKeyring(std::function<void()> heard)
{
    QMutexLocker locker(&lock);
    awaiting = std::move(heard);
}

void KeychainSecretStore::answerKeyring(bool make)
{
    QMutexLocker locker(&lock);
    makeKeyring = make;
    waiting = false;
    const QStringList keys = std::exchange(held, {});
    if (!make)
        return; // memory only: the held values stay in the cache
    // The first write makes the keyring, the desktop asking for its password;
    // turned down, the rest stay in memory (write() notes it).
    for (const QString &key : keys) {
        if (unreachable || refused)
            return;
        write(key, cache.value(key));
    }
}

std::optional<QString> KeychainSecretStore::get(const QString &key)
{
    return read(key).value;
}

SecretStore::Read KeychainSecretStore::read(const QString &key)
{
    QMutexLocker locker(&lock);
    if (loaded.contains(key)) {
        const auto it = cache.constFind(key);
        return Read{it == cache.cend() ? std::nullopt : std::optional<QString>(*it), true};
    }
    if (unreachable || refused)
        return Read{std::nullopt, true}; // memory only, and this key was never set
    std::optional<QString> value;
    switch (lookup(key, value)) {
    case Outcome::NotFound:
        cache.remove(key);
        loaded.insert(key);
        return Read{std::nullopt, true};
    case Outcome::Ok:
        if (value)
            cache.insert(key, *value);
        else
            cache.remove(key);
        loaded.insert(key);
        return Read{value, true};
    case Outcome::Unreachable:
        unreachable = true;
        return Read{std::nullopt, true};
    case Outcome::Refused:
    case Outcome::Locked: // its unlock prompt was turned down
        refused = true;
        return Read{std::nullopt, true};
    case Outcome::Failed:
        return Read{std::nullopt, false}; // asked again next time
    }
    return Read{std::nullopt, false};
}

void KeychainSecretStore::set(const QString &key, const std::optional<QString> &value)
{
    std::function<void()> heard;
    {
        QMutexLocker locker(&lock);
        if (value)
            cache.insert(key, *value);
        else
            cache.remove(key);
        loaded.insert(key);
        held.removeAll(key);
        if (unreachable || refused)
            return;
        // Only a value would have to make a keyring; a delete finds what is there.
        if (value && makeKeyring != true && keyring() && !defaultKeyringThere()) {
            if (makeKeyring == false)
                return; // memory only: the user chose to make no keyring
            held.append(key);
            if (!waiting) {
                waiting = true;
                heard = awaiting;
            }
        } else {
            write(key, value);
        }
    }
    if (heard)
        heard(); // outside the lock: whoever hears it may ask the store
}

void KeychainSecretStore::write(const QString &key, const std::optional<QString> &value)
{
    const Outcome o = value ? store(key, *value) : clear(key);
    if (o == Outcome::Unreachable)
        unreachable = true;
    else if (o == Outcome::Refused || (value && o != Outcome::Ok))
        // The prompt was turned down: not raised again in this run. A write that
        // failed otherwise (no keyring to write to, its making turned down) would
        // raise the same prompt at the next one: memory only as well.
        refused = true;
    else if (!value && o == Outcome::Locked)
        loaded.remove(key); // the keyring is locked: its state is unknown again
}
