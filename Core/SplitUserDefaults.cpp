#include "Core/SplitUserDefaults.h"

#include <QDir>

#include <algorithm>

namespace {

// The state keys: whole names, and the prefixes of those kept per business or
// per document.
const QStringList STATE_KEYS{QStringLiteral("recent_clients"), QStringLiteral("desk.closedSections"),
                             QStringLiteral("folder.seen"), QStringLiteral("folder.seenFloor"),
                             QStringLiteral("folder.waiting")};
const QStringList STATE_PREFIXES{QStringLiteral("client_freq:"), QStringLiteral("recent_search:"),
                                 QStringLiteral("scratch:")};

} // namespace

QString SplitUserDefaults::standardStatePath()
{
    // Qt 6.4 names no state location: the XDG base directories'
    // variable, when it holds an absolute path, else its default.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Pelvo/state.json");
}

bool SplitUserDefaults::isStateKey(const QString &key)
{
    return STATE_KEYS.contains(key)
           || std::any_of(STATE_PREFIXES.cbegin(), STATE_PREFIXES.cend(),
                          [&key](const QString &prefix) { return key.startsWith(prefix); });
}

SplitUserDefaults::SplitUserDefaults(std::shared_ptr<FileUserDefaults> config_,
                                     std::shared_ptr<FileUserDefaults> state_)
    : config(std::move(config_)), state(std::move(state_))
{
    moveState();
}

void SplitUserDefaults::moveState()
{
    QStringList moved;
    for (const QString &key : config->keys()) {
        if (!isStateKey(key))
            continue;
        if (!state->contains(key)) {
            if (const auto old = config->value(key))
                state->setValue(key, *old);
        }
        moved.append(key);
    }
    // Out of the config file only once they are safely in the state file.
    if (moved.isEmpty() || !state->persists() || !state->flush())
        return;
    for (const QString &key : std::as_const(moved))
        config->remove(key);
}

UserDefaults &SplitUserDefaults::storeOf(const QString &key) const
{
    // A state file that cannot be opened keeps the state in the config file, where
    // an earlier version kept it, rather than in memory only.
    return isStateKey(key) && state->persists() ? static_cast<UserDefaults &>(*state) : *config;
}

std::optional<QJsonValue> SplitUserDefaults::value(const QString &key) const
{
    return storeOf(key).value(key);
}

void SplitUserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    storeOf(key).setValue(key, value);
}

void SplitUserDefaults::remove(const QString &key)
{
    storeOf(key).remove(key);
}

QStringList SplitUserDefaults::keys() const
{
    QStringList all = state->keys();
    for (const QString &key : config->keys()) {
        if (!all.contains(key))
            all.append(key);
    }
    std::sort(all.begin(), all.end());
    return all;
}

bool SplitUserDefaults::flush()
{
    // A state file that could not be opened holds nothing: the state is in config.
    const bool stateWritten = !state->persists() || state->flush();
    const bool configWritten = config->flush();
    return stateWritten && configWritten;
}
