#pragma once

#include "Core/Task.h"
#include "Core/data/SecretStore.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// A SecretStore in front of a slow one, the desktop's keyring, which may hold a
// call for as long as it shows an unlock prompt: its callers, the main thread
// above all, are answered from memory at once, and the slow store's calls run one
// at a time, in order, on a thread of this store's own.
//
//   auto keyring = std::make_shared<KeychainSecretStore>(service);
//   auto secrets = std::make_shared<BackgroundSecretStore>(keyring, QStringList{"session", …});
//   …
//   auto loading = secrets->loaded(std::chrono::seconds(20)); // at start, before the session is read
//   co_await std::move(loading);
//
// - get: from memory once the key is known (read from the slow store, or set in
//   this run). A key not known yet is read on the worker; the main thread gets
//   nothing meanwhile (read() says it is not settled), another thread waits for
//   the read up to READ_LIMIT.
// - set: into memory at once; the write follows on the worker. Whatever becomes of
//   it (it fails, times out, is turned down), memory keeps the value for this run;
//   the slow store keeps its old content for the next launch.
// - The keys given at construction are read at once, in that order; loaded()
//   waits for them without blocking. A read that ends after a set of its key in
//   this run does not undo the set.
// - Once the slow store reports that the user turned its prompt down (declined()),
//   nothing more is asked of it in this run: the values live in memory only.
// - Whether the slow store awaits the answer about a keyring to make
//   (awaitsKeyring(), SecretStore.h) is answered from memory; the answer goes to
//   it on the worker, in order with the writes, since the writes it lets go may
//   raise the desktop's prompt.
//
// Any thread may call it. The destructor lets the worker finish what is queued,
// for at most CLOSE_LIMIT, then leaves it behind (a call held by a prompt cannot
// be stopped from here).
class BackgroundSecretStore : public SecretStore
{
public:
    static constexpr std::chrono::milliseconds READ_LIMIT{30000};
    static constexpr std::chrono::milliseconds CLOSE_LIMIT{3000};

    BackgroundSecretStore(std::shared_ptr<SecretStore> slow, QStringList preload);
    ~BackgroundSecretStore() override;
    BackgroundSecretStore(const BackgroundSecretStore &) = delete;
    BackgroundSecretStore &operator=(const BackgroundSecretStore &) = delete;

    std::optional<QString> get(const QString &key) override;
    void set(const QString &key, const std::optional<QString> &value) override;
    Read read(const QString &key) override;
    bool declined() const override;
    bool awaitsKeyring() const override;
    void answerKeyring(bool make) override;
    void onAwaitingKeyring(std::function<void()> heard) override;
    Task<void> loaded(std::chrono::milliseconds limit) override;

    // Whether the slow store has nothing queued or in progress (for tests).
    bool idle() const;

private:
    struct State;
    std::shared_ptr<State> state;
};
