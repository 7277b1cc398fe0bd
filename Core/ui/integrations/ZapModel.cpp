/*
 * Words the automation connections for display and runs the page's reads and its one write. The
 * text functions keep no state. In the model, reads go through the task named "load", started by
 * load() itself, by the "zap" change subscription and after a disconnect. A disconnect runs as a
 * separate task guarded by busy_. What changes is announced by the single signal changed(), so a
 * listener looks at the whole state again.
 */
#include "Core/ui/integrations/ZapModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <QStringList>

namespace ZapTexts {

QString action(const std::optional<QString> &lastAction)
{
    if (!lastAction)
        return I18n::t(QStringLiteral("עוד לא עשה כלום"));
    const QString &text = *lastAction;
    const QString bar = QStringLiteral(" | ");
    // Only the last bar splits the text: "A | B | 123" gives the translation of "A | B" followed
    // by "123". A tail with a space in it is taken for ordinary words and goes on to the prefix
    // tests below.
    if (const qsizetype at = text.lastIndexOf(bar); at >= 0) {
        const QString tail = text.mid(at + bar.size());
        if (!tail.contains(u' '))
            return I18n::t(text.left(at)) + bar + tail;
    }
    const QString client = QStringLiteral("לקוח חדש: ");
    // The name is user text and is never looked up for translation; the isolate marks keep its
    // direction from reordering the label before it.
    if (text.startsWith(client))
        return I18n::t(QStringLiteral("לקוח חדש")) + QStringLiteral(": ") + u'\u2068' + text.mid(client.size()) + u'\u2069';
    const QString draft = QStringLiteral("טיוטה: ");
    if (text.startsWith(draft))
        return I18n::t(QStringLiteral("טיוטה")) + QStringLiteral(": ") + I18n::t(text.mid(draft.size()));
    return I18n::t(text);
}

QString markLetter(const QString &app)
{
    return app.toLower().startsWith(u"make") ? QStringLiteral("M") : QStringLiteral("Z");
}

QString who(const ZapConnection &c)
{
    QStringList parts;
    // The name is isolated: a Hebrew name beside the date must not carry the date
    // across it in a left-to-right line.
    if (!c.userName.isEmpty())
        parts.append(u'\u2068' + c.userName + u'\u2069');
    if (c.createdAt)
        parts.append(heDate(c.createdAt));
    return I18n::t(QStringLiteral("חיבר:")) + u' ' + parts.join(QStringLiteral(" · "));
}

QString lastLine(const ZapConnection &c, const LocalDate &today)
{
    QString line = action(c.lastAction);
    if (!c.lastActionAt)
        return line;
    // Today and yesterday by the clock; an older day in full, as the line above
    // writes the day the connection was made.
    const std::optional<IsraelDateTime> at = israelDateTime(*c.lastActionAt);
    // With today the 10th, the 9th and the 10th are recent, while the 8th and the 11th are written
    // in full. A time that could not be converted is not recent either, but has no date to write,
    // so the next line hands it to mailWhen() as it came.
    const bool recent = at && at->date.toEpochDay() >= today.toEpochDay() - 1 && at->date <= today;
    line += QStringLiteral(" · ") + (at && !recent ? heDate(at->date.toString()) : mailWhen(*c.lastActionAt, today));
    return line;
}

} // namespace ZapTexts

ZapModel::ZapModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {u"zap"}, [this] { load(); });
}

void ZapModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> ZapModel::read()
{
    try {
        auto reading = apiOf<IntegrationsApi>(app).zapConnections();
        ZapConnections answer = co_await std::move(reading);
        // The new list is stored before the old error is cleared; a failure touches only err_, so
        // the list survives it.
        assignChanged(*this, st, std::optional<ZapConnections>(std::move(answer)), &ZapModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &ZapModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &ZapModel::changed);
    }
}

void ZapModel::open(const ZapConnection &c)
{
    assignChanged(*this, open_, std::optional<ZapConnection>(c), &ZapModel::changed);
}

void ZapModel::close()
{
    assignChanged(*this, open_, std::optional<ZapConnection>(), &ZapModel::changed);
}

void ZapModel::disconnectFrom(const ZapConnection &c)
{
    if (busy_)
        return;
    busy_ = true;
    Q_EMIT changed();
    // The id is copied into the task because the referenced connection may belong to a list or a
    // details copy that is replaced before the call ends.
    tasks.start([this, id = c.id] { return disconnecting(id); });
}

Task<void> ZapModel::disconnecting(QString id)
{
    try {
        // Read again below, by this page and for the catalogue's copy.
        IntegrationsApi *api = &apiOf<IntegrationsApi>(app);
        auto call = ApiChange::writtenBy(this, [api, id] { return api->aiDisconnect(id); });
        co_await std::move(call);
        app.toast(QStringLiteral("החיבור נותק"));
        // Reset without a signal of its own; the changed() at the end announces it together with
        // the busy flag.
        open_.reset();
        load();
        AppStores::of(app).integrations().loadZap();
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
    } catch (...) {
        // A cancellation says nothing; the button is free again all the same.
    }
    // Success and both catch branches all arrive here. If one left earlier, busy_ would stay set
    // and disconnectFrom() would refuse every later call.
    busy_ = false;
    Q_EMIT changed();
}
