#include "Shared/KeychainSecretStore.h"

#include <QMutexLocker>

#include <libsecret/secret.h>

#include <cstring>

namespace {

const SecretSchema *schema()
{
    static const SecretSchema s = {
        "org.pelvo.Secret",
        SECRET_SCHEMA_NONE,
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
bool isUnreachable(const GError *error)
{
    if (!error)
        return false;
    if (error->domain == G_DBUS_ERROR) {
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
    return error->domain == G_IO_ERROR
        && (error->code == G_IO_ERROR_NOT_FOUND || error->code == G_IO_ERROR_FAILED
            || error->code == G_IO_ERROR_NOT_SUPPORTED);
}

bool isLocked(const GError *error)
{
    return error && error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

int KeychainSecretStore::keyringCalls() const
{
    QMutexLocker locker(&lock);
    return calls;
}

KeychainSecretStore::Outcome KeychainSecretStore::lookup(const QString &key, std::optional<QString> &value)
{
    ++calls;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8();
    SecretValue *secret = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service",
                                                             svc.constData(), "account",
                                                             acc.constData(), nullptr);
    if (error) {
        const Outcome o = isUnreachable(error) ? Outcome::Unreachable
                          : isLocked(error)    ? Outcome::Locked
                                               : Outcome::Failed;
        g_error_free(error);
        return o;
    }
    if (!secret)
        return Outcome::NotFound;
    gsize length = 0;
    const gchar *bytes = secret_value_get(secret, &length);
    const QByteArray raw(bytes, qsizetype(length));
    secret_value_unref(secret);
    // Bytes that are not valid UTF-8 are no value at all.
    if (!g_utf8_validate(raw.constData(), raw.size(), nullptr))
        value.reset();
    else
        value = QString::fromUtf8(raw);
    return Outcome::Ok;
}

KeychainSecretStore::Outcome KeychainSecretStore::store(const QString &key, const QString &value)
{
    ++calls;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8(), data = value.toUtf8();
    const QByteArray label = (QStringLiteral("Pelvo: ") + key).toUtf8();
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                               data.constData(), nullptr, &error, "service", svc.constData(),
                               "account", acc.constData(), nullptr);
    if (!error)
        return Outcome::Ok;
    const Outcome o = isUnreachable(error) ? Outcome::Unreachable : Outcome::Failed;
    g_error_free(error);
    return o;
}

KeychainSecretStore::Outcome KeychainSecretStore::clear(const QString &key)
{
    ++calls;
    GError *error = nullptr;
    const QByteArray svc = service_.toUtf8(), acc = key.toUtf8();
    const gboolean removed = secret_password_clear_sync(schema(), nullptr, &error, "service",
                                                        svc.constData(), "account",
                                                        acc.constData(), nullptr);
    if (!error)
        return removed ? Outcome::Ok : Outcome::NotFound;
    const Outcome o = isUnreachable(error) ? Outcome::Unreachable
                      : isLocked(error)    ? Outcome::Locked
                                           : Outcome::Failed;
    g_error_free(error);
    return o;
}

std::optional<QString> KeychainSecretStore::get(const QString &key)
{
    QMutexLocker locker(&lock);
    if (loaded.contains(key)) {
        const auto it = cache.constFind(key);
        return it == cache.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    if (unreachable)
        return std::nullopt; // memory only, and this key was never set
    std::optional<QString> value;
    switch (lookup(key, value)) {
    case Outcome::NotFound:
        cache.remove(key);
        loaded.insert(key);
        return std::nullopt;
    case Outcome::Ok:
        if (value)
            cache.insert(key, *value);
        else
            cache.remove(key);
        loaded.insert(key);
        return value;
    case Outcome::Unreachable:
        unreachable = true;
        return std::nullopt;
    case Outcome::Locked:
    case Outcome::Failed:
        return std::nullopt; // asked again next time
    }
    return std::nullopt;
}

void KeychainSecretStore::set(const QString &key, const std::optional<QString> &value)
{
    QMutexLocker locker(&lock);
    if (value)
        cache.insert(key, *value);
    else
        cache.remove(key);
    loaded.insert(key);
    if (unreachable)
        return;
    const Outcome o = value ? store(key, *value) : clear(key);
    if (o == Outcome::Unreachable)
        unreachable = true;
    else if (!value && o == Outcome::Locked)
        loaded.remove(key); // the keyring is locked: its state is unknown again
}
