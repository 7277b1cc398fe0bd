#pragma once

#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

class SessionStore;
struct Me;

// A receiver of usage events. The desktop program has none; the facade still
// keeps the opt-out flag up to date and every caller goes through it.
class MeasureSink
{
public:
    virtual ~MeasureSink() = default;
    virtual void logEvent(const QString &name, const QMap<QString, QString> &parameters) = 0;
    virtual void stopCollecting() = 0;
    virtual void setUserId(const QString &id) = 0;
    virtual void setUserProperty(const QString &name, const QString &value) = 0;
};

// The one way the program reports usage events. It adds the interface language,
// holds a sign-in back until the user is known, and honours the user's opt-out
// (the flag "measure_off", never set back to false). Safe from any thread.
class Measure
{
public:
    Measure(std::shared_ptr<MeasureSink> sink, SessionStore &store);

    // "login" is held until the next me(); every other event goes at once.
    void event(const QString &name, const QString &method);
    void event(const QString &name);
    // Every signed-in user record the application stores passes through here.
    void me(const Me &user);

private:
    void send(const QString &name, const QMap<QString, QString> &parameters);
    bool off() const;

    const std::shared_ptr<MeasureSink> sink;
    SessionStore &store;
    QMutex lock; // taken before the language's own lock, never after it
    QString lastLang;
    std::optional<QString> heldLogin;
};
