#pragma once

#include "Core/UserDefaults.h"

#include <memory>

// The user's settings and the program's state kept apart, where the desktop's
// base directories put each: settings (what the user chose: language, theme,
// switches, the server) in the config file, $XDG_CONFIG_HOME/Pelvo/defaults.json;
// state (what the program remembers of the user's work: the recent clients and
// how often each is picked, recent searches, the watched folder's seen and
// waiting files, the side column's closed sections, the editor's scratch) in
// $XDG_STATE_HOME/Pelvo/state.json (~/.local/state/Pelvo/state.json). To its
// callers it is one store: each key goes to the file of its kind (isStateKey).
//
// An earlier version kept everything in the config file. Made over one that still
// holds state keys, the store moves them once: each is written to the state file,
// which is written out at once, and only then taken out of the config file (a
// value already in the state file is the newer and stays). A state file that
// cannot be written leaves them in the config file, read from there as before,
// so nothing is lost either way.
class SplitUserDefaults : public UserDefaults
{
public:
    // $XDG_STATE_HOME/Pelvo/state.json (~/.local/state/Pelvo/state.json when unset).
    static QString standardStatePath();
    static bool isStateKey(const QString &key);

    SplitUserDefaults(std::shared_ptr<FileUserDefaults> config, std::shared_ptr<FileUserDefaults> state);

    std::optional<QJsonValue> value(const QString &key) const override;
    void setValue(const QString &key, const QJsonValue &value) override;
    void remove(const QString &key) override;
    QStringList keys() const override;

    // Writes both files' pending changes now; false when either write failed.
    bool flush();

private:
    void moveState();
    UserDefaults &storeOf(const QString &key) const;

    const std::shared_ptr<FileUserDefaults> config;
    const std::shared_ptr<FileUserDefaults> state;
};
