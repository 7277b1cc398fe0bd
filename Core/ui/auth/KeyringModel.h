#pragma once

#include <QObject>

class AppModel;

// Whether to make a keyring on a desktop that has none to keep the sign-in in.
// The keyring's service there has no default collection, and a write would make
// the desktop ask for a new keyring's password at every start; the secret store
// holds the values in memory instead and waits for the user's answer
// (SecretStore::awaitsKeyring()). This model says when to ask, and hands the
// answer on, remembered on this computer: asked once, never again after either
// answer. Main thread only.
//
//     keyring = new KeyringModel(app, this);           // in the prompts' layer
//     connect(keyring, &KeyringModel::changed, this, [this] { if (keyring->asking()) … });
//     keyring->answer(true);                           // "make a keyring"
class KeyringModel : public QObject
{
    Q_OBJECT

public:
    explicit KeyringModel(AppModel &app, QObject *parent = nullptr);
    ~KeyringModel() override;

    // The secret store holds a write for the answer, which the user has not given.
    bool asking() const { return waiting; }
    // Make a keyring (the held secrets are written, the desktop asking for its
    // password) or keep the secrets in memory only, signing in at every start.
    void answer(bool make);

Q_SIGNALS:
    void changed();

private:
    void heard();

    AppModel &app;
    bool waiting = false;
};
