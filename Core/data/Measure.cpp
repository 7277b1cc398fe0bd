/*
 * Passes usage events to an optional sink, with the public calls taking one lock before they touch
 * the shared state. A login waits in heldLogin until me() has set the user id. send() drops
 * everything while the store's flag is on.
 */
#include "Core/data/Measure.h"

#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/records/Me.h"

#include <QMutexLocker>

Measure::Measure(std::shared_ptr<MeasureSink> sink_, SessionStore &store_)
    : sink(std::move(sink_)), store(store_)
{
    if (off() && sink)
        sink->stopCollecting();
}

bool Measure::off() const
{
    return store.measureOff();
}

void Measure::event(const QString &name, const QString &method)
{
    QMutexLocker locker(&lock);
    if (name == QLatin1String("login")) {
        heldLogin = method;
        return;
    }
    send(name, {{QStringLiteral("method"), method}});
}

void Measure::event(const QString &name)
{
    QMutexLocker locker(&lock);
    send(name, {});
}

void Measure::me(const Me &user)
{
    QMutexLocker locker(&lock);
    // A record without the flag leaves an earlier opt-out standing.
    if (user.measureOff && !off()) {
        store.setMeasureOff();
        if (sink)
            sink->stopCollecting();
    }
    if (!off() && sink)
        sink->setUserId(user.userId);
    if (heldLogin) {
        // Empties the slot before sending, so a second me() cannot report the same login twice.
        const QString method = *std::exchange(heldLogin, std::nullopt);
        send(QStringLiteral("login"), {{QStringLiteral("method"), method}});
    }
}

void Measure::send(const QString &name, const QMap<QString, QString> &parameters)
{
    if (off())
        return;
    const QString lang = I18n::lang();
    // Set before the event is logged, so the event falls under the new language.
    if (lang != lastLang) {
        lastLang = lang;
        if (sink)
            sink->setUserProperty(QStringLiteral("pelvo_language"), lang);
    }
    if (sink)
        sink->logEvent(name, parameters);
}
