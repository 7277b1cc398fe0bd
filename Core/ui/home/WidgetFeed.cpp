#include "Core/ui/home/WidgetFeed.h"

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/api/HomeApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

WidgetFeed::WidgetFeed(AppModel &app, std::function<QString()> place)
    : clock([] { return QDateTime::currentMSecsSinceEpoch(); }), app(app), place(std::move(place))
{
    // The summary is open charges, income and who has not paid: documents and clients.
    // The widget follows such a change at once, not at the owner's next tick.
    AppChanges::of(app).onChange(&changesContext, {ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}, [this] {
        ++changes;
        tick(false);
    });
    // The file carries the interface language: a new one is written at once, in
    // either envelope.
    QObject::connect(&app, &AppModel::langChanged, &changesContext, [this] {
        if (lastRev == SIGNED_OUT)
            lastRev = -1;
        tick(true);
    });
}

WidgetFeed::~WidgetFeed()
{
    tasks.release();
}

bool WidgetFeed::write(const JObj &envelope) const
{
    const QString path = place();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    // The summary is the user's business: only the user may read it.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = envelope.description();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

QString WidgetFeed::shownBusiness() const
{
    return app.phase() == Phase::ready && BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
}

void WidgetFeed::tick(bool force)
{
    // A read for a business no longer shown (signed out, another business
    // opened) is dropped: its answer would put that business's figures back.
    if (running && shownBusiness() != fetching) {
        tasks.cancel("fetch");
        running = false;
    }
    const Phase phase = app.phase();
    if (phase == Phase::signedOut) {
        if (lastRev == SIGNED_OUT)
            return;
        const JObj envelope = obj({{u"signedOut", true}, {u"lang", I18n::lang()}});
        if (!write(envelope))
            return; // not done: the next tick writes it again
        lastRev = SIGNED_OUT;
        if (written)
            written();
        return;
    }
    if (phase != Phase::ready)
        return;
    if (running)
        return;
    if (!force && clock() - lastMs <= THROTTLE_MS && changes == lastRev)
        return;
    running = true;
    fetching = shownBusiness();
    const qint64 seen = changes;
    tasks.start("fetch", [this, seen] { return fetch(seen); });
}

Task<void> WidgetFeed::fetch(qint64 seen)
{
    JObj answer;
    try {
        auto read = apiOf<HomeApi>(app).widgetSummary();
        answer = co_await std::move(read);
    } catch (const CancelledError &) {
        co_return; // the feed is going away
    } catch (...) {
        running = false;
        co_return;
    }
    if (Async::isCancelled())
        co_return; // dropped by a tick after a sign-out or a switch; a newer read may run
    // Ended after a sign-out or a switch that no tick has seen yet: nothing of
    // it is written.
    if (shownBusiness() != fetching) {
        running = false;
        co_return;
    }
    const JObj envelope = obj({{u"data", Json(answer)}, {u"lang", I18n::lang()}});
    if (write(envelope)) {
        lastMs = clock();
        lastRev = seen;
        if (written)
            written();
    }
    running = false;
    // A change announced while this read was on the wire is not in the file yet
    // (a new language is: the envelope took it after the answer): read once more.
    if (lastRev == seen && changes != seen)
        tick(true);
}
